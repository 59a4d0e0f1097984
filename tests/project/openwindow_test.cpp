// The project browser: folders holding a "makefile" below the typed path, in
// the order the search finds them, the wait window while it runs, the facts
// shown for a row, opening one and the remembered path.
#include "ProjectFixture.h"

#include "project/BarberPole.h"
#include "project/MainView.h"
#include "project/SettingsFile.h"
#include "project/barberwindow.h"
#include "project/openwindow.h"
#include "project/pListItem.h"

#include <Application.h>
#include <Button.h>
#include <ListView.h>
#include <MessageQueue.h>
#include <Path.h>

#include <algorithm>
#include <string.h>
#include <unistd.h>

namespace {

// Runs the project browser on a tree of folders, some holding a regular file "makefile" and some a
// near miss. Search opens the browser, types a path, sends the search message to its view and
// polls until the walk has ended; Rows then copies the list under the window's lock. One
// BApplication serves the whole suite and never runs, so what the browser posts to it stays in its
// queue until a test looks there or EmptyQueue drops it. The last test shows the wait window on
// its own and reads the pixels of its pole.
class OpenWindowTest : public ProjectFixture {
protected:
	static void SetUpTestSuite()
	{
		ProjectFixture::SetUpTestSuite();
		// Not run: what the browser posts to it stays in its queue.
		application = new BApplication("application/x-vnd.Vorn-BrowserTest");
	}

	static void TearDownTestSuite()
	{
		// Deleted directly, which is right for an application whose loop was never started.
		delete application;
		application = nullptr;
	}

	void SetUp() override
	{
		ProjectFixture::SetUp();
		home = root + "/home";
		// Four of these are projects, listed as a, y, projects and pro2. "Makefile" differs in
		// case, and in "folder" the name makefile is a directory.
		for (const char* file :
		     {"a/makefile", "a/main.cpp", "deep/x/y/makefile", "projects/makefile", "pro2/makefile",
		      "caps/Makefile", "folder/makefile/inner"})
			WriteFile(home + "/" + file, "x\n");
		std::filesystem::create_directories(home + "/linked");
		symlink((home + "/a/makefile").c_str(), (home + "/linked/makefile").c_str());
		// "homework" begins with the same letters as "home" but lies beside it, so comparing paths
		// as plain text would wrongly take it in.
		WriteFile(root + "/homework/w/makefile", "x\n");
		// The application outlives each test, so messages from the one before may still be queued.
		EmptyQueue();
	}

	static void EmptyQueue()
	{
		application->Lock();
		// NextMessage takes the message off the queue and hands over its ownership, hence the
		// delete.
		while (BMessage* message = application->MessageQueue()->NextMessage())
			delete message;
		application->Unlock();
	}

	// The folders holding a regular file "makefile" below folder, in walk order.
	static std::vector<std::string> Expected(const std::string& folder, const std::string& prefix)
	{
		std::vector<std::string> found;
		// The order of this walk is whatever the file system gives, and the browser is held to the
		// same order, so the result is not sorted.
		for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
			// is_regular_file() looks through a link at its target, so linked/makefile would pass
			// without the is_symlink() test. The prefix is compared as text: home + "/pro" keeps
			// both projects and pro2.
			if (entry.path().filename() == "makefile" && entry.is_regular_file() &&
			    !entry.is_symlink() && entry.path().string().rfind(prefix, 0) == 0)
				found.push_back(entry.path().parent_path().filename().string());
		}
		return found;
	}

	// Searches with the path field set to path and waits for the list.
	openwindow* Search(const char* path)
	{
		// The caller gets an open window and has to quit it.
		openwindow* window = new openwindow();
		Show(window);
		SetFieldText(window, "txtPath", path);
		ToView(window, SEARCH_PROJECTS_MSG);
		// Lets the browser handle the search message first; otherwise Searching could answer false
		// before the search has begun.
		EXPECT_TRUE(kit::test::Sync(window));
		// At most 500 waits of 10 ms, about 5 seconds.
		for (int i = 0; i < 500 && Searching(window); i++)
			snooze(10000);
		EXPECT_FALSE(Searching(window));
		// Messages queued as the search ended are handled before a test reads the rows.
		EXPECT_TRUE(kit::test::Sync(window));
		return window;
	}

