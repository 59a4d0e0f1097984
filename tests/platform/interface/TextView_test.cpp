// Text views: editing, line layout with and without word wrap, selection by
// keys and mouse, undo of typing, the clipboard and scrolling.
#include <Clipboard.h>
#include <File.h>
#include <ScrollBar.h>
#include <ScrollView.h>
#include <TextView.h>

#include "ControlsFixture.h"

#include "platform/display/headless/HeadlessBackend.h"
#include "platform/interface/ClipboardBridge.h"

#include <random>
#include <stdlib.h>
#include <string>
#include <unistd.h>

namespace {

// Builds a view whose text rectangle is width wide with a margin of 5 on each side. The view is in
// no window, and the caller owns it.
BTextView* MakeTextView(float width = 200, bool wrap = true)
{
	BTextView* view = new BTextView(BRect(0, 0, width + 10, 150), "text",
	                                BRect(5, 5, width + 5, 145), B_FOLLOW_NONE, B_WILL_DRAW);
	view->SetWordWrap(wrap);
	return view;
}

// Gives the selection as "start-end", so a plain caret at 3 reads "3-3" and tables can state it as
// a string.
std::string Selection(BTextView* view)
{
	int32 start, end;
	view->GetSelection(&start, &end);
	return std::to_string(start) + "-" + std::to_string(end);
}

TEST(TextViewTest, InsertAndDeleteKeepTextAndSelection)
{
	struct Case {
		const char* start;
		int32 selFrom, selTo;
		// The first character picks the call, and atoi reads the offset after it, stopping at the
		// colon. The inserted text or the second offset follows the colon.
		const char* op; // "i<offset>:<text>", "d<from>:<to>", "s" (insert at selection)
		const char* text;
		const char* selection;
	};
	// Edits before the selection shift it, and edits inside it shrink it: deleting 4 to 6 from 3-8
	// leaves 3-6. An insertion collapses the selection, so 2-4 with two bytes put in at 1 becomes
	// 4-4. Text inserted at the caret pushes it along, while text after it leaves it alone.
	// Selecting 9 in "hello" is limited to 5, so the inserted "!" ends at 6.
	const Case cases[] = {
	    {"hello", 5, 5, "i5: world", "hello world", "11-11"},
	    {"hello", 0, 0, "i0:>", ">hello", "1-1"},
	    {"hello", 2, 4, "i1:__", "h__ello", "4-4"},
	    {"hello", 1, 1, "i3:xx", "helxxlo", "1-1"},
	    {"hello world", 6, 11, "d0:6", "world", "0-5"},
	    {"hello world", 3, 8, "d4:6", "hellworld", "3-6"},
	    {"hello", 2, 2, "s:XY", "heXYllo", "4-4"},
	    {"hello", 9, 9, "s:!", "hello!", "6-6"},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(std::string(c.start) + " " + c.op);
		std::unique_ptr<BTextView> view(MakeTextView());
		view->SetText(c.start);
		view->Select(c.selFrom, c.selTo);
		std::string op = c.op;
		size_t colon = op.find(':');
		if (op[0] == 'i') {
			std::string text = op.substr(colon + 1);
			view->Insert(atoi(op.c_str() + 1), text.c_str(), (int32)text.size());
		} else if (op[0] == 'd') {
			view->Delete(atoi(op.c_str() + 1), atoi(op.c_str() + colon + 1));
		} else {
			view->Insert(op.c_str() + colon + 1);
		}
		EXPECT_STREQ(view->Text(), c.text);
		EXPECT_EQ(view->TextLength(), (int32)strlen(c.text));
		EXPECT_EQ(Selection(view.get()), c.selection);
	}
}

TEST(TextViewTest, LinesWithAndWithoutWordWrap)
{
	std::unique_ptr<BTextView> probe(MakeTextView());
	// The text rectangle holds "alpha beta " but not "alpha beta gamma".
	float fits = probe->StringWidth("alpha beta ") + 2;
	struct Case {
		const char* text;
		bool wrap;
		// The offset at which each line begins; its size is also the expected number of lines.
		std::vector<int32> starts;
	};
	// "alpha beta " has 11 bytes, so "gamma" begins at 11 and, with its space, "delta" at 17.
	// Spaces stay on the line they end, even when they run past its width, so four of them move
	// "gamma" to 14. A final newline opens an empty last line, and empty text still has one line.
	const Case cases[] = {
	    {"", true, {0}},
	    {"alpha", true, {0}},
	    {"alpha beta gamma", true, {0, 11}},
	    {"alpha beta gamma", false, {0}},
	    {"alpha beta gamma delta", true, {0, 11, 17}},
	    {"a\nb\n", true, {0, 2, 4}},
	    {"a\nb\n", false, {0, 2, 4}},
	    {"alpha beta    gamma", true, {0, 14}},
	    {"\n\n", true, {0, 1, 2}},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(std::string("\"") + c.text + "\" wrap " + (c.wrap ? "on" : "off"));
		std::unique_ptr<BTextView> view(MakeTextView(fits, c.wrap));
		view->SetText(c.text);
		ASSERT_EQ(view->CountLines(), (int32)c.starts.size());
		for (size_t i = 0; i < c.starts.size(); i++)
			EXPECT_EQ(view->OffsetAt((int32)i), c.starts[i]) << "line " << i;
		for (size_t i = 0; i < c.starts.size(); i++)
			EXPECT_EQ(view->LineAt(c.starts[i]), (int32)i);
	}

	// A word longer than the line breaks inside itself.
	std::unique_ptr<BTextView> narrow(MakeTextView(probe->StringWidth("abcd") + 1));
	narrow->SetText("abcdefghij");
	// About four letters fit on a line, so ten need at least three lines. Growing offsets below
	// show that each line takes at least one character.
	EXPECT_GE(narrow->CountLines(), 3);
	for (int32 i = 1; i < narrow->CountLines(); i++)
		EXPECT_GT(narrow->OffsetAt(i), narrow->OffsetAt(i - 1));
}

// Lines after edits must be those of laying the final text out afresh.
TEST(TextViewTest, EditsKeepTheSameLinesAsAFreshLayout)
{
	std::unique_ptr<BTextView> probe(MakeTextView());
	float width = probe->StringWidth("some words here ");
	// The fixed seed repeats the same edits in each run, so the step number in a failure can be
	// reached again.
	std::mt19937 random(7);
	// Chosen to move line breaks in different ways: joined and split words, lone spaces, and
	// newlines at the end or in the middle of a piece.
	const char* pieces[] = {"word ", "x", "\n", "longerword ", " ", "ab\ncd", "tail"};
	for (bool wrap : {true, false}) {
		std::unique_ptr<BTextView> edited(MakeTextView(width, wrap));
		for (int32 step = 0; step < 400; step++) {
			int32 length = edited->TextLength();
			// About one step in three deletes, so the text tends to grow. Empty text has nothing
			// to delete and always gets an insertion.
			if (length > 0 && random() % 3 == 0) {
				int32 from = random() % length;
				// Takes 1 to 12 bytes, cut off at the end of the text.
				int32 to = std::min(length, from + (int32)(random() % 12) + 1);
				edited->Delete(from, to);
			} else {
				const char* piece = pieces[random() % 7];
				// The modulus is length + 1, so that the end of the text can be chosen too.
				edited->Insert(length > 0 ? random() % (length + 1) : 0, piece,
				               (int32)strlen(piece));
			}
			// A new view has no earlier layout to reuse, so its lines are the reference for the
			// edited one.
			std::unique_ptr<BTextView> fresh(MakeTextView(width, wrap));
			fresh->SetText(edited->Text());
			ASSERT_EQ(edited->CountLines(), fresh->CountLines()) << "step " << step;
			for (int32 i = 0; i < fresh->CountLines(); i++)
				ASSERT_EQ(edited->OffsetAt(i), fresh->OffsetAt(i))
				    << "step " << step << " line " << i;
			ASSERT_EQ(edited->TextHeight(0, edited->CountLines() - 1),
			          fresh->TextHeight(0, fresh->CountLines() - 1));
		}
	}
}

TEST(TextViewTest, AResizableViewIsAsWideAsItsText)
{
	BView container(BRect(0, 0, 300, 40), "container", B_FOLLOW_NONE, 0);
	BTextView* view =
	    new BTextView(BRect(0, 0, 50, 20), "name", BRect(2, 2, 48, 18), B_FOLLOW_NONE, B_WILL_DRAW);
	container.AddChild(view);
	view->SetText("short");
	// Being resizable turns word wrap off, since a view that follows its text's width has no fixed
	// width to wrap at. The container is resized by the same amount.
	view->MakeResizable(true, &container);
	EXPECT_FALSE(view->DoesWordWrap());
	float shortWidth = view->Bounds().Width();
	EXPECT_GE(shortWidth, view->StringWidth("short"));
	EXPECT_LT(shortWidth, view->StringWidth("short") + 12);
	view->Insert(view->TextLength(), " and a much longer name", 23);
	float longWidth = view->Bounds().Width();
	EXPECT_GE(longWidth, view->StringWidth("short and a much longer name"));
	// The view was 50 wide at first, so the container's 300 must have grown by everything the view
	// gained over both changes.
	EXPECT_EQ(container.Bounds().Width(), 300 + (longWidth - 50)) << "the container grew with it";
	EXPECT_EQ(view->CountLines(), 1);
	// Leaves only "short", so the width must return to exactly what it was.
	view->Delete(5, view->TextLength());
	EXPECT_EQ(view->Bounds().Width(), shortWidth) << "and shrinks again";
}

TEST(TextViewTest, TextFromAFile)
{
	char path[] = "/tmp/textview-file-XXXXXX";
	int fd = mkstemp(path);
	ASSERT_GE(fd, 0);
	const char content[] = "first line\nsecond line\n";
	// sizeof counts the closing null, which must not go into the file.
	ASSERT_EQ(write(fd, content, sizeof(content) - 1), (ssize_t)sizeof(content) - 1);
	close(fd);
	BFile file(path, B_READ_ONLY);
	ASSERT_EQ(file.InitCheck(), B_OK);
	std::unique_ptr<BTextView> view(MakeTextView());
	view->SetText(&file, 0, sizeof(content) - 1);
	EXPECT_STREQ(view->Text(), content);
	EXPECT_EQ(view->CountLines(), 3);
	// Offset 6 skips "first " and the 4 bytes from there are "line". Offset 11 below is the start
	// of the second line.
	view->SetText(&file, 6, 4);
	EXPECT_STREQ(view->Text(), "line");
	view->SetText(&file, 11, 1000);
	EXPECT_STREQ(view->Text(), "second line\n") << "a length past the end reads what there is";
	unlink(path);
}

TEST(TextViewTest, PointsAndOffsetsAgree)
{
	std::unique_ptr<BTextView> view(MakeTextView(400, false));
	view->SetText("first line\nsecond\n\tthird");
	for (int32 offset = 0; offset <= view->TextLength(); offset++) {
		if (view->ByteAt(offset - 1) == '\n' && offset > 0 && view->ByteAt(offset) == 0)
			continue;
		float height;
		BPoint at = view->PointAt(offset, &height);
		EXPECT_GT(height, 0);
		// The point is moved half a pixel into the character and to the middle of the line, so it
		// lies clearly on one line and nearest to its own offset.
		EXPECT_EQ(view->OffsetAt(at + BPoint(0.5f, height / 2)), offset) << offset;
	}
	// "first line" has 10 bytes, so a point far to the right gives the place before the newline,
	// not the start of the next line.
	EXPECT_EQ(view->OffsetAt(BPoint(1000, view->PointAt(0).y + 2)), 10) << "past the end";
	EXPECT_EQ(view->OffsetAt(BPoint(0, -50)), 0);
	EXPECT_EQ(view->OffsetAt(BPoint(0, 5000)), view->TextLength());
	// 11 bytes of the first line and 7 of the second put the tab at offset 18.
	EXPECT_GT(view->PointAt(19).x, view->PointAt(18).x + 10) << "a tab is wide";
}

TEST(TextViewTest, FindWordAndStyles)
{
	std::unique_ptr<BTextView> view(MakeTextView());
	view->SetText("int value = other_name(3);");
	int32 from, to;
	// Offset 6 is inside "value", which spans 4 to 9. The next search, from inside "other_name",
	// shows that an underscore does not end a word.
	view->FindWord(6, &from, &to);
	EXPECT_EQ(from, 4);
	EXPECT_EQ(to, 9);
	view->FindWord(14, &from, &to);
	EXPECT_EQ(std::string(view->Text() + from, to - from), "other_name");

	// Must come before the style is set: a BTextView that is not stylable keeps one font and
	// colour for all its text.
	view->SetStylable(true);
	BFont big(be_plain_font);
	big.SetSize(30);
	rgb_color red = {200, 0, 0, 255};
	view->SetFontAndColor(4, 9, &big, B_FONT_SIZE, &red);
	BFont font;
	rgb_color color;
	view->GetFontAndColor(5, &font, &color);
	EXPECT_EQ(font.Size(), 30);
	EXPECT_TRUE(color == red);
	view->GetFontAndColor(10, &font, &color);
	EXPECT_EQ(font.Size(), be_plain_font->Size());
	EXPECT_GT(view->LineHeight(0), 30) << "the big run sets the line's height";

	int32 size;
	text_run_array* runs = view->RunArray(0, view->TextLength(), &size);
	ASSERT_NE(runs, nullptr);
	// Plain text from 0, the styled word from 4, and plain text again from 9.
	EXPECT_EQ(runs->count, 3);
	EXPECT_EQ(runs->runs[1].offset, 4);
	EXPECT_EQ(runs->runs[2].offset, 9);
	// The view allocated the array, so it has to go back through FreeRunArray.
	BTextView::FreeRunArray(runs);

	// Removes the word with the space on each side, so the two plain runs meet and must merge.
	view->Delete(3, 10);
	runs = view->RunArray(0, view->TextLength());
	EXPECT_EQ(runs->count, 1) << "deleting the styled word leaves one run";
	BTextView::FreeRunArray(runs);
}

// Adds a text view to the fixture's window but leaves showing it to each test, so a test can still
// add views, move the text view or change the window first.
class TextViewWindowTest : public ControlsFixture {
protected:
	void SetUp() override
	{
		ControlsFixture::SetUp();
		text = Add(new BTextView(BRect(10, 10, 310, 210), "text", BRect(4, 4, 296, 196),
		                         B_FOLLOW_NONE, B_WILL_DRAW | B_NAVIGABLE));
	}

