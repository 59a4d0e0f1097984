// Document commands posted to a running document, with stand-in windows
// registered through real render ports.
#include "tests/core/DocHarness.h"

#include "core/ntree.h"
#include "platform/display/headless/TestSupport.h"
#include "platform/tracker/FilePanelTesting.h"

#include <Clipboard.h>
#include <Entry.h>
#include <FilePanel.h>
#include <Path.h>
#include <TypeConstants.h>
#include <Window.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>
#include <thread>

namespace {

using harness::Command;
using harness::FakeWindow;
using harness::Notice;
using harness::RunningDoc;
using harness::TempDir;
using harness::Text;
using harness::TextCommand;
using harness::Waiting;

class CommandsTest : public harness::DocTest {
protected:
	void SetUp() override
	{
		harness::DocTest::SetUp();
		fDoc = new RunningDoc;
		fBuff = fDoc->buff;
		// A window gets notices after its stats are registered, so this comes before any command
		// is sent.
		fBuff->Register(&fWindow.stats);
	}

	void TearDown() override
	{
		delete fDoc;
		harness::DocTest::TearDown();
	}

	// Puts text into the document, caret at the start, and forgets the
	// notices and the history this leaves.
	void Fill(const std::string& text)
	{
		fBuff->Lock();
		fBuff->Remove(1, fBuff->Size() - 1);
		fBuff->AddChar(DEFAULT_CURSOR, text.data(), text.size(), 0);
		// Adding text leaves the caret behind it, so the caret is moved back to position 1.
		fBuff->MoveTo(DEFAULT_CURSOR, 1);
		fBuff->Unlock();
		fWindow.Notices();
	}

	// Takes the message by value so that a window can be added without changing the caller's copy.
	// When it returns, the document has handled the command and the results can be read.
	void Send(BMessage message)
	{
		// A message that already names a window keeps it, which lets a test speak for a second
		// window.
		if (!message.HasPointer("JWin"))
			message.AddPointer("JWin", fWindow.looper);
		fDoc->Post(message);
		fDoc->Sync(fWindow.looper);
	}

	void Send(uint32 what) { Send(Command(what)); }

	void Type(const char* text) { Send(TextCommand(TYPE_TEXT_MSG, text)); }

	long Pos(long slot)
	{
		fBuff->Lock();
		long pos = fBuff->Pos(slot);
		fBuff->Unlock();
		return pos;
	}

	void Place(long slot, long pos)
	{
		fBuff->Lock();
		fBuff->MoveTo(slot, pos);
		fBuff->Unlock();
	}

	// Sets the two marks directly. The end mark lies behind the last selected character, so equal
	// marks are an empty selection and -1 means no mark.
	void Select(long a, long b)
	{
		Place(SELECTION_START, a);
		Place(SELECTION_END, b);
	}

	// Gives an empty string when the clipboard cannot be locked or holds no plain text.
	std::string Clipboard()
	{
		std::string text;
		if (be_clipboard->Lock()) {
			const void* data;
			ssize_t size;
			// The data belongs to the clipboard's message, so it is copied before the clipboard is
			// unlocked.
			if (be_clipboard->Data()->FindData("text/plain", B_MIME_TYPE, &data, &size) == B_OK)
				text.assign(static_cast<const char*>(data), size);
			be_clipboard->Unlock();
		}
		return text;
	}

	std::vector<int32> Scrolls()
	{
		std::vector<int32> positions;
		for (BMessage* message : Waiting(fWindow.looper, SCROLL_TO_MSG))
			positions.push_back(message->FindInt32("Pos"));
		return positions;
	}

