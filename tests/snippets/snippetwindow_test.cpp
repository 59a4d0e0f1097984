/*
 * Tests the stored snippet list and the manager window that edits it, from reading the file to the
 * question asked on quitting. Rows, pairs of name and code, are the common form: the store and the
 * window's list are both turned into them and compared with literal rows. The window works in its
 * own thread, so the helpers post a message, Sync, and then read under the window's lock. Alerts
 * are answered by a responder, which has to be set before the step that raises one. The click
 * tests add real mouse events and the small edit window they open.
 */
#include "snippets/snippetwindow.h"

#include "snippets/SnippetCodes.h"
#include "snippets/SnippetStore.h"
#include "snippets/seditwindow.h"
#include "snippets/slistitem.h"
#include "snippets/snippetlist.h"
#include "snippets/ssnippetview.h"

#include "platform/display/headless/TestSupport.h"
#include "platform/interface/AlertTesting.h"
#include "tests/support/TempSettings.h"
#include "tests/support/WindowWaits.h"

#include <TextControl.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

typedef std::vector<std::pair<std::string, std::string>> Rows;

Rows FromStore()
{
	SnippetStore::List list;
	SnippetStore::Read(&list);
	Rows rows;
	for (const auto& snippet : list)
		rows.push_back({snippet.first.String(), snippet.second.String()});
	return rows;
}

// Returns nothing because ASSERT_EQ leaves the function with a plain return.
void ToStore(const Rows& rows)
{
	SnippetStore::List list;
	for (const auto& row : rows)
		list.push_back({row.first.c_str(), row.second.c_str()});
	BString reason;
	ASSERT_EQ(SnippetStore::Write(list, &reason), B_OK) << reason.String();
}

TEST(SnippetStoreTest, ShorterListOverALongerOneReadsBackExactly)
{
	kit::test::UseHeadless();
	TempSettings settings;
	ToStore({{"log", "printf(\"%d\\n\", x);"}, {"hdr", "#pragma once"}, {"third", "3"}});
	EXPECT_EQ(FromStore(),
	          (Rows{{"log", "printf(\"%d\\n\", x);"}, {"hdr", "#pragma once"}, {"third", "3"}}));
	// One row written over three: bytes left from the longer list would spoil the file or bring
	// old rows back.
	ToStore({{"only", "one"}});
	EXPECT_EQ(FromStore(), (Rows{{"only", "one"}}));
	ToStore({});
	EXPECT_TRUE(FromStore().empty());
	// Nothing is left beside the file.
	int entries = 0;
	// Counts names other than the snippet file, so a temporary file left by a write would show up
	// here.
	for (auto& entry : std::filesystem::directory_iterator(settings.Vorn()))
		entries += entry.path().filename() != "vorn_snippets";
	EXPECT_EQ(entries, 0);
}

TEST(SnippetStoreTest, FailedWriteSaysWhy)
{
	kit::test::UseHeadless();
	TempSettings settings;
	std::filesystem::remove(settings.Vorn());
	// A plain file now has the folder's name, so nothing can be created below it. Unlike removed
	// permissions, this also stops a test run as root.
	std::ofstream(settings.Vorn()) << "a file where the folder belongs";
	BString reason;
	EXPECT_NE(SnippetStore::Write({{"a", "b"}}, &reason), B_OK);
	EXPECT_GT(reason.Length(), 0);
}

class SnippetManager : public ::testing::Test {
protected:
	void SetUp() override
	{
		kit::test::UseHeadless();
		kit::ClearRecordedAlerts();
	}

	void TearDown() override
	{
		// Answers whatever alert closing might raise, so that the clean-up cannot wait for a user.
		// The question with three buttons gets "Don't save", and an alert with one button gets
		// that one.
		kit::SetAlertResponder([](const kit::AlertRecord& alert) {
			return kit::AlertAnswer::Button(alert.buttons.size() == 3 ? 1 : 0);
		});
		for (snippetwindow* window : windows) {
			if (window->Lock())
				window->Quit();
		}
		// Edit windows have an empty title, which is how they are found. Each round closes one,
		// until none is left.
		while (BWindow* edit = FindWindow("")) {
			edit->Lock();
			edit->Quit();
		}
		// The responder is shared by the whole process and would otherwise answer alerts of later
		// tests.
		kit::SetAlertResponder(nullptr);
	}

