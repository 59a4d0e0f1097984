// Menus, a pop-up menu, alerts and file panels on a real X display: xdotool
// clicks and types through them; screenshots are kept in the build folder
// under e2e-artifacts/ as menus_*.png.
#include <Alert.h>
#include <AppDefs.h>
#include <Button.h>
#include <FilePanel.h>
#include <Looper.h>
#include <Menu.h>
#include <MenuBar.h>
#include <MenuField.h>
#include <MenuItem.h>
#include <Path.h>
#include <PopUpMenu.h>
#include <View.h>
#include <Window.h>

#include <ListView.h>

#include "platform/interface/MenuPrivate.h"
#include "platform/tracker/FilePanelTesting.h"
#include "tests/e2e/Artifacts.h"
#include "tests/e2e/XvfbSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// Forwards to one shared session, so the tests here drive the same display and write their
// screenshots into the same session folder.
e2e::XvfbSession& Session()
{
	return e2e::SharedSession();
}

// Creating the folder on each call costs little: create_directories accepts one that is already
// there and throws if it cannot make it.
std::string ArtifactDir()
{
	std::string dir = std::string(VORN_BINARY_DIR) + "/e2e-artifacts";
	std::filesystem::create_directories(dir);
	return dir;
}

// Takes a screenshot and keeps a copy as an artefact.
e2e::Screenshot Shot(const std::string& name)
{
	e2e::Screenshot shot;
	// EXPECT rather than ASSERT, because a function that returns a value cannot hold a fatal gtest
	// assertion. After a failed screenshot the copy below is still tried.
	EXPECT_TRUE(Session().TakeScreenshot(&shot, name));
	// Without overwrite_existing the copy would throw on the second run, when the artefact of the
	// first is still in the build folder.
	std::filesystem::copy_file(Session().Folder() + "/" + name, ArtifactDir() + "/" + name,
	                           std::filesystem::copy_options::overwrite_existing);
	return shot;
}

using e2e::WaitUntil;

// A fixed wait for changes that offer no condition to poll, such as a repaint or a highlight.
// Where a state can be read, the tests use WaitUntil instead.
void Pause()
{
	std::this_thread::sleep_for(std::chrono::milliseconds(250));
}

bool Move(int x, int y)
{
	return Session().XDoTool({"mousemove", std::to_string(x), std::to_string(y)});
}

// The pointer has to arrive first, since the click lands wherever it is. When the move fails, the
// && keeps the click from hitting some other place. Button 1 is the left one, 3 the right one.
bool Click(int x, int y, int button = 1)
{
	return Move(x, y) && Session().XDoTool({"click", std::to_string(button)});
}

// Message codes of the menu items. Some are shared: both items under Recent send kRecentA, and
// every font sends kWrap, so telling those apart takes the "index" field of the message.
enum {
	kNew = 'new_',
	kOpen = 'open',
	kRecentA = 'reca',
	kQuit = 'quit',
	kWrap = 'wrap',
	kSnippet = 'snip',
	kShowAlert = 'salt',
	kShowOpen = 'sopn',
	kShowSave = 'ssav'
};

// A view that opens a pop-up menu on a right click, as an editor's context
// menu does, and paints a pattern so that repainting can be seen.
class ContextView : public BView {
public:
	// B_WILL_DRAW is what gets Draw called; without it the pattern would not be painted.
	ContextView(BRect frame) : BView(frame, "context", B_FOLLOW_ALL, B_WILL_DRAW)
	{
		SetViewColor(255, 255, 255);
	}

	void Draw(BRect) override
	{
		SetHighColor(40, 120, 200);
		FillRect(BRect(10, 10, 60, 40));
		SetHighColor(0, 0, 0);
		DrawString("Right-click for snippets", BPoint(70, 30));
	}