	RunningDoc* fDoc = NULL;
	Buff* fBuff = NULL;
	FakeWindow fWindow;
};

TEST_F(CommandsTest, TypingWritesNoticesWithTheChangedRange)
{
	Type("ab");
	// Positions start at 1 and the end of a range is exclusive: two characters typed into an empty
	// document change 1 to 3. They came in one message and give one notice.
	std::vector<Notice> notices = fWindow.Notices(true);
	ASSERT_EQ(notices.size(), 1u);
	EXPECT_EQ(notices[0].code, TEXT_CHANGED_NOTICE);
	EXPECT_EQ(notices[0].from, 1);
	EXPECT_EQ(notices[0].to, 3);
	EXPECT_EQ(notices[0].slot, DEFAULT_CURSOR);
	EXPECT_EQ(Text(fBuff), "ab");
	EXPECT_EQ(Pos(DEFAULT_CURSOR), 3);
}

TEST_F(CommandsTest, EachWindowLearnsWhetherItsLinesChanged)
{
	// The second window has its caret in slot 144, so the two carets can be told apart in the
	// notices.
	FakeWindow other(144);
	fBuff->Register(&other.stats);
	Fill("one\ntwo\nthree\nfour\n");
	// The first window shows lines 1 and 2, the other lines 3 and 4.
	Place(160, 1);
	// Slots 160 and 161 bound what the first window shows, 162 and 163 what the other shows.
	// Position 8 is the line end after "two" and 9 the first character of "three".
	Place(161, 8);
	Place(162, 9);
	Place(163, 20);
	Place(DEFAULT_CURSOR, 2);
	// The text carried along must not be inserted; the command puts in a line end and nothing
	// else, at position 2 inside "one".
	Send(TextCommand(NEWLINE_MSG, "ignored"));
	std::vector<Notice> mine = fWindow.Notices(true), theirs = other.Notices(true);
	ASSERT_EQ(mine.size(), 1u);
	ASSERT_EQ(theirs.size(), 1u);
	// The new line falls inside the first window's range and changes its lines. The other window's
	// lines keep their content, so it gets the lighter notice.
	EXPECT_EQ(mine[0].code, LINES_CHANGED_NOTICE);
	EXPECT_EQ(theirs[0].code, TEXT_CHANGED_NOTICE);
	EXPECT_EQ(Text(fBuff), "o\nne\ntwo\nthree\nfour\n");

	// A caret move from the other window uses that window's caret.
	Place(144, 5);
	// The message names the other window, so slot 144 moves from 5 to 6 while the first caret
	// stays at 3, where the new line left it.
	BMessage right = Command(MOVE_RIGHT_MSG, other.looper);
	Send(right);
	EXPECT_EQ(Pos(144), 6);
	EXPECT_EQ(Pos(DEFAULT_CURSOR), 3);
	theirs = other.Notices(true);
	ASSERT_EQ(theirs.size(), 1u);
	EXPECT_EQ(theirs[0].code, CURSOR_MOVED_NOTICE);
	EXPECT_EQ(theirs[0].slot, 144);
}

TEST_F(CommandsTest, QueuedKeysAreHandledInOrderEachWithItsNotice)
{
	// Holding the lock keeps the document from handling the first key before all three are queued,
	// which is the situation under test.
	fBuff->Lock();
	for (const char* key : {"a", "b", "c"})
		fDoc->Post(TextCommand(TYPE_TEXT_MSG, key, fWindow.looper));
	fBuff->Unlock();
	fDoc->Sync(fWindow.looper);
	EXPECT_EQ(Text(fBuff), "abc");
	std::vector<Notice> notices = fWindow.Notices(true);
	// Waiting together does not merge the keys: each has its own notice, with the ranges 1 to 2, 2
	// to 3 and 3 to 4.
	ASSERT_EQ(notices.size(), 3u);
	for (int i = 0; i < 3; i++) {
		EXPECT_EQ(notices[i].from, 1 + i);
		EXPECT_EQ(notices[i].to, 2 + i);
	}
}

TEST_F(CommandsTest, AQuitFromAnotherThreadEndsTheDocumentBehindWaitingKeys)
{
	// This test makes its own document because the quit ends it, while the fixture's document is
	// deleted in TearDown.
	Buff* buff = new Buff;
	buff->Run();
	// The keys and the quit wait together; the first key's pass must leave
	// the quit to the looper.
	std::packaged_task<void()> quit([buff] {
		// The lock is held until the quit, so the keys pile up unhandled in front of it.
		buff->Lock();
		for (const char* key : {"a", "b", "c", "d"}) {
			BMessage message = TextCommand(TYPE_TEXT_MSG, key);
			buff->PostMessage(&message);
		}
		buff->Quit();
	});
	// The future has to be taken before the task is moved into the thread.
	std::future<void> done = quit.get_future();
	std::thread quitter(std::move(quit));
	// A document that never ends would hang a plain join. After 20 seconds the thread is let go
	// instead, since destroying a joinable thread would end the whole program.
	if (done.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
		quitter.detach();
		FAIL() << "the document never ended: its pass took the quit";
	}
	quitter.join();
}

TEST_F(CommandsTest, UndoAndRedoThroughMessages)
{
	for (const char* key : {"a", "b", "c"})
		Type(key);
	Send(UNDO_MSG);
	EXPECT_EQ(Text(fBuff), "ab");
	Type("d");
	std::vector<std::string> steps;
	// Undo itself is recorded as a step. The text is "abd" here: the first undo takes back "d",
	// the second takes back the earlier undo and brings "c" again, and the rest remove "c", "b"
	// and "a".
	for (int i = 0; i < 5; i++) {
		Send(UNDO_MSG);
		steps.push_back(Text(fBuff));
	}
	EXPECT_EQ(steps, (std::vector<std::string>{"ab", "abc", "ab", "a", ""}));
	// Back at the starting text, the document counts as unmodified again.
	EXPECT_EQ(fBuff->modified, 0);
	int32 beeps = Beeps();
	Send(UNDO_MSG);
	EXPECT_GT(Beeps(), beeps) << "nothing left to undo";

	// A multi-character command is one step.
	Fill("x");
	// The first command adds nothing; the second finds its text under "snip" and inserts it once,
	// in front of the "x".
	Send(TextCommand(INSERT_SNIPPET_MSG, ""));
	BMessage snippet = Command(INSERT_SNIPPET_MSG);
	snippet.AddString("snip", "for (;;) {}");
	Send(snippet);
	EXPECT_EQ(Text(fBuff), "for (;;) {}x");
	Send(UNDO_MSG);
	EXPECT_EQ(Text(fBuff), "x");
}

TEST_F(CommandsTest, ShiftedMovesDragTheSelection)
{
	Fill("0123456789abcdef");
	Place(DEFAULT_CURSOR, 10);
	BMessage first = Command(MOVE_RIGHT_MSG);
	// The first shifted move starts the selection where the caret was, at 10, and takes the end
	// along to 11.
	first.AddInt32("Shift", 1);
	Send(first);
	EXPECT_EQ(Pos(SELECTION_START), 10);
	EXPECT_EQ(Pos(SELECTION_END), 11);
	BMessage next = Command(MOVE_RIGHT_MSG);
	// With 3 the start mark stays at 10 and just the end moves on, to 12.
	next.AddInt32("Shift", 3);
	Send(next);
	EXPECT_EQ(Pos(SELECTION_START), 10);
	EXPECT_EQ(Pos(SELECTION_END), 12);
	std::vector<Notice> notices = fWindow.Notices(true);
	ASSERT_EQ(notices.size(), 2u);
	EXPECT_EQ(notices[1].code, TEXT_CHANGED_NOTICE);
	Send(MOVE_RIGHT_MSG);
	EXPECT_EQ(Pos(SELECTION_END), 12) << "a move without shift leaves the marks";
	EXPECT_EQ(Pos(DEFAULT_CURSOR), 13);

	// The caret is at 13, in front of "c" and behind both marks, so the insertion there does not
	// shift them.
	Type("Z");
	EXPECT_EQ(Text(fBuff), "0123456789abZcdef") << "typing goes to the caret";
	EXPECT_EQ(Pos(SELECTION_START), 10);
	EXPECT_EQ(Pos(SELECTION_END), 12);
}

TEST_F(CommandsTest, SetPlaceMovesTheChosenMarks)
{
	Fill("0123456789");
	struct Case {
		int32 code;
		long start, end, caret;
		int32 notice;
	};
	// The cases run one after the other on the same document, so the marks add up: 1 sets the
	// start while the end is still unset, 2 sets the end, and 4 moves the caret. A changed mark
	// needs a redraw, a moved caret has its own notice.
	const Case cases[] = {
	    {1, 4, -1, 1, TEXT_CHANGED_NOTICE},
	    {2, 4, 4, 1, TEXT_CHANGED_NOTICE},
	    {4, 4, 4, 4, CURSOR_MOVED_NOTICE},
	};
	for (const Case& c : cases) {
		BMessage message = Command(SET_PLACE_MSG);
		message.AddInt32("Place", 4);
		message.AddInt32("Code", c.code);
		Send(message);
		EXPECT_EQ(Pos(SELECTION_START), c.start) << c.code;
		EXPECT_EQ(Pos(SELECTION_END), c.end) << c.code;
		EXPECT_EQ(Pos(DEFAULT_CURSOR), c.caret) << c.code;
		std::vector<Notice> notices = fWindow.Notices(true);
		ASSERT_EQ(notices.size(), 1u);
		EXPECT_EQ(notices[0].code, c.notice);
	}
	// Without "Code" the place applies to both marks and the caret.
	BMessage all = Command(SET_PLACE_MSG);
	all.AddInt32("Place", 7);
	Send(all);
	EXPECT_EQ(Pos(SELECTION_START), 7);
	EXPECT_EQ(Pos(SELECTION_END), 7);
	EXPECT_EQ(Pos(DEFAULT_CURSOR), 7);
}

TEST_F(CommandsTest, SearchWrapsAroundAndIgnoresAsciiCase)
{
	// The match is at 4, exactly at the caret. A forward search begins behind the caret, finds
	// nothing up to the end, wraps, and arrives at the same place with the selection from 4 to 7.
	Fill("xx foo yy");
	Place(DEFAULT_CURSOR, 4);
	Send(TextCommand(FIND_FORWARD_MSG, "foo"));
	EXPECT_EQ(Pos(DEFAULT_CURSOR), 4) << "the only match, found again after wrapping";
	EXPECT_EQ(Pos(SELECTION_START), 4);
	EXPECT_EQ(Pos(SELECTION_END), 7);
	EXPECT_EQ(Scrolls(), (std::vector<int32>{4}));
	EXPECT_EQ(Text(fBuff), "xx foo yy") << "the search text is not typed";

	Fill("ab FOO cd foo ef");
	Place(DEFAULT_CURSOR, 19);
	Send(TextCommand(FIND_FORWARD_MSG, "foo"));
	EXPECT_EQ(Pos(DEFAULT_CURSOR), 4) << "after the last match the first is found";
	// From the match at 4 the search moves on to the one at 11, although the case differs in each
	// text.
	Send(TextCommand(FIND_FORWARD_MSG, "Foo"));
	EXPECT_EQ(Pos(DEFAULT_CURSOR), 11);

	Send(TextCommand(FIND_BACKWARD_MSG, "foo"));
	EXPECT_EQ(Pos(DEFAULT_CURSOR), 4) << "never the match at the caret";
	Send(TextCommand(FIND_BACKWARD_MSG, "foo"));
	EXPECT_EQ(Pos(DEFAULT_CURSOR), 11) << "backwards wraps too";

	// A failed search beeps once and leaves the caret where it was.
	int32 beeps = Beeps();
	Send(TextCommand(FIND_FORWARD_MSG, "absent"));
	EXPECT_EQ(Beeps(), beeps + 1);
	EXPECT_EQ(Pos(DEFAULT_CURSOR), 11);
}

TEST_F(CommandsTest, SearchComparesOnlyAsciiLettersWithoutCase)
{
	// The accented letters are two bytes each, c3 a9 for the small one and c3 89 for the capital.
	// Only A to Z are folded, so the search matches the first word, whose last bytes are equal,
	// and not the second.
	Fill("caf\xc3\xa9 CAF\xc3\x89");
	Send(TextCommand(FIND_FORWARD_MSG, "CAF\xc3\xa9"));
	EXPECT_EQ(Pos(DEFAULT_CURSOR), 1);
	int32 beeps = Beeps();
	Send(TextCommand(FIND_FORWARD_MSG, "\xc3\x89t\xc3\xa9"));
	EXPECT_EQ(Beeps(), beeps + 1);
}

TEST_F(CommandsTest, SearchScansPastTheScratchSize)
{
	// The text is 3145728 letters followed by "needle", so the match starts at 3145729 and ends
	// before 3145735. It lies far behind the first stretch the search can look at in one piece.
	std::string text(3 << 20, 'a');
	text += "needle";
	Fill(text);
	Send(TextCommand(FIND_FORWARD_MSG, "NEEDLE"));
	EXPECT_EQ(Pos(DEFAULT_CURSOR), long(text.size()) - 5);
	EXPECT_EQ(Pos(SELECTION_END), long(text.size()) + 1);
}

TEST_F(CommandsTest, FindSelectionSendsAtMost250Characters)
{
	Fill(std::string(300, 'q'));
	// Positions 1 to 301 select all 300 characters, 50 more than the message may carry.
	Select(1, 301);
	Send(FIND_SELECTION_MSG);
	std::vector<BMessage*> texts = Waiting(fWindow.looper, SET_SEARCH_TEXT_MSG);
	ASSERT_EQ(texts.size(), 1u);
	EXPECT_EQ(std::string(texts[0]->FindString("Text")), std::string(250, 'q'));
	// An empty selection has nothing to send and answers with a beep.
	Select(5, 5);
	int32 beeps = Beeps();
	Send(FIND_SELECTION_MSG);
	EXPECT_EQ(Beeps(), beeps + 1);
}

TEST_F(CommandsTest, ReplaceChangesAtMost800CharactersOfTheSelection)
{
	std::string selected = std::string(800, 'r') + std::string(200, 'k');
	Fill("<" + selected + ">");
	// The selection covers 1000 characters. The first 800 are exchanged for "NEW" and the other
	// 200 stay, so the new text occupies 2 to 4 and the caret and both marks end at 5.
	Select(2, 1002);
	Send(TextCommand(REPLACE_SELECTION_MSG, "NEW"));
	EXPECT_EQ(Text(fBuff), "<NEW" + std::string(200, 'k') + ">");
	EXPECT_EQ(Pos(SELECTION_START), 5);
	EXPECT_EQ(Pos(SELECTION_END), 5) << "an empty selection after the new text";
	EXPECT_EQ(Pos(DEFAULT_CURSOR), 5);
	EXPECT_EQ(Scrolls(), (std::vector<int32>{5}));
	Send(UNDO_MSG);
	EXPECT_EQ(Text(fBuff), "<" + selected + ">");

	// Without selected text the command beeps and must not insert the replacement at the caret.
	Select(3, 3);
	int32 beeps = Beeps();
	Send(TextCommand(REPLACE_SELECTION_MSG, "x"));
	EXPECT_EQ(Beeps(), beeps + 1);
	EXPECT_EQ(Text(fBuff), "<" + selected + ">");
}

TEST_F(CommandsTest, IndentAndQuoteWorkOnWholeLines)
{
	struct Case {
		uint32 what;
		const char* start;
		long a, b; // selection, or a caret when b is 0
		const char* expected;
	};
	// The cases pair a start text with its marks. In the first, position 10 is inside "line3",
	// which begins at 7, so the whole line is indented from its start. In the second, 16 is the
	// first character of "l5", and that line is indented too.
	const Case cases[] = {
	    {INDENT_MSG, "l1\nl2\nline3\nl4\nl5\nl6\n", 10, 0, "l1\nl2\n\tline3\nl4\nl5\nl6\n"},
	    // From the middle of line 3 to the first column of line 5.
	    {INDENT_MSG, "l1\nl2\nline3\nl4\nl5\nl6\n", 9, 16, "l1\nl2\n\tline3\n\tl4\n\tl5\nl6\n"},
	    {QUOTE_MSG, "a\nb\n", 1, 4, ">a\n>b\n"},
	    {UNQUOTE_MSG, ">a\nb\n>>c", 1, 8, "a\nb\n>c"},
	    {UNDENT_MSG, "\t\tx\n  y\nz", 1, 9, "\tx\n y\nz"},
	};
	for (const Case& c : cases) {
		Fill(c.start);
		if (c.b == 0) {
			// The marks are removed so that the command falls back on the caret's line.
			Select(-1, -1);
			Place(DEFAULT_CURSOR, c.a);
		} else
			Select(c.a, c.b);
		Send(c.what);
		EXPECT_EQ(Text(fBuff), c.expected) << c.start;
		EXPECT_NE(fBuff->modified, 0);
		Send(UNDO_MSG);
		// Several lines have changed, but a single undo has to bring them all back.
		EXPECT_EQ(Text(fBuff), c.start) << "one undo step";
	}
}

TEST_F(CommandsTest, UndentOfALetterChangesNothingButMarksModified)
{
	Fill("word");
	harness::DropWaiting(fApp);
	fBuff->Lock();
	// Filling has marked the document as modified. The flag is reset here so that a value other
	// than 0 afterwards can come only from the undent.
	fBuff->Change(0);
	fBuff->Unlock();
	Send(UNDENT_MSG);
	EXPECT_EQ(Text(fBuff), "word");
	EXPECT_NE(fBuff->modified, 0);
}

TEST_F(CommandsTest, ClipboardRoundTrips)
{
	Fill("alpha beta gamma");
	// "beta" occupies 7 to 10, and the end mark stands behind it at 11.
	Select(7, 11);
	Send(B_COPY);
	EXPECT_EQ(Clipboard(), "beta");
	EXPECT_TRUE(fWindow.Notices().empty()) << "a copy changes nothing to draw";
	Place(DEFAULT_CURSOR, 1);
	Send(B_PASTE);
	EXPECT_EQ(Text(fBuff), "betaalpha beta gamma");
	EXPECT_EQ(Pos(DEFAULT_CURSOR), 5);

	// After the paste "alpha " begins at 5 and ends at 10, so the marks take the blank along.
	Select(5, 11);
	Send(B_CUT);
	EXPECT_EQ(Clipboard(), "alpha ");
	EXPECT_EQ(Text(fBuff), "betabeta gamma");
	EXPECT_EQ(Pos(SELECTION_START), -1) << "a cut removes the selection marks";
	Send(UNDO_MSG);
	EXPECT_EQ(Text(fBuff), "betaalpha beta gamma");

	// A paste message may carry its own text.
	BMessage own = Command(B_PASTE);
	// The clipboard still holds "alpha "; the text in the message has to be used instead. Its
	// length is given as 3, without a closing zero.
	own.AddData("text/plain", B_MIME_TYPE, "own", 3);
	Place(DEFAULT_CURSOR, 1);
	Send(own);
	EXPECT_EQ(Text(fBuff), "ownbetaalpha beta gamma");

	// The clipboard has to be locked to be changed, and Commit makes the empty content take
	// effect.
	be_clipboard->Lock();
	be_clipboard->Clear();
	be_clipboard->Commit();
	be_clipboard->Unlock();
	int32 beeps = Beeps();
	Send(B_PASTE);
	EXPECT_EQ(Beeps(), beeps + 1);
}

TEST_F(CommandsTest, LineCutAndCopyTakeTheWholeLine)
{
	Fill("first\nsecond\nlast");
	// "second" begins at 7 and its line end is at 13, so 9 lies inside the word. The whole line
	// goes, with its line end.
	Place(DEFAULT_CURSOR, 9);
	Send(COPY_LINE_MSG);
	EXPECT_EQ(Clipboard(), "second\n");
	Send(CUT_LINE_MSG);
	EXPECT_EQ(Text(fBuff), "first\nlast");
	// "last" now begins at 7, so the caret is inside it again.
	Place(DEFAULT_CURSOR, 9);
	Send(CUT_LINE_MSG);
	EXPECT_EQ(Clipboard(), "last") << "a last line without a line end";
	EXPECT_EQ(Text(fBuff), "first\n");
}

TEST_F(CommandsTest, CopiesLargerThanTheScratchSize)
{
	std::string text;
	// The loop stops at 61681 lines of 17 characters, 1048577 in all, the first multiple of 17
	// above 1 MB.
	while (text.size() < (1u << 20))
		text += "0123456789abcdef\n";
	Fill(text);
	Send(B_SELECT_ALL);
	EXPECT_EQ(Pos(SELECTION_START), 1);
	EXPECT_EQ(Pos(SELECTION_END), long(text.size()) + 1);
	Send(B_COPY);
	// Compared as a truth value, so that a failure does not print two texts of a megabyte.
	EXPECT_TRUE(Clipboard() == text);
}

TEST_F(CommandsTest, HintCompletionReplacesThePartlyTypedWord)
{
	struct Case {
		const char* before;
		const char* after;
	};
	// The word reaches back to the nearest character that cannot belong to one. After "x." it is
	// empty and the hint is just added; in "a (pr" the two letters are replaced and "a (" stays.
	const Case cases[] = {{"pri", "printf"}, {"x.", "x.printf"}, {"a (pr", "a (printf"}};
	for (const Case& c : cases) {
		Fill(c.before);
		// One more than the length is the position behind the last character.
		Place(DEFAULT_CURSOR, strlen(c.before) + 1);
		BMessage chosen = Command(HINT_CHOSEN_MSG);
		chosen.AddString("hint", "printf");
		Send(chosen);
		EXPECT_EQ(Text(fBuff), c.after);
		EXPECT_EQ(Pos(DEFAULT_CURSOR), long(strlen(c.after)) + 1);
	}
}

// A line and a column as compilers give them: tabs reach the next multiple
// of 8, a UTF-8 character is one column, and the line's end is the limit.
TEST_F(CommandsTest, GoingToALineAndAColumn)
{
	// The lines begin at positions 1, 7, 24 and 32. In the third, each accented letter takes two
	// positions but one column, so column 3 is position 27 and column 5 is position 30.
	Fill("first\n\treturn missing;\n\xC3\xA9t\xC3\xA9 x\nshort\n");
	const struct {
		int32 line, column;
		long pos;
	} cases[] = {
	    {2, 0, 7},  {2, 1, 7},  {2, 9, 8},  {2, 16, 15}, {2, 500, 23},
	    {3, 3, 27}, {3, 5, 30}, {4, 6, 37}, {1, 3, 3},
	};
	for (const auto& c : cases) {
		BMessage go = Command(MOVE_TO_LINE_MSG);
		go.AddInt32("Pos", c.line);
		go.AddInt32("Column", c.column);
		Send(go);
		EXPECT_EQ(Pos(DEFAULT_CURSOR), c.pos) << c.line << ":" << c.column;
	}
}

TEST_F(CommandsTest, GoingToALineOrAPosition)
{
	Fill("a\nb\nc\n");
	BMessage line = Command(MOVE_TO_LINE_MSG);
	line.AddInt32("Pos", 3);
	Send(line);
	// Each of these lines takes two positions, so the third begins at 5.
	EXPECT_EQ(Pos(DEFAULT_CURSOR), 5);
	EXPECT_EQ(Scrolls(), (std::vector<int32>{5}));
	BMessage missing = Command(MOVE_TO_LINE_MSG);
	missing.AddInt32("Pos", 40);
	int32 beeps = Beeps();
	Send(missing);
	EXPECT_EQ(Beeps(), beeps + 1);
	BMessage pos = Command(MOVE_TO_POS_MSG);
	pos.AddInt32("Pos", 2);
	Send(pos);
	EXPECT_EQ(Pos(DEFAULT_CURSOR), 2);
	// A position outside the text is brought to the nearest valid one: 1 for the negative values
	// and 7, behind the sixth character, for 1000.
	for (int32 outside : {-1, -7, 1000}) {
		BMessage clamped = Command(MOVE_TO_POS_MSG);
		clamped.AddInt32("Pos", outside);
		Send(clamped);
		EXPECT_EQ(Pos(DEFAULT_CURSOR), outside < 0 ? 1 : 7) << "a position of " << outside;
	}
}

TEST_F(CommandsTest, MarksAndSelectionCommands)
{
	Fill("0123456789");
	Place(DEFAULT_CURSOR, 3);
	// The two mark commands copy the caret's position into the start and the end of the selection.
	Send(MARK_START_MSG);
	Place(DEFAULT_CURSOR, 6);
	Send(MARK_END_MSG);
	EXPECT_EQ(Pos(SELECTION_START), 3);
	EXPECT_EQ(Pos(SELECTION_END), 6);
	Send(REMOVE_SELECTION_MSG);
	// Marks at 3 and 6 enclose "234", and the marks go with the text.
	EXPECT_EQ(Text(fBuff), "0156789");
	EXPECT_EQ(Pos(SELECTION_START), -1);
	Send(B_SELECT_ALL);
	Send(DESELECT_ALL_MSG);
	EXPECT_EQ(Pos(SELECTION_START), -1);
	EXPECT_EQ(Pos(SELECTION_END), -1);
}

TEST_F(CommandsTest, UnknownCodesGoOnToTheWindow)
{
	BMessage other = TextCommand('xyzw', "not typed");
	Send(other);
	// A code the document does not handle is passed on to the window named in the message, and its
	// text must not be typed.
	EXPECT_EQ(Waiting(fWindow.looper, 'xyzw').size(), 1u);
	EXPECT_EQ(Text(fBuff), "");
}

TEST_F(CommandsTest, RevertAfterTheFileIsGone)
{
	TempDir dir;
	std::string path = dir.File("gone.txt");
	{
		// The block closes the stream, so the content is on disk before the document reads it.
		std::ofstream out(path);
		out << "saved text";
	}
	entry_ref ref;
	ASSERT_EQ(get_ref_for_path(path.c_str(), &ref), B_OK);
	fBuff->Lock();
	fBuff->GetFromEnt(&ref);
	fBuff->Unlock();
	Type("more ");
	Send(REVERT_MSG);
	EXPECT_EQ(Text(fBuff), "saved text") << "read again from the file";
	EXPECT_EQ(fBuff->modified, 0);

	// With the file gone, the next revert finds nothing to read and leaves the document empty.
	std::filesystem::remove(path);
	Send(REVERT_MSG);
	EXPECT_EQ(Text(fBuff), "");
	EXPECT_NE(fBuff->modified, 0) << "the emptied document is not the file";
	// The revert is recorded like any other change, so the text can be brought back even though
	// the file no longer exists.
	Send(UNDO_MSG);
	EXPECT_EQ(Text(fBuff), "saved text");
}

TEST_F(CommandsTest, SaveAsThroughThePanelReply)
{
	TempDir dir;
	strcpy(fBuff->tagged, "!Untitled 1");
	Type("fresh text");
	// The document has no file yet, so Save asks for a name through the panel instead of writing.
	Send(SAVE_MSG);
	EXPECT_EQ(DocAlerts::CountEvents(DocAlerts::Event::SAVE_PANEL), 1);
	std::vector<DocAlerts::Event> events = DocAlerts::Events();
	for (const DocAlerts::Event& event : events) {
		if (event.kind == DocAlerts::Event::SAVE_PANEL) {
			// The panel is told to answer the document itself with this code, which is what allows
			// the test to send the reply on its own below.
			EXPECT_EQ(event.target, fBuff);
			EXPECT_EQ(event.replyCode, uint32(SAVE_AS_TARGET_MSG));
		}
	}
	Send(SAVE_AS_MSG);
	EXPECT_EQ(DocAlerts::CountEvents(DocAlerts::Event::SAVE_PANEL), 1)
	    << "nothing while the panel is open";

	// Messages left by the typing are dropped, so that the one counted below comes from the save.
	harness::DropWaiting(fApp);
	entry_ref folder;
	ASSERT_EQ(get_ref_for_path(dir.path.c_str(), &folder), B_OK);
	BMessage reply = Command(SAVE_AS_TARGET_MSG);
	reply.AddRef("directory", &folder);
	reply.AddString("name", "chosen.cpp");
	Send(reply);
	std::ifstream in(dir.File("chosen.cpp"), std::ios::binary);
	EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()),
	          "fresh text");
	EXPECT_EQ(fBuff->modified, 0);
	EXPECT_EQ(Waiting(fApp, DOC_MODIFIED_MSG).size(), 1u);

	// Closing the panel sends B_CANCEL, and the document then deletes it.
	Send(B_CANCEL);
	EXPECT_EQ(DocAlerts::CountEvents(DocAlerts::Event::PANEL_DELETED), 1);
	Type(" more");
	Send(SAVE_MSG);
	// The document now has a file, so the count of panels stays at 1 and the text goes straight to
	// disk.
	EXPECT_EQ(DocAlerts::CountEvents(DocAlerts::Event::SAVE_PANEL), 1) << "saved in place now";
	std::ifstream again(dir.File("chosen.cpp"), std::ios::binary);
	EXPECT_EQ(std::string(std::istreambuf_iterator<char>(again), std::istreambuf_iterator<char>()),
	          "fresh text more");
}

