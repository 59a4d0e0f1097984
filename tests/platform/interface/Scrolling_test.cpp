#include "WindowFixture.h"

#include "platform/interface/WindowData.h"

namespace {

// Each content row has its own colour (blue 128, unlike the patches below).
rgb_color RowColor(int32 y)
{
	return make_color((uint8)(y * 5), (uint8)(y * 11), 128);
}

class StripesView : public BView {
public:
	StripesView() : BView(BRect(10, 10, 109, 89), "stripes", B_FOLLOW_NONE, B_WILL_DRAW) {}
	void Draw(BRect update) override
	{
		for (int32 y = (int32)update.top; y <= (int32)update.bottom; y++) {
			SetHighColor(RowColor(y));
			FillRect(BRect(update.left, y, update.right, y));
		}
	}
};

const rgb_color kRed = {255, 0, 0, 255};
const rgb_color kBlue = {0, 0, 255, 255};

// Scrolls done before the next update reach the same pixels as scrolling
// step by step: drawing in between lands where the content is, updates asked
// for in between cover what they named, and the pixels move once per run.
class ScrollingTest : public WindowFixture {};

TEST_F(ScrollingTest, RepeatedScrollsShowWhatStepByStepScrollingShows)
{
	StripesView* view = new StripesView;
	window->AddChild(view);
	ShowAndSettle();

	kit::WindowData* data = kit::WindowData::Of(window);
	uint32 copies = 0;
	Locked([&] {
		copies = data->scrollCopies;
		view->ScrollTo(0, 5);
		view->SetHighColor(kBlue);
		view->FillRect(BRect(0, 60, 99, 65)); // content rows 60..65, asked anew below
		view->ScrollTo(0, 12);
		view->Invalidate(BRect(0, 60, 99, 65));
		view->ScrollTo(0, 9);
		view->SetHighColor(kRed);
		view->FillRect(BRect(20, 30, 40, 39)); // content rows 30..39, kept
		view->ScrollTo(0, 14);
		view->ScrollTo(0, 20);
		view->ScrollTo(0, 17);
	});
	ASSERT_TRUE(kit::test::Sync(window));
	Locked([&] { EXPECT_EQ(data->scrollCopies - copies, 3u) << "one copy per run"; });

	int32 wrong = 0;
	for (int32 wy = 10; wy <= 89; wy++) {
		int32 content = wy - 10 + 17;
		for (int32 wx = 10; wx <= 109; wx += 3) {
			int32 x = wx - 10;
			rgb_color expected = RowColor(content);
			if (content >= 30 && content <= 39 && x >= 20 && x <= 40)
				expected = kRed;
			rgb_color shown = kit::test::ScreenPixelAt(window, wx, wy);
			if (!SameColor(shown, expected) && wrong++ < 5)
				ADD_FAILURE() << "at (" << wx << ", " << wy
				              << "): " << HasColor(shown, expected).message();
		}
	}
	EXPECT_EQ(wrong, 0);
}

} // namespace
