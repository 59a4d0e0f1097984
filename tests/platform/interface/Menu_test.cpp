// Menus, headless: item lookup, layout, marks, shortcuts through the window,
// and pop-up and bar tracking driven by a scripted pointer and keyboard.
#include <Menu.h>
#include <MenuBar.h>
#include <MenuField.h>
#include <MenuItem.h>
#include <PopUpMenu.h>
#include <Window.h>

#include "platform/display/headless/HeadlessBackend.h"
#include "platform/display/headless/TestSupport.h"
#include "platform/interface/MenuPrivate.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

namespace {

// A window that records the codes of the messages it receives.
class RecordingWindow : public BWindow {
public:
	// The frame is 400 pixels wide because BRect edges are inclusive, so the bar from MakeBar, 0
	// to 399, fills the width exactly.
	RecordingWindow() : BWindow(BRect(100, 100, 499, 399), "Menus", B_TITLED_WINDOW, 0) {}

	// Nothing is passed on to BWindow, so a message that gets here ends here. Each call appends
	// one entry to each of the three vectors, which keeps them in step: entry i of fCodes,
	// fIndexes and fSources describes the same message.
	void MessageReceived(BMessage* message) override
	{
		std::lock_guard<std::mutex> lock(fLock);
		fCodes.push_back(message->what);
		int32 index = -1;
		// The result is not checked. A message without an index still gets an entry, otherwise the
		// vectors would drift apart.
		message->FindInt32("index", &index);
		fIndexes.push_back(index);
		void* source = nullptr;
		message->FindPointer("source", &source);
		fSources.push_back(source);
	}

	// Runs in the window's thread when menu tracking begins. The rename happens before the menu is
	// shown, so a script that looks for "Open..." succeeds if this hook ran early enough.
	void MenusBeginning() override
	{
		std::lock_guard<std::mutex> lock(fLock);
		fMenusBeginning++;
		// What a window does here (rebuilding a menu) shows when the bar opens.
		BMenuItem* item = KeyMenuBar() != nullptr ? KeyMenuBar()->FindItem("Open") : nullptr;
		// Covers both a window without a key menu bar and a bar in which the lookup finds nothing.
		if (item != nullptr)
			item->SetLabel("Open...");
	}

	// Answers a copy, so a test can index the result after the lock is released while the window's
	// thread goes on appending.
	std::vector<uint32> Codes()
	{
		std::lock_guard<std::mutex> lock(fLock);
		return fCodes;
	}

	std::vector<int32> Indexes()
	{
		std::lock_guard<std::mutex> lock(fLock);
		return fIndexes;
	}

	std::vector<void*> Sources()
	{
		std::lock_guard<std::mutex> lock(fLock);
		return fSources;
	}

	int32 MenusBeginningCount()
	{
		std::lock_guard<std::mutex> lock(fLock);
		return fMenusBeginning;
	}

private:
	// Guards the vectors and the counter between the window's thread and the test's. The hooks
	// take it while the window is already locked, so the order is window first, then fLock.
	// Waiting for the window while holding fLock could deadlock.
	std::mutex fLock;
	std::vector<uint32> fCodes;
	std::vector<int32> fIndexes;
	std::vector<void*> fSources;
	int32 fMenusBeginning = 0;
};

// Message codes packed from four characters, which is why short names are padded, as in 'new_'.
// Later tests reuse kSmall and kLarge in their own pop-ups, so a code identifies an item only
// within one menu tree.
enum {
	kNew = 'new_',
	kOpen = 'open',
	kSave = 'save',
	kSaveAs = 'svas',
	kQuote = 'quot',
	kDisabled = 'disa',
	kCut = 'mcut',
	kFor = 'for_',
	kWhile = 'whil',
	kSmall = 'smal',
	kLarge = 'larg'
};

// Builds the tree that the fixture's tests index by number. File holds New 0, Open 1, a separator
// 2, Save 3, Save As... 4 and Disabled 5; Edit holds Cut 0, Quote 1 and the submenu Size 2.
// Inserting or reordering items changes the expected indexes and the key sequences in the tests
// below. The caller owns the bar until it adds it to a window.
BMenuBar* MakeBar()
{
	BMenuBar* bar = new BMenuBar(BRect(0, 0, 399, 14), "TopMenu");
	BMenu* file = new BMenu("File");
	file->AddItem(new BMenuItem("New", new BMessage(kNew), 'N'));
	file->AddItem(new BMenuItem("Open", new BMessage(kOpen), 'O'));
	file->AddSeparatorItem();
	file->AddItem(new BMenuItem("Save", new BMessage(kSave), 'S'));
	// Shares its key with Save. Shift is the one difference, so matching a shortcut has to compare
	// modifiers as well as the key.
	file->AddItem(new BMenuItem("Save As...", new BMessage(kSaveAs), 'S', B_SHIFT_KEY));
	BMenuItem* disabled = new BMenuItem("Disabled", new BMessage(kDisabled), 'D');
	// Keeps a shortcut of its own, so the shortcut test can tell a disabled item from a key that
	// belongs to no item.
	disabled->SetEnabled(false);
	file->AddItem(disabled);
	bar->AddItem(file);

	BMenu* edit = new BMenu("Edit");
	edit->AddItem(new BMenuItem("Cut", new BMessage(kCut), 'X'));
	edit->AddItem(new BMenuItem("Quote", new BMessage(kQuote), ']', B_SHIFT_KEY));
	BMenu* size = new BMenu("Size");
	size->AddItem(new BMenuItem("Small", new BMessage(kSmall)));
	size->AddItem(new BMenuItem("Large", new BMessage(kLarge)));
	edit->AddItem(size);
	bar->AddItem(edit);
	return bar;
}

class MenuTest : public ::testing::Test {
protected:
	// The headless backend has to be in place before the first window of the suite is created.
	static void SetUpTestSuite() { kit::test::UseHeadless(); }

