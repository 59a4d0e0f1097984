// AttrEditor: writes a few attributes to a file, then lists every attribute
// of the file with its type and value, and what the MIME database says about
// the file's type.

#include <Application.h>
#include <Debug.h>
#include <ListView.h>
#include <Mime.h>
#include <NodeInfo.h>
#include <ScrollView.h>
#include <StringView.h>
#include <TypeConstants.h>
#include <Window.h>
#include <fs_attr.h>

#include <stdio.h>
#include <string.h>

// Creates a small text file with attributes, then reads it back and shows what it finds. The
// AttrWindow constructor drives it all: it builds the views, calls Prepare() to write the file,
// then Fill() to read it. The order matters, since Fill() opens the file by name and puts its
// results into the views. describe() formats one attribute as one line of the list.
static const char *kFileName = "Notes";

static void
describe(char *buffer, size_t size, BNode &node, const char *name, const attr_info &info)
{
	switch (info.type) {
		case B_STRING_TYPE:
		case B_MIME_STRING_TYPE:
		{
			char value[128];
			// One byte is held back for the terminator, so at most 127 bytes are shown. A failed
			// read returns a negative length, which gives an empty value.
			ssize_t length = node.ReadAttr(name, info.type, 0, value, sizeof(value) - 1);
			value[length > 0 ? length : 0] = '\0';
			snprintf(buffer, size, "%s (string): %s", name, value);
			break;
		}
		case B_INT32_TYPE:
		{
			// Set beforehand, so that a failed read shows 0 and not whatever was on the stack.
			int32 value = 0;
			node.ReadAttr(name, B_INT32_TYPE, 0, &value, sizeof(value));
			snprintf(buffer, size, "%s (int32): %ld", name, value);
			break;
		}
		default:
			snprintf(buffer, size, "%s: %Ld bytes", name, info.size);
	}
}

class AttrWindow : public BWindow {
public:
	AttrWindow(BRect frame)
		: BWindow(frame, "Attributes", B_TITLED_WINDOW, 0)
	{
		BView *back = new BView(Bounds(), "back", B_FOLLOW_ALL, 0);
		back->SetViewColor(216, 216, 216);
		AddChild(back);

		fType = new BStringView(BRect(10, 5, 330, 25), "type", "");
		back->AddChild(fType);

		BRect r(10, 30, 330 - B_V_SCROLL_BAR_WIDTH, 230);
		fList = new BListView(r, "attrs");
		back->AddChild(new BScrollView("scroll", fList, B_FOLLOW_ALL, 0, false, true));

		Prepare();
		Fill();
	}

	bool QuitRequested()
	{
		be_app->PostMessage(B_QUIT_REQUESTED);
		return true;
	}

private:
	void Prepare()
	{
		// An existing file is not truncated; only its first 20 bytes are written over.
		BFile file(kFileName, B_READ_WRITE | B_CREATE_FILE);
		ASSERT(file.InitCheck() == B_OK);
		file.Write("Things to remember.\n", 20);

		BNodeInfo info(&file);
		info.SetType("text/plain");

		const char *author = "A. Sample";
		// The length includes the terminator: 10 bytes for the nine characters of the name.
		file.WriteAttr("Notes:Author", B_STRING_TYPE, 0, author, strlen(author) + 1);
		int32 priority = 3;
		file.WriteAttr("Notes:Priority", B_INT32_TYPE, 0, &priority, sizeof(priority));
		PRINT(("wrote the attributes of %s\n", kFileName));
	}

	void Fill()
	{
		BNode node(kFileName);
		if (node.InitCheck() != B_OK) {
			fType->SetText("Cannot open the file");
			return;
		}

		char name[B_ATTR_NAME_LENGTH];
		node.RewindAttrs();
		while (node.GetNextAttrName(name) == B_OK) {
			attr_info info;
			if (node.GetAttrInfo(name, &info) != B_OK)
				continue;
			char line[256];
			describe(line, sizeof(line), node, name, info);
			// The item keeps its own copy of the text, so the buffer can be reused on the next
			// pass.
			fList->AddItem(new BStringItem(line));
		}

		char type[B_MIME_TYPE_LENGTH];
		BNodeInfo nodeInfo(&node);
		if (nodeInfo.GetType(type) == B_OK) {
			BMimeType mime(type);
			char description[B_MIME_TYPE_LENGTH];
			char text[256];
			// A type without a description in the database is shown alone.
			if (mime.GetShortDescription(description) == B_OK)
				sprintf(text, "%s: %s (%s)", kFileName, type, description);
			else
				sprintf(text, "%s: %s", kFileName, type);
			fType->SetText(text);
		}
	}

	BStringView *fType;
	BListView *fList;
};

int
main()
{
	BApplication app("application/x-vnd.Sample-AttrEditor");
	(new AttrWindow(BRect(100, 100, 439, 339)))->Show();
	app.Run();
	return 0;
}
