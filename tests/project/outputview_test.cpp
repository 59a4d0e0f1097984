// The build output pane: how output is cut into pieces, what a command's end
// reports, that the pane shows output while the command still runs, and the
// background form that leaves the window free.
#include "project/OutputPieces.h"
#include "project/BuildOutputText.h"
#include "project/outputview.h"

#include <Application.h>
#include <TextView.h>
#include <Window.h>

#include "platform/display/headless/TestSupport.h"
#include "platform/interface/AlertTesting.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// Checks first how output is cut into pieces, feeding each read to OutputPieces and taking what is
// ready before the next. Then it runs real shell commands in a pane whose window has its own
// thread: tests post a line, the window passes it to the pane and keeps the result in atomics, and
// the tests poll those. A kRun line holds the window's thread until the command ends; a kStart
// line returns at once, and kDone brings the status later.
std::vector<std::string> Cut(const std::vector<std::string>& arrivals)
{
	OutputPieces pieces;
	std::vector<std::string> result;
	std::string piece;
	for (const std::string& bytes : arrivals) {
		pieces.Add(bytes.data(), bytes.size());
		while (pieces.Next(&piece))
			result.push_back(piece);
	}
	// The true asks for what is still held back, such as the first bytes of a character that never
	// got its end.
	while (pieces.Next(&piece, true))
		result.push_back(piece);
	return result;
}

TEST(OutputPieces, CutsAfterLineFeedsAndAtTheLimit)
{
	// A piece holds at most 255 bytes, so 600 characters and a line feed come out as 255, 255 and
	// 91. A piece does not wait for its line feed either: "hal" goes out as soon as it is read.
	std::string a255(255, 'a'), b255(255, 'b'), c90(90, 'c');
	const struct {
		const char* what;
		std::vector<std::string> arrivals;
		std::vector<std::string> pieces;
	} cases[] = {
	    {"three lines", {"one\ntwo\nthree\n"}, {"one\n", "two\n", "three\n"}},
	    {"a line in two reads", {"hal", "f line\n"}, {"hal", "f line\n"}},
	    {"600 characters", {a255 + b255 + c90 + "\n"}, {a255, b255, c90 + "\n"}},
	    {"no final line feed", {"tail"}, {"tail"}},
	    {"empty lines", {"\n\n"}, {"\n", "\n"}},
	};
	for (const auto& c : cases)
		EXPECT_EQ(Cut(c.arrivals), c.pieces) << c.what;
}

TEST(OutputPieces, NeverSplitsAUtf8Character)
{
	const std::string e = "\xC3\xA9";            // é, two bytes
	const std::string euro = "\xE2\x82\xAC";     // €, three bytes
	const std::string clef = "\xF0\x9D\x84\x9E"; // 𝄞, four bytes
	// Fillers that put a character across the 255-byte limit: 254 + 2 and 253 + 3 both make 256,
	// 253 + 4 makes 257. The cut then moves back to the start of the character.
	std::string a254(254, 'a'), a253(253, 'a');
	// A character split between reads is held until its last byte arrives, while the text before
	// it goes out at once, as the "x" does.
	const struct {
		const char* what;
		std::vector<std::string> arrivals;
		std::vector<std::string> pieces;
	} cases[] = {
	    {"two-byte character across the limit", {a254 + e + "x\n"}, {a254, e + "x\n"}},
	    {"three-byte character across the limit", {a253 + euro + "\n"}, {a253, euro + "\n"}},
	    {"four-byte character across the limit", {a253 + clef + "\n"}, {a253, clef + "\n"}},
	    {"character split between reads", {"x\xE2\x82", "\xAC!\n"}, {"x", euro + "!\n"}},
	    {"byte by byte", {"\xF0", "\x9D", "\x84", "\x9E"}, {clef}},
	    {"truncated at the end", {"ok\xE2\x82"}, {"ok", "\xE2\x82"}},
	};
	for (const auto& c : cases)
		EXPECT_EQ(Cut(c.arrivals), c.pieces) << c.what;
}

