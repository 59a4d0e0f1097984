/*
 * Checks rectangle and point arithmetic against values worked out by hand, with no window
 * involved. Edges are inclusive, so a width is right minus left and a rect of one pixel has width
 * 0. The first two tests walk tables of independent cases. The last two carry one object through a
 * chain of changes, so their later expectations depend on the calls before them.
 */
#include <Point.h>
#include <Rect.h>

#include <gtest/gtest.h>

namespace {

struct RectCase {
	BRect rect;
	float width, height;
	bool valid;
	// Rounds a fractional width up: 2.5 gives 3. An inverted rect keeps its -1.
	int32 integerWidth;
};

TEST(RectTest, SizeAndValidity)
{
	const RectCase cases[] = {
	    {BRect(0, 0, 9, 9), 9, 9, true, 9},
	    {BRect(5, 5, 5, 5), 0, 0, true, 0},
	    {BRect(), -1, -1, false, -1},
	    {BRect(10, 0, 9, 5), -1, 5, false, -1},
	    {BRect(0, 0, 2.5f, 1), 2.5f, 1, true, 3},
	};
	for (const RectCase& c : cases) {
		EXPECT_EQ(c.width, c.rect.Width());
		EXPECT_EQ(c.height, c.rect.Height());
		EXPECT_EQ(c.valid, c.rect.IsValid());
		EXPECT_EQ(c.integerWidth, c.rect.IntegerWidth());
	}
}

struct PairCase {
	BRect a, b;
	bool intersects;
	bool aContainsB;
	BRect intersection;
	BRect join;
};

TEST(RectTest, PairsOfRects)
{
	// The result of & is kept even when it is inverted: columns 0..9 and 10..19 give 10..9. The
	// inverted rect 5,5,4,4 intersects nothing, yet counts as contained because its edges lie
	// within 0..9.
	const PairCase cases[] = {
	    // Sharing only the edge column 9 still intersects: edges are inclusive.
	    {BRect(0, 0, 9, 9), BRect(9, 0, 19, 9), true, false, BRect(9, 0, 9, 9), BRect(0, 0, 19, 9)},
	    {BRect(0, 0, 9, 9), BRect(10, 0, 19, 9), false, false, BRect(10, 0, 9, 9),
	     BRect(0, 0, 19, 9)},
	    {BRect(0, 0, 9, 9), BRect(2, 2, 9, 9), true, true, BRect(2, 2, 9, 9), BRect(0, 0, 9, 9)},
	    {BRect(0, 0, 9, 9), BRect(5, 5, 4, 4), false, true, BRect(5, 5, 4, 4), BRect(0, 0, 9, 9)},
	    {BRect(0, 0, 9, 9), BRect(-5, 3, 20, 4), true, false, BRect(0, 3, 9, 4),
	     BRect(-5, 0, 20, 9)},
	};
	for (const PairCase& c : cases) {
		EXPECT_EQ(c.intersects, c.a.Intersects(c.b));
		EXPECT_EQ(c.intersects, c.b.Intersects(c.a));
		EXPECT_EQ(c.aContainsB, c.a.Contains(c.b));
		EXPECT_EQ(c.intersection, c.a & c.b);
		EXPECT_EQ(c.join, c.a | c.b);
		EXPECT_EQ(c.intersects, (c.a & c.b).IsValid() && c.b.IsValid());
	}
}

TEST(RectTest, ContainsPointOnEdges)
{
	BRect r(0, 0, 9, 9);
	EXPECT_TRUE(r.Contains(BPoint(0, 0)));
	EXPECT_TRUE(r.Contains(BPoint(9, 9)));
	EXPECT_TRUE(r.Contains(BPoint(9, 0)));
	EXPECT_FALSE(r.Contains(BPoint(9.01f, 5)));
	EXPECT_FALSE(r.Contains(BPoint(-0.5f, 5)));
}

TEST(RectTest, MovingAndInsetting)
{
	BRect r(10, 20, 30, 50);
	EXPECT_EQ(BRect(12, 23, 28, 47), r.InsetByCopy(2, 3));
	EXPECT_EQ(BRect(8, 17, 32, 53), r.InsetByCopy(-2, -3));
	EXPECT_EQ(BRect(15, 15, 35, 45), r.OffsetByCopy(5, -5));
	EXPECT_EQ(BRect(0, 0, 20, 30), r.OffsetToCopy(0, 0));
	EXPECT_EQ(BRect(0, 0, 20, 30), r.OffsetToCopy(B_ORIGIN));
	EXPECT_EQ(BRect(10, 20, 30, 50), r) << "copies leave the rect alone";

	r.OffsetBy(BPoint(1, 1));
	EXPECT_EQ(BPoint(11, 21), r.LeftTop());
	EXPECT_EQ(BPoint(31, 51), r.RightBottom());
	EXPECT_EQ(BPoint(11, 51), r.LeftBottom());
	EXPECT_EQ(BPoint(31, 21), r.RightTop());
	// From 11,21,31,51 the inset gives 12,22,30,50, and the offset then 11,21,29,49.
	r.InsetBySelf(1, 1).OffsetBySelf(-1, -1);
	EXPECT_EQ(BRect(11, 21, 29, 49), r);
	r.OffsetTo(100, 200);
	EXPECT_EQ(BRect(100, 200, 118, 228), r);
}

TEST(PointTest, ArithmeticAndConstrain)
{
	BPoint p(3, 4);
	EXPECT_EQ(BPoint(4, 6), p + BPoint(1, 2));
	EXPECT_EQ(BPoint(2, 2), p - BPoint(1, 2));
	EXPECT_EQ(BPoint(-3, -4), -p);
	p += BPoint(10, 10);
	EXPECT_EQ(BPoint(13, 14), p);
	// Each coordinate is clamped separately: 13 drops to 9, while 14 already lies within 0..20.
	p.ConstrainTo(BRect(0, 0, 9, 20));
	EXPECT_EQ(BPoint(9, 14), p);
	p.Set(-1, 30);
	p.ConstrainTo(BRect(0, 0, 9, 20));
	EXPECT_EQ(BPoint(0, 20), p);
}

} // namespace
