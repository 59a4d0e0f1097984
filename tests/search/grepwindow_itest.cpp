/*
 * Drives a grepwindow on the headless display: sets a query, posts the search message and reads
 * the output and status views back. The window works in its own thread, so its views are reached
 * through Locked, and a Sync follows a posted message before the test looks at the outcome. A
 * search ends later than the Sync after its start, so tests that need the full listing poll with
 * WaitForEnd first.
 */
#include "search/grepwindow.h"

#include "search/SearchCodes.h"
#include "search/ResultsText.h"
#include "search/goutputview.h"
#include "search/gqueryview.h"

#include "platform/display/headless/TestSupport.h"
#include "platform/interface/AlertTesting.h"
#include "tests/support/TempSettings.h"
#include "tests/support/WindowWaits.h"

#include <Button.h>
#include <CheckBox.h>
#include <File.h>
#include <StringView.h>
#include <TextControl.h>
#include <TextView.h>

#include "tests/search/HangingGrep.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

namespace fs = std::filesystem;

namespace {

class GrepWindow : public ::testing::Test {
protected:
	void SetUp() override
	{
		kit::test::UseHeadless();
		kit::ClearRecordedAlerts();
		char pattern[] = "/tmp/vorn-treskXXXXXX";
		ASSERT_NE(mkdtemp(pattern), nullptr);
		folder = pattern;
	}

	void TearDown() override
	{
		// A test that closes the window itself sets the pointer to null. Otherwise it is quit
		// here, which also frees it.
		if (window != nullptr) {
			window->Lock();
			window->Quit();
		}
		kit::SetAlertResponder(nullptr);
		fs::remove_all(folder);
	}

	void Open()
	{
		window = new grepwindow(folder.c_str());
		window->Show();
		ASSERT_TRUE(kit::test::Sync(window));
	}

	// The "::" is needed, since this member hides the free function of the same name and would
	// call itself.
	void Locked(const std::function<void()>& code) { ::Locked(window, code); }

	void Search(const char* text)
	{
		Locked([&] { window->QueryView()->query->SetText(text); });
		window->PostMessage(GREP_SEARCH_MSG);
		ASSERT_TRUE(kit::test::Sync(window));
	}

	// Waits (boundedly) until the search has ended.
	bool WaitForEnd()
	{
		// At most 3000 rounds of 10 milliseconds, about 30 seconds. The lock is given up between
		// rounds so that the window can handle the results it is sent.
		for (int i = 0; i < 3000; i++) {
			bool searching = true;
			Locked([&] { searching = window->IsSearching(); });
			// One more Sync lets messages already queued be handled before the views are read.
			if (!searching)
				return kit::test::Sync(window);
			snooze(10000);
		}
		return false;
	}

	std::string Output()
	{
		std::string text;
		Locked([&] { text = window->OutputView()->text->Text(); });
		return text;
	}

	std::string Status()
	{
		std::string text;
		Locked([&] { text = window->OutputView()->status->Text(); });
		return text;
	}

