// Scroll bars and scroll views: value and range, arrows, paging and the knob,
// the target following the bar and the bar following the target, the wheel,
// and the scroll view's geometry for each border.
#include <ScrollBar.h>
#include <ScrollView.h>

#include "ControlsFixture.h"

namespace {

// Counts ValueChanged calls and what the target saw.
class CountingBar : public BScrollBar {
public:
	CountingBar(BRect frame, BView* target, orientation direction)
	    : BScrollBar(frame, "bar", target, 0, 100, direction)
	{
	}

	// Records the value first, then lets the base class handle the change as usual.
	void ValueChanged(float value) override
	{
		changes.push_back(value);
		BScrollBar::ValueChanged(value);
	}

	std::vector<float> changes;
};

TEST(ScrollBarTest, ValueStaysInTheRangeAndChangesAreReported)
{
	CountingBar bar(BRect(0, 0, 14, 200), NULL, B_VERTICAL);
	struct Case {
		float set;
		float value;
	};
	// The cases run in order on one bar that starts at 0. The second 10 changes nothing, -5 is
	// held at 0 and 150 at 100, so five calls leave four reports.
	const Case cases[] = {{10, 10}, {10, 10}, {-5, 0}, {150, 100}, {42.5f, 42.5f}};
	for (const Case& c : cases) {
		bar.SetValue(c.set);
		EXPECT_EQ(bar.Value(), c.value) << "set " << c.set;
	}
	EXPECT_EQ(bar.changes, (std::vector<float>{10, 0, 100, 42.5f})) << "only real changes";

	bar.SetRange(0, 20);
	EXPECT_EQ(bar.Value(), 20) << "a smaller range pulls the value in";
	// With the minimum above the maximum, the maximum is raised to it. The range becomes 50..50
	// and pulls the value from 20 to 50.
	bar.SetRange(50, 10);
	float min, max;
	bar.GetRange(&min, &max);
	EXPECT_EQ(min, 50);
	EXPECT_EQ(max, 50);
	EXPECT_EQ(bar.Value(), 50);

	// A proportion above 1 is held at 1.
	bar.SetProportion(2);
	EXPECT_EQ(bar.Proportion(), 1);
	bar.SetSteps(3, 30);
	float small, large;
	bar.GetSteps(&small, &large);
	EXPECT_EQ(small, 3);
	EXPECT_EQ(large, 30);
}

class ScrollBarWindowTest : public ControlsFixture {
protected:
	void SetUp() override
	{
		ControlsFixture::SetUp();
		content = Add(new BView(BRect(10, 10, 109, 109), "content", B_FOLLOW_NONE, B_WILL_DRAW));
		// The bar covers y 10 to 210 of the window, with x 127 in its middle. The clicks and drags
		// below use window coordinates, so these numbers and theirs must change together.
		bar = Add(new CountingBar(BRect(120, 10, 134, 210), content, B_VERTICAL));
		Locked([&] {
			bar->SetRange(0, 500);
			bar->SetSteps(5, 50);
			bar->SetProportion(0.2f);
		});
	}

	// Reads the value under the window's lock, as the window's own thread handles the mouse events
	// that change it.
	float Value()
	{
		float value;
		Locked([&] { value = bar->Value(); });
		return value;
	}

