// The design canvas: placing, the grid, the holders' handles and their
// drags, and the centring of the canvas in the design area.
#include "designer/designview.h"

#include <Box.h>
#include <ScrollBar.h>
#include <ScrollView.h>
#include <TextView.h>

#include "designer/DesignerCodes.h"
#include "designer/velementsview.h"
#include "tests/designer/DesignerFixture.h"

#include <CheckBox.h>

namespace {

// Adds pixel checks to the designer fixture. Points are given in a holder's own coordinates and
// turned into window coordinates, which the pixel reader and the simulated mouse both work in, so
// a test need not know where the canvas lies in the window.
class DesignViewTest : public DesignerFixture {
protected:
	// A pixel at a point of an element's holder.
	rgb_color HolderPixel(const char* name, BPoint where)
	{
		// The holder is looked up and converted under the window's lock, while the pixel is read
		// after the lock is released.
		BPoint at;
		Locked([&] {
			placeholder* holder = Canvas()->FindNamed(name);
			at = window->ConvertFromScreen(holder->ConvertToScreen(where));
		});
		return kit::test::PixelAt(window, int32(at.x), int32(at.y));
	}

	// The same conversion without the pixel. The result is fixed at the time of the call, so it
	// has to be asked for again once the holder has moved or been resized.
	BPoint HolderPoint(const char* name, BPoint where)
	{
		BPoint at;
		Locked([&] {
			at = window->ConvertFromScreen(Canvas()->FindNamed(name)->ConvertToScreen(where));
		});
		return at;
	}