// The real save panel, starting in the folder of the document's file, used
// as the user would: a name typed and Enter pressed.
TEST_F(CommandsTest, SaveAsThroughTheRealPanel)
{
	TempDir dir;
	// The path is freed of symbolic links, because it is compared as text with the folder the
	// panel reports.
	std::string path = std::filesystem::canonical(dir.path).string();
	{
		std::ofstream out(path + "/original.txt");
		out << "original";
	}
	entry_ref ref;
	ASSERT_EQ(get_ref_for_path((path + "/original.txt").c_str(), &ref), B_OK);
	fBuff->Lock();
	fBuff->GetFromEnt(&ref);
	fBuff->Unlock();
	Type("edited ");
	Send(SAVE_AS_MSG);
	// The panel is created in the document's thread, so the pointer is read under the document's
	// lock.
	fBuff->Lock();
	BFilePanel* panel = fBuff->panel;
	fBuff->Unlock();
	ASSERT_NE(panel, nullptr);
	EXPECT_EQ(kit::PanelDirectory(panel), path);
	kit::PanelTypeName(panel, "copy.txt");
	kit::test::SendKeyDown(panel->Window(), "\n");
	// The panel answers and hides; the document saves when the answer comes.
	fDoc->WaitFor([&](const std::string&) { return std::filesystem::exists(path + "/copy.txt"); });
	// The file can exist before the document has finished saving, so the flag is waited for
	// separately.
	fDoc->WaitFor([this](const std::string&) {
		fBuff->Lock();
		bool saved = fBuff->modified == 0;
		fBuff->Unlock();
		return saved;
	});
	fDoc->Sync(fWindow.looper);
	std::ifstream in(path + "/copy.txt", std::ios::binary);
	EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()),
	          "edited original");
	EXPECT_EQ(fBuff->modified, 0);
	// After the save the document belongs to the new file and not to the one it was read from.
	BPath saved(&fBuff->entry);
	EXPECT_STREQ(saved.Leaf(), "copy.txt");
	fDoc->WaitFor([this](const std::string&) {
		return DocAlerts::CountEvents(DocAlerts::Event::PANEL_DELETED) == 1;
	});
	fBuff->Lock();
	EXPECT_EQ(fBuff->panel, nullptr) << "closing the panel deleted it";
	fBuff->Unlock();
}

} // namespace