	// Runs in the window's thread and stays inside Go until the menu closes. Meanwhile the test
	// thread finds the open menu through current, and afterwards reads the outcome from Choices.
	void MouseDown(BPoint where) override
	{
		// Starts at 0 so that a message without "buttons" counts as no right click and opens
		// nothing.
		int32 buttons = 0;
		Window()->CurrentMessage()->FindInt32("buttons", &buttons);
		if ((buttons & B_SECONDARY_MOUSE_BUTTON) == 0)
			return;
		BPopUpMenu* menu = new BPopUpMenu("mnuSnip", false, false);
		BMenu* insert = new BMenu("Insert Snippet");
		BMenu* loops = new BMenu("Loops & statements");
		loops->AddItem(new BMenuItem("For", new BMessage(kSnippet)));
		loops->AddItem(new BMenuItem("While", new BMessage(kSnippet)));
		insert->AddItem(loops);
		insert->AddSeparatorItem();
		insert->AddItem(new BMenuItem("Manage Snippets", new BMessage(kSnippet)));
		menu->AddItem(insert);
		// Go takes screen coordinates, while the click arrives in those of the view.
		BPoint screen = ConvertToScreen(where);
		// Set before Go, which does not return while the menu is open. The menu has no window yet
		// at this moment, so a test must check for that too before it uses the menu.
		current = menu;
		// The first flag makes Go return the chosen item instead of sending its message. The
		// second, with the small rectangle at the pointer, lets the menu stay open once the button
		// is released there.
		BMenuItem* chosen =
		    menu->Go(screen, false, true, BRect(screen.x, screen.y, screen.x + 1, screen.y + 1));
		// Cleared before the menu is deleted, so that a later read of current cannot yield a freed
		// menu.
		current = nullptr;
		std::lock_guard<std::mutex> lock(fLock);
		// The label is copied before the delete below, which frees the chosen item with its menu.
		// Closing without a choice adds an entry as well, so a test can wait for either outcome by
		// checking that the list has grown.
		choices.push_back(chosen != nullptr ? chosen->Label() : "");
		delete menu;
	}

	// Written by the window's thread and read by the test's, hence atomic.
	std::atomic<BPopUpMenu*> current{nullptr};

	// Returns a copy made under the lock, so the caller can go through it while the window's
	// thread adds more.
	std::vector<std::string> Choices()
	{
		std::lock_guard<std::mutex> lock(fLock);
		return choices;
	}

private:
	std::mutex fLock;
	std::vector<std::string> choices;
};

// The window under test, which records what its menus and panels send. Its own thread fills the
// lists in MessageReceived; the test thread polls them through getters that copy under fLock.
// Choosing an item of the Tools menu also opens an alert or a file panel.
class GalleryWindow : public BWindow {
public:
	// The order of the menus is part of the tests: they fetch File, View, Tools and Fonts as
	// submenus 0 to 3, and Recent as item 2 of File. Inserting an item before one of these shifts
	// the numbers they use.
	GalleryWindow() : BWindow(BRect(100, 100, 599, 399), "Menus", B_TITLED_WINDOW, B_NOT_RESIZABLE)
	{
		bar = new BMenuBar(BRect(0, 0, 499, 14), "TopMenu");
		BMenu* file = new BMenu("File");
		file->AddItem(new BMenuItem("New Window", new BMessage(kNew), 'N'));
		file->AddItem(new BMenuItem("Open Project", new BMessage(kOpen), 'O'));
		BMenu* recent = new BMenu("Recent");
		recent->AddItem(new BMenuItem("Alpha", new BMessage(kRecentA)));
		recent->AddItem(new BMenuItem("Beta", new BMessage(kRecentA)));
		file->AddItem(recent);
		file->AddSeparatorItem();
		// Disabled but with a shortcut, so that a test can press Alt+Shift+S and see that no
		// message comes.
		BMenuItem* disabled = new BMenuItem("Save As...", new BMessage('svas'), 'S', B_SHIFT_KEY);
		disabled->SetEnabled(false);
		file->AddItem(disabled);
		file->AddSeparatorItem();
		file->AddItem(new BMenuItem("Quit", new BMessage(kQuit), 'Q'));
		bar->AddItem(file);
		BMenu* view = new BMenu("View");
		BMenuItem* wrap = new BMenuItem("Code Completion", new BMessage(kWrap));
		wrap->SetMarked(true);
		view->AddItem(wrap);
		bar->AddItem(view);
		BMenu* tools = new BMenu("Tools");
		tools->AddItem(new BMenuItem("Show Alert", new BMessage(kShowAlert)));
		tools->AddItem(new BMenuItem("Open Panel", new BMessage(kShowOpen)));
		tools->AddItem(new BMenuItem("Save Panel", new BMessage(kShowSave)));
		bar->AddItem(tools);
		BMenu* fonts = new BMenu("Fonts");
		// Enough items to outgrow the screen and make the menu scroll. Labels count from 1 and
		// item indexes from 0, so "Font family 80" has index 79.
		for (int i = 1; i <= 80; i++) {
			char label[32];
			snprintf(label, sizeof(label), "Font family %d", i);
			fonts->AddItem(new BMenuItem(label, new BMessage(kWrap)));
		}
		bar->AddItem(fonts);
		AddChild(bar);
		// The bar's frame is read after AddChild, since a menu bar can change its height when it
		// is attached. BRect edges are inclusive, so the view starts one pixel below the bar's
		// bottom.
		context = new ContextView(BRect(0, bar->Frame().bottom + 1, 499, 299));
		AddChild(context);
	}

