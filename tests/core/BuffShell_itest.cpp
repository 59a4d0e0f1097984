// Shell documents running real commands through /bin/sh.
#include "tests/core/DocHarness.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

namespace {

using harness::Command;
using harness::FakeWindow;
using harness::RunningDoc;
using harness::Text;
using harness::TextCommand;

bool EndsWith(const std::string& text, const std::string& end)
{
	return text.size() >= end.size() &&
	       text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Whether a process of that name has started in a process group. A signal
// sent while the shell is still starting the command may be taken by the
// shell's own handler in the forked child, so the tests wait for the command.
bool RunsInGroup(pid_t group, const std::string& name = "")
{
	for (const auto& item : std::filesystem::directory_iterator("/proc")) {
		std::string pid = item.path().filename().string();
		if (pid.find_first_not_of("0123456789") != std::string::npos)
			continue;
		std::ifstream in(item.path() / "stat");
		std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
		size_t open = stat.find('('), close = stat.rfind(')');
		if (open == std::string::npos || close == std::string::npos)
			continue;
		std::istringstream rest(stat.substr(close + 2));
		std::string state;
		long parent, pgrp;
		rest >> state >> parent >> pgrp;
		// Killed processes whose parent is gone may linger as zombies.
		if (pgrp == group && state != "Z" &&
		    (name.empty() || stat.substr(open + 1, close - open - 1) == name))
			return true;
	}
	return false;
}

class ShellTest : public harness::DocTest {
protected:
	void SetUp() override
	{
		harness::DocTest::SetUp();
		fDoc = new RunningDoc;
		fBuff = fDoc->buff;
		fBuff->Lock();
		fBuff->shell = 1;
		fBuff->Unlock();
		fBuff->Register(&fWindow.stats);
	}

	void TearDown() override
	{
		delete fDoc;
		harness::DocTest::TearDown();
	}

	void Send(BMessage message)
	{
		message.AddPointer("JWin", fWindow.looper);
		fDoc->Post(message);
		fDoc->Sync(fWindow.looper);
	}

	// Types a line and presses Enter at its end.
	void Run(const std::string& line, const std::string& after = "\n")
	{
		fBuff->Lock();
		long start = fBuff->Size() - 1;
		fBuff->MoveTo(DEFAULT_CURSOR, start);
		fBuff->AddChar(DEFAULT_CURSOR, (line + after).data(), line.size() + after.size(), 0);
		fBuff->MoveTo(DEFAULT_CURSOR, start + line.size());
		fBuff->Unlock();
		Send(Command(NEWLINE_MSG));
	}

	bool Idle()
	{
		fBuff->Lock();
		bool idle = fBuff->child == 0 && fBuff->reader == 0;
		fBuff->Unlock();
		return idle;
	}

	void WaitIdle()
	{
		fDoc->WaitFor([this](const std::string&) { return Idle(); });
	}

	RunningDoc* fDoc = NULL;
	Buff* fBuff = NULL;
	FakeWindow fWindow;
};

TEST_F(ShellTest, EchoInsertsItsOutputAndACompletionLine)
{
	Run("$ echo hi");
	WaitIdle();
	EXPECT_EQ(Text(fBuff), "$ echo hi\nhi\n  Execution Complete.\n");
	EXPECT_EQ(Beeps(), 0);
	fBuff->Lock();
	EXPECT_EQ(fBuff->Pos(DEFAULT_CURSOR), 10) << "the caret stays on the command line";
	fBuff->Unlock();
}

TEST_F(ShellTest, StatusLinesReportTheExitCode)
{
	struct Case {
		const char* command;
		const char* status;
		int beeps;
	};
	const Case cases[] = {
	    {"$ true", "  Execution Complete.\n", 0},
	    {"$ exit 1", "  Return Code=1\n", 1},
	    {"$ exit 255", "  Return Code=255(0xff)\n", 1},
	    {"$ exit 10", "  Return Code=10(0xa)\n", 1},
	    {"$ no-such-command-here 2>/dev/null", "  Return Code=127(0x7f)\n", 1},
	};
	for (const Case& c : cases) {
		DocAlerts::ClearEvents();
		Run(c.command);
		WaitIdle();
		EXPECT_TRUE(EndsWith(Text(fBuff), c.status)) << Text(fBuff);
		EXPECT_EQ(Beeps(), c.beeps) << c.command;
	}
}

TEST_F(ShellTest, OutputAndErrorsArriveInOrder)
{
	Run("$ echo one; echo two >&2; echo three");
	WaitIdle();
	EXPECT_EQ(Text(fBuff), "$ echo one; echo two >&2; echo three\none\ntwo\nthree\n"
	                       "  Execution Complete.\n");
}

// The output of a command on the last line, with no line end, starts on a
// line of its own, and the caret stays on the command.
TEST_F(ShellTest, LastLineWithoutLineEndGetsOneBeforeTheOutput)
{
	Run("$ echo hi", "");
	WaitIdle();
	EXPECT_EQ(Text(fBuff), "$ echo hi\nhi\n  Execution Complete.\n");
	fBuff->Lock();
	EXPECT_EQ(fBuff->Pos(DEFAULT_CURSOR), 10);
	fBuff->Unlock();
}

TEST_F(ShellTest, LinesWithoutDollarGetANewline)
{
	Run("ls");
	EXPECT_EQ(Text(fBuff), "ls\n\n");
	EXPECT_TRUE(Idle());
}

TEST_F(ShellTest, LargeOutputArrivesInSeveralUndoSteps)
{
	Run("$ head -c 102400 /dev/zero | tr '\\000' a");
	WaitIdle();
	std::string text = Text(fBuff);
	EXPECT_TRUE(text == "$ head -c 102400 /dev/zero | tr '\\000' a\n" + std::string(102400, 'a') +
	                        "  Execution Complete.\n")
	    << "the output has no newline of its own";
	std::vector<harness::Notice> notices = fWindow.Notices(true);
	EXPECT_GE(notices.size(), 5u) << "four chunks of output and the status line";

	// Each chunk is its own step: undoing removes the status line, then the
	// output piece by piece.
	int steps = 0;
	while (Text(fBuff).find('a') != std::string::npos && steps < 1000) {
		Send(Command(UNDO_MSG));
		steps++;
	}
	EXPECT_GE(steps, 5);
}

TEST_F(ShellTest, InterruptEndsTheWholeCommandGroup)
{
	Run("$ sleep 30; echo after");
	fBuff->Lock();
	pid_t group = fBuff->child;
	fBuff->Unlock();
	ASSERT_GT(group, 0);
	EXPECT_EQ(kill(-group, 0), 0) << "running in a group of its own";
	fDoc->WaitFor([group](const std::string&) { return RunsInGroup(group, "sleep"); });
	Send(Command(INTERRUPT_MSG));
	WaitIdle();
	std::string text = Text(fBuff);
	EXPECT_TRUE(EndsWith(text, "  Return Code=130(0x82)\n")) << text;
	EXPECT_EQ(text.find("\nafter\n"), std::string::npos) << text;
	EXPECT_EQ(kill(-group, 0), -1) << "nothing of the group is left";
	EXPECT_EQ(errno, ESRCH);
}

TEST_F(ShellTest, TerminateEndsTheCommand)
{
	Run("$ sleep 30");
	fBuff->Lock();
	pid_t group = fBuff->child;
	fBuff->Unlock();
	fDoc->WaitFor([group](const std::string&) { return RunsInGroup(group, "sleep"); });
	Send(Command(TERMINATE_MSG));
	WaitIdle();
	EXPECT_TRUE(EndsWith(Text(fBuff), "  Return Code=143(0x8f)\n")) << Text(fBuff);
}

TEST_F(ShellTest, InterruptWhenIdleDoesNothing)
{
	Run("$ true");
	WaitIdle();
	std::string before = Text(fBuff);
	Send(Command(INTERRUPT_MSG));
	EXPECT_EQ(Text(fBuff), before);
}

TEST_F(ShellTest, TypingWhileOutputStreams)
{
	Run("$ for i in 1 2 3 4 5; do echo $i; sleep 0.05; done");
	for (const char* key : {"x", "y", "z"})
		Send(TextCommand(TYPE_TEXT_MSG, key));
	WaitIdle();
	EXPECT_EQ(Text(fBuff), "$ for i in 1 2 3 4 5; do echo $i; sleep 0.05; donexyz\n1\n2\n3\n4\n5\n"
	                       "  Execution Complete.\n");
}

TEST_F(ShellTest, SecondCommandWhileOneRunsIsRefused)
{
	harness::TempDir dir;
	std::string gate = dir.File("gate");
	Run("$ while [ ! -e " + gate + " ]; do sleep 0.01; done; echo first");
	Run("$ echo second");
	EXPECT_EQ(Beeps(), 1);
	FILE* open = fopen(gate.c_str(), "w");
	ASSERT_NE(open, nullptr);
	fclose(open);
	WaitIdle();
	std::string text = Text(fBuff);
	// The running command's output mark sat at the end of the text, where the
	// second line was typed, so its output follows the refusal.
	EXPECT_EQ(text, "$ while [ ! -e " + gate +
	                    " ]; do sleep 0.01; done; echo first\n"
	                    "$ echo second\n  Busy: wait for the running command to end.\n"
	                    "first\n  Execution Complete.\n");
}

TEST_F(ShellTest, NoPipeIsReportedAndTheDocumentCarriesOn)
{
#ifdef __SANITIZE_ADDRESS__
	// The sanitizer runtime makes pipes of its own to check memory; with no
	// descriptor free it reports errors that are not there.
	GTEST_SKIP() << "needs free descriptors under the sanitizers";
#endif
	struct rlimit saved;
	getrlimit(RLIMIT_NOFILE, &saved);
	// No descriptor below the limit is free, so no pipe can be made.
	int lowestFree = dup(0);
	ASSERT_GE(lowestFree, 0);
	close(lowestFree);
	struct rlimit none = saved;
	none.rlim_cur = lowestFree;
	ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &none), 0);
	fBuff->Lock();
	fBuff->AddChar(DEFAULT_CURSOR, "$ echo hi\n", 10, 0);
	fBuff->MoveTo(DEFAULT_CURSOR, 10);
	BMessage enter = Command(NEWLINE_MSG);
	fBuff->MessageReceived2(&enter);
	fBuff->Unlock();
	setrlimit(RLIMIT_NOFILE, &saved);
	EXPECT_EQ(Text(fBuff), "$ echo hi\n  No pipe: the command was not run.\n");
	EXPECT_EQ(Beeps(), 1);
	EXPECT_TRUE(Idle());
	Run("$ echo again");
	WaitIdle();
	EXPECT_TRUE(EndsWith(Text(fBuff), "again\n  Execution Complete.\n"));
}

