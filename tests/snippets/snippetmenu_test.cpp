// The snippet menu: its groups and built-in snippets, the user's snippet
// file, and what choosing an item does.
#include "snippets/NSnipMenuItem.h"
#include "snippets/snippetmenu.h"

#include "core/BuffCodes.h"
#include "tests/core/DocHarness.h"

#include <Application.h>
#include <File.h>
#include <Looper.h>
#include <Menu.h>
#include <MenuItem.h>
#include <Message.h>
#include <MessageQueue.h>
#include <Path.h>

#include "platform/display/headless/TestSupport.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using harness::Waiting;

// A menu's items as labels, separators as "-".
std::vector<std::string> Labels(BMenu* menu)
{
	std::vector<std::string> labels;
	for (int32 i = 0; i < menu->CountItems(); i++) {
		BMenuItem* item = menu->ItemAt(i);
		// A separator has no label to copy, so it must be recognised before Label() is used.
		labels.push_back(dynamic_cast<BSeparatorItem*>(item) != NULL ? "-" : item->Label());
	}
	return labels;
}

// Answers the first snippet item with this label, or NULL. The cast comes first, so separators
// never reach strcmp.
NSnipMenuItem* Snippet(BMenu* menu, const char* label)
{
	for (int32 i = 0; i < menu->CountItems(); i++) {
		NSnipMenuItem* item = dynamic_cast<NSnipMenuItem*>(menu->ItemAt(i));
		if (item != NULL && strcmp(item->Label(), label) == 0)
			return item;
	}
	return NULL;
}

class SnippetMenuTest : public ::testing::Test {
protected:
	void SetUp() override
	{
		kit::test::UseHeadless();
		char pattern[] = "/tmp/vorn-snippets-XXXXXX";
		ASSERT_NE(mkdtemp(pattern), nullptr);
		settings = pattern;
		const char* old = getenv("XDG_CONFIG_HOME");
		// The old value is copied before setenv, which may make the pointer from getenv invalid.
		// hadConfig tells a variable that was not set from one that was set but empty, so that
		// TearDown can restore either.
		if (old != NULL)
			oldConfig = old;
		hadConfig = old != NULL;
		// Done before the application is made, so that whatever looks for the settings folder from
		// here on finds the temporary one and not the user's.
		setenv("XDG_CONFIG_HOME", settings.c_str(), 1);
		// B_CREATE_FILE makes a file but not the folders above it.
		std::filesystem::create_directories(settings + "/Vorn");
		app = new BApplication("application/x-vnd.Vorn4-snippet-test");
	}

	void TearDown() override
	{
		delete app;
		if (hadConfig)
			setenv("XDG_CONFIG_HOME", oldConfig.c_str(), 1);
		else
			unsetenv("XDG_CONFIG_HOME");
		std::filesystem::remove_all(settings);
	}

	void WriteSnippets(const BMessage& snippets)
	{
		// Erasing matters when a test writes twice: a shorter message would otherwise be followed
		// by the end of the longer one.
		BFile file((settings + "/Vorn/vorn_snippets").c_str(),
		           B_WRITE_ONLY | B_CREATE_FILE | B_ERASE_FILE);
		ASSERT_EQ(snippets.Flatten(&file), B_OK);
	}

	std::vector<std::string> UserLabels()
	{
		// A new menu for each call, so the labels reflect the snippet file as it is at that
		// moment.
		snippetmenu menu("mnuSnip");
		return Labels(menu.user);
	}

	BApplication* app = nullptr;
	std::string settings;
	std::string oldConfig;
	bool hadConfig = false;
};

