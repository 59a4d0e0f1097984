// FolderList: the entries of a folder, sorted, in a list view. Folders get a
// trailing slash; double-clicking a folder shows its contents.

#include <app/Application.h>
#include <interface/Window.h>
#include <interface/ListView.h>
#include <interface/ScrollView.h>
#include <storage/Directory.h>
#include <storage/SymLink.h>

#include <stdlib.h>
#include <string.h>

// Reads a folder into a list and replaces the list's contents when a folder row is opened. Fill()
// does the reading for both the constructor and MessageReceived(), and fPath remembers the folder
// shown so that a row's name can be appended to it. The trailing slash marks a row as one to open,
// so the row text is data as well as display.
#define MSG_OPEN_ITEM 'opit'

// SortItems() passes the addresses of the list's slots, so each argument is a pointer to an item
// pointer. Case is ignored: "apple" sorts before "Zoo".
static int
compare_items(const void *first, const void *second)
{
	BStringItem *a = *(BStringItem **)first;
	BStringItem *b = *(BStringItem **)second;
	return strcasecmp(a->Text(), b->Text());
}

class FolderWindow : public BWindow {
public:
	FolderWindow(BRect frame, const char *path);
	virtual void MessageReceived(BMessage *message);
	virtual bool QuitRequested();

private:
	void Fill(const char *path);

	BListView *fList;
	BPath fPath;
};

FolderWindow::FolderWindow(BRect frame, const char *path)
	: BWindow(frame, "Folder List", B_TITLED_WINDOW, 0)
{
	BRect rect = Bounds();
	rect.right -= B_V_SCROLL_BAR_WIDTH;
	fList = new BListView(rect, "entries", B_SINGLE_SELECTION_LIST, B_FOLLOW_ALL);
	fList->SetInvocationMessage(new BMessage(MSG_OPEN_ITEM));
	AddChild(new BScrollView("scroller", fList, B_FOLLOW_ALL, 0, false, true));
	Fill(path);
}

void
FolderWindow::Fill(const char *path)
{
	// RemoveItem() hands the item back without freeing it, hence the delete. Going from the end
	// keeps the remaining indexes valid.
	for (int32 i = fList->CountItems() - 1; i >= 0; i--)
		delete fList->RemoveItem(i);

	BDirectory dir(path);
	// An unreadable folder gets one row without a trailing slash, so opening that row does
	// nothing. fPath keeps its earlier value.
	if (dir.InitCheck() != B_OK) {
		fList->AddItem(new BStringItem("(cannot read this folder)"));
		return;
	}
	BEntry entry(path);
	// Turns a relative start folder such as "." into a full path before names are appended to it.
	entry.GetPath(&fPath);

	dir.Rewind();
	// Links are not followed here, so a link to a folder reaches the symlink branch and not the
	// directory one.
	while (dir.GetNextEntry(&entry) == B_OK) {
		char name[B_FILE_NAME_LENGTH + B_PATH_NAME_LENGTH];
		entry.GetName(name);
		if (entry.IsDirectory())
			strcat(name, "/");
		else if (entry.IsSymLink()) {
			BSymLink link(&entry);
			char target[B_PATH_NAME_LENGTH];
			if (link.ReadLink(target, sizeof(target)) >= 0) {
				strcat(name, " -> ");
				// The limit leaves room for the terminating zero that strncat() adds.
				strncat(name, target, sizeof(name) - strlen(name) - 1);
			}
		}
		fList->AddItem(new BStringItem(name));
	}
	fList->SortItems(compare_items);
	// Inserted after the sort, so it stays at the top whatever the other names are.
	fList->AddItem(new BStringItem("../"), 0);
}

void
FolderWindow::MessageReceived(BMessage *message)
{
	switch (message->what) {
		case MSG_OPEN_ITEM:
		{
			int32 index;
			if (message->FindInt32("index", &index) != B_OK)
				break;
			BStringItem *item = (BStringItem *)fList->ItemAt(index);
			const char *name = item->Text();
			int32 length = strlen(name);
			if (length == 0 || name[length - 1] != '/')
				break;
			// Fill() changes fPath, so the new path is built in a copy. From /boot/home, "docs/"
			// leads to /boot/home/docs and "../" to /boot, as BPath resolves the dots.
			BPath path(fPath);
			path.Append(name);
			Fill(path.Path());
			break;
		}
		default:
			BWindow::MessageReceived(message);
	}
}

bool
FolderWindow::QuitRequested()
{
	be_app->PostMessage(B_QUIT_REQUESTED);
	return true;
}

class FolderApp : public BApplication {
public:
	FolderApp() : BApplication("application/x-vnd.Sample-FolderList"), fPath(".") {}

	virtual void ArgvReceived(int32 argc, char **argv)
	{
		// Arguments arrive before ReadyToRun(), which reads fPath; without one the current folder
		// is shown.
		if (argc > 1)
			fPath = argv[1];
	}

	virtual void ReadyToRun()
	{
		(new FolderWindow(BRect(60, 60, 339, 359), fPath))->Show();
	}

private:
	const char *fPath;
};

int
main(void)
{
	FolderApp *app = new FolderApp();
	app->Run();
	delete app;
	return 0;
}
