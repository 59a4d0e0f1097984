/*
 * Runs a greprunner over real files in a temporary folder and compares the listing it sends back.
 * The runner's messages go to a Collector, a looper with a thread of its own, which gathers text
 * and match counts under a mutex until the done message arrives. The test thread waits for that
 * message before it reads those fields without the lock. A test that searches twice has to call
 * Reset in between, or the second wait returns at once with the first search's text still there.
 */
#include "search/greprunner.h"

#include "search/SearchCodes.h"

#include <Looper.h>
#include <Message.h>

#include "tests/search/HangingGrep.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Collects what a runner sends until it is done.
class Collector : public BLooper {
public:
	Collector() : BLooper("collector") {}

	void MessageReceived(BMessage* message) override
	{
		std::lock_guard<std::mutex> lock(fLock);
		if (message->what == GREP_RESULTS_MSG) {
			// Results are appended, so the listing may arrive in one message or in many.
			text += message->GetString("text", "");
			matches += message->GetInt32("matches", 0);
		} else if (message->what == GREP_DONE_MSG) {
			done = true;
			stopped = message->GetBool("stopped", false);
			fChanged.notify_all();
		}
	}

	bool WaitDone()
	{
		std::unique_lock<std::mutex> lock(fLock);
		// The predicate is tested before waiting, so a done message that came earlier is not
		// missed. After 60 seconds without one the answer is false.
		return fChanged.wait_for(lock, std::chrono::seconds(60), [this] { return done; });
	}

	void Reset()
	{
		std::lock_guard<std::mutex> lock(fLock);
		text.clear();
		matches = 0;
		done = false;
	}

	std::string text;
	int32 matches = 0;
	bool done = false;
	bool stopped = false;

private:
	std::mutex fLock;
	std::condition_variable fChanged;
};

class GrepRunner : public ::testing::Test {
protected:
	void SetUp() override
	{
		// A writable array is needed, as mkdtemp puts the chosen name in place of the X's.
		char pattern[] = "/tmp/vorn-grepXXXXXX";
		ASSERT_NE(mkdtemp(pattern), nullptr);
		folder = pattern;
		collector = new Collector;
		collector->Run();
	}

	void TearDown() override
	{
		// Quit must be called with the looper locked, and it also frees the looper, which is why
		// there is no delete.
		collector->Lock();
		collector->Quit();
		fs::remove_all(folder);
	}

	void Write(const std::string& name, const std::string& text)
	{
		fs::create_directories(fs::path(folder + "/" + name).parent_path());
		std::ofstream(folder + "/" + name) << text;
	}

	// Runs a search to its end and answers what was listed.
	std::string Search(const char* text, bool subfolders = false, bool ignoreCase = false,
	                   bool entireWord = false)
	{
		// The runner is a local, so the wait below also keeps it alive until its last message has
		// been handled.
		greprunner::Query query;
		query.text = text;
		query.folder = folder.c_str();
		query.subfolders = subfolders;
		query.ignoreCase = ignoreCase;
		query.entireWord = entireWord;
		greprunner runner(query, BMessenger(collector), 7);
		EXPECT_EQ(runner.Start(), B_OK);
		EXPECT_TRUE(collector->WaitDone());
		return collector->text;
	}

	std::string folder;
	Collector* collector = nullptr;
};

TEST(GrepArguments, OptionsInOrderThenPatternAndPathAfterTheirMarkers)
{
	// Pattern and path are both chosen to look like options. "-e" makes grep take "-v" as the
	// pattern, and "--" ends the options so that "-p" is read as a file name.
	struct Case {
		bool ignoreCase, entireWord;
		std::vector<std::string> expected;
	} cases[] = {
	    {false, false, {"grep", "-h", "-n", "--line-buffered", "-e", "-v", "--", "-p"}},
	    {true, false, {"grep", "-h", "-n", "-i", "--line-buffered", "-e", "-v", "--", "-p"}},
	    {false, true, {"grep", "-h", "-n", "-w", "--line-buffered", "-e", "-v", "--", "-p"}},
	    {true, true, {"grep", "-h", "-n", "-i", "-w", "--line-buffered", "-e", "-v", "--", "-p"}},
	};
	for (const Case& c : cases) {
		greprunner::Query query;
		query.text = "-v";
		query.ignoreCase = c.ignoreCase;
		query.entireWord = c.entireWord;
		EXPECT_EQ(greprunner::Arguments(query, "-p"), c.expected);
	}
}

TEST_F(GrepRunner, ListsTheFileThenEachMatchWithItsLineNumber)
{
	Write("a.cpp", "one ab\ntwo\nthree ab\nab four\n");
	EXPECT_EQ(Search("ab"), "a.cpp\n\t1:one ab\n\t3:three ab\n\t4:ab four\n");
	EXPECT_EQ(collector->matches, 3);
	EXPECT_FALSE(collector->stopped);
}

TEST_F(GrepRunner, FileWithoutMatchesIsListedByNameOnly)
{
	Write("none.txt", "nothing here\n");
	EXPECT_EQ(Search("absent"), "none.txt\n");
	EXPECT_EQ(collector->matches, 0);
}

