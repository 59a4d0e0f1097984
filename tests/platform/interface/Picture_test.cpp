/*
 * Records drawing calls into pictures, replays them at an offset and compares the pixels with
 * direct drawing or with known colours. Drawing happens inside Locked() blocks that end in Sync(),
 * so that Pixel() reads finished output afterwards. The scenes fit an area of 90 by 70 pixels, so
 * a replay at (100, 70) lands beside the original without overlapping it. Some tests also take a
 * picture through an archive or a flat stream first, or damage single bytes of the flat form and
 * expect it to be refused.
 */
#include <Bitmap.h>
#include <DataIO.h>
#include <Picture.h>
#include <Region.h>
#include <Shape.h>

#include "WindowFixture.h"

#include "platform/interface/PictureData.h"

#include <string.h>

#include <string>
#include <vector>

namespace {

const rgb_color kWhite = {255, 255, 255, 255};

class PictureRecordingTest : public CanvasFixture {
protected:
	// A few shapes, colours and a string inside (0, 0)-(89, 69).
	static void DrawScene(BView* v)
	{
		v->SetHighColor(200, 0, 0);
		v->FillRect(BRect(2, 2, 30, 20));
		v->SetHighColor(0, 0, 180);
		v->StrokeRect(BRect(35, 2, 60, 25));
		v->FillEllipse(BRect(62, 5, 85, 28));
		// Pen size 3 and the green below stay set when the scene ends, so a caller that draws
		// again has to put them back.
		v->SetPenSize(3);
		v->StrokeLine(BPoint(5, 35), BPoint(80, 40));
		v->SetHighColor(0, 120, 0);
		v->SetFontSize(14);
		v->DrawString("Pic", BPoint(10, 62));
		v->FillTriangle(BPoint(50, 45), BPoint(85, 45), BPoint(70, 68));
	}

	// The first pixel where (x, y) and (x + dx, y + dy) differ over the scene.
	::testing::AssertionResult SameAsScene(int32 dx, int32 dy)
	{
		for (int32 y = 0; y < 70; y++) {
			for (int32 x = 0; x < 90; x++) {
				rgb_color a = Pixel(x, y), b = Pixel(x + dx, y + dy);
				// HasColor() is called here for its message: the moved pixel is the actual colour,
				// the scene's pixel the expected one.
				if (!SameColor(a, b))
					return ::testing::AssertionFailure()
					       << "differs at (" << x << ", " << y << "): " << HasColor(b, a).message();
			}
		}
		return ::testing::AssertionSuccess();
	}

