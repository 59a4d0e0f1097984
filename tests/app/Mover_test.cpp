// The pane splitter: what it reports while dragged, its limits, its pointer
// shapes and how it draws itself.
#include "app/Mover.h"

#include <Application.h>
#include <Message.h>
#include <Window.h>

#include "platform/display/headless/HeadlessBackend.h"
#include "platform/display/headless/TestSupport.h"

#include <gtest/gtest.h>

#include <string.h>

#include <mutex>
#include <vector>

namespace {

// A window that keeps the splitter reports it receives.
class SplitWindow : public BWindow {
public:
	SplitWindow(BRect frame) : BWindow(frame, "split", B_TITLED_WINDOW, 0) {}

	void MessageReceived(BMessage* message) override
	{
		if (message->what != SPLITTER_MOVED_MSG) {
			BWindow::MessageReceived(message);
			return;
		}
		std::lock_guard<std::mutex> lock(fLock);
		fReports.push_back(*message);
	}

	std::vector<BMessage> Reports()
	{
		std::lock_guard<std::mutex> lock(fLock);
		return fReports;
	}

private:
	std::mutex fLock;
	std::vector<BMessage> fReports;
};

class MoverTest : public ::testing::Test {
protected:
	void SetUp() override
	{
		kit::test::UseHeadless();
		app = new BApplication("application/x-vnd.Vorn4-mover-test");
		// Left edge at screen x 100, top at screen y 50, 800 x 600.
		window = new SplitWindow(BRect(100, 50, 900, 650));
		vertical = new Mover(BRect(194, 21, 199, 600), B_FOLLOW_LEFT | B_FOLLOW_TOP_BOTTOM, true);
		horizontal =
		    new Mover(BRect(200, 400, 800, 405), B_FOLLOW_LEFT_RIGHT | B_FOLLOW_BOTTOM, false);
		window->AddChild(vertical);
		window->AddChild(horizontal);
		window->Show();
		ASSERT_TRUE(kit::test::Sync(window));
	}

	void TearDown() override
	{
		window->Lock();
		window->Quit();
		delete app;
	}

	// The splitter reads the pointer as it is now, so each move is handled
	// before the next.
	void Move(BPoint where, uint32 buttons = B_PRIMARY_MOUSE_BUTTON)
	{
		kit::test::SendMouseMoved(window, where, buttons);
		ASSERT_TRUE(kit::test::Sync(window));
	}

	std::vector<float> Coords()
	{
		EXPECT_TRUE(kit::test::Sync(window));
		std::vector<float> coords;
		for (const BMessage& report : window->Reports()) {
			Mover* view = NULL;
			EXPECT_EQ(report.FindPointer("view", (void**)&view), B_OK);
			EXPECT_TRUE(view == vertical || view == horizontal);
			coords.push_back(report.FindFloat("coord"));
		}
		return coords;
	}

