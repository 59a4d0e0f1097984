/*
 * Builds the editor's context menu and carries out what is chosen from it. The constructor fills
 * the built-in groups from constant tables and then adds the stored user snippets. DoRightMenu
 * builds a fresh menu, waits for a choice and hands the item to Perform. Perform changes no text
 * itself: it posts a message to the application or to the document's looper and returns at once.
 */
#include "snippets/snippetmenu.h"

#include "core/Buff.h"
#include "core/BuffCodes.h"
#include "editor/BMapView.h"
#include "editor/EditorWindow.h"
#include "snippets/NSnipMenuItem.h"
#include "snippets/SnippetStore.h"

#include <Application.h>
#include <Menu.h>
#include <MenuItem.h>
#include <Message.h>
#include <Path.h>

#include <memory>

namespace {

// A built-in snippet; a null label is a separator.
struct Snippet {
	const char* label;
	const char* code;
};

const Snippet kInterface[] = {
    {"Alert", "(new BAlert(\"TITLE\", \"TEXT\", \"BUTTON1\", \"BUTTON2\", \"BUTTON3\", "
              "B_WIDTH_AS_USUAL, B_INFO_ALERT))->Go();\n"},
    {NULL, NULL},
    {"Box", "BBox* boxBox = new BBox(BRect(0,0,200,250), \"boxBox\", B_FOLLOW_LEFT | "
            "B_FOLLOW_TOP, B_WILL_DRAW | B_NAVIGABLE_JUMP, B_FANCY_BORDER);\n"},
    {"Button", "BButton* btnButton = new BButton(BRect(0,0,100,20), \"btnButton\", \"Label\", "
               "new BMessage(), B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW);\n"},
    {"PictureButton",
     "BPictureButton* pbnPictureButton = new BPictureButton(BRect(0,0,100,20), "
     "\"pbnPictureButton\", new BPicture(), new BPicture(), new BMessage(), B_ONE_STATE_BUTTON,\n"
     "\tB_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW | B_NAVIGABLE);\n"},
    {"RadioButton", "BRadioButton* radRadioButton = new BRadioButton(BRect(0,0,120,20), "
                    "\"radRadioButton\", \"Label\", new BMessage(), B_FOLLOW_LEFT | B_FOLLOW_TOP, "
                    "B_WILL_DRAW | B_NAVIGABLE);\n"},
    {"CheckBox", "BCheckBox* chkCheckBox = new BCheckBox(BRect(0,0,120,20), \"chkCheckBox\", "
                 "\"label\", new BMessage(), B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW | "
                 "B_NAVIGABLE);\n"},
    {"StringView", "BStringView* strStringView = new BStringView(BRect(0,0,100,15), "
                   "\"strStringView\", \"Label\", B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW | "
                   "B_NAVIGABLE);\n"},
    {"TextControl", "BTextControl* txtTextControl = new BTextControl(BRect(0,0,200,20), "
                    "\"txtTextControl\", \"Label\", \"text\", new BMessage(), B_FOLLOW_LEFT | "
                    "B_FOLLOW_TOP, B_WILL_DRAW | B_NAVIGABLE);\n"},
    {"TextView", "BTextView* txtTextView = new BTextView(BRect(0,0,250,150), \"txtTextView\", "
                 "BRect(2,2,248,148), B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW | B_NAVIGABLE | "
                 "B_FRAME_EVENTS | B_PULSE_NEEDED);\n"},
    {NULL, NULL},
    {"Open panel", "BFilePanel *OpenPanel = new BFilePanel(B_OPEN_PANEL, new BMessenger(this), 0, "
                   "B_FILE_NODE, false, 0, 0, false, true);\nOpenPanel->Show();\n"},
    {"Save panel", "BFilePanel *SavePanel = new BFilePanel(B_SAVE_PANEL, new BMessenger(this), 0, "
                   "0, false, 0, 0, false, true);\nSavePanel->Show();\n"},
};

const Snippet kLoops[] = {
    {"For", "\nfor( int i=1; i<X; i++ ) \n{\n\t//action\n}\n"},
    {"While", "\nwhile( 'condition' ) \n{\n\t//action\n}\n"},
    {"Do", "\ndo \n{\n\t//action\n} while ( 'condition' );\n"},
    {NULL, NULL},
    {"If", "\nif( 'condition' ) \n{\n\t//action\n}\n"},
    {"If/else", "\nif( 'condition' ) \n{\n\t//action\n}\nelse\n{\n\t//action\n}\n"},
    {"If/elseif", "\nif( 'condition' ) \n{\n\t//action\n}\nelse if( 'condition' )\n{\n"
                  "\t//action\n}\nelse\n{\n\t//action\n}\n"},
    {NULL, NULL},
    {"Switch", "\nswitch( 'condition' )\n{\n\tcase 1:\n\t{\n\t\t//action\n\t}\n\tbreak;\n\n"
               "\tcase 2:\n\t{\n\t\t//action\n\t}\n\tbreak;\n\n\tdefault:\n\t{\n\t\t//action\n"
               "\t}\n}\n"},
};

const Snippet kCommon[] = {
    {"Include local", "#include \"XXX.h\""},
    {"Include global", "#include <XXX.h>"},
    {"Define", "#define\tXXX\t'XXXX'"},
};

// Taking the array by reference lets the compiler work out count, so a table can grow without its
// length being kept anywhere else.
template <size_t count>
void AddSnippets(BMenu* menu, const Snippet (&snippets)[count])
{
	for (const Snippet& snippet : snippets) {
		// A separator row has a null code as well, so it is told apart before an item is made from
		// it.
		if (snippet.label == NULL)
			menu->AddSeparatorItem();
		else
			menu->AddItem(new NSnipMenuItem(snippet.label, NULL, snippet.code));
	}
}

} // namespace