	// True when the whole 90 by 70 area, moved by (dx, dy), is still white; the first other pixel
	// ends the search.
	bool SceneAreaBlank(int32 dx, int32 dy)
	{
		for (int32 y = 0; y < 70; y++)
			for (int32 x = 0; x < 90; x++)
				if (!SameColor(Pixel(x + dx, y + dy), kWhite))
					return false;
		return true;
	}
};

TEST_F(PictureRecordingTest, RecordingDrawsNothingAndReplayMatchesDirectDrawing)
{
	BPicture picture;
	BPicture* ended = nullptr;
	Locked([&] {
		view->BeginPicture(&picture);
		DrawScene(view);
		ended = view->EndPicture();
		view->Sync();
	});
	// EndPicture() hands back the very object given to BeginPicture().
	EXPECT_EQ(&picture, ended);
	EXPECT_TRUE(SceneAreaBlank(0, 0));
	// The replay's target is checked too, so what shows there later comes from DrawPicture().
	EXPECT_TRUE(SceneAreaBlank(100, 70));

	Locked([&] {
		// The scene strokes a rectangle before it sets its own pen size. A leftover pen of 3 would
		// give the direct drawing a thicker frame than the recorded one.
		view->SetHighColor(0, 0, 0);
		view->SetPenSize(1);
		DrawScene(view);
		// The same reset again, so that both copies start from the same state.
		view->SetHighColor(0, 0, 0);
		view->SetPenSize(1);
		view->DrawPicture(&picture, BPoint(100, 70));
		view->Sync();
	});
	// Two blank areas would also match, so the scene must be there before the comparison means
	// anything.
	EXPECT_FALSE(SceneAreaBlank(0, 0));
	EXPECT_TRUE(SameAsScene(100, 70));
}

TEST_F(PictureRecordingTest, ReplayKeepsTheViewsStateAndUsesThePenWithoutAPoint)
{
	BPicture picture;
	Locked([&] {
		view->BeginPicture(&picture);
		view->SetHighColor(0, 0, 200);
		view->FillRect(BRect(0, 0, 4, 4));
		view->EndPicture();
		view->SetHighColor(10, 20, 30);
		// Without a point the picture is placed at the pen: (0, 0)-(4, 4) lands on (150,
		// 100)-(154, 104), and column 155 stays white.
		view->MovePenTo(BPoint(150, 100));
		view->DrawPicture(&picture);
		view->Sync();
	});
	EXPECT_TRUE(HasColor(Pixel(150, 100), rgb_color{0, 0, 200, 255}));
	EXPECT_TRUE(HasColor(Pixel(154, 104), rgb_color{0, 0, 200, 255}));
	EXPECT_TRUE(HasColor(Pixel(155, 104), kWhite));
	EXPECT_TRUE(HasColor(Pixel(2, 2), kWhite));
	Locked([&] {
		// The picture sets blue while it plays, so reading (10, 20, 30) shows that the view's own
		// colour came back.
		rgb_color high = view->HighColor();
		EXPECT_TRUE(HasColor(high, rgb_color{10, 20, 30, 255}));
	});
}

TEST_F(PictureRecordingTest, BeginClearsAndAppendKeepsWhatWasRecorded)
{
	BPicture picture;
	Locked([&] {
		view->BeginPicture(&picture);
		view->FillRect(BRect(0, 0, 9, 9));
		view->EndPicture();
		// Appending keeps the first square. Replayed at (0, 100), the two cover x 0-9 and 20-29 at
		// y 100-109.
		view->AppendToPicture(&picture);
		view->FillRect(BRect(20, 0, 29, 9));
		view->EndPicture();
		view->DrawPicture(&picture, BPoint(0, 100));
		view->Sync();
	});
	EXPECT_TRUE(HasColor(Pixel(5, 105), rgb_color{0, 0, 0, 255}));
	EXPECT_TRUE(HasColor(Pixel(25, 105), rgb_color{0, 0, 0, 255}));

	Locked([&] {
		// Beginning again empties the picture: the old first square would cover (5, 125), which
		// has to stay white.
		view->BeginPicture(&picture);
		view->FillRect(BRect(40, 0, 49, 9));
		view->EndPicture();
		view->DrawPicture(&picture, BPoint(0, 120));
		view->Sync();
	});
	EXPECT_TRUE(HasColor(Pixel(5, 125), kWhite));
	EXPECT_TRUE(HasColor(Pixel(45, 125), rgb_color{0, 0, 0, 255}));
}

TEST_F(PictureRecordingTest, NestedPicturesRecordIntoTheInnermostAndEndInOrder)
{
	BPicture outer, inner;
	BPicture* first = nullptr;
	BPicture* second = nullptr;
	Locked([&] {
		view->BeginPicture(&outer);
		view->FillRect(BRect(0, 0, 4, 4));
		// Calls now go to inner until the next EndPicture(), then to outer again.
		view->BeginPicture(&inner);
		view->FillRect(BRect(10, 0, 14, 4));
		first = view->EndPicture();
		// This replay is itself recorded in outer. The square (10, 0)-(14, 4) moves down to (10,
		// 10)-(14, 14), and outer at (100, 100) takes it to (110, 110)-(114, 114).
		view->DrawPicture(&inner, BPoint(0, 10));
		second = view->EndPicture();
		// Both recordings have ended, so there is nothing left to end and the result is null.
		EXPECT_EQ(nullptr, view->EndPicture());
		view->DrawPicture(&outer, BPoint(100, 100));
		view->Sync();
	});
	EXPECT_EQ(&inner, first);
	EXPECT_EQ(&outer, second);
	EXPECT_TRUE(HasColor(Pixel(102, 102), rgb_color{0, 0, 0, 255}));
	// Black here would mean that inner's square was also recorded in outer, unmoved.
	EXPECT_TRUE(HasColor(Pixel(112, 102), kWhite));
	EXPECT_TRUE(HasColor(Pixel(112, 112), rgb_color{0, 0, 0, 255}));
	EXPECT_TRUE(HasColor(Pixel(12, 2), kWhite));
}

} // namespace

