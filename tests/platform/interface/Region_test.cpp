/*
 * Checks regions in two ways: against a plain grid of pixels under random operations, and against
 * small cases with known rectangles. In the random test a region and its model receive the same
 * operation at each step. ExpectMatches then compares them pixel by pixel, after ExpectBanded has
 * checked how the region's rectangles are arranged. The split matters because one set of pixels
 * can be cut into rectangles in many ways, and a pixel comparison alone would accept a badly
 * merged list. The fixed cases cover inclusive edges, inverted and fractional rects, merging,
 * copying and operands that enclose or miss each other.
 */
#include <Region.h>

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

const int kSize = 48;

// A region as a set of pixels, the model the banded rectangles must match.
struct PixelModel {
	// Stored row by row: pixel (x, y) is at y * 48 + x.
	std::vector<bool> pixels = std::vector<bool>(kSize * kSize, false);

	bool At(int x, int y) const { return pixels[y * kSize + x]; }
	// Calls op(old, inside) for the whole grid, not just for the pixels under the rect, so an
	// operation can also clear what lies outside. An inverted rect has no inside, and op then sees
	// false everywhere.
	template <typename Op>
	void Apply(const BRect& r, Op op)
	{
		for (int y = 0; y < kSize; y++) {
			for (int x = 0; x < kSize; x++) {
				bool inside =
				    r.IsValid() && x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
				pixels[y * kSize + x] = op(pixels[y * kSize + x], inside);
			}
		}
	}
	template <typename Op>
	void Apply(const PixelModel& other, Op op)
	{
		for (size_t i = 0; i < pixels.size(); i++)
			pixels[i] = op(pixels[i], other.pixels[i]);
	}
};

BRect RandomRect(std::mt19937& random)
{
	std::uniform_int_distribution<int> coord(0, kSize - 1);
	// A negative extent makes an inverted rect, so empty operands turn up among the ordinary ones;
	// extent 0 is a single column or row.
	std::uniform_int_distribution<int> extent(-2, 20);
	int left = coord(random), top = coord(random);
	// Clamped to the grid, as the model cannot hold pixels beyond it: left 40 with extent 20 ends
	// at 47, not 60.
	int right = std::min(kSize - 1, left + extent(random));
	int bottom = std::min(kSize - 1, top + extent(random));
	return BRect(left, top, right, bottom);
}

// Rectangles sorted into bands of equal top and bottom, sorted by left within
// a band, not touching within a band, and no two touching bands alike.
void ExpectBanded(const BRegion& region)
{
	int32 count = region.CountRects();
	int32 bandStart = 0;
	int32 previousBandStart = -1, previousBandEnd = -1;
	// Runs one step past the last rect so that the final band is closed by the same code as the
	// others. The test for i == count comes first in newBand and keeps RectAtInt from being called
	// with that index.
	for (int32 i = 0; i <= count; i++) {
		bool newBand = i == count || region.RectAtInt(i).top != region.RectAtInt(bandStart).top;
		if (i < count && !newBand && i > bandStart) {
			clipping_rect a = region.RectAtInt(i - 1), b = region.RectAtInt(i);
			ASSERT_EQ(a.bottom, b.bottom) << "rect " << i;
			// At least one free column must separate neighbours: 0..4 followed by 6..9 passes, but
			// 0..4 followed by 5..9 should have been a single rect.
			ASSERT_LT(a.right + 1, b.left) << "rect " << i << " touches its neighbour";
		}
		if (!newBand)
			continue;
		// A band is compared with the one above it once its end is known. The first band has none
		// above it, which previousBandStart = -1 marks.
		if (bandStart < count && previousBandStart >= 0) {
			clipping_rect previous = region.RectAtInt(previousBandStart);
			clipping_rect current = region.RectAtInt(bandStart);
			ASSERT_GT(current.top, previous.bottom) << "bands overlap at rect " << bandStart;
			// Two bands can be alike only if they touch and hold the same number of rects; then
			// their left and right edges are compared pairwise.
			if (current.top == previous.bottom + 1 &&
			    previousBandEnd - previousBandStart == i - bandStart) {
				bool same = true;
				for (int32 k = 0; k < i - bandStart; k++) {
					same = same &&
					       region.RectAtInt(previousBandStart + k).left ==
					           region.RectAtInt(bandStart + k).left &&
					       region.RectAtInt(previousBandStart + k).right ==
					           region.RectAtInt(bandStart + k).right;
				}
				ASSERT_FALSE(same) << "bands at rect " << bandStart << " not coalesced";
			}
		}
		previousBandStart = bandStart;
		previousBandEnd = i;
		bandStart = i;
	}
}

