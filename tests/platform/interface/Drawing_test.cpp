/*
 * Draws on a 100 by 100 view in a shown window and compares the result, pixel by pixel or through
 * the view's own getters, with what the platform's drawing model promises. A test does its drawing
 * inside Locked, which holds the window for the calls, and then reads colours back with Pixel and
 * compares them through HasColor. Colours, drawing mode, pen size, origin and clipping stay on the
 * view from one call to the next, so the order of the setters matters and tests that draw several
 * times must reset them. The last two tests read the screen instead, after a Flush made with and
 * without the lock.
 */
#include <Bitmap.h>
#include <Region.h>

#include "WindowFixture.h"

namespace {

// Fully saturated colours keep the channel arithmetic of the drawing modes easy to follow: every
// channel is 0 or 255.
const rgb_color kWhite = {255, 255, 255, 255};
const rgb_color kBlack = {0, 0, 0, 255};
const rgb_color kRed = {255, 0, 0, 255};
const rgb_color kGreen = {0, 255, 0, 255};
const rgb_color kBlue = {0, 0, 255, 255};

// The canvas sits at the window's (0, 0), so a point in the view has the same coordinates in the
// window.
class DrawingTest : public WindowFixture {
protected:
	void SetUp() override
	{
		// The base must run first, because the window used below is set up there.
		WindowFixture::SetUp();
		view = new BView(BRect(0, 0, 99, 99), "canvas", B_FOLLOW_ALL, B_WILL_DRAW);
		window->AddChild(view);
		ShowAndSettle();
	}

