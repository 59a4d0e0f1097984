/*
 * These tests check how the display is chosen from the environment and how the off-screen one
 * keeps its clipboard and counts beeps. The choice is made in child processes, because it changes
 * the environment and may end the program.
 */
#include <Window.h>

#include "platform/display/Backend.h"
#include "platform/display/headless/HeadlessBackend.h"

#include <gtest/gtest.h>

#include <stdlib.h>

namespace {

void OpenWindowWithoutDisplay()
{
	// A value inherited from the caller could select the off-screen display, and the window would
	// then open.
	unsetenv("VORN_HEADLESS");
	setenv("DISPLAY", ":987654", 1);
	new BWindow(BRect(0, 0, 9, 9), "nowhere", B_TITLED_WINDOW, 0);
}

void ExitWithTheChosenDisplay()
{
	setenv("VORN_HEADLESS", "1", 1);
	setenv("DISPLAY", ":987654", 1);
	kit::DisplayBackend& display = kit::Display();
	bool headless = dynamic_cast<kit::HeadlessBackend*>(&display) != nullptr;
	int32 width = 0, height = 0;
	display.GetScreenSize(&width, &height);
	// The child can hand back its verdict only as an exit code: 7 if all held, 8 if not.
	exit(headless && width > 0 && height > 0 ? 7 : 8);
}

// Without a reachable X display and without asking for the off-screen one,
// the first window ends the program with one clear line.
TEST(DisplayDeathTest, NoDisplayEndsTheProgramWithOneLine)
{
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	EXPECT_EXIT(OpenWindowWithoutDisplay(), ::testing::ExitedWithCode(1),
	            "^cannot open the X display[^\n]*\n$");
}

TEST(DisplayTest, TheEnvironmentChoosesTheOffScreenDisplay)
{
	// In this style the child starts the test program afresh, so no display chosen earlier is
	// carried over.
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	EXPECT_EXIT(ExitWithTheChosenDisplay(), ::testing::ExitedWithCode(7), "");
}

TEST(DisplayTest, TheOffScreenClipboardKnowsWhoSetItLast)
{
	kit::HeadlessBackend display;
	display.SetClipboard({{"text/plain", "ours"}});
	std::string text;
	EXPECT_FALSE(display.ClipboardOwnedElsewhere());
	ASSERT_TRUE(display.GetClipboard("text/plain", &text));
	EXPECT_EQ(text, "ours");
	EXPECT_FALSE(display.GetClipboard("image/png", &text));
	display.SetClipboardFromElsewhere("text/plain", "theirs");
	EXPECT_TRUE(display.ClipboardOwnedElsewhere());
	ASSERT_TRUE(display.GetClipboard("text/plain", &text));
	EXPECT_EQ(text, "theirs");
	display.Beep();
	display.Beep();
	EXPECT_EQ(display.Beeps(), 2);
}

} // namespace
