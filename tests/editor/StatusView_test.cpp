// The status bar: its fields and their frames, the cursor position it shows,
// focus moves between its fields and what Enter and F3 send to the window.
#include "editor/StatusView.h"

#include "core/BuffCodes.h"
#include "editor/EditorCodes.h"
#include "editor/STextView.h"
#include "support/RecordingWindow.h"

#include <InterfaceDefs.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// Drives a StatusView inside a RecordingWindow and checks it from outside. The fixture puts the
// bar below a plain view that stands in for the editor, and each test then sends real key events
// or calls the bar's setters. Results are read back as field text, focus, pixels or the messages
// the window recorded. The window runs its own thread, so views are touched only while it is
// locked, and Sync follows each key before a test looks at the outcome.
class StatusViewTest : public ::testing::Test {
protected:
	void SetUp() override
	{
		kit::test::UseHeadless();
		window = new RecordingWindow(BRect(100, 100, 900, 500));
		editor = new BView(BRect(0, 0, 600, 300), "VORN:BMView", B_FOLLOW_ALL, B_NAVIGABLE);
		// This is the view that the Escape test expects to receive the focus, so it must be set
		// before any key is sent.
		window->editorView = editor;
		bar = new StatusView(BRect(200, 382, 800, 400), "StView", 0);
		window->AddChild(editor);
		window->AddChild(bar);
		window->Show();
		ASSERT_TRUE(kit::test::Sync(window));
	}

	void TearDown() override
	{
		// Quit must be called with the window locked. It destroys the window together with its
		// attached views, so neither an Unlock nor a delete of the views may follow.
		window->Lock();
		window->Quit();
	}

	// Focuses a field and presses a key in it.
	void Press(STextView* field, const char* bytes, int32 key = 0, int32 modifiers = 0)
	{
		// NULL leaves the focus where it is, so a run of keys can go to one field without focusing
		// it again between them.
		if (field != NULL) {
			ASSERT_TRUE(window->Lock());
			field->MakeFocus(true);
			window->Unlock();
		}
		kit::test::SendKeyDown(window, bytes, key, modifiers);
		ASSERT_TRUE(kit::test::Sync(window));
	}

	BView* Focus()
	{
		// EXPECT is used here because ASSERT returns without a value, which compiles only in a
		// void function.
		EXPECT_TRUE(window->Lock());
		BView* focus = window->CurrentFocus();
		window->Unlock();
		return focus;
	}

	std::string TextOf(STextView* field)
	{
		EXPECT_TRUE(window->Lock());
		// The text is copied while the lock is held, because the pointer from Text() belongs to
		// the view and may not outlive a later edit.
		std::string text = field->Text();
		window->Unlock();
		return text;
	}

	RecordingWindow* window = nullptr;
	BView* editor = nullptr;
	StatusView* bar = nullptr;
};

// The search field ends at m - 1 = 331 and the replace field starts at m + 1 = 333. Only the
// replace field follows the bar's right edge, so it alone takes up a change in width.
TEST_F(StatusViewTest, FieldsSitSideBySideInTheBar)
{
	ASSERT_TRUE(window->Lock());
	// W = 600, H = 18, m = (600 + 64) / 2 = 332.
	struct Field {
		STextView* view;
		const char* name;
		BRect frame;
		uint32 resizing;
		int32 code;
	} fields[] = {
	    {bar->column, "XPos", BRect(0, 0, 30, 18), B_FOLLOW_LEFT | B_FOLLOW_TOP, 0},
	    {bar->line, "YPos", BRect(32, 0, 62, 18), B_FOLLOW_LEFT | B_FOLLOW_TOP, 0x22116},
	    {bar->search, "Search", BRect(64, 0, 331, 18), B_FOLLOW_LEFT | B_FOLLOW_TOP, 0x408},
	    {bar->replace, "Replace", BRect(333, 0, 600, 18), B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP,
	     0x40B},
	};
	ASSERT_EQ(bar->CountChildren(), 4);
	for (int i = 0; i < 4; i++) {
		SCOPED_TRACE(fields[i].name);
		EXPECT_EQ(bar->ChildAt(i), fields[i].view);
		EXPECT_STREQ(fields[i].view->Name(), fields[i].name);
		EXPECT_EQ(fields[i].view->Frame(), fields[i].frame);
		EXPECT_EQ(fields[i].view->ResizingMode(), fields[i].resizing);
		// A code of 0 marks a field whose Enter posts nothing; the other codes become the what of
		// the posted message.
		EXPECT_EQ(fields[i].view->code, fields[i].code);
		// The text view keeps the bottom of its text rectangle to the text.
		BRect text = fields[i].view->TextRect();
		EXPECT_EQ(text.left, 2);
		EXPECT_EQ(text.top, 3);
		// The inset is measured from the field's own width: the search field is 331 - 64 = 267
		// wide, so its text rectangle ends at 264.
		EXPECT_EQ(text.right, fields[i].frame.Width() - 3);
		rgb_color colour = fields[i].view->ViewColor();
		EXPECT_EQ(colour.red, 219);
	}
	EXPECT_FALSE(bar->column->IsEditable());
	EXPECT_FALSE(bar->column->IsSelectable());
	EXPECT_TRUE(bar->line->IsEditable());
	EXPECT_EQ(bar->ResizingMode(), (uint32)(B_FOLLOW_LEFT_RIGHT | B_FOLLOW_BOTTOM));
	EXPECT_EQ(bar->ViewColor().red, 152);
	// The first SetPos always writes both fields.
	EXPECT_STREQ(bar->column->Text(), "0");
	EXPECT_STREQ(bar->line->Text(), "1");
	window->Unlock();
}