	BApplication* app = NULL;
	SplitWindow* window = NULL;
	Mover* vertical = NULL;
	Mover* horizontal = NULL;
};

TEST_F(MoverTest, StartsIdleWithoutLimits)
{
	Mover mover(BRect(0, 0, 5, 100), B_FOLLOW_NONE, true);
	EXPECT_TRUE(mover.vertical);
	EXPECT_FALSE(mover.dragging);
	EXPECT_FALSE(mover.limits.IsValid());
	EXPECT_EQ(mover.limits, BRect(0, 0, -1, -1));
	EXPECT_STREQ(mover.Name(), NULL);
	EXPECT_EQ(mover.Flags(), B_WILL_DRAW);
}

// Grabbed 2 pixels from its left edge, the vertical bar reports screen x
// positions of its edge from 100 to 882 only.
TEST_F(MoverTest, VerticalBarReportsOnlyInsideItsLimits)
{
	kit::test::SendMouseDown(window, BPoint(196, 100));
	const float xs[] = {0, 2, 300, 784, 785, 900, 500, 1};
	for (float x : xs)
		Move(BPoint(x, 100));
	EXPECT_EQ(Coords(), (std::vector<float>{100, 398, 882, 598}));
	ASSERT_TRUE(window->Lock());
	EXPECT_TRUE(vertical->dragging);
	EXPECT_EQ(vertical->grab, BPoint(2, 79));
	EXPECT_EQ(vertical->limits, BRect(100, 22 + 50 - 79, 882, 650 - 79));
	window->Unlock();
}

TEST_F(MoverTest, HorizontalBarReportsNothingAboveTheMenuBand)
{
	// Grabbed 3 pixels below its top edge: y of the edge = screen y - 3.
	kit::test::SendMouseDown(window, BPoint(300, 403));
	const float ys[] = {21, 22, 300, 600, 601};
	for (float y : ys)
		Move(BPoint(300, y));
	EXPECT_EQ(Coords(), (std::vector<float>{69, 347, 647}));
}

TEST_F(MoverTest, ReleasingAnywhereEndsTheDrag)
{
	kit::test::SendMouseDown(window, BPoint(196, 100));
	Move(BPoint(400, 300));
	kit::test::SendMouseUp(window, BPoint(400, 300));
	Move(BPoint(450, 300), 0);
	Move(BPoint(460, 300), 0);
	EXPECT_EQ(Coords(), (std::vector<float>{498}));
	ASSERT_TRUE(window->Lock());
	EXPECT_FALSE(vertical->dragging);
	window->Unlock();
}

TEST_F(MoverTest, PointerShowsTheSplitterCursorOverTheBar)
{
	kit::PointerShape shape;
	auto cursor = [&]() {
		EXPECT_TRUE(kit::test::Sync(window));
		return kit::test::Headless().Cursor();
	};
	Move(BPoint(50, 100), 0);
	Move(BPoint(196, 100), 0);
	shape = cursor();
	EXPECT_EQ(shape.kind, kit::PointerShape::kCustom);
	EXPECT_EQ(memcmp(shape.bits, verticalMouse + 4, 32), 0);
	EXPECT_EQ(shape.hotX, 7);
	EXPECT_EQ(shape.hotY, 7);

	Move(BPoint(197, 120), 0);
	EXPECT_EQ(memcmp(cursor().bits, verticalMouse + 4, 32), 0);

	Move(BPoint(300, 120), 0);
	EXPECT_EQ(cursor().kind, kit::PointerShape::kDefault);

	Move(BPoint(300, 402), 0);
	shape = cursor();
	EXPECT_EQ(shape.kind, kit::PointerShape::kCustom);
	EXPECT_EQ(memcmp(shape.bits, horizontalMouse + 4, 32), 0);
	EXPECT_EQ(memcmp(shape.mask, horizontalMouse + 36, 32), 0);
	EXPECT_TRUE(window->Reports().empty());
}

// Vertical: grey, white, three light columns, grey. Horizontal: grey, white,
// three light rows, grey, with a grey left end.
TEST_F(MoverTest, DrawsARaisedBar)
{
	const rgb_color grey = {152, 152, 152, 255}, white = {255, 255, 255, 255},
	                light = {232, 232, 232, 255};
	const rgb_color columns[] = {grey, white, light, light, light, grey};
	for (int i = 0; i < 6; i++) {
		SCOPED_TRACE("column " + std::to_string(i));
		rgb_color got = kit::test::PixelAt(window, 194 + i, 300);
		EXPECT_EQ(got.red, columns[i].red);
		EXPECT_EQ(got.green, columns[i].green);
	}
	for (int i = 0; i < 6; i++) {
		SCOPED_TRACE("row " + std::to_string(i));
		rgb_color got = kit::test::PixelAt(window, 400, 400 + i);
		EXPECT_EQ(got.red, columns[i].red);
		EXPECT_EQ(got.green, columns[i].green);
	}
	for (int i = 1; i < 5; i++)
		EXPECT_EQ(kit::test::PixelAt(window, 200, 400 + i).red, 152);
}

} // namespace
