// File panels, headless: what they list, the replies of open and save panels,
// B_CANCEL whenever they close, node flavours and ref filters.
#include <AppDefs.h>
#include <Entry.h>
#include <FilePanel.h>
#include <Looper.h>
#include <Message.h>
#include <Node.h>
#include <Path.h>
#include <Window.h>

#include "platform/app/AppHooks.h"
#include "platform/display/headless/TestSupport.h"
#include "platform/interface/AlertTesting.h"
#include "platform/tracker/FilePanelTesting.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A looper that keeps copies of what it receives.
class Recorder : public BLooper {
public:
	Recorder() : BLooper("recorder") {}

	// Runs in the looper's thread while the test reads from its own, hence the lock. The message
	// is stored as a copy because the looper deletes the original after dispatching it.
	void MessageReceived(BMessage* message) override
	{
		std::lock_guard<std::mutex> lock(fLock);
		fMessages.push_back(*message);
		fChanged.notify_all();
	}

	// Waits for at least count messages; false when they do not come.
	bool WaitFor(size_t count)
	{
		std::unique_lock<std::mutex> lock(fLock);
		// The predicate is checked before sleeping, so messages that arrived earlier count too.
		// The count is a total since the recorder was created, not the number of new messages, so
		// callers add what they have already seen.
		return fChanged.wait_for(lock, std::chrono::seconds(5),
		                         [&] { return fMessages.size() >= count; });
	}

	// Hands out a snapshot, so a test can inspect messages without holding the lock; later
	// arrivals need another call.
	std::vector<BMessage> Messages()
	{
		std::lock_guard<std::mutex> lock(fLock);
		return fMessages;
	}

private:
	std::mutex fLock;
	std::condition_variable fChanged;
	std::vector<BMessage> fMessages;
};

// A missing ref or an unusable path gives an empty string, so a comparison with the expected path
// fails and shows the difference.
std::string PathOf(const BMessage& message, const char* field, int32 index = 0)
{
	entry_ref ref;
	if (message.FindRef(field, index, &ref) != B_OK)
		return "";
	BPath path(&ref);
	return path.InitCheck() == B_OK ? path.Path() : "";
}

// Tries index 0, 1, 2 and so on until FindRef() fails; the index of the first failure is the
// count.
int32 CountRefs(const BMessage& message, const char* field)
{
	int32 count = 0;
	entry_ref ref;
	while (message.FindRef(field, count, &ref) == B_OK)
		count++;
	return count;
}

// Gives each test its own folder with five visible entries and one hidden one, plus a running
// Recorder as the panels' target. Tests may change the folder freely, since it is built anew
// before each of them and removed afterwards.
class FilePanelTest : public ::testing::Test {
protected:
	static void SetUpTestSuite() { kit::test::UseHeadless(); }

	void SetUp() override
	{
		// mkdtemp() replaces the X's in place, so it needs a writable, terminated copy of the
		// template.
		std::string base = fs::temp_directory_path() / "vorn-panel-XXXXXX";
		std::vector<char> name(base.begin(), base.end());
		name.push_back('\0');
		ASSERT_NE(mkdtemp(name.data()), nullptr);
		// Resolves links in the temporary folder's path, so that later comparisons use one
		// spelling of it.
		fDir = fs::canonical(name.data()).string();
		Touch("alpha.txt", "alpha\n");
		Touch("Beta.cpp", "int main() { return 0; }\n");
		Touch("gamma.png", "\x89PNG\r\n\x1a\n");
		Touch(".hidden", "secret\n");
		// The folder must exist before inner.h is written, as opening an output stream creates no
		// folders.
		fs::create_directory(fDir + "/sub");
		Touch("sub/inner.h", "#pragma once\n");
		fs::create_symlink(fDir + "/alpha.txt", fDir + "/link.txt");

		fRecorder = new Recorder();
		fRecorder->Run();
		fTarget = BMessenger(fRecorder);
	}

