/*
 * Checks a BStatusBar's arithmetic, texts and fill colour, both through direct calls and through
 * the update and reset messages. The fixture shows one bar in a window, and BarAt samples its
 * pixels at a fraction of its width. Each change must be followed by a window sync before pixels,
 * or the effects of a message, are read.
 */
#include <StatusBar.h>

#include "ControlsFixture.h"

namespace {

class StatusBarTest : public ControlsFixture {
protected:
	void SetUp() override
	{
		ControlsFixture::SetUp();
		bar = Add(new BStatusBar(BRect(10, 10, 209, 49), "progress", "Copying:", "files"));
		ShowAndSettle();
	}

	// The colour of the bar at a fraction of its width, in window coordinates.
	rgb_color BarAt(float fraction)
	{
		BRect frame;
		Locked([&] {
			// The bar lies under the text, at the bottom of the preferred size.
			float width, height;
			bar->GetPreferredSize(&width, &height);
			float top = height - bar->BarHeight();
			// The inset of 2 keeps samples off the bar's edges. The frame runs from 2 to 197, so a
			// fraction of 0.25 gives 50.75 and window x 60.
			frame = BRect(2, top + 2, bar->Bounds().right - 2, height - 2);
		});
		return Pixel(10 + (int32)(frame.left + fraction * frame.Width()),
		             10 + (int32)((frame.top + frame.bottom) / 2));
	}

	BStatusBar* bar = nullptr;
};

TEST_F(StatusBarTest, UpdatesAddUpWithinTheMaximumAndFillTheBar)
{
	rgb_color blue = {50, 150, 255, 255};
	Locked([&] {
		EXPECT_EQ(bar->MaxValue(), 100);
		EXPECT_STREQ(bar->Label(), "Copying:");
		EXPECT_STREQ(bar->TrailingLabel(), "files");
		bar->Update(30, "a.txt", "1 of 4");
		// Update adds to the value, 30 + 20 = 50, and leaving out the texts keeps the earlier
		// ones.
		bar->Update(20);
		EXPECT_EQ(bar->CurrentValue(), 50);
		EXPECT_STREQ(bar->Text(), "a.txt");
		EXPECT_STREQ(bar->TrailingText(), "1 of 4");
	});
	ASSERT_TRUE(kit::test::Sync(window));
	EXPECT_TRUE(HasColor(BarAt(0.25f), blue));
	EXPECT_FALSE(SameColor(BarAt(0.75f), blue));

	Locked([&] {
		// The sum is held within 0 and the maximum: 50 + 500 stops at 100, then 100 - 1000 stops
		// at 0.
		bar->Update(500);
		EXPECT_EQ(bar->CurrentValue(), 100);
		bar->Update(-1000);
		EXPECT_EQ(bar->CurrentValue(), 0);
		bar->SetMaxValue(10);
		// 4 of 10 fills 40 percent, so the sample at 0.3 is filled and the one at 0.5 is not.
		bar->SetTo(4);
		EXPECT_EQ(bar->CurrentValue(), 4);
		rgb_color green = {0, 200, 0, 255};
		bar->SetBarColor(green);
	});
	ASSERT_TRUE(kit::test::Sync(window));
	EXPECT_TRUE(HasColor(BarAt(0.3f), (rgb_color){0, 200, 0, 255}));
	EXPECT_FALSE(SameColor(BarAt(0.5f), (rgb_color){0, 200, 0, 255}));
}

TEST_F(StatusBarTest, MessagesUpdateAndReset)
{
	BMessage update(B_UPDATE_STATUS_BAR);
	update.AddFloat("delta", 40);
	update.AddString("text", "b.txt");
	BMessenger(bar).SendMessage(&update);
	BMessenger(bar).SendMessage(&update);
	// The messages are handled in the window's thread; both deltas must have arrived for 40 + 40 =
	// 80.
	ASSERT_TRUE(kit::test::Sync(window));
	Locked([&] {
		EXPECT_EQ(bar->CurrentValue(), 80);
		EXPECT_STREQ(bar->Text(), "b.txt");
	});

	BMessage reset(B_RESET_STATUS_BAR);
	reset.AddString("label", "Done");
	BMessenger(bar).SendMessage(&reset);
	ASSERT_TRUE(kit::test::Sync(window));
	Locked([&] {
		EXPECT_EQ(bar->CurrentValue(), 0);
		EXPECT_STREQ(bar->Label(), "Done");
		// The reset message carries no trailing label, which empties the one given at
		// construction.
		EXPECT_STREQ(bar->TrailingLabel(), "");
		EXPECT_STREQ(bar->Text(), "");
		float width, height;
		bar->GetPreferredSize(&width, &height);
		EXPECT_GT(height, bar->BarHeight());
	});
}

} // namespace
