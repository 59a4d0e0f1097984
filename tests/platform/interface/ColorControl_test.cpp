/*
 * Changes a colour control by SetValue, by clicks on its ramps and by its text fields, and reads
 * the colour back each time. The recorder is the control's target and counts the messages that
 * clicks and typing send.
 */
#include <ColorControl.h>
#include <TextControl.h>

#include "ControlsFixture.h"

namespace {

const uint32 kPicked = 'cpik';

class ColorControlTest : public ControlsFixture {
protected:
	void SetUp() override
	{
		ControlsFixture::SetUp();
		control =
		    Add(new BColorControl(BPoint(10, 10), B_CELLS_32x8, 8, "color", new BMessage(kPicked)));
		ShowAndSettle();
		Locked([&] { control->SetTarget(recorder); });
	}

	BColorControl* control = nullptr;
};

TEST_F(ColorControlTest, TheValuePacksTheColour)
{
	Locked([&] {
		BRect bounds = control->Bounds();
		EXPECT_GE(bounds.Width(), 32 * 8);
		EXPECT_GE(bounds.Height(), 8 * 8);
		control->SetValue(make_color(10, 20, 30));
		// Red is the top byte and alpha the lowest: 10, 20 and 30 give 0x0A, 0x14 and 0x1E,
		// followed by 0xFF.
		EXPECT_EQ((uint32)control->Value(), 0x0A141EFFu);
		rgb_color color = control->ValueAsColor();
		EXPECT_EQ(color.red, 10);
		EXPECT_EQ(color.blue, 30);
		control->SetValue((int32)0xFF800000);
		EXPECT_EQ(control->ValueAsColor().green, 0x80);
		BTextControl* red = dynamic_cast<BTextControl*>(control->FindView("_red"));
		ASSERT_NE(red, nullptr);
		EXPECT_STREQ(red->Text(), "255");
	});
}

TEST_F(ColorControlTest, ClickingARampSetsItsComponentAndInvokes)
{
	Locked([&] { control->SetValue(make_color(0, 0, 0)); });
	// The red ramp is the second of four across the ramps' height (66 pixels).
	BPoint redEnd(10 + 32 * 8, 10 + 1 + 66 / 4 + 4);
	Click(redEnd);
	Locked([&] {
		rgb_color color = control->ValueAsColor();
		EXPECT_EQ(color.red, 255);
		EXPECT_EQ(color.green, 0);
	});
	ASSERT_EQ(Received(kPicked).size(), 1u);
	// The grey ramp sets all three.
	Click(BPoint(10 + 1 + 32 * 4, 10 + 4));
	Locked([&] {
		rgb_color color = control->ValueAsColor();
		EXPECT_NEAR(color.red, 128, 2);
		EXPECT_EQ(color.red, color.green);
		EXPECT_EQ(color.green, color.blue);
	});
	// The ramps show the colours they stand for.
	Locked([&] { control->Sync(); });
	// The value is grey by now, yet the right end of the red ramp must still show nearly pure red.
	rgb_color shown = Pixel(10 + 1 + 32 * 8 - 4, 10 + 1 + 66 / 4 + 8);
	EXPECT_GT(shown.red, 200);
	EXPECT_LT(shown.green, 40);
}

TEST_F(ColorControlTest, TypingAComponentSetsIt)
{
	Locked([&] {
		BTextControl* blue = dynamic_cast<BTextControl*>(control->FindView("_blue"));
		ASSERT_NE(blue, nullptr);
		blue->SetText("77");
		// SetText alone does not report a change, so Invoke passes the typed text on as Enter
		// would.
		blue->Invoke();
	});
	Settle();
	Locked([&] { EXPECT_EQ(control->ValueAsColor().blue, 77); });
	EXPECT_EQ(Received(kPicked).size(), 1u);
}

} // namespace
