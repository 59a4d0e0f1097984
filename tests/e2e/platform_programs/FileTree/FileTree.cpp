// FileTree: a folder and its sub-folders as an outline list.

#include <Be.h>

#include <string.h>

// Walks the folder tree from the current directory into an outline list while the window is being
// built, before it is shown. TreeWindow adds the top item, and AddFolder() hangs the entries of
// one folder under their parent, calls itself for sub-folders and then sorts that level. The
// folder flag in each item serves the sort, which puts folders before files.
class FileItem : public BStringItem {
public:
	// The top folder starts expanded, the folders in it collapsed.
	FileItem(const char *name, uint32 level, bool isFolder)
		: BStringItem(name, level, level == 0), fIsFolder(isFolder)
	{
	}

	bool IsFolder() const { return fIsFolder; }

private:
	bool fIsFolder;
};

class TreeWindow : public BWindow {
public:
	TreeWindow(BRect frame, const char *root)
		: BWindow(frame, "File Tree", B_TITLED_WINDOW, B_ASYNCHRONOUS_CONTROLS)
	{
		BRect r(Bounds());
		r.right -= B_V_SCROLL_BAR_WIDTH;
		fOutline = new BOutlineListView(r, "tree", B_SINGLE_SELECTION_LIST, B_FOLLOW_ALL_SIDES);
		AddChild(new BScrollView("scroll", fOutline, B_FOLLOW_ALL_SIDES, 0, false, true,
			B_PLAIN_BORDER));

		BEntry entry(root);
		BPath path;
		entry.GetPath(&path);
		FileItem *top = new FileItem(path.Leaf(), 0, true);
		// The top item must be in the list before AddFolder() can put anything under it.
		fOutline->AddItem(top);
		AddFolder(top, path.Path(), 1);
	}

	virtual bool QuitRequested()
	{
		be_app->PostMessage(B_QUIT_REQUESTED);
		return true;
	}

private:
	void AddFolder(BListItem *parent, const char *path, uint32 level)
	{
		BDirectory dir(path);
		BEntry entry;
		int32 count = 0;
		// Lists at most 40 entries per folder. Passing false leaves symbolic links unresolved, so
		// a link to a folder counts as a file and cannot lead the walk in a circle.
		while (dir.GetNextEntry(&entry, false) == B_OK && count < 40) {
			char name[B_FILE_NAME_LENGTH];
			entry.GetName(name);
			bool folder = entry.IsDirectory();
			FileItem *item = new FileItem(name, level, folder);
			fOutline->AddUnder(item, parent);
			// Folders at levels 1 and 2 are read; one at level 3 gets an item, but its contents
			// are not listed.
			if (folder && level < 3) {
				BPath sub(path, name);
				AddFolder(item, sub.Path(), level + 1);
				fOutline->Collapse(item);
			}
			count++;
		}
		// Passing true sorts the direct children alone; deeper levels were sorted by their own
		// calls.
		fOutline->SortItemsUnder(parent, true, Compare);
	}

	// Both casts give NULL for any other item class, so the list must hold nothing but FileItems.
	// Names compare by byte, so "Zoo" comes before "apple".
	static int Compare(const BListItem *first, const BListItem *second)
	{
		const FileItem *a = dynamic_cast<const FileItem *>(first);
		const FileItem *b = dynamic_cast<const FileItem *>(second);
		if (a->IsFolder() != b->IsFolder())
			return a->IsFolder() ? -1 : 1;
		return strcmp(a->Text(), b->Text());
	}

	BOutlineListView *fOutline;
};

class TreeApp : public BApplication {
public:
	TreeApp() : BApplication("application/x-vnd.Sample-FileTree")
	{
		TreeWindow *window = new TreeWindow(BRect(50, 50, 349, 449), ".");
		window->Show();
	}
};

int
main()
{
	TreeApp app;
	app.Run();
	return B_OK;
}
