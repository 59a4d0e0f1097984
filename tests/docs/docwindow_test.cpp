/*
 * Runs the documentation window on the headless display and checks which pages it lists, in what
 * order, and whose text it shows. Each test first writes its pages to a Docs folder in temporary
 * settings, then opens the window and reads list and text back under the window's lock. Input goes
 * in as a selection or as mouse events, and a sync with the window comes before the next check.
 */
#include "docs/docwindow.h"

#include "docs/HListItem.h"
#include "docs/hRocketView.h"

#include "platform/display/headless/TestSupport.h"
#include "tests/support/TempSettings.h"
#include "tests/support/WindowWaits.h"

#include <TextView.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

class DocWindow : public ::testing::Test {
protected:
	void SetUp() override { kit::test::UseHeadless(); }

	void TearDown() override
	{
		// Quit() needs the window locked and destroys it, so nothing unlocks or deletes it
		// afterwards.
		if (window != nullptr) {
			window->Lock();
			window->Quit();
		}
	}

	void Page(const std::string& name, const std::string& text)
	{
		fs::create_directories(settings.Vorn("Docs"));
		std::ofstream(settings.Vorn("Docs/" + name)) << text;
	}

	void Open()
	{
		window = new docwindow();
		window->Show();
		ASSERT_TRUE(kit::test::Sync(window));
		ASSERT_TRUE(kit::test::Sync(window));
	}

	// Without the :: the name would find this one-argument member instead of the global helper.
	void Locked(const std::function<void()>& code) { ::Locked(window, code); }

	std::vector<std::string> Listed()
	{
		std::vector<std::string> names;
		Locked([&] {
			for (int32 i = 0; i < window->PageList()->CountItems(); i++)
				names.push_back(static_cast<HListItem*>(window->PageList()->ItemAt(i))->Name());
		});
		return names;
	}

	std::string Shown()
	{
		std::string text;
		Locked([&] { text = window->PageText()->Text(); });
		return text;
	}

	void Choose(int32 index)
	{
		Locked([&] { window->PageList()->Select(index); });
		ASSERT_TRUE(kit::test::Sync(window));
		ASSERT_TRUE(kit::test::Sync(window));
	}

	TempSettings settings;
	docwindow* window = nullptr;
};

TEST_F(DocWindow, PagesInNameOrderFirstOneShown)
{
	const char* names[] = {"3. Projects", "10. Tresk", "1. Welcome", "2. Editing", "5. Snippets"};
	for (const char* name : names)
		Page(name, std::string("page ") + name + "\n");
	// The subfolder must stay out of the list, while the link to a file counts as a page under its
	// own name.
	fs::create_directories(settings.Vorn("Docs/images"));
	fs::create_symlink(settings.Vorn("Docs/1. Welcome"), settings.Vorn("Docs/4. Link"));
	Open();
	// Names sort by character, not by number: "1." comes before "10" because '.' sorts before '0',
	// and "10" before "2" because '1' sorts before '2'.
	EXPECT_EQ(Listed(), (std::vector<std::string>{"1. Welcome", "10. Tresk", "2. Editing",
	                                              "3. Projects", "4. Link", "5. Snippets"}));
	EXPECT_EQ(Shown(), "page 1. Welcome\n");
	Choose(3);
	EXPECT_EQ(Shown(), "page 3. Projects\n");
}

TEST_F(DocWindow, UnreadablePageShowsTheMessageInsteadOfThePreviousText)
{
	Page("1. One", "first page\n");
	Page("2. Two", "second page\n");
	Open();
	EXPECT_EQ(Shown(), "first page\n");
	// The list was built while the file existed, so the item can still be chosen and only the
	// reading fails.
	fs::remove(settings.Vorn("Docs/2. Two"));
	Choose(1);
	EXPECT_EQ(Shown(), "Couldn't read the contents of the documentation file!");
}

TEST_F(DocWindow, NoDocsFolderGivesAnEmptyWindow)
{
	Open();
	EXPECT_TRUE(Listed().empty());
	EXPECT_EQ(Shown(), "");
}

TEST_F(DocWindow, OnlyThePrimaryButtonSelects)
{
	Page("1. One", "one\n");
	Page("2. Two", "two\n");
	Open();
	BPoint second;
	// Takes the middle of the second row, 20 pixels in, and turns it from list to screen to window
	// coordinates.
	Locked([&] {
		BRect frame = window->PageList()->ItemFrame(1);
		second = window->PageList()->ConvertToScreen(
		             BPoint(frame.left + 20, (frame.top + frame.bottom) / 2)) -
		         window->Frame().LeftTop();
	});
	kit::test::SendMouseDown(window, second, B_SECONDARY_MOUSE_BUTTON);
	kit::test::SendMouseUp(window, second);
	ASSERT_TRUE(kit::test::Sync(window));
	EXPECT_EQ(Shown(), "one\n");
	kit::test::SendMouseDown(window, second, B_PRIMARY_MOUSE_BUTTON);
	kit::test::SendMouseUp(window, second);
	ASSERT_TRUE(kit::test::Sync(window));
	ASSERT_TRUE(kit::test::Sync(window));
	EXPECT_EQ(Shown(), "two\n");
}

} // namespace