	std::string Selected()
	{
		std::string result;
		// Taking the window's lock here means this must be called outside Locked blocks; inside
		// one, the tests use Selection directly.
		Locked([&] { result = Selection(text); });
		return result;
	}

	// Window coordinates of an offset's character middle.
	BPoint WindowPointOf(int32 offset)
	{
		BPoint point;
		Locked([&] {
			float height;
			point = text->PointAt(offset, &height);
			point.y += height / 2;
			// Vertically this is the middle of the line, but horizontally only half a pixel into
			// the character. Callers that subtract 2 land just left of the boundary, still nearest
			// to the same offset.
			point.x += 0.5f;
			// Going through screen coordinates takes in the view's position and any scrolling.
			point = text->ConvertToScreen(point) - window->Frame().LeftTop();
		});
		return point;
	}

	BTextView* text = nullptr;
};

// A field that paints its own background first, as a status bar field does.
class FramedTextView : public BTextView {
public:
	FramedTextView(BRect frame)
	    : BTextView(frame, "framed", BRect(2, 2, frame.Width() - 2, 1), B_FOLLOW_NONE, B_WILL_DRAW)
	{
	}

	void Draw(BRect update) override
	{
		SetHighColor(200, 0, 0);
		StrokeRect(Bounds());
		// The base class draws last, so the frame survives only if it does not clear the whole
		// view first.
		BTextView::Draw(update);
	}
};

TEST_F(TextViewWindowTest, DrawingKeepsWhatASubclassPaintedFirst)
{
	Add(new FramedTextView(BRect(10, 230, 200, 250)));
	ShowAndSettle();
	// The view covers 10 to 200 and 230 to 250 in the window, so these pixels are on its left and
	// bottom edges.
	EXPECT_TRUE(HasColor(Pixel(10, 240), rgb_color{200, 0, 0, 255}));
	EXPECT_TRUE(HasColor(Pixel(100, 250), rgb_color{200, 0, 0, 255}));
}

TEST_F(TextViewWindowTest, HighlightInvertsTheRangeUntilItIsRedrawn)
{
	ShowAndSettle();
	BPoint inside;
	Locked([&] {
		text->SetText("highlighted words");
		float height;
		inside = text->ConvertToScreen(text->PointAt(0, &height) + BPoint(1, 1)) -
		         window->Frame().LeftTop();
	});
	Settle();
	rgb_color before = Pixel((int32)inside.x, (int32)inside.y);
	Locked([&] {
		text->Highlight(0, 11);
		text->Sync();
	});
	rgb_color inverted = Pixel((int32)inside.x, (int32)inside.y);
	// Inverting turns each channel c into 255 - c, so a white pixel becomes black.
	EXPECT_EQ(inverted.red, 255 - before.red);
	EXPECT_EQ(inverted.blue, 255 - before.blue);
	// The highlight is only painted and not kept as state, so a redraw brings back the old colour.
	Locked([&] { text->Invalidate(); });
	Settle();
	EXPECT_TRUE(HasColor(Pixel((int32)inside.x, (int32)inside.y), before));
}

TEST_F(TextViewWindowTest, TheCaretBlinksOnPulses)
{
	// The test gives the pulses itself.
	window->SetPulseRate(0);
	ShowAndSettle();
	// The caret shows in the active window only.
	kit::test::SendActivated(window, true);
	Settle();
	BPoint caret;
	Locked([&] {
		// Between two spaces no glyph touches the caret's column.
		text->SetText("a   b");
		text->Select(2, 2);
		text->MakeFocus(true);
		EXPECT_NE(text->Flags() & B_PULSE_NEEDED, 0u) << "a focused text view asks for pulses";
		float height;
		BPoint at = text->PointAt(2, &height);
		// Half the line height down, the sample is well inside the caret's stroke.
		caret = text->ConvertToScreen(at + BPoint(0, height / 2)) - window->Frame().LeftTop();
	});
	Settle();
	rgb_color background = ui_color(B_DOCUMENT_BACKGROUND_COLOR);
	// Lets the window draw what is pending, then looks at the caret's pixel.
	auto caretShown = [&] {
		Settle();
		return !SameColor(Pixel((int32)caret.x, (int32)caret.y), background);
	};
	EXPECT_TRUE(caretShown());
	for (int32 i = 0; i < 4; i++) {
		Locked([&] { text->Pulse(); });
		// The caret starts visible and each pulse flips it: hidden after pulses 0 and 2, shown
		// after 1 and 3.
		EXPECT_EQ(caretShown(), i % 2 == 1) << "pulse " << i;
	}
	Locked([&] { text->MakeFocus(false); });
	Settle();
	EXPECT_FALSE(caretShown()) << "no caret without the focus";
	Locked([&] { EXPECT_EQ(text->Flags() & B_PULSE_NEEDED, 0u); });
}

TEST_F(TextViewWindowTest, TypingEditingAndKeySelection)
{
	ShowAndSettle();
	Locked([&] { text->MakeFocus(true); });
	Type("hello world\nsecond line");
	Locked([&] { EXPECT_STREQ(text->Text(), "hello world\nsecond line"); });

	struct Step {
		const char* bytes;
		int32 modifiers;
		const char* selection;
	};
	const Step steps[] = {
	    {"\x01", 0, "12-12"},             // Home: line start
	    {"\x1e", 0, "0-0"},               // Up
	    {"\x1d", B_SHIFT_KEY, "0-1"},     // Shift+Right
	    {"\x1d", B_SHIFT_KEY, "0-2"},     //
	    {"\x04", B_SHIFT_KEY, "0-11"},    // Shift+End
	    {"\x1c", 0, "0-0"},               // Left collapses to the start
	    {"\x1f", B_SHIFT_KEY, "0-12"},    // Shift+Down
	    {"\x1d", 0, "12-12"},             // Right collapses to the end
	    {"\x1d", B_OPTION_KEY, "18-18"},  // Option+Right: after "second"
	    {"\x04", B_COMMAND_KEY, "23-23"}, // Command+End: the text's end
	    {"\x1c", B_SHIFT_KEY | B_OPTION_KEY, "19-23"},
	};
	for (const Step& step : steps) {
		Key(step.bytes, step.modifiers);
		EXPECT_EQ(Selected(), step.selection) << "key " << (int)step.bytes[0];
	}
	Key("\x08");
	Locked([&] { EXPECT_STREQ(text->Text(), "hello world\nsecond "); });
	Locked([&] { text->Select(0, 6); });
	// With a selection, Delete removes just that; with only a caret, as in the next press, it
	// removes the character after it.
	Key("\x7f");
	Locked([&] { EXPECT_STREQ(text->Text(), "world\nsecond "); });
	Key("\x7f");
	Locked([&] { EXPECT_STREQ(text->Text(), "orld\nsecond "); });
}

TEST_F(TextViewWindowTest, PageKeysMoveByAScreenful)
{
	ShowAndSettle();
	int32 visibleLines = 0;
	Locked([&] {
		std::string lines;
		for (int32 i = 0; i < 100; i++)
			lines += "row " + std::to_string(i) + "\n";
		text->SetText(lines.c_str());
		text->MakeFocus(true);
		text->Select(0, 0);
		// Height is the distance between the edges, one less than the number of pixel rows, hence
		// the + 1.
		visibleLines = (int32)((text->Bounds().Height() + 1) / text->LineHeight(0));
	});
	Key("\x0c");
	Locked([&] {
		int32 line = text->CurrentLine();
		// A page may keep a line or two of the old screen in view, so a small range of lines is
		// accepted.
		EXPECT_GE(line, visibleLines - 2);
		EXPECT_LE(line, visibleLines);
		EXPECT_GT(text->Bounds().top, 0) << "the view scrolled with the caret";
		float height;
		BPoint caret = text->PointAt(text->OffsetAt(line), &height);
		EXPECT_TRUE(text->Bounds().Contains(BPoint(caret.x, caret.y + height / 2)));
	});
	Key("\x0c", B_SHIFT_KEY);
	Locked([&] {
		int32 start, end;
		text->GetSelection(&start, &end);
		EXPECT_LT(start, end) << "Shift+Page Down selects";
	});
	// Two pages down need two up; the third press checks that the caret and the view stop at the
	// top.
	Key("\x0b");
	Key("\x0b");
	Key("\x0b");
	Locked([&] {
		EXPECT_EQ(text->CurrentLine(), 0);
		EXPECT_EQ(text->Bounds().top, 0);
	});
}

TEST_F(TextViewWindowTest, NotEditableIgnoresTypingButSelects)
{
	ShowAndSettle();
	Locked([&] {
		text->SetText("fixed");
		text->MakeEditable(false);
		text->MakeFocus(true);
		text->Select(0, 0);
	});
	Type("xy");
	Key("\x1d", B_SHIFT_KEY);
	// There is a selection now, 0-1, which Backspace would remove if the view were editable.
	Key("\x08");
	Locked([&] { EXPECT_STREQ(text->Text(), "fixed"); });
	EXPECT_EQ(Selected(), "0-1");
	Locked([&] {
		text->SelectAll();
		text->Clear();
		EXPECT_STREQ(text->Text(), "") << "the program can still empty it";
	});
}

TEST_F(TextViewWindowTest, MouseSelectsCaretsRangesWordsAndExtends)
{
	ShowAndSettle();
	Locked([&] { text->SetText("alpha beta gamma\nsecond line"); });
	// The point lies 1.5 pixels left of the boundary before offset 3, so it rounds to 3.
	Click(WindowPointOf(3) - BPoint(2, 0));
	EXPECT_EQ(Selected(), "3-3");
	Locked([&] { EXPECT_TRUE(text->IsFocus()); });

	Mouse(B_MOUSE_DOWN, WindowPointOf(2) - BPoint(2, 0), B_PRIMARY_MOUSE_BUTTON, 1, 0);
	// The first line with its newline is 17 bytes, so offset 20 is three characters into the
	// second line.
	Mouse(B_MOUSE_MOVED, WindowPointOf(20) - BPoint(2, 0), B_PRIMARY_MOUSE_BUTTON, 0, 0);
	Mouse(B_MOUSE_UP, WindowPointOf(20) - BPoint(2, 0), 0, 0, 0);
	Settle();
	EXPECT_EQ(Selected(), "2-20") << "a drag across lines";

	Click(WindowPointOf(7), 2);
	EXPECT_EQ(Selected(), "6-10") << "a double click takes the word";
	// The anchor is the start of the word taken by the double click, so the selection grows from
	// 6-10 to 6-13.
	Click(WindowPointOf(13) - BPoint(2, 0), 1, B_SHIFT_KEY);
	EXPECT_EQ(Selected(), "6-13") << "Shift extends from the anchor";
	Click(WindowPointOf(19), 3);
	EXPECT_EQ(Selected(), "17-28") << "a triple click takes the line";
}

TEST_F(TextViewWindowTest, UndoOfTypingRedoAndCut)
{
	ShowAndSettle();
	Locked([&] {
		text->SetText("base ");
		text->Select(5, 5);
		text->MakeFocus(true);
	});
	Type("abc");
	Key("\x08");
	Type("d");
	bool redo = true;
	Locked([&] {
		EXPECT_STREQ(text->Text(), "base abd");
		// UndoState sets redo to tell what Undo would do next: false means it takes the typing
		// back, true means it brings it again.
		EXPECT_EQ(text->UndoState(&redo), B_UNDO_TYPING);
		EXPECT_FALSE(redo);
		text->Undo(be_clipboard);
		EXPECT_STREQ(text->Text(), "base ") << "the whole burst of typing goes";
		EXPECT_EQ(text->UndoState(&redo), B_UNDO_TYPING);
		EXPECT_TRUE(redo);
		text->Undo(be_clipboard);
		EXPECT_STREQ(text->Text(), "base abd") << "undo again redoes";
	});

	// Backspacing into text that was there before is part of the same group.
	Locked([&] { text->Select(8, 8); });
	// Four presses remove "abd" and the space before it, which came from SetText. One Undo must
	// restore all four and take the "X" away.
	Key("\x08");
	Key("\x08");
	Key("\x08");
	Key("\x08");
	Type("X");
	Locked([&] {
		EXPECT_STREQ(text->Text(), "baseX");
		text->Undo(be_clipboard);
		EXPECT_STREQ(text->Text(), "base abd");
	});

	// A named clipboard of its own keeps the cut text out of be_clipboard.
	BClipboard clipboard("textview-undo-test");
	Locked([&] {
		text->Select(0, 4);
		text->Cut(&clipboard);
		EXPECT_STREQ(text->Text(), " abd");
		EXPECT_EQ(text->UndoState(&redo), B_UNDO_CUT);
		text->Undo(&clipboard);
		EXPECT_STREQ(text->Text(), "base abd");
		EXPECT_EQ(Selection(text), "0-4") << "undo selects what came back";
	});
}

TEST_F(TextViewWindowTest, ClipboardRoundTrip)
{
	// With the bridge, what is copied to the system clipboard reaches the headless backend, and
	// what the backend is given can be pasted.
	kit::InstallClipboardBridge();
	BClipboard system("system");
	BClipboard* saved = be_clipboard;
	// The shortcut keys work on the global be_clipboard, so it is pointed at the local object for
	// this test.
	be_clipboard = &system;
	ShowAndSettle();
	Locked([&] {
		text->SetText("copy this word");
		text->Select(10, 14);
		text->MakeFocus(true);
	});
	Key("c", B_COMMAND_KEY);
	std::string published;
	EXPECT_TRUE(kit::test::Headless().GetClipboard("text/plain", &published));
	EXPECT_EQ(published, "word") << "the system clipboard has the selection";

	Locked([&] { text->Select(0, 0); });
	Key("v", B_COMMAND_KEY);
	Locked([&] { EXPECT_STREQ(text->Text(), "wordcopy this word"); });

	// Changes the backend's clipboard without going through BClipboard, so Paste must notice that
	// the "word" copied earlier is out of date.
	kit::test::Headless().SetClipboardFromElsewhere("text/plain", "outside");
	Locked([&] {
		text->SelectAll();
		text->Paste(be_clipboard);
		EXPECT_STREQ(text->Text(), "outside") << "text another program copied";
	});
	// The local clipboard ends with this function, so the global must not keep pointing at it. The
	// checks above are all EXPECTs, so a failed one does not skip this line.
	be_clipboard = saved;
}

TEST_F(TextViewWindowTest, ScrollBarFollowsTheTextAndScrollsIt)
{
	BScrollView* scroll = nullptr;
	Locked([&] {
		// A view can have only one parent, so it leaves the window before the scroll view takes it
		// as its target. Only the vertical bar is asked for.
		text->RemoveSelf();
		scroll = new BScrollView("scroll", text, B_FOLLOW_NONE, 0, false, true);
		window->AddChild(scroll);
	});
	ShowAndSettle();
	Locked([&] {
		std::string lines;
		for (int32 i = 0; i < 100; i++)
			lines += "line " + std::to_string(i) + "\n";
		text->SetText(lines.c_str());
		BScrollBar* bar = scroll->ScrollBar(B_VERTICAL);
		ASSERT_NE(bar, nullptr);
		float min, max;
		bar->GetRange(&min, &max);
		// The range is the text's height less the visible part, with 20 pixels of tolerance for
		// margins.
		EXPECT_GT(max, 100 * text->LineHeight(0) - text->Bounds().Height() - 20);
		text->ScrollToOffset(text->TextLength());
		EXPECT_EQ(bar->Value(), max) << "the bar follows the view";
		// The bar's value and the top of the view's bounds are the same number, so either one can
		// drive the other.
		EXPECT_EQ(text->Bounds().top, max);
		bar->SetValue(40);
		EXPECT_EQ(text->Bounds().top, 40) << "the view follows the bar";
		text->ScrollToOffset(0);
		EXPECT_EQ(bar->Value(), 0);
	});
}

} // namespace