	// The bar is attached before Show, and Sync waits until the window's thread answers, so tests
	// start with a running window. If the assertion fails, the test body is skipped but TearDown
	// still runs.
	void SetUp() override
	{
		fWindow = new RecordingWindow();
		fBar = MakeBar();
		fWindow->AddChild(fBar);
		fWindow->Show();
		ASSERT_TRUE(kit::test::Sync(fWindow));
	}

	// The script is global to the process and may hold references to a finished test's locals, so
	// it is cleared first. Quit requires the window to be locked and deletes it together with its
	// views, which is why neither pointer is deleted here.
	void TearDown() override
	{
		kit::SetMenuScript(nullptr);
		fWindow->Lock();
		fWindow->Quit();
	}

	// Waits until the window has handled what is queued, and what that posted.
	void Settle()
	{
		ASSERT_TRUE(kit::test::Sync(fWindow));
		ASSERT_TRUE(kit::test::Sync(fWindow));
	}

	RecordingWindow* fWindow = nullptr;
	BMenuBar* fBar = nullptr;
};

TEST_F(MenuTest, FindsItemsByLabelAndCommandThroughSubmenus)
{
	// The menus belong to a running window, so the test holds its lock while it reads or changes
	// them.
	fWindow->Lock();
	struct Case {
		const char* label;
		uint32 command;
		const char* menu;
		int32 index;
	};
	const Case cases[] = {
	    {"New", kNew, "File", 0},
	    {"Save As...", kSaveAs, "File", 4},
	    {"Quote", kQuote, "Edit", 1},
	    {"Large", kLarge, "Size", 1},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.label);
		BMenuItem* byLabel = fBar->FindItem(c.label);
		ASSERT_NE(byLabel, nullptr);
		// Comparing pointers shows that the label and command overloads reach the same item, not
		// just two items that look alike.
		EXPECT_EQ(fBar->FindItem(c.command), byLabel);
		ASSERT_NE(byLabel->Menu(), nullptr);
		EXPECT_STREQ(byLabel->Menu()->Name(), c.menu);
		EXPECT_EQ(byLabel->Menu()->IndexOf(byLabel), c.index);
	}
	EXPECT_EQ(fBar->FindItem("Nothing"), nullptr);
	EXPECT_EQ(fBar->FindItem((uint32)'none'), nullptr);

	// Separators count in indexes; submenus are found by their menu.
	BMenu* file = fBar->SubmenuAt(0);
	ASSERT_NE(file, nullptr);
	EXPECT_EQ(file->CountItems(), 6);
	EXPECT_NE(dynamic_cast<BSeparatorItem*>(file->ItemAt(2)), nullptr);
	BMenu* edit = fBar->SubmenuAt(1);
	BMenu* size = edit->SubmenuAt(2);
	ASSERT_NE(size, nullptr);
	EXPECT_EQ(edit->IndexOf(size), 2);
	EXPECT_EQ(size->Supermenu(), edit);
	EXPECT_EQ(size->Superitem(), edit->ItemAt(2));
	// With six items, 6 is the first index past the end. Both it and -1 answer nullptr.
	EXPECT_EQ(file->ItemAt(6), nullptr);
	EXPECT_EQ(file->ItemAt(-1), nullptr);

	// Removing gives the item back to the caller.
	BMenuItem* open = file->FindItem("Open");
	EXPECT_TRUE(file->RemoveItem(open));
	EXPECT_EQ(open->Menu(), nullptr);
	EXPECT_EQ(file->IndexOf(open), -1);
	EXPECT_EQ(file->CountItems(), 5);
	// Adding the item again at index 1 restores the old order and gives ownership back to the
	// menu.
	EXPECT_TRUE(file->AddItem(open, 1));
	EXPECT_EQ(file->IndexOf(open), 1);
	// An item belongs to one menu at a time.
	EXPECT_FALSE(edit->AddItem(open));
	fWindow->Unlock();
}

