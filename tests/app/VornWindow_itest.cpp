// The editor window off screen: its menus and layout, splitter drags, the
// font size menu, commands it forwards or carries out, code hints, settings,
// the project folder and its builds, and quitting with a command running.
#include "AppFixture.h"

#include "app/AppCodes.h"
#include "app/FFont.h"
#include "app/MenIt.h"
#include "app/Mover.h"
#include "editor/BMapView.h"
#include "editor/BSBar.h"
#include "editor/EditorCodes.h"
#include "editor/HintView.h"
#include "editor/STextView.h"
#include "editor/StatusView.h"
#include "project/BuildOutputText.h"
#include "project/RocketView.h"
#include "project/TListItem.h"
#include "project/listview.h"
#include "project/outputview.h"

#include <Button.h>
#include <File.h>
#include <ListView.h>
#include <Menu.h>
#include <MenuBar.h>
#include <MenuItem.h>
#include <OS.h>
#include <StringItem.h>
#include <TextView.h>

#include <signal.h>

#include <algorithm>

namespace fs = std::filesystem;

namespace {

// Every test starts with a file of 40 numbered lines shown in one window. The helpers take the
// window's lock to read its state and synchronise after sending, so a test can check a result
// directly unless the document's own thread still has to act.
class WindowTest : public AppTest {
protected:
	void SetUp() override
	{
		AppTest::SetUp();
		std::string lines;
		for (int i = 1; i <= 40; i++)
			lines += "line " + std::to_string(i) + "\n";
		Write(home + "/doc.cpp", lines);
		entry_ref ref = Ref(home + "/doc.cpp");
		doc = app->GetBuff(&ref);
		// The frame is in screen coordinates: the window is 800 by 600 and its corner lies at 100,
		// 100, an offset the splitter test has to add.
		window = app->OpenWin(BRect(100, 100, 900, 700), doc);
		ASSERT_TRUE(kit::test::Sync(window));
	}

	// Runs the code with the window locked. A failed ASSERT inside the passed lambda leaves just
	// that lambda, so Unlock is still reached; if locking fails, the code is not run at all.
	template <typename Code>
	void Locked(Code code)
	{
		ASSERT_TRUE(window->Lock());
		code();
		window->Unlock();
	}

	// Posts the message and waits until the window has worked through it. The caller must not hold
	// the window's lock, since the window needs it to handle anything.
	void Send(BMessage* message)
	{
		window->PostMessage(message);
		EXPECT_TRUE(kit::test::Sync(window));
	}

	void Send(uint32 code)
	{
		BMessage message(code);
		Send(&message);
	}

	long Caret()
	{
		// Each window of the program has its own caret slot.
		long slot = window->mapView->stats->cursorSlot;
		// The document runs in its own thread and moves the caret there, so the position is read
		// under the document's lock.
		doc->Lock();
		long position = doc->Pos(slot);
		doc->Unlock();
		return position;
	}

	// The document's position of the start of a 1-based line.
	long LineStart(int line)
	{
		std::string text = Text(doc);
		long position = 1;
		for (int i = 1; i < line; i++)
			position = long(text.find('\n', position - 1)) + 2;
		return position;
	}

	BView* Focus()
	{
		BView* focus = nullptr;
		Locked([&] { focus = window->CurrentFocus(); });
		return focus;
	}

	// Copies the frame out under the lock, so the comparison can run after the window is released.
	BRect FrameOf(BView* view)
	{
		BRect frame;
		Locked([&] { frame = view->Frame(); });
		return frame;
	}

