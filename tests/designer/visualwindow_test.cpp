// The designer window: the generated text, the element list and the
// properties panel, alignment, removal, canvas size and the splitters.
#include "designer/visualwindow.h"
#include "tests/designer/OneButton.h"

#include <Button.h>
#include <RadioButton.h>
#include <ScrollBar.h>
#include <ScrollView.h>
#include <StringView.h>

#include "app/Mover.h"
#include "designer/DesignerCodes.h"
#include "designer/velementsview.h"
#include "tests/designer/DesignerFixture.h"

#include <string.h>

namespace {

using VisualWindowTest = DesignerFixture;

// The one test that compares the whole generated text. The others look for fragments, so a change
// in spacing or in the section comments shows up here first.
TEST_F(VisualWindowTest, OneButtonGivesTheExactText)
{
	ClickCanvas(BPoint(10, 20));
	EXPECT_EQ(ListNames(), (std::vector<std::string>{"btnButton1"}));
	// These are the bounds of the control, 60 by 20, not of its larger holder.
	EXPECT_EQ(BoundsOf("btnButton1"), BRect(10, 20, 70, 40));
	EXPECT_EQ(Code(), kOneButton);
}

TEST_F(VisualWindowTest, LinesOfEachKind)
{
	struct Case {
		const char* kind;
		const char* lines;
	};
	// Each entry holds all the lines one element adds to the construct section, including the line
	// break at the end. A box needs a second line for its label, and a list view a second one for
	// its scroll view. The list's right edge is written as an expression, 161 less the scroll
	// bar's width.
	const Case cases[] = {
	    {"BOX", "\tboxBox1 = new BBox(BRect(10,20,210,120), \"boxBox1\",B_FOLLOW_LEFT | "
	            "B_FOLLOW_TOP, B_WILL_DRAW | B_FANCY_BORDER);\n"
	            "\tboxBox1->SetLabel(\"Box Title\");\n"},
	    {"PICTUREBUTTON",
	     "\tpbnPictureButton1 = new BPictureButton(BRect(10,20,90,40), \"pbnPictureButton1\", "
	     "new BPicture(), new BPicture(), new BMessage(), B_ONE_STATE_BUTTON, B_FOLLOW_LEFT | "
	     "B_FOLLOW_TOP, B_WILL_DRAW | B_NAVIGABLE);\n"},
	    {"RADIOBUTTON", "\tradRadioButton1 = new BRadioButton(BRect(10,20,110,36), "
	                    "\"radRadioButton1\", \"Radio Button\", new BMessage(), B_FOLLOW_LEFT | "
	                    "B_FOLLOW_TOP, B_WILL_DRAW | B_NAVIGABLE);\n"},
	    {"CHECKBOX", "\tchkCheckBox1 = new BCheckBox(BRect(10,20,110,36), \"chkCheckBox1\", "
	                 "\"Check Box\", new BMessage(), B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW | "
	                 "B_NAVIGABLE);\n"},
	    {"STRINGVIEW", "\tstrStringView1 = new BStringView(BRect(10,20,90,36), "
	                   "\"strStringView1\", \"String View\", B_FOLLOW_LEFT | B_FOLLOW_TOP, "
	                   "B_WILL_DRAW | B_NAVIGABLE);\n"},
	    {"TEXTCONTROL", "\ttxtTextControl1 = new BTextControl(BRect(10,20,210,36), "
	                    "\"txtTextControl1\", \"Text Control\", \"\", new BMessage(), "
	                    "B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW | B_NAVIGABLE);\n"},
	    // The text rectangle lies in the view's own coordinates.
	    {"TEXTVIEW", "\ttxtTextView1 = new BTextView(BRect(10,20,260,170), \"txtTextView1\", "
	                 "BRect(2,2,248,148), B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW | "
	                 "B_NAVIGABLE | B_FRAME_EVENTS | B_PULSE_NEEDED);\n"},
	    {"LISTVIEW", "\tlstListView1 = new BListView(BRect(10,20,161-B_V_SCROLL_BAR_WIDTH,270), "
	                 "\"lstListView1\", B_SINGLE_SELECTION_LIST, B_FOLLOW_LEFT | B_FOLLOW_TOP, "
	                 "B_WILL_DRAW | B_FRAME_EVENTS);\n"
	                 "\tBScrollView* scrlstListView1 = new BScrollView(\"scrlstListView1\", "
	                 "lstListView1, B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW | B_FRAME_EVENTS, "
	                 "false, true, B_PLAIN_BORDER);\n"},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.kind);
		// Starts from an empty canvas, so the section holds the lines of one element only and its
		// name ends in 1.
		Post(KILL_ALL_MSG);
		Place(c.kind, BPoint(10, 20));
		std::string code = Code();
		// The marker with its line break is 21 characters long, so the cut starts at the first
		// constructed line.
		std::string constructed = code.substr(code.find("//construct elements\n") + 21);
		// The search begins at the line break of the blank line before the next marker. The
		// element's own final line break is therefore kept, as the table expects.
		constructed = constructed.substr(0, constructed.find("\n\t//add elements"));
		EXPECT_EQ(constructed, c.lines);
	}
	// A list view is added through its scroll view.
	std::string code = Code();
	// The list view from the last case is still on the canvas, so that case has to stay last.
	EXPECT_NE(code.find("\tAddChild(scrlstListView1);\n"), std::string::npos);
	EXPECT_NE(code.find("\tBListView*\t\tlstListView1;\n"), std::string::npos);
}