TEST_F(StatusViewTest, SetPosShowsTheColumnAndTheLinePlusOne)
{
	ASSERT_TRUE(window->Lock());
	bar->SetPos(4, 0);
	EXPECT_STREQ(bar->column->Text(), "4");
	EXPECT_STREQ(bar->line->Text(), "1");
	bar->SetPos(12, 119);
	EXPECT_STREQ(bar->column->Text(), "12");
	EXPECT_STREQ(bar->line->Text(), "120");

	// The same values again write nothing: what the user typed stays.
	bar->line->SetText("55");
	bar->SetPos(12, 119);
	EXPECT_STREQ(bar->line->Text(), "55");
	// Column and line are compared separately: only the column changed here, so the typed "55" in
	// the line field survives.
	bar->SetPos(13, 119);
	EXPECT_STREQ(bar->column->Text(), "13");
	EXPECT_STREQ(bar->line->Text(), "55");

	bar->SetSearch("needle");
	bar->SetReplace("thread");
	// NULL leaves the field's text as it was instead of clearing it.
	bar->SetSearch(NULL);
	bar->SetReplace(NULL);
	EXPECT_STREQ(bar->search->Text(), "needle");
	EXPECT_STREQ(bar->replace->Text(), "thread");
	window->Unlock();
}

TEST_F(StatusViewTest, TabAndShiftTabGoRoundTheFields)
{
	struct Case {
		const char* name;
		int field;
		int32 modifiers;
		int expected;
	} cases[] = {
	    {"Tab in XPos", 0, 0, 1},
	    {"Tab in YPos", 1, 0, 2},
	    {"Tab in Search", 2, 0, 3},
	    {"Tab in Replace", 3, 0, 0},
	    {"Shift+Tab in XPos", 0, B_SHIFT_KEY, 3},
	    {"Shift+Tab in Search", 2, B_SHIFT_KEY, 1},
	};
	// The order must match the indices in the cases. Tab goes to the next index and wraps from 3
	// to 0; Shift+Tab goes back and wraps from 0 to 3.
	STextView* fields[] = {bar->column, bar->line, bar->search, bar->replace};
	ASSERT_TRUE(window->Lock());
	// The fields need text, or a selection from 0 to TextLength() would also hold with nothing
	// selected.
	bar->SetSearch("Search");
	bar->SetReplace("Replace");
	window->Unlock();
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		Press(fields[c.field], "\t", 0, c.modifiers);
		EXPECT_EQ(Focus(), fields[c.expected]);
		ASSERT_TRUE(window->Lock());
		int32 start, end;
		fields[c.expected]->GetSelection(&start, &end);
		// The column field takes the focus but is not selectable, so it has no selection to check.
		if (fields[c.expected]->IsSelectable()) {
			EXPECT_EQ(start, 0);
			EXPECT_EQ(end, fields[c.expected]->TextLength());
		}
		window->Unlock();
	}
	// Unchanged text shows that the Tab was neither inserted nor allowed to replace the selected
	// text.
	EXPECT_EQ(TextOf(bar->search), "Search");
	EXPECT_EQ(TextOf(bar->replace), "Replace");
}