	static bool Is(rgb_color c, uint8 r, uint8 g, uint8 b)
	{
		return c.red == r && c.green == g && c.blue == b;
	}
};

TEST_F(DesignViewTest, EachKindPlacesItsControlInAHolder)
{
	struct Case {
		uint32 what;
		const char* name;
		BRect frame; // of the holder, placed at (10, 20)
		const char* type;
		const char* label;
	};
	// A holder is 6 wider and 1 taller than the control it carries. A button of 60 by 20 placed at
	// (10, 20) therefore gives a holder that ends at 10 + 60 + 6 = 76 and 20 + 20 + 1 = 41.
	const Case cases[] = {
	    {SELECT_BOX_MSG, "boxBox1", BRect(10, 20, 216, 121), "BBox", "Box Title"},
	    {SELECT_BUTTON_MSG, "btnButton1", BRect(10, 20, 76, 41), "BButton", "Button"},
	    {SELECT_PICTUREBUTTON_MSG, "pbnPictureButton1", BRect(10, 20, 96, 41), "BPictureButton",
	     ""},
	    {SELECT_RADIOBUTTON_MSG, "radRadioButton1", BRect(10, 20, 116, 37), "BRadioButton",
	     "Radio Button"},
	    {SELECT_CHECKBOX_MSG, "chkCheckBox1", BRect(10, 20, 116, 37), "BCheckBox", "Check Box"},
	    {SELECT_STRINGVIEW_MSG, "strStringView1", BRect(10, 20, 96, 37), "BStringView",
	     "String View"},
	    {SELECT_TEXTCONTROL_MSG, "txtTextControl1", BRect(10, 20, 216, 37), "BTextControl",
	     "Text Control"},
	    {SELECT_TEXTVIEW_MSG, "txtTextView1", BRect(10, 20, 266, 171), "BTextView", ""},
	    {SELECT_LISTVIEW_MSG, "lstListView1", BRect(10, 20, 167, 271), "BListView", ""},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		// Clearing comes first because it restarts the numbering. Without it the canvas would hold
		// more than one child and the names would not all end in 1.
		Post(KILL_ALL_MSG);
		Post(c.what);
		ClickCanvas(BPoint(10, 20));
		Locked([&] {
			ASSERT_EQ(Canvas()->CountChildren(), 1);
			placeholder* holder = Canvas()->HolderAt(0);
			EXPECT_STREQ(holder->Name(), c.name);
			EXPECT_EQ(holder->Frame(), c.frame);
			EXPECT_STREQ(holder->elementType, c.type);
			EXPECT_STREQ(holder->defaultLabel, c.label);
			EXPECT_EQ(holder->ResizingMode(), B_FOLLOW_LEFT | B_FOLLOW_TOP);
			ASSERT_EQ(holder->CountChildren(), 1);
			BView* control = holder->ChildAt(0);
			EXPECT_EQ(control->Frame().LeftTop(), BPoint(0, 0));
			// The control follows all four sides, so resizing the holder resizes the control with
			// it.
			EXPECT_EQ(control->ResizingMode(), B_FOLLOW_ALL);
		});
	}
	// Works on what the last case left behind, so the list view has to stay last in the table. Its
	// holder carries a scroll view with a vertical bar only.
	Locked([&] {
		BScrollView* scroll = dynamic_cast<BScrollView*>(Canvas()->HolderAt(0)->ChildAt(0));
		ASSERT_NE(scroll, nullptr);
		EXPECT_EQ(scroll->ScrollBar(B_HORIZONTAL), nullptr);
		EXPECT_NE(scroll->ScrollBar(B_VERTICAL), nullptr);
	});
	// An unknown kind places nothing and the list is still rebuilt.
	Place("SLIDER", BPoint(50, 50));
	EXPECT_EQ(ListNames(), (std::vector<std::string>{"lstListView1"}));
}

TEST_F(DesignViewTest, GridDotsEveryTenPixels)
{
	auto dot = [&](int32 x, int32 y) {
		BPoint at = OnCanvas(BPoint(x, y));
		return kit::test::PixelAt(window, int32(at.x), int32(at.y));
	};
	EXPECT_TRUE(Is(dot(10, 10), 0, 0, 0));
	// The canvas is 470 by 580, so this dot is one grid step in from the right and bottom edges.
	EXPECT_TRUE(Is(dot(460, 570), 0, 0, 0));
	EXPECT_TRUE(Is(dot(250, 300), 0, 0, 0));
	rgb_color panel = ui_color(B_PANEL_BACKGROUND_COLOR);
	// Three points that must stay bare: the middle of a grid cell, the pixel right beside a dot,
	// and the origin, where the grid draws nothing.
	EXPECT_TRUE(Is(dot(15, 15), panel.red, panel.green, panel.blue));
	EXPECT_TRUE(Is(dot(11, 10), panel.red, panel.green, panel.blue));
	EXPECT_TRUE(Is(dot(0, 0), panel.red, panel.green, panel.blue));
	// Setting the value of a control sends no message, so the one a click would send is posted by
	// hand.
	Locked([&] { window->vwElements->chkGrid->SetValue(B_CONTROL_OFF); });
	Post(SHOW_GRID_MSG);
	EXPECT_TRUE(Is(dot(10, 10), panel.red, panel.green, panel.blue));
}

TEST_F(DesignViewTest, HandlesAreGreenWhenSelectedElseRed)
{
	ClickCanvas(BPoint(10, 20));
	// The resize handle (62, 17, 66, 21) and the move handle six pixels up.
	EXPECT_TRUE(Is(HolderPixel("btnButton1", BPoint(66, 21)), 85, 160, 50));
	// With the holder 66 by 21, the handle fills its bottom right corner. The outline carries the
	// selection colour, while the inside has a white upper left and a grey lower right whichever
	// colour the outline has.
	EXPECT_TRUE(Is(HolderPixel("btnButton1", BPoint(62, 17)), 85, 160, 50));
	EXPECT_TRUE(Is(HolderPixel("btnButton1", BPoint(63, 18)), 255, 255, 255));
	EXPECT_TRUE(Is(HolderPixel("btnButton1", BPoint(65, 20)), 181, 181, 181));
	EXPECT_TRUE(Is(HolderPixel("btnButton1", BPoint(66, 15)), 85, 160, 50));
	EXPECT_TRUE(Is(HolderPixel("btnButton1", BPoint(64, 13)), 181, 181, 181));
	EXPECT_TRUE(Is(HolderPixel("btnButton1", BPoint(63, 12)), 255, 255, 255));
	// Placing a second button moves the selection to it, so the first one's outline must turn red
	// without being touched.
	ClickCanvas(BPoint(10, 60));
	EXPECT_TRUE(Is(HolderPixel("btnButton1", BPoint(66, 21)), 233, 10, 10));
	EXPECT_TRUE(Is(HolderPixel("btnButton2", BPoint(66, 21)), 85, 160, 50));

	Locked([&] { window->vwElements->chkHandles->SetValue(B_CONTROL_OFF); });
	Post(SHOW_HANDLES_MSG);
	rgb_color panel = ui_color(B_PANEL_BACKGROUND_COLOR);
	// The handles lie in the strip the control leaves free at the right, so the panel colour shows
	// there once they are hidden. One pixel is from a resize handle, the other from a move handle,
	// on an unselected and a selected holder.
	EXPECT_TRUE(Is(HolderPixel("btnButton1", BPoint(66, 21)), panel.red, panel.green, panel.blue));
	EXPECT_TRUE(Is(HolderPixel("btnButton2", BPoint(66, 15)), panel.red, panel.green, panel.blue));
}

TEST_F(DesignViewTest, DraggingTheHandlesResizesAndMoves)
{
	ClickCanvas(BPoint(10, 20));
	// The bottom five rows resize.
	BPoint press = HolderPoint("btnButton1", BPoint(64, 16));
	// The holder is 21 high, so the resize rows start at 21 - 5 = 16, the very row pressed here.
	kit::test::SendMouseDown(window, press);
	kit::test::SendMouseMoved(window, press + BPoint(10, 30), B_PRIMARY_MOUSE_BUTTON);
	kit::test::SendMouseMoved(window, press + BPoint(40, 30), B_PRIMARY_MOUSE_BUTTON);
	kit::test::SendMouseUp(window, press + BPoint(40, 30));
	ASSERT_TRUE(Settle());
	// Only the distance from the press to the last move counts: 60 + 40 = 100 wide and 20 + 30 =
	// 50 high. The move in between leaves no trace.
	EXPECT_EQ(BoundsOf("btnButton1"), BRect(10, 20, 110, 70));
	Locked([&] {
		placeholder* holder = Holder("btnButton1");
		EXPECT_FALSE(holder->dragging);
		EXPECT_EQ(holder->ChildAt(0)->Frame(), BRect(0, 0, 100, 50));
	});

	// Above them the holder moves so that its point (width, height - 5)
	// follows the pointer.
	press = HolderPoint("btnButton1", BPoint(104, 45.5));
	// The holder is now 106 by 51, so its resize rows start at 46 and a press at 45.5 is just
	// above them.
	BPoint target = OnCanvas(BPoint(300, 200));
	kit::test::SendMouseDown(window, press);
	kit::test::SendMouseMoved(window, target, B_PRIMARY_MOUSE_BUTTON);
	// Moving to the same point again must not carry the holder any further.
	kit::test::SendMouseMoved(window, target, B_PRIMARY_MOUSE_BUTTON);
	kit::test::SendMouseUp(window, target);
	ASSERT_TRUE(Settle());
	// The holder's point (106, 46) lands on (300, 200), which puts the left top at (194, 154). The
	// size stays 100 by 50.
	EXPECT_EQ(BoundsOf("btnButton1"), BRect(300 - 106, 200 - 46, 300 - 6, 200 + 4));

	// With the handles hidden a press still drags.
	Locked([&] { window->vwElements->chkHandles->SetValue(B_CONTROL_OFF); });
	Post(SHOW_HANDLES_MSG);
	// Row 50 is within the resize rows, so the size shrinks from 100 by 50 to 80 by 40.
	press = HolderPoint("btnButton1", BPoint(104, 50));
	kit::test::SendMouseDown(window, press);
	kit::test::SendMouseMoved(window, press + BPoint(-20, -10), B_PRIMARY_MOUSE_BUTTON);
	kit::test::SendMouseUp(window, press + BPoint(-20, -10));
	ASSERT_TRUE(Settle());
	EXPECT_EQ(BoundsOf("btnButton1").Width(), 80);
	EXPECT_EQ(BoundsOf("btnButton1").Height(), 40);
}

TEST_F(DesignViewTest, TheCanvasIsCentredOrScrolled)
{
	// Reads how far a scroll bar can travel, where 0 means there is nothing to scroll. It touches
	// the window's views, so it is called with the window locked.
	auto range = [&](orientation direction) {
		float min = -1, max = -1;
		window->vwDesign->scrDes->ScrollBar(direction)->GetRange(&min, &max);
		return max - min;
	};
	Locked([&] {
		EXPECT_EQ(window->vwDesign->Frame(), BRect(157, 0, 649, 600));
		// The canvas of 470 by 580 takes up 484 by 594 in the area of 492 by 600. Half of what
		// remains is (4, 3).
		EXPECT_EQ(Canvas()->Frame().LeftTop(), BPoint(4, 3));
		EXPECT_EQ(range(B_HORIZONTAL), 0);
		EXPECT_EQ(range(B_VERTICAL), 0);
		window->ResizeBy(-92, -100);
	});
	// The wait is outside the locked block, as the window needs its own lock to handle the resize.
	ASSERT_TRUE(Settle());
	Locked([&] {
		EXPECT_EQ(window->vwDesign->Frame().Width(), 400);
		// The area is now 400 by 500, too small on both axes, so the canvas starts at the origin
		// instead of at a negative offset. The ranges are the missing parts: 484 - 400 = 84 and
		// 594 - 500 = 94.
		EXPECT_EQ(Canvas()->Frame().LeftTop(), BPoint(0, 0));
		EXPECT_EQ(range(B_HORIZONTAL), 84);
		EXPECT_EQ(range(B_VERTICAL), 94);
	});
}

} // namespace