	snippetwindow* Open()
	{
		snippetwindow* window = new snippetwindow();
		window->Show();
		EXPECT_TRUE(kit::test::Sync(window));
		// Kept for TearDown only. A window frees itself in Quit, so these pointers must not be
		// deleted.
		windows.push_back(window);
		return window;
	}

	void Post(snippetwindow* window, uint32 what)
	{
		window->PostMessage(what);
		ASSERT_TRUE(kit::test::Sync(window));
	}

	Rows ListOf(snippetwindow* window)
	{
		Rows rows;
		Locked(window, [&] {
			snippetlist* list = window->View()->list;
			for (int32 i = 0; i < list->CountItems(); i++) {
				slistitem* item = static_cast<slistitem*>(list->ItemAt(i));
				// Copied into strings while the lock is held, as the window may change or free its
				// items afterwards.
				rows.push_back({item->name.String(), item->code.String()});
			}
		});
		return rows;
	}

	int32 Selected(snippetwindow* window)
	{
		// CurrentSelection gives -1 when nothing is selected, so -2 can only mean that the code
		// below did not run.
		int32 selected = -2;
		Locked(window, [&] { selected = window->View()->list->CurrentSelection(); });
		return selected;
	}

	bool Saved(snippetwindow* window)
	{
		bool saved = false;
		Locked(window, [&] { saved = window->IsSaved(); });
		return saved;
	}

	// With name true the text is a new name, otherwise new code. The message does not say which
	// row is meant: in these tests it lands on the selected one.
	void Edit(snippetwindow* window, bool name, const char* text)
	{
		BMessage edit(SNIPPET_EDITED_MSG);
		edit.AddBool("name", name);
		edit.AddString("cont", text);
		window->PostMessage(&edit);
		ASSERT_TRUE(kit::test::Sync(window));
	}

	// Asks the window to quit as the application does, answering the alert
	// with the button given.
	bool AskToQuit(snippetwindow* window, int32 button)
	{
		// The button given is meant for the question with three buttons. If saving then fails, the
		// alert about it has only "Ok" and gets button 0.
		kit::SetAlertResponder([button](const kit::AlertRecord& alert) {
			return kit::AlertAnswer::Button(alert.buttons.size() == 3 ? button : 0);
		});
		bool quits = false;
		// Called directly, QuitRequested only answers whether the window may close. The window is
		// still open after true, so a test can ask several times.
		Locked(window, [&] { quits = window->QuitRequested(); });
		return quits;
	}

	TempSettings settings;
	std::vector<snippetwindow*> windows;
};

TEST_F(SnippetManager, StartsFromTheFileWithTheFirstRowSelected)
{
	ToStore({{"log", "printf();"}, {"hdr", "#include"}});
	snippetwindow* window = Open();
	EXPECT_EQ(ListOf(window), (Rows{{"log", "printf();"}, {"hdr", "#include"}}));
	EXPECT_EQ(Selected(window), 0);
	EXPECT_TRUE(Saved(window));
	EXPECT_STREQ(window->Title(), "Vorn Snippet Manager");
}

TEST_F(SnippetManager, NewSnippetsTakeTheNextFreeName)
{
	snippetwindow* window = Open();
	EXPECT_TRUE(ListOf(window).empty());
	Post(window, NEW_SNIPPET_MSG);
	EXPECT_EQ(ListOf(window), (Rows{{"Snippet1", "code"}}));
	EXPECT_EQ(Selected(window), 0);
	EXPECT_FALSE(Saved(window));
	Post(window, NEW_SNIPPET_MSG);
	EXPECT_EQ(Selected(window), 1);
	// Remove Snippet1; the next new one must not be named Snippet2 again.
	Locked(window, [&] { window->View()->list->Select(0); });
	Post(window, REMOVE_SNIPPET_MSG);
	Post(window, NEW_SNIPPET_MSG);
	// The expected names fit a number that starts at the rows present plus one and moves past
	// names in use. One row is left here, so it starts at 2, finds Snippet2 taken and gives
	// Snippet3.
	EXPECT_EQ(ListOf(window), (Rows{{"Snippet2", "code"}, {"Snippet3", "code"}}));
	EXPECT_EQ(Selected(window), 1);
}