	// As the buttons do: to the browser's view.
	static void ToView(openwindow* window, uint32 what)
	{
		// The lock covers finding the view. The message is only queued by this call, so callers
		// wait with Sync or Gone before looking at its effect. A failed assertion here ends this
		// helper, not the calling test.
		window->Lock();
		BMessenger view(window->FindView("vwMain"));
		window->Unlock();
		ASSERT_EQ(view.SendMessage(what), B_OK);
	}

	static bool Searching(openwindow* window)
	{
		// Locked anew for each poll, so that the window can work between two of them.
		window->Lock();
		bool searching = static_cast<MainView*>(window->FindView("vwMain"))->IsSearching();
		window->Unlock();
		return searching;
	}

	// Every item has to be a pListItem, as the cast is unchecked. selected receives the row's
	// index, or -1 when nothing is selected.
	static std::vector<std::string> Rows(openwindow* window, int32* selected = nullptr)
	{
		std::vector<std::string> rows;
		window->Lock();
		BListView* list = static_cast<BListView*>(window->FindView("list_view"));
		for (int32 i = 0; i < list->CountItems(); i++)
			rows.push_back(static_cast<pListItem*>(list->ItemAt(i))->Name());
		if (selected != nullptr)
			*selected = list->CurrentSelection();
		window->Unlock();
		return rows;
	}

	static BApplication* application;
	std::string home;
};

BApplication* OpenWindowTest::application = nullptr;

TEST_F(OpenWindowTest, FindsProjectFoldersBelowTheTypedFolder)
{
	// path is typed into the field, walked is the folder the search should start from, and prefix
	// is the text a found path must begin with.
	struct Case {
		std::string path;
		std::string walked;
		std::string prefix;
	};
	// No folder is called "pro", so the walk starts at home and the typed path filters it, leaving
	// projects and pro2. "deep/x" does exist and is walked itself, which gives y.
	const Case cases[] = {
	    {home, home, home},
	    {home + "/", home, home},
	    {home + "/pro", home, home + "/pro"},
	    {home + "/deep/x", home + "/deep/x", home},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.path);
		openwindow* window = Search(c.path.c_str());
		BMessenger messenger(window);
		// Neither a row nor the -1 of an empty selection, so a value that was never set would
		// show.
		int32 selected = -2;
		std::vector<std::string> rows = Rows(window, &selected);
		EXPECT_EQ(rows, Expected(c.walked, c.prefix));
		// Two empty lists would also compare equal, so the rows must hold something.
		EXPECT_FALSE(rows.empty());
		EXPECT_EQ(selected, 0);
		Quit(window, messenger);
	}
}

TEST_F(OpenWindowTest, NamesAreExactAndLinksAreNotFollowed)
{
	openwindow* window = Search(home.c_str());
	BMessenger messenger(window);
	std::vector<std::string> rows = Rows(window);
	for (const char* absent : {"caps", "folder", "linked", "homework", "w"})
		EXPECT_EQ(std::count(rows.begin(), rows.end(), absent), 0) << absent;
	// The link in "linked" points at a's makefile and must not add a second row for a.
	EXPECT_EQ(std::count(rows.begin(), rows.end(), "a"), 1);
	Quit(window, messenger);
}

