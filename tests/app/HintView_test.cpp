// The code-hint pane. Its tests live with the window's panes because the pane
// holds one of the window's splitters.
#include "editor/HintView.h"

#include "app/Mover.h"
#include "core/BuffCodes.h"

#include <ListView.h>
#include <Message.h>
#include <ScrollBar.h>
#include <ScrollView.h>
#include <StringItem.h>
#include <Window.h>

#include "platform/display/headless/TestSupport.h"

#include <gtest/gtest.h>

#include <mutex>
#include <vector>

namespace {

// Takes the place of the editor's window and keeps each HINT_CHOSEN_MSG. Messages arrive on the
// window's own thread while the test reads from another, so the list is guarded by fLock.
class HintWindow : public BWindow {
public:
	HintWindow() : BWindow(BRect(100, 100, 900, 700), "Vorn", B_DOCUMENT_WINDOW, 0) {}

	void MessageReceived(BMessage* message) override
	{
		if (message->what == HINT_CHOSEN_MSG) {
			std::lock_guard<std::mutex> lock(fLock);
			chosen.push_back(*message);
			return;
		}
		BWindow::MessageReceived(message);
	}

	size_t Chosen()
	{
		// Sync comes before the lock is taken. Waiting for the window while holding fLock could
		// deadlock, as MessageReceived needs the same lock.
		EXPECT_TRUE(kit::test::Sync(this));
		std::lock_guard<std::mutex> lock(fLock);
		return chosen.size();
	}

private:
	std::mutex fLock;
	std::vector<BMessage> chosen;
};

// Counts the living items through an int owned by the test, which must outlive them.
class CountedItem : public BStringItem {
public:
	CountedItem(const char* text, int* alive) : BStringItem(text), fAlive(alive) { (*fAlive)++; }
	~CountedItem() override { (*fAlive)--; }

private:
	int* fAlive;
};

class HintViewTest : public ::testing::Test {
protected:
	void SetUp() override
	{
		kit::test::UseHeadless();
		window = new HintWindow;
		// The hint pane of an 800 x 600 window: (600, 407) to (800, 600).
		pane = new HintView(BRect(600, 407, 800, 600), "vwHint");
		window->AddChild(pane);
		window->Show();
		ASSERT_TRUE(kit::test::Sync(window));
	}

	void TearDown() override
	{
		window->Lock();
		// Quit needs the window locked and deletes it together with the views still attached, so
		// neither the window nor the pane is deleted here.
		window->Quit();
	}

	HintWindow* window = nullptr;
	HintView* pane = nullptr;
};

TEST_F(HintViewTest, HoldsASplitterAndAScrolledList)
{
	ASSERT_TRUE(window->Lock());
	EXPECT_STREQ(pane->Name(), "vwHint");
	EXPECT_EQ(pane->ResizingMode(), (uint32)(B_FOLLOW_RIGHT | B_FOLLOW_BOTTOM));
	EXPECT_EQ(pane->Flags(), B_WILL_DRAW);
	ASSERT_EQ(pane->CountChildren(), 2);
	EXPECT_EQ(pane->ChildAt(0), pane->scroller);
	EXPECT_EQ(pane->ChildAt(1), pane->splitter);

	EXPECT_TRUE(pane->splitter->vertical);
	// In the pane's own coordinates: 600 - 407 = 193 gives the full height, and 0 to 5 is six
	// pixel columns, as both edges of a BRect count.
	EXPECT_EQ(pane->splitter->Frame(), BRect(0, 0, 5, 193));
	EXPECT_EQ(pane->splitter->ResizingMode(), (uint32)(B_FOLLOW_LEFT | B_FOLLOW_TOP_BOTTOM));

	BListView* list = pane->list;
	EXPECT_STREQ(list->Name(), "lstHints");
	EXPECT_EQ(list->Parent(), pane->scroller);
	EXPECT_EQ(pane->scroller->Target(), list);
	EXPECT_STREQ(pane->scroller->Name(), "scrHints");
	EXPECT_EQ(list->ListType(), B_SINGLE_SELECTION_LIST);
	EXPECT_EQ(list->ResizingMode(), (uint32)B_FOLLOW_ALL_SIDES);
	EXPECT_EQ(list->Flags(), (uint32)(B_WILL_DRAW | B_NAVIGABLE | B_FRAME_EVENTS));
	rgb_color high = list->HighColor();
	EXPECT_EQ(high.red, 115);
	EXPECT_EQ(high.green, 120);
	EXPECT_EQ(high.blue, 184);
	ASSERT_NE(list->InvocationMessage(), nullptr);
	EXPECT_EQ(list->InvocationMessage()->what, (uint32)0x1022);
	EXPECT_NE(pane->scroller->ScrollBar(B_VERTICAL), nullptr);
	EXPECT_EQ(pane->scroller->ScrollBar(B_HORIZONTAL), nullptr);
	EXPECT_EQ(pane->scroller->Border(), B_FANCY_BORDER);
	window->Unlock();
}

TEST_F(HintViewTest, EnterOnTheSelectedHintTellsTheWindow)
{
	ASSERT_TRUE(window->Lock());
	pane->list->AddItem(new BStringItem("printf"));
	pane->list->AddItem(new BStringItem("private"));
	pane->list->MakeFocus(true);
	pane->list->Select(0);
	// Unlocked before the keys are sent, because the window's thread needs the lock to handle
	// them.
	window->Unlock();
	// Selection starts at item 0, so the arrow moves it to item 1, "private", and Enter then
	// invokes that item. One message is expected, since moving the selection does not invoke
	// anything.
	kit::test::SendKeyDown(window, "\x1f", 0x62); // down arrow
	kit::test::SendKeyDown(window, "\n", 0x47);
	ASSERT_EQ(window->Chosen(), 1u);
	ASSERT_TRUE(window->Lock());
	EXPECT_EQ(pane->list->CurrentSelection(), 1);
	window->Unlock();
}

TEST_F(HintViewTest, ThePaneFreesTheHintsLeftInItsList)
{
	int alive = 0;
	ASSERT_TRUE(window->Lock());
	pane->list->AddItem(new CountedItem("printf", &alive));
	pane->list->AddItem(new CountedItem("protected", &alive));
	EXPECT_EQ(alive, 2);
	// RemoveChild hands the pane back to the test, which must then delete it; the window no longer
	// will.
	window->RemoveChild(pane);
	delete pane;
	window->Unlock();
	// A BListView does not delete its items, so the count reaches 0 only if the pane does it.
	EXPECT_EQ(alive, 0);
}

} // namespace