TEST_F(MenuTest, BarTakesTheHeightOfItsItemsAndLaysThemOutInARow)
{
	fWindow->Lock();
	BRect bounds = fBar->Bounds();
	// Width() is right minus left, so 399 stands for 400 pixels. The bar was made with a height of
	// 14 and has grown to fit its items.
	EXPECT_EQ(bounds.Width(), 399);
	EXPECT_GT(bounds.Height(), 14);
	EXPECT_EQ(fWindow->KeyMenuBar(), fBar);
	BRect file = fBar->ItemAt(0)->Frame();
	BRect edit = fBar->ItemAt(1)->Frame();
	// Edges are inclusive: neighbouring titles touch without sharing a pixel column, hence the 1.
	EXPECT_EQ(edit.left, file.right + 1);
	EXPECT_EQ(edit.top, file.top);
	EXPECT_LE(file.bottom, bounds.bottom);

	// A longer label widens its title and moves the next one.
	float before = edit.left;
	fBar->ItemAt(0)->SetLabel("File and more");
	// The frame is read right after SetLabel with no Sync between, so the new layout must be in
	// effect as soon as Frame() is called.
	EXPECT_GT(fBar->ItemAt(1)->Frame().left, before);
	fWindow->Unlock();
}

TEST(MenuLayout, ABarMadeWithAnEmptyFrameSpansItsWindowOrParent)
{
	kit::test::UseHeadless();
	BWindow* window = new BWindow(BRect(0, 0, 299, 99), "bar", B_TITLED_WINDOW, 0);
	BMenuBar* bar = new BMenuBar(BRect(0, 0, 0, 0), "bar");
	bar->AddItem(new BMenu("File"));
	window->AddChild(bar);
	BView* box = new BView(BRect(10, 40, 129, 89), "box", B_FOLLOW_NONE, 0);
	window->AddChild(box);
	// The inner bar takes its width from the box, not from the window: the box runs from 10 to
	// 129, which gives 119.
	BMenuBar* inner = new BMenuBar(BRect(0, 0, 0, 0), "inner");
	inner->AddItem(new BMenu("Edit"));
	box->AddChild(inner);
	window->Show();
	ASSERT_TRUE(kit::test::Sync(window));
	window->Lock();
	EXPECT_EQ(bar->Bounds().Width(), 299);
	EXPECT_GT(bar->Bounds().Height(), 10);
	EXPECT_EQ(inner->Bounds().Width(), 119);
	// It follows its window's width afterwards.
	window->ResizeTo(399, 99);
	// Read under the same lock right after ResizeTo, so the bar's new width must not depend on a
	// later message: 299 plus 100 is 399.
	EXPECT_EQ(bar->Bounds().Width(), 399);
	window->Quit();
}

TEST(MenuLayout, ColumnItemsStackAndShareTheWidestWidth)
{
	kit::test::UseHeadless();
	// This menu is laid out without being attached to a window. Its items carry no message, since
	// only their geometry matters.
	BMenu menu("Column");
	menu.AddItem(new BMenuItem("A", nullptr));
	menu.AddItem(new BMenuItem("A much longer label", nullptr, 'L', B_SHIFT_KEY));
	menu.AddSeparatorItem();
	menu.AddItem(new BMenuItem("B", nullptr));
	float width = 0, height = 0;
	menu.GetPreferredSize(&width, &height);
	BRect first = menu.ItemAt(0)->Frame();
	BRect second = menu.ItemAt(1)->Frame();
	BRect separator = menu.ItemAt(2)->Frame();
	BRect last = menu.ItemAt(3)->Frame();
	// Each frame starts one pixel below the inclusive bottom of the one before. The separator
	// follows the same rule but is less high than a text item.
	EXPECT_EQ(second.top, first.bottom + 1);
	EXPECT_EQ(separator.top, second.bottom + 1);
	EXPECT_LT(separator.Height(), first.Height());
	EXPECT_EQ(last.top, separator.bottom + 1);
	EXPECT_EQ(first.Width(), second.Width());
	// Room for the label and the shortcut text.
	EXPECT_GT(first.Width(),
	          menu.StringWidth("A much longer label") + menu.StringWidth("Shift+Alt+L"));
	// The preferred size has to reach at least the far edges of the last item, or that item would
	// be cut off.
	EXPECT_GE(height, last.bottom);
	EXPECT_GE(width, last.right);
}