TEST_F(VisualWindowTest, ResizingRulesReachTheCode)
{
	ClickCanvas(BPoint(10, 20));
	Locked([&] {
		// Values set from code send no message, so the text follows only after the change message
		// below.
		window->vwProps->chkXBoth->SetValue(B_CONTROL_ON);
		window->vwProps->chkYBoth->SetValue(B_CONTROL_ON);
	});
	Post(CHANGE_RESIZING_MSG);
	// An element that stretches with its parent also gets B_FULL_UPDATE_ON_RESIZE, placed between
	// the other two flags.
	EXPECT_NE(Code().find("B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP_BOTTOM, B_WILL_DRAW | "
	                      "B_FULL_UPDATE_ON_RESIZE | B_NAVIGABLE);"),
	          std::string::npos);
	Locked([&] {
		// The settings for both sides are not switched off here, yet the text must now name only
		// the right and the bottom. The flag for full updates has to go as well, which the search
		// checks by having the two remaining flags side by side.
		window->vwProps->chkXRight->SetValue(B_CONTROL_ON);
		window->vwProps->chkYBottom->SetValue(B_CONTROL_ON);
	});
	Post(CHANGE_RESIZING_MSG);
	EXPECT_NE(Code().find("B_FOLLOW_RIGHT | B_FOLLOW_BOTTOM, B_WILL_DRAW | B_NAVIGABLE);"),
	          std::string::npos);
}

TEST_F(VisualWindowTest, LabelsAreEscapedInTheCode)
{
	Place("STRINGVIEW", BPoint(10, 20));
	Confirm(window->vwProps->txtLabel, "say \"hi\" \\ there");
	Locked([&] { EXPECT_STREQ(Holder("strStringView1")->Label(), "say \"hi\" \\ there"); });
	EXPECT_NE(Code().find("\"say \\\"hi\\\" \\\\ there\""), std::string::npos);
}

TEST_F(VisualWindowTest, NumbersStayUniqueAfterRemovals)
{
	ClickCanvas(BPoint(10, 20));
	ClickCanvas(BPoint(10, 60));
	SelectRow("btnButton1");
	Post(KILL_SELECTED_MSG);
	// One element is left at this point. A number taken from the count would be 2 and clash with
	// btnButton2, so numbering has to go on from the highest number given out.
	ClickCanvas(BPoint(10, 100));
	EXPECT_EQ(ListNames(), (std::vector<std::string>{"btnButton2", "btnButton3"}));
	Locked([&] {
		EXPECT_NE(Holder("btnButton2")->elementNumber, Holder("btnButton3")->elementNumber);
	});
	// Removing one of them leaves the other.
	SelectRow("btnButton3");
	Post(KILL_SELECTED_MSG);
	EXPECT_EQ(ListNames(), (std::vector<std::string>{"btnButton2"}));

	// Remove All starts the names and numbers again.
	Post(KILL_ALL_MSG);
	EXPECT_TRUE(ListNames().empty());
	Locked([&] {
		vpropsview* props = window->vwProps;
		// With nothing to edit, the name and bounds fields are disabled, while the resizing
		// choices stay open.
		EXPECT_FALSE(props->txtName->IsEnabled());
		EXPECT_FALSE(props->txtBottom->IsEnabled());
		EXPECT_TRUE(props->chkXLeft->IsEnabled());
	});
	ClickCanvas(BPoint(30, 30));
	EXPECT_EQ(ListNames(), (std::vector<std::string>{"btnButton1"}));
}