TEST(OutputPieces, WholeCharacters)
{
	// whole is how many leading bytes can go out now. "a" with three bytes of a four-byte
	// character gives 1. Stray continuation bytes count in full, or they would be held back for a
	// character that can never be completed.
	const struct {
		std::string text;
		size_t whole;
	} cases[] = {
	    {"", 0},
	    {"abc", 3},
	    {"ab\xC3", 2},
	    {"ab\xC3\xA9", 4},
	    {"\xE2\x82", 0},
	    {"\xE2\x82\xAC", 3},
	    {"a\xF0\x9D\x84", 1},
	    {"\x80\x80\x80\x80", 4}, // not a character at all: given as it is
	};
	for (const auto& c : cases)
		EXPECT_EQ(OutputPieces::WholeCharacters(c.text.data(), c.text.size()), c.whole) << c.text;
}

enum { kRun = 'run_', kStart = 'strt', kDone = 'done', kPing = 'ping' };

// A window around an output pane; it runs lines on its own thread, as the
// editor window does, and keeps what comes back.
class PaneWindow : public BWindow {
public:
	PaneWindow() : BWindow(BRect(50, 50, 650, 350), "output", B_TITLED_WINDOW, 0)
	{
		pane = new outputview(BRect(0, 0, 600, 300), "vwOuput");
		// The window owns the pane from here on and deletes it with itself.
		AddChild(pane);
	}

	void MessageReceived(BMessage* message) override
	{
		switch (message->what) {
			case kRun:
				// Returns when the command has ended; until then the window handles no other
				// message from its queue.
				status = pane->DisplayShellProcess(message->GetString("line", ""));
				// Raised after status is stored, so a test that sees runs grow reads the status of
				// that same run.
				runs++;
				break;
			case kStart:
				started =
				    pane->StartShellProcess(message->GetString("line", ""), new BMessage(kDone));
				break;
			case kDone:
				// 12345 stands out if the message should come without a status.
				status = message->GetInt32("status", 12345);
				runs++;
				break;
			case kPing:
				pings++;
				break;
			default:
				BWindow::MessageReceived(message);
		}
	}

	outputview* pane;
	// Written on the window's thread and read on the test's, hence atomic.
	std::atomic<int32> status{12345};
	std::atomic<int32> runs{0};
	std::atomic<int32> pings{0};
	std::atomic<status_t> started{B_ERROR};
};

class OutputViewTest : public ::testing::Test {
protected:
	void SetUp() override
	{
		kit::test::UseHeadless();
		// A BApplication has to exist before a window can be made.
		app = new BApplication("application/x-vnd.Vorn4-output-test");
		kit::ClearRecordedAlerts();
		window = new PaneWindow();
		window->Show();
		// mkdtemp writes the final name into this buffer, so it has to be an array and not a
		// pointer to a literal.
		char pattern[] = "/tmp/vorn-output-XXXXXX";
		ASSERT_NE(mkdtemp(pattern), nullptr);
		folder = pattern;
	}

	void TearDown() override
	{
		window->Lock();
		// Quit needs the lock, deletes the window and ends its thread, so there is no Unlock and
		// the pointer is dead afterwards. The application goes last.
		window->Quit();
		std::filesystem::remove_all(folder);
		delete app;
	}

	// Runs a line through DisplayShellProcess on the window's thread.
	int32 Run(const std::string& line)
	{
		// Taken before posting; a count read later might already include this run.
		int32 before = window->runs;
		BMessage run(kRun);
		run.AddString("line", line.c_str());
		window->PostMessage(&run);
		EXPECT_TRUE(WaitFor([&] { return window->runs > before; }, 20000));
		return window->status;
	}

	// Checks every 10 ms, and once more at the deadline. The caller must not hold the window's
	// lock, or the window could not handle the message being waited for.
	bool WaitFor(const std::function<bool()>& condition, int milliseconds = 10000)
	{
		auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
		while (std::chrono::steady_clock::now() < end) {
			if (condition())
				return true;
			std::this_thread::sleep_for(std::chrono::milliseconds(10));
		}
		return condition();
	}

	std::string Text()
	{
		window->Lock();
		// Copied under the lock, because the characters belong to the text view and may change
		// once it is released.
		std::string text = window->pane->outputText->Text();
		window->Unlock();
		return text;
	}

	// Title, button and type are checked here for each alert, so the tests compare only the texts.
	std::vector<std::string> AlertTexts()
	{
		std::vector<std::string> texts;
		for (const kit::AlertRecord& alert : kit::RecordedAlerts()) {
			EXPECT_EQ(alert.title, "Vorn");
			EXPECT_EQ(alert.buttons, std::vector<std::string>{"Ok"});
			EXPECT_EQ(alert.type, B_WARNING_ALERT);
			texts.push_back(alert.text);
		}
		return texts;
	}