	Buff* doc = nullptr;
	VornWindow* window = nullptr;
};

// One expected menu item. The menu is a pointer to a member, so the table names a menu of the
// class and is applied to the window at hand.
struct ItemCase {
	BMenu* VornWindow::*menu;
	int32 index;
	const char* label;
	// Zero stands for an item without a shortcut, and its modifiers are then not compared.
	char shortcut;
	uint32 modifiers;
	uint32 what;
};

TEST_F(WindowTest, MenusCarryTheirLabelsShortcutsAndCodes)
{
	const ItemCase cases[] = {
	    {&VornWindow::fileMenu, 0, "New Window", 'N', 0, NEW_WINDOW_MSG},
	    {&VornWindow::fileMenu, 1, "New Project", 'N', B_SHIFT_KEY, NEW_PROJECT_MSG},
	    {&VornWindow::fileMenu, 5, "Save", 'S', 0, SAVE_MSG},
	    {&VornWindow::fileMenu, 6, "Save As...", 'S', B_SHIFT_KEY, SAVE_AS_MSG},
	    {&VornWindow::fileMenu, 7, "Save All", 0, 0, SAVE_ALL_MSG},
	    {&VornWindow::projectMenu, 0, "Add Files To Project", 'T', 0, ADD_FILES_MSG},
	    {&VornWindow::projectMenu, 7, "Create Backup", 'E', B_SHIFT_KEY, CREATE_BACKUP_MSG},
	    {&VornWindow::projectMenu, 8, "Export Application", 'E', 0, EXPORT_APP_MSG},
	    {&VornWindow::viewMenu, 0, "Switch File - up", '9', 0, SWITCH_FILE_UP_MSG},
	    {&VornWindow::viewMenu, 6, "Code Completion", 0, 0, CODE_COMPLETION_MSG},
	};
	Locked([&] {
		for (const ItemCase& c : cases) {
			BMenuItem* item = (window->*c.menu)->ItemAt(c.index);
			ASSERT_NE(item, nullptr) << c.label;
			EXPECT_STREQ(item->Label(), c.label);
			uint32 modifiers = 0;
			// Shortcut fills in the modifiers as well. The mask below keeps Shift and Option, so
			// the Command key that menu shortcuts carry anyway does not count as a difference.
			EXPECT_EQ(item->Shortcut(&modifiers), c.shortcut) << c.label;
			if (c.shortcut != 0)
				EXPECT_EQ(modifiers & (B_SHIFT_KEY | B_OPTION_KEY), c.modifiers) << c.label;
			// Stops the lambda before the next line would read the code through a null message.
			ASSERT_NE(item->Message(), nullptr) << c.label;
			EXPECT_EQ(item->Message()->what, c.what) << c.label;
		}
		// The titles, in order, after the icon item of the application menu.
		std::vector<std::string> titles;
		for (int32 i = 1; i < window->menuBar->CountItems(); i++)
			titles.push_back(window->menuBar->ItemAt(i)->Label());
		EXPECT_EQ(titles,
		          (std::vector<std::string>{"File", "Edit", "Search", "Project", "Tools", "View"}));
		BMenu* application = window->menuBar->ItemAt(0)->Submenu();
		ASSERT_NE(application, nullptr);
		EXPECT_STREQ(application->ItemAt(1)->Label(), "Preferences");
		EXPECT_STREQ(application->ItemAt(1)->Submenu()->ItemAt(0)->Label(),
		             "Revert to factory standards");
		EXPECT_EQ(application->ItemAt(4)->Message()->what, uint32(B_QUIT_REQUESTED));
	});
}

TEST_F(WindowTest, ProjectItemsWaitForAProject)
{
	// Collects 12 states in a fixed order: one file item, seven project items, two view items and
	// the two build buttons. The vectors compared below must have that length.
	auto enabled = [&] {
		std::vector<bool> states;
		Locked([&] {
			states.push_back(window->fileMenu->ItemAt(6)->IsEnabled());
			for (int32 i : {0, 1, 3, 4, 5, 7, 8})
				states.push_back(window->projectMenu->ItemAt(i)->IsEnabled());
			for (int32 i : {0, 1})
				states.push_back(window->viewMenu->ItemAt(i)->IsEnabled());
			states.push_back(window->buildPane->makeButton->IsEnabled());
			states.push_back(window->buildPane->runButton->IsEnabled());
		});
		return states;
	};
	EXPECT_EQ(enabled(), std::vector<bool>(12, false));
	// Save works on the document and not on the project, so it has to be enabled while the items
	// above are not.
	Locked([&] { EXPECT_TRUE(window->fileMenu->ItemAt(5)->IsEnabled()); });
	fs::create_directories(home + "/MyApp");
	Locked([&] { window->LoadDir(Ref(home + "/MyApp")); });
	EXPECT_EQ(enabled(), std::vector<bool>(12, true));
	// A loaded folder appears in the title with its full path, after a dash and two spaces.
	EXPECT_EQ(std::string(window->Title()), "Vorn -  " + home + "/MyApp");
}

TEST_F(WindowTest, LayoutAndSplittersPlaceThePanes)
{
	// In an 800 x 600 window: the fixed splits at 200, 515, 400 and 600.
	EXPECT_EQ(FrameOf(window->statusBar).bottom, 400);
	EXPECT_EQ(FrameOf(window->outputPane), BRect(200, 407, 600, 600));
	EXPECT_EQ(FrameOf(window->hintView), BRect(600, 407, 800, 600));
	EXPECT_EQ(FrameOf(window->fileList).right, 193);
	EXPECT_EQ(FrameOf(window->buildPane).top, 516);
	EXPECT_EQ(FrameOf(window->mapView).left, 200);
	EXPECT_EQ(FrameOf(window->mapView).right, 786);
	float minWidth, maxWidth, minHeight, maxHeight;
	Locked([&] { window->GetSizeLimits(&minWidth, &maxWidth, &minHeight, &maxHeight); });
	// The smallest window width follows the vertical splitter: 214 with the split at 200, and 318
	// once it has been dragged to 300.
	EXPECT_EQ(minWidth, 214);

	// The vertical splitter dragged to x = 300.
	BMessage drag(SPLITTER_MOVED_MSG);
	drag.AddPointer("view", window->verticalMover);
	// The coordinate is given on the screen. The window's left edge is at 100, so 400 means x =
	// 300 inside the window.
	drag.AddFloat("coord", 100 + 300);
	Send(&drag);
	BRect editor = FrameOf(window->mapView);
	EXPECT_EQ(editor.left, 306);
	// The right edge stays at 786 while the left one moves to 306, which leaves 480.
	EXPECT_EQ(editor.Width(), 480);
	// The output pane still ends at 600, where the hint pane begins, so its width is 600 - 306 =
	// 294.
	EXPECT_EQ(FrameOf(window->outputPane).Width(), 294);
	EXPECT_EQ(FrameOf(window->fileList).Width(), 300);
	Locked([&] { window->GetSizeLimits(&minWidth, &maxWidth, &minHeight, &maxHeight); });
	EXPECT_EQ(minWidth, 318);

	// The horizontal splitter dragged to y = 300.
	BMessage down(SPLITTER_MOVED_MSG);
	down.AddPointer("view", window->horizontalMover);
	// The top of the window is at 100 too, so 400 on the screen is y = 300 inside.
	down.AddFloat("coord", 100 + 300);
	Send(&down);
	// The height of the status bar is measured instead of assumed; the check is that its lower
	// edge meets the splitter at 300.
	float s = FrameOf(window->statusBar).Height();
	EXPECT_EQ(FrameOf(window->statusBar).top, 300 - s);
	EXPECT_EQ(FrameOf(window->outputPane).top, 306);
	EXPECT_EQ(FrameOf(window->hintView).top, 306);
	EXPECT_EQ(FrameOf(window->horizontalMover).top, 300);

	// From any other view nothing moves.
	BRect before = FrameOf(window->mapView);
	BMessage other(SPLITTER_MOVED_MSG);
	// The hint pane's own splitter sends the same code, so the handler has to tell the senders
	// apart by this pointer.
	other.AddPointer("view", window->hintView->splitter);
	other.AddFloat("coord", 50);
	Send(&other);
	EXPECT_EQ(FrameOf(window->mapView), before);
}

TEST_F(WindowTest, FontSizeMenuOffersSizesAroundTheCurrentOne)
{
	EXPECT_EQ(VornWindow::FontSizes(12),
	          (std::vector<int32>{4, 6, 8, 9, 10, 11, 12, 13, 14, 15, 16, 20, 22, 24, 30, 36, 50}));
	// For a size below the smallest entry the list still begins with 4, and 4 must not appear
	// twice.
	std::vector<int32> tiny = VornWindow::FontSizes(3);
	EXPECT_EQ(tiny.front(), 4);
	EXPECT_EQ(std::count(tiny.begin(), tiny.end(), 4), 1);
	// A large size extends the list upwards: at 12 it ends with 50, at 90 with 100.
	EXPECT_EQ(VornWindow::FontSizes(90).back(), 100);

	// Choosing a size from the menu changes the editor's font.
	Locked([&] {
		// The font menus are brought up to date when the menus are about to open, so this call has
		// to come before their items are read.
		window->MenusBeginning();
		EXPECT_STREQ(window->fontSizeItem->Label(), "Font Size");
		EXPECT_STREQ(window->fontNameItem->Label(), "Font Type");
		EXPECT_GT(window->fontNameMenu->CountItems(), 0);
	});
	// The item owns its message, so a copy is taken under the lock and sent after the lock is
	// released.
	BMessage* choice = nullptr;
	Locked([&] {
		for (int32 i = 0; i < window->fontSizeMenu->CountItems(); i++) {
			if (strcmp(window->fontSizeMenu->ItemAt(i)->Label(), "20") == 0)
				choice = new BMessage(*window->fontSizeMenu->ItemAt(i)->Message());
		}
	});
	ASSERT_NE(choice, nullptr);
	Send(choice);
	delete choice;
	Locked([&] {
		EXPECT_EQ(window->mapView->font.Size(), 20);
		// The mark is refreshed on the next opening of the menus, and then sits on 20 and on no
		// other size.
		window->MenusBeginning();
		for (int32 i = 0; i < window->fontSizeMenu->CountItems(); i++) {
			BMenuItem* item = window->fontSizeMenu->ItemAt(i);
			EXPECT_EQ(item->IsMarked(), strcmp(item->Label(), "20") == 0) << item->Label();
		}
	});
}

TEST_F(WindowTest, GoToLineTakesLeadingDigitsAndIgnoresNegatives)
{
	struct Case {
		const char* data;
		int line; // 0: the caret stays
	};
	const Case cases[] = {{"12", 12}, {"0", 0}, {"-3", 0}, {"7th", 7}, {"abc", 0}};
	for (const Case& c : cases) {
		long before = Caret();
		// The focus starts in the line field, so that its return to the editor can be seen.
		Locked([&] { window->statusBar->line->MakeFocus(true); });
		BMessage go(GO_TO_LINE_MSG);
		go.AddString("Data", c.data);
		Send(&go);
		// The move is carried out by the document in its own thread, so a valid line has to be
		// waited for.
		if (c.line > 0)
			EXPECT_TRUE(WaitUntil([&] { return Caret() == LineStart(c.line); })) << c.data;
		else
			EXPECT_EQ(Caret(), before) << c.data;
		if (std::string(c.data) != "-3")
			EXPECT_EQ(Focus(), window->mapView) << c.data;
	}
}

TEST_F(WindowTest, FindNeedsSearchTextAndCutInAFieldStaysInTheField)
{
	long before = Caret();
	// With an empty search field the command must not move the caret, but it still hands the focus
	// back to the editor.
	Locked([&] { window->statusBar->SetSearch(""); });
	Send(FIND_FORWARD_MSG);
	EXPECT_EQ(Caret(), before);
	EXPECT_EQ(Focus(), window->mapView);
	std::string text = Text(doc);
	Locked([&] { window->statusBar->SetSearch("line 30"); });
	Locked([&] {
		// With the focus in the search field, B_CUT belongs to that field: its text goes and the
		// document keeps its own.
		window->statusBar->search->MakeFocus(true);
		window->statusBar->search->SelectAll();
	});
	Send(B_CUT);
	Locked([&] { EXPECT_STREQ(window->statusBar->search->Text(), ""); });
	EXPECT_EQ(Text(doc), text);
	// The cut has emptied the field, so the search text is set again before the next search.
	Locked([&] { window->statusBar->SetSearch("line 30"); });
	Send(FIND_FORWARD_MSG);
	EXPECT_TRUE(WaitUntil([&] { return Caret() >= LineStart(30); }));
}

TEST_F(WindowTest, HintsFollowCodeCompletion)
{
	auto hints = [&] {
		std::vector<std::string> words;
		Locked([&] {
			BListView* list = window->HintList();
			for (int32 i = 0; i < list->CountItems(); i++)
				words.push_back(static_cast<BStringItem*>(list->ItemAt(i))->Text());
		});
		return words;
	};
	BMessage lookup(HINT_LOOKUP_MSG);
	lookup.AddString("word", "pri");
	Send(&lookup);
	std::vector<std::string> found = hints();
	// Both words begin with "pri". The test looks for these two and leaves open what else the list
	// offers.
	EXPECT_NE(std::find(found.begin(), found.end(), "printf"), found.end());
	EXPECT_NE(std::find(found.begin(), found.end(), "private"), found.end());

	// Choosing one replaces the typed word in the document.
	Locked([&] { window->mapView->MakeFocus(false); });
	Type(window, doc, "pri");
	Locked([&] {
		BListView* list = window->HintList();
		// The choice is made by selecting the row; the message sent next carries no word, so the
		// window has to take it from the list.
		for (int32 i = 0; i < list->CountItems(); i++) {
			if (strcmp(static_cast<BStringItem*>(list->ItemAt(i))->Text(), "printf") == 0)
				list->Select(i);
		}
	});
	Send(HINT_CHOSEN_MSG);
	EXPECT_TRUE(WaitUntil([&] { return Text(doc).compare(0, 6, "printf") == 0; })) << Text(doc);
	// A completed choice empties the list and gives the focus back to the editor.
	EXPECT_TRUE(hints().empty());
	EXPECT_EQ(Focus(), window->mapView);

	// Off: the item unmarked, the pane white, lookups change nothing.
	Send(CODE_COMPLETION_MSG);
	Locked([&] {
		// The command is a switch: this first one turns completion off and the next one turns it
		// on again.
		EXPECT_FALSE(window->codeCompletion);
		EXPECT_FALSE(window->viewMenu->ItemAt(6)->IsMarked());
		rgb_color white = {255, 255, 255, 255};
		EXPECT_EQ(window->hintView->ViewColor(), white);
	});
	// Posting copies the message, so the same lookup can be sent again after each change of the
	// switch.
	Send(&lookup);
	EXPECT_TRUE(hints().empty());
	Send(CODE_COMPLETION_MSG);
	Locked([&] { EXPECT_TRUE(window->viewMenu->ItemAt(6)->IsMarked()); });
	Send(&lookup);
	EXPECT_FALSE(hints().empty());
}

TEST_F(WindowTest, SettingsRoundTripThroughTheSettingsFile)
{
	std::string prefs = home + "/config/Vorn/vorn_prefs";
	// Completion is turned off and the frame and font are changed before saving, so that none of
	// the saved values could be mistaken for a default.
	Send(CODE_COMPLETION_MSG);
	Locked([&] {
		window->MoveTo(150, 130);
		window->ResizeTo(700, 500);
		BFont font(window->mapView->font);
		font.SetSize(17);
		BMessage drop(FONT_MENU_MSG);
		AddMessageFont(&drop, "font", &font);
		window->HandleFontDrop(&drop);
		window->SavePrefs();
	});
	BFile file(prefs.c_str(), B_READ_ONLY);
	BMessage saved;
	ASSERT_EQ(saved.Unflatten(&file), B_OK);
	EXPECT_EQ(saved.what, uint32('PREF'));
	// The fallback values differ from the expected ones, 0 against 4 and true against false, so a
	// missing field fails the check instead of passing by accident.
	EXPECT_EQ(saved.GetInt8("version", 0), 4);
	EXPECT_FALSE(saved.GetBool("code", true));
	// Moved to 150, 130 and resized to 700 by 500, the window ends at 850, 630.
	EXPECT_EQ(saved.FindRect("bounds"), BRect(150, 130, 850, 630));

	// A new window reads the file just written, and the saved bounds win over the default frame
	// passed here.
	VornWindow* second = app->OpenWin(app->defaultFrame, doc);
	ASSERT_TRUE(second->Lock());
	EXPECT_EQ(second->Frame(), BRect(150, 130, 850, 630));
	EXPECT_FALSE(second->codeCompletion);
	EXPECT_FALSE(second->viewMenu->ItemAt(6)->IsMarked());
	EXPECT_EQ(second->mapView->font.Size(), 17);
	second->Unlock();

	// Without "code" completion is on; reverting removes the file only.
	BMessage partial('PREF');
	// The file now holds a version and nothing else, which leaves the new window to the default
	// frame and to completion switched on.
	partial.AddInt8("version", 4);
	{
		// The inner block closes the file before the next window opens and reads it.
		BFile out(prefs.c_str(), B_WRITE_ONLY | B_ERASE_FILE);
		ASSERT_EQ(partial.Flatten(&out), B_OK);
	}
	VornWindow* third = app->OpenWin(app->defaultFrame, doc);
	ASSERT_TRUE(third->Lock());
	EXPECT_TRUE(third->codeCompletion);
	EXPECT_TRUE(third->viewMenu->ItemAt(6)->IsMarked());
	EXPECT_EQ(third->Frame(), app->defaultFrame);
	third->Unlock();
	fs::create_directories(home + "/config/Vorn/Docs");
	// A second settings file stands beside the first. The reset has to remove both and leave the
	// documentation folder in place.
	Write(home + "/config/Vorn/vorn_prefs.make", "x");
	Send(FACTORY_RESET_MSG);
	EXPECT_FALSE(fs::exists(prefs));
	EXPECT_FALSE(fs::exists(home + "/config/Vorn/vorn_prefs.make"));
	EXPECT_TRUE(fs::is_directory(home + "/config/Vorn/Docs"));
}

TEST_F(WindowTest, SwitchFileWalksTheListAndOpensTheFile)
{
	std::string project = home + "/proj";
	for (const char* name : {"a.cpp", "b.cpp", "c.cpp"})
		Write(project + "/" + name, std::string("// ") + name + "\n");
	Locked([&] { window->LoadDir(Ref(project)); });
	auto selected = [&] {
		int32 index = -1;
		Locked([&] { index = window->fileList->fileRows->CurrentSelection(); });
		return index;
	};
	// The first step down lands on row 1, so row 0 counts as the current one after loading. Three
	// files leave room for two steps down and one back.
	Send(SWITCH_FILE_DOWN_MSG);
	EXPECT_EQ(selected(), 1);
	Send(SWITCH_FILE_DOWN_MSG);
	EXPECT_EQ(selected(), 2);
	Send(SWITCH_FILE_UP_MSG);
	EXPECT_EQ(selected(), 1);
	// The window passes the file on to be opened, so the queued messages need their turn before
	// the shown text is read.
	Pump();
	std::string name;
	// The name comes from the row itself, so the check does not depend on the order in which the
	// list puts the files.
	Locked([&] { name = static_cast<TListItem*>(window->fileList->fileRows->ItemAt(1))->name; });
	EXPECT_EQ(Text(Shown(window)), "// " + name + "\n");
}

TEST_F(WindowTest, AFolderChangeOnlyUpdatesTheList)
{
	std::string project = home + "/proj";
	Write(project + "/main.cpp", "int main() {}\n");
	Locked([&] { window->LoadDir(Ref(project)); });
	// Counted after the folder has been loaded, so that the comparison measures what the folder
	// watch does and not what loading did.
	long documents = app->CountItems();
	// An executable and a source file both arrive from outside; each must appear as a row without
	// being opened.
	fs::copy_file("/bin/true", project + "/program");
	Write(project + "/new.cpp", "new\n");
	auto rows = [&] {
		std::vector<std::string> names;
		Locked([&] {
			RocketView* list = window->fileList->fileRows;
			for (int32 i = 0; i < list->CountItems(); i++)
				names.push_back(static_cast<TListItem*>(list->ItemAt(i))->name);
		});
		return names;
	};
	// The watch reports in its own time, perhaps one file after the other, so the rows are polled
	// until both names are there.
	EXPECT_TRUE(WaitUntil([&] {
		std::vector<std::string> names = rows();
		return std::find(names.begin(), names.end(), "program") != names.end() &&
		       std::find(names.begin(), names.end(), "new.cpp") != names.end();
	}));
	// Anything still under way gets its chance to arrive before the test claims that no document
	// was opened.
	Settle(window);
	EXPECT_EQ(app->CountItems(), documents);
	EXPECT_EQ(Shown(window), doc);
}

TEST_F(WindowTest, DropsOnTheWindowOpenHereAndBuildFailuresAreReported)
{
	Write(home + "/dropped.cpp", "dropped\n");
	BMessage drop(B_SIMPLE_DATA);
	entry_ref ref = Ref(home + "/dropped.cpp");
	drop.AddRef("refs", &ref);
	Send(&drop);
	Pump();
	Pump();
	EXPECT_EQ(Text(Shown(window)), "dropped\n");

	std::string project = home + "/broken";
	// Both rules print a word and then fail. The '@' keeps make from printing the command itself,
	// so a word in the output proves that its rule ran.
	Write(project + "/makefile",
	      "default:\n\t@echo compiling; false\nclean:\n\t@echo cleaning; false\n");
	Locked([&] { window->LoadDir(Ref(project)); });
	auto output = [&] {
		std::string text;
		Locked([&] { text = window->outputPane->outputText->Text(); });
		return text;
	};
	auto idle = [&] {
		bool running = true;
		Locked([&] { running = window->outputPane->IsRunning(); });
		return !running;
	};
	DocAlerts::ClearEvents();
	Send(RUN_MSG);
	// An idle pane alone could mean that the build has not started, so the alert is waited for as
	// well. The limit is longer because make really runs.
	ASSERT_TRUE(WaitUntil([&] { return idle() && !AlertTexts().empty(); }, 20000));
	EXPECT_NE(output().find("compiling"), std::string::npos);
	EXPECT_EQ(
	    AlertTexts(),
	    std::vector<std::string>{
	        "There were errors while making your project,\nare your build rules up to date?"});

	// Make Clean whose clean step fails builds nothing.
	Send(MAKE_CLEAN_MSG);
	ASSERT_TRUE(
	    WaitUntil([&] { return idle() && output().find("cleaning") != std::string::npos; }));
	// The window handles what the end of the command sent it before the absence of a build is
	// checked.
	kit::test::Sync(window);
	// The earlier build had put this word into the pane, so its absence shows both that the output
	// was emptied and that no build followed the failed clean.
	EXPECT_EQ(output().find("compiling"), std::string::npos);

	// A folder cannot be added as a file; without a skeleton no project is made.
	DocAlerts::ClearEvents();
	Locked([&] { window->AddFile(Ref(home)); });
	EXPECT_EQ(AlertTexts(),
	          std::vector<std::string>{
	              "Vorn\n\nThere was en error while adding the file(s) to your project."});
	DocAlerts::ClearEvents();
	// Failure is reported as a reference without a name, and no half-made project folder may be
	// left.
	EXPECT_EQ(VornWindow::SaveProject(home.c_str(), "MyApp").name, nullptr);
	EXPECT_EQ(AlertTexts(), std::vector<std::string>{"Can't find the resource"});
	EXPECT_FALSE(fs::exists(home + "/MyApp"));
}

TEST_F(WindowTest, BackupRefusesAFolderThatExists)
{
	std::string project = home + "/demo";
	Write(project + "/main.cpp", "int main() {}\n");
	Locked([&] { window->LoadDir(Ref(project)); });
	// Answers as the save panel would, with a folder and a name. The name becomes both the backup
	// folder and the zip inside it.
	auto backup = [&] {
		BMessage reply(BACKUP_REPLY_MSG);
		entry_ref folder = Ref(home);
		reply.AddRef("directory", &folder);
		reply.AddString("name", "demo-backup");
		Send(&reply);
	};
	DocAlerts::ClearEvents();
	backup();
	EXPECT_TRUE(fs::exists(home + "/demo-backup/demo-backup.zip"));
	EXPECT_TRUE(AlertTexts().empty());
	// The identical reply now meets the folder made by the first one and has to be refused with an
	// alert.
	backup();
	// The number is asserted first, because the next line reads the first entry.
	ASSERT_EQ(AlertTexts().size(), 1u);
	EXPECT_NE(AlertTexts()[0].find("backup folder"), std::string::npos);
}

TEST_F(WindowTest, QuitEndsARunningShellCommandAndTheRenderThread)
{
	Buff* shell = app->FirstShell();
	Locked([&] { window->ChangeBuff(shell); });
	// The line is typed and then entered with NEWLINE_MSG, which makes the shell document start
	// the command. It would run for 30 seconds, far longer than the test needs.
	Type(window, shell, "$ sleep 30");
	BMessage enter(NEWLINE_MSG);
	enter.AddPointer("JWin", window);
	shell->PostMessage(&enter);
	pid_t child = 0;
	// The process id is set by the document's thread, so it is polled under the document's lock
	// until it is positive.
	ASSERT_TRUE(WaitUntil([&] {
		shell->Lock();
		child = shell->child;
		shell->Unlock();
		return child > 0;
	}));
	// The thread id is copied now because the window is gone after the quit.
	thread_id renderer = window->renderThread;
	quitAnswer = 0;
	EXPECT_TRUE(app->QuitRequested());
	EXPECT_EQ(app->CountWins(), 0);
	thread_info info;
	// The lookup fails once a thread has ended, so the renderer must already be finished when
	// QuitRequested returns.
	EXPECT_NE(get_thread_info(renderer, &info), B_OK);
	// Signal 0 sends nothing and merely asks whether the process exists. An ended child that
	// nobody has waited for still exists, so this also needs the child to be reaped.
	EXPECT_TRUE(WaitUntil([&] { return kill(child, 0) != 0; }));
}

} // namespace