snippetmenu::snippetmenu(const char* name) : BPopUpMenu(name, true, true, B_ITEMS_IN_COLUMN)
{
	// The base class is constructed in radio mode, which would mark the chosen item; these entries
	// are plain commands.
	SetRadioMode(false);
	insert = new BMenu("Insert Snippet", B_ITEMS_IN_COLUMN);
	// Adding hands ownership to the menu tree: deleting the snippetmenu deletes the submenus and
	// their items, so the member pointers must not be deleted separately.
	AddItem(insert);
	interface = new BMenu("Interface elements", B_ITEMS_IN_COLUMN);
	loops = new BMenu("Loops & statements", B_ITEMS_IN_COLUMN);
	common = new BMenu("Common code", B_ITEMS_IN_COLUMN);
	insert->AddItem(interface);
	insert->AddItem(loops);
	insert->AddItem(common);
	insert->AddSeparatorItem();
	user = new BMenu("User Snippets", B_ITEMS_IN_COLUMN);
	insert->AddItem(user);

	AddSnippets(interface, kInterface);
	AddSnippets(loops, kLoops);
	AddSnippets(common, kCommon);
	// Perform recognises this entry by SNIP_MANAGE and returns before it reads the code, so the
	// text "ADD_ITEM" is not posted to a document.
	user->AddItem(new NSnipMenuItem("Manage Snippets", NULL, "ADD_ITEM", SNIP_MANAGE));
	// Runs last, so that the user's snippets land below "Manage Snippets".
	AddUserSnippets();
}

status_t snippetmenu::SnippetPath(BPath* path)
{
	return SnippetStore::Path(path);
}

void snippetmenu::AddUserSnippets()
{
	SnippetStore::List snippets;
	// A failed read and an empty store end alike: the separator is left out too, so the submenu
	// does not end in a line with nothing under it.
	if (SnippetStore::Read(&snippets) != B_OK || snippets.empty())
		return;
	user->AddSeparatorItem();
	for (const auto& snippet : snippets)
		user->AddItem(new NSnipMenuItem(snippet.first, NULL, snippet.second));
}

void snippetmenu::Perform(const NSnipMenuItem* item, BLooper* document, BLooper* window)
{
	// Tested before the document, because the manager can be opened without one.
	if (item->action == SNIP_MANAGE) {
		be_app->PostMessage(SNIPPET_MANAGER_MSG);
		return;
	}
	if (document == NULL)
		return;
	BMessage insert(INSERT_SNIPPET_MSG);
	insert.AddString("snip", item->code);
	// AddPointer stores the bare address and does not keep the looper alive, so it must still
	// exist when the receiver uses it.
	insert.AddPointer("JWin", window);
	// PostMessage copies the message, which is why one on the stack will do.
	document->PostMessage(&insert);
}

void BMapView::DoRightMenu(BPoint where)
{
	// The chosen item belongs to the menu, so the menu has to live until Perform is done with it;
	// both are freed on return.
	std::unique_ptr<snippetmenu> menu(new snippetmenu("mnuSnip"));
	BMenuItem* chosen =
	    menu->Go(where, true, true, BRect(where.x, where.y, where.x + 1, where.y + 1));
	// Go returns NULL when the menu is dismissed without a choice, and the cast then gives NULL as
	// well, just as it does for an item of another class.
	NSnipMenuItem* snippet = dynamic_cast<NSnipMenuItem*>(chosen);
	if (snippet != NULL)
		snippetmenu::Perform(snippet, static_cast<BLooper*>(document),
		                     static_cast<BLooper*>(window));
}
