/*
 * Paints a run of glyphs straight into the pixels of a cairo image surface. PaintGlyphs() first
 * turns down targets and pens it does not handle, wraps the surface's memory in a clipped pixman
 * image, then collects an image per inked glyph and composites them in one call. Two caches sit
 * behind it, shared by all threads under one lock: coverage masks that are kept for good, and
 * pixman images built from them, which can be evicted and rebuilt.
 */
#include "platform/interface/GlyphPainter.h"

#include <pixman.h>

#include <math.h>
#include <string.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace kit {

namespace {

// A glyph's coverage as cairo draws it at a whole-pixel pen position, cut to
// its inked pixels, and cairo's ink box relative to the pen in 1/256 pixels
// (for the overlap test).
struct GlyphMask {
	int32 x1 = 0, y1 = 0, x2 = 0, y2 = 0;
	// Offset of the inked pixels from the pen, in whole pixels. A width of 0 marks a glyph without
	// ink.
	int32 left = 0, top = 0, width = 0, height = 0;
	std::vector<uint8> coverage;
};

// To 1/256 pixels: 1.5 becomes 384.
int32 Fixed(double value)
{
	return (int32)lround(value * 256.0);
}

// Rounds as cairo rounds glyph positions: halves up.
int32 Round(double value)
{
	// Round(-2.5) gives -2, where lround() would give -3.
	return (int32)floor(value + 0.5);
}

// Callers hold Lock() for as long as they use Mask() or Images(). Masks are keyed by the font's
// address, which works because scaled fonts stay valid for the whole process.
class GlyphCache {
public:
	GlyphCache() : fImages(pixman_glyph_cache_create()) {}

	std::mutex& Lock() { return fLock; }
	// The masks as pixman images, which pixman may drop and we add again.
	pixman_glyph_cache_t* Images() { return fImages; }

	// The glyph's mask, rendered on first use (the cache locked).
	const GlyphMask& Mask(cairo_scaled_font_t* font, unsigned long index)
	{
		// A run uses one font, so the table is looked up once per change of font. The pointer
		// survives growth of fMasks, as unordered_map does not move its elements.
		if (font != fLastFont) {
			fLastFont = font;
			fLastMasks = &fMasks[font];
		}
		if (index >= fLastMasks->size())
			fLastMasks->resize(index + 1);
		std::unique_ptr<GlyphMask>& mask = (*fLastMasks)[index];
		if (!mask) {
			mask.reset(new GlyphMask);
			Render(font, index, mask.get());
		}
		return *mask;
	}

private:
	// Draws the glyph alone on a scratch surface and keeps the inked rectangle. With a bearing of
	// 0.6 and a width of 5.2, left is 0 - 4 = -4, the surface is 6 + 4 + 4 = 14 wide and the pen
	// stands at x = 4.
	static void Render(cairo_scaled_font_t* font, unsigned long index, GlyphMask* mask)
	{
		cairo_glyph_t glyph = {index, 0, 0};
		cairo_text_extents_t extents;
		cairo_scaled_font_glyph_extents(font, &glyph, 1, &extents);
		mask->x1 = Fixed(extents.x_bearing);
		mask->y1 = Fixed(extents.y_bearing);
		mask->x2 = Fixed(extents.x_bearing + extents.width);
		mask->y2 = Fixed(extents.y_bearing + extents.height);
		// Spare pixels on each side catch ink that falls outside the reported extents.
		const int32 margin = 4;
		int32 left = (int32)floor(extents.x_bearing) - margin;
		int32 top = (int32)floor(extents.y_bearing) - margin;
		int32 width = (int32)ceil(extents.x_bearing + extents.width) + margin - left;
		int32 height = (int32)ceil(extents.y_bearing + extents.height) + margin - top;
		cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, width, height);
		cairo_t* cr = cairo_create(surface);
		cairo_set_scaled_font(cr, font);
		glyph.x = -left;
		glyph.y = -top;
		cairo_show_glyphs(cr, &glyph, 1);
		cairo_destroy(cr);
		cairo_surface_flush(surface);
		const uint8* data = cairo_image_surface_get_data(surface);
		int32 stride = cairo_image_surface_get_stride(surface);
		int32 x1 = width, y1 = height, x2 = -1, y2 = -1;
		// Without pixel data the loop is skipped, x2 stays -1 and the mask stays blank.
		for (int32 y = 0; data != nullptr && y < height; y++) {
			for (int32 x = 0; x < width; x++) {
				if (data[y * stride + x] != 0) {
					x1 = std::min(x1, x);
					x2 = std::max(x2, x);
					y1 = std::min(y1, y);
					y2 = std::max(y2, y);
				}
			}
		}
		if (x2 >= 0) {
			mask->left = left + x1;
			mask->top = top + y1;
			mask->width = x2 - x1 + 1;
			mask->height = y2 - y1 + 1;
			mask->coverage.resize((size_t)mask->width * mask->height);
			for (int32 y = y1; y <= y2; y++) {
				// Row by row, because the surface's stride may be padded while the coverage is
				// packed.
				memcpy(&mask->coverage[(size_t)(y - y1) * mask->width], data + y * stride + x1,
				       mask->width);
			}
		}
		cairo_surface_destroy(surface);
	}