TEST_F(ShellTest, ClosingTheDocumentEndsItsCommand)
{
	Run("$ sleep 30");
	fBuff->Lock();
	pid_t group = fBuff->child;
	fBuff->Unlock();
	ASSERT_GT(group, 0);
	fDoc->WaitFor([group](const std::string&) { return RunsInGroup(group, "sleep"); });
	delete fDoc;
	fDoc = NULL;
	for (int i = 0; i < 5000 && RunsInGroup(group); i++)
		snooze(1000);
	EXPECT_FALSE(RunsInGroup(group)) << "the command went with its document";
}

} // namespace

namespace {

// The output pipe of a command is closed once when its document closes: a
// descriptor that another thread opens in the meantime, and that reuses the
// pipe's number, stays open.
TEST_F(ShellTest, ClosingTheDocumentClosesThePipeOnce)
{
	Run("$ sleep 30");
	fBuff->Lock();
	const int pipe = fBuff->pipeRead;
	pid_t group = fBuff->child;
	fBuff->Unlock();
	ASSERT_GT(pipe, 2);
	fDoc->WaitFor([group](const std::string&) { return RunsInGroup(group, "sleep"); });

	// Take every free number up to the pipe's, so that the pipe's number is
	// the next one handed out once it is closed.
	std::vector<int> held;
	for (;;) {
		int fd = open("/dev/null", O_RDONLY | O_CLOEXEC);
		ASSERT_GE(fd, 0);
		if (fd > pipe) {
			close(fd);
			break;
		}
		held.push_back(fd);
	}
	std::atomic<bool> stop(false);
	std::atomic<int> caught(-1);
	std::thread taker([&] {
		while (!stop && caught < 0) {
			int fd = open("/dev/null", O_RDONLY | O_CLOEXEC);
			if (fd == pipe)
				caught = fd;
			else if (fd >= 0)
				close(fd);
		}
	});
	delete fDoc;
	fDoc = NULL;
	stop = true;
	taker.join();
	if (caught >= 0) {
		EXPECT_NE(fcntl(caught, F_GETFD), -1) << "the pipe's number was closed a second time";
		close(caught);
	}
	for (int fd : held)
		close(fd);
}

} // namespace

