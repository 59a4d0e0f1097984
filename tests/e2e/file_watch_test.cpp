// Files open in Vorn that another program changes or removes: an unchanged
// document is read again with its caret on its line, a changed one asks, and
// a removed file leaves its document to be saved.
#include "tests/e2e/VornDesktop.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using namespace e2e;

class FileWatchE2ETest : public VornTest {
protected:
	// Opens the file in the running vorn, as a second start hands it over.
	void Open(const std::string& path)
	{
		ASSERT_EQ(RunProcess({std::string(VORN_BINARY_DIR) + "/vorn", path}), 0);
		Pause();
		Click(Origin(editor) + Point{400, 60});
	}

	// Another program writes the file anew.
	void WriteElsewhere(const std::string& path, const std::string& text)
	{
		ASSERT_EQ(RunProcess({"sh", "-c", "printf '%s' \"$1\" > \"$2\"", "sh", text, path}), 0);
	}

	bool SavedAs(const std::string& path, const std::string& text)
	{
		Key("alt+s");
		return WaitUntil([&] { return ReadFile(path) == text; });
	}

	// The editor window and, while one shows, an alert: both are titled Vorn.
	bool AlertShows() { return Windows("Vorn").size() >= 2; }

	// A button of the alert: x from its left edge, or from its right one
	// when negative.
	void ClickAlertButton(int x)
	{
		std::vector<std::string> windows = Windows("Vorn");
		ASSERT_GE(windows.size(), 2u);
		std::string alert = windows[0] == editor ? windows[1] : windows[0];
		Point size = Size(alert);
		Click(Origin(alert) + Point{x >= 0 ? x : size.x + x, size.y - 20});
	}

	// The watcher looks a quarter of a second after a change; give it that
	// and the reading time.
	static void Settle() { std::this_thread::sleep_for(std::chrono::milliseconds(1200)); }
};

TEST_F(FileWatchE2ETest, ChangesAndRemovalByAnotherProgram)
{
	std::string path = home + "/watched.cpp";
	WriteElsewhere(path, "a\nb\nc\nd\n");
	Open(path);
	Key("alt+comma");
	Type("3");
	Key("Return");

	// Unchanged in Vorn: read again, the caret still on line 3.
	WriteElsewhere(path, "one\ntwo\nthree\nfour\nfive\n");
	Settle();
	Shot("file_watch_reloaded.png");
	Type("X");
	EXPECT_TRUE(SavedAs(path, "one\ntwo\nXthree\nfour\nfive\n")) << ReadFile(path);

	// Changed in Vorn too: the question; Keep mine keeps the document's text
	// and the next save writes it without asking again.
	Type("Y");
	WriteElsewhere(path, "other\n");
	ASSERT_TRUE(WaitUntil([&] { return AlertShows(); }));
	Shot("file_watch_question.png");
	ClickAlertButton(-70);
	ASSERT_TRUE(WaitUntil([&] { return !AlertShows(); }));
	EXPECT_TRUE(SavedAs(path, "one\ntwo\nXYthree\nfour\nfive\n")) << ReadFile(path);

	// Reload and lose the changes: the other program's text comes in.
	Type("Z");
	WriteElsewhere(path, "fresh\nlines\n");
	ASSERT_TRUE(WaitUntil([&] { return AlertShows(); }));
	ClickAlertButton(150);
	ASSERT_TRUE(WaitUntil([&] { return !AlertShows(); }));
	Pause();
	Type("W");
	EXPECT_TRUE(SavedAs(path, "fresh\nlinesW\n") || SavedAs(path, "fresh\nlines\nW"))
	    << ReadFile(path);

	// Removed: the document holds the only copy, so quitting asks.
	ASSERT_EQ(unlink(path.c_str()), 0);
	Settle();
	Key("alt+q");
	EXPECT_FALSE(WaitForWindow("Quitting Alert").empty()) << "quit without a question";
	Shot("file_watch_removed_quit.png");
}

} // namespace