TEST_F(PictureRecordingTest, BitmapsDrawnWhileRecordingArePlayedBackAndArchived)
{
	BBitmap bitmap(BRect(0, 0, 9, 9), B_RGB32);
	uint32* bits = (uint32*)bitmap.Bits();
	// The left five columns are red and the right five blue. BytesPerRow() is divided by 4 because
	// bits counts in 4-byte pixels.
	for (int32 y = 0; y < 10; y++)
		for (int32 x = 0; x < 10; x++)
			bits[y * bitmap.BytesPerRow() / 4 + x] = x < 5 ? 0xFFC80000 : 0xFF0000B4;
	BPicture picture;
	Locked([&] {
		view->BeginPicture(&picture);
		view->DrawBitmap(&bitmap, BPoint(3, 4));
		// Half of the source, stretched to twice its size.
		view->DrawBitmap(&bitmap, BRect(5, 0, 9, 9), BRect(20, 4, 29, 23));
		view->EndPicture();
		view->Sync();
	});
	EXPECT_TRUE(SceneAreaBlank(0, 0));
	// Changing the bitmap afterwards changes nothing recorded.
	bits[0] = 0xFF00FF00;

	BMessage archive;
	ASSERT_EQ(picture.Archive(&archive), B_OK);
	BPicture restored(&archive);
	Locked([&] {
		view->DrawPicture(&picture, BPoint(0, 0));
		view->DrawPicture(&restored, BPoint(100, 70));
		view->Sync();
	});
	for (BPoint offset : {BPoint(0, 0), BPoint(100, 70)}) {
		int32 dx = (int32)offset.x, dy = (int32)offset.y;
		// This is source pixel (0, 0), turned green after recording; red shows that the picture
		// holds its own copy of the bits.
		EXPECT_TRUE(HasColor(Pixel(dx + 3, dy + 4), rgb_color{200, 0, 0, 255}));
		EXPECT_TRUE(HasColor(Pixel(dx + 12, dy + 13), rgb_color{0, 0, 180, 255}));
		EXPECT_TRUE(HasColor(Pixel(dx + 13, dy + 4), kWhite));
		// Source columns 5-9 are all blue, so red at this left edge would mean that the source
		// rectangle was ignored.
		EXPECT_TRUE(HasColor(Pixel(dx + 20, dy + 4), rgb_color{0, 0, 180, 255}));
		EXPECT_TRUE(HasColor(Pixel(dx + 29, dy + 23), rgb_color{0, 0, 180, 255}));
		EXPECT_TRUE(HasColor(Pixel(dx + 30, dy + 4), kWhite));
	}
}