void ExpectMatches(const BRegion& region, const PixelModel& model)
{
	ExpectBanded(region);
	// The bounds start inverted, so a maxX still at -1 after the scan means that no pixel was set.
	int minX = kSize, minY = kSize, maxX = -1, maxY = -1;
	for (int y = 0; y < kSize; y++) {
		for (int x = 0; x < kSize; x++) {
			ASSERT_EQ(model.At(x, y), region.Contains(x, y)) << "pixel " << x << "," << y;
			// A point inside a pixel belongs to that pixel: 3.5 must give the same answer as 3.
			ASSERT_EQ(model.At(x, y), region.Contains(BPoint(x + 0.5f, y + 0.5f)));
			if (model.At(x, y)) {
				minX = std::min(minX, x);
				maxX = std::max(maxX, x);
				minY = std::min(minY, y);
				maxY = std::max(maxY, y);
			}
		}
	}
	if (maxX < 0) {
		EXPECT_EQ(0, region.CountRects());
		EXPECT_FALSE(region.Frame().IsValid());
	} else {
		EXPECT_EQ(BRect(minX, minY, maxX, maxY), region.Frame());
	}
}

TEST(RegionTest, RandomOperationsMatchPixelModel)
{
	// The fixed seed makes a failing round and step come up again on the next run with the same
	// library.
	std::mt19937 random(20261221);
	for (int round = 0; round < 60; round++) {
		BRegion region;
		PixelModel model;
		for (int step = 0; step < 25; step++) {
			BRect rect = RandomRect(random);
			// Two of the six values include, so the region grows more often than any single other
			// operation is applied to it.
			switch (random() % 6) {
				case 0:
				case 1:
					region.Include(rect);
					model.Apply(rect, [](bool a, bool b) { return a || b; });
					break;
				case 2:
					region.Exclude(rect);
					model.Apply(rect, [](bool a, bool b) { return a && !b; });
					break;
				case 3: {
					BRegion other;
					PixelModel otherModel;
					for (int k = 0; k < 3; k++) {
						BRect r = RandomRect(random);
						other.Include(r);
						otherModel.Apply(r, [](bool a, bool b) { return a || b; });
					}
					other.Include(rect);
					otherModel.Apply(rect, [](bool a, bool b) { return a || b; });
					region.IntersectWith(&other);
					model.Apply(otherModel, [](bool a, bool b) { return a && b; });
					break;
				}
				case 4: {
					BRegion other(rect);
					other.Include(RandomRect(random));
					PixelModel otherModel;
					// The operand's model is read back from its own rectangles, so this case tests
					// the exclusion and not how the operand was built.
					for (int32 k = 0; k < other.CountRects(); k++)
						otherModel.Apply(other.RectAt(k), [](bool a, bool b) { return a || b; });
					region.Exclude(&other);
					model.Apply(otherModel, [](bool a, bool b) { return a && !b; });
					break;
				}
				case 5: {
					BRegion other(rect);
					PixelModel otherModel;
					otherModel.Apply(rect, [](bool a, bool b) { return a || b; });
					// Keeps the pixels that are in exactly one of the two, hence a != b in the
					// model.
					region.ExclusiveInclude(&other);
					model.Apply(otherModel, [](bool a, bool b) { return a != b; });
					break;
				}
			}
			// A failed ASSERT returns only from the helper it stands in. This wrapper ends the
			// test at that step, before later steps add failures of their own.
			ASSERT_NO_FATAL_FAILURE(ExpectMatches(region, model))
			    << "round " << round << " step " << step;
			for (int k = 0; k < 4; k++) {
				BRect probe = RandomRect(random);
				bool expected = false;
				// An inverted probe skips the search, so the region must report no intersection
				// with it.
				for (int y = 0; probe.IsValid() && y < kSize; y++) {
					for (int x = 0; x < kSize; x++)
						expected = expected || (model.At(x, y) && probe.Contains(BPoint(x, y)));
				}
				ASSERT_EQ(expected, region.Intersects(probe));
			}
		}
	}
}

TEST(RegionTest, RectEdgesAreInclusive)
{
	BRegion region(BRect(0, 0, 9, 9));
	ASSERT_EQ(1, region.CountRects());
	EXPECT_EQ(BRect(0, 0, 9, 9), region.RectAt(0));
	EXPECT_TRUE(region.Contains(9, 9));
	EXPECT_FALSE(region.Contains(10, 9));
	EXPECT_FALSE(region.Contains(9, 10));

	region.Exclude(BRect(0, 0, 9, 4));
	ASSERT_EQ(1, region.CountRects());
	EXPECT_EQ(BRect(0, 5, 9, 9), region.RectAt(0));
}

TEST(RegionTest, InvalidRectsAreEmpty)
{
	BRegion region(BRect(5, 5, 4, 10));
	EXPECT_EQ(0, region.CountRects());
	region.Include(BRect(0, 0, -1, -1));
	EXPECT_EQ(0, region.CountRects());
	region.Set(BRect(1, 1, 2, 2));
	region.Exclude(BRect(3, 3, 1, 1));
	EXPECT_EQ(1, region.CountRects());
	// Setting an inverted rect replaces the old contents with nothing, whereas including or
	// excluding one changes nothing.
	region.Set(BRect(10, 10, 0, 0));
	EXPECT_EQ(0, region.CountRects());
}