TEST_F(OpenWindowTest, ShowsTheSelectedProject)
{
	// One project is left, so the first row and its facts are known whatever the folder order.
	std::filesystem::remove_all(home);
	WriteFile(home + "/only/makefile", "x\n");
	WriteFile(home + "/only/main.cpp", "x\n");
	WriteFile(home + "/only/app.rsrc", "x\n");
	openwindow* window = Search(home.c_str());
	BMessenger messenger(window);
	// The makefile counts as one of the three files.
	EXPECT_EQ(FieldText(window, "txtInfo"), "Project: only\nFiles: 3\nLocation: " + home + "/only");
	window->Lock();
	// The browser starts with btnGo as its default button; after a search that found something
	// there is none.
	EXPECT_EQ(window->DefaultButton(), nullptr);
	window->Unlock();
	Quit(window, messenger);
}

TEST_F(OpenWindowTest, OpenHandsTheFolderToTheApplicationAndRemembersThePath)
{
	openwindow* window = Search(home.c_str());
	BMessenger messenger(window);
	// Row 0 is the selected one after a search. Its name is read now because opening it closes the
	// window.
	std::string first = Rows(window).front();
	ToView(window, OPEN_FOLDER_MSG);
	ASSERT_TRUE(Gone(messenger));

	application->Lock();
	// FindMessage leaves the message in the queue, which goes on owning it, so it is not deleted
	// here.
	BMessage* refs = application->MessageQueue()->FindMessage(B_REFS_RECEIVED, 0);
	entry_ref ref;
	ASSERT_NE(refs, nullptr);
	ASSERT_EQ(refs->FindRef("refs", &ref), B_OK);
	application->Unlock();
	BPath path(&ref);
	// The ref names the project's folder, not the makefile in it.
	EXPECT_EQ(std::string(path.Leaf()), first);
	EXPECT_TRUE(Exists(std::string(path.Path()) + "/makefile"));

	BMessage settings;
	ASSERT_EQ(ReadSettings("vorn_prefs.browse", &settings), B_OK);
	EXPECT_EQ(settings.what, uint32('PREF'));
	EXPECT_STREQ(settings.FindString("browse_path"), home.c_str());
	// The remembered path is in the field as soon as the window is constructed, so Show is not
	// needed.
	window = new openwindow();
	messenger = BMessenger(window);
	EXPECT_EQ(FieldText(window, "txtPath"), home);
	Quit(window, messenger);
}

TEST_F(OpenWindowTest, StartsAtHomeAndOpenNeedsASelection)
{
	openwindow* window = new openwindow();
	BMessenger messenger(window);
	Show(window);
	// Nothing has been opened yet in this test, and the field starts as root, not as the "home"
	// folder below it.
	EXPECT_EQ(FieldText(window, "txtPath"), root);
	EXPECT_EQ(FieldText(window, "txtInfo"), "\n   ...Hit search to look for porjects");
	window->Lock();
	EXPECT_STREQ(window->Title(), "Vorn - Browse projects");
	EXPECT_STREQ(window->DefaultButton()->Name(), "btnGo");
	window->Unlock();
	ToView(window, OPEN_FOLDER_MSG);
	ASSERT_TRUE(kit::test::Sync(window));
	EXPECT_EQ(AlertTexts(), std::vector<std::string>{"Please select a project to open"});
	EXPECT_TRUE(messenger.IsValid());
	ToView(window, CANCEL_BROWSE_MSG);
	ASSERT_TRUE(Gone(messenger));
	application->Lock();
	// Neither the refused open nor the cancel may post a folder to the application.
	EXPECT_EQ(application->MessageQueue()->FindMessage(B_REFS_RECEIVED, 0), nullptr);
	application->Unlock();
}