	void TearDown() override
	{
		// A responder may hold references to locals of the test that has just ended, so it is
		// dropped first.
		kit::SetAlertResponder(nullptr);
		// Quit() requires the looper to be locked. It also deletes the looper, so fRecorder must
		// not be unlocked, deleted or used after it.
		fRecorder->Lock();
		fRecorder->Quit();
		fs::remove_all(fDir);
	}

	// Creates the file or replaces its contents. The temporary stream is closed at the end of the
	// statement, so the text is written out before the next step looks at the folder.
	void Touch(const char* name, const char* text) { std::ofstream(fDir + "/" + name) << text; }

	entry_ref DirRef()
	{
		entry_ref ref;
		EXPECT_EQ(get_ref_for_path(fDir.c_str(), &ref), B_OK);
		return ref;
	}

	// Enter or Escape as the user presses them in the panel.
	void Press(BFilePanel* panel, const char* key)
	{
		kit::test::SendKeyDown(panel->Window(), key);
		ASSERT_TRUE(kit::test::Sync(panel->Window()));
		ASSERT_TRUE(kit::test::Sync(panel->Window()));
	}

	std::string fDir;
	Recorder* fRecorder = nullptr;
	BMessenger fTarget;
};

TEST_F(FilePanelTest, ListsFoldersFirstInNameOrderWithoutHiddenEntries)
{
	entry_ref dir = DirRef();
	BFilePanel panel(B_OPEN_PANEL, &fTarget, &dir);
	EXPECT_EQ(kit::PanelDirectory(&panel), fDir);
	// Case is ignored: Beta.cpp stands between alpha.txt and gamma.png, where plain byte order
	// would put it first. The folder leads although its name would sort last.
	std::vector<std::string> expected = {"sub", "alpha.txt", "Beta.cpp", "gamma.png", "link.txt"};
	EXPECT_EQ(kit::PanelEntries(&panel), expected);
	EXPECT_EQ(panel.PanelMode(), B_OPEN_PANEL);
	EXPECT_FALSE(panel.IsShowing());
	panel.Show();
	EXPECT_TRUE(panel.IsShowing());
	EXPECT_STREQ(panel.Window()->Title(), "Open");
}

// Keeps folders and C++ sources, and remembers the types it was shown.
class SourceFilter : public BRefFilter {
public:
	// Returning true keeps the entry in the list. The type is recorded before the decision, so
	// rejected entries show up in the map as well.
	bool Filter(const entry_ref* ref, BNode* node, struct stat* st, const char* mimeType) override
	{
		types[ref->name] = mimeType;
		EXPECT_NE(node, nullptr);
		EXPECT_NE(st, nullptr);
		return strcmp(mimeType, "application/x-vnd.Be-directory") == 0 ||
		       strcmp(mimeType, "text/x-source-code") == 0;
	}

	std::map<std::string, std::string> types;
};

TEST_F(FilePanelTest, RefFilterDecidesWhatIsListed)
{
	entry_ref dir = DirRef();
	// Declared before the panel and therefore destroyed after it. The panel keeps the plain
	// pointer, as RefFilter() below shows, so the filter has to outlive its use there.
	SourceFilter filter;
	BFilePanel panel(B_OPEN_PANEL, &fTarget, &dir, 0, true, nullptr, &filter);
	std::vector<std::string> expected = {"sub", "Beta.cpp"};
	EXPECT_EQ(kit::PanelEntries(&panel), expected);
	EXPECT_EQ(filter.types["sub"], "application/x-vnd.Be-directory");
	EXPECT_EQ(filter.types["Beta.cpp"], "text/x-source-code");
	// Hidden entries are dropped before the filter is asked. count() is used because operator[]
	// would insert the missing name.
	EXPECT_EQ(filter.types.count(".hidden"), 0u);
	EXPECT_EQ(panel.RefFilter(), &filter);

	panel.SetRefFilter(nullptr);
	EXPECT_EQ(kit::PanelEntries(&panel).size(), 5u);
}