TEST_F(SnippetManager, RemoveSelectsTheRowBeforeOrTheNewFirst)
{
	// Removing row 2 of three selects row 1, the one before. Removing row 0 selects the new row 0,
	// as there is none before it. With no selection nothing is removed, yet the window counts as
	// changed all the same.
	struct Case {
		int32 select;
		Rows left;
		int32 selected;
	} cases[] = {
	    {2, {{"a", "1"}, {"b", "2"}}, 1},
	    {0, {{"b", "2"}, {"c", "3"}}, 0},
	    {-1, {{"a", "1"}, {"b", "2"}, {"c", "3"}}, -1},
	};
	for (const Case& c : cases) {
		ToStore({{"a", "1"}, {"b", "2"}, {"c", "3"}});
		snippetwindow* window = Open();
		Locked(window, [&] {
			if (c.select < 0)
				window->View()->list->DeselectAll();
			else
				window->View()->list->Select(c.select);
		});
		Post(window, REMOVE_SNIPPET_MSG);
		EXPECT_EQ(ListOf(window), c.left) << c.select;
		EXPECT_EQ(Selected(window), c.selected) << c.select;
		EXPECT_FALSE(Saved(window)) << c.select;
	}
}

TEST_F(SnippetManager, EditsRenameOrChangeTheCodeAndRefuseATakenName)
{
	ToStore({{"a", "1"}, {"b", "2"}});
	snippetwindow* window = Open();
	// The first row is selected when the window opens, so both edits go to "a".
	Edit(window, true, "alpha");
	Edit(window, false, "one");
	EXPECT_EQ(ListOf(window), (Rows{{"alpha", "one"}, {"b", "2"}}));
	EXPECT_TRUE(kit::RecordedAlerts().empty());

	// "b" belongs to the other row, "alpha" to the edited row itself: giving a row the name it
	// already has is refused as well.
	for (const char* taken : {"b", "alpha"}) {
		// Cleared in each round, so the count of one below refers to this name alone.
		kit::ClearRecordedAlerts();
		Edit(window, true, taken);
		auto alerts = kit::RecordedAlerts();
		ASSERT_EQ(alerts.size(), 1u) << taken;
		EXPECT_EQ(alerts[0].title, "Vorn");
		EXPECT_EQ(alerts[0].text, "Please choose a unique name for your snippet.");
		EXPECT_EQ(alerts[0].buttons, std::vector<std::string>{"Ok"});
		EXPECT_EQ(ListOf(window), (Rows{{"alpha", "one"}, {"b", "2"}})) << taken;
	}
	EXPECT_FALSE(Saved(window));
}

TEST_F(SnippetManager, SaveWritesTheListAndFailureKeepsItUnsaved)
{
	snippetwindow* window = Open();
	Post(window, NEW_SNIPPET_MSG);
	Edit(window, false, "int x;");
	Post(window, SAVE_SNIPPETS_MSG);
	EXPECT_TRUE(Saved(window));
	EXPECT_EQ(FromStore(), (Rows{{"Snippet1", "int x;"}}));

	// The settings folder turned into a file: saving fails and says so.
	Post(window, NEW_SNIPPET_MSG);
	std::filesystem::remove_all(settings.Vorn());
	std::ofstream(settings.Vorn()) << "not a folder";
	Post(window, SAVE_SNIPPETS_MSG);
	auto alerts = kit::RecordedAlerts();
	// Exactly one alert for the whole test so far, which also shows that the successful save above
	// raised none.
	ASSERT_EQ(alerts.size(), 1u);
	EXPECT_EQ(alerts[0].title, "Vorn");
	// Searching backwards from position 0 tests only the start of the text. What follows is the
	// reason, which depends on the system.
	EXPECT_EQ(alerts[0].text.rfind("Your snippets could not be saved: ", 0), 0u);
	EXPECT_FALSE(Saved(window));
	// "Save and Close" that cannot save keeps the window.
	EXPECT_FALSE(AskToQuit(window, 2));
	EXPECT_FALSE(Saved(window));
}

