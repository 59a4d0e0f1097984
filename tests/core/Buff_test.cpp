// The document buffer: cursors, editing, undo, modified state, registrations
// and notices, handled on the test thread.
#include "tests/core/DocHarness.h"

#include "core/UTFWidth.h"
#include "core/ntree.h"

namespace {

using harness::Command;
using harness::FakeWindow;
using harness::Text;
using harness::TextCommand;
using harness::Waiting;

// Messages go straight to MessageReceived2 on the calling thread, so a test can check the document
// as soon as a helper returns, without waiting for a looper. Positions count bytes: 0 is the
// leading sentinel, text starts at 1, and the closing sentinel sits at Size() - 1.
class BuffTest : public harness::DocTest {
protected:
	// A document holding text, with the caret at its start.
	Buff* Doc(const char* text)
	{
		// The length comes from strlen, so a text with a NUL inside would be cut there. Inserting
		// carries the caret past the text, hence the move back to 1.
		Buff* buff = NewBuff();
		buff->AddChar(DEFAULT_CURSOR, text, strlen(text), 0);
		buff->MoveTo(DEFAULT_CURSOR, 1);
		return buff;
	}

	void Type(Buff* buff, const char* text)
	{
		BMessage message = TextCommand(TYPE_TEXT_MSG, text);
		buff->MessageReceived2(&message);
	}

