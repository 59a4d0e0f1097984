#ifndef _FILE_PANEL_H
#define _FILE_PANEL_H
#include <KitHeaderBegin.h>

#include <Entry.h>
#include <Messenger.h>
#include <RefFilter.h>
#include <StorageDefs.h>
#include <SupportDefs.h>

class BDirectory;
class BEntry;
class BMessage;
class BWindow;

namespace kit {
class FilePanelWindow;
}

enum file_panel_mode { B_OPEN_PANEL, B_SAVE_PANEL };

enum file_panel_button { B_CANCEL_BUTTON, B_DEFAULT_BUTTON };

// The open and save panels. An open panel sends its message (B_REFS_RECEIVED
// by default) with the chosen entries in "refs"; a save panel sends its
// message (B_SAVE_REQUESTED by default) with the folder in "directory" and
// the typed name in "name". Whenever the panel closes it sends B_CANCEL with
// "old_what" (the panel message's code) and "source" (the panel).
class BFilePanel {
public:
	BFilePanel(file_panel_mode mode = B_OPEN_PANEL, BMessenger* target = NULL,
	           const entry_ref* directory = NULL, uint32 nodeFlavors = 0,
	           bool allowMultipleSelection = true, BMessage* message = NULL,
	           BRefFilter* filter = NULL, bool modal = false, bool hideWhenDone = true);
	virtual ~BFilePanel();

	void Show();
	void Hide();
	bool IsShowing() const;

	virtual void WasHidden();
	virtual void SelectionChanged();
	virtual void SendMessage(const BMessenger* target, BMessage* message);

	BWindow* Window() const;
	BMessenger Messenger() const;
	BRefFilter* RefFilter() const;
	file_panel_mode PanelMode() const;
	uint32 NodeFlavors() const;
	bool HidesWhenDone() const;
	bool IsModal() const;
	bool AllowsMultipleSelection() const;

	void SetTarget(BMessenger target);
	void SetMessage(BMessage* message);
	void SetRefFilter(BRefFilter* filter);
	void SetSaveText(const char* text);
	void SetButtonLabel(file_panel_button button, const char* label);
	void SetNodeFlavors(uint32 flavors);
	void SetHideWhenDone(bool hideWhenDone);

	void SetPanelDirectory(const BEntry* entry);
	void SetPanelDirectory(const BDirectory* directory);
	void SetPanelDirectory(const entry_ref* ref);
	void SetPanelDirectory(const char* path);
	void GetPanelDirectory(entry_ref* ref) const;

	void Refresh();
	void Rewind();
	status_t GetNextSelectedRef(entry_ref* ref);

private:
	BFilePanel(const BFilePanel&);
	BFilePanel& operator=(const BFilePanel&);

	friend class kit::FilePanelWindow;

	kit::FilePanelWindow* fWindow;
};

#include <KitHeaderEnd.h>
#endif