TEST_F(SnippetMenuTest, HoldsTheGroupsInTheirOrder)
{
	snippetmenu menu("mnuSnip");
	EXPECT_STREQ(menu.Name(), "mnuSnip");
	ASSERT_EQ(menu.CountItems(), 1);
	// The menu itself holds a single item, and the groups all hang below that item's submenu.
	EXPECT_EQ(menu.SubmenuAt(0), menu.insert);
	EXPECT_STREQ(menu.insert->Name(), "Insert Snippet");
	EXPECT_EQ(Labels(menu.insert),
	          (std::vector<std::string>{"Interface elements", "Loops & statements", "Common code",
	                                    "-", "User Snippets"}));
	EXPECT_EQ(Labels(menu.interface),
	          (std::vector<std::string>{"Alert", "-", "Box", "Button", "PictureButton",
	                                    "RadioButton", "CheckBox", "StringView", "TextControl",
	                                    "TextView", "-", "Open panel", "Save panel"}));
	EXPECT_EQ(Labels(menu.loops),
	          (std::vector<std::string>{"For", "While", "Do", "-", "If", "If/else", "If/elseif",
	                                    "-", "Switch"}));
	EXPECT_EQ(Labels(menu.common),
	          (std::vector<std::string>{"Include local", "Include global", "Define"}));
	EXPECT_EQ(Labels(menu.user), std::vector<std::string>{"Manage Snippets"});
}

TEST_F(SnippetMenuTest, BuiltInSnippetsReadAsCode)
{
	snippetmenu menu("mnuSnip");
	EXPECT_EQ(Snippet(menu.loops, "For")->code, "\nfor( int i=1; i<X; i++ ) \n{\n\t//action\n}\n");
	BString switchCode = Snippet(menu.loops, "Switch")->code;
	// FindFirst answers B_ERROR when the text is not found. The two checks together require the
	// label to end in a colon and not in a semicolon.
	EXPECT_NE(switchCode.FindFirst("\tdefault:\n"), B_ERROR) << switchCode.String();
	EXPECT_EQ(switchCode.FindFirst("default;"), B_ERROR);
	for (const char* panel : {"Open panel", "Save panel"}) {
		BString code = Snippet(menu.interface, panel)->code;
		EXPECT_NE(code.FindFirst("new BMessenger(this)"), B_ERROR) << code.String();
	}
	EXPECT_EQ(Snippet(menu.common, "Include local")->code, "#include \"XXX.h\"");
	EXPECT_EQ(Snippet(menu.common, "Define")->code, "#define\tXXX\t'XXXX'");
	// The user group is not in this list, because "Manage Snippets" carries a different action.
	for (BMenu* group : {menu.interface, menu.loops, menu.common}) {
		for (int32 i = 0; i < group->CountItems(); i++) {
			NSnipMenuItem* item = dynamic_cast<NSnipMenuItem*>(group->ItemAt(i));
			if (item == NULL)
				continue;
			EXPECT_EQ(item->action, SNIP_INSERT) << item->Label();
			// The items send nothing by themselves. What choosing one does depends on its action,
			// which Perform carries out.
			EXPECT_EQ(item->Message(), nullptr) << item->Label();
		}
	}
}

TEST_F(SnippetMenuTest, UserSnippetsFollowManageSnippetsInFileOrder)
{
	BMessage snippets('SNIP');
	// The field name becomes the label and the string becomes the code. "log" is added before
	// "hdr", so a menu sorted by name would fail here.
	snippets.AddString("log", "printf(\"here\\n\");");
	snippets.AddString("hdr", "// header\n");
	WriteSnippets(snippets);
	snippetmenu menu("mnuSnip");
	EXPECT_EQ(Labels(menu.user), (std::vector<std::string>{"Manage Snippets", "-", "log", "hdr"}));
	EXPECT_EQ(Snippet(menu.user, "log")->code, "printf(\"here\\n\");");
	EXPECT_EQ(Snippet(menu.user, "hdr")->code, "// header\n");
}