// The same filter in the form of the platform's later headers: the status
// with its creation time.
class FilesOnlyFilter : public BRefFilter {
public:
	bool Filter(const entry_ref* ref, BNode* node, struct stat_beos* st,
	            const char* mimeType) override
	{
		EXPECT_NE(st->st_crtime, 0) << ref->name;
		// Drops "sub" for not being a regular file and gamma.png for its first letter. link.txt is
		// dropped too, although it points to a regular file, so the status describes the link
		// itself and not its target.
		return S_ISREG(st->st_mode) && ref->name[0] != 'g';
	}
};

TEST_F(FilePanelTest, FiltersOfEitherFormDecide)
{
	entry_ref dir = DirRef();
	FilesOnlyFilter filesOnly;
	BFilePanel panel(B_OPEN_PANEL, &fTarget, &dir, 0, true, nullptr, &filesOnly);
	std::vector<std::string> expected = {"alpha.txt", "Beta.cpp"};
	EXPECT_EQ(kit::PanelEntries(&panel), expected);

	// The base class accepts whatever it is shown, so the list is the same as without a filter.
	BRefFilter everything;
	panel.SetRefFilter(&everything);
	EXPECT_EQ(kit::PanelEntries(&panel).size(), 5u);
}

TEST_F(FilePanelTest, QuittingTheApplicationLeavesPanelsToTheirOwners)
{
	// A shown panel does not keep the application from quitting; the
	// panel's owner quits its window when it deletes the panel.
	BFilePanel panel(B_OPEN_PANEL, &fTarget);
	panel.Show();
	BWindow* other = new BWindow(BRect(0, 0, 99, 99), "other", B_TITLED_WINDOW, 0);
	other->Show();
	// The window deletes itself when it quits, so the pointer cannot be used to ask whether it is
	// gone; the messenger can.
	BMessenger otherWindow(other);
	ASSERT_TRUE(kit::GetWindowHooks()->quitAllWindows(false));
	// The window quits in its own thread, so poll for up to 200 times 10 ms, about two seconds,
	// and stop as soon as it is gone.
	for (int i = 0; i < 200 && otherWindow.IsValid(); i++)
		snooze(10000);
	EXPECT_FALSE(otherWindow.IsValid());
	EXPECT_TRUE(panel.IsShowing());
}

TEST_F(FilePanelTest, OpenPanelRepliesWithRefsAndThenCancel)
{
	struct Case {
		const char* name;
		std::vector<std::string> select;
		bool multiple;
		std::vector<std::string> refs;
	};
	// The link case expects the link's own path in the reply, not that of the file it points to.
	const std::vector<Case> cases = {
	    {"one file", {"Beta.cpp"}, false, {"Beta.cpp"}},
	    {"several files", {"alpha.txt", "gamma.png"}, true, {"alpha.txt", "gamma.png"}},
	    {"a link", {"link.txt"}, false, {"link.txt"}},
	};
	// The recorder lives through all the cases, and each adds two messages: the reply at index
	// seen and the B_CANCEL at seen + 1. The third case therefore starts at 4 and waits for a
	// total of 6.
	size_t seen = 0;
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		entry_ref dir = DirRef();
		BFilePanel panel(B_OPEN_PANEL, &fTarget, &dir, B_FILE_NODE, c.multiple);
		panel.Show();
		ASSERT_TRUE(kit::PanelSelect(&panel, c.select));
		Press(&panel, "\n");
		ASSERT_TRUE(fRecorder->WaitFor(seen + 2));
		std::vector<BMessage> messages = fRecorder->Messages();
		const BMessage& reply = messages[seen];
		EXPECT_EQ(reply.what, (uint32)B_REFS_RECEIVED);
		ASSERT_EQ(CountRefs(reply, "refs"), (int32)c.refs.size());
		for (size_t i = 0; i < c.refs.size(); i++)
			EXPECT_EQ(PathOf(reply, "refs", (int32)i), fDir + "/" + c.refs[i]);
		// Hidden when done, and closing sends B_CANCEL.
		const BMessage& cancel = messages[seen + 1];
		EXPECT_EQ(cancel.what, (uint32)B_CANCEL);
		int32 oldWhat = 0;
		EXPECT_EQ(cancel.FindInt32("old_what", &oldWhat), B_OK);
		EXPECT_EQ((uint32)oldWhat, (uint32)B_REFS_RECEIVED);
		// The cancel message carries the address of its panel, which lets a target with several
		// panels tell which one closed.
		void* source = nullptr;
		EXPECT_EQ(cancel.FindPointer("source", &source), B_OK);
		EXPECT_EQ(source, &panel);
		EXPECT_FALSE(panel.IsShowing());
		seen += 2;
	}
}

