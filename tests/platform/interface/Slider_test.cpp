/*
 * Drives a BSlider through synthetic mouse and key input in a window, and checks its value, the
 * messages it sends and the pixels it draws. The fixture builds one slider from 0 to 100 and keeps
 * the bar's frame, which OnBar turns into window points for the mouse helpers. Slider state is
 * read and changed inside Locked, while input and pixel reads happen outside it or after a sync.
 * The vertical layout is tested apart, on a slider that is in no window.
 */
#include <Slider.h>

#include "ControlsFixture.h"

namespace {

const uint32 kSet = 'sset';
const uint32 kMoved = 'smov';

class SliderTest : public ControlsFixture {
protected:
	void SetUp() override
	{
		ControlsFixture::SetUp();
		slider = Add(
		    new BSlider(BRect(10, 10, 209, 69), "slider", "Volume", new BMessage(kSet), 0, 100));
		// Two message codes let the tests tell a value being dragged (kMoved) from a finished
		// change (kSet).
		slider->SetModificationMessage(new BMessage(kMoved));
		slider->SetHashMarks(B_HASH_MARKS_BOTTOM);
		slider->SetHashMarkCount(5);
		slider->SetLimitLabels("Low", "High");
		ShowAndSettle();
		Locked([&] {
			slider->SetTarget(recorder);
			// BarFrame is in the slider's own coordinates, and OnBar needs it, so it is read
			// before any test body runs.
			bar = slider->BarFrame();
		});
	}

	// A point of the bar in window coordinates.
	BPoint OnBar(float fraction)
	{
		// The 10s are the slider's left and top in the window. A fraction of 0 is the bar's left
		// end and 1 its right end; y is the bar's middle.
		return BPoint(10 + bar.left + fraction * bar.Width(), 10 + (bar.top + bar.bottom) / 2);
	}

	BSlider* slider = nullptr;
	BRect bar;
};

TEST_F(SliderTest, ClickingAndDraggingAlongTheBarSetsTheValue)
{
	Click(OnBar(1.0));
	Locked([&] { EXPECT_EQ(slider->Value(), 100); });
	ASSERT_EQ(Received(kSet).size(), 1u);
	EXPECT_EQ(Received(kSet)[0].FindInt32("be:value"), 100);

	// The press alone moves the value to 50, then the move to a quarter of the bar makes it 25.
	Mouse(B_MOUSE_DOWN, OnBar(0.5), B_PRIMARY_MOUSE_BUTTON, 1, 0);
	Mouse(B_MOUSE_MOVED, OnBar(0.25), B_PRIMARY_MOUSE_BUTTON, 0, 0);
	Settle();
	Locked([&] { EXPECT_EQ(slider->Value(), 25); });
	Mouse(B_MOUSE_UP, OnBar(0.25), 0, 0, 0);
	Settle();
	// Each change while dragging, then the value when the button goes up.
	std::vector<BMessage> moved = Received(kMoved);
	// Asserted, not just expected, because size() - 2 below would wrap round on a shorter list.
	ASSERT_GE(moved.size(), 3u);
	EXPECT_EQ(moved[moved.size() - 2].FindInt32("be:value"), 50);
	EXPECT_EQ(moved.back().FindInt32("be:value"), 25);
	EXPECT_EQ(Received(kSet).back().FindInt32("be:value"), 25);
	// Beyond the bar's ends (in the slider's margin) the value stops at the limits.
	Click(BPoint(11, OnBar(0).y));
	Locked([&] { EXPECT_EQ(slider->Value(), 0); });
}

TEST_F(SliderTest, KeysStepTheValueAndLimitsClampIt)
{
	Locked([&] {
		slider->MakeFocus(true);
		slider->SetKeyIncrementValue(10);
		slider->SetValue(50);
	});
	Key("\x1d"); // right arrow
	Locked([&] { EXPECT_EQ(slider->Value(), 60); });
	Key("\x1c"); // left arrow
	Key("\x1c");
	Locked([&] { EXPECT_EQ(slider->Value(), 40); });
	// One message for each key press: 50 to 60, then 50, then 40. The SetValue call before them
	// sent none.
	EXPECT_EQ(Received(kSet).size(), 3u);
	Locked([&] {
		// Raising the minimum above the current 40 pulls the value up to 45.
		slider->SetLimits(45, 90);
		EXPECT_EQ(slider->Value(), 45);
		slider->SetValue(500);
		EXPECT_EQ(slider->Value(), 90);
		// Half of the range 45 to 90 is 45 + 22.5 = 67.5, rounded to 68. Position then reports the
		// rounded value, (68 - 45) / 45.
		slider->SetPosition(0.5);
		EXPECT_EQ(slider->Value(), 68);
		EXPECT_FLOAT_EQ(slider->Position(), 23.0f / 45.0f);
		int32 low, high;
		slider->GetLimits(&low, &high);
		EXPECT_EQ(low, 45);
		EXPECT_EQ(high, 90);
		EXPECT_STREQ(slider->MinLimitLabel(), "Low");
	});
}

TEST_F(SliderTest, TheThumbFollowsTheValueAndHashMarksAreDrawn)
{
	BRect thumb;
	Locked([&] {
		slider->SetValue(0);
		thumb = slider->ThumbFrame();
		EXPECT_NEAR((thumb.left + thumb.right) / 2, bar.left, 1);
		slider->SetValue(100);
		thumb = slider->ThumbFrame();
		EXPECT_NEAR((thumb.left + thumb.right) / 2, bar.right, 1);
		EXPECT_EQ(slider->ValueForPoint(BPoint(bar.left + bar.Width() / 2, bar.top)), 50);
		// Puts the thumb at the left end, away from the centre pixels sampled below.
		slider->SetValue(0);
		slider->Sync();
	});
	ASSERT_TRUE(kit::test::Sync(window));
	// Five marks below the bar, the middle one at its centre; none between.
	Locked([&] {
		BRect hashes = slider->HashMarksFrame();
		int32 y = (int32)(10 + hashes.bottom - 1);
		int32 middle = (int32)(10 + bar.left + bar.Width() / 2 + 0.5f);
		rgb_color mark = Pixel(middle, y);
		// Five marks lie a quarter of the bar apart, so an eighth to the right of the centre falls
		// midway between two marks.
		rgb_color between = Pixel(middle + (int32)(bar.Width() / 8), y);
		EXPECT_LT(mark.red, between.red);
	});
	// The bar's colour shows at its centre.
	rgb_color barPixel = Pixel((int32)(10 + bar.left + bar.Width() / 2), (int32)(10 + bar.top + 2));
	EXPECT_LT(barPixel.red, 200);
}

TEST(SliderLayout, VerticalSlidersRunFromTheBottomUp)
{
	kit::test::UseHeadless();
	BSlider slider(BRect(0, 0, 39, 199), "v", NULL, NULL, 0, 10, B_VERTICAL);
	BRect bar = slider.BarFrame();
	EXPECT_GT(bar.Height(), bar.Width());
	// View coordinates grow downwards, so the minimum is at the larger y.
	EXPECT_EQ(slider.ValueForPoint(BPoint(20, bar.bottom)), 0);
	EXPECT_EQ(slider.ValueForPoint(BPoint(20, bar.top)), 10);
	float width = 0, height = 0;
	slider.GetPreferredSize(&width, &height);
	EXPECT_GT(width, 10);
	EXPECT_GE(height, 199);
}

} // namespace