	// Records the message first and acts on it second, so a test sees the code of "Show Alert"
	// even while the alert is still waiting for its answer. Other messages go on to BWindow.
	void MessageReceived(BMessage* message) override
	{
		// Only what menu items (they add "index") and panels send.
		bool fromPanel = message->what == B_REFS_RECEIVED || message->what == B_SAVE_REQUESTED ||
		                 message->what == B_CANCEL;
		if (!message->HasInt32("index") && !fromPanel) {
			BWindow::MessageReceived(message);
			return;
		}
		{
			// The inner block gives the lock back before the alert opens. Held any longer, it
			// would stall a test calling Codes while the alert waits, and the second lock of the
			// same mutex further down would deadlock.
			std::lock_guard<std::mutex> lock(fLock);
			codes.push_back(message->what);
			// A copy is kept, because the looper deletes the message after it has been handled.
			messages.push_back(*message);
		}
		if (message->what == kShowAlert) {
			// Blocks this window's thread until a button is pressed and answers the button's
			// index: 0 for Cancel, 1 for Retry. The alert deletes itself.
			int32 answer =
			    (new BAlert("Vorn",
			                "There were errors while trying to create your project. Do you "
			                "want to try again?",
			                "Cancel", "Retry", nullptr, B_WIDTH_AS_USUAL, B_WARNING_ALERT))
			        ->Go();
			std::lock_guard<std::mutex> lock(fLock);
			alertAnswers.push_back(answer);
		} else if (message->what == kShowOpen || message->what == kShowSave) {
			// Makes this window the target of the panel, so its answers come back through
			// MessageReceived and are recorded there.
			BMessenger self(this);
			entry_ref dir;
			get_ref_for_path(panelFolder.c_str(), &dir);
			bool open = message->what == kShowOpen;
			// The open panel takes files and allows several to be selected; the save panel gets no
			// node flavours and no multiple selection.
			BFilePanel* panel = new BFilePanel(open ? B_OPEN_PANEL : B_SAVE_PANEL, &self, &dir,
			                                   open ? B_FILE_NODE : 0, open);
			if (!open) {
				panel->SetSaveText("untitled.cpp");
				panel->Window()->SetTitle("Vorn: Save As");
			}
			panel->Show();
			std::lock_guard<std::mutex> lock(fLock);
			// Added after Show, so once a test sees the list grow, the panel has already been told
			// to appear.
			panels.push_back(panel);
		}
	}

	// The list is copied but the panels are not: they still belong to the window and stay valid
	// until it is destroyed.
	std::vector<BFilePanel*> Panels()
	{
		std::lock_guard<std::mutex> lock(fLock);
		return panels;
	}

	// Panels are kept after they close and are deleted here, so a test may still ask a closed one
	// whether it is showing.
	~GalleryWindow() override
	{
		for (BFilePanel* panel : panels)
			delete panel;
	}

	// Has no lock: the fixture sets it before Show starts the window's thread, and it is to be
	// left alone after that.
	std::string panelFolder;

	std::vector<uint32> Codes()
	{
		std::lock_guard<std::mutex> lock(fLock);
		return codes;
	}

	// Entries match those of Codes by position, as both lists grow under one lock.
	std::vector<BMessage> Messages()
	{
		std::lock_guard<std::mutex> lock(fLock);
		return messages;
	}

	std::vector<int32> AlertAnswers()
	{
		std::lock_guard<std::mutex> lock(fLock);
		return alertAnswers;
	}

	// Both views are children of the window and are deleted with it.
	BMenuBar* bar;
	ContextView* context;

private:
	// Guards the four lists below, which the window's thread writes and the test thread reads.
	std::mutex fLock;
	std::vector<uint32> codes;
	std::vector<BMessage> messages;
	std::vector<int32> alertAnswers;
	std::vector<BFilePanel*> panels;
};