// Closing the browser while it searches ends the search and the wait window.
TEST_F(OpenWindowTest, CancelWhileSearching)
{
	// 200 more projects lengthen the walk that the cancel has to interrupt.
	for (int i = 0; i < 200; i++)
		WriteFile(home + "/many/" + std::to_string(i) + "/makefile", "x\n");
	openwindow* window = new openwindow();
	BMessenger messenger(window);
	Show(window);
	SetFieldText(window, "txtPath", home.c_str());
	ToView(window, SEARCH_PROJECTS_MSG);
	// Sent straight after the search message with no wait between, so the close is already queued
	// while the search gets going.
	ToView(window, CANCEL_BROWSE_MSG);
	ASSERT_TRUE(Gone(messenger));
	bool waiting = true;
	// The wait window may outlast the browser for a moment, so its end is polled for, up to about
	// 5 seconds.
	for (int i = 0; i < 500 && waiting; i++) {
		application->Lock();
		waiting = false;
		for (int32 w = 0; w < application->CountWindows(); w++)
			waiting = waiting || dynamic_cast<barberwindow*>(application->WindowAt(w)) != nullptr;
		application->Unlock();
		if (waiting)
			snooze(10000);
	}
	EXPECT_FALSE(waiting);
}

TEST_F(OpenWindowTest, NothingFoundBelowAMissingFolder)
{
	// The parent is missing as well, unlike home + "/pro", so there is no folder to fall back on;
	// the search must still end.
	openwindow* window = Search((root + "/missing/folder").c_str());
	BMessenger messenger(window);
	EXPECT_TRUE(Rows(window).empty());
	Quit(window, messenger);
}

// The wait window: 6 pixels per byte of its text, the pole's two shades of
// green on white, and stripes that move at each pulse.
TEST_F(OpenWindowTest, WaitWindowAndBarberPole)
{
	barberwindow* wait = new barberwindow("Please wait while Vorn fetches your query");
	BMessenger messenger(wait);
	wait->Lock();
	// The text has 41 bytes, and 41 times 6 is 246. The pole's right edge at 241 keeps a margin of
	// 5 from that.
	EXPECT_EQ(wait->Bounds().Width(), 246);
	EXPECT_EQ(wait->Bounds().Height(), 50);
	BarberPole* pole = static_cast<BarberPole*>(wait->FindView("barber"));
	ASSERT_NE(pole, nullptr);
	EXPECT_EQ(pole->Frame(), BRect(5, 5, 241, 25));
	wait->Unlock();
	// Without pulses the stripes stand still, so rows read one after another belong to the same
	// picture.
	wait->SetPulseRate(0);
	Show(wait);

	// Turns 23 pixels of a row into letters: w for white, g for the green with 185, ? for anything
	// else. The columns start at 7 to stay clear of the pole's edge at 5.
	auto row = [&](int32 y) {
		std::string pixels;
		for (int32 x = 7; x < 30; x++) {
			rgb_color c = kit::test::PixelAt(wait, x, y);
			pixels += c.red == 254 ? 'w' : c.green == 185 ? 'g' : '?';
		}
		return pixels;
	};
	std::string before = row(10);
	EXPECT_EQ(before.find('?'), std::string::npos) << before;
	EXPECT_NE(before.find('w'), std::string::npos);
	EXPECT_NE(before.find('g'), std::string::npos);
	// Neighbouring rows differ because the stripes slant.
	EXPECT_NE(row(11), before);
	rgb_color ring = kit::test::PixelAt(wait, 5, 10);
	// Either of two edge colours is accepted, a dark green or a mid grey.
	EXPECT_TRUE((ring.red == 0 && ring.green == 92 && ring.blue == 28) ||
	            (ring.red == 127 && ring.green == 127 && ring.blue == 127));

	wait->Lock();
	// Called by hand under the lock, as the window's thread would do it, to get exactly one step.
	pole->Pulse();
	wait->Unlock();
	ASSERT_TRUE(kit::test::Sync(wait));
	// Each row of stripes moved down by one.
	EXPECT_EQ(row(11), before);

	// At its own pulse the pole keeps moving.
	wait->SetPulseRate(100000);
	std::string moved = row(10);
	bool moving = false;
	// At a pulse every 100000 microseconds, the 3 seconds of this loop leave room for about 30
	// steps; one change is enough.
	for (int i = 0; i < 300 && !moving; i++) {
		snooze(10000);
		moving = row(10) != moved;
	}
	EXPECT_TRUE(moving);
	Quit(wait, messenger);
}

} // namespace
