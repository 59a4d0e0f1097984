#ifndef MAIN_VIEW_H
#define MAIN_VIEW_H

#include <Messenger.h>
#include <OS.h>
#include <String.h>
#include <View.h>

#include <atomic>
#include <memory>

class BBox;
class BButton;
class BScrollView;
class BTextControl;
class BTextView;
class ProjectsView;

enum {
	SEARCH_PROJECTS_MSG = 'GOOO',
	OPEN_FOLDER_MSG = 'OPEN',
	CANCEL_BROWSE_MSG = 'CANC',
	PROJECT_SELECTED_MSG = 'SELE',
	PROJECT_FOUND_MSG = 'PFND',
	SEARCH_DONE_MSG = 'PDON'
};

// The project browser's view: a path, a search for folders holding a
// "makefile" below it, the list of those folders and facts about the chosen one.
// The search runs on a thread of its own and hands each folder found to the
// view, so the window keeps drawing while a wait window shows the barber pole.
class MainView : public BView {
public:
	MainView(BRect frame, const char* name);
	virtual ~MainView();

	virtual void BuildList();
	virtual void GetUserPath();
	virtual void SaveUserPath();
	virtual void SendMessage();
	virtual void DisplayInfo();

	virtual void MessageReceived(BMessage* message);
	virtual void AttachedToWindow();

	bool IsSearching() const { return searchThread >= 0; }

private:
	struct Search;
	static int32 RunSearch(void* data);
	void EndSearch();

	BTextControl* pathField;
	BButton* searchButton;
	BButton* openButton;
	BButton* cancelButton;
	BScrollView* projectScroller;
	ProjectsView* projectList;
	BTextView* infoText;
	BBox* infoBox;

	BWindow* waitWindow;
	thread_id searchThread;
	std::shared_ptr<std::atomic<bool>> searchCancelled;
};

#endif