TEST(RegionTest, AdjacentRectsMerge)
{
	BRegion region(BRect(0, 0, 4, 9));
	region.Include(BRect(5, 0, 9, 9));
	ASSERT_EQ(1, region.CountRects());
	EXPECT_EQ(BRect(0, 0, 9, 9), region.RectAt(0));
	// The first merge joined two rects side by side within a band; this one joins two touching
	// bands with equal columns.
	region.Include(BRect(0, 10, 9, 19));
	ASSERT_EQ(1, region.CountRects());
	EXPECT_EQ(BRect(0, 0, 9, 19), region.RectAt(0));
}

TEST(RegionTest, OffsetCopyAndEquality)
{
	BRegion region(BRect(0, 0, 9, 9));
	// The hole leaves four rects: rows 0..2, the parts left and right of the hole in rows 3..5,
	// and rows 6..9. The count at the end relies on this.
	region.Exclude(BRect(3, 3, 5, 5));
	BRegion copy(region);
	EXPECT_TRUE(copy == region);
	copy.OffsetBy(10, 20);
	EXPECT_FALSE(copy == region);
	EXPECT_EQ(BRect(10, 20, 19, 29), copy.Frame());
	// Shifted back by (10, 20) this is (4, 4), in the hole; the next point is (2, 4), beside it.
	EXPECT_FALSE(copy.Contains(14, 24));
	EXPECT_TRUE(copy.Contains(12, 24));
	copy.OffsetBy(BPoint(-10, -20));
	EXPECT_TRUE(copy == region);

	BRegion assigned;
	assigned = region;
	EXPECT_TRUE(assigned == region);
	// Emptying the assigned region must leave the source with its four rects.
	assigned.MakeEmpty();
	EXPECT_EQ(0, assigned.CountRects());
	EXPECT_EQ(4, region.CountRects());
}

TEST(RegionTest, IntersectWithEmptyGivesEmpty)
{
	BRegion region(BRect(0, 0, 9, 9));
	BRegion empty;
	region.IntersectWith(&empty);
	EXPECT_EQ(0, region.CountRects());
}

TEST(RegionTest, FractionalRectsCoverTouchedPixels)
{
	BRegion region(BRect(0.5f, 0.5f, 2.5f, 2.5f));
	// Left and top go down and right and bottom go up: 0.5 becomes 0 and 2.5 becomes 3.
	EXPECT_EQ(BRect(0, 0, 3, 3), region.Frame());
}

} // namespace

namespace {

BRegion Of(std::initializer_list<BRect> rects)
{
	BRegion region;
	for (const BRect& rect : rects)
		region.Include(rect);
	return region;
}

// Operands that enclose or miss each other give the exact banded result.
TEST(RegionTest, EnclosingAndDisjointOperands)
{
	// Two bands that touch but differ in width, 0..9 and 0..3, so they stay two rects.
	const BRegion l = Of({BRect(0, 0, 9, 4), BRect(0, 5, 3, 9)}); // an L shape
	enum Op { kInclude, kExclude, kIntersect };
	const struct {
		const char* name;
		BRegion a;
		Op op;
		BRegion b;
		BRegion expected;
	} cases[] = {
	    {"intersect with an enclosing rect", l, kIntersect, Of({BRect(-5, -5, 20, 20)}), l},
	    {"intersect a rect with an enclosed shape", Of({BRect(-5, -5, 20, 20)}), kIntersect, l, l},
	    {"intersect disjoint", l, kIntersect, Of({BRect(30, 30, 40, 40)}), BRegion()},
	    {"include an enclosed shape", Of({BRect(-1, -1, 10, 10)}), kInclude, l,
	     Of({BRect(-1, -1, 10, 10)})},
	    {"include an enclosing rect", l, kInclude, Of({BRect(0, 0, 9, 9)}),
	     Of({BRect(0, 0, 9, 9)})},
	    {"exclude an enclosing rect", l, kExclude, Of({BRect(0, 0, 9, 9)}), BRegion()},
	    {"exclude disjoint", l, kExclude, Of({BRect(10, 0, 12, 9)}), l},
	    {"exclude touching inside", l, kExclude, Of({BRect(0, 5, 3, 9)}), Of({BRect(0, 0, 9, 4)})},
	};
	for (const auto& test : cases) {
		// Works on a copy because the operations change the region they are called on and the
		// table is const.
		BRegion result(test.a);
		if (test.op == kInclude)
			result.Include(&test.b);
		else if (test.op == kExclude)
			result.Exclude(&test.b);
		else
			result.IntersectWith(&test.b);
		EXPECT_TRUE(result == test.expected) << test.name;
		EXPECT_EQ(result.CountRects(), test.expected.CountRects()) << test.name;
	}
}

} // namespace