TEST_F(VisualWindowTest, TheListShowsTheLastElementSelected)
{
	ClickCanvas(BPoint(10, 20));
	Post(SELECT_CHECKBOX_MSG);
	ClickCanvas(BPoint(100, 200));
	Locked([&] {
		vpropsview* props = window->vwProps;
		// Rows count from 0 in the order of placing, so the new check box is row 1.
		EXPECT_EQ(window->vwItems->lstItems->CurrentSelection(), 1);
		EXPECT_STREQ(props->txtName->Text(), "chkCheckBox1");
		EXPECT_STREQ(props->txtLabel->Text(), "Check Box");
		EXPECT_STREQ(props->txtLeft->Text(), "100");
		EXPECT_STREQ(props->txtTop->Text(), "200");
		// The fields show the control's bounds. A check box is 100 by 16, so it ends at (200,
		// 216), while its holder would end at (206, 217).
		EXPECT_STREQ(props->txtRight->Text(), "200");
		EXPECT_STREQ(props->txtBottom->Text(), "216");
		EXPECT_TRUE(Holder("chkCheckBox1")->selected);
		EXPECT_FALSE(Holder("btnButton1")->selected);
		EXPECT_TRUE(window->vwElements->radios[3]->Value());
	});
	// Kinds without an editable label leave the field empty and disabled.
	Post(SELECT_LISTVIEW_MSG);
	ClickCanvas(BPoint(250, 250));
	Locked([&] {
		EXPECT_STREQ(window->vwProps->txtLabel->Text(), "");
		EXPECT_FALSE(window->vwProps->txtLabel->IsEnabled());
		EXPECT_TRUE(window->vwProps->txtName->IsEnabled());
		// A list view is 151 by 250, hence the right edge at 401 and the bottom at 500.
		EXPECT_EQ(BoundsOf("lstListView1"), BRect(250, 250, 401, 500));
	});
}

TEST_F(VisualWindowTest, BadNamesAreRefusedWithAnAlert)
{
	// The list view is there to be in the way: both its own name and that of its scroll view are
	// taken.
	Place("LISTVIEW", BPoint(10, 20));
	Place("BUTTON", BPoint(10, 300));
	// Refused are the empty text, anything that is not a plain ASCII identifier, C++ keywords,
	// names in use by another element or its scroll view, and also rect and name, though both are
	// valid identifiers. The last entry ends in a two-byte UTF-8 letter.
	const char* const refused[] = {
	    "",     "9lives", "two words",       "a-b",        "class", "int", "lstListView1",
	    "rect", "name",   "scrlstListView1", "caf\xc3\xa9"};
	for (const char* name : refused) {
		SCOPED_TRACE(name);
		// Forgets the alerts of the round before, so that the count below belongs to this name
		// alone.
		kit::ClearRecordedAlerts();
		SelectRow("btnButton1");
		Confirm(window->vwProps->txtName, name);
		std::vector<kit::AlertRecord> alerts = kit::RecordedAlerts();
		ASSERT_EQ(alerts.size(), 1u);
		EXPECT_EQ(alerts[0].title, "Vorn");
		EXPECT_EQ(alerts[0].buttons, (std::vector<std::string>{"Ok"}));
		EXPECT_EQ(alerts[0].type, B_WARNING_ALERT);
		EXPECT_EQ(ListNames(), (std::vector<std::string>{"lstListView1", "btnButton1"}));
		// The field goes back to the name the element still has, so panel and list agree after a
		// refusal.
		Locked([&] { EXPECT_STREQ(window->vwProps->txtName->Text(), "btnButton1"); });
	}
	// A list may not take a name whose scroll view another element has.
	kit::ClearRecordedAlerts();
	// This name is fine for a button. A list called Ok would need scrOk for its scroll view, so
	// the second change is refused, and the single alert covers both attempts.
	Confirm(window->vwProps->txtName, "scrOk");
	SelectRow("lstListView1");
	Confirm(window->vwProps->txtName, "Ok");
	EXPECT_EQ(kit::RecordedAlerts().size(), 1u);
	EXPECT_EQ(ListNames(), (std::vector<std::string>{"lstListView1", "scrOk"}));

	kit::ClearRecordedAlerts();
	// The list is still the selected row. A leading underscore is allowed, and the scroll view's
	// name is the new name with scr in front.
	Confirm(window->vwProps->txtName, "_items2");
	EXPECT_TRUE(kit::RecordedAlerts().empty());
	EXPECT_EQ(ListNames(), (std::vector<std::string>{"_items2", "scrOk"}));
	EXPECT_NE(Code().find("\tAddChild(scr_items2);\n"), std::string::npos);
}