namespace {

// A command that changes nothing leaves a group without records behind; the
// undo after it takes back the last real change.
TEST_F(CommandsTest, UndoAfterACommandThatChangedNothing)
{
	// The folder outlives the loop because the last case saves into it.
	TempDir dir;
	entry_ref folder;
	ASSERT_EQ(get_ref_for_path(dir.path.c_str(), &folder), B_OK);
	const struct {
		const char* what;
		std::function<void()> command;
	} cases[] = {
	    {"Backspace at the start",
	     [this] {
		     // Nothing stands before position 1, so the command has nothing to remove.
		     Place(DEFAULT_CURSOR, 1);
		     Send(BACKSPACE_MSG);
	     }},
	    {"Delete at the end", [this] { Send(DELETE_FORWARD_MSG); }},
	    {"paste with an empty clipboard",
	     [this] {
		     if (be_clipboard->Lock()) {
			     be_clipboard->Clear();
			     be_clipboard->Commit();
			     be_clipboard->Unlock();
		     }
		     Send(B_PASTE);
	     }},
	    {"undent of a line without blanks", [this] { Send(UNDENT_MSG); }},
	    {"unquote of a line without a quote", [this] { Send(UNQUOTE_MSG); }},
	    {"removing an empty selection",
	     [this] {
		     // Equal marks enclose no text, although a selection is set.
		     Select(2, 2);
		     Send(REMOVE_SELECTION_MSG);
	     }},
	    {"Save As",
	     [this, &folder] {
		     BMessage reply = Command(SAVE_AS_TARGET_MSG);
		     reply.AddRef("directory", &folder);
		     reply.AddString("name", "saved.txt");
		     Send(reply);
	     }},
	};
	for (const auto& c : cases) {
		SCOPED_TRACE(c.what);
		// Each case gets a new document, so that its history holds "x", "y" and whatever the
		// command leaves. TearDown deletes the last one.
		delete fDoc;
		fDoc = new RunningDoc;
		fBuff = fDoc->buff;
		fBuff->Register(&fWindow.stats);
		Type("x");
		Type("y");
		c.command();
		ASSERT_EQ(Text(fBuff), "xy");
		// If the empty group used up this undo, the text would still be "xy" here and "x" after
		// the next one.
		Send(UNDO_MSG);
		EXPECT_EQ(Text(fBuff), "x");
		Send(UNDO_MSG);
		EXPECT_EQ(Text(fBuff), "");
	}
}

TEST_F(CommandsTest, BackwardSearchWrapsOverTheWholeRest)
{
	// The third case has a match at the caret, which does not count, so the search wraps to the
	// one at 3. In the second the match ends exactly at the end of the text, and in the fourth it
	// lies on another line.
	const struct {
		const char* text;
		long caret;
		const char* find;
		long found;
	} cases[] = {
	    {"abcx", 1, "x", 4},
	    {"abcx", 2, "cx", 3},
	    {"xaxb", 1, "x", 3},
	    {"ab\nx", 2, "x", 4},
	};
	for (const auto& c : cases) {
		SCOPED_TRACE(std::string(c.text) + " from " + std::to_string(c.caret) + " for " + c.find);
		Fill(c.text);
		Place(DEFAULT_CURSOR, c.caret);
		int32 beeps = Beeps();
		Send(TextCommand(FIND_BACKWARD_MSG, c.find));
		EXPECT_EQ(Beeps(), beeps) << "found";
		EXPECT_EQ(Pos(DEFAULT_CURSOR), c.found);
		// The selection covers the match: "cx" found at 3 ends at 5.
		EXPECT_EQ(Pos(SELECTION_END), c.found + long(strlen(c.find)));
	}
}

// Every CR ends a line, so it ends the word before the caret too.
TEST_F(CommandsTest, CarriageReturnEndsWordsForHints)
{
	// The CR is at 4 and the word "pr" at 5 and 6, so the caret at 7 is behind it. If a CR did not
	// end words, "foo" would be replaced as well.
	Fill("foo\rpr");
	Place(DEFAULT_CURSOR, 7);
	BMessage chosen = Command(HINT_CHOSEN_MSG);
	chosen.AddString("hint", "printf");
	Send(chosen);
	EXPECT_EQ(Text(fBuff), "foo\rprintf");

	Fill("foo\r");
	Place(DEFAULT_CURSOR, 5);
	// Lookups that are already waiting are dropped, so that the list below holds those caused by
	// the two keys.
	harness::DropWaiting(fApp);
	Type("p");
	Type("r");
	std::vector<std::string> words;
	for (BMessage* message : Waiting(fApp, HINT_LOOKUP_MSG))
		words.push_back(message->FindString("word"));
	// The single letter "p" causes no lookup; with "pr" there is one, and the word starts after
	// the CR.
	EXPECT_EQ(words, (std::vector<std::string>{"pr"}));
}

} // namespace