TEST_F(SnippetManager, QuittingAsksOnlyWithChanges)
{
	ToStore({{"keep", "me"}});
	snippetwindow* window = Open();
	EXPECT_TRUE(AskToQuit(window, 0));
	EXPECT_TRUE(kit::RecordedAlerts().empty());

	Post(window, NEW_SNIPPET_MSG);
	// Button 0 is "Cancel": the window stays, with both rows in the list and the file as it was.
	EXPECT_FALSE(AskToQuit(window, 0));
	auto alerts = kit::RecordedAlerts();
	ASSERT_EQ(alerts.size(), 1u);
	EXPECT_EQ(alerts[0].title, "Quitting Alert");
	EXPECT_EQ(alerts[0].text, "Do you want to save changes before quitting?");
	EXPECT_EQ(alerts[0].buttons,
	          (std::vector<std::string>{"Cancel", "Don't save", "Save and Close"}));
	EXPECT_EQ(ListOf(window).size(), 2u);
	EXPECT_EQ(FromStore(), (Rows{{"keep", "me"}}));

	// Button 1 lets the window close without writing. The list keeps its change, so the next call
	// asks again, and button 2 then writes both rows.
	EXPECT_TRUE(AskToQuit(window, 1));
	EXPECT_EQ(FromStore(), (Rows{{"keep", "me"}}));
	EXPECT_TRUE(AskToQuit(window, 2));
	// The new row is Snippet2 although there is no Snippet1, because one row was there already.
	EXPECT_EQ(FromStore(), (Rows{{"keep", "me"}, {"Snippet2", "code"}}));
}

TEST_F(SnippetManager, CloseButtonGoesThroughTheSameQuestion)
{
	snippetwindow* window = Open();
	Post(window, NEW_SNIPPET_MSG);
	// Button 0 cancels, so the window must still be found below.
	kit::SetAlertResponder([](const kit::AlertRecord&) { return kit::AlertAnswer::Button(0); });
	Post(window, CLOSE_SNIPPETS_MSG);
	ASSERT_TRUE(kit::test::Sync(window));
	EXPECT_EQ(kit::RecordedAlerts().size(), 1u);
	EXPECT_NE(FindWindow("Vorn Snippet Manager"), nullptr);

	kit::SetAlertResponder([](const kit::AlertRecord& alert) {
		return kit::AlertAnswer::Button(alert.buttons.size() == 3 ? 2 : 0);
	});
	// Posted directly and not through Post, whose Sync would wait for a window that is about to
	// disappear.
	window->PostMessage(CLOSE_SNIPPETS_MSG);
	EXPECT_TRUE(WaitUntilGone("Vorn Snippet Manager"));
	// The window has freed itself by now, so TearDown must not use the pointer.
	windows.clear();
	EXPECT_EQ(FromStore(), (Rows{{"Snippet1", "code"}}));
}

// Clicks as the list gets them: the point in window coordinates of a row.
class SnippetClicks : public SnippetManager {
protected:
	// Takes the middle of the row's height, goes to screen coordinates and subtracts the window's
	// corner. A row from 0 to 20 is hit at 10. x chooses the column: the name takes the first 100
	// units, so 50 hits the name and 150 the code.
	BPoint RowPoint(snippetwindow* window, int32 row, float x)
	{
		BPoint where;
		Locked(window, [&] {
			snippetlist* list = window->View()->list;
			BRect frame = list->ItemFrame(row);
			where = list->ConvertToScreen(BPoint(x, (frame.top + frame.bottom) / 2)) -
			        window->Frame().LeftTop();
		});
		return where;
	}

	void Click(snippetwindow* window, int32 row, float x, uint32 buttons = B_PRIMARY_MOUSE_BUTTON)
	{
		BPoint where = RowPoint(window, row, x);
		kit::test::SendMouseDown(window, where, buttons);
		kit::test::SendMouseUp(window, where);
		ASSERT_TRUE(kit::test::Sync(window));
	}

