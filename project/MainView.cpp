/*
 * Lets the user search for folders holding a "makefile" and open one. BuildList shows a wait
 * window and starts a thread with its own Search record; the thread sends a message for each
 * folder and a last one when done. MessageReceived adds the rows and calls EndSearch in the
 * window's thread, so the search thread touches no widget. searchThread doubles as the flag for a
 * running search, from the start until EndSearch resets it. Opening a project sends its folder to
 * the application, saves the path and closes the window.
 */
#include "project/MainView.h"

#include "project/ProjectsView.h"
#include "project/SettingsFile.h"
#include "project/barberwindow.h"
#include "project/pListItem.h"

#include <Alert.h>
#include <Application.h>
#include <Box.h>
#include <Button.h>
#include <Directory.h>
#include <Entry.h>
#include <FindDirectory.h>
#include <Path.h>
#include <Query.h>
#include <ScrollView.h>
#include <TextControl.h>
#include <TextView.h>
#include <Volume.h>
#include <Window.h>

#include <string.h>
#include <string>

static const char* kSettingsName = "vorn_prefs.browse";
static const char* kPathLabel = "Look for projects in:";

// What the search thread works from: its own copies, never the view.
struct MainView::Search {
	std::string prefix;
	BMessenger view;
	// Shared with the view, so the flag lives until both sides have let go of it.
	std::shared_ptr<std::atomic<bool>> cancelled;
};

static BString HomeFolder()
{
	BPath home;
	if (find_directory(B_USER_DIRECTORY, &home) != B_OK)
		return "/";
	return home.Path();
}

MainView::MainView(BRect frame, const char* name)
    : BView(frame, name, B_FOLLOW_ALL, B_WILL_DRAW), waitWindow(NULL), searchThread(-1)
{
	SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
	float w = frame.Width();
	float h = frame.Height();

	pathField = new BTextControl(BRect(10, 7, w - 75, 25), "txtPath", kPathLabel,
	                             HomeFolder().String(), new BMessage(SEARCH_PROJECTS_MSG),
	                             B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP, B_WILL_DRAW | B_NAVIGABLE);
	BString label(kPathLabel);
	pathField->SetDivider(be_plain_font->StringWidth((label << " ").String()));
	searchButton = new BButton(BRect(w - 70, 5, w - 7, 25), "btnGo", "Search",
	                           new BMessage(SEARCH_PROJECTS_MSG), B_FOLLOW_RIGHT | B_FOLLOW_TOP);
	openButton = new BButton(BRect(w - 75, h - 30, w - 10, h - 10), "btnOpen", "Open",
	                         new BMessage(OPEN_FOLDER_MSG), B_FOLLOW_RIGHT | B_FOLLOW_BOTTOM);
	cancelButton = new BButton(BRect(w - 150, h - 30, w - 85, h - 10), "btnCancel", "Cancel",
	                           new BMessage(CANCEL_BROWSE_MSG), B_FOLLOW_RIGHT | B_FOLLOW_BOTTOM);
	projectList = new ProjectsView(BRect(10, 35, w - 24, 285));
	projectScroller = new BScrollView("WorkScroll", projectList, B_FOLLOW_ALL, B_WILL_DRAW, false,
	                                  true, B_PLAIN_BORDER);
	infoBox =
	    new BBox(BRect(10, 295, w - 10, h - 35), "boxInfo", B_FOLLOW_LEFT_RIGHT | B_FOLLOW_BOTTOM,
	             B_WILL_DRAW | B_FRAME_EVENTS, B_FANCY_BORDER);
	infoText = new BTextView(BRect(2, 2, w - 24, h - 335), "txtInfo", BRect(2, 2, w - 24, 144),
	                         B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP, B_WILL_DRAW);
	infoText->SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
	infoText->MakeEditable(false);
	infoText->SetText("\n   ...Hit search to look for porjects");
	infoBox->AddChild(infoText);

	AddChild(pathField);
	AddChild(searchButton);
	AddChild(openButton);
	AddChild(cancelButton);
	AddChild(projectScroller);
	AddChild(infoBox);
	// Comes after pathField exists: a saved path replaces the home folder set above.
	GetUserPath();
}