TEST_F(SnippetMenuTest, FilesWithoutStringFieldsAddNothing)
{
	// The separator belongs to the user's snippets: it is expected only when at least one string
	// field was read.
	EXPECT_EQ(UserLabels(), std::vector<std::string>{"Manage Snippets"}) << "no file";

	BMessage numbers('SNIP');
	numbers.AddInt32("count", 3);
	WriteSnippets(numbers);
	EXPECT_EQ(UserLabels(), std::vector<std::string>{"Manage Snippets"}) << "no string field";

	// These bytes are no flattened message, so reading them fails and the menu is built as if
	// there were no file.
	std::ofstream(settings + "/Vorn/vorn_snippets") << "not a message at all";
	EXPECT_EQ(UserLabels(), std::vector<std::string>{"Manage Snippets"}) << "damaged file";

	BMessage mixed('SNIP');
	// A field of another type is passed over without ending the search for strings after it.
	mixed.AddInt32("count", 3);
	mixed.AddString("only", "x");
	WriteSnippets(mixed);
	EXPECT_EQ(UserLabels(), (std::vector<std::string>{"Manage Snippets", "-", "only"}));
}

TEST_F(SnippetMenuTest, UserSnippetsWithReservedTextsInsertThatText)
{
	BMessage snippets('SNIP');
	// The texts look like commands but are ordinary snippet code. They have to arrive in the
	// document unchanged, without opening the manager or touching the file.
	snippets.AddString("add", "ADD_ITEM");
	snippets.AddString("remove", "REMOVE_ITEMS");
	WriteSnippets(snippets);
	// Neither looper is run, so what is posted to them stays in the queue, where Waiting can find
	// it.
	BLooper* document = new BLooper("document");
	BLooper* window = new BLooper("window");
	{
		snippetmenu menu("mnuSnip");
		for (const char* label : {"add", "remove"}) {
			NSnipMenuItem* item = Snippet(menu.user, label);
			ASSERT_NE(item, nullptr) << label;
			EXPECT_EQ(item->action, SNIP_INSERT) << label;
			snippetmenu::Perform(item, document, window);
		}
	}
	// Read after the menu has gone out of scope, so the messages cannot depend on its items.
	std::vector<BMessage*> inserts = Waiting(document, INSERT_SNIPPET_MSG);
	ASSERT_EQ(inserts.size(), 2u);
	EXPECT_STREQ(inserts[0]->GetString("snip", ""), "ADD_ITEM");
	EXPECT_STREQ(inserts[1]->GetString("snip", ""), "REMOVE_ITEMS");
	void* sender = nullptr;
	ASSERT_EQ(inserts[0]->FindPointer("JWin", &sender), B_OK);
	// The pointer tells the document which window the snippet was chosen in.
	EXPECT_EQ(sender, window);
	EXPECT_TRUE(Waiting(app, SNIPPET_MANAGER_MSG).empty()) << "no manager opened";
	EXPECT_TRUE(std::filesystem::exists(settings + "/Vorn/vorn_snippets")) << "nothing removed";
	document->Lock();
	// Quit also frees a looper that never ran, and it needs the lock taken above.
	document->Quit();
	window->Lock();
	window->Quit();
}

TEST_F(SnippetMenuTest, ManageSnippetsAsksTheApplicationForTheManager)
{
	BLooper* document = new BLooper("document");
	{
		snippetmenu menu("mnuSnip");
		NSnipMenuItem* manage = Snippet(menu.user, "Manage Snippets");
		ASSERT_NE(manage, nullptr);
		EXPECT_EQ(manage->action, SNIP_MANAGE);
		// No window is passed, as this action sends no insert message that would have to name one.
		snippetmenu::Perform(manage, document, NULL);
	}
	EXPECT_EQ(Waiting(app, SNIPPET_MANAGER_MSG).size(), 1u);
	EXPECT_TRUE(Waiting(document, INSERT_SNIPPET_MSG).empty());
	document->Lock();
	document->Quit();
}

TEST_F(SnippetMenuTest, TheSnippetFileLivesInTheSettingsFolder)
{
	BPath path;
	ASSERT_EQ(snippetmenu::SnippetPath(&path), B_OK);
	// The path follows XDG_CONFIG_HOME, which is what keeps the other tests here away from the
	// user's real snippets.
	EXPECT_EQ(std::string(path.Path()), settings + "/Vorn/vorn_snippets");
}

} // namespace
