// A shown off-screen window with helpers to run code on its thread.
#ifndef TESTS_WINDOW_FIXTURE_H
#define TESTS_WINDOW_FIXTURE_H

#include <View.h>
#include <Window.h>

#include "platform/display/headless/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>

class WindowFixture : public ::testing::Test {
protected:
	void SetUp() override
	{
		kit::test::UseHeadless();
		window = new BWindow(BRect(100, 50, 299, 199), "test", B_TITLED_WINDOW, 0);
	}

	void TearDown() override
	{
		if (window != nullptr) {
			if (window->Thread() < 0) {
				window->Quit();
			} else {
				window->Lock();
				window->Quit();
			}
		}
	}

	// Shows the window and waits for its first update.
	void ShowAndSettle()
	{
		window->Show();
		ASSERT_TRUE(kit::test::Sync(window));
	}

	// Runs code with the window locked, from the test thread.
	void Locked(const std::function<void()>& code)
	{
		ASSERT_TRUE(window->Lock());
		code();
		window->Unlock();
	}

	rgb_color Pixel(int32 x, int32 y) { return kit::test::PixelAt(window, x, y); }

	BWindow* window = nullptr;
};

// A shown window with one drawing view that fills it.
class CanvasFixture : public WindowFixture {
protected:
	void SetUp() override
	{
		WindowFixture::SetUp();
		view = new BView(window->Bounds(), "canvas", B_FOLLOW_ALL, B_WILL_DRAW);
		window->AddChild(view);
		ShowAndSettle();
	}

	BView* view = nullptr;
};

inline bool SameColor(rgb_color a, rgb_color b)
{
	return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

inline ::testing::AssertionResult HasColor(rgb_color actual, rgb_color expected)
{
	if (SameColor(actual, expected))
		return ::testing::AssertionSuccess();
	return ::testing::AssertionFailure()
	       << "colour (" << (int)actual.red << ", " << (int)actual.green << ", " << (int)actual.blue
	       << "), expected (" << (int)expected.red << ", " << (int)expected.green << ", "
	       << (int)expected.blue << ")";
}

#endif
