// The render surface and its reuse test.
#include "syntax/SMap.h"

#include <View.h>

#include <gtest/gtest.h>

#include <memory>
#include <string.h>

namespace {

// Tests SMap, a bitmap that carries its own drawing view, and ProcSmp, which decides whether an
// earlier surface can serve again. The first tests construct surfaces and check their fields,
// their view and the pixels that view draws. The ProcSmp tests draw nothing: they set or keep a
// surface's version and valid area, then check both the returned answer and the out pointer.
void ExpectRect(BRect rect, float left, float top, float right, float bottom)
{
	EXPECT_EQ(rect.left, left);
	EXPECT_EQ(rect.top, top);
	EXPECT_EQ(rect.right, right);
	EXPECT_EQ(rect.bottom, bottom);
}

TEST(SMapTest, NewSurfaceHasItsTextDrawView)
{
	SMap surface(B_RGB32, 100, 50);
	ASSERT_EQ(surface.InitCheck(), B_OK);
	// BRect edges are inclusive, so 100 by 50 pixels end at 99 and 49.
	ExpectRect(surface.Bounds(), 0, 0, 99, 49);
	EXPECT_EQ(surface.ColorSpace(), B_RGB32);
	EXPECT_EQ(surface.space, B_RGB32);
	// The fields hold the last column and row, like the bounds, and not the pixel counts.
	EXPECT_EQ(surface.width, 99);
	EXPECT_EQ(surface.height, 49);
	EXPECT_EQ(surface.version, -1);
	EXPECT_FALSE(surface.valid.IsValid());
	EXPECT_EQ(surface.origin.x, 0);
	EXPECT_EQ(surface.origin.y, 0);
	EXPECT_TRUE(surface.Flags() & B_BITMAP_ACCEPTS_VIEWS);

	ASSERT_NE(surface.view, nullptr);
	EXPECT_STREQ(surface.view->Name(), "TextDraw");
	ExpectRect(surface.view->Frame(), 0, 0, 99, 49);
	EXPECT_EQ(surface.view->ResizingMode(), 0u);
	EXPECT_EQ(surface.view->Flags(), 0u);
	// The bitmap's views may be used only while it is locked.
	ASSERT_TRUE(surface.Lock());
	EXPECT_EQ(surface.CountChildren(), 1);
	EXPECT_EQ(surface.FindView("TextDraw"), surface.view);
	surface.Unlock();
}

TEST(SMapTest, ItsViewDrawsIntoThePixels)
{
	SMap surface(B_RGB32, 40, 20);
	ASSERT_TRUE(surface.Lock());
	surface.view->SetHighColor(200, 10, 30);
	surface.view->FillRect(BRect(0, 0, 39, 19));
	surface.view->SetHighColor(0, 0, 255);
	// With inclusive edges this rectangle is exactly one pixel.
	surface.view->FillRect(BRect(10, 5, 10, 5));
	// Drawing commands are buffered and carried out by the app_server; without waiting here the
	// bytes read below could still be the old ones.
	surface.view->Sync();
	const uint8* bits = (const uint8*)surface.Bits();
	// Rows are stepped by this value and not by width times 4, since a row may be padded.
	const int32 row = surface.BytesPerRow();
	// B_RGB32 is blue, green, red, alpha in memory.
	const uint8* corner = bits + 19 * row + 39 * 4;
	EXPECT_EQ(corner[0], 30);
	EXPECT_EQ(corner[1], 10);
	EXPECT_EQ(corner[2], 200);
	// Column 10 of row 5, at four bytes a pixel: 40 bytes into the row.
	const uint8* dot = bits + 5 * row + 10 * 4;
	EXPECT_EQ(dot[0], 255);
	EXPECT_EQ(dot[2], 0);
	surface.Unlock();
}

TEST(SMapTest, SurfacesComeAndGo)
{
	for (color_space space : {B_RGB32, B_CMAP8}) {
		for (int i = 0; i < 3; i++) {
			std::unique_ptr<SMap> surface(new SMap(space, 64 + 32 * i, 48));
			EXPECT_EQ(surface->ColorSpace(), space);
			// The widths are 64, 96 and 128, so the right edges are 63, 95 and 127.
			EXPECT_EQ(surface->view->Frame().right, 63 + 32 * i);
		}
	}
}

struct ReuseCase {
	const char* what;
	bool cached;
	// Whether out already points to another surface before the call; it must then keep that
	// pointer.
	bool outSet;
	int32 version;
	BRect valid;
	BRect wanted;
	int32 now;
	bool reused;
};

TEST(ProcSmpTest, ReusesOnlyAnUnchangedSurfaceThatHoldsTheArea)
{
	const BRect hundred(0, 0, 99, 99);
	// A row is reused only when out is empty, a surface is given, its version equals now and valid
	// contains wanted. "one row too low" asks for bottom 100 where valid ends at 99. "never
	// rendered" has equal versions and equal areas, yet at version -1 it is refused.
	const ReuseCase cases[] = {
	    {"fits", true, false, 7, hundred, BRect(10, 10, 50, 50), 7, true},
	    {"same area", true, false, 7, hundred, hundred, 7, true},
	    {"document changed", true, false, 7, hundred, BRect(10, 10, 50, 50), 8, false},
	    {"one row too low", true, false, 7, hundred, BRect(10, 10, 50, 100), 7, false},
	    {"left of it", true, false, 7, hundred, BRect(-1, 10, 50, 50), 7, false},
	    {"no surface", false, false, 7, hundred, BRect(10, 10, 50, 50), 7, false},
	    {"already chosen", true, true, 7, hundred, BRect(10, 10, 50, 50), 7, false},
	    {"never rendered", true, false, -1, BRect(0, 0, -1, -1), BRect(0, 0, -1, -1), -1, false},
	    {"stale", true, false, -1, hundred, BRect(10, 10, 50, 50), 0, false},
	};
	// The bitmap is smaller than the valid area of most rows: the answer is expected to follow the
	// fields and not the pixel size.
	SMap surface(B_RGB32, 16, 16);
	SMap other(B_RGB32, 16, 16);
	for (const ReuseCase& c : cases) {
		surface.version = c.version;
		surface.valid = c.valid;
		SMap* out = c.outSet ? &other : NULL;
		EXPECT_EQ(ProcSmp(&out, c.cached ? &surface : NULL, c.wanted, c.now), c.reused) << c.what;
		// On refusal out must be left as it was, null or the other surface.
		SMap* expected = c.reused ? &surface : (c.outSet ? &other : NULL);
		EXPECT_EQ(out, expected) << c.what;
	}
}

TEST(ProcSmpTest, NewSurfaceIsNotReused)
{
	SMap surface(B_RGB32, 16, 16);
	SMap* out = NULL;
	EXPECT_FALSE(ProcSmp(&out, &surface, BRect(0, 0, 5, 5), 0));
	EXPECT_FALSE(ProcSmp(&out, &surface, BRect(0, 0, 5, 5), -1));
	EXPECT_EQ(out, nullptr);
}

} // namespace