TEST_F(StatusViewTest, EnterPostsTheFieldsCodeWithItsText)
{
	struct Case {
		const char* name;
		STextView* field;
		const char* text;
		uint32 code; // 0: nothing is posted
	} cases[] = {
	    {"YPos", bar->line, "120", 0x22116},
	    {"Search", bar->search, "foo", 0x408},
	    {"Replace", bar->replace, "bar", 0x40B},
	    {"XPos", bar->column, "7", 0},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		ASSERT_TRUE(window->Lock());
		c.field->SetText(c.text);
		window->Unlock();
		window->ClearMessages();
		Press(c.field, "\n", 0x47);
		std::vector<BMessage> sent;
		// All three codes are collected, not just the expected one, so a field that posts another
		// field's code or posts twice fails too.
		for (const BMessage& message : window->Messages())
			if (message.what == 0x22116 || message.what == 0x408 || message.what == 0x40B)
				sent.push_back(message);
		if (c.code == 0) {
			EXPECT_TRUE(sent.empty());
		} else {
			ASSERT_EQ(sent.size(), 1u);
			EXPECT_EQ(sent[0].what, c.code);
			EXPECT_STREQ(sent[0].GetString("Data", NULL), c.text);
		}
		// Enter is never typed into the field.
		EXPECT_EQ(TextOf(c.field), c.text);
	}
}

TEST_F(StatusViewTest, F3SearchesForwardsFromAnyField)
{
	// Function keys share the byte 0x10, so only the key code tells them apart: 4 is F3, while 5
	// below is F4 and must not start a search.
	Press(bar->replace, "\x10", 4);
	std::vector<BMessage> found = window->Messages(FIND_FORWARD_MSG);
	ASSERT_EQ(found.size(), 1u);
	EXPECT_TRUE(found[0].IsEmpty());

	window->ClearMessages();
	Press(bar->line, "\x10", 5);
	EXPECT_TRUE(window->Messages(FIND_FORWARD_MSG).empty());
}

TEST_F(StatusViewTest, EscapeGivesTheFocusBackToTheEditor)
{
	STextView* fields[] = {bar->column, bar->line, bar->search, bar->replace};
	for (STextView* field : fields) {
		SCOPED_TRACE(field->Name());
		Press(field, "\x1b", 1);
		EXPECT_EQ(Focus(), editor);
	}
}

TEST_F(StatusViewTest, OtherKeysEditTheField)
{
	ASSERT_TRUE(window->Lock());
	bar->search->SetText("");
	window->Unlock();
	Press(bar->search, "a");
	Press(NULL, "b");
	Press(NULL, "\x08");
	Press(NULL, "c");
	EXPECT_EQ(TextOf(bar->search), "ac");
}

TEST_F(StatusViewTest, FocusedFieldIsWhiteWithABlueFrame)
{
	Press(bar->search, "");
	ASSERT_TRUE(kit::test::Sync(window));
	// The search field spans window x 264 to 531 and y 382 to 400.
	auto pixel = [&](int32 x, int32 y) { return kit::test::PixelAt(window, x, y); };
	EXPECT_EQ(pixel(300, 382).red, 152); // grey top line
	rgb_color frame = pixel(300, 383);
	EXPECT_EQ(frame.blue, 255);
	EXPECT_EQ(frame.red, 0);
	EXPECT_EQ(pixel(264, 390).blue, 255);
	EXPECT_EQ(pixel(531, 390).blue, 255);
	rgb_color inside = pixel(520, 390);
	EXPECT_EQ(inside.red, 255);
	EXPECT_EQ(inside.green, 255);

	// The line field, not focused: grey top line, white line under it and
	// along its left edge, light grey inside.
	EXPECT_EQ(pixel(240, 382).red, 152);
	// Row 383 lies above the text, which starts 3 pixels down at 385, and the field spans window x
	// 232 to 262.
	EXPECT_EQ(pixel(240, 383).red, 255);
	EXPECT_EQ(pixel(232, 395).red, 255);
	EXPECT_EQ(pixel(258, 395).red, 219);
	ASSERT_TRUE(window->Lock());
	EXPECT_EQ(bar->search->ViewColor().red, 255);
	// Moving the focus recolours the field that loses it before MakeFocus returns, so the next
	// checks need no Sync.
	bar->line->MakeFocus(true);
	EXPECT_EQ(bar->search->ViewColor().red, 219);
	EXPECT_EQ(bar->search->ViewColor().blue, 219);
	window->Unlock();
}

} // namespace