	seditwindow* EditWindow()
	{
		// Waits up to 500 times 10 milliseconds, about 5 seconds. The answer is null if no window
		// appears or if it is not a seditwindow.
		for (int i = 0; i < 500; i++) {
			if (BWindow* found = FindWindow(""))
				return dynamic_cast<seditwindow*>(found);
			snooze(10000);
		}
		return nullptr;
	}

	// Types Enter in the edit window's field after replacing its text.
	void Confirm(seditwindow* edit, const char* text)
	{
		ASSERT_TRUE(kit::test::Sync(edit));
		Locked(edit, [&] { edit->text->SetText(text); });
		Locked(edit, [&] { edit->text->Invoke(); });
		// The edit window closes after Enter. The manager handles the edit in its own thread, so
		// callers Sync the manager before they read its list.
		ASSERT_TRUE(WaitUntilGone(""));
	}
};

TEST_F(SnippetClicks, SecondPrimaryClickEditsTheNameOrTheCodeInPlace)
{
	ToStore({{"a", "1"}, {"b", "2"}});
	snippetwindow* window = Open();
	// Also moves the selection away from row 0, which is selected on opening. Without that, the
	// first primary click on row 0 would already count as the second and open the edit window.
	Click(window, 1, 50, B_SECONDARY_MOUSE_BUTTON);
	EXPECT_EQ(Selected(window), 1);
	EXPECT_EQ(FindWindow(""), nullptr);
	Click(window, 0, 50);
	EXPECT_EQ(Selected(window), 0);
	EXPECT_EQ(FindWindow(""), nullptr);

	Click(window, 0, 50);
	seditwindow* edit = EditWindow();
	ASSERT_NE(edit, nullptr);
	BRect row;
	Locked(window, [&] {
		// Converted to the screen, because the edit window's Frame is in screen coordinates too.
		row = window->View()->list->ConvertToScreen(window->View()->list->ItemFrame(0));
	});
	Locked(edit, [&] {
		EXPECT_STREQ(edit->text->Text(), "a");
		EXPECT_EQ(edit->Frame().left, row.left);
		EXPECT_EQ(edit->Frame().right, row.left + 100);
		EXPECT_EQ(edit->Feel(), B_MODAL_APP_WINDOW_FEEL);
	});
	Confirm(edit, "renamed");
	ASSERT_TRUE(kit::test::Sync(window));
	EXPECT_EQ(ListOf(window), (Rows{{"renamed", "1"}, {"b", "2"}}));

	// Past the 100 units of the name, so this click edits the code. One click is enough, as the
	// row is still selected.
	Click(window, 0, 150);
	edit = EditWindow();
	ASSERT_NE(edit, nullptr);
	Locked(edit, [&] {
		EXPECT_STREQ(edit->text->Text(), "1");
		EXPECT_EQ(edit->Frame().left, row.left + 100);
		EXPECT_EQ(edit->Frame().right, row.right);
	});
	Confirm(edit, "x = 1;");
	ASSERT_TRUE(kit::test::Sync(window));
	EXPECT_EQ(ListOf(window), (Rows{{"renamed", "x = 1;"}, {"b", "2"}}));
	EXPECT_FALSE(Saved(window));
}

// Each edit window answers the manager it was opened from.
TEST_F(SnippetClicks, TwoManagersEachGetTheirOwnEdits)
{
	ToStore({{"a", "1"}});
	snippetwindow* first = Open();
	snippetwindow* second = Open();
	// One click opens the edit window here, since row 0 is already selected when the manager
	// opens.
	Click(first, 0, 50);
	seditwindow* edit = EditWindow();
	ASSERT_NE(edit, nullptr);
	Confirm(edit, "first's");
	ASSERT_TRUE(kit::test::Sync(first));
	ASSERT_TRUE(kit::test::Sync(second));
	EXPECT_EQ(ListOf(first), (Rows{{"first's", "1"}}));
	EXPECT_EQ(ListOf(second), (Rows{{"a", "1"}}));
	// Both managers read the same file, but the edit stays with the first: the second has neither
	// a new row text nor anything to save.
	EXPECT_TRUE(Saved(second));
}

} // namespace