TEST_F(FilePanelTest, OwnMessageKeepsItsFieldsAndTheCancelNamesIt)
{
	entry_ref dir = DirRef();
	BMessage message('AFEM');
	// The reply is built on the caller's message: its what code and this field must come back with
	// the refs added. The B_CANCEL that follows carries the same code in old_what instead of
	// B_REFS_RECEIVED.
	message.AddString("extra", "kept");
	BFilePanel panel(B_OPEN_PANEL, &fTarget, &dir, B_FILE_NODE, true, &message);
	panel.Show();
	ASSERT_TRUE(kit::PanelOpenEntry(&panel, "alpha.txt"));
	ASSERT_TRUE(fRecorder->WaitFor(2));
	std::vector<BMessage> messages = fRecorder->Messages();
	EXPECT_EQ(messages[0].what, (uint32)'AFEM');
	const char* extra = nullptr;
	EXPECT_EQ(messages[0].FindString("extra", &extra), B_OK);
	EXPECT_STREQ(extra, "kept");
	EXPECT_EQ(PathOf(messages[0], "refs"), fDir + "/alpha.txt");
	int32 oldWhat = 0;
	messages[1].FindInt32("old_what", &oldWhat);
	EXPECT_EQ((uint32)oldWhat, (uint32)'AFEM');
}

TEST_F(FilePanelTest, FoldersOpenByDoubleClickAndTheParentKeyGoesBack)
{
	entry_ref dir = DirRef();
	BFilePanel panel(B_OPEN_PANEL, &fTarget, &dir);
	panel.Show();
	ASSERT_TRUE(kit::PanelOpenEntry(&panel, "sub"));
	// The panel's window does its work in its own thread, so the test waits for it before reading
	// the folder.
	ASSERT_TRUE(kit::test::Sync(panel.Window()));
	EXPECT_EQ(kit::PanelDirectory(&panel), fDir + "/sub");
	EXPECT_EQ(kit::PanelEntries(&panel), std::vector<std::string>{"inner.h"});
	// Opening a folder sends nothing.
	EXPECT_TRUE(fRecorder->Messages().empty());

	kit::test::SendKeyDown(panel.Window(), "\x1e", 0, B_COMMAND_KEY); // Command+Up
	ASSERT_TRUE(kit::test::Sync(panel.Window()));
	EXPECT_EQ(kit::PanelDirectory(&panel), fDir);
	// The folder we came from is selected: Enter opens it again.
	Press(&panel, "\n");
	EXPECT_EQ(kit::PanelDirectory(&panel), fDir + "/sub");

	panel.SetPanelDirectory(fDir.c_str());
	entry_ref now;
	panel.GetPanelDirectory(&now);
	EXPECT_EQ(BPath(&now).Path(), fDir);
	// A path that is no folder changes nothing.
	panel.SetPanelDirectory((fDir + "/alpha.txt").c_str());
	EXPECT_EQ(kit::PanelDirectory(&panel), fDir);
}

