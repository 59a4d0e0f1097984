/*
 * Compares text that PaintGlyphs writes into an image surface with the same glyphs drawn by cairo,
 * pixel by pixel. Both sides share one glyph list and one scaled font from FontCache, and start
 * from equal backgrounds, so a difference can only come from the painting itself. A further test
 * checks that a surface format the painter does not handle is refused through the return value.
 */
#include <Font.h>
#include <Region.h>

#include <gtest/gtest.h>

#include <cairo.h>

#include <string.h>

#include <vector>

#include "platform/interface/FontCache.h"
#include "platform/interface/GlyphPainter.h"

namespace {

const int32 kWidth = 240, kHeight = 48;

// One text to paint. The pen start may be fractional, and the clip holds inclusive pixel edges.
struct GlyphCase {
	const char* name;
	const char* text;
	const BFont* font;
	float size;
	bool aliased;
	BPoint start;
	rgb_color colour;
	clipping_rect clip;
};

cairo_surface_t* Background(cairo_format_t format)
{
	cairo_surface_t* surface = cairo_image_surface_create(format, kWidth, kHeight);
	cairo_t* cr = cairo_create(surface);
	// The source is opaque, so an ARGB32 surface starts with full alpha everywhere and both
	// formats begin with the same visible colour.
	cairo_set_source_rgb(cr, 1.0, 250 / 255.0, 220 / 255.0);
	cairo_paint(cr);
	cairo_destroy(cr);
	cairo_surface_flush(surface);
	return surface;
}

// Pixels that differ between the two surfaces.
int32 Differences(cairo_surface_t* a, cairo_surface_t* b)
{
	// Cairo may hold back drawing, so both surfaces are flushed before their memory is read
	// directly.
	cairo_surface_flush(a);
	cairo_surface_flush(b);
	int32 count = 0;
	for (int32 y = 0; y < kHeight; y++) {
		// The stride is in bytes, so the row is located on the byte pointer before the cast. Whole
		// 32-bit words are compared, which includes the top byte that RGB24 leaves unused.
		const uint32* rowA = (const uint32*)(cairo_image_surface_get_data(a) +
		                                     y * cairo_image_surface_get_stride(a));
		const uint32* rowB = (const uint32*)(cairo_image_surface_get_data(b) +
		                                     y * cairo_image_surface_get_stride(b));
		for (int32 x = 0; x < kWidth; x++) {
			if (rowA[x] != rowB[x])
				count++;
		}
	}
	return count;
}

// Text painted straight onto the pixels is what cairo paints.
TEST(GlyphPainterTest, PaintsTheSamePixelsAsCairo)
{
	const rgb_color blue = {20, 40, 200, 255}, black = {0, 0, 0, 255}, red = {230, 0, 0, 255};
	const clipping_rect all = {0, 0, kWidth - 1, kHeight - 1};
	const clipping_rect part = {30, 5, 90, 30};
	const GlyphCase cases[] = {
	    {"code in the fixed font", "for (int i = 0; i < n; i++) { x[i] = \"w\"; }", be_fixed_font,
	     12, false, BPoint(4, 20), blue, all},
	    {"large fixed font", "WWmm//__ilj;", be_fixed_font, 22, false, BPoint(2, 30), black, all},
	    {"plain font, kerned shapes overlap", "AVAWAVffifl Tyrannosaurus", be_plain_font, 15, false,
	     BPoint(3, 25), red, all},
	    {"bold font at a fractional pen", "Hamburg Quay", be_bold_font, 14, false,
	     BPoint(5.5f, 22.5f), black, all},
	    {"clipped to a part", "clipped text runs past the clip", be_plain_font, 16, false,
	     BPoint(10, 24), blue, part},
	    {"without antialiasing", "Aliased glyphs", be_plain_font, 14, true, BPoint(4, 20), black,
	     all},
	    {"UTF-8 characters", "\xc3\xa4\xc3\xb6\xc3\xbc \xe2\x82\xac \xc3\x9f", be_plain_font, 16,
	     false, BPoint(4, 24), red, all},
	};
	for (cairo_format_t format : {CAIRO_FORMAT_RGB24, CAIRO_FORMAT_ARGB32}) {
		for (const GlyphCase& c : cases) {
			SCOPED_TRACE(c.name);
			BFont font(c.font);
			font.SetSize(c.size);
			// The flag must be set before the glyphs and the scaled font are fetched, since both
			// are derived from the font as it is then.
			if (c.aliased)
				font.SetFlags(font.Flags() | B_DISABLE_ANTIALIASING);
			std::vector<cairo_glyph_t> glyphs;
			kit::FontCache::Glyphs(font, c.text, (int32)strlen(c.text), c.start, &glyphs);
			ASSERT_FALSE(glyphs.empty());
			cairo_scaled_font_t* scaled = kit::FontCache::ScaledFont(font);

			cairo_surface_t* expected = Background(format);
			cairo_t* cr = cairo_create(expected);
			// The clip's right and bottom are inclusive, hence the + 1: the edges 30 to 90 and 5
			// to 30 make a rectangle of 61 by 26 pixels.
			cairo_rectangle(cr, c.clip.left, c.clip.top, c.clip.right - c.clip.left + 1,
			                c.clip.bottom - c.clip.top + 1);
			cairo_clip(cr);
			cairo_set_scaled_font(cr, scaled);
			cairo_set_source_rgb(cr, c.colour.red / 255.0, c.colour.green / 255.0,
			                     c.colour.blue / 255.0);
			cairo_show_glyphs(cr, glyphs.data(), (int)glyphs.size());
			cairo_destroy(cr);

			cairo_surface_t* painted = Background(format);
			BRegion clip;
			clip.Set(c.clip);
			// A false result means the painter declined the surface, and comparing pixels would
			// then say nothing.
			ASSERT_TRUE(kit::PaintGlyphs(painted, clip, scaled, glyphs.data(), (int)glyphs.size(),
			                             c.colour));
			// Painting twice uses the cached masks.
			cairo_surface_t* again = Background(format);
			kit::PaintGlyphs(again, clip, scaled, glyphs.data(), (int)glyphs.size(), c.colour);

			cairo_surface_t* background = Background(format);
			// Guards against an empty success: if cairo had drawn nothing, two blank surfaces
			// would also match.
			EXPECT_GT(Differences(expected, background), 10) << "cairo drew the text";
			EXPECT_EQ(Differences(expected, painted), 0);
			EXPECT_EQ(Differences(expected, again), 0);
			for (cairo_surface_t* s : {expected, painted, again, background})
				cairo_surface_destroy(s);
		}
	}
}

TEST(GlyphPainterTest, LeavesOtherSurfacesToCairo)
{
	// A8 stores one byte of alpha per pixel and has no room for a colour. The painter must report
	// false here so that its caller can draw through cairo instead.
	cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, 20, 20);
	BFont font(be_plain_font);
	std::vector<cairo_glyph_t> glyphs;
	kit::FontCache::Glyphs(font, "A", 1, BPoint(2, 15), &glyphs);
	BRegion clip(BRect(0, 0, 19, 19));
	EXPECT_FALSE(kit::PaintGlyphs(mask, clip, kit::FontCache::ScaledFont(font), glyphs.data(),
	                              (int)glyphs.size(), rgb_color{0, 0, 0, 255}));
	cairo_surface_destroy(mask);
}

} // namespace
