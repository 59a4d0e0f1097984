/*
 * Checks the hooks through which the application lists its windows, asks them all to quit and sets
 * the cursor. Each test picks the headless display first and then gets the table from
 * kit::GetWindowHooks. Windows that are to be asked are shown and synced beforehand, so their
 * threads are running when quitAllWindows calls on QuitRequested.
 */
#include <AppDefs.h>
#include <Bitmap.h>
#include <Cursor.h>
#include <Window.h>

#include "platform/app/AppHooks.h"
#include "platform/display/headless/HeadlessBackend.h"
#include "platform/display/headless/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Refuses to quit until the test sets the flag, which must outlive the window as only its address
// is kept.
class StubbornWindow : public BWindow {
public:
	explicit StubbornWindow(bool* allow)
	    : BWindow(BRect(0, 0, 49, 49), "stubborn", B_TITLED_WINDOW, 0), fAllow(allow)
	{
	}
	bool QuitRequested() override { return *fAllow; }

private:
	bool* fAllow;
};

// Compares addresses and never follows the pointer, so it may be asked about a window that is
// already deleted.
bool Listed(const kit::WindowHooks* hooks, BWindow* window)
{
	for (int32 i = 0; i < hooks->countWindows(); i++) {
		if (hooks->windowAt(i) == window)
			return true;
	}
	return false;
}

TEST(WindowListTest, TheApplicationSeesItsWindowsButNotBitmaps)
{
	kit::test::UseHeadless();
	bool allow = false;
	StubbornWindow* window = new StubbornWindow(&allow);
	BBitmap bitmap(BRect(0, 0, 9, 9), B_RGB32, true);
	const kit::WindowHooks* hooks = kit::GetWindowHooks();
	ASSERT_NE(hooks, nullptr);
	EXPECT_TRUE(Listed(hooks, window));
	for (int32 i = 0; i < hooks->countWindows(); i++)
		EXPECT_NE(hooks->windowAt(i)->Title(), std::string("offscreen bitmap"));
	// An index out of range gives null.
	EXPECT_EQ(hooks->windowAt(-1), (BWindow*)NULL);

	window->Show();
	ASSERT_TRUE(kit::test::Sync(window));
	EXPECT_FALSE(hooks->quitAllWindows(false)) << "a window refused";
	EXPECT_TRUE(Listed(hooks, window));
	allow = true;
	EXPECT_TRUE(hooks->quitAllWindows(false));
	EXPECT_FALSE(Listed(hooks, window));
}

// Asked to quit, it first has another window quit and waits until it is gone.
class ClosingWindow : public BWindow {
public:
	ClosingWindow() : BWindow(BRect(0, 0, 49, 49), "closing", B_TITLED_WINDOW, 0) {}
	void SetOther(BWindow* other) { fOther = other; }
	// Holds up the answer until the other window has left the list, so whoever asks is then
	// working from an outdated list.
	bool QuitRequested() override
	{
		const kit::WindowHooks* hooks = kit::GetWindowHooks();
		fOther->PostMessage(B_QUIT_REQUESTED);
		// Looks again every 1000 microseconds; the other window needs a running thread to act on
		// the message, or this would not end.
		while (Listed(hooks, fOther))
			snooze(1000);
		return true;
	}

private:
	BWindow* fOther = nullptr;
};

TEST(WindowListTest, WindowsThatQuitWhileAllAreAskedAreLeftAlone)
{
	kit::test::UseHeadless();
	ClosingWindow* first = new ClosingWindow;
	BWindow* later = new BWindow(BRect(0, 0, 9, 9), "later", B_TITLED_WINDOW, 0);
	first->SetOther(later);
	const kit::WindowHooks* hooks = kit::GetWindowHooks();
	later->Show();
	first->Show();
	ASSERT_TRUE(kit::test::Sync(later));
	ASSERT_TRUE(kit::test::Sync(first));
	// "later" goes away while "first" is asked, after the list was read.
	EXPECT_TRUE(hooks->quitAllWindows(false));
	// Both pointers may be dangling here, which Listed allows.
	EXPECT_FALSE(Listed(hooks, first));
	EXPECT_FALSE(Listed(hooks, later));
}

TEST(WindowListTest, TheApplicationCursorReachesTheDisplay)
{
	kit::test::UseHeadless();
	BWindow* window = new BWindow(BRect(0, 0, 9, 9), "cursor", B_TITLED_WINDOW, 0);
	const kit::WindowHooks* hooks = kit::GetWindowHooks();
	ASSERT_NE(hooks, nullptr);
	hooks->setCursorData(B_I_BEAM_CURSOR);
	EXPECT_EQ(kit::test::Headless().Cursor().kind, kit::PointerShape::kIBeam);
	// The platform's hand is its ordinary pointer.
	hooks->setCursorData(B_HAND_CURSOR);
	EXPECT_EQ(kit::test::Headless().Cursor().kind, kit::PointerShape::kDefault);
	BCursor beam(B_CURSOR_ID_I_BEAM);
	hooks->setCursor(&beam, true);
	EXPECT_EQ(kit::test::Headless().Cursor().kind, kit::PointerShape::kIBeam);
	hooks->hideCursor();
	EXPECT_TRUE(hooks->isCursorHidden());
	hooks->showCursor();
	EXPECT_FALSE(hooks->isCursorHidden());
	window->Quit();
}

} // namespace