	std::mutex fLock;
	pixman_glyph_cache_t* fImages;
	// Masks stay where they are while the table grows.
	std::unordered_map<cairo_scaled_font_t*, std::vector<std::unique_ptr<GlyphMask>>> fMasks;
	cairo_scaled_font_t* fLastFont = nullptr;
	std::vector<std::unique_ptr<GlyphMask>>* fLastMasks = nullptr;
};

// Never destroyed, so text painted while the process exits still finds the cache.
GlyphCache& Cache()
{
	static GlyphCache* cache = new GlyphCache;
	return *cache;
}

} // namespace

bool PaintGlyphs(cairo_surface_t* target, const BRegion& clip, cairo_scaled_font_t* font,
                 const cairo_glyph_t* glyphs, int count, rgb_color colour)
{
	if (cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE)
		return false;
	// Far away pens are cairo's to handle.
	const double kFar = 1 << 20;
	for (int i = 0; i < count; i++) {
		// Written as a negation so that NaN is refused too. The limit also keeps the box
		// arithmetic below in range: 2^20 * 256 is 2^28, which fits an int32.
		if (!(fabs(glyphs[i].x) < kFar && fabs(glyphs[i].y) < kFar))
			return false;
	}
	cairo_format_t format = cairo_image_surface_get_format(target);
	if (format != CAIRO_FORMAT_RGB24 && format != CAIRO_FORMAT_ARGB32)
		return false;
	// Cairo must finish its pending drawing before the pixels are touched directly;
	// cairo_surface_mark_dirty() at the end tells it that they changed.
	cairo_surface_flush(target);
	uint8* data = cairo_image_surface_get_data(target);
	if (data == nullptr)
		return false;
	pixman_image_t* dest = pixman_image_create_bits(
	    format == CAIRO_FORMAT_RGB24 ? PIXMAN_x8r8g8b8 : PIXMAN_a8r8g8b8,
	    cairo_image_surface_get_width(target), cairo_image_surface_get_height(target),
	    (uint32_t*)data, cairo_image_surface_get_stride(target));
	thread_local std::vector<pixman_box32_t> boxes;
	boxes.clear();
	int32 rects = clip.CountRects();
	for (int32 i = 0; i < rects; i++) {
		clipping_rect r = clip.RectAtInt(i);
		// BRegion's right and bottom edges are inclusive, pixman's exclusive: columns 0 to 9
		// become 0 to 10.
		boxes.push_back({r.left, r.top, r.right + 1, r.bottom + 1});
	}
	pixman_region32_t region;
	pixman_region32_init_rects(&region, boxes.data(), (int)boxes.size());
	pixman_image_set_clip_region32(dest, &region);
	pixman_region32_fini(&region);
	// Widens 8 bits to 16, so that 255 * 257 = 65535 is full intensity. The colour's alpha is
	// ignored.
	pixman_color_t solid = {(uint16_t)(colour.red * 257), (uint16_t)(colour.green * 257),
	                        (uint16_t)(colour.blue * 257), 0xffff};
	pixman_image_t* source = pixman_image_create_solid_fill(&solid);

	GlyphCache& cache = Cache();
	std::lock_guard<std::mutex> lock(cache.Lock());
	pixman_glyph_cache_t* images = cache.Images();
	// While frozen the cache evicts nothing, so the image pointers gathered in placed stay valid
	// until the thaw after compositing.
	pixman_glyph_cache_freeze(images);
	thread_local std::vector<pixman_glyph_t> placed;
	placed.clear();
	// As cairo decides: through one mask when a glyph's ink box meets the
	// box of the glyphs before it, else glyph by glyph.
	bool overlap = false, any = false;
	int32 boxLeft = 0, boxTop = 0, boxRight = 0, boxBottom = 0;
	for (int i = 0; i < count; i++) {
		const GlyphMask& mask = cache.Mask(font, glyphs[i].index);
		int32 x = Round(glyphs[i].x), y = Round(glyphs[i].y);
		int32 x1 = x * 256 + mask.x1, y1 = y * 256 + mask.y1;
		int32 x2 = x * 256 + mask.x2, y2 = y * 256 + mask.y2;
		// Boxes that only touch do not overlap: after a box ending at 1280, one starting at 1200
		// meets it, one starting at 1280 does not. Empty boxes are not tested.
		if (any && !overlap && x1 != x2 && y1 != y2)
			overlap = x2 > boxLeft && x1 < boxRight && y2 > boxTop && y1 < boxBottom;
		boxLeft = any ? std::min(boxLeft, x1) : x1;
		boxTop = any ? std::min(boxTop, y1) : y1;
		boxRight = any ? std::max(boxRight, x2) : x2;
		boxBottom = any ? std::max(boxBottom, y2) : y2;
		any = true;
		if (mask.width == 0)
			continue;
		const void* image = pixman_glyph_cache_lookup(images, font, (void*)glyphs[i].index);
		if (image == nullptr) {
			pixman_image_t* bits =
			    pixman_image_create_bits(PIXMAN_a8, mask.width, mask.height, nullptr, 0);
			uint8* to = (uint8*)pixman_image_get_data(bits);
			int32 stride = pixman_image_get_stride(bits);
			for (int32 row = 0; row < mask.height; row++)
				memcpy(to + row * stride, &mask.coverage[(size_t)row * mask.width], mask.width);
			// The origin is the pen's place inside the image, hence the negated offsets: with left
			// 1 and top -9, a pen at (100, 50) puts the first pixel at (101, 41). The cache keeps
			// its own image, so ours is released.
			image = pixman_glyph_cache_insert(images, font, (void*)glyphs[i].index, -mask.left,
			                                  -mask.top, bits);
			pixman_image_unref(bits);
		}
		if (image != nullptr)
			placed.push_back({x, y, image});
	}
	int n = (int)placed.size();
	// One mask adds up coverage before the colour is applied: two glyphs covering a pixel by half
	// give full colour, where blending them in turn would give three quarters.
	if (n > 0 && overlap) {
		pixman_box32_t extents;
		pixman_glyph_get_extents(images, n, placed.data(), &extents);
		pixman_composite_glyphs(
		    PIXMAN_OP_OVER, source, dest, pixman_glyph_get_mask_format(images, n, placed.data()),
		    extents.x1, extents.y1, extents.x1, extents.y1, extents.x1, extents.y1,
		    extents.x2 - extents.x1, extents.y2 - extents.y1, images, n, placed.data());
	} else if (n > 0) {
		pixman_composite_glyphs_no_mask(PIXMAN_OP_OVER, source, dest, 0, 0, 0, 0, images, n,
		                                placed.data());
	}
	pixman_glyph_cache_thaw(images);
	pixman_image_unref(source);
	pixman_image_unref(dest);
	cairo_surface_mark_dirty(target);
	return true;
}

} // namespace kit