// A changed field confirmed by leaving it for another row changes the element
// the panel showed, not the one just selected.
TEST_F(VisualWindowTest, EditsGoToTheElementThePanelShowed)
{
	ClickCanvas(BPoint(10, 20));
	ClickCanvas(BPoint(10, 60));
	SelectRow("btnButton1");
	Type(window->vwProps->txtName, "btnFirst");
	// The click on the other row takes the focus from the field.
	BPoint row;
	// Finds a point just inside the second row, in window coordinates. Renaming or moving an
	// element does not reorder the rows, so the same point serves for both clicks.
	Locked([&] {
		BListView* list = window->vwItems->lstItems;
		row = window->ConvertFromScreen(
		    list->ConvertToScreen(list->ItemFrame(1).LeftTop() + BPoint(5, 3)));
	});
	kit::test::SendMouseDown(window, row);
	kit::test::SendMouseUp(window, row);
	ASSERT_TRUE(Settle());
	EXPECT_EQ(ListNames(), (std::vector<std::string>{"btnFirst", "btnButton2"}));

	// The same for the bounds and the label.
	SelectRow("btnFirst");
	Type(window->vwProps->txtLeft, "50");
	kit::test::SendMouseDown(window, row);
	kit::test::SendMouseUp(window, row);
	ASSERT_TRUE(Settle());
	// Only the left edge was edited. The right edge stays at 70, so the button gets narrower, from
	// 60 to 20, instead of moving.
	EXPECT_EQ(BoundsOf("btnFirst"), BRect(50, 20, 70, 40));
	EXPECT_EQ(BoundsOf("btnButton2"), BRect(10, 60, 70, 80));
}

TEST_F(VisualWindowTest, BoundsFieldsMoveAndSizeTheElement)
{
	ClickCanvas(BPoint(10, 20));
	Locked([&] {
		window->vwProps->txtLeft->SetText("30");
		// A leading space and trailing letters are tolerated here: the values read are 40 and 130.
		// The canvas size fields refuse such text.
		window->vwProps->txtTop->SetText(" 40");
		window->vwProps->txtRight->SetText("130x");
	});
	Confirm(window->vwProps->txtBottom, "90");
	EXPECT_EQ(BoundsOf("btnButton1"), BRect(30, 40, 130, 90));
	// The holder follows with its extra 6 at the right and 1 at the bottom.
	Locked([&] { EXPECT_EQ(Holder("btnButton1")->Frame(), BRect(30, 40, 136, 91)); });
}