namespace {

// Shapes, curves, patterns and the state calls that go with them, inside
// (0, 0)-(89, 69); the view's state is as before afterwards.
void DrawShapesScene(BView* v)
{
	BShape shape;
	shape.MoveTo(BPoint(5, 5));
	shape.LineTo(BPoint(30, 5));
	shape.BezierTo(BPoint(40, 10), BPoint(40, 25), BPoint(30, 30));
	shape.LineTo(BPoint(5, 30));
	shape.Close();
	// Shapes are placed relative to the pen, so it goes to (0, 0) to have the coordinates above
	// taken as they stand.
	v->MovePenTo(0, 0);
	v->SetHighColor(200, 0, 0);
	v->FillShape(&shape);
	v->SetHighColor(0, 0, 180);
	v->SetPenSize(3);
	v->SetLineMode(B_ROUND_CAP, B_ROUND_JOIN);
	v->StrokeShape(&shape);
	BPoint curve[4] = {BPoint(45, 5), BPoint(55, 30), BPoint(75, -10), BPoint(85, 25)};
	v->StrokeBezier(curve);
	v->SetLineMode(B_BUTT_CAP, B_MITER_JOIN);
	v->SetPenSize(1);
	BPoint closed[4] = {BPoint(45, 35), BPoint(50, 60), BPoint(80, 60), BPoint(85, 35)};
	// The pattern mixes the high and low colours; a yellow low colour makes its loss in a replay
	// visible.
	v->SetLowColor(255, 230, 0);
	v->FillBezier(closed, B_MIXED_COLORS);
	v->FillRect(BRect(5, 40, 25, 50), B_MIXED_COLORS);
	// A shape from the pen.
	v->MovePenTo(70, 40);
	BShape mark;
	mark.MoveTo(BPoint(0, 0));
	mark.LineTo(BPoint(12, 6));
	mark.LineTo(BPoint(0, 12));
	mark.Close();
	v->FillShape(&mark);
	// With this origin and scale 2, (5, 5) maps to (20 + 10, 40 + 10) = (30, 50) and (10, 10) to
	// (40, 60), around the test's probe at (32, 55).
	v->SetOrigin(20, 40);
	v->SetScale(2);
	v->FillRect(BRect(5, 5, 10, 10));
	v->SetScale(1);
	v->SetOrigin(0, 0);
	BFont bold(be_bold_font);
	bold.SetSize(13);
	v->SetFont(&bold);
	// Adds 1 after a letter and 4 after the space, so a replay without the delta would put the b
	// elsewhere.
	escapement_delta delta = {1, 4};
	v->DrawString("a b", BPoint(5, 66), &delta);
	v->SetFont(be_plain_font);
	v->SetLowColor(255, 255, 255);
}

} // namespace

TEST_F(PictureRecordingTest, ShapesCurvesPatternsAndStateReplayAsDrawnAndSurviveFlattening)
{
	BPicture picture;
	Locked([&] {
		view->BeginPicture(&picture);
		DrawShapesScene(view);
		view->EndPicture();
		view->Sync();
	});
	EXPECT_TRUE(SceneAreaBlank(0, 0));

	BMallocIO stream;
	ASSERT_EQ(picture.Flatten(&stream), B_OK);
	// Writing left the position at the end, where Unflatten() would find nothing to read.
	stream.Seek(0, SEEK_SET);
	BPicture unflattened;
	ASSERT_EQ(unflattened.Unflatten(&stream), B_OK);
	EXPECT_EQ(unflattened.DataSize(), picture.DataSize());
	EXPECT_EQ(memcmp(unflattened.Data(), picture.Data(), picture.DataSize()), 0);

	Locked([&] {
		DrawShapesScene(view);
		// The unflattened copy is replayed, so the pixel comparison covers the round trip as well.
		view->DrawPicture(&unflattened, BPoint(100, 70));
		view->Sync();
	});
	EXPECT_FALSE(SceneAreaBlank(0, 0));
	EXPECT_TRUE(HasColor(Pixel(15, 15), rgb_color{200, 0, 0, 255})) << "the filled shape";
	EXPECT_TRUE(HasColor(Pixel(46, 5), rgb_color{0, 0, 180, 255})) << "the curve's round cap";
	EXPECT_TRUE(HasColor(Pixel(32, 55), rgb_color{0, 0, 180, 255})) << "scaled at the origin";
	EXPECT_TRUE(SameAsScene(100, 70));
}

