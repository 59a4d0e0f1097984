// The window of a file panel: a folder bar (parent, home, path menu), the
// list of the folder's entries, the name field of a save panel and the
// buttons. The panel object owns it.
#ifndef KIT_FILE_PANEL_WINDOW_H
#define KIT_FILE_PANEL_WINDOW_H

#include <Entry.h>
#include <FilePanel.h>
#include <Messenger.h>
#include <Window.h>

#include <map>
#include <string>
#include <vector>

class BBitmap;
class BButton;
class BListView;
class BMenuField;
class BPopUpMenu;
class BScrollView;
class BTextControl;

namespace kit {

class PanelItem;

class FilePanelWindow : public BWindow {
public:
	FilePanelWindow(BFilePanel* panel, file_panel_mode mode, BMessenger* target,
	                const entry_ref* directory, uint32 nodeFlavors, bool multiple,
	                BMessage* message, BRefFilter* filter, bool modal, bool hideWhenDone);
	~FilePanelWindow() override;

	void MessageReceived(BMessage* message) override;
	void DispatchMessage(BMessage* message, BHandler* handler) override;
	bool QuitRequested() override;

	// The panel's calls, made with the window locked.
	void ShowPanel();
	void HidePanel();
	void SetDirectory(const char* path);
	void Refresh();
	void SetSaveText(const char* text);
	void SetButtonLabel(file_panel_button button, const char* label);
	void SetMessage(BMessage* message);
	bool NextSelectedRef(entry_ref* ref);

	// What the panel shows, for its owner and for tests.
	std::vector<std::string> EntryNames() const;
	const std::string& Directory() const { return fPath; }
	BListView* List() const { return fList; }
	BTextControl* NameControl() const { return fName; }
	BButton* DefaultButton() const { return fDefault; }

	BFilePanel* fPanel;
	file_panel_mode fMode;
	BMessenger fTarget;
	BMessage* fMessage;
	BRefFilter* fFilter;
	uint32 fFlavors;
	bool fMultiple;
	bool fModal;
	bool fHideWhenDone;
	int32 fIterator = 0;

private:
	void BuildViews();
	void Layout();
	void ReadDirectory(const std::string& selectName);
	void RebuildPathMenu();
	void Watch();
	void UpdateButtons();
	void GoUp();
	void OpenEntry(int32 index);
	void Confirm();
	void SendRefs(const std::vector<entry_ref>& refs);
	void SendSave(const std::string& name);
	void TypeAhead(const char* bytes);
	PanelItem* ItemAt(int32 index) const;
	BBitmap* IconFor(PanelItem* item);

	std::string fPath;
	BView* fBack = nullptr;
	BButton* fUp = nullptr;
	BButton* fHome = nullptr;
	BMenuField* fPathField = nullptr;
	BPopUpMenu* fPathMenu = nullptr;
	BView* fHeader = nullptr;
	BListView* fList = nullptr;
	BScrollView* fScroll = nullptr;
	BTextControl* fName = nullptr;
	BButton* fCancel = nullptr;
	BButton* fDefault = nullptr;
	std::map<std::string, BBitmap*> fIcons;
	std::string fTyped;
	bigtime_t fTypedAt = 0;
};

} // namespace kit

#endif