TEST(MenuShortcutText, ShowsTheModifiersBeforeTheKey)
{
	struct Case {
		char key;
		uint32 modifiers;
		const char* text;
	};
	// A lower case key is shown in upper case, and Alt, which stands for the command key, comes
	// last before the key. Key 0 means no shortcut, so the text is empty even though a modifier is
	// set.
	const Case cases[] = {
	    {'N', B_COMMAND_KEY, "Alt+N"},
	    {'s', B_COMMAND_KEY | B_SHIFT_KEY, "Shift+Alt+S"},
	    {']', B_COMMAND_KEY | B_SHIFT_KEY, "Shift+Alt+]"},
	    {'9', B_COMMAND_KEY | B_CONTROL_KEY, "Ctrl+Alt+9"},
	    {0, B_COMMAND_KEY, ""},
	};
	for (const Case& c : cases) {
		char text[64];
		kit::MenuData::ShortcutText(c.key, c.modifiers, text, sizeof(text));
		EXPECT_STREQ(text, c.text);
	}
}

TEST(MenuMarks, RadioModeKeepsOneMarkAndLabelFromMarkedRenamesTheSuperitem)
{
	kit::test::UseHeadless();
	BPopUpMenu* popup = new BPopUpMenu("choose");
	EXPECT_TRUE(popup->IsRadioMode());
	EXPECT_TRUE(popup->IsLabelFromMarked());
	popup->AddItem(new BMenuItem("Left", nullptr));
	popup->AddItem(new BMenuItem("Centre", nullptr));
	popup->AddItem(new BMenuItem("Right", nullptr));
	// From here the pop-up belongs to the field, so the test does not delete it.
	BMenuField field(BRect(0, 0, 200, 20), "field", "Align:", popup);
	BMenuItem* super = field.MenuItem();
	ASSERT_NE(super, nullptr);
	EXPECT_EQ(super->Submenu(), popup);
	// Nothing is marked yet, so the title is still the pop-up's own name.
	EXPECT_STREQ(super->Label(), "choose");

	// Marking item 1 changes the title to "Centre". Marking item 2 afterwards clears item 1
	// without a separate call and changes the title to "Right".
	popup->ItemAt(1)->SetMarked(true);
	EXPECT_EQ(popup->FindMarkedIndex(), 1);
	EXPECT_STREQ(super->Label(), "Centre");
	popup->ItemAt(2)->SetMarked(true);
	EXPECT_FALSE(popup->ItemAt(1)->IsMarked());
	EXPECT_EQ(popup->FindMarked(), popup->ItemAt(2));
	EXPECT_STREQ(super->Label(), "Right");

	// Without radio mode marks are independent and the label stays.
	BMenu plain("plain");
	plain.AddItem(new BMenuItem("One", nullptr));
	plain.AddItem(new BMenuItem("Two", nullptr));
	plain.ItemAt(0)->SetMarked(true);
	plain.ItemAt(1)->SetMarked(true);
	EXPECT_TRUE(plain.ItemAt(0)->IsMarked());
	EXPECT_TRUE(plain.ItemAt(1)->IsMarked());
	// Turning radio mode off also turns off label from marked.
	popup->SetRadioMode(false);
	EXPECT_FALSE(popup->IsLabelFromMarked());
}

TEST_F(MenuTest, CommandShortcutsReachTheWindow)
{
	struct Case {
		const char* bytes;
		int32 modifiers;
		uint32 expected; // 0: nothing from the menus
	};
	// Shift picks between the two items on S: without it the key gives kSave, with it kSaveAs. For
	// N the case of the letter makes no difference while Shift is not reported. An extra Control
	// matches no item, so modifiers must agree exactly.
	const Case cases[] = {
	    {"n", B_COMMAND_KEY, kNew},
	    {"N", B_COMMAND_KEY, kNew},
	    {"s", B_COMMAND_KEY, kSave},
	    {"S", B_COMMAND_KEY | B_SHIFT_KEY, kSaveAs},
	    {"}", B_COMMAND_KEY | B_SHIFT_KEY, kQuote}, // Shift+] as the layout gives it
	    {"n", B_COMMAND_KEY | B_CONTROL_KEY, 0},
	    {"n", 0, 0},
	    {"d", B_COMMAND_KEY, 0},    // the item is disabled
	    {"x", B_COMMAND_KEY, kCut}, // the menu's item wins over the window's own
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.bytes);
		// The recorder keeps its entries from one case to the next, so each case counts from here.
		size_t before = fWindow->Codes().size();
		kit::test::SendKeyDown(fWindow, c.bytes, 0, c.modifiers);
		Settle();
		std::vector<uint32> codes = fWindow->Codes();
		if (c.expected == 0) {
			// Names the disabled item's code in the failure output before the plain count check
			// reports that something arrived.
			for (size_t i = before; i < codes.size(); i++)
				EXPECT_NE(codes[i], kDisabled);
			EXPECT_EQ(codes.size(), before);
		} else {
			ASSERT_EQ(codes.size(), before + 1);
			EXPECT_EQ(codes.back(), c.expected);
		}
	}
}

