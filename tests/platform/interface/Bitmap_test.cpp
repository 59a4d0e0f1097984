/*
 * Checks bitmaps in both directions: as something views draw into and as something drawn into a
 * window. The parameterised tests run once for each of three colour spaces and read the results
 * back pixel by pixel. The others write the bits directly to test transparency, alpha blending and
 * conversion. Drawing happens with the bitmap or window locked, and a bitmap's view is synced
 * before its pixels are used.
 */
#include <Bitmap.h>

#include "WindowFixture.h"

#include "platform/interface/ColorMap.h"

namespace {

const rgb_color kRed = {255, 0, 0, 255};
const rgb_color kBlue = {0, 0, 255, 255};
const rgb_color kWhite = {255, 255, 255, 255};

// The parameter is the bitmap's colour space, taken from the list at INSTANTIATE_TEST_SUITE_P. The
// plain TESTs below have no fixture and call UseHeadless themselves.
class BitmapTest : public ::testing::TestWithParam<color_space> {
protected:
	void SetUp() override { kit::test::UseHeadless(); }
};

TEST_P(BitmapTest, ViewsDrawIntoTheBitmap)
{
	// A BRect includes its last row and column, so this is 40 by 20 pixels. The last argument lets
	// the bitmap take views.
	BBitmap bitmap(BRect(0, 0, 39, 19), GetParam(), true);
	ASSERT_EQ(bitmap.InitCheck(), B_OK);
	EXPECT_EQ(bitmap.Bounds(), BRect(0, 0, 39, 19));
	EXPECT_EQ(bitmap.ColorSpace(), GetParam());
	// 40 pixels need 40 bytes with one byte each and 160 with four. Rows may be padded, hence "at
	// least".
	EXPECT_GE(bitmap.BytesPerRow(), GetParam() == B_CMAP8 ? 40 : 160);
	EXPECT_EQ(bitmap.BitsLength(), bitmap.BytesPerRow() * 20);

	BView* view = new BView(bitmap.Bounds(), "TextDraw", 0, 0);
	ASSERT_TRUE(bitmap.Lock());
	bitmap.AddChild(view);
	EXPECT_EQ(bitmap.CountChildren(), 1);
	EXPECT_EQ(bitmap.FindView("TextDraw"), view);
	// An attached view has a window even though the bitmap isn't on screen.
	EXPECT_NE(view->Window(), (BWindow*)NULL);
	view->SetHighColor(kWhite);
	view->FillRect(view->Bounds());
	view->SetHighColor(kRed);
	view->FillRect(BRect(0, 0, 9, 9));
	view->SetLowColor(kBlue);
	view->FillRect(BRect(30, 10, 39, 19), B_SOLID_LOW);
	// Waits until the drawing is done; without it the bits read below could still be the old ones.
	view->Sync();
	bitmap.Unlock();

	// (9, 9) is the last red pixel and (10, 10) the first outside it, which pins down the
	// inclusive edge.
	EXPECT_TRUE(HasColor(kit::test::PixelAt(&bitmap, 9, 9), kRed));
	EXPECT_TRUE(HasColor(kit::test::PixelAt(&bitmap, 10, 10), kWhite));
	EXPECT_TRUE(HasColor(kit::test::PixelAt(&bitmap, 35, 15), kBlue));
	if (GetParam() == B_CMAP8) {
		const uint8* bits = (const uint8*)bitmap.Bits();
		EXPECT_EQ(bits[0], kit::IndexForColor(kRed));
		// A pixel's byte is at row times BytesPerRow plus column, here row 15, column 35.
		// BytesPerRow is used because rows may be longer than 40 bytes.
		EXPECT_EQ(bits[15 * bitmap.BytesPerRow() + 35], kit::IndexForColor(kBlue));
	}

	ASSERT_TRUE(bitmap.Lock());
	// After removal the view belongs to the test again, which deletes it. Left attached, it would
	// go with the bitmap.
	EXPECT_TRUE(bitmap.RemoveChild(view));
	bitmap.Unlock();
	delete view;
}

TEST_P(BitmapTest, DrawBitmapCopiesPixelsIntoAWindow)
{
	BBitmap bitmap(BRect(0, 0, 9, 9), GetParam(), true);
	BView* painter = new BView(bitmap.Bounds(), "painter", 0, 0);
	bitmap.Lock();
	bitmap.AddChild(painter);
	painter->SetHighColor(kBlue);
	painter->FillRect(BRect(0, 0, 9, 9));
	painter->SetHighColor(kRed);
	// Columns 0 to 4 become red over the blue, 5 to 9 stay blue.
	painter->FillRect(BRect(0, 0, 4, 9));
	painter->Sync();
	bitmap.Unlock();

	BWindow* window = new BWindow(BRect(0, 0, 99, 99), "w", B_TITLED_WINDOW, 0);
	BView* view = new BView(window->Bounds(), "v", B_FOLLOW_ALL, B_WILL_DRAW);
	window->AddChild(view);
	window->Show();
	ASSERT_TRUE(kit::test::Sync(window));
	window->Lock();
	view->DrawBitmap(&bitmap, BPoint(20, 30));
	// Part of it, scaled to twice the size.
	view->DrawBitmap(&bitmap, BRect(3, 0, 6, 3), BRect(50, 50, 57, 57));
	window->Unlock();
	EXPECT_TRUE(HasColor(kit::test::PixelAt(window, 20, 30), kRed));
	EXPECT_TRUE(HasColor(kit::test::PixelAt(window, 24, 39), kRed));
	EXPECT_TRUE(HasColor(kit::test::PixelAt(window, 25, 30), kBlue));
	EXPECT_TRUE(HasColor(kit::test::PixelAt(window, 29, 39), kBlue));
	EXPECT_TRUE(HasColor(kit::test::PixelAt(window, 30, 30), kWhite));
	// Source columns 3 to 6 fill 50 to 57, two pixels each: red columns 3 and 4 give 50 to 53,
	// blue 5 and 6 give 54 to 57, and 58 is untouched.
	EXPECT_TRUE(HasColor(kit::test::PixelAt(window, 53, 57), kRed));
	EXPECT_TRUE(HasColor(kit::test::PixelAt(window, 54, 50), kBlue));
	EXPECT_TRUE(HasColor(kit::test::PixelAt(window, 58, 50), kWhite));
	// A source reaching past the bitmap draws only its part inside.
	window->Lock();
	// The source asks for columns 5 to 14, but the bitmap ends at 9. Those five land on 70 to 74,
	// and 75 to 79 keep the window's white.
	view->DrawBitmap(&bitmap, BRect(5, 0, 14, 9), BRect(70, 70, 79, 79));
	window->Unlock();
	EXPECT_TRUE(HasColor(kit::test::PixelAt(window, 74, 74), kBlue));
	EXPECT_TRUE(HasColor(kit::test::PixelAt(window, 75, 74), kWhite));
	window->Lock();
	window->Quit();
}

INSTANTIATE_TEST_SUITE_P(ColorSpaces, BitmapTest, ::testing::Values(B_RGB32, B_RGBA32, B_CMAP8));

TEST(BitmapOverTest, TransparentPixelsAreSkippedInOverMode)
{
	kit::test::UseHeadless();
	BBitmap bitmap(BRect(0, 0, 1, 0), B_RGB32);
	uint8* bits = (uint8*)bitmap.Bits();
	// Pixel 0 red, pixel 1 the transparent magic colour.
	const uint8 pixels[8] = {0, 0, 255, 255, 0x77, 0x74, 0x77, 0x00};
	memcpy(bits, pixels, sizeof(pixels));
	BWindow* window = new BWindow(BRect(0, 0, 19, 19), "w", B_TITLED_WINDOW, 0);
	BView* view = new BView(window->Bounds(), "v", B_FOLLOW_ALL, B_WILL_DRAW);
	// A blue background tells a skipped pixel from one drawn in the bitmap's own colours.
	view->SetViewColor(kBlue);
	window->AddChild(view);
	window->Show();
	ASSERT_TRUE(kit::test::Sync(window));
	window->Lock();
	view->SetDrawingMode(B_OP_OVER);
	view->DrawBitmap(&bitmap, BPoint(0, 0));
	// Copy mode draws the same pixel as the plain colour 0x77, 0x74, 0x77.
	view->SetDrawingMode(B_OP_COPY);
	view->DrawBitmap(&bitmap, BPoint(0, 5));
	window->Unlock();
	EXPECT_TRUE(HasColor(kit::test::PixelAt(window, 0, 0), kRed));
	EXPECT_TRUE(HasColor(kit::test::PixelAt(window, 1, 0), kBlue));
	EXPECT_TRUE(HasColor(kit::test::PixelAt(window, 1, 5), make_color(0x77, 0x74, 0x77)));
	window->Lock();
	window->Quit();
}

TEST(BitmapAlphaTest, StraightAlphaPixelsBlendInAlphaMode)
{
	kit::test::UseHeadless();
	BBitmap bitmap(BRect(0, 0, 0, 0), B_RGBA32);
	uint8* bits = (uint8*)bitmap.Bits();
	const uint8 halfRed[4] = {0, 0, 200, 128}; // blue, green, red, alpha
	memcpy(bits, halfRed, sizeof(halfRed));
	BWindow* window = new BWindow(BRect(0, 0, 19, 19), "w", B_TITLED_WINDOW, 0);
	BView* view = new BView(window->Bounds(), "v", B_FOLLOW_ALL, B_WILL_DRAW);
	window->AddChild(view);
	window->Show();
	ASSERT_TRUE(kit::test::Sync(window));
	window->Lock();
	view->SetDrawingMode(B_OP_ALPHA);
	// Takes the alpha from each pixel of the bitmap.
	view->SetBlendingMode(B_PIXEL_ALPHA, B_ALPHA_OVERLAY);
	view->DrawBitmap(&bitmap, BPoint(3, 3));
	window->Unlock();
	rgb_color blended = kit::test::PixelAt(window, 3, 3);
	// Over white, red is 200 * 128 / 255 + 255 * 127 / 255, about 227; green and blue keep just
	// the white's share, 127. The tolerance of 2 allows for rounding.
	EXPECT_NEAR(blended.red, 227, 2);
	EXPECT_NEAR(blended.green, 127, 2);
	EXPECT_NEAR(blended.blue, 127, 2);
	// The bytes stay as written.
	EXPECT_EQ(memcmp(bitmap.Bits(), halfRed, 4), 0);
	window->Lock();
	window->Quit();
}

TEST(BitmapImportTest, BitsConvertBetweenColourSpaces)
{
	BBitmap cmap(BRect(0, 0, 3, 0), B_CMAP8);
	uint8 indices[4] = {kit::IndexForColor(kRed), kit::IndexForColor(kBlue),
	                    kit::IndexForColor(kWhite), kit::IndexForColor(make_color(0, 0, 0))};
	cmap.SetBits(indices, 4, 0, B_CMAP8);
	BBitmap rgb(BRect(0, 0, 3, 0), B_RGB32);
	// Each index has to be turned into its colour, not copied as a byte.
	ASSERT_EQ(rgb.ImportBits(&cmap), B_OK);
	EXPECT_TRUE(HasColor(kit::test::PixelAt(&rgb, 0, 0), kRed));
	EXPECT_TRUE(HasColor(kit::test::PixelAt(&rgb, 1, 0), kBlue));
	EXPECT_TRUE(HasColor(kit::test::PixelAt(&rgb, 2, 0), kWhite));
	BBitmap copy(&rgb);
	EXPECT_TRUE(HasColor(kit::test::PixelAt(&copy, 1, 0), kBlue));
	// Right and bottom lie before left and top, so there is no area to allocate: InitCheck reports
	// an error and Bits gives NULL.
	BBitmap invalid(BRect(0, 0, -1, -1), B_RGB32);
	EXPECT_NE(invalid.InitCheck(), B_OK);
	EXPECT_EQ(invalid.Bits(), (void*)NULL);
}

} // namespace