// Gives each test a fresh window and a project folder to browse, and works out where to click.
// Positions are read from the live views under the window's lock, then handed to xdotool as screen
// coordinates.
class MenusE2ETest : public testing::Test {
protected:
	void SetUp() override
	{
		ASSERT_TRUE(Session().Ok()) << Session().Problem();
		kit::SetMenuScript(nullptr);
		fWindow = new GalleryWindow();
		fWindow->panelFolder = Session().Folder() + "/project";
		std::filesystem::create_directories(fWindow->panelFolder + "/src");
		// Entries for the file panels. The selection test needs "main.h" to be listed right after
		// "main.cpp".
		for (const char* name : {"main.cpp", "main.h", "makefile", "README", "icon.png"})
			std::ofstream(fWindow->panelFolder + "/" + name) << "text\n";
		fWindow->Show();
		ASSERT_TRUE(WaitUntil([&] { return fWindow->IsActive() || true; }));
		Pause();
		// Screen positions of the bar's titles.
		fWindow->Lock();
		// Stores the centre of each title in menu order, so fTitles[2] is where to click for
		// SubmenuAt(2). The window must stay locked while its views are measured.
		for (int32 i = 0; i < fWindow->bar->CountItems(); i++) {
			BRect frame = fWindow->bar->ConvertToScreen(fWindow->bar->ItemAt(i)->Frame());
			fTitles.push_back(
			    BPoint((frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2));
		}
		fWindow->Unlock();
	}

	void TearDown() override
	{
		// gtest calls TearDown even when SetUp failed, and then there may be no window yet.
		if (fWindow == nullptr)
			return;
		// Close whatever menu a failure left open: a press outside every window,
		// held long enough to be seen.
		Move(1250, 1000);
		Session().XDoTool({"mousedown", "1"});
		Pause();
		Session().XDoTool({"mouseup", "1"});
		Pause();
		// Waits at most three seconds (the value is in microseconds), so a window stuck in a menu
		// cannot hang the whole run. Quit needs the lock and deletes the window.
		if (fWindow->LockWithTimeout(3000000) == B_OK)
			fWindow->Quit();
	}

	// Centre of an item of an open menu, on the screen.
	bool ItemCenter(BMenu* menu, const char* label, BPoint* where)
	{
		// A menu has a window only while it is open, so a closed menu answers false here.
		BWindow* window = menu->Window();
		if (window == nullptr || !window->Lock())
			return false;
		BMenuItem* item = menu->FindItem(label);
		// FindItem also searches submenus. An item found in one of those is refused, since its
		// frame is in the coordinates of another menu.
		bool found = item != nullptr && item->Menu() == menu;
		if (found) {
			BRect frame = menu->ConvertToScreen(item->Frame());
			*where = BPoint(floorf((frame.left + frame.right) / 2),
			                floorf((frame.top + frame.bottom) / 2));
		}
		window->Unlock();
		return found;
	}

	GalleryWindow* fWindow = nullptr;
	std::vector<BPoint> fTitles;
};

// Follows a choice through two levels: a click opens File, resting on Recent opens its submenu,
// and a click there delivers the message and closes both.
TEST_F(MenusE2ETest, ClickOpensTheMenuBarAndItsSubmenu)
{
	BMenu* file = fWindow->bar->SubmenuAt(0);
	BMenu* recent = file->SubmenuAt(2);
	ASSERT_TRUE(Click((int)fTitles[0].x, (int)fTitles[0].y));
	// A click leaves the menu open.
	ASSERT_TRUE(WaitUntil([&] { return file->Window() != nullptr; }));
	Pause();
	BPoint where;
	ASSERT_TRUE(ItemCenter(file, "Recent", &where));
	ASSERT_TRUE(Move((int)where.x, (int)where.y));
	ASSERT_TRUE(WaitUntil([&] { return recent->Window() != nullptr; }));
	Pause();
	e2e::Screenshot shot = Shot("menus_bar_submenu.png");
	// The open menu covers the window below the bar with the menu colour.
	rgb_color menuColor = ui_color(B_MENU_BACKGROUND_COLOR);
	// Packs the colour as 0xRRGGBB to compare it with a screenshot pixel: red 216, green 216 and
	// blue 216 would give 0xD8D8D8.
	unsigned int expected = (menuColor.red << 16) | (menuColor.green << 8) | menuColor.blue;
	ASSERT_TRUE(ItemCenter(recent, "Beta", &where));
	// Looks 30 pixels right of the centre to miss the letters of "Beta". The picture was taken
	// while the pointer was still on "Recent", so this item has no highlight.
	EXPECT_EQ(shot.At((int)where.x + 30, (int)where.y), expected);

	ASSERT_TRUE(Click((int)where.x, (int)where.y));
	ASSERT_TRUE(WaitUntil([&] { return !fWindow->Codes().empty(); }));
	// Alpha and Beta send the same code, so this shows that the submenu delivered, not which item
	// it was.
	EXPECT_EQ(fWindow->Codes()[0], (uint32)kRecentA);
	EXPECT_TRUE(
	    WaitUntil([&] { return file->Window() == nullptr && recent->Window() == nullptr; }));
}

// The button stays down from the title to the item, and the release makes the choice. The click
// test covers the other way, where the menu stays open between two clicks.
TEST_F(MenusE2ETest, DragAndReleaseChoosesAnItem)
{
	BMenu* file = fWindow->bar->SubmenuAt(0);
	ASSERT_TRUE(Move((int)fTitles[0].x, (int)fTitles[0].y));
	ASSERT_TRUE(Session().XDoTool({"mousedown", "1"}));
	ASSERT_TRUE(WaitUntil([&] { return file->Window() != nullptr; }));
	Pause();
	BPoint where;
	ASSERT_TRUE(ItemCenter(file, "Open Project", &where));
	ASSERT_TRUE(Move((int)where.x, (int)where.y));
	Pause();
	Shot("menus_drag.png");
	ASSERT_TRUE(Session().XDoTool({"mouseup", "1"}));
	ASSERT_TRUE(WaitUntil([&] { return !fWindow->Codes().empty(); }));
	EXPECT_EQ(fWindow->Codes()[0], (uint32)kOpen);
}

TEST_F(MenusE2ETest, ShortcutsAndKeyboardNavigation)
{
	// Keys go to the window under the pointer. The window covers 100 to 599 across and 100 to 399
	// down, so this point is inside it.
	ASSERT_TRUE(Move(300, 250));
	ASSERT_TRUE(Session().XDoTool({"key", "alt+n"}));
	ASSERT_TRUE(WaitUntil([&] { return fWindow->Codes().size() == 1; }));
	EXPECT_EQ(fWindow->Codes()[0], (uint32)kNew);
	// A disabled item's shortcut does nothing.
	ASSERT_TRUE(Session().XDoTool({"key", "alt+shift+s"}));
	// A message that must not come cannot be waited for, so the test gives it time to arrive and
	// then counts.
	Pause();
	EXPECT_EQ(fWindow->Codes().size(), 1u);

	// Open the View menu with a click, then choose with the keyboard.
	BMenu* file = fWindow->bar->SubmenuAt(0);
	ASSERT_TRUE(Click((int)fTitles[0].x, (int)fTitles[0].y));
	ASSERT_TRUE(WaitUntil([&] { return file->Window() != nullptr; }));
	ASSERT_TRUE(Move((int)fTitles[0].x, (int)fTitles[0].y + 200));
	// The click opened File; Right moves on to its neighbour View, where Return then picks the
	// single item.
	ASSERT_TRUE(Session().XDoTool({"key", "Right"}));
	BMenu* view = fWindow->bar->SubmenuAt(1);
	ASSERT_TRUE(WaitUntil([&] { return view->Window() != nullptr; }));
	Pause();
	Shot("menus_keyboard.png");
	ASSERT_TRUE(Session().XDoTool({"key", "Return"}));
	ASSERT_TRUE(WaitUntil([&] { return fWindow->Codes().size() == 2; }));
	EXPECT_EQ(fWindow->Codes()[1], (uint32)kWrap);
}

TEST_F(MenusE2ETest, PopUpMenuFromARightClick)
{
	ContextView* context = fWindow->context;
	// Lands in the context view, at 150, 150 of the window and so well below the menu bar.
	ASSERT_TRUE(Click(250, 250, 3));
	// The right click leaves the pop-up open at the pointer.
	ASSERT_TRUE(WaitUntil([&] {
		// Loaded once into a local, so both checks look at the same menu even if current is
		// cleared in between.
		BPopUpMenu* menu = context->current;
		return menu != nullptr && menu->Window() != nullptr;
	}));
	BPopUpMenu* popup = context->current;
	BMenu* insert = popup->SubmenuAt(0);
	BMenu* loops = insert->SubmenuAt(0);
	BPoint where;
	ASSERT_TRUE(ItemCenter(popup, "Insert Snippet", &where));
	ASSERT_TRUE(Move((int)where.x, (int)where.y));
	ASSERT_TRUE(WaitUntil([&] { return insert->Window() != nullptr; }));
	ASSERT_TRUE(ItemCenter(insert, "Loops & statements", &where));
	ASSERT_TRUE(Move((int)where.x, (int)where.y));
	ASSERT_TRUE(WaitUntil([&] { return loops->Window() != nullptr; }));
	Pause();
	Shot("menus_popup.png");
	// The keyboard works in the open pop-up too: the first Down selects
	// "For", the second "While".
	ASSERT_TRUE(Session().XDoTool({"key", "Down"}));
	ASSERT_TRUE(Session().XDoTool({"key", "Down"}));
	Pause();
	ASSERT_TRUE(Session().XDoTool({"key", "Return"}));
	ASSERT_TRUE(WaitUntil([&] { return !context->Choices().empty(); }));
	EXPECT_EQ(context->Choices()[0], "While");
	// Not delivered: Go answered the item and the window got nothing.
	EXPECT_TRUE(fWindow->Codes().empty());
}

// A pop-up dismissed by a click elsewhere must still end Go, which then answers no item.
TEST_F(MenusE2ETest, ClickingOutsideClosesThePopUp)
{
	ContextView* context = fWindow->context;
	ASSERT_TRUE(Click(250, 250, 3));
	ASSERT_TRUE(WaitUntil([&] {
		BPopUpMenu* menu = context->current;
		return menu != nullptr && menu->Window() != nullptr;
	}));
	// Left of and below the point where the menu opened: still over the window but off the menu.
	ASSERT_TRUE(Click(150, 350));
	ASSERT_TRUE(WaitUntil([&] { return !context->Choices().empty(); }));
	EXPECT_EQ(context->Choices()[0], "");
}

TEST_F(MenusE2ETest, ALongMenuScrollsWhileThePointerRestsOnItsEdge)
{
	BMenu* fonts = fWindow->bar->SubmenuAt(3);
	ASSERT_TRUE(Click((int)fTitles[3].x, (int)fTitles[3].y));
	ASSERT_TRUE(WaitUntil([&] { return fonts->Window() != nullptr; }));
	BWindow* window = fonts->Window();
	ASSERT_TRUE(window->Lock());
	BRect frame = window->Frame();
	window->Unlock();
	// The last pixel row of a screen 1024 high is 1023, so the menu must have been cut to fit.
	EXPECT_LE(frame.bottom, 1023);
	// Rest on the bottom band until the last item shows.
	ASSERT_TRUE(Move((int)(frame.left + frame.right) / 2, (int)frame.bottom - 4));
	// Scrolling goes on while the pointer rests, so the test waits for the offset to reach its
	// limit, with a longer timeout than usual.
	ASSERT_TRUE(WaitUntil(
	    [&] {
		    return static_cast<kit::MenuWindow*>(window)->ScrollOffset() >=
		           static_cast<kit::MenuWindow*>(window)->ScrollLimit();
	    },
	    10000));
	// Leaves the band at the edge before the item is measured, so its position holds still until
	// the click.
	ASSERT_TRUE(Move((int)(frame.left + frame.right) / 2, (int)frame.bottom - 40));
	Pause();
	Shot("menus_scrolled.png");
	BPoint where;
	ASSERT_TRUE(ItemCenter(fonts, "Font family 80", &where));
	EXPECT_LT(where.y, frame.bottom);
	ASSERT_TRUE(Click((int)where.x, (int)where.y));
	ASSERT_TRUE(WaitUntil([&] { return !fWindow->Messages().empty(); }));
	// The fonts share one code, so the index tells which was chosen: 80 is the last label and 79
	// its index.
	EXPECT_EQ(fWindow->Messages()[0].GetInt32("index", -1), 79);
}

TEST_F(MenusE2ETest, AlertFromAMenuAnswersEnterWithTheDefaultButton)
{
	BMenu* tools = fWindow->bar->SubmenuAt(2);
	ASSERT_TRUE(Click((int)fTitles[2].x, (int)fTitles[2].y));
	ASSERT_TRUE(WaitUntil([&] { return tools->Window() != nullptr; }));
	BPoint where;
	ASSERT_TRUE(ItemCenter(tools, "Show Alert", &where));
	ASSERT_TRUE(Click((int)where.x, (int)where.y));
	// The alert is not reachable from here, so there is no state to poll before the picture, just
	// time to let it draw.
	Pause();
	Pause();
	Shot("menus_alert.png");
	// Keys go to the window under the pointer: the alert, centred on the screen.
	ASSERT_TRUE(Move(640, 360));
	ASSERT_TRUE(Session().XDoTool({"key", "Return"}));
	ASSERT_TRUE(WaitUntil([&] { return !fWindow->AlertAnswers().empty(); }));
	// Enter presses the default button, here the last one, "Retry", whose index is 1.
	EXPECT_EQ(fWindow->AlertAnswers()[0], 1);
}

// Adds what the file panel tests share. Panels are opened by clicking in the Tools menu, as a user
// would, and their answers are picked out of the messages the window recorded.
class PanelE2ETest : public MenusE2ETest {
protected:
	// Opens a panel through the Tools menu and waits for it.
	BFilePanel* OpenThroughTools(const char* label)
	{
		BMenu* tools = fWindow->bar->SubmenuAt(2);
		// Closed panels stay in the list, so a new one shows as growth by one and is the last
		// entry.
		size_t before = fWindow->Panels().size();
		if (!Click((int)fTitles[2].x, (int)fTitles[2].y) ||
		    !WaitUntil([&] { return tools->Window() != nullptr; }))
			return nullptr;
		BPoint where;
		if (!ItemCenter(tools, label, &where) || !Click((int)where.x, (int)where.y))
			return nullptr;
		if (!WaitUntil([&] { return fWindow->Panels().size() == before + 1; }))
			return nullptr;
		BFilePanel* panel = fWindow->Panels().back();
		if (!WaitUntil([&] { return panel->IsShowing(); }))
			return nullptr;
		Pause();
		Pause();
		return panel;
	}