TEST_F(MenuTest, ClickingTheBarOpensTheMenuAndTheChoiceReachesTheWindow)
{
	// The script must be set before the click, because the click starts tracking in the window's
	// thread.
	kit::SetMenuScript(kit::ChooseByLabels({"File", "Open...", "Open..."}));
	fWindow->Lock();
	// A point just inside the title. Frame() is in the bar's coordinates, which serve as window
	// coordinates here because the bar sits at the window's origin.
	BPoint title = fBar->ItemAt(0)->Frame().LeftTop() + BPoint(4, 4);
	fWindow->Unlock();
	kit::test::SendMouseDown(fWindow, title);
	Settle();
	// MenusBeginning ran before the menu opened: the renamed item was found.
	EXPECT_EQ(fWindow->MenusBeginningCount(), 1);
	std::vector<uint32> codes = fWindow->Codes();
	ASSERT_EQ(codes.size(), 1u);
	EXPECT_EQ(codes[0], kOpen);
	// The index is the item's place in its own menu: "Open..." is item 1 of File.
	EXPECT_EQ(fWindow->Indexes()[0], 1);
	fWindow->Lock();
	// The source field points to the item itself. It is looked up by command because its label has
	// changed by now.
	EXPECT_EQ(fWindow->Sources()[0], fBar->FindItem(kOpen));
	fWindow->Unlock();
}

TEST_F(MenuTest, ChoosingInASubmenuOfTheBar)
{
	// The choice lies two levels below the bar. Its message still has to arrive at the window that
	// holds the bar.
	kit::SetMenuScript(kit::ChooseByLabels({"Edit", "Size", "Large"}));
	fWindow->Lock();
	BPoint title = fBar->ItemAt(1)->Frame().LeftTop() + BPoint(4, 4);
	fWindow->Unlock();
	kit::test::SendMouseDown(fWindow, title);
	Settle();
	std::vector<uint32> codes = fWindow->Codes();
	ASSERT_EQ(codes.size(), 1u);
	EXPECT_EQ(codes[0], kLarge);
}

TEST_F(MenuTest, DismissingTheBarSendsNothing)
{
	// With no labels to follow, the script makes no choice and tracking ends.
	kit::SetMenuScript(kit::ChooseByLabels({}));
	fWindow->Lock();
	BPoint title = fBar->ItemAt(0)->Frame().LeftTop() + BPoint(4, 4);
	fWindow->Unlock();
	kit::test::SendMouseDown(fWindow, title);
	Settle();
	EXPECT_TRUE(fWindow->Codes().empty());
	fWindow->Lock();
	// The title is no longer highlighted.
	EXPECT_EQ(kit::MenuData::Of(fBar)->selected, nullptr);
	fWindow->Unlock();
}

// Builds a pop-up with a submenu inside a submenu, and the caller deletes it. Radio mode is
// switched off after construction, which also switches off the label taken from the marked item.
// "Manage Snippets" has no message, so a test can check that Go still answers such an item.
BPopUpMenu* MakeSnippets()
{
	BPopUpMenu* popup = new BPopUpMenu("mnuSnip", true, true);
	popup->SetRadioMode(false);
	BMenu* insert = new BMenu("Insert Snippet");
	BMenu* loops = new BMenu("Loops & statements");
	loops->AddItem(new BMenuItem("For", new BMessage(kFor)));
	loops->AddItem(new BMenuItem("While", new BMessage(kWhile)));
	insert->AddItem(loops);
	insert->AddSeparatorItem();
	insert->AddItem(new BMenuItem("Manage Snippets", nullptr));
	popup->AddItem(insert);
	return popup;
}

TEST_F(MenuTest, PopUpGoAnswersTheChosenItem)
{
	struct Case {
		std::vector<std::string> labels;
		const char* chosen; // nullptr: nothing
	};
	const std::vector<Case> cases = {
	    {{"Insert Snippet", "Loops & statements", "For"}, "For"},
	    {{"Insert Snippet", "Loops & statements", "While"}, "While"},
	    {{"Insert Snippet", "Manage Snippets"}, "Manage Snippets"},
	    {{}, nullptr},
	    // A submenu's item opens its menu but is no choice.
	    {{"Insert Snippet"}, nullptr},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.labels.empty() ? std::string("(none)") : c.labels.back());
		// Each case gets its own pop-up, so no selection or open submenu is left over from the
		// previous one.
		BPopUpMenu* popup = MakeSnippets();
		kit::SetMenuScript(kit::ChooseByLabels(c.labels));
		// This Go tracks before it returns, so the answer can be checked at once. The first false
		// asks it not to send the item's message.
		BMenuItem* item = popup->Go(BPoint(300, 300), false, true, BRect(300, 300, 301, 301));
		if (c.chosen == nullptr) {
			EXPECT_EQ(item, nullptr);
		} else {
			ASSERT_NE(item, nullptr);
			EXPECT_STREQ(item->Label(), c.chosen);
		}
		// Not delivering: nothing was sent.
		EXPECT_TRUE(fWindow->Codes().empty());
		// The menus are closed again.
		EXPECT_EQ(popup->Window(), nullptr);
		// The chosen item belongs to the pop-up, so its label had to be read before this.
		delete popup;
	}
}