TEST_F(FilePanelTest, FolderPanelChoosesFoldersAndShowsFilesDisabled)
{
	entry_ref dir = DirRef();
	BFilePanel panel(B_OPEN_PANEL, &fTarget, &dir, B_DIRECTORY_NODE, false);
	panel.Show();
	// The files are still listed in a folder panel; this helper leaves them out because they
	// cannot be chosen.
	EXPECT_EQ(kit::PanelEnabledEntries(&panel), std::vector<std::string>{"sub"});

	// Nothing selected: the folder shown is the choice.
	EXPECT_TRUE(kit::PanelDefaultEnabled(&panel));
	// Keeps the panel open after a choice. No B_CANCEL then comes between the replies, which is
	// why the second choice is found at index 1.
	panel.SetHideWhenDone(false);
	Press(&panel, "\n");
	ASSERT_TRUE(fRecorder->WaitFor(1));
	EXPECT_EQ(PathOf(fRecorder->Messages()[0], "refs"), fDir);
	EXPECT_TRUE(panel.IsShowing());

	// A selected folder is chosen rather than opened.
	ASSERT_TRUE(kit::PanelSelect(&panel, {"sub"}));
	Press(&panel, "\n");
	ASSERT_TRUE(fRecorder->WaitFor(2));
	EXPECT_EQ(PathOf(fRecorder->Messages()[1], "refs"), fDir + "/sub");
	EXPECT_EQ(kit::PanelDirectory(&panel), fDir);

	// A file cannot be chosen.
	ASSERT_TRUE(kit::PanelSelect(&panel, {"alpha.txt"}));
	ASSERT_TRUE(kit::test::Sync(panel.Window()));
	EXPECT_FALSE(kit::PanelDefaultEnabled(&panel));
}

TEST_F(FilePanelTest, SavePanelRepliesWithDirectoryAndName)
{
	entry_ref dir = DirRef();
	BMessage message(0x17F93);
	BFilePanel panel(B_SAVE_PANEL, &fTarget, &dir, 0, false, &message);
	panel.SetSaveText("project name");
	// The title is set before Show(), which must not put the default one back.
	panel.Window()->SetTitle("Vorn: Select a location to save your project folder");
	panel.Show();
	EXPECT_EQ(kit::PanelName(&panel), "project name");
	EXPECT_STREQ(panel.Window()->Title(), "Vorn: Select a location to save your project folder");
	// Typing replaces the suggested name rather than adding to it, as the reply's "MyApp" shows.
	kit::PanelTypeName(&panel, "MyApp");
	Press(&panel, "\n");
	ASSERT_TRUE(fRecorder->WaitFor(2));
	std::vector<BMessage> messages = fRecorder->Messages();
	EXPECT_EQ(messages[0].what, (uint32)0x17F93);
	// A file still to be saved may not exist, so the reply gives its folder as a ref and its name
	// as a separate string.
	EXPECT_EQ(PathOf(messages[0], "directory"), fDir);
	const char* name = nullptr;
	EXPECT_EQ(messages[0].FindString("name", &name), B_OK);
	EXPECT_STREQ(name, "MyApp");
	EXPECT_EQ(messages[1].what, (uint32)B_CANCEL);
}

TEST_F(FilePanelTest, SavingOverAFileAsksFirst)
{
	struct Case {
		const char* name;
		// Button(1) confirms replacing the file. Escape dismisses the alert, after which the panel
		// stays open and nothing is sent.
		kit::AlertAnswer answer;
		bool sent;
	};
	const Case cases[] = {
	    {"replace", kit::AlertAnswer::Button(1), true},
	    {"cancel by Escape", kit::AlertAnswer::Key(B_ESCAPE), false},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		kit::ClearRecordedAlerts();
		// Answers the alert in place of a user. It refers to the current case, so each round
		// installs a new one, and TearDown() removes the last.
		kit::SetAlertResponder([&](const kit::AlertRecord&) { return c.answer; });
		// Messages from the earlier round stay in the recorder, so this round's are counted from
		// here.
		size_t before = fRecorder->Messages().size();
		entry_ref dir = DirRef();
		BFilePanel panel(B_SAVE_PANEL, &fTarget, &dir);
		panel.Show();
		kit::PanelTypeName(&panel, "alpha.txt");
		Press(&panel, "\n");
		std::vector<kit::AlertRecord> alerts = kit::RecordedAlerts();
		ASSERT_EQ(alerts.size(), 1u);
		EXPECT_NE(alerts[0].text.find("\"alpha.txt\" already exists"), std::string::npos);
		if (c.sent) {
			ASSERT_TRUE(fRecorder->WaitFor(before + 2));
			// With no message of the caller's own, a save panel replies with B_SAVE_REQUESTED.
			EXPECT_EQ(fRecorder->Messages()[before].what, (uint32)B_SAVE_REQUESTED);
		} else {
			ASSERT_TRUE(kit::test::Sync(panel.Window()));
			EXPECT_EQ(fRecorder->Messages().size(), before);
			EXPECT_TRUE(panel.IsShowing());
		}
	}
}

