/*
 * Checks shapes as data and as drawing. Recorder turns an iteration into a short string, so the
 * order and grouping of a shape's operations can be compared after building, archiving or
 * appending it. The drawing tests paint on a canvas and probe single pixels inside and outside the
 * expected outline. They also show that shapes are placed relative to the pen while Bezier curves
 * are not.
 */
#include <Shape.h>

#include <Message.h>

#include "WindowFixture.h"

namespace {

const rgb_color kWhite = {255, 255, 255, 255};
const rgb_color kInk = {0, 0, 160, 255};

// Records what an iteration reports.
class Recorder : public BShapeIterator {
public:
	status_t IterateMoveTo(BPoint* point) override
	{
		steps += "M" + Text(*point);
		return B_OK;
	}
	status_t IterateLineTo(int32 count, BPoint* points) override
	{
		steps += "L" + std::to_string(count);
		return B_OK;
	}
	status_t IterateBezierTo(int32 count, BPoint* points) override
	{
		// A curve takes three points, two controls and an end, so index count * 3 - 1 is the end
		// of the run's last curve.
		steps += "B" + std::to_string(count) + Text(points[count * 3 - 1]);
		return B_OK;
	}
	status_t IterateClose() override
	{
		steps += "Z";
		return B_OK;
	}

	static std::string Text(BPoint p)
	{
		return "(" + std::to_string((int)p.x) + "," + std::to_string((int)p.y) + ")";
	}

	std::string steps;
};

BShape Sample()
{
	BShape shape;
	shape.MoveTo(BPoint(10, 10));
	shape.LineTo(BPoint(40, 10));
	shape.LineTo(BPoint(40, 40));
	shape.BezierTo(BPoint(30, 50), BPoint(20, 50), BPoint(10, 40));
	shape.Close();
	return shape;
}

TEST(Shape, IteratesRunsOfOperationsAndKnowsItsBounds)
{
	BShape shape = Sample();
	Recorder recorder;
	ASSERT_EQ(recorder.Iterate(&shape), B_OK);
	// The two successive lines are reported as one run, L2.
	EXPECT_EQ(recorder.steps, "M(10,10)L2B1(10,40)Z");
	// The bounds take in the control points: the bottom is 50, although the curve itself reaches
	// only 47.5.
	EXPECT_EQ(shape.Bounds(), BRect(10, 10, 40, 50));
	// Closing the shape does not move the current position back to its start.
	EXPECT_EQ(shape.CurrentPosition(), BPoint(10, 40));

	BMessage archive;
	ASSERT_EQ(shape.Archive(&archive), B_OK);
	BArchivable* object = BShape::Instantiate(&archive);
	BShape* restored = dynamic_cast<BShape*>(object);
	ASSERT_NE(restored, nullptr);
	Recorder again;
	again.Iterate(restored);
	EXPECT_EQ(again.steps, recorder.steps);
	// Instantiating made a new object that belongs to the caller.
	delete object;

	BShape both;
	both.AddShape(&shape);
	both.AddShape(&shape);
	Recorder twice;
	twice.Iterate(&both);
	EXPECT_EQ(twice.steps, recorder.steps + recorder.steps);
	both.Clear();
	EXPECT_FALSE(both.Bounds().IsValid());
}

class ShapeDrawingTest : public CanvasFixture {};

TEST_F(ShapeDrawingTest, FilledAndStrokedShapesAndBeziers)
{
	BShape shape = Sample();
	Locked([&] {
		view->SetHighColor(kInk);
		view->FillShape(&shape);
		BShape outline = Sample();
		view->StrokeShape(&outline);
		BPoint curve[4] = {BPoint(60, 80), BPoint(60, 40), BPoint(120, 40), BPoint(120, 80)};
		view->StrokeBezier(curve);
		BPoint closed[4] = {BPoint(60, 130), BPoint(60, 100), BPoint(120, 100), BPoint(120, 130)};
		view->FillBezier(closed);
		view->Sync();
	});
	EXPECT_TRUE(HasColor(Pixel(25, 25), kInk));
	EXPECT_TRUE(HasColor(Pixel(25, 45), kInk));
	EXPECT_TRUE(HasColor(Pixel(45, 25), kWhite));
	// The curve's middle is at three quarters of the way to its control points.
	bool curve = false;
	// The middle lies at 80 / 4 + 40 * 3 / 4 = 50; two rows either side allow for rounding and
	// line placement.
	for (int32 y = 48; y <= 52; y++)
		curve = curve || SameColor(Pixel(90, y), kInk);
	EXPECT_TRUE(curve);
	EXPECT_TRUE(HasColor(Pixel(90, 70), kWhite));
	// The filled curve's top is at 130 / 4 + 100 * 3 / 4 = 107.5, so 120 is inside and 95 above
	// it.
	EXPECT_TRUE(HasColor(Pixel(90, 120), kInk));
	EXPECT_TRUE(HasColor(Pixel(90, 95), kWhite));
}

TEST_F(ShapeDrawingTest, ShapesAreDrawnFromThePenAndCurvesFromTheOrigin)
{
	BShape square;
	square.MoveTo(BPoint(0, 0));
	square.LineTo(BPoint(10, 0));
	square.LineTo(BPoint(10, 10));
	square.LineTo(BPoint(0, 10));
	square.Close();
	Locked([&] {
		view->SetHighColor(kInk);
		view->MovePenTo(BPoint(100, 50));
		view->FillShape(&square);
		view->MovePenTo(BPoint(150, 0));
		view->StrokeShape(&square);
		BPoint closed[4] = {BPoint(10, 100), BPoint(10, 80), BPoint(40, 80), BPoint(40, 100)};
		view->FillBezier(closed);
		view->Sync();
	});
	// With the pen at (100, 50) the square covers 100..110 by 50..60. Its own coordinates near the
	// origin stay white.
	EXPECT_TRUE(HasColor(Pixel(105, 55), kInk));
	EXPECT_TRUE(HasColor(Pixel(5, 5), kWhite));
	EXPECT_TRUE(HasColor(Pixel(150, 5), kInk)) << "the outline's left edge, from the pen";
	EXPECT_TRUE(HasColor(Pixel(155, 5), kWhite));
	EXPECT_TRUE(HasColor(Pixel(25, 95), kInk)) << "a curve ignores the pen";
}

} // namespace