	TempSettings settings;
	std::string folder;
	grepwindow* window = nullptr;
};

TEST_F(GrepWindow, QueryOfOneByteIsRefused)
{
	std::ofstream(folder + "/a.txt") << "a\n";
	Open();
	Search("a");
	auto alerts = kit::RecordedAlerts();
	// An assertion, not an expectation, because the lines below index the first alert.
	ASSERT_EQ(alerts.size(), 1u);
	EXPECT_EQ(alerts[0].title, "Vorn");
	EXPECT_EQ(alerts[0].text, "Sorry, this query is to short.");
	EXPECT_EQ(alerts[0].buttons, std::vector<std::string>{"Ok"});
	EXPECT_EQ(alerts[0].type, B_WARNING_ALERT);
	EXPECT_EQ(Output(), "");
	Locked([&] { EXPECT_FALSE(window->IsSearching()); });
}

TEST_F(GrepWindow, ListsMatchesAndCountsThem)
{
	std::ofstream(folder + "/f.cpp") << "int ab;\nx\nab();\n// ab\n";
	Open();
	Search("ab");
	ASSERT_TRUE(WaitForEnd());
	EXPECT_EQ(Output(), "f.cpp\n\t1:int ab;\n\t3:ab();\n\t4:// ab\n");
	EXPECT_EQ(Status(), "3 matches");
	Locked([&] { EXPECT_EQ(window->Matches(), 3); });

	// A second search starts afresh.
	Search("zz");
	ASSERT_TRUE(WaitForEnd());
	EXPECT_EQ(Output(), "f.cpp\n");
	EXPECT_EQ(Status(), "0 matches");
}

TEST_F(GrepWindow, OptionsComeFromTheSettingsFileAndGoBackOnClose)
{
	BMessage prefs(GREP_PREFS_CODE);
	// Only one option is stored, so the other two have to fall back to off.
	prefs.AddBool("e_word", true);
	{
		// The inner block closes the file before the window is opened and reads it.
		BFile file(settings.Vorn("vorn_prefs.tresk").c_str(), B_WRITE_ONLY | B_CREATE_FILE);
		ASSERT_EQ(prefs.Flatten(&file), B_OK);
	}
	Open();
	Locked([&] {
		EXPECT_EQ(window->QueryView()->ignoreCase->Value(), B_CONTROL_OFF);
		EXPECT_EQ(window->QueryView()->entireWord->Value(), B_CONTROL_ON);
		EXPECT_EQ(window->QueryView()->subfolders->Value(), B_CONTROL_OFF);
		window->QueryView()->ignoreCase->SetValue(B_CONTROL_ON);
		window->QueryView()->entireWord->SetValue(B_CONTROL_OFF);
		window->QueryView()->subfolders->SetValue(B_CONTROL_ON);
	});
	window->Lock();
	// The options are expected in the file after this call and Quit. Both are made here by hand,
	// under the lock taken above.
	ASSERT_TRUE(window->QuitRequested());
	window->Quit();
	// Quit has freed the window, so TearDown must not see it again.
	window = nullptr;

	BFile file(settings.Vorn("vorn_prefs.tresk").c_str(), B_READ_ONLY);
	BMessage saved;
	ASSERT_EQ(saved.Unflatten(&file), B_OK);
	EXPECT_EQ(saved.what, (uint32)GREP_PREFS_CODE);
	// Each default is the opposite of the expected value, so a field that was not written fails
	// the test too.
	EXPECT_TRUE(saved.GetBool("i_case", false));
	EXPECT_FALSE(saved.GetBool("e_word", true));
	EXPECT_TRUE(saved.GetBool("l_subdir", false));
}

// With a grep that never answers the window still handles its messages, and
// the button stops the search.
TEST_F(GrepWindow, StaysResponsiveAndStops)
{
	std::ofstream(folder + "/a.txt") << "ab\n";
	// Must come before the search, as the program is looked up on PATH when it is started.
	auto grep = std::make_unique<HangingGrep>(folder);

	Open();
	Search("ab");
	ASSERT_TRUE(kit::test::Sync(window));
	Locked([&] {
		EXPECT_TRUE(window->IsSearching());
		EXPECT_STREQ(window->QueryView()->go->Label(), "Stop");
	});
	// Invoke does what a click would, on the same button that started as "Search" and now reads
	// "Stop".
	Locked([&] { window->QueryView()->go->Invoke(); });
	ASSERT_TRUE(kit::test::Sync(window));
	grep.reset();
	Locked([&] {
		EXPECT_FALSE(window->IsSearching());
		EXPECT_STREQ(window->QueryView()->go->Label(), "Search");
	});
	// The file does contain "ab", so zero shows that nothing was counted from the grep that was
	// stopped.
	EXPECT_EQ(Status(), "0 matches");
}

} // namespace