TEST_F(GrepRunner, HostileQueriesAreSearchedLiterally)
{
	const char* queries[] = {"-e x; rm -rf ~", "-v", "$(id)", "it's \"q\"", "--help", "a b"};
	Write("sentinel", "keep\n");
	std::string lines = "before\n";
	for (const char* query : queries)
		lines += std::string(query) + "\n";
	Write("q.txt", lines);
	for (size_t i = 0; i < sizeof queries / sizeof queries[0]; i++) {
		collector->Reset();
		std::string listed = Search(queries[i]);
		EXPECT_NE(listed.find("\t" + std::to_string(i + 2) + ":" + queries[i] + "\n"),
		          std::string::npos)
		    << queries[i] << " gave " << listed;
		EXPECT_EQ(collector->matches, 1) << queries[i];
	}
	EXPECT_TRUE(fs::exists(folder + "/sentinel"));
}

TEST_F(GrepRunner, LongLineIsOneMatch)
{
	// The first line is 5006 bytes long. It has to come back whole and be counted once, however
	// many reads it takes.
	std::string line(5000, 'x');
	line += "needle";
	Write("long.txt", line + "\nshort needle\n");
	EXPECT_EQ(Search("needle"), "long.txt\n\t1:" + line + "\n\t2:short needle\n");
	EXPECT_EQ(collector->matches, 2);
}

TEST_F(GrepRunner, OnlyRegularFilesReachGrep)
{
	Write("plain.txt", "match\n");
	// Opening a fifo that has no writer blocks, so a grep started on one would hang until the wait
	// ran out.
	ASSERT_EQ(mkfifo((folder + "/fifo").c_str(), 0600), 0);
	fs::create_directory(folder + "/sub");
	ASSERT_EQ(mkfifo((folder + "/sub/fifo").c_str(), 0600), 0);
	fs::create_symlink(folder + "/fifo", folder + "/link-to-fifo");
	// Even a link to a regular file is left out, or the same match would be listed twice.
	fs::create_symlink(folder + "/plain.txt", folder + "/link-to-file");
	EXPECT_EQ(Search("match", true), "plain.txt\n\t1:match\n");
}

TEST_F(GrepRunner, SubfoldersOneLevelDeepWhenAsked)
{
	Write("top.txt", "hit\n");
	Write("one/mid.txt", "hit\n");
	Write("one/two/deep.txt", "hit\n");
	std::string flat = Search("hit");
	EXPECT_EQ(flat, "top.txt\n\t1:hit\n");

	collector->Reset();
	std::string nested = Search("hit", true);
	// Each block is looked for separately, so the test does not depend on whether the top folder
	// or the subfolder is listed first.
	EXPECT_NE(nested.find("top.txt\n\t1:hit\n"), std::string::npos);
	EXPECT_NE(nested.find("mid.txt\n\t1:hit\n"), std::string::npos);
	EXPECT_EQ(nested.find("deep.txt"), std::string::npos);
}

TEST_F(GrepRunner, CaseAndWordOptionsReachGrep)
{
	Write("w.txt", "Abc\nabcd\nabc\n");
	EXPECT_EQ(Search("abc", false, true, true), "w.txt\n\t1:Abc\n\t3:abc\n");
}

TEST_F(GrepRunner, MissingFolderEndsWithNothing)
{
	folder += "/absent";
	EXPECT_EQ(Search("anything"), "");
	// "/absent" has 7 characters. Cutting them off again lets TearDown remove the real folder.
	folder.resize(folder.size() - 7);
}

// A grep that never answers: stopping ends the search at once.
TEST_F(GrepRunner, StopEndsAHangingGrep)
{
	Write("a.txt", "x\n");
	Write("b.txt", "x\n");
	// This adds a "bin" folder inside the searched one, which does no harm as the query leaves
	// subfolders off.
	auto grep = std::make_unique<HangingGrep>(folder);

	greprunner::Query query;
	query.text = "x";
	query.folder = folder.c_str();
	greprunner runner(query, BMessenger(collector), 1);
	ASSERT_EQ(runner.Start(), B_OK);
	runner.Stop();
	grep.reset();
	EXPECT_TRUE(collector->WaitDone());
	EXPECT_TRUE(collector->stopped);
	EXPECT_EQ(collector->matches, 0);
	// A tab starts each match line, so this allows file names that were listed before the stop but
	// no matches.
	EXPECT_EQ(collector->text.find('\t'), std::string::npos);
}

// Files are listed in the order of the folder, whichever grep ends first.
TEST_F(GrepRunner, ManyFilesKeepTheFolderOrder)
{
	for (int i = 0; i < 60; i++)
		Write("f" + std::to_string(i), "x " + std::to_string(i) + "\n");
	std::string listed = Search("x");
	std::string expected;
	DIR* dir = opendir(folder.c_str());
	// The expected text is built from readdir itself, as its order is not sorted but stays the
	// same while the folder is unchanged. Dropping the "f" gives the number in the file: "f12"
	// holds "x 12".
	while (dirent* entry = readdir(dir)) {
		std::string name = entry->d_name;
		if (name != "." && name != "..")
			expected += name + "\n\t1:x " + name.substr(1) + "\n";
	}
	closedir(dir);
	EXPECT_EQ(listed, expected);
	EXPECT_EQ(collector->matches, 60);
}

} // namespace