	// Belongs to the window once it is added, so nothing here deletes it.
	BView* view = nullptr;
};

struct PixelCase {
	const char* name;
	std::function<void(BView*)> draw;
	// The points are canvas pixels and are not shifted by an origin the case sets.
	std::vector<std::pair<BPoint, bool>> pixels; // point, whether it is drawn (black)
};

TEST_F(DrawingTest, ShapesCoverThePixelsOfThePlatformModel)
{
	// Rectangles include both edges, so (0, 0, 9, 9) is ten pixels wide and column 10 stays white.
	// Arc angles are in degrees, counterclockwise from the right: 0 to 90 passes from (20, 10) to
	// the top at (10, 0), while 180 with a span of 90 fills the lower left quarter, where (4, 14)
	// lies. Each case also names pixels just outside its shape, so drawing too much fails as well
	// as drawing too little.
	const PixelCase cases[] = {
	    {"FillRect covers both edges",
	     [](BView* v) { v->FillRect(BRect(0, 0, 9, 9)); },
	     {{BPoint(0, 0), true},
	      {BPoint(9, 9), true},
	      {BPoint(9, 0), true},
	      {BPoint(10, 9), false},
	      {BPoint(9, 10), false}}},
	    {"one-pixel FillRect",
	     [](BView* v) { v->FillRect(BRect(5, 5, 5, 5)); },
	     {{BPoint(5, 5), true}, {BPoint(6, 5), false}, {BPoint(5, 6), false}}},
	    {"StrokeRect draws the border only",
	     [](BView* v) { v->StrokeRect(BRect(2, 2, 7, 7)); },
	     {{BPoint(2, 2), true},
	      {BPoint(7, 7), true},
	      {BPoint(7, 2), true},
	      {BPoint(2, 5), true},
	      {BPoint(3, 3), false},
	      {BPoint(8, 8), false},
	      {BPoint(1, 1), false}}},
	    {"StrokeRect of one pixel",
	     [](BView* v) { v->StrokeRect(BRect(4, 4, 4, 4)); },
	     {{BPoint(4, 4), true}, {BPoint(5, 4), false}, {BPoint(3, 4), false}}},
	    {"horizontal line through pixel centres",
	     [](BView* v) { v->StrokeLine(BPoint(0, 5), BPoint(9, 5)); },
	     {{BPoint(0, 5), true},
	      {BPoint(9, 5), true},
	      {BPoint(10, 5), false},
	      {BPoint(4, 4), false},
	      {BPoint(4, 6), false}}},
	    {"vertical line",
	     [](BView* v) { v->StrokeLine(BPoint(3, 1), BPoint(3, 8)); },
	     {{BPoint(3, 1), true},
	      {BPoint(3, 8), true},
	      {BPoint(3, 9), false},
	      {BPoint(2, 4), false},
	      {BPoint(4, 4), false}}},
	    {"line of one point",
	     [](BView* v) { v->StrokeLine(BPoint(6, 6), BPoint(6, 6)); },
	     {{BPoint(6, 6), true}, {BPoint(7, 6), false}, {BPoint(6, 7), false}}},
	    {"origin moves drawing",
	     [](BView* v) {
		     // The origin is added to later coordinates: the rectangle 0 to 1 lands on columns 20
		     // to 21 and rows 30 to 31. It stays set after the case and is undone by the loop
		     // below.
		     v->SetOrigin(20, 30);
		     v->FillRect(BRect(0, 0, 1, 1));
	     },
	     {{BPoint(20, 30), true},
	      {BPoint(21, 31), true},
	      {BPoint(0, 0), false},
	      {BPoint(22, 30), false}}},
	    {"FillEllipse stays inside its rectangle",
	     [](BView* v) { v->FillEllipse(BRect(10, 10, 29, 19)); },
	     {{BPoint(20, 15), true},
	      {BPoint(10, 15), true},
	      {BPoint(29, 15), true},
	      {BPoint(10, 10), false},
	      {BPoint(29, 19), false},
	      {BPoint(30, 15), false}}},
	    {"FillRoundRect keeps its corners clear",
	     [](BView* v) { v->FillRoundRect(BRect(0, 0, 19, 19), 6, 6); },
	     {{BPoint(10, 10), true},
	      {BPoint(10, 0), true},
	      {BPoint(0, 10), true},
	      {BPoint(0, 0), false},
	      {BPoint(19, 19), false}}},
	    {"StrokeEllipse passes through its edge pixels",
	     [](BView* v) { v->StrokeEllipse(BRect(10, 10, 29, 19)); },
	     {{BPoint(10, 15), true},
	      {BPoint(29, 15), true},
	      {BPoint(20, 10), true},
	      {BPoint(20, 19), true},
	      {BPoint(20, 15), false},
	      {BPoint(9, 15), false},
	      {BPoint(20, 20), false}}},
	    {"StrokeEllipse around a centre",
	     [](BView* v) { v->StrokeEllipse(BPoint(20, 20), 5, 5); },
	     {{BPoint(15, 20), true},
	      {BPoint(25, 20), true},
	      {BPoint(20, 15), true},
	      {BPoint(20, 20), false},
	      {BPoint(14, 20), false}}},
	    {"StrokeRoundRect draws straight edges and clear corners",
	     [](BView* v) { v->StrokeRoundRect(BRect(0, 0, 19, 19), 6, 6); },
	     {{BPoint(10, 0), true},
	      {BPoint(0, 10), true},
	      {BPoint(19, 10), true},
	      {BPoint(10, 19), true},
	      {BPoint(0, 0), false},
	      {BPoint(10, 10), false}}},
	    {"StrokeArc draws its part of the outline only",
	     [](BView* v) { v->StrokeArc(BRect(0, 0, 20, 20), 0, 90); },
	     {{BPoint(20, 10), true},
	      {BPoint(10, 0), true},
	      {BPoint(0, 10), false},
	      {BPoint(10, 20), false},
	      {BPoint(10, 10), false}}},
	    {"FillArc fills its sector only",
	     [](BView* v) { v->FillArc(BPoint(10, 10), 10, 10, 180, 90); },
	     {{BPoint(4, 14), true},
	      {BPoint(14, 4), false},
	      {BPoint(14, 14), false},
	      {BPoint(4, 4), false}}},
	    {"FillTriangle covers its corners",
	     [](BView* v) { v->FillTriangle(BPoint(0, 0), BPoint(20, 0), BPoint(0, 20)); },
	     {{BPoint(0, 0), true},
	      {BPoint(20, 0), true},
	      {BPoint(0, 20), true},
	      {BPoint(5, 5), true},
	      {BPoint(15, 15), false}}},
	    {"FillPolygon",
	     [](BView* v) {
		     // The last point is not joined to the first by hand; the polygon closes itself. Its
		     // right and bottom edges at 40 are part of it, and 41 is not.
		     BPoint points[] = {BPoint(30, 30), BPoint(40, 30), BPoint(40, 40), BPoint(30, 40)};
		     v->FillPolygon(points, 4);
	     },
	     {{BPoint(30, 30), true},
	      {BPoint(40, 40), true},
	      {BPoint(35, 35), true},
	      {BPoint(41, 35), false},
	      {BPoint(29, 35), false}}},
	    {"pen size widens lines",
	     [](BView* v) {
		     // A pen of 3 is centred on the line, so y = 10 covers rows 9 to 11. The white checks
		     // at 7 and 13 leave one row of slack on either side.
		     v->SetPenSize(3);
		     v->StrokeLine(BPoint(0, 10), BPoint(20, 10));
	     },
	     {{BPoint(10, 9), true},
	      {BPoint(10, 10), true},
	      {BPoint(10, 11), true},
	      {BPoint(10, 13), false},
	      {BPoint(10, 7), false}}},
	};
	for (const PixelCase& c : cases) {
		SCOPED_TRACE(c.name);
		Locked([&] {
			// Undoes what the previous case left behind, before the canvas is wiped. With the
			// origin still at (20, 30), the white fill would start there and leave old pixels
			// above and to the left.
			view->SetOrigin(0, 0);
			view->SetPenSize(1);
			view->SetHighColor(kWhite);
			view->FillRect(view->Bounds());
			view->SetHighColor(kBlack);
			c.draw(view);
		});
		for (const auto& pixel : c.pixels) {
			// The listed coordinates are whole numbers, so the casts lose nothing.
			rgb_color color = Pixel((int32)pixel.first.x, (int32)pixel.first.y);
			EXPECT_TRUE(HasColor(color, pixel.second ? kBlack : kWhite))
			    << "at (" << pixel.first.x << ", " << pixel.first.y << ")";
		}
	}
}

TEST_F(DrawingTest, DrawingModesCombineSourceAndDestination)
{
	// Green background, then a pattern of red (high) and blue (low) pixels.
	auto prepare = [&](drawing_mode mode) {
		// The mode of the previous case is still set here. Without going back to copying, the
		// green fill would be combined with the old pixels instead of replacing them.
		view->SetDrawingMode(B_OP_COPY);
		view->SetHighColor(kGreen);
		view->FillRect(view->Bounds());
		view->SetHighColor(kRed);
		view->SetLowColor(kBlue);
		// Comes last, so that the background is laid down by copying and only the caller's fill
		// uses the mode under test.
		view->SetDrawingMode(mode);
	};
	struct Case {
		drawing_mode mode;
		pattern p;
		rgb_color even; // x = 0: a set bit of B_MIXED_COLORS' first row
		rgb_color odd;  // x = 1: a clear bit
	};
	// Expected values follow per channel from red over green. Inverting (0, 255, 0) gives (255, 0,
	// 255); adding gives (255, 255, 0); subtracting red stops at 0 and leaves green; the minimum
	// is black and the maximum (255, 255, 0). Erase puts down the low colour where the pattern is
	// set. Over and invert leave the destination alone where the pattern bit is clear, hence green
	// for B_SOLID_LOW and for the odd pixel of the mixed pattern.
	const Case cases[] = {
	    {B_OP_COPY, B_SOLID_HIGH, kRed, kRed},
	    {B_OP_COPY, B_SOLID_LOW, kBlue, kBlue},
	    {B_OP_COPY, B_MIXED_COLORS, kRed, kBlue},
	    {B_OP_OVER, B_SOLID_HIGH, kRed, kRed},
	    {B_OP_OVER, B_SOLID_LOW, kGreen, kGreen},
	    {B_OP_OVER, B_MIXED_COLORS, kRed, kGreen},
	    {B_OP_INVERT, B_SOLID_HIGH, make_color(255, 0, 255), make_color(255, 0, 255)},
	    {B_OP_INVERT, B_MIXED_COLORS, make_color(255, 0, 255), kGreen},
	    {B_OP_ERASE, B_SOLID_HIGH, kBlue, kBlue},
	    {B_OP_ADD, B_SOLID_HIGH, make_color(255, 255, 0), make_color(255, 255, 0)},
	    {B_OP_SUBTRACT, B_SOLID_HIGH, kGreen, kGreen},
	    {B_OP_MIN, B_SOLID_HIGH, kBlack, kBlack},
	    {B_OP_MAX, B_SOLID_HIGH, make_color(255, 255, 0), make_color(255, 255, 0)},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(testing::Message() << "mode " << c.mode);
		Locked([&] {
			prepare(c.mode);
			view->FillRect(BRect(0, 0, 7, 7), c.p);
		});
		EXPECT_TRUE(HasColor(Pixel(0, 0), c.even));
		EXPECT_TRUE(HasColor(Pixel(1, 0), c.odd));
		// Column 8 is the first one outside the filled rectangle, so it must keep the background
		// in every mode.
		EXPECT_TRUE(HasColor(Pixel(8, 0), kGreen));
	}
}

TEST_F(DrawingTest, FarAwayCoordinatesDrawWhatIsInTheView)
{
	Locked([&] {
		view->SetHighColor(kWhite);
		view->FillRect(view->Bounds());
		view->SetHighColor(kBlack);
		// Values like -1e30 do not fit an int32, and converting them directly is undefined in C++.
		// They have to be limited first, which must still leave rows 10 to 12 black across the
		// whole width.
		view->FillRect(BRect(-1e30f, 10, 40000, 12));
		view->StrokeLine(BPoint(-1e20f, 20), BPoint(1e20f, 20));
		// Lies entirely outside the view; no pixel is checked for it, the call only has to return.
		view->DrawString("far", BPoint(1e30f, 1e30f));
	});
	EXPECT_TRUE(HasColor(Pixel(0, 11), kBlack));
	EXPECT_TRUE(HasColor(Pixel(99, 11), kBlack));
	// The row above the rectangle shows that limiting the left edge did not disturb the top one.
	EXPECT_TRUE(HasColor(Pixel(0, 9), kWhite));
	EXPECT_TRUE(HasColor(Pixel(50, 20), kBlack));
}

TEST_F(DrawingTest, SelectModeSwapsTheHighAndLowColours)
{
	Locked([&] {
		// Green is neither the high nor the low colour of the later fill, so it stands for pixels
		// that mode must leave alone.
		view->SetHighColor(kGreen);
		view->FillRect(view->Bounds());
		view->SetHighColor(kRed);
		view->FillRect(BRect(0, 0, 4, 9));
		view->SetHighColor(kBlue);
		view->FillRect(BRect(5, 0, 9, 9));
		view->SetHighColor(kRed);
		view->SetLowColor(kBlue);
		view->SetDrawingMode(B_OP_SELECT);
		// Covers only rows 0 to 4 of the red and blue blocks, which reach down to row 9. In row 2
		// red becomes blue and blue becomes red, column 15 stays green, and row 7 keeps its
		// colours for comparison.
		view->FillRect(BRect(0, 0, 19, 4));
		view->SetDrawingMode(B_OP_COPY);
	});
	EXPECT_TRUE(HasColor(Pixel(2, 2), kBlue));
	EXPECT_TRUE(HasColor(Pixel(7, 2), kRed));
	EXPECT_TRUE(HasColor(Pixel(15, 2), kGreen));
	EXPECT_TRUE(HasColor(Pixel(2, 7), kRed));
	EXPECT_TRUE(HasColor(Pixel(7, 7), kBlue));
}

TEST_F(DrawingTest, InvertedPolygonsInvertEachPixelOnce)
{
	// White inverted once is black, and inverted twice is white again. A fill that touched its
	// outline a second time would show up as white corners or edges, so the checks take two
	// corners, a point on the top edge and one inside.
	BPoint points[] = {BPoint(10, 10), BPoint(30, 10), BPoint(30, 30), BPoint(10, 30)};
	Locked([&] {
		view->SetHighColor(kWhite);
		view->FillRect(view->Bounds());
		view->SetDrawingMode(B_OP_INVERT);
		view->FillPolygon(points, 4);
		view->SetDrawingMode(B_OP_COPY);
	});
	for (BPoint p : {BPoint(10, 10), BPoint(30, 30), BPoint(20, 10), BPoint(20, 20)})
		EXPECT_TRUE(HasColor(Pixel((int32)p.x, (int32)p.y), kBlack)) << p.x << "," << p.y;
	EXPECT_TRUE(HasColor(Pixel(31, 20), kWhite));
	EXPECT_TRUE(HasColor(Pixel(9, 20), kWhite));
}

TEST_F(DrawingTest, CustomPatternsRepeatEveryEightPixels)
{
	// Each byte is a row, with the highest bit leftmost: 0xf0 gives four high pixels and then four
	// low ones. So x = 9 is black (9 % 8 = 1) and x = 12 is white (12 % 8 = 4).
	const pattern stripes = {{0xf0, 0xf0, 0xf0, 0xf0, 0xf0, 0xf0, 0xf0, 0xf0}};
	Locked([&] {
		view->SetHighColor(kBlack);
		view->SetLowColor(kWhite);
		view->FillRect(BRect(0, 0, 31, 7), stripes);
	});
	for (int32 x = 0; x < 32; x++)
		EXPECT_TRUE(HasColor(Pixel(x, 3), (x % 8) < 4 ? kBlack : kWhite)) << "x " << x;
}

TEST_F(DrawingTest, AlphaModeBlendsWithTheHighColoursAlpha)
{
	Locked([&] {
		view->SetHighColor(kWhite);
		view->FillRect(view->Bounds());
		view->SetDrawingMode(B_OP_ALPHA);
		view->SetBlendingMode(B_CONSTANT_ALPHA, B_ALPHA_OVERLAY);
		// With constant alpha the high colour's alpha sets the weight: 255 * (1 - 128 / 255) = 127
		// is left of the white. The checks allow 2 either way for rounding.
		view->SetHighColor(0, 0, 0, 128);
		view->FillRect(BRect(0, 0, 9, 9));
	});
	rgb_color blended = Pixel(5, 5);
	EXPECT_NEAR(blended.red, 127, 2);
	EXPECT_NEAR(blended.green, 127, 2);
	EXPECT_TRUE(HasColor(Pixel(10, 10), kWhite));
}

TEST_F(DrawingTest, InvertRectTwiceRestoresThePixels)
{
	Locked([&] {
		view->SetHighColor(kRed);
		view->FillRect(view->Bounds());
		view->SetDrawingMode(B_OP_OVER); // InvertRect ignores the mode
		// One column wide and 13 rows high, as both edges count. Row 13 and column 1 are the
		// nearest pixels that must stay red.
		view->InvertRect(BRect(0, 0, 0, 12));
	});
	EXPECT_TRUE(HasColor(Pixel(0, 12), make_color(0, 255, 255)));
	EXPECT_TRUE(HasColor(Pixel(0, 13), kRed));
	EXPECT_TRUE(HasColor(Pixel(1, 0), kRed));
	Locked([&] { view->InvertRect(BRect(0, 0, 0, 12)); });
	EXPECT_TRUE(HasColor(Pixel(0, 12), kRed));
}

TEST_F(DrawingTest, ConstrainedClippingLimitsDrawing)
{
	BRegion clip(BRect(0, 0, 4, 4));
	clip.Include(BRect(20, 20, 24, 24));
	BRegion got;
	Locked([&] {
		view->SetHighColor(kWhite);
		// Painted before the clipping is set; afterwards this fill could not reach the pixels
		// outside the region that are expected to be white.
		view->FillRect(view->Bounds());
		view->ConstrainClippingRegion(&clip);
		view->GetClippingRegion(&got);
		view->SetHighColor(kBlack);
		view->FillRect(view->Bounds());
		// NULL lifts the constraint again.
		view->ConstrainClippingRegion(NULL);
	});
	// The frame is the box around both squares. It also encloses (10, 10), which lies in neither,
	// so the frame alone would not show that the gap is kept.
	EXPECT_EQ(got.Frame(), BRect(0, 0, 24, 24));
	EXPECT_TRUE(got.Contains(BPoint(22, 22)));
	EXPECT_FALSE(got.Contains(BPoint(10, 10)));
	EXPECT_TRUE(HasColor(Pixel(4, 4), kBlack));
	EXPECT_TRUE(HasColor(Pixel(5, 5), kWhite));
	EXPECT_TRUE(HasColor(Pixel(22, 22), kBlack));
	EXPECT_TRUE(HasColor(Pixel(50, 50), kWhite));
}

TEST_F(DrawingTest, ClippingRegionFollowsFrameParentAndChildren)
{
	BView* child = new BView(BRect(10, 10, 19, 19), "child", B_FOLLOW_NONE, B_WILL_DRAW);
	BRegion parentClip, childClip;
	Locked([&] {
		view->AddChild(child);
		view->GetClippingRegion(&parentClip);
		child->GetClippingRegion(&childClip);
		view->SetHighColor(kBlack);
		view->FillRect(view->Bounds());
	});
	// Children are cut out of their parent; a child is its own bounds.
	EXPECT_FALSE(parentClip.Contains(BPoint(15, 15)));
	EXPECT_TRUE(parentClip.Contains(BPoint(25, 25)));
	// Each view reports its clipping in its own coordinates, so the child's starts at (0, 0) and
	// not at (10, 10).
	EXPECT_EQ(childClip.Frame(), BRect(0, 0, 9, 9));
	EXPECT_TRUE(HasColor(Pixel(9, 9), kBlack));
	// Only rules out the parent's black, as the test gives the child no colour of its own.
	EXPECT_FALSE(HasColor(Pixel(15, 15), kBlack));
}

// Later siblings lie in front: drawing in a view behind them, or in its
// children, or scrolling it, leaves what they show alone.
TEST_F(DrawingTest, ViewsBehindLaterSiblingsDoNotDrawOverThem)
{
	// The back view is at (0, 0), so inner's frame reads the same on the canvas: columns 20 to 49,
	// rows 20 to 59. The front view starts at (40, 40) and covers the lower right of both. The
	// hidden one would cover the top left corner if it counted.
	BView* back = new BView(BRect(0, 0, 59, 59), "back", B_FOLLOW_NONE, B_WILL_DRAW);
	BView* inner = new BView(BRect(20, 20, 49, 59), "inner", B_FOLLOW_NONE, B_WILL_DRAW);
	BView* front = new BView(BRect(40, 40, 89, 89), "front", B_FOLLOW_NONE, B_WILL_DRAW);
	BView* hiddenFront = new BView(BRect(0, 0, 9, 9), "hidden", B_FOLLOW_NONE, B_WILL_DRAW);
	back->SetViewColor(kWhite);
	inner->SetViewColor(kWhite);
	// The test never draws in the front view. Its green comes from the background painted for the
	// view colour.
	front->SetViewColor(kGreen);
	BRegion backClip, innerClip, frontClip;
	Locked([&] {
		view->AddChild(back);
		back->AddChild(inner);
		view->AddChild(front);
		view->AddChild(hiddenFront);
		hiddenFront->Hide();
	});
	// Lets the new views get their backgrounds before the test draws, since the green checks rely
	// on the front view's being there.
	ASSERT_TRUE(kit::test::Sync(window));
	Locked([&] {
		back->GetClippingRegion(&backClip);
		inner->GetClippingRegion(&innerClip);
		front->GetClippingRegion(&frontClip);
		back->SetHighColor(kBlack);
		back->FillRect(back->Bounds());
		inner->SetHighColor(kRed);
		inner->FillRect(inner->Bounds());
	});
	EXPECT_TRUE(backClip.Contains(BPoint(5, 5))) << "a hidden sibling covers nothing";
	EXPECT_FALSE(backClip.Contains(BPoint(55, 45)));
	// Same column as the point before, but above row 40, where the front view begins.
	EXPECT_TRUE(backClip.Contains(BPoint(55, 30)));
	EXPECT_FALSE(innerClip.Contains(BPoint(25, 25))) << "inner (45, 45) is under the front view";
	EXPECT_TRUE(innerClip.Contains(BPoint(5, 5)));
	EXPECT_EQ(frontClip.Frame(), BRect(0, 0, 49, 49));
	EXPECT_TRUE(HasColor(Pixel(5, 5), kBlack));
	EXPECT_TRUE(HasColor(Pixel(25, 25), kRed));
	EXPECT_TRUE(HasColor(Pixel(45, 45), kGreen)) << "the front view keeps its pixels";
	EXPECT_TRUE(HasColor(Pixel(55, 45), kGreen));
	EXPECT_TRUE(HasColor(Pixel(45, 30), kRed));
	EXPECT_TRUE(HasColor(Pixel(55, 30), kBlack));

	// Scrolling the view behind moves its own pixels only.
	Locked([&] {
		// Moves inner's content up by three rows. In column 45 only rows down to 39 are visible,
		// and what should arrive at row 39 comes from row 42, under the front view. There are no
		// pixels of inner to copy there, so the row gets the white view colour instead.
		inner->ScrollBy(0, 3);
		inner->Sync();
	});
	ASSERT_TRUE(kit::test::Sync(window));
	EXPECT_TRUE(HasColor(Pixel(45, 45), kGreen));
	EXPECT_TRUE(HasColor(Pixel(45, 39), kWhite)) << "inner's content is drawn anew";
}

TEST_F(DrawingTest, NothingIsClippedInWhileTheWindowIsHiddenOrMinimized)
{
	BRegion shown, hidden, minimized;
	Locked([&] {
		view->GetClippingRegion(&shown);
		window->Hide();
		view->GetClippingRegion(&hidden);
		view->SetHighColor(kBlack);
		view->FillRect(view->Bounds());
		// The canvas still has its white background here, so black would mean that the fill got
		// through.
		EXPECT_TRUE(HasColor(Pixel(50, 50), kWhite)) << "drawn while hidden";
		window->Show();
		window->Minimize(true);
		view->FillRect(view->Bounds());
		EXPECT_TRUE(HasColor(Pixel(50, 50), kWhite)) << "drawn while minimized";
		view->GetClippingRegion(&minimized);
		// Puts the window back before the test ends.
		window->Minimize(false);
	});
	EXPECT_EQ(shown.Frame(), BRect(0, 0, 99, 99));
	EXPECT_EQ(hidden.CountRects(), 0);
	EXPECT_EQ(minimized.CountRects(), 0);
}

TEST_F(DrawingTest, CopyBitsMovesPixelsAlsoWhenAreasOverlap)
{
	Locked([&] {
		view->SetHighColor(kWhite);
		view->FillRect(view->Bounds());
		view->SetHighColor(kRed);
		view->FillRect(BRect(0, 0, 4, 4));
		view->SetHighColor(kBlue);
		view->FillRect(BRect(5, 0, 9, 4));
		// Shift right by 3: source and destination overlap.
		view->CopyBits(BRect(0, 0, 9, 4), BRect(3, 0, 12, 4));
	});
	EXPECT_TRUE(HasColor(Pixel(3, 2), kRed));
	EXPECT_TRUE(HasColor(Pixel(7, 2), kRed));
	// Red moves to columns 3 to 7 and blue to 8 to 12. A copy running left to right in place would
	// already have put red into column 5 before reading it for column 8, so blue here shows that
	// the overlap is handled.
	EXPECT_TRUE(HasColor(Pixel(8, 2), kBlue));
	EXPECT_TRUE(HasColor(Pixel(12, 2), kBlue));
	EXPECT_TRUE(HasColor(Pixel(13, 2), kWhite));
	EXPECT_TRUE(HasColor(Pixel(0, 2), kRed)); // the source stays where it was not covered
}

TEST_F(DrawingTest, FillRegionPaintsEveryRectangle)
{
	BRegion region(BRect(0, 0, 2, 2));
	region.Include(BRect(10, 10, 12, 12));
	Locked([&] {
		view->SetHighColor(kWhite);
		view->FillRect(view->Bounds());
		view->SetLowColor(kBlue);
		// The pattern selects the low colour. The high colour is still white, so a fill that used
		// it would not show against the background.
		view->FillRegion(&region, B_SOLID_LOW);
	});
	EXPECT_TRUE(HasColor(Pixel(2, 2), kBlue));
	EXPECT_TRUE(HasColor(Pixel(11, 11), kBlue));
	// Inside the box around the region but in neither of its rectangles.
	EXPECT_TRUE(HasColor(Pixel(5, 5), kWhite));
}

TEST_F(DrawingTest, TextIsAntialiasedOnItsBaseline)
{
	const BPoint baseline(10, 40);
	float width = 0;
	BPoint pen;
	font_height height;
	Locked([&] {
		view->SetHighColor(kWhite);
		view->FillRect(view->Bounds());
		view->SetHighColor(kBlack);
		view->SetFontSize(14);
		// Asked for after the size is set, because height and width both depend on it.
		view->GetFontHeight(&height);
		width = view->StringWidth("Hamburg");
		view->DrawString("Hamburg", baseline);
		// Drawing a string moves the pen along the baseline by the string's width, which is
		// compared with StringWidth below.
		pen = view->PenLocation();
	});
	EXPECT_GT(width, 20);
	EXPECT_NEAR(pen.x, baseline.x + width, 0.01);
	EXPECT_FLOAT_EQ(pen.y, baseline.y);
	int dark = 0, grey = 0, above = 0, right = 0;
	for (int32 y = 0; y < 100; y++) {
		for (int32 x = 0; x < 100; x++) {
			rgb_color c = Pixel(x, y);
			// Black on white makes all three channels alike, so red alone tells how dark a pixel
			// is. 255 is untouched background.
			if (c.red == 255)
				continue;
			// y grows downwards, so the top of the text is the baseline minus the ascent. Two
			// pixels of slack here and on the right allow for edges that spill over a little.
			if (y < baseline.y - height.ascent - 2)
				above++;
			if (x > baseline.x + width + 2)
				right++;
			if (c.red < 64)
				dark++;
			else
				grey++;
		}
	}
	EXPECT_GT(dark, 10);
	EXPECT_GT(grey, 0) << "antialiased edges";
	EXPECT_EQ(above, 0);
	EXPECT_EQ(right, 0);
	// Ink close to the baseline, on the line of the letters.
	int near = 0;
	// Scans row 38, two above the baseline, across the width of the string. Text placed well above
	// its baseline would pass the earlier counts but leave this row empty.
	for (int32 x = 10; x < 10 + (int32)width; x++) {
		if (Pixel(x, (int32)baseline.y - 2).red < 128)
			near++;
	}
	EXPECT_GT(near, 2);
}

TEST_F(DrawingTest, ForcedAliasingDrawsTextWithoutGreys)
{
	Locked([&] {
		view->SetHighColor(kWhite);
		view->FillRect(view->Bounds());
		view->SetHighColor(kBlack);
		view->SetFontSize(14);
		view->ForceFontAliasing(true);
		view->DrawString("Hamburg", BPoint(10, 40));
		view->ForceFontAliasing(false);
	});
	int dark = 0, grey = 0;
	// The scan takes in the surroundings of text that starts at (10, 40).
	for (int32 y = 20; y < 50; y++) {
		for (int32 x = 5; x < 99; x++) {
			rgb_color c = Pixel(x, y);
			// Only pure black and pure white are allowed; anything in between counts as grey.
			if (c.red == 0)
				dark++;
			else if (c.red != 255)
				grey++;
		}
	}
	EXPECT_GT(dark, 10);
	EXPECT_EQ(grey, 0);
}

TEST_F(DrawingTest, LineArraysDrawEachLineInItsColour)
{
	Locked([&] {
		view->SetHighColor(kWhite);
		view->FillRect(view->Bounds());
		// Neither line is green, so a line drawn in the view's high colour would be noticed. The
		// same colour is read back at the end, to show that the array's colours did not replace
		// it.
		view->SetHighColor(kGreen);
		// The number is how many lines the array has room for; AddLine calls belong between this
		// and EndLineArray.
		view->BeginLineArray(2);
		view->AddLine(BPoint(0, 0), BPoint(9, 0), kRed);
		view->AddLine(BPoint(0, 2), BPoint(9, 2), kBlue);
		view->EndLineArray();
	});
	EXPECT_TRUE(HasColor(Pixel(5, 0), kRed));
	EXPECT_TRUE(HasColor(Pixel(5, 2), kBlue));
	EXPECT_TRUE(HasColor(Pixel(5, 1), kWhite));
	rgb_color high;
	Locked([&] { high = view->HighColor(); });
	EXPECT_TRUE(HasColor(high, kGreen));
}

TEST_F(DrawingTest, StateStackRestoresColoursAndOrigin)
{
	Locked([&] {
		view->SetHighColor(kRed);
		view->SetOrigin(5, 5);
		// Saves red, the origin (5, 5) and the copy mode the view starts with. All three are
		// changed below, so each check after PopState has something to detect.
		view->PushState();
		view->SetHighColor(kBlue);
		view->SetOrigin(50, 50);
		view->SetDrawingMode(B_OP_INVERT);
		view->PopState();
		EXPECT_TRUE(HasColor(view->HighColor(), kRed));
		EXPECT_EQ(view->Origin(), BPoint(5, 5));
		EXPECT_EQ(view->DrawingMode(), B_OP_COPY);
	});
}

TEST_F(DrawingTest, DrawnPixelsReachTheScreenOnFlush)
{
	Locked([&] {
		view->SetHighColor(kRed);
		view->FillRect(BRect(0, 0, 9, 9));
		// Must come after the fill and while the window is locked; the screen is read right after,
		// with no Sync in between.
		view->Flush();
	});
	EXPECT_TRUE(HasColor(kit::test::ScreenPixelAt(window, 5, 5), kRed));
}

// A render thread draws with the window locked and flushes after unlocking.
TEST_F(DrawingTest, AThreadWithoutTheLockFlushesWhatWasDrawn)
{
	Locked([&] {
		view->SetHighColor(kRed);
		view->FillRect(BRect(0, 0, 9, 9));
	});
	// States the precondition: Locked has let go of the window, so the Flush below runs in a
	// thread that does not hold the lock.
	ASSERT_FALSE(window->IsLocked());
	window->Flush();
	EXPECT_TRUE(HasColor(kit::test::ScreenPixelAt(window, 5, 5), kRed));
}

} // namespace