	BApplication* app = nullptr;
	PaneWindow* window = nullptr;
	std::string folder;
};

TEST_F(OutputViewTest, ShowsWhatTheCommandPrintsAndAnswersItsStatus)
{
	EXPECT_EQ(Run("echo one; echo two; echo three"), 0);
	EXPECT_EQ(Text(), "one\ntwo\nthree\n");
	EXPECT_TRUE(AlertTexts().empty());

	// A failing build: its messages, its status, no alert here.
	int32 status = Run("echo 'main.cpp:3: error' >&2; exit 2");
	// The answer is a wait status, not an exit code: exit 2 arrives as 512 and has to be unpacked
	// with the W macros.
	EXPECT_TRUE(WIFEXITED(status));
	EXPECT_EQ(WEXITSTATUS(status), 2);
	EXPECT_EQ(Text(), "one\ntwo\nthree\nmain.cpp:3: error\n") << "errors join the output";
	EXPECT_TRUE(AlertTexts().empty());

	window->Lock();
	window->pane->ClearText();
	window->Unlock();
	EXPECT_EQ(Text(), "");
}

TEST_F(OutputViewTest, LongLinesAndUtf8ArriveUnchanged)
{
	std::string expected(600, 'x');
	// printf pads a 0 to 600 digits, tr turns them into x, and echo adds the line feed. That is
	// more than two full pieces, which must join without a gap.
	std::string line = "printf '%0600d' 0 | tr 0 x; echo";
	EXPECT_EQ(Run(line), 0);
	EXPECT_EQ(Text(), expected + "\n");

	window->Lock();
	window->pane->ClearText();
	window->Unlock();
	// 300 two-byte characters on one line, written in small bursts.
	EXPECT_EQ(Run("i=0; while [ $i -lt 30 ]; do printf 'ééééééééééé'; i=$((i+1)); done; echo"), 0);
	std::string accents;
	// 30 rounds of 11 characters make 330, or 660 bytes, so some pieces have to end between
	// characters.
	for (int i = 0; i < 330; i++)
		accents += "é";
	EXPECT_EQ(Text(), accents + "\n");
}

TEST_F(OutputViewTest, AbnormalEndsAreReported)
{
	// Alerts are expected in this order. A command killed before it printed gets two, the signal
	// first and then the missing output; "echo going" spares the second. For the unknown program
	// the shell's own error message counts as output.
	const struct {
		const char* line;
		std::vector<std::string> alerts;
	} cases[] = {
	    {"true", {"Error: there is no output at all"}},
	    {"no-such-program-here", {"Error: program not found, exec failed."}},
	    {"echo going; kill -TERM $$",
	     {"Serious Error: program terminated because it received a signal that was not "
	      "handled."}},
	    {"kill -KILL $$",
	     {"Serious Error: program terminated because it received a signal that was not "
	      "handled.",
	      "Error: there is no output at all"}},
	};
	for (const auto& c : cases) {
		// Text and alerts of the case before are dropped, so each line starts from an empty pane.
		window->Lock();
		window->pane->ClearText();
		window->Unlock();
		kit::ClearRecordedAlerts();
		Run(c.line);
		EXPECT_EQ(AlertTexts(), c.alerts) << c.line;
	}
}

TEST_F(OutputViewTest, StoppedAndFailedStatusesAreReported)
{
	// Wait statuses handed straight to Report, as a failed fork can hardly be brought about with a
	// real command. In 0x137f the low byte 0x7f means stopped and the high byte 0x13 is signal 19;
	// 127 << 8 is an exit with code 127.
	const struct {
		int32 status;
		const char* alert;
	} cases[] = {
	    {-1, "Error: got -1, couldn't create program process, fork failed."},
	    {0x137f, "Serious Error: program was stopped."}, // stopped by SIGSTOP
	    {127 << 8, "Error: program not found, exec failed."},
	};
	window->Lock();
	// One byte of output keeps the alert about missing output from joining the others.
	window->pane->AppendOutput("x", 1);
	for (const auto& c : cases) {
		kit::ClearRecordedAlerts();
		window->pane->Report(c.status);
		EXPECT_EQ(AlertTexts(), std::vector<std::string>{c.alert}) << c.status;
	}
	kit::ClearRecordedAlerts();
	window->pane->Report(2 << 8);
	EXPECT_TRUE(AlertTexts().empty()) << "a non-zero exit is the caller's to report";
	window->Unlock();
}