TEST_F(FilePanelTest, TypingAFolderNameInASavePanelOpensIt)
{
	entry_ref dir = DirRef();
	BFilePanel panel(B_SAVE_PANEL, &fTarget, &dir);
	panel.Show();
	// An empty name leaves nothing to save, so the default button is off until something is typed.
	EXPECT_FALSE(kit::PanelDefaultEnabled(&panel));
	kit::PanelTypeName(&panel, "sub");
	ASSERT_TRUE(kit::test::Sync(panel.Window()));
	EXPECT_TRUE(kit::PanelDefaultEnabled(&panel));
	Press(&panel, "\n");
	EXPECT_EQ(kit::PanelDirectory(&panel), fDir + "/sub");
	EXPECT_TRUE(fRecorder->Messages().empty());
	// Choosing a file in the list puts its name in the field.
	ASSERT_TRUE(kit::PanelSelect(&panel, {"inner.h"}));
	ASSERT_TRUE(kit::test::Sync(panel.Window()));
	EXPECT_EQ(kit::PanelName(&panel), "inner.h");
}

TEST_F(FilePanelTest, EveryWayOfClosingSendsCancel)
{
	enum Way { kEscape, kCloseBox, kHide };
	for (Way way : {kEscape, kCloseBox, kHide}) {
		SCOPED_TRACE(way);
		size_t before = fRecorder->Messages().size();
		BFilePanel panel(B_SAVE_PANEL, &fTarget);
		panel.Show();
		if (way == kEscape) {
			Press(&panel, "\x1b");
		} else if (way == kCloseBox) {
			kit::test::SendCloseBox(panel.Window());
			ASSERT_TRUE(kit::test::Sync(panel.Window()));
		} else {
			panel.Hide();
		}
		ASSERT_TRUE(fRecorder->WaitFor(before + 1));
		std::vector<BMessage> messages = fRecorder->Messages();
		// One closing sends one message: neither a second B_CANCEL nor a save request may come
		// with it.
		ASSERT_EQ(messages.size(), before + 1);
		EXPECT_EQ(messages[before].what, (uint32)B_CANCEL);
		int32 oldWhat = 0;
		messages[before].FindInt32("old_what", &oldWhat);
		// The panel has no message of its own, so old_what names the default code of a save panel
		// although nothing was saved.
		EXPECT_EQ((uint32)oldWhat, (uint32)B_SAVE_REQUESTED);
		EXPECT_FALSE(panel.IsShowing());
		// Shown again, the panel works as before.
		panel.Show();
		EXPECT_TRUE(panel.IsShowing());
	}
}

TEST_F(FilePanelTest, GetNextSelectedRefWalksTheSelection)
{
	entry_ref dir = DirRef();
	BFilePanel panel(B_OPEN_PANEL, &fTarget, &dir, 0, true);
	ASSERT_TRUE(kit::PanelSelect(&panel, {"alpha.txt", "Beta.cpp"}));
	// The walk keeps its place inside the panel. Once past the last entry it fails until Rewind()
	// starts it again, as the end of this test shows.
	panel.Rewind();
	entry_ref ref;
	ASSERT_EQ(panel.GetNextSelectedRef(&ref), B_OK);
	EXPECT_STREQ(ref.name, "alpha.txt");
	ASSERT_EQ(panel.GetNextSelectedRef(&ref), B_OK);
	EXPECT_STREQ(ref.name, "Beta.cpp");
	EXPECT_NE(panel.GetNextSelectedRef(&ref), B_OK);
	panel.Rewind();
	EXPECT_EQ(panel.GetNextSelectedRef(&ref), B_OK);
}