namespace {

// A command line is run as typed or not at all: cut short, "rm -r a/b/c"
// could become "rm -r a/".
TEST_F(ShellTest, LongCommandLinesRunWholeOrNotAtAll)
{
	const std::string words(300, 'w');
	Run("$ echo " + words + " end");
	WaitIdle();
	EXPECT_EQ(Text(fBuff), "$ echo " + words + " end\n" + words + " end\n  Execution Complete.\n");

	fBuff->Lock();
	fBuff->Remove(1, fBuff->Size() - 1);
	fBuff->Unlock();
	const std::string huge(40000, 'h');
	int32 beeps = Beeps();
	Run("$ echo " + huge);
	WaitIdle();
	EXPECT_EQ(Beeps(), beeps + 1);
	EXPECT_EQ(Text(fBuff), "$ echo " + huge + "\n  Line too long: the command was not run.\n");
}

} // namespace

namespace {

// A NUL would end the command early: "rm -r a\0/b" would run as "rm -r a".
TEST_F(ShellTest, LinesWithANulAreNotRun)
{
	const struct {
		const char* what;
		std::string line;
	} cases[] = {
	    {"within the first 200 bytes", std::string("$ echo gone\0 more", 17)},
	    {"far along the line", "$ echo " + std::string(300, 'w') + std::string("\0x", 2)},
	};
	for (const auto& c : cases) {
		SCOPED_TRACE(c.what);
		fBuff->Lock();
		fBuff->Remove(1, fBuff->Size() - 1);
		fBuff->Unlock();
		int32 beeps = Beeps();
		Run(c.line);
		WaitIdle();
		EXPECT_EQ(Beeps(), beeps + 1);
		EXPECT_TRUE(Text(fBuff) == c.line + "\n  Line holds a NUL byte: the command was not run.\n")
		    << Text(fBuff);
	}
}

// Each document closed while its command runs leaves no zombie behind.
TEST_F(ShellTest, ClosingDocumentsDuringCommandsReapsEveryChild)
{
	delete fDoc;
	fDoc = NULL;
	while (waitpid(-1, NULL, WNOHANG) > 0) {
	}
	FakeWindow window;
	for (int i = 0; i < 100; i++) {
		RunningDoc* doc = new RunningDoc;
		doc->buff->Lock();
		doc->buff->shell = 1;
		doc->buff->AddChar(DEFAULT_CURSOR, "$ sleep 30\n", 11, 0);
		doc->buff->MoveTo(DEFAULT_CURSOR, 11);
		doc->buff->Unlock();
		BMessage enter = Command(NEWLINE_MSG);
		enter.AddPointer("JWin", window.looper);
		doc->Post(enter);
		if (i % 2 == 0)
			doc->Sync(window.looper);
		delete doc;
	}
	// Whatever is still a child of this process after the documents are gone
	// was left for nobody to reap.
	int zombies = 0;
	for (int i = 0; i < 2000; i++) {
		pid_t pid = waitpid(-1, NULL, WNOHANG);
		if (pid > 0)
			zombies++;
		else if (pid < 0 && errno == ECHILD)
			break;
		else
			snooze(1000);
	}
	EXPECT_EQ(zombies, 0);
}

} // namespace