MainView::~MainView()
{
	// The thread is told to stop but not waited for. It owns its Search and reaches the view
	// through a messenger, so it can end after the view is gone. The pointer is empty until the
	// first search.
	if (searchCancelled)
		searchCancelled->store(true);
	if (waitWindow != NULL && waitWindow->Lock())
		waitWindow->Quit();
}

void MainView::AttachedToWindow()
{
	BView::AttachedToWindow();
	// Controls target the window by default on being attached, so they are pointed at this view
	// here, where Window() is also available.
	projectList->SetTarget(this);
	pathField->SetTarget(this);
	searchButton->SetTarget(this);
	openButton->SetTarget(this);
	cancelButton->SetTarget(this);
	Window()->SetDefaultButton(searchButton);
	projectScroller->ScrollBar(B_VERTICAL)->SetRange(0, projectList->CountItems() * 21);
}

void MainView::BuildList()
{
	// A request during a search is dropped, which keeps it to one thread and one wait window at a
	// time.
	if (IsSearching())
		return;
	waitWindow = new barberwindow("Please wait while Vorn fetches your query");
	waitWindow->Show();
	projectList->DeleteRows();
	searchCancelled = std::make_shared<std::atomic<bool>>(false);
	// Ownership passes to the thread, which deletes the record when it ends; if spawning fails it
	// is deleted here instead.
	Search* search = new Search{pathField->Text(), BMessenger(this), searchCancelled};
	// A spawned thread stays suspended until resume_thread, so searchThread is set before the
	// search can send anything.
	searchThread = spawn_thread(RunSearch, "project search", B_NORMAL_PRIORITY, search);
	if (searchThread < 0) {
		delete search;
		// With a negative searchThread this skips the wait and just closes the wait window.
		EndSearch();
		return;
	}
	resume_thread(searchThread);
}

// The folder to walk for a prefix: the prefix itself when it names a folder,
// else the folder it ends in. walkPrefix is the prefix as the walk's paths
// spell it (links in the folder resolved).
static bool SearchRoot(const std::string& prefix, BPath* root, std::string* walkPrefix)
{
	// The true follows a link, so the root is the path of the folder it leads to.
	BEntry typed(prefix.c_str(), true);
	if (typed.IsDirectory())
		return typed.GetPath(root) == B_OK && (*walkPrefix = root->Path(), true);
	// "/work/ap", when it names no folder, splits into the folder "/work" and the rest "/ap". Text
	// without a slash names no folder to search.
	size_t slash = prefix.rfind('/');
	if (slash == std::string::npos)
		return false;
	std::string folder = slash == 0 ? "/" : prefix.substr(0, slash);
	BEntry parent(folder.c_str(), true);
	if (!parent.IsDirectory() || parent.GetPath(root) != B_OK)
		return false;
	// The rest keeps its slash, which is dropped for the root folder: "/ap" becomes "/" + "ap"
	// rather than "//ap", which would match no path.
	std::string rest = prefix.substr(slash);
	*walkPrefix =
	    std::string(root->Path()) + (strcmp(root->Path(), "/") == 0 ? rest.substr(1) : rest);
	return true;
}

int32 MainView::RunSearch(void* data)
{
	Search* search = static_cast<Search*>(data);
	BPath root;
	std::string prefix;
	BVolume volume;
	BQuery query;
	// The query is pushed in postfix order: attribute, value, operator. The first step that fails
	// skips the search, but not the closing message.
	if (SearchRoot(search->prefix, &root, &prefix) &&
	    BDirectory(root.Path()).GetVolume(&volume) == B_OK && query.SetVolume(&volume) == B_OK &&
	    query.SetSearchRoot(root.Path()) == B_OK && query.PushAttr("name") == B_OK &&
	    query.PushString("makefile") == B_OK && query.PushOp(B_EQ) == B_OK &&
	    query.Fetch() == B_OK) {
		BEntry entry;
		// The flag is read before each entry, so a cancelled search ends at the next one.
		while (!search->cancelled->load() && query.GetNextEntry(&entry, false) == B_OK) {
			BPath path;
			BEntry folder;
			entry_ref ref;
			// The prefix is compared as text, not by folder: "/work/ap" lets both
			// "/work/app/makefile" and "/work/apple/makefile" through. What gets reported is the
			// parent folder, not the makefile.
			if (!entry.IsFile() || entry.GetPath(&path) != B_OK ||
			    strncmp(path.Path(), prefix.c_str(), prefix.size()) != 0 ||
			    entry.GetParent(&folder) != B_OK || folder.GetRef(&ref) != B_OK)
				continue;
			BMessage found(PROJECT_FOUND_MSG);
			found.AddRef("refs", &ref);
			search->view.SendMessage(&found);
		}
	}
	// Sent after a failed or empty search too, since the view closes the wait window and accepts a
	// new search only on this message.
	search->view.SendMessage(SEARCH_DONE_MSG);
	delete search;
	return 0;
}