namespace {

// A holder dragged or edited to a negative size neither breaks the window
// nor the code.
TEST_F(DesignViewTest, NegativeSizesLeaveTheWindowWorking)
{
	ClickCanvas(BPoint(100, 100));
	BPoint press = HolderPoint("btnButton1", BPoint(64, 19));
	kit::test::SendMouseDown(window, press);
	// Drags the control to 60 - 90 = -30 wide. The holder adds 6 and still has a width of -24.
	kit::test::SendMouseMoved(window, press + BPoint(-90, -60), B_PRIMARY_MOUSE_BUTTON);
	kit::test::SendMouseUp(window, press + BPoint(-90, -60));
	ASSERT_TRUE(Settle());
	Locked([&] { EXPECT_LT(Holder("btnButton1")->Frame().Width(), 0); });
	Locked([&] {
		// Filling the fields changes nothing yet. The confirmation of the last one applies all
		// four together.
		window->vwProps->txtLeft->SetText("50");
		window->vwProps->txtTop->SetText("50");
		window->vwProps->txtRight->SetText("10");
	});
	Confirm(window->vwProps->txtBottom, "-20");
	// The values are taken as typed, neither swapped nor clamped, and reach the generated text in
	// the same order.
	EXPECT_EQ(BoundsOf("btnButton1"), BRect(50, 50, 10, -20));
	EXPECT_NE(Code().find("BRect(50,50,10,-20)"), std::string::npos);
	// Placing, numbering, the list and drawing must all still work with the negative element on
	// the canvas.
	ClickCanvas(BPoint(200, 200));
	EXPECT_EQ(ListNames(), (std::vector<std::string>{"btnButton1", "btnButton2"}));
	EXPECT_TRUE(Is(HolderPixel("btnButton2", BPoint(66, 21)), 85, 160, 50));
}

} // namespace