TEST_F(MenuTest, PopUpGoDeliversToTheItemTarget)
{
	BPopUpMenu* popup = MakeSnippets();
	// Only this item gets a target. Go both returns the chosen item and sends its message there.
	popup->FindItem(kWhile)->SetTarget(fWindow);
	kit::SetMenuScript(kit::ChooseByLabels({"Insert Snippet", "Loops & statements", "While"}));
	BMenuItem* item = popup->Go(BPoint(10, 10), true);
	ASSERT_NE(item, nullptr);
	Settle();
	std::vector<uint32> codes = fWindow->Codes();
	ASSERT_EQ(codes.size(), 1u);
	EXPECT_EQ(codes[0], kWhile);
	delete popup;
}

TEST_F(MenuTest, AsynchronousGoReturnsAtOnceAndDeliversLater)
{
	BPopUpMenu* popup = new BPopUpMenu("async", false, false);
	popup->AddItem(new BMenuItem("One", new BMessage(kSmall)));
	popup->AddItem(new BMenuItem("Two", new BMessage(kLarge)));
	popup->SetTargetForItems(fWindow);
	// The pop-up deletes itself after tracking, so the test must not touch or delete it once Go
	// has been called.
	popup->SetAsyncAutoDestruct(true);
	kit::SetMenuScript(kit::ChooseByLabels({"Two", "Two"}));
	// The last argument asks for asynchronous tracking. The answer is nullptr because no choice
	// has been made yet, not because the menu was dismissed.
	EXPECT_EQ(popup->Go(BPoint(50, 50), true, false, true), nullptr);
	// The tracking thread sends the message; wait for it.
	for (int i = 0; i < 500 && fWindow->Codes().empty(); i++)
		snooze(10000);
	// The wait above gives up after 500 naps of 10 milliseconds, about 5 seconds, so a lost
	// message fails the size check instead of hanging the test. Settle would not do, since another
	// thread makes the choice.
	std::vector<uint32> codes = fWindow->Codes();
	ASSERT_EQ(codes.size(), 1u);
	EXPECT_EQ(codes[0], kLarge);
}

// Feeds keys to the tracker.
kit::MenuScript Keys(std::vector<uint32> keys)
{
	// The counter lives on the heap so that copies of the script share one position, and so that
	// the lambda can advance it without being mutable.
	auto step = std::make_shared<size_t>(0);
	return [keys, step](kit::MenuTracker&, kit::MenuEvent* event) {
		// Returning false tells the tracker that no input is left, which closes the menus without
		// a choice.
		if (*step >= keys.size())
			return false;
		event->kind = kit::MenuEvent::kKey;
		event->key = keys[(*step)++];
		return true;
	};
}

TEST_F(MenuTest, KeyboardNavigationSkipsSeparatorsAndDisabledItems)
{
	struct Case {
		std::vector<uint32> keys;
		const char* chosen;
	};
	// Opened by the pointer, the menu has no selection until the first key.
	const std::vector<Case> cases = {
	    {{B_ENTER}, nullptr},
	    {{B_DOWN_ARROW, B_DOWN_ARROW, B_ENTER}, "Third"},
	    {{B_DOWN_ARROW, B_ENTER}, nullptr},                             // "First" opens its submenu
	    {{B_DOWN_ARROW, B_DOWN_ARROW, B_DOWN_ARROW, B_ENTER}, nullptr}, // wraps to "First"
	    {{B_UP_ARROW, B_ENTER}, "Third"},
	    {{B_DOWN_ARROW, B_RIGHT_ARROW, B_ENTER}, "Inner"},
	    {{B_DOWN_ARROW, B_DOWN_ARROW, B_ENTER}, "Third"},
	    {{B_DOWN_ARROW, B_RIGHT_ARROW, B_LEFT_ARROW, B_DOWN_ARROW, B_ENTER}, "Third"},
	    {{B_DOWN_ARROW, B_RIGHT_ARROW, B_ESCAPE, B_DOWN_ARROW, B_ENTER}, "Third"},
	    {{'t'}, "Third"},
	    {{B_ESCAPE}, nullptr},
	};
	for (size_t i = 0; i < cases.size(); i++) {
		const Case& c = cases[i];
		SCOPED_TRACE(i);
		BPopUpMenu* popup = new BPopUpMenu("keys", false, false);
		BMenu* first = new BMenu("First");
		first->AddItem(new BMenuItem("Inner", nullptr));
		popup->AddItem(first);
		popup->AddSeparatorItem();
		BMenuItem* second = new BMenuItem("Second", nullptr);
		second->SetEnabled(false);
		popup->AddItem(second);
		popup->AddItem(new BMenuItem("Third", nullptr));
		kit::SetMenuScript(Keys(c.keys));
		BMenuItem* item = popup->Go(BPoint(20, 20), false, true);
		if (c.chosen == nullptr) {
			EXPECT_EQ(item, nullptr);
		} else {
			ASSERT_NE(item, nullptr);
			EXPECT_STREQ(item->Label(), c.chosen);
		}
		delete popup;
	}
}