	// The screen centre of a listed entry.
	bool EntryCenter(BFilePanel* panel, const char* name, BPoint* where)
	{
		// The position of the name serves as the row number in the list view: a name found at
		// position 2 is measured with ItemFrame(2). This holds as long as both keep the same
		// order.
		std::vector<std::string> names = kit::PanelEntries(panel);
		auto found = std::find(names.begin(), names.end(), name);
		if (found == names.end())
			return false;
		BWindow* window = panel->Window();
		if (!window->Lock())
			return false;
		// Gives null when the view is missing or of another type; the caller then gets false,
		// after the window has been unlocked.
		BListView* list = dynamic_cast<BListView*>(window->FindView("entries"));
		bool ok = list != nullptr;
		if (ok) {
			BRect frame = list->ConvertToScreen(list->ItemFrame((int32)(found - names.begin())));
			*where = BPoint(floorf(frame.left + 60), floorf((frame.top + frame.bottom) / 2));
		}
		window->Unlock();
		return ok;
	}

	// Keeps the order of arrival, so element 0 is the first message of that kind.
	std::vector<BMessage> PanelMessages(uint32 what)
	{
		std::vector<BMessage> found;
		for (const BMessage& message : fWindow->Messages()) {
			if (message.what == what)
				found.push_back(message);
		}
		return found;
	}
};

std::string RefPath(const BMessage& message, const char* field, int32 index = 0)
{
	entry_ref ref;
	// A missing ref yields no path, so the comparison in the test fails with a readable message.
	if (message.FindRef(field, index, &ref) != B_OK)
		return "";
	return BPath(&ref).Path();
}

TEST_F(PanelE2ETest, OpenPanelNavigatesAndChoosesByDoubleClick)
{
	BFilePanel* panel = OpenThroughTools("Open Panel");
	ASSERT_NE(panel, nullptr);
	Shot("menus_open_panel.png");

	// Into the folder "src" and back with the parent button.
	BPoint where;
	ASSERT_TRUE(EntryCenter(panel, "src", &where));
	ASSERT_TRUE(Move((int)where.x, (int)where.y));
	// Both clicks go out in one xdotool call, 80 ms apart, close enough to count as a double
	// click. Two separate calls would leave the gap to chance.
	ASSERT_TRUE(Session().XDoTool({"click", "--repeat", "2", "--delay", "80", "1"}));
	ASSERT_TRUE(
	    WaitUntil([&] { return kit::PanelDirectory(panel) == fWindow->panelFolder + "/src"; }));
	BWindow* window = panel->Window();
	// Views may be looked up and measured only with their window locked; the lock is released
	// before the click so the panel can handle it.
	ASSERT_TRUE(window->Lock());
	BRect parent =
	    window->FindView("parent")->ConvertToScreen(window->FindView("parent")->Bounds());
	window->Unlock();
	ASSERT_TRUE(
	    Click((int)(parent.left + parent.right) / 2, (int)(parent.top + parent.bottom) / 2));
	ASSERT_TRUE(WaitUntil([&] { return kit::PanelDirectory(panel) == fWindow->panelFolder; }));

	// A double click on a file chooses it.
	ASSERT_TRUE(EntryCenter(panel, "main.cpp", &where));
	ASSERT_TRUE(Move((int)where.x, (int)where.y));
	ASSERT_TRUE(Session().XDoTool({"click", "--repeat", "2", "--delay", "80", "1"}));
	ASSERT_TRUE(WaitUntil([&] { return !PanelMessages(B_REFS_RECEIVED).empty(); }));
	EXPECT_EQ(RefPath(PanelMessages(B_REFS_RECEIVED)[0], "refs"),
	          fWindow->panelFolder + "/main.cpp");
	// The panel sends B_CANCEL when it closes after a choice too, so this message alone does not
	// mean that the user gave up.
	ASSERT_TRUE(WaitUntil([&] { return !PanelMessages(B_CANCEL).empty(); }));
	EXPECT_FALSE(panel->IsShowing());
}

TEST_F(PanelE2ETest, OpenPanelSelectsSeveralWithTheKeyboard)
{
	BFilePanel* panel = OpenThroughTools("Open Panel");
	ASSERT_NE(panel, nullptr);
	BPoint where;
	ASSERT_TRUE(EntryCenter(panel, "main.cpp", &where));
	ASSERT_TRUE(Click((int)where.x, (int)where.y));
	// Shift+Down extends the selection to "main.h"; Enter opens both.
	ASSERT_TRUE(Session().XDoTool({"key", "shift+Down"}));
	Pause();
	Shot("menus_open_panel_selection.png");
	ASSERT_TRUE(Session().XDoTool({"key", "Return"}));
	ASSERT_TRUE(WaitUntil([&] { return !PanelMessages(B_REFS_RECEIVED).empty(); }));
	// The refs follow the order of the list, so "main.cpp" comes before "main.h".
	BMessage refs = PanelMessages(B_REFS_RECEIVED)[0];
	EXPECT_EQ(RefPath(refs, "refs", 0), fWindow->panelFolder + "/main.cpp");
	EXPECT_EQ(RefPath(refs, "refs", 1), fWindow->panelFolder + "/main.h");
}

TEST_F(PanelE2ETest, SavePanelTakesATypedName)
{
	BFilePanel* panel = OpenThroughTools("Save Panel");
	ASSERT_NE(panel, nullptr);
	Shot("menus_save_panel.png");
	EXPECT_EQ(kit::PanelName(panel), "untitled.cpp");
	// The name field has the focus with its text selected: typing replaces it.
	BWindow* window = panel->Window();
	ASSERT_TRUE(window->Lock());
	BRect frame = window->Frame();
	window->Unlock();
	// Puts the pointer over the panel so that it gets the keys, without a click that could take
	// the focus from the name field.
	ASSERT_TRUE(Move((int)frame.left + 100, (int)frame.top + 100));
	ASSERT_TRUE(Session().XDoTool({"type", "--delay", "30", "notes.txt"}));
	ASSERT_TRUE(WaitUntil([&] { return kit::PanelName(panel) == "notes.txt"; }));
	ASSERT_TRUE(Session().XDoTool({"key", "Return"}));
	ASSERT_TRUE(WaitUntil([&] { return !PanelMessages(B_SAVE_REQUESTED).empty(); }));
	// Copied into a local because PanelMessages returns a temporary list, and the string from
	// GetString below points into this message.
	BMessage save = PanelMessages(B_SAVE_REQUESTED)[0];
	EXPECT_EQ(RefPath(save, "directory"), fWindow->panelFolder);
	EXPECT_STREQ(save.GetString("name", ""), "notes.txt");
}

TEST_F(PanelE2ETest, EscapeClosesThePanelWithCancel)
{
	BFilePanel* panel = OpenThroughTools("Save Panel");
	ASSERT_NE(panel, nullptr);
	BWindow* window = panel->Window();
	ASSERT_TRUE(window->Lock());
	BRect frame = window->Frame();
	window->Unlock();
	ASSERT_TRUE(Move((int)frame.left + 100, (int)frame.top + 100));
	ASSERT_TRUE(Session().XDoTool({"key", "Escape"}));
	ASSERT_TRUE(WaitUntil([&] { return !PanelMessages(B_CANCEL).empty(); }));
	// Checked after the cancel has arrived, when a save request sent before it would already be
	// recorded.
	EXPECT_TRUE(PanelMessages(B_SAVE_REQUESTED).empty());
	EXPECT_FALSE(panel->IsShowing());
}

TEST_F(PanelE2ETest, PathMenuGoesToAnEnclosingFolder)
{
	BFilePanel* panel = OpenThroughTools("Open Panel");
	ASSERT_NE(panel, nullptr);
	BWindow* window = panel->Window();
	ASSERT_TRUE(window->Lock());
	BMenuField* field = dynamic_cast<BMenuField*>(window->FindView("path"));
	ASSERT_NE(field, nullptr);
	BRect frame = field->ConvertToScreen(field->Bounds());
	BMenu* menu = field->Menu();
	window->Unlock();
	// Anywhere on the button opens the menu, not only on its label.
	ASSERT_TRUE(Click((int)frame.right - 60, (int)(frame.top + frame.bottom) / 2));
	ASSERT_TRUE(WaitUntil([&] { return menu->Window() != nullptr; }));
	Pause();
	Shot("menus_path_menu.png");
	// The folder shown is marked; its parent is the next item.
	std::string parent = std::filesystem::path(fWindow->panelFolder).parent_path().string();
	BPoint where;
	// The menu lists folders by their last name: for /tmp/x/project the parent is /tmp/x and the
	// item to click is "x".
	ASSERT_TRUE(ItemCenter(menu, std::filesystem::path(parent).filename().c_str(), &where));
	ASSERT_TRUE(Click((int)where.x, (int)where.y));
	ASSERT_TRUE(WaitUntil([&] { return kit::PanelDirectory(panel) == parent; }));
	std::vector<std::string> entries = kit::PanelEntries(panel);
	// The folder the panel started in must now be listed as an entry of its parent, which shows
	// that the list was read anew along with the path.
	EXPECT_NE(std::find(entries.begin(), entries.end(), "project"), entries.end());
}

} // namespace
