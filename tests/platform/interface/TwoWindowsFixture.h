// Two off-screen windows side by side, the first at (100, 50) and the second
// at (400, 50) on the screen, each 200 by 150, and drags with the pointer
// that start in the first.
#ifndef TESTS_TWO_WINDOWS_FIXTURE_H
#define TESTS_TWO_WINDOWS_FIXTURE_H

#include <Window.h>

#include "platform/display/headless/TestSupport.h"

#include <gtest/gtest.h>

#include <vector>

class TwoWindowsFixture : public ::testing::Test {
protected:
	void SetUp() override
	{
		kit::test::UseHeadless();
		first = new BWindow(BRect(100, 50, 299, 199), "first", B_TITLED_WINDOW, 0);
		second = new BWindow(BRect(400, 50, 599, 199), "second", B_TITLED_WINDOW, 0);
	}

	void TearDown() override
	{
		for (BWindow* window : {first, second}) {
			window->Lock();
			window->Quit();
		}
	}

	void ShowBoth()
	{
		first->Show();
		second->Show();
		Settle();
	}

	// Everything the input caused, in both windows (drops hop between them).
	void Settle()
	{
		for (int round = 0; round < 3; round++) {
			ASSERT_TRUE(kit::test::Sync(first));
			ASSERT_TRUE(kit::test::Sync(second));
		}
	}

	// Presses in the first window, moves along the points (first window's
	// coordinates, as the display reports them while the button is held) and
	// releases at the last one.
	void Drag(BPoint from, const std::vector<BPoint>& path)
	{
		kit::test::SendMouseDown(first, from);
		for (BPoint point : path)
			kit::test::SendMouseMoved(first, point, B_PRIMARY_MOUSE_BUTTON);
		kit::test::SendMouseUp(first, path.back());
		Settle();
	}

	template <typename Code>
	void Locked(BWindow* window, Code code)
	{
		ASSERT_TRUE(window->Lock());
		code();
		window->Unlock();
	}

	BWindow* first = nullptr;
	BWindow* second = nullptr;
};

#endif