TEST_F(MenuTest, CommandEscapeOpensTheBarFromTheKeyboard)
{
	struct Case {
		std::vector<uint32> keys;
		uint32 expected; // 0: nothing
	};
	// Opened from the keyboard, File starts with New selected, unlike a menu opened by the
	// pointer. In the longest case Right moves to Edit with Cut selected, Up wraps to Size, Right
	// opens it at Small, Down reaches Large and Enter chooses it.
	const std::vector<Case> cases = {
	    {{B_ENTER}, kNew}, // the first item is selected
	    {{B_DOWN_ARROW, B_ENTER}, kOpen},
	    {{B_RIGHT_ARROW, B_ENTER}, kCut}, // to the next menu of the bar
	    {{B_RIGHT_ARROW, B_UP_ARROW, B_RIGHT_ARROW, B_DOWN_ARROW, B_ENTER}, kLarge},
	    {{B_ESCAPE}, 0},
	};
	for (size_t i = 0; i < cases.size(); i++) {
		SCOPED_TRACE(i);
		size_t before = fWindow->Codes().size();
		kit::SetMenuScript(Keys(cases[i].keys));
		kit::test::SendKeyDown(fWindow, "\x1b", 1, B_COMMAND_KEY);
		Settle();
		std::vector<uint32> codes = fWindow->Codes();
		if (cases[i].expected == 0) {
			EXPECT_EQ(codes.size(), before);
		} else {
			ASSERT_EQ(codes.size(), before + 1);
			EXPECT_EQ(codes.back(), cases[i].expected);
		}
	}
	// Tracking begins once for each case, including the one that Escape dismisses.
	EXPECT_EQ(fWindow->MenusBeginningCount(), (int32)cases.size());
}

// An item that shows a square instead of a label.
class SquareItem : public BMenuItem {
public:
	SquareItem() : BMenuItem("square", new BMessage(kSmall)) {}

	// The size of the content alone; the item's frame may be larger.
	void GetContentSize(float* width, float* height) override
	{
		*width = 30;
		*height = 30;
	}

	// Draws through the menu that holds the item, in that menu's coordinates. The offset is 29
	// because both corners belong to the rectangle, which makes it 30 pixels wide.
	void DrawContent() override
	{
		BPoint where = ContentLocation();
		Menu()->SetHighColor(255, 0, 0);
		Menu()->FillRect(BRect(where, where + BPoint(29, 29)));
		drawn = true;
	}

	// Makes the protected content position available to the test.
	BPoint Where() const { return ContentLocation(); }

	bool drawn = false;
};

TEST_F(MenuTest, CustomItemsSizeAndDrawThemselvesInTheMenuWindow)
{
	BPopUpMenu* popup = new BPopUpMenu("custom", false, false);
	SquareItem* square = new SquareItem();
	popup->AddItem(new BMenuItem("text", nullptr));
	popup->AddItem(square);
	rgb_color seen = {0, 0, 0, 0};
	bool opened = false;
	// Runs while the pop-up is open. The locals may be captured by reference because this Go does
	// not return before tracking has ended. Each path returns false, so the script runs for one
	// step and nothing is chosen.
	kit::SetMenuScript([&](kit::MenuTracker& tracker, kit::MenuEvent*) {
		BWindow* window = tracker.OpenMenu(0)->Window();
		// Syncing with the menu's own window lets it draw before the pixel is read. An early
		// return leaves opened false, and the check after Go then fails.
		if (window == nullptr || !kit::test::Sync(window))
			return false;
		window->Lock();
		BRect frame = square->Frame();
		// Ten pixels into a 30 pixel square, well away from its edges.
		BPoint inside = square->Where() + BPoint(10, 10);
		window->Unlock();
		opened = frame.Height() >= 30;
		seen = kit::test::PixelAt(window, (int32)inside.x, (int32)inside.y);
		return false;
	});
	EXPECT_EQ(popup->Go(BPoint(40, 40)), nullptr);
	EXPECT_TRUE(opened);
	EXPECT_TRUE(square->drawn);
	EXPECT_EQ(seen.red, 255);
	EXPECT_EQ(seen.green, 0);
	EXPECT_EQ(seen.blue, 0);
	delete popup;
}