TEST_F(OutputViewTest, OutputShowsWhileTheCommandRuns)
{
	// The command loops until this path exists, so the test decides when it ends.
	std::string stop = folder + "/stop";
	BMessage run(kRun);
	std::string line = "printf 'MMMMMMMMMMMMMMMM\\n'; while [ ! -e '" + stop +
	                   "' ]; do sleep 0.02; done; echo done";
	run.AddString("line", line.c_str());
	int32 before = window->runs;
	window->PostMessage(&run);
	// The first line reaches the screen before the command ends.
	auto inked = [&] {
		// Counts dark pixels in the top left 200 by 30 of the screen. Text() would not do here, as
		// it needs the lock that the window's thread holds while the command runs.
		int dark = 0;
		for (int y = 0; y < 30; y++) {
			for (int x = 0; x < 200; x++) {
				rgb_color c = kit::test::ScreenPixelAt(window, x, y);
				if (c.red < 100 && c.green < 100 && c.blue < 100)
					dark++;
			}
		}
		return dark > 20;
	};
	EXPECT_TRUE(WaitFor(inked));
	EXPECT_EQ(window->runs, before) << "the command is still running";
	// A directory will do, since the shell's -e accepts any kind of entry.
	std::filesystem::create_directory(stop);
	EXPECT_TRUE(WaitFor([&] { return window->runs > before; }));
	EXPECT_EQ(window->status, 0);
	EXPECT_EQ(Text(), "MMMMMMMMMMMMMMMM\ndone\n");
}

TEST_F(OutputViewTest, BackgroundCommandsLeaveTheWindowFree)
{
	std::string stop = folder + "/stop";
	BMessage start(kStart);
	std::string line =
	    "echo started; while [ ! -e '" + stop + "' ]; do sleep 0.02; done; echo finished; exit 3";
	start.AddString("line", line.c_str());
	window->PostMessage(&start);
	// Text() can take the lock while this command is still running, unlike with kRun.
	EXPECT_TRUE(WaitFor([&] { return Text() == "started\n"; }));
	EXPECT_EQ(window->started, B_OK);
	window->Lock();
	EXPECT_TRUE(window->pane->IsRunning());
	// One command at a time: a second start is refused while the first runs, and "echo again"
	// never shows up in the text below.
	EXPECT_EQ(window->pane->StartShellProcess("echo again", NULL), B_BUSY);
	window->Unlock();
	window->PostMessage(kPing);
	EXPECT_TRUE(WaitFor([&] { return window->pings == 1; })) << "the window handles messages";
	// The ping was handled while kDone was still to come.
	EXPECT_EQ(window->runs, 0);

	std::filesystem::create_directory(stop);
	EXPECT_TRUE(WaitFor([&] { return window->runs == 1; }));
	EXPECT_TRUE(WIFEXITED(window->status));
	EXPECT_EQ(WEXITSTATUS(window->status), 3);
	EXPECT_EQ(Text(), "started\nfinished\n");
	window->Lock();
	// By the time kDone has been handled, the pane counts as free again.
	EXPECT_FALSE(window->pane->IsRunning());
	window->Unlock();
}

TEST_F(OutputViewTest, StoppingEndsTheWholeProcessGroup)
{
	// The shell would make this file if only the sleep were ended and the shell went on to its
	// next command.
	std::string marker = folder + "/survived";
	BMessage start(kStart);
	std::string line = "echo waiting; sleep 30; touch '" + marker + "'";
	start.AddString("line", line.c_str());
	window->PostMessage(&start);
	EXPECT_TRUE(WaitFor([&] { return Text() == "waiting\n"; }));
	window->Lock();
	window->pane->StopShellProcess();
	window->Unlock();
	// 3 seconds against a sleep of 30, so waiting the sleep out would fail.
	EXPECT_TRUE(WaitFor([&] { return window->runs == 1; }, 3000)) << "sleep ended with the shell";
	// The shell itself must have ended by a signal, not by an exit of its own.
	EXPECT_TRUE(WIFSIGNALED(window->status));
	EXPECT_FALSE(std::filesystem::exists(marker));
}

} // namespace