TEST_F(VisualWindowTest, AlignmentSnapsToTwiceTheGrid)
{
	struct Case {
		float x, y;
		float horizontal, vertical; // snapped left, snapped top
	};
	// Positions snap to multiples of 20. 25 is nearer to 20, 31 nearer to 40, and 51 nearer to 60.
	// The tie at 30 goes down to 20, and -5 becomes 0.
	const Case cases[] = {{25, 31, 20, 40}, {30, 40, 20, 40}, {-5, 0, 0, 0}, {51, 49, 60, 40}};
	for (const Case& c : cases) {
		Post(KILL_ALL_MSG);
		Place("BUTTON", BPoint(c.x, c.y));
		Post(ALIGN_HORZ_MSG);
		// Each message changes one axis only, so the top is still where the element was placed.
		EXPECT_EQ(BoundsOf("btnButton1").LeftTop(), BPoint(c.horizontal, c.y));
		Post(ALIGN_VERT_MSG);
		EXPECT_EQ(BoundsOf("btnButton1").LeftTop(), BPoint(c.horizontal, c.vertical));
	}
	Post(KILL_ALL_MSG);
	Place("BUTTON", BPoint(25, 31));
	Place("CHECKBOX", BPoint(139, 9));
	// Does both axes at once for both elements. 139 goes up to 140 and 9 down to 0, while the
	// button keeps its size of 60 by 20.
	Post(ALIGN_GRID_MSG);
	EXPECT_EQ(BoundsOf("btnButton1"), BRect(20, 40, 80, 60));
	EXPECT_EQ(BoundsOf("chkCheckBox1").LeftTop(), BPoint(140, 0));
}

TEST_F(VisualWindowTest, CanvasSizeTakesDigitsOnly)
{
	struct Case {
		const char* text;
		bool accepted;
	};
	// The whole text must be digits, and the value must be neither 0 nor as large as 99999. A
	// leading zero is read as decimal, so 0300 means 300. That entry has to stay last, because the
	// centring below counts on a width of 300.
	const Case cases[] = {{"x12", false}, {"-50", false}, {"", false},      {"12x", false},
	                      {"0", false},   {"+5", false},  {"99999", false}, {"1000", true},
	                      {"1", true},    {"0300", true}};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.text);
		kit::ClearRecordedAlerts();
		float before = 0;
		Locked([&] {
			// The width carries over from case to case, so a refusal is checked against the width
			// just before it and not against the starting one.
			before = Canvas()->Frame().Width();
			window->vwElements->txtCanvasWidth->SetText(c.text);
		});
		Post(CANVAS_WIDTH_MSG);
		std::vector<kit::AlertRecord> alerts = kit::RecordedAlerts();
		Locked([&] {
			if (c.accepted) {
				EXPECT_TRUE(alerts.empty());
				EXPECT_EQ(Canvas()->Frame().Width(), strtol(c.text, NULL, 10));
			} else {
				ASSERT_EQ(alerts.size(), 1u);
				EXPECT_EQ(alerts[0].title, "Vorn Visual Designer");
				EXPECT_EQ(alerts[0].text, "Please enter a numeric value.");
				EXPECT_EQ(alerts[0].type, B_INFO_ALERT);
				EXPECT_EQ(Canvas()->Frame().Width(), before);
			}
			// Neither an accepted nor a refused width may touch the height.
			EXPECT_EQ(Canvas()->Frame().Height(), 580);
		});
	}
	Locked([&] { window->vwElements->txtCanvasheight->SetText("200"); });
	Post(CANVAS_HEIGHT_MSG);
	Locked([&] {
		EXPECT_EQ(Canvas()->Frame().Height(), 200);
		// Re-centred: 300 wide fits, 200 high fits.
		EXPECT_EQ(Canvas()->Frame().LeftTop(), BPoint((492 - 314) * 0.5, (600 - 214) * 0.5));
	});
}