	void Send(Buff* buff, uint32 what)
	{
		BMessage message = Command(what);
		buff->MessageReceived2(&message);
	}
};

TEST_F(BuffTest, NewDocumentHoldsTheTwoSentinels)
{
	Buff* buff = NewBuff();
	// An empty document already has size 2, and the caret stands at 1, on the closing sentinel.
	// Both sentinels count as line markers; the end of a counted range is exclusive, so counting
	// up to 1 sees only the first.
	EXPECT_EQ(buff->Size(), 2);
	EXPECT_EQ(buff->Pos(DEFAULT_CURSOR), 1);
	EXPECT_EQ(buff->Count(LINE_MARKER, -1, 2), 2);
	EXPECT_EQ(buff->Count(LINE_MARKER, -1, 1), 1);
	EXPECT_EQ(buff->modified, 0);
	EXPECT_EQ(buff->Now(), 0);
	EXPECT_STRNE(buff->Name(), NewBuff()->Name()) << "each document has its own number";
}

TEST_F(BuffTest, CursorPositionsAreClamped)
{
	// Ten bytes fill positions 1 to 10, so a cursor may stand from 1 to 11. A move to 0 ends at 1
	// and a move to 1000 at 11, but -1 is kept as it is and marks a slot without a position. Slots
	// outside the valid numbers, such as 300 and -1, also read as -1.
	Buff* buff = Doc("0123456789");
	buff->MoveTo(SELECTION_START, 0);
	EXPECT_EQ(buff->Pos(SELECTION_START), 1);
	buff->MoveTo(SELECTION_START, 1000);
	EXPECT_EQ(buff->Pos(SELECTION_START), 11);
	buff->MoveTo(SELECTION_START, -1);
	EXPECT_EQ(buff->Pos(SELECTION_START), -1);
	EXPECT_EQ(buff->Pos(300), -1);
	EXPECT_EQ(buff->Pos(-1), -1);
	// MoveFlat is relative and counts bytes: 1 + 5 gives 6, and 6 - 50 is clamped to 1.
	buff->MoveFlat(DEFAULT_CURSOR, 5);
	EXPECT_EQ(buff->Pos(DEFAULT_CURSOR), 6);
	buff->MoveFlat(DEFAULT_CURSOR, -50);
	EXPECT_EQ(buff->Pos(DEFAULT_CURSOR), 1);
}

TEST_F(BuffTest, MovingCaretsDoesNotCountAsAChange)
{
	Buff* buff = Doc("abc");
	long before = buff->Now();
	// None of these slots may advance Now(), while a single move of SELECTION_START advances it by
	// exactly one.
	for (long slot : {140, 144, 148, 152, 156, 160, 255, 128})
		buff->MoveTo(slot, 2);
	EXPECT_EQ(buff->Now(), before);
	buff->MoveTo(SELECTION_START, 2);
	EXPECT_EQ(buff->Now(), before + 1);
}

TEST_F(BuffTest, WidthsOfBytes)
{
	struct Case {
		const char* bytes;
		long width;
		long white;
	};
	// A tab adds a flat four columns wherever it stands: two spaces, a tab, a space and "y" make 2
	// + 4 + 1 + 1 = 8, of which 7 are leading white space. A two-byte character is one column wide
	// and a control byte has no width.
	const Case cases[] = {
	    {"abc", 3, 0},
	    {"\tx", 5, 4},
	    {"  \t y", 8, 7},
	    {"\xc3\xa9t\xc3\xa9", 3, 0},
	    {"a\x01"
	     "b",
	     2, 0},
	};
	for (const Case& c : cases) {
		EXPECT_EQ(UTFWidth(c.bytes, strlen(c.bytes)), c.width) << c.bytes;
		EXPECT_EQ(CountWhite(c.bytes, strlen(c.bytes)), c.white) << c.bytes;
	}
	// WidthUTF returns the bytes walked and leaves the unused columns in width. Of 3 columns, "ab"
	// uses 2 and the tab 4, which leaves -3 after 3 bytes; callers must expect a negative rest.
	long width = 3;
	EXPECT_EQ(WidthUTF("ab\tc", width, 4), 3);
	EXPECT_EQ(width, -3) << "the tab overshoots";
	width = 2;
	EXPECT_EQ(WidthUTF("\xc3\xa9xy", width, 4), 3) << "the continuation byte is walked";
	EXPECT_EQ(width, 0);
}

// Columns and lines in the text layout.
TEST_F(BuffTest, MoveByColumnsAndLines)
{
	// Moves of 65536 and -65536 columns serve as line end and line start. Vertical moves keep the
	// column: far up from 25, which has four columns before it, ends at 1 + 4 = 5 on the first
	// line.
	struct Case {
		const char* what;
		long start;
		long columns, lines;
		long expected;
	};
	// Line 1 "abcdefghijkl" 1..12, newline 13; line 2 "xyz" 14..16, newline 17;
	// line 3 "\tq" 18..19, newline 20; line 4 "    foo" 21..27; sentinel 28.
	const Case cases[] = {
	    {"right", 1, 1, 0, 2},
	    {"left at line start goes to the previous line end", 14, -1, 0, 13},
	    {"right at line end goes to the next line", 13, 1, 0, 14},
	    {"down keeps the column on a short line at its end", 10, 0, 1, 17},
	    {"down from the last line goes to the end", 24, 0, 1, 28},
	    {"up from the first line keeps the place", 5, 0, -1, 5},
	    {"right passes a tab", 18, 1, 0, 19},
	    {"down onto a tab stays before it", 15, 0, 1, 18},
	    {"line end", 2, 65536, 0, 13},
	    {"line start from column 1 goes to the first non-blank", 21, -65536, 0, 25},
	    {"line start from elsewhere goes to column 1", 26, -65536, 0, 21},
	    {"far down", 2, 0, 500000, 28},
	    {"far up", 25, 0, -500000, 5},
	};
	for (const Case& c : cases) {
		Buff* buff = Doc("abcdefghijkl\nxyz\n\tq\n    foo");
		buff->MoveTo(DEFAULT_CURSOR, c.start);
		buff->MoveBy(DEFAULT_CURSOR, c.columns, c.lines);
		EXPECT_EQ(buff->Pos(DEFAULT_CURSOR), c.expected) << c.what;
	}
}

TEST_F(BuffTest, MoveByOverUtf8)
{
	// The bytes lie at a 1, é 2-3, z 4, newline 5, é 6-7, é 8-9, and the closing sentinel at 10.
	// Two columns precede z, and two columns into the second line is its end.
	Buff* buff = Doc("a\xc3\xa9z\n\xc3\xa9\xc3\xa9");
	buff->MoveTo(DEFAULT_CURSOR, 2);
	buff->MoveBy(DEFAULT_CURSOR, 1, 0);
	EXPECT_EQ(buff->Pos(DEFAULT_CURSOR), 4) << "one column is the whole sequence";
	buff->MoveBy(DEFAULT_CURSOR, 0, 1);
	EXPECT_EQ(buff->Pos(DEFAULT_CURSOR), 10) << "column 3 of the next line is its end";
}

// Far into a line longer than the bytes a column computation looks at, one
// column is still one character: Backspace removes one, the arrows step one
// and line end reaches the end.
TEST_F(BuffTest, MovesFarIntoALongLine)
{
	std::string line;
	for (int i = 0; i < 5000; i++)
		line += char('a' + i % 26);
	line.replace(2998, 1, "\t");
	line.replace(4000, 1, "\xc3\xa9");
	const std::string text = line + "\nnext";
	// This is the position of the newline, 5002, since the first byte of the line is at 1.
	const long end = 1 + line.size();
	struct Case {
		const char* what;
		long start;
		long columns;
		long expected;
	} cases[] = {
	    {"left", 3001, -1, 3000},
	    {"left over a tab", 3000, -1, 2999},
	    {"right", 3001, 1, 3002},
	    {"right passes a tab", 2999, 1, 3000},
	    {"right over a two-byte character", 4001, 1, 4003},
	    {"left over a two-byte character", 4003, -1, 4001},
	    {"line end", 3001, 65536, end},
	    {"right at the line end goes to the next line", end, 1, end + 1},
	};
	for (const Case& c : cases) {
		Buff* buff = Doc(text.c_str());
		buff->MoveTo(DEFAULT_CURSOR, c.start);
		buff->MoveBy(DEFAULT_CURSOR, c.columns, 0);
		EXPECT_EQ(buff->Pos(DEFAULT_CURSOR), c.expected) << c.what;
	}
	Buff* buff = Doc(text.c_str());
	buff->MoveTo(DEFAULT_CURSOR, 3001);
	Send(buff, BACKSPACE_MSG);
	// Backspace at 3001 removes position 3000, which is string index 2999, and the caret follows
	// to 3000. Deleting forward then removes the byte that moved into that place, the original
	// index 3000, and leaves the caret alone.
	EXPECT_EQ(Text(buff), text.substr(0, 2999) + text.substr(3000));
	EXPECT_EQ(buff->Pos(DEFAULT_CURSOR), 3000);
	Send(buff, DELETE_FORWARD_MSG);
	EXPECT_EQ(Text(buff), text.substr(0, 2999) + text.substr(3001));
}

TEST_F(BuffTest, LongInsertionsReachTheTreeInSmallPieces)
{
	Buff* buff = NewBuff();
	std::string text(200, 'x');
	EXPECT_EQ(buff->AddChar(DEFAULT_CURSOR, text.data(), 200, 0), 200);
	EXPECT_EQ(Text(buff), text);
	EXPECT_EQ(buff->Pos(DEFAULT_CURSOR), 201);
	long from = buff->Size(), to = 0;
	// However the insertion was split on its way into the tree, it has to remain a single step in
	// the history.
	buff->Undo(NULL, DEFAULT_CURSOR, from, to, -1);
	EXPECT_EQ(Text(buff), "") << "one record removes all 200 bytes";
}

TEST_F(BuffTest, TypedCharactersAreUndoneOneByOne)
{
	Buff* buff = NewBuff();
	Type(buff, "a");
	Type(buff, "b");
	Type(buff, "c");
	Send(buff, UNDO_MSG);
	EXPECT_EQ(Text(buff), "ab");
	EXPECT_EQ(buff->Pos(DEFAULT_CURSOR), 3);
	// "a" and "b" are still unsaved edits here; the state clears only when the last of them is
	// undone.
	EXPECT_NE(buff->modified, 0);
	Send(buff, UNDO_MSG);
	Send(buff, UNDO_MSG);
	EXPECT_EQ(Text(buff), "");
	EXPECT_EQ(buff->modified, 0) << "undone back to the start of the history";
}

TEST_F(BuffTest, UndoAfterANewEditRedoesWhatWasUndone)
{
	Buff* buff = NewBuff();
	Type(buff, "a");
	Type(buff, "b");
	Type(buff, "c");
	Send(buff, UNDO_MSG);
	Type(buff, "d");
	EXPECT_EQ(Text(buff), "abd");
	std::vector<std::string> steps;
	for (int i = 0; i < 5; i++) {
		Send(buff, UNDO_MSG);
		steps.push_back(Text(buff));
	}
	// An undo is itself kept in the history once a new edit follows it. Going back therefore
	// removes "d", then reverses the earlier undo so that "c" returns, and only then removes "c",
	// "b" and "a".
	EXPECT_EQ(steps, (std::vector<std::string>{"ab", "abc", "ab", "a", ""}));
	EXPECT_EQ(buff->modified, 0);
}

TEST_F(BuffTest, UndoWithoutHistoryBeeps)
{
	Buff* buff = NewBuff();
	Send(buff, UNDO_MSG);
	EXPECT_EQ(Beeps(), 1);
	EXPECT_EQ(Text(buff), "");
	EXPECT_EQ(buff->modified, 0);
}

TEST_F(BuffTest, BackspaceRemovesOneColumn)
{
	struct Case {
		const char* text;
		long caret;
		const char* left;
	};
	// A tab or a two-byte character goes as a whole, a newline joins its two lines, and at
	// position 1 there is nothing to remove.
	const Case cases[] = {
	    {"a\tb", 3, "ab"},
	    {"x\xc3\xa9y", 4, "xy"},
	    {"abc", 1, "abc"},
	    {"ab\ncd", 4, "abcd"},
	};
	for (const Case& c : cases) {
		Buff* buff = Doc(c.text);
		buff->MoveTo(DEFAULT_CURSOR, c.caret);
		Send(buff, BACKSPACE_MSG);
		EXPECT_EQ(Text(buff), c.left) << c.text;
	}
	Buff* buff = Doc("abc");
	buff->MoveTo(DEFAULT_CURSOR, 2);
	Send(buff, DELETE_FORWARD_MSG);
	EXPECT_EQ(Text(buff), "ac");
	EXPECT_EQ(buff->Pos(DEFAULT_CURSOR), 2);
}

TEST_F(BuffTest, ModifiedStateIsReportedToTheApplicationWhenItFlips)
{
	Buff* buff = NewBuff();
	Type(buff, "a");
	Type(buff, "b");
	// Only the change from unmodified to modified is reported, so the second typed letter adds
	// nothing. Waiting leaves the messages in place and the counts add up: undoing "b" keeps 1,
	// undoing "a" flips the state back and makes 2.
	std::vector<BMessage*> reports = Waiting(fApp, DOC_MODIFIED_MSG);
	ASSERT_EQ(reports.size(), 1u);
	void* which = NULL;
	EXPECT_EQ(reports[0]->FindPointer("Buff", &which), B_OK);
	EXPECT_EQ(which, buff);
	Send(buff, UNDO_MSG);
	EXPECT_EQ(Waiting(fApp, DOC_MODIFIED_MSG).size(), 1u);
	Send(buff, UNDO_MSG);
	EXPECT_EQ(Waiting(fApp, DOC_MODIFIED_MSG).size(), 2u);
}

TEST_F(BuffTest, ShortWordsAskForHints)
{
	struct Case {
		const char* before;
		const char* typed;
		const char* word; // NULL: no request
	};
	// The word is what stands directly before the caret after typing, back to the last separator:
	// "a.b" and "c" give "bc". Words of one or six characters ask for nothing.
	const Case cases[] = {
	    {"foo", "x", "foox"}, {"foo", "(", NULL}, {"", "abcdef", NULL},
	    {"a.b", "c", "bc"},   {"", "x", NULL},    {"abcde", "f", NULL},
	};
	for (const Case& c : cases) {
		Buff* buff = NewBuff();
		buff->AddChar(DEFAULT_CURSOR, c.before, strlen(c.before), 0);
		// All cases share one application looper, so requests left from an earlier case or from
		// the insertion must go before typing.
		harness::DropWaiting(fApp);
		Type(buff, c.typed);
		std::vector<BMessage*> asks = Waiting(fApp, HINT_LOOKUP_MSG);
		if (c.word == NULL) {
			EXPECT_TRUE(asks.empty()) << c.before << "+" << c.typed;
		} else {
			ASSERT_EQ(asks.size(), 1u) << c.before << "+" << c.typed;
			EXPECT_STREQ(asks[0]->FindString("word"), c.word);
		}
	}
}

TEST_F(BuffTest, RegistrationsTakeTheLowestFreeTrackingPair)
{
	Buff* buff = NewBuff();
	FakeWindow first, second(144), third(148);
	// Register returns the first slot of a pair: 160 stands for 160 and 161, 162 for 162 and 163.
	// Leaving frees the pair for the next window, and a window that registers twice keeps its pair
	// and its single entry, so WinAt(2) finds none.
	EXPECT_EQ(buff->Register(&first.stats), 160);
	EXPECT_EQ(buff->Register(&second.stats), 162);
	EXPECT_EQ(buff->Pos(144), 1) << "the caret slot is filled at registration";
	EXPECT_EQ(buff->WinAt(0), second.looper) << "newest first";
	buff->DeRegister(&first.stats);
	EXPECT_EQ(buff->Register(&third.stats), 160);
	EXPECT_EQ(buff->Register(&third.stats), 160) << "registering again replaces";
	EXPECT_EQ(buff->WinAt(2), nullptr);
}

TEST_F(BuffTest, NoticesTellWindowsWhetherTheirLinesChanged)
{
	Buff* buff = Doc("one\ntwo\nthree\nfour\n");
	FakeWindow near, far(144);
	buff->Register(&near.stats);
	buff->Register(&far.stats);
	// near shows lines 1-2, far shows lines 3-4.
	buff->MoveTo(160, 1);
	buff->MoveTo(161, 8);
	buff->MoveTo(162, 9);
	buff->MoveTo(163, 20);
	buff->MoveTo(DEFAULT_CURSOR, 2);
	// Capture has to come before the edit and TX after it, because a change in lines shows only
	// against the earlier state. The newline at 2 adds a line within 1 to 8, so near gets
	// LINES_CHANGED_NOTICE; far has only its text moved.
	buff->Capture();
	buff->AddChar(DEFAULT_CURSOR, "\n", 1, 0);
	buff->TX(TEXT_CHANGED_NOTICE, 2, 3);
	std::vector<harness::Notice> nearNotices = near.Notices(), farNotices = far.Notices();
	ASSERT_EQ(nearNotices.size(), 1u);
	ASSERT_EQ(farNotices.size(), 1u);
	EXPECT_EQ(nearNotices[0].code, LINES_CHANGED_NOTICE);
	EXPECT_EQ(farNotices[0].code, TEXT_CHANGED_NOTICE);
	EXPECT_EQ(nearNotices[0].from, 2);
	EXPECT_EQ(nearNotices[0].to, 3);
	EXPECT_EQ(nearNotices[0].slot, DEFAULT_CURSOR);

	buff->TX(CURSOR_MOVED_NOTICE, 0, -1);
	// The earlier call to Notices took the first notice away, so just the new one is expected.
	farNotices = far.Notices();
	ASSERT_EQ(farNotices.size(), 1u);
	EXPECT_EQ(farNotices[0].code, CURSOR_MOVED_NOTICE);
	EXPECT_EQ(farNotices[0].to, buff->Size()) << "-1 stands for the whole document";
}

TEST_F(BuffTest, ScratchBufferGrowsForLargeTransfers)
{
	Buff* buff = NewBuff();
	buff->CheckBuff();
	EXPECT_EQ(buff->scratchSize, 0x80000);
	buff->CheckBuff(0x100000);
	EXPECT_GE(buff->scratchSize, 0x100000);
	buff->FreeBuff();
	EXPECT_EQ(buff->scratch, nullptr);
}

// Searches read the document in windows of the scratch size; a match may
// straddle two of them.
TEST_F(BuffTest, FindAcrossReadWindows)
{
	// Windows overlap by length - 1 = 5 bytes, so a match cut off at the end of one is whole in
	// the next. The step is 524288 - 5 = 524283, and the places tried lie on and around its
	// multiples.
	const long length = 6, step = 0x80000 - length + 1;
	for (long at : {1L, step - 1, step, step + 1, 2 * step, 2 * step + 3}) {
		SCOPED_TRACE(at);
		std::string text(3 * step, '.');
		text.replace(at - 1, length, "NeeDLE");
		Buff* buff = NewBuff();
		buff->AddChar(DEFAULT_CURSOR, text.data(), text.size(), 0);
		for (long direction : {1L, -1L}) {
			// Find overwrites from and to with the bounds of the match, so both are set anew for
			// each direction. It ignores case and returns the match length, or 0 for none.
			long from = 1, to = buff->Size() - 1;
			EXPECT_EQ(buff->Find("needle", from, to, direction), length) << direction;
			EXPECT_EQ(from, at);
			EXPECT_EQ(to, at + length);
		}
		long from = at + 1, to = buff->Size() - 1;
		EXPECT_EQ(buff->Find("needle", from, to, 1), 0) << "no match starts after it";
		from = 1;
		to = at;
		EXPECT_EQ(buff->Find("needle", from, to, 1), 0) << "no match starts before it";
		from = 1;
		to = at + 1;
		EXPECT_EQ(buff->Find("needle", from, to, -1), 0) << "backwards starts at to - 2";
		// Each document holds over 1.5 million bytes, so it is ended before the next is made. Its
		// entry, the newest in fDocs, must go too, or the list would keep a pointer to an ended
		// document.
		buff->Quit();
		fDocs.pop_back();
	}
}

TEST_F(BuffTest, FocusPostsTheCaretToTheWindow)
{
	Buff* buff = Doc("hello");
	FakeWindow window;
	buff->MoveTo(DEFAULT_CURSOR, 4);
	buff->DoFoc(window.looper);
	// Without a window nothing is posted, so the single message below stems from the first call.
	buff->DoFoc(NULL);
	std::vector<BMessage*> scrolls = Waiting(window.looper, SCROLL_TO_MSG);
	ASSERT_EQ(scrolls.size(), 1u);
	EXPECT_EQ(scrolls[0]->FindInt32("Pos"), 4);
}

} // namespace

namespace {

// What documents show is kept for looking back, but only the recent past: a
// program that beeps for hours does not grow without end.
TEST_F(BuffTest, ShownEventsAreKeptWithinABound)
{
	// The alert comes after the beeps, so finding it last shows that trimming drops old events and
	// keeps the newest.
	for (int i = 0; i < 50000; i++)
		DocAlerts::Beep();
	DocAlerts::Go("title", "last", "OK", B_INFO_ALERT);
	std::vector<DocAlerts::Event> events = DocAlerts::Events();
	EXPECT_LT(events.size(), 50000u);
	ASSERT_FALSE(events.empty());
	EXPECT_EQ(events.back().kind, DocAlerts::Event::ALERT) << "the newest event is kept";
	EXPECT_EQ(events.back().text, "last");
}

} // namespace
