#ifndef VORN_PROJECT_LISTVIEW_H
#define VORN_PROJECT_LISTVIEW_H

#include <Directory.h>
#include <Entry.h>
#include <View.h>

#include <memory>

class BFilePanel;
class BScrollView;
class RocketView;
class TListItem;

// Messages of the project file list, aimed at the pane.
enum {
	FILE_SELECTED_MSG = 'IMSM', // a row was selected
	FILE_INVOKED_MSG = 'IMIM',  // the selected row was clicked again
};

// The file commands of the list's context menu, handled by the pane.
enum {
	MARK_SOURCE_MSG = 'MASO',
	MARK_MAKEFILE_MSG = 'MAMA',
	MARK_RESOURCE_MSG = 'MARE',
	MARK_TEXT_MSG = 'MATE',
	MARK_IMAGE_MSG = 'MAIM',
	MARK_AUDIO_MSG = 'MAAU',
	MARK_VIDEO_MSG = 'MAVI',
	MARK_APPLICATION_MSG = 'MAAP',
	MARK_ARCHIVE_MSG = 'MAAR',
	OPEN_WITH_MSG = 'MLOP',
	GET_INFO_MSG = 'MLIN',
	EDIT_NAME_MSG = 'MLNM',
	DUPLICATE_MSG = 'MLDU',
	REMOVE_FILE_MSG = 'MLTH',
	COPY_TO_MSG = 'MLCO',
	MOVE_TO_MSG = 'MNMO',
	SHOW_FOLDER_MSG = 'MLTR',
	COPY_MOVE_REPLY_MSG = 'SAVE'
};

// Sent to the application when a row is selected: "refs" (the row's file,
// unset for a header row) and "JWin" (the pane).
enum { SHOW_FILE_MSG = 'MSHF' };

// The project file list pane: the folder's files sorted into "Source files:"
// and "Resources:", each with its icon, unsaved sources in red.
class listview : public BView {
public:
	listview(BRect frame, const char* name);
	virtual ~listview();

	virtual void MessageReceived(BMessage* message);
	virtual void AttachedToWindow();
	virtual void SelectByName(const char* name);

	// Empties the list and fills it from the folder.
	void BuildList(entry_ref folder);
	// Colours the source row of that file name; a null name only resets the
	// rows that are not sources.
	void UpdateList(const char* name, bool unsaved);
	// The selected row's file, or null without a selection.
	entry_ref* FindItem();

	RocketView* fileRows;
	BScrollView* rowScroller;
	BDirectory folder;
	BEntry entry;
	entry_ref folderRef;

private:
	void ShowSelected();
	// The file commands (listviewcommands.cpp).
	bool FileCommand(BMessage* message);
	void MarkAs(const char* type);
	void OpenWith();
	void ShowFolder();
	void GetInfo();
	void EditName();
	void Duplicate();
	void MoveToTrash();
	void ShowCopyPanel(bool keepFile);
	void CopyOrMove(BMessage* reply);

	std::unique_ptr<BFilePanel> copyPanel;
};

#endif