void MainView::EndSearch()
{
	if (searchThread >= 0) {
		// The thread sends its done message last and then only frees its record, so this wait is
		// short.
		status_t result;
		wait_for_thread(searchThread, &result);
		searchThread = -1;
	}
	// The wait window runs in its own thread and must be locked for Quit, which also deletes it;
	// hence the pointer is cleared next.
	if (waitWindow != NULL && waitWindow->Lock())
		waitWindow->Quit();
	waitWindow = NULL;
	projectScroller->ScrollBar(B_VERTICAL)->SetRange(0, projectList->CountItems() * 21);
	projectList->Select(0);
	projectList->MakeFocus(true);
}

void MainView::DisplayInfo()
{
	// With nothing selected the index is -1, for which ItemAt gives NULL.
	pListItem* row = static_cast<pListItem*>(projectList->ItemAt(projectList->CurrentSelection()));
	if (row == NULL)
		return;
	BEntry folder(&row->Ref(), true);
	BDirectory directory(&folder);
	BPath path;
	char name[B_FILE_NAME_LENGTH];
	if (folder.GetName(name) != B_OK || directory.InitCheck() != B_OK ||
	    folder.GetPath(&path) != B_OK) {
		infoText->SetText("Error loading file info");
		return;
	}
	BString text;
	text << "Project: " << name << "\n"
	     << "Files: " << directory.CountEntries() << "\n"
	     << "Location: " << path.Path();
	infoText->SetText(text.String());
}

void MainView::SendMessage()
{
	pListItem* row = static_cast<pListItem*>(projectList->ItemAt(projectList->CurrentSelection()));
	if (row == NULL) {
		(new BAlert("Vorn", "Please select a project to open", "Ok", NULL, NULL, B_WIDTH_AS_USUAL,
		            B_WARNING_ALERT))
		    ->Go();
		return;
	}
	BMessage refs(B_REFS_RECEIVED);
	refs.AddRef("refs", &row->Ref());
	be_app_messenger.SendMessage(&refs);
	SaveUserPath();
	// Must stay last: Quit destroys the window with this view and its rows, so the reference and
	// the path have to be used before it.
	Window()->Quit();
}

void MainView::GetUserPath()
{
	BMessage settings;
	const char* path;
	// If the settings or the entry cannot be read, the field keeps the home folder.
	if (ReadSettings(kSettingsName, &settings) == B_OK &&
	    settings.FindString("browse_path", &path) == B_OK)
		pathField->SetText(path);
}

void MainView::SaveUserPath()
{
	BMessage settings('PREF');
	settings.AddString("browse_path", pathField->Text());
	WriteSettings(kSettingsName, settings);
}

void MainView::MessageReceived(BMessage* message)
{
	switch (message->what) {
		case SEARCH_PROJECTS_MSG:
			BuildList();
			break;
		case PROJECT_FOUND_MSG: {
			entry_ref ref;
			if (IsSearching() && message->FindRef("refs", &ref) == B_OK)
				projectList->AddItem(new pListItem(ref));
			break;
		}
		case SEARCH_DONE_MSG:
			EndSearch();
			break;
		case OPEN_FOLDER_MSG:
			SendMessage();
			break;
		case CANCEL_BROWSE_MSG:
			Window()->Quit();
			break;
		case PROJECT_SELECTED_MSG:
			DisplayInfo();
			// Once a row is chosen, Enter should no longer press the search button.
			if (Window()->DefaultButton() == searchButton)
				Window()->SetDefaultButton(NULL);
			break;
		default:
			BView::MessageReceived(message);
			break;
	}
}