	BView* content = nullptr;
	CountingBar* bar = nullptr;
};

TEST_F(ScrollBarWindowTest, ArrowsPagesAndTheKnob)
{
	ShowAndSettle();
	Click(BPoint(127, 205));
	EXPECT_EQ(Value(), 5) << "the lower arrow steps down the text";
	Click(BPoint(127, 205));
	Click(BPoint(127, 15));
	EXPECT_EQ(Value(), 5) << "the upper arrow steps back";
	// With arrows of 14 the knob moves over 137.6 pixels and is 34.4 long. At value 5 it ends near
	// y 60, so 180 lies below it and adds the large step of 50.
	Click(BPoint(127, 180));
	EXPECT_EQ(Value(), 55) << "a click below the knob pages";
	// At value 55 the knob begins near y 39, so 30 falls between it and the upper arrow.
	Click(BPoint(127, 30));
	EXPECT_EQ(Value(), 5) << "a click above the knob pages back";

	Locked([&] {
		bar->SetValue(0);
		// The knob starts under the upper arrow; drag it to the bar's end.
	});
	Mouse(B_MOUSE_DOWN, BPoint(127, 10 + 15 + 5), B_PRIMARY_MOUSE_BUTTON, 1, 0);
	// The pointer goes far past the bar's end at 210, and the value must still stop at 500.
	Mouse(B_MOUSE_MOVED, BPoint(127, 400), B_PRIMARY_MOUSE_BUTTON, 0, 0);
	Mouse(B_MOUSE_UP, BPoint(127, 400), 0, 0, 0);
	Settle();
	EXPECT_EQ(Value(), 500) << "the knob dragged to the end";
	// At 500 the knob spans about y 162 to 196, so this press takes hold of it.
	Mouse(B_MOUSE_DOWN, BPoint(127, 190), B_PRIMARY_MOUSE_BUTTON, 1, 0);
	Mouse(B_MOUSE_MOVED, BPoint(127, 190 - 40), B_PRIMARY_MOUSE_BUTTON, 0, 0);
	Mouse(B_MOUSE_UP, BPoint(127, 150), 0, 0, 0);
	Settle();
	// The knob's travel is the length without the arrows and the knob: 200 - 28 - 34.4 = 137.6.
	// Moving up by 40 takes off 40 / 137.6 * 500, about 145, which leaves about 355. One pixel is
	// worth about 3.6, so the tolerance of 6 allows for less than two pixels.
	float travel = 200 - 2 * 14 - 0.2f * (200 - 2 * 14);
	EXPECT_NEAR(Value(), 500 - 40 / travel * 500, 6) << "a partial drag";
}

TEST_F(ScrollBarWindowTest, TargetFollowsTheBarAndTheBarTheTarget)
{
	ShowAndSettle();
	Locked([&] {
		EXPECT_EQ(content->ScrollBar(B_VERTICAL), bar);
		bar->SetValue(120);
		EXPECT_EQ(content->Bounds().top, 120);
		EXPECT_EQ(content->Bounds().left, 0);
		content->ScrollTo(0, 60);
		EXPECT_EQ(bar->Value(), 60);
		// From 60 this asks for 1060, which is held at the range's end.
		content->ScrollBy(0, 1000);
		EXPECT_EQ(bar->Value(), 500);
		EXPECT_EQ(content->Bounds().top, 500) << "scrolling stops at the bar's range";
		// The cast selects the overload that takes a view; a bare NULL would also fit the one that
		// takes a name.
		bar->SetTarget((BView*)NULL);
		EXPECT_EQ(content->ScrollBar(B_VERTICAL), nullptr);
		bar->SetValue(0);
		EXPECT_EQ(content->Bounds().top, 500) << "no target, no scrolling";
		bar->SetTarget(content);
	});
}

TEST_F(ScrollBarWindowTest, TheWheelScrollsByThreeSmallSteps)
{
	ShowAndSettle();
	// Puts the pointer over the content view before the wheel turns.
	Mouse(B_MOUSE_MOVED, BPoint(50, 50), 0, 0, 0);
	kit::test::SendWheel(window, 0, 2);
	Settle();
	// Two notches times three small steps of 5 make 30; one notch back then takes off 15.
	EXPECT_EQ(Value(), 30);
	Locked([&] { EXPECT_EQ(content->Bounds().top, 30); });
	kit::test::SendWheel(window, 0, -1);
	Settle();
	EXPECT_EQ(Value(), 15);
}

TEST(ScrollViewTest, FrameAndBarsForEachBorder)
{
	struct Case {
		border_style border;
		bool horizontal, vertical;
		float inset;
	};
	const Case cases[] = {
	    {B_FANCY_BORDER, false, true, 2}, {B_PLAIN_BORDER, false, true, 1},
	    {B_NO_BORDER, false, true, 0},    {B_FANCY_BORDER, true, true, 2},
	    {B_PLAIN_BORDER, true, false, 1}, {B_NO_BORDER, true, true, 0},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(std::to_string(c.border) + (c.horizontal ? " h" : "") +
		             (c.vertical ? " v" : ""));
		// The scroll view takes the target as its child and deletes it at the end of the loop
		// body, so the test must not.
		BView* target = new BView(BRect(20, 30, 219, 129), "target", B_FOLLOW_ALL, B_WILL_DRAW);
		BScrollView scroll("scroll", target, B_FOLLOW_NONE, 0, c.horizontal, c.vertical, c.border);
		BRect frame = scroll.Frame();
		// The frame grows outwards from the target's original place: a fancy border moves left
		// from 20 to 18, and the target then sits at (2, 2) inside the scroll view.
		EXPECT_EQ(frame.left, 20 - c.inset);
		EXPECT_EQ(frame.top, 30 - c.inset);
		EXPECT_EQ(frame.right, 219 + c.inset + (c.vertical ? B_V_SCROLL_BAR_WIDTH : 0));
		EXPECT_EQ(frame.bottom, 129 + c.inset + (c.horizontal ? B_H_SCROLL_BAR_HEIGHT : 0));
		EXPECT_EQ(target->Frame().LeftTop(), BPoint(c.inset, c.inset));
		EXPECT_EQ(scroll.Target(), target);
		EXPECT_EQ(scroll.Border(), c.border);
		EXPECT_EQ(scroll.ScrollBar(B_VERTICAL) != NULL, c.vertical);
		EXPECT_EQ(scroll.ScrollBar(B_HORIZONTAL) != NULL, c.horizontal);
		if (c.vertical) {
			BRect bar = scroll.ScrollBar(B_VERTICAL)->Frame();
			EXPECT_EQ(bar.Width(), B_V_SCROLL_BAR_WIDTH);
			EXPECT_GE(bar.left, target->Frame().right) << "beside the target";
			EXPECT_LE(bar.right, scroll.Bounds().right);
			EXPECT_EQ(target->ScrollBar(B_VERTICAL), scroll.ScrollBar(B_VERTICAL));
		}
		if (c.horizontal) {
			BRect bar = scroll.ScrollBar(B_HORIZONTAL)->Frame();
			EXPECT_EQ(bar.Height(), B_H_SCROLL_BAR_HEIGHT);
			EXPECT_GE(bar.top, target->Frame().bottom) << "under the target";
			EXPECT_LE(bar.bottom, scroll.Bounds().bottom);
		}
		if (c.horizontal && c.vertical) {
			EXPECT_LT(scroll.ScrollBar(B_HORIZONTAL)->Frame().right,
			          scroll.ScrollBar(B_VERTICAL)->Frame().left)
			    << "the bars leave the corner free";
		}
	}
}

} // namespace