TEST_F(MenuTest, MenuFieldShowsTheChoiceMadeInItsPopUp)
{
	BPopUpMenu* popup = new BPopUpMenu("align");
	popup->AddItem(new BMenuItem("Left", new BMessage(kSmall)));
	popup->AddItem(new BMenuItem("Right", new BMessage(kLarge)));
	// Marked before the field exists, so the field has to take over the label of a mark that is
	// already set.
	popup->ItemAt(0)->SetMarked(true);
	BMenuField* field = new BMenuField(BRect(10, 40, 210, 60), "field", "Align:", popup);
	fWindow->Lock();
	fWindow->AddChild(field);
	EXPECT_STREQ(field->MenuItem()->Label(), "Left");
	// Two conversions are needed because the field's bar is a child of the field: first from the
	// bar to the field, then from the field to the window.
	BPoint button = field->MenuBar()->ConvertToParent(BPoint(30, 5));
	button = field->ConvertToParent(button);
	fWindow->Unlock();

	kit::SetMenuScript(kit::ChooseByLabels({"Right", "Right"}));
	kit::test::SendMouseDown(fWindow, button);
	Settle();
	std::vector<uint32> codes = fWindow->Codes();
	ASSERT_EQ(codes.size(), 1u);
	EXPECT_EQ(codes[0], kLarge);
	fWindow->Lock();
	// Choosing an item moves the mark as well as sending the message, and the field's title
	// follows the mark.
	EXPECT_TRUE(popup->ItemAt(1)->IsMarked());
	EXPECT_FALSE(popup->ItemAt(0)->IsMarked());
	EXPECT_STREQ(field->MenuItem()->Label(), "Right");
	fWindow->Unlock();

	// A field's bar does not become a window's key menu bar.
	BWindow* plain = new BWindow(BRect(0, 0, 99, 99), "plain", B_TITLED_WINDOW, 0);
	plain->AddChild(new BMenuField(BRect(0, 0, 90, 20), "f", "", new BPopUpMenu("p")));
	EXPECT_EQ(plain->KeyMenuBar(), nullptr);
	plain->Quit();
}

TEST_F(MenuTest, MenusTallerThanTheScreenScrollToTheSelection)
{
	kit::test::Headless().SetScreenSize(640, 240);
	BPopUpMenu* popup = new BPopUpMenu("fonts", false, false);
	for (int i = 0; i < 40; i++) {
		char label[32];
		snprintf(label, sizeof(label), "Family %d", i);
		popup->AddItem(new BMenuItem(label, nullptr));
	}
	// The first Down selects item 0, so 25 of them end on item 24.
	std::vector<uint32> keys(25, B_DOWN_ARROW);
	keys.push_back(B_ENTER);
	float windowHeight = 0, offset = 0;
	bool selectedVisible = false;
	auto step = std::make_shared<size_t>(0);
	kit::SetMenuScript([&, keys, step](kit::MenuTracker& tracker, kit::MenuEvent* event) {
		// True when the 25 arrows have been handed out and Enter is next. This is the last moment
		// at which the open window can be measured, since Enter closes it.
		if (*step == keys.size() - 1) {
			// Before Enter: the window fits the screen and shows the selection.
			BWindow* window = tracker.OpenMenu(0)->Window();
			window->Lock();
			windowHeight = window->Bounds().Height();
			kit::MenuWindow* menuWindow = static_cast<kit::MenuWindow*>(window);
			offset = menuWindow->ScrollOffset();
			BRect item = popup->ItemAt(24)->Frame();
			// Item frames are in the menu's coordinates. The visible part runs from the scroll
			// offset to the offset plus the window's height, and the whole item has to lie within
			// it.
			selectedVisible = item.top >= offset && item.bottom <= offset + windowHeight;
			window->Unlock();
		}
		if (*step >= keys.size())
			return false;
		event->kind = kit::MenuEvent::kKey;
		event->key = keys[(*step)++];
		return true;
	});
	BMenuItem* chosen = popup->Go(BPoint(10, 10), false, true);
	// Comes before the assertions, because a failed ASSERT returns at once and would leave the
	// small screen to later tests.
	kit::test::Headless().SetScreenSize(1920, 1080);
	ASSERT_NE(chosen, nullptr);
	EXPECT_STREQ(chosen->Label(), "Family 24");
	EXPECT_LE(windowHeight, 240);
	EXPECT_GT(offset, 0);
	EXPECT_TRUE(selectedVisible);
	delete popup;
}

TEST(MenuHeadless, GoWithoutAScriptClosesAtOnce)
{
	kit::test::UseHeadless();
	// A script left by another test would otherwise drive this menu.
	kit::SetMenuScript(nullptr);
	BPopUpMenu popup("nobody");
	popup.AddItem(new BMenuItem("One", nullptr));
	// Without input there is nobody to close the menu, so Go has to give up by itself rather than
	// wait.
	EXPECT_EQ(popup.Go(BPoint(5, 5), false, true), nullptr);
	EXPECT_EQ(popup.Window(), nullptr);
}

} // namespace