TEST(PictureData, DamagedShapesFontsAndPatternsAreRefused)
{
	// The shape is recorded first, so the offsets below can count from the start of the flat data.
	kit::PictureData good;
	BShape shape;
	shape.MoveTo(BPoint(1, 2));
	shape.LineTo(BPoint(3, 4));
	shape.Close();
	good.Shape(kit::PictureOp::kFillShape, &shape);
	good.SetFont(*be_bold_font);
	good.SetPattern(B_MIXED_COLORS);
	const std::string flat = good.Flat();
	kit::PictureData copy;
	ASSERT_EQ(copy.Unflatten(flat.data(), flat.size()), B_OK);
	EXPECT_EQ(copy.Flat(), flat);

	// Each op's text follows its 4-byte count, kind, six floats, colour and length.
	const size_t text = 4 + 1 + 24 + 4 + 4;
	struct Damage {
		const char* name;
		size_t at;
		uint8 value;
	};
	// A run is a 4-byte kind, a 4-byte count and 8 bytes a point, so the move takes 16 bytes. With
	// text at 37, the move's kind is at 37, its count at 41 and the line's count at 37 + 16 + 4 =
	// 57.
	const std::vector<Damage> damages = {
	    {"a shape run of an unknown kind", text, 9},
	    {"a move with two points", text + 4, 2},
	    {"a run with more points than the text holds", text + 16 + 4, 200},
	};
	for (const Damage& d : damages) {
		// Each round damages a fresh copy, so a refusal comes from that one byte.
		std::string bad = flat;
		bad[d.at] = (char)d.value;
		kit::PictureData data;
		EXPECT_EQ(data.Unflatten(bad.data(), bad.size()), B_BAD_DATA) << d.name;
	}
	// A font op without the nul between family and style.
	kit::PictureData font;
	font.SetFont(*be_plain_font);
	std::string flatFont = font.Flat();
	// The search starts at the op's text, since the fields before it can hold zero bytes too.
	size_t nul = flatFont.find('\0', text);
	ASSERT_NE(nul, std::string::npos);
	flatFont[nul] = 'x';
	kit::PictureData data;
	EXPECT_EQ(data.Unflatten(flatFont.data(), flatFont.size()), B_BAD_DATA);
}

TEST_F(PictureRecordingTest, ClippingRegionsReplayMovedAndInsideTheViewsOwn)
{
	BPicture picture;
	Locked([&] {
		view->BeginPicture(&picture);
		BRegion left;
		// The region is in the picture's coordinates: replayed at (100, 70) it becomes (100,
		// 70)-(129, 169), which cuts the first rectangle off before x 135.
		left.Set(BRect(0, 0, 29, 99));
		view->ConstrainClippingRegion(&left);
		view->FillRect(BRect(0, 0, 59, 9));
		// On replay this must fall back to the view's own region, which ends at x 139, and not to
		// unlimited drawing: hence black at 135 and white at 145.
		view->ConstrainClippingRegion(NULL);
		view->FillRect(BRect(0, 20, 59, 29));
		view->EndPicture();
		BRegion own;
		own.Set(BRect(0, 0, 139, 149));
		view->ConstrainClippingRegion(&own);
		view->DrawPicture(&picture, BPoint(100, 70));
		view->ConstrainClippingRegion(NULL);
		view->Sync();
	});
	const rgb_color black = {0, 0, 0, 255};
	EXPECT_TRUE(HasColor(Pixel(110, 75), black));
	EXPECT_TRUE(HasColor(Pixel(135, 75), kWhite)) << "the picture's region, moved along";
	EXPECT_TRUE(HasColor(Pixel(135, 95), black)) << "no region: the view's own";
	EXPECT_TRUE(HasColor(Pixel(145, 95), kWhite)) << "the view's own region holds";
	EXPECT_TRUE(SceneAreaBlank(0, 0));
}