TEST_F(VisualWindowTest, SplittersStayBetweenTheirNeighbours)
{
	// Stands in for a real drag by sending the message the window handles for it, with the
	// splitter and the pointer's screen x. Positions within the window therefore need the window's
	// left edge added.
	auto drag = [&](Mover* splitter, float screenX) {
		BMessage moved(SPLITTER_MOVED_MSG);
		moved.AddPointer("view", splitter);
		moved.AddFloat("coord", screenX);
		window->PostMessage(&moved);
		ASSERT_TRUE(Settle());
	};
	float left = window->Frame().left;
	// Within range the Part's arithmetic holds.
	drag(window->leftSplitter, left + 200);
	Locked([&] {
		EXPECT_EQ(window->vwItems->Frame().Width(), 200);
		EXPECT_EQ(window->vwDesign->Frame().left, 207);
		// The design area gets what the two side panes and the splitters leave: 442 of the 800
		// pixels.
		EXPECT_EQ(window->vwDesign->Frame().Width(), 800 - 200 - 6 - 6 - 143 - 3);
	});
	// Past the right splitter, and past the window's left edge.
	drag(window->leftSplitter, left + 790);
	Locked([&] {
		// However far a splitter is dragged, the design area keeps at least 100 pixels and the
		// splitters do not cross. The side panes likewise keep at least 60.
		EXPECT_GE(window->vwDesign->Frame().Width(), 100);
		EXPECT_LT(window->leftSplitter->Frame().right, window->rightSplitter->Frame().left);
	});
	drag(window->leftSplitter, left - 50);
	Locked([&] { EXPECT_GE(window->vwItems->Frame().Width(), 60); });
	drag(window->rightSplitter, left + 10);
	Locked([&] {
		EXPECT_GE(window->vwDesign->Frame().Width(), 100);
		EXPECT_GT(window->rightSplitter->Frame().left, window->leftSplitter->Frame().right);
	});
	drag(window->rightSplitter, left + 900);
	Locked([&] {
		EXPECT_GE(window->vwElements->Frame().Width(), 60);
		EXPECT_LE(window->vwElements->Frame().right, 800);
	});
	// The window cannot become narrower than its panes need.
	float minWidth, maxWidth, minHeight, maxHeight;
	Locked([&] {
		// The limit depends on the current widths of the side panes, so it is read after the
		// splitters have moved: both panes plus 100 for the design area.
		window->GetSizeLimits(&minWidth, &maxWidth, &minHeight, &maxHeight);
		EXPECT_GE(minWidth,
		          window->vwItems->Frame().Width() + window->vwElements->Frame().Width() + 100);
	});
}

TEST_F(VisualWindowTest, SmallWindowsKeepTheListAndPaletteUsable)
{
	auto paletteRange = [&] {
		float min = -1, max = -1;
		window->vwElements->scrAvEls->ScrollBar(B_VERTICAL)->GetRange(&min, &max);
		return max - min;
	};
	Locked([&] {
		EXPECT_EQ(window->vwElements->y, 579);
		EXPECT_EQ(paletteRange(), 0);
		// Asks for less than the window's limits allow. It has to stop at a size where the list,
		// the palette and the design area can still be used.
		window->ResizeTo(100, 100);
	});
	ASSERT_TRUE(Settle());
	Locked([&] {
		EXPECT_GE(window->Frame().Height(), 460);
		EXPECT_GT(window->vwItems->Frame().Height(), 50);
		EXPECT_GT(window->vwElements->scrAvEls->Frame().Height(), 50);
		EXPECT_GT(window->vwDesign->Frame().Width(), 50);
		// The tools below the palette scroll into view.
		EXPECT_EQ(paletteRange(), 589 - window->vwElements->Frame().Height());
	});
}

TEST_F(VisualWindowTest, StatusShowsThePointerOnTheCanvas)
{
	kit::test::SendMouseMoved(window, OnCanvas(BPoint(0, 0)));
	ASSERT_TRUE(Settle());
	Locked([&] { EXPECT_STREQ(window->vwDesign->strStatus->Text(), "0,0"); });
	// Fractions are cut off, not rounded: 123.7 shows as 123.
	kit::test::SendMouseMoved(window, OnCanvas(BPoint(123.7, 45.2)));
	ASSERT_TRUE(Settle());
	Locked([&] { EXPECT_STREQ(window->vwDesign->strStatus->Text(), "123,45"); });
}

TEST_F(VisualWindowTest, TheCloseBoxClosesAtOnce)
{
	ClickCanvas(BPoint(10, 20));
	kit::ClearRecordedAlerts();
	// The fixture's window is gone afterwards: the tear-down gets a fresh one.
	BMessenger messenger(window);
	kit::test::SendCloseBox(window);
	EXPECT_TRUE(WaitFor([&] { return !messenger.IsValid(); }));
	// An element was placed, yet closing asks no question.
	EXPECT_TRUE(kit::RecordedAlerts().empty());
	window = new visualwindow(BPoint(0, 0));
}

} // namespace