TEST_F(FilePanelTest, FilesThatComeAndGoShowWhileThePanelIsOpen)
{
	entry_ref dir = DirRef();
	BFilePanel panel(B_OPEN_PANEL, &fTarget, &dir, 0, true);
	panel.Show();
	ASSERT_TRUE(kit::PanelSelect(&panel, {"alpha.txt", "gamma.png"}));
	Touch("delta.txt", "new\n");
	fs::remove(fDir + "/Beta.cpp");
	std::vector<std::string> expected = {"sub", "alpha.txt", "delta.txt", "gamma.png", "link.txt"};
	// The panel learns of the changes on its own and at a later time, so poll for up to 500 times
	// 10 ms. The check after the loop reports the difference if the list never matches.
	for (int i = 0; i < 500 && kit::PanelEntries(&panel) != expected; i++)
		snooze(10000);
	EXPECT_EQ(kit::PanelEntries(&panel), expected);
	// The selection survives the refresh.
	panel.Rewind();
	entry_ref ref;
	ASSERT_EQ(panel.GetNextSelectedRef(&ref), B_OK);
	EXPECT_STREQ(ref.name, "alpha.txt");
	ASSERT_EQ(panel.GetNextSelectedRef(&ref), B_OK);
	EXPECT_STREQ(ref.name, "gamma.png");
}

TEST_F(FilePanelTest, StartsInTheFolderOfADotRef)
{
	// A document's folder as a ref: the device and folder of the document's
	// file, named ".".
	entry_ref file;
	ASSERT_EQ(get_ref_for_path((fDir + "/sub/inner.h").c_str(), &file), B_OK);
	// inner.h supplies the device and directory of "sub", so the name "." makes the ref mean that
	// folder itself.
	entry_ref dot(file.device, file.directory, ".");
	BFilePanel panel(B_SAVE_PANEL, &fTarget, &dot);
	EXPECT_EQ(kit::PanelDirectory(&panel), fDir + "/sub");
	// Without a folder the panel starts at home.
	BFilePanel home(B_OPEN_PANEL, &fTarget);
	// HOME must be set in the environment of the test, as it supplies the expected path.
	EXPECT_EQ(kit::PanelDirectory(&home), std::string(getenv("HOME")));
}

TEST_F(FilePanelTest, TypingInTheListSelectsByName)
{
	struct Case {
		const char* typed;
		const char* selected;
	};
	// Case does not matter in either direction: "b" finds Beta.cpp and "L" finds link.txt.
	const Case cases[] = {{"g", "gamma.png"}, {"b", "Beta.cpp"}, {"L", "link.txt"}, {"s", "sub"}};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.typed);
		entry_ref dir = DirRef();
		// A new panel for each case starts without a selection or earlier keystrokes that could
		// affect the match.
		BFilePanel panel(B_OPEN_PANEL, &fTarget, &dir, 0, false);
		panel.Show();
		kit::test::SendKeyDown(panel.Window(), c.typed);
		ASSERT_TRUE(kit::test::Sync(panel.Window()));
		panel.Rewind();
		entry_ref ref;
		ASSERT_EQ(panel.GetNextSelectedRef(&ref), B_OK);
		EXPECT_STREQ(ref.name, c.selected);
	}
	// Backspace goes to the enclosing folder.
	entry_ref sub;
	ASSERT_EQ(get_ref_for_path((fDir + "/sub").c_str(), &sub), B_OK);
	BFilePanel panel(B_OPEN_PANEL, &fTarget, &sub);
	panel.Show();
	kit::test::SendKeyDown(panel.Window(), "\x08");
	ASSERT_TRUE(kit::test::Sync(panel.Window()));
	EXPECT_EQ(kit::PanelDirectory(&panel), fDir);
}

} // namespace
