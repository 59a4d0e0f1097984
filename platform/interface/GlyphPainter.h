// Text onto image surfaces without cairo's and pixman's set-up per call and
// per glyph: the glyphs of a scaled font are rendered once into coverage
// masks and composited as cairo's image backend composites them (positions
// rounded to whole pixels, one colour over the target with pixman's
// arithmetic, through one mask where glyphs overlap), so the pixels are the
// same.
#ifndef KIT_GLYPH_PAINTER_H
#define KIT_GLYPH_PAINTER_H

#include <GraphicsDefs.h>
#include <Region.h>

#include <cairo.h>

namespace kit {

// Draws the glyphs in an opaque colour over the target, clipped to clip
// (device pixels). False, having drawn nothing, when the target is not an
// RGB image surface or a pen is millions of pixels away; cairo draws then.
bool PaintGlyphs(cairo_surface_t* target, const BRegion& clip, cairo_scaled_font_t* font,
                 const cairo_glyph_t* glyphs, int count, rgb_color colour);

} // namespace kit

#endif
