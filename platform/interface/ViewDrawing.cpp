// Drawing calls of BView and the update cycle, on cairo with the platform's
// pixel model: rectangles cover their edges, lines pass through pixel
// centres, shapes are not antialiased, text is.
#include <Bitmap.h>
#include <Picture.h>
#include <Polygon.h>
#include <Shape.h>
#include <View.h>
#include <Window.h>

#include "platform/interface/BitmapData.h"
#include "platform/interface/FontCache.h"
#include "platform/interface/GlyphPainter.h"
#include "platform/interface/PictureData.h"
#include "platform/interface/PrintTarget.h"
#include "platform/interface/ViewData.h"
#include "platform/interface/WindowData.h"

#include <math.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <functional>
#include <mutex>

using kit::ViewData;
using kit::WindowData;

namespace kit {

// The surface is borrowed from the bitmap or the store, so callers use it without destroying it.
// Null means there is nothing to draw on, and Painter and FillWithViewColor both check for that.
cairo_surface_t* WindowData::TargetSurface() const
{
	if (bitmap != nullptr)
		return BitmapData::Of(bitmap)->surface;
	return store ? store->Cairo() : nullptr;
}

// Needed for bitmap-backed windows alone. On screen the pixels are guarded by the store's mutex,
// which Painter and FillWithViewColor take themselves.
void WindowData::BeginDraw()
{
	if (bitmap != nullptr)
		BitmapData::Of(bitmap)->BeginDraw();
}

void WindowData::EndDraw(const clipping_rect& drawn)
{
	if (drawn.right < drawn.left || drawn.bottom < drawn.top)
		return;
	if (bitmap != nullptr) {
		BitmapData::Of(bitmap)->EndDraw();
		return;
	}
	// Painter's destructor and FillWithViewColor arrive here still holding the store's mutex, so
	// the lock order is store first, then dirtyLock. Code that holds dirtyLock must not go on to
	// take the store's mutex.
	std::lock_guard<std::mutex> guard(dirtyLock);
	// A dirty rectangle with right below left or bottom below top stands for "nothing yet". It has
	// to be replaced rather than merged, or its placeholder corner would stretch the union.
	if (dirty.right < dirty.left || dirty.bottom < dirty.top) {
		dirty = drawn;
	} else {
		dirty.left = std::min(dirty.left, drawn.left);
		dirty.top = std::min(dirty.top, drawn.top);
		dirty.right = std::max(dirty.right, drawn.right);
		dirty.bottom = std::max(dirty.bottom, drawn.bottom);
	}
}

namespace {

bool SameRect(const clipping_rect& a, const clipping_rect& b)
{
	return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// The part of frame that stays in it when moved by dx, dy, where it lands;
// invalid when nothing stays.
clipping_rect Landing(const clipping_rect& frame, int32 dx, int32 dy)
{
	// Edges are inclusive. Rows 0 to 99 moved by dy = -10 give top max(0, -10) = 0 and bottom
	// min(99, 89) = 89, so the surviving content lands on rows 0 to 89.
	return {std::max(frame.left, frame.left + dx), std::max(frame.top, frame.top + dy),
	        std::min(frame.right, frame.right + dx), std::min(frame.bottom, frame.bottom + dy)};
}

} // namespace

// Records a scroll instead of moving pixels at once. Successive scrolls of the same area add up in
// scrollX and scrollY, and SettleScroll later does a single copy for the sum. False means nothing
// was recorded and no state changed.
bool WindowData::ScrollPixels(const BRegion& area, int32 dx, int32 dy)
{
	if (bitmap != nullptr || !store || !Drawable() || area.CountRects() != 1)
		return false;
	clipping_rect frame = area.FrameInt();
	int32 width = frame.right - frame.left + 1;
	int32 height = frame.bottom - frame.top + 1;
	// A move by the full width or height or more leaves no pixel to reuse, so copying would gain
	// nothing.
	if (std::abs(dx) >= width || std::abs(dy) >= height)
		return false;
	// The recorded offset belongs to one rectangle. A scroll of a different area first has to
	// carry out the old one, or both offsets would be applied to the wrong pixels.
	if (!SameRect(frame, scrollArea))
		SettleScroll();
	scrollArea = frame;
	scrollX += dx;
	scrollY += dy;
	// Pending updates inside the area move along.
	clipping_rect to = Landing(frame, dx, dy);
	// The pending region is kept in coordinates after the scroll. With an area of rows 0 to 99 and
	// dy = -10, a pending strip at rows 50 to 59 becomes rows 40 to 49, and the uncovered rows 90
	// to 99 join it.
	BRegion inside(pending);
	inside.IntersectWith(&area);
	// The old positions are taken out before the moved ones go back in; otherwise the strip would
	// be redrawn at both places.
	pending.Exclude(&area);
	inside.OffsetBy(dx, dy);
	// Parts pushed over the edge of the area are dropped, because their content is no longer
	// visible there.
	inside.IntersectWith(&area);
	BRegion uncovered(area);
	uncovered.Exclude(to);
	inside.Include(&uncovered);
	Invalidate(inside);
	return true;
}

// Carries out the recorded scroll on the store's pixels. It has to run before anything new is
// drawn, since new drawing uses positions after the scroll while the store still holds the old
// ones. It takes the store's mutex, so the caller must not hold it.
void WindowData::SettleScroll()
{
	clipping_rect frame = scrollArea;
	int32 dx = scrollX, dy = scrollY;
	// The record is cleared before any of the exits below, so the same scroll cannot be applied
	// twice.
	scrollArea = {0, 0, -1, -1};
	scrollX = scrollY = 0;
	if (frame.right < frame.left || (dx == 0 && dy == 0) || !store)
		return;
	clipping_rect to = Landing(frame, dx, dy);
	// Each single scroll is smaller than the area, but the sum may not be: two scrolls of 60 rows
	// in an area of 100 leave nothing to copy.
	if (to.right < to.left || to.bottom < to.top) {
		// Everything moved out; what is there now is drawn anew.
		BRegion area;
		area.Set(frame);
		Invalidate(area);
		return;
	}
	{
		std::lock_guard<std::mutex> guard(store->Mutex());
		cairo_surface_t* surface = store->Cairo();
		// The rows are moved behind cairo's back, so its pending drawing is flushed first and the
		// surface is marked dirty afterwards.
		cairo_surface_flush(surface);
		uint8* data = store->Data();
		int32 stride = store->Stride();
		// Four bytes a pixel, edges inclusive: columns 0 to 9 are 40 bytes.
		int32 bytes = (to.right - to.left + 1) * 4;
		auto copyRow = [&](int32 y) {
			memmove(data + (size_t)y * stride + (size_t)to.left * 4,
			        data + (size_t)(y - dy) * stride + (size_t)(to.left - dx) * 4, (size_t)bytes);
		};
		// Source and target rows overlap, so the order matters. With dy = 3, row 10 reads row 7
		// and must do so before row 7 is overwritten, hence bottom to top; moving up needs the
		// reverse. With dy = 0 memmove copes with the overlap inside a row.
		if (dy > 0) {
			for (int32 y = to.bottom; y >= to.top; y--)
				copyRow(y);
		} else {
			for (int32 y = to.top; y <= to.bottom; y++)
				copyRow(y);
		}
		cairo_surface_mark_dirty(surface);
	}
	scrollCopies++;
	// Called after the store's mutex is released. Only the landing area is reported; the uncovered
	// strip is already pending from ScrollPixels.
	EndDraw(to);
}

// Delivers FrameMoved and FrameResized for the bits in kinds: 1 for moved, 2 for resized. In the
// window's own thread the hooks run at once; from another thread they are queued and the window is
// sent a message.
void WindowData::FrameEvent(BView* view, uint32 kinds)
{
	if (bitmap != nullptr)
		return;
	if (find_thread(NULL) == window->Thread()) {
		// The frame is read before the first hook runs, because FrameMoved may delete the view.
		// For the same reason Contains is asked before FrameResized is called.
		BRect frame = view->Frame();
		if (kinds & 1)
			view->FrameMoved(frame.LeftTop());
		if ((kinds & 2) && Contains(view))
			view->FrameResized(frame.Width(), frame.Height());
		return;
	}
	// Changes to one view are merged into one entry, so a move (1) followed by a resize (2) leaves
	// a single entry with kinds 3.
	for (auto& event : frameEvents) {
		if (event.first == view) {
			event.second |= kinds;
			return;
		}
	}
	frameEvents.emplace_back(view, kinds);
	// One message stands for the whole queue, however many views are added while the flag is set.
	if (!frameEventsPosted) {
		frameEventsPosted = true;
		window->PostMessage(kMsgFrameEvents);
	}
}

// Drops the pointers to a view that this object keeps for focus, mouse, dragging, the default
// button and queued frame events, so that none of them is used once the view has gone.
void WindowData::Forget(BView* view)
{
	if (focus == view) {
		focus = nullptr;
		window->SetPreferredHandler(NULL);
	}
	if (lastMouseView == view)
		lastMouseView = nullptr;
	if (dragView == view)
		dragView = nullptr;
	if ((void*)defaultButtonObject == (void*)view)
		defaultButtonObject = nullptr;
	frameEvents.erase(
	    std::remove_if(frameEvents.begin(), frameEvents.end(),
	                   [view](const std::pair<BView*, uint32>& e) { return e.first == view; }),
	    frameEvents.end());
}

bool WindowData::Contains(BView* view) const
{
	// By address, without touching the view: a hook may have deleted it.
	if (view == nullptr || top == nullptr)
		return false;
	// The walk runs over the whole tree even after a match, so the cost grows with the number of
	// views in the window. A new view at the same address as a deleted one would match as well.
	bool found = false;
	ForEachView(top, [&](BView* v) {
		if (v == view)
			found = true;
	});
	return found;
}

} // namespace kit

namespace {

bool IsTransparent(rgb_color color)
{
	// All four channels have to match. Another colour that merely has a low alpha is not treated
	// as transparent here.
	return color.red == B_TRANSPARENT_32_BIT.red && color.green == B_TRANSPARENT_32_BIT.green &&
	       color.blue == B_TRANSPARENT_32_BIT.blue && color.alpha == B_TRANSPARENT_32_BIT.alpha;
}

void SetColor(cairo_t* cr, rgb_color color, bool withAlpha)
{
	// Without withAlpha the colour's own alpha is ignored and the source is opaque, which the
	// copying modes rely on.
	cairo_set_source_rgba(cr, color.red / 255.0, color.green / 255.0, color.blue / 255.0,
	                      withAlpha ? color.alpha / 255.0 : 1.0);
}

void ClipTo(cairo_t* cr, const BRegion& region)
{
	int32 count = region.CountRects();
	for (int32 i = 0; i < count; i++) {
		clipping_rect r = region.RectAtInt(i);
		// Region rectangles include their right and bottom edges while cairo's do not: 0 to 9
		// becomes a width of 10.
		cairo_rectangle(cr, r.left, r.top, r.right - r.left + 1, r.bottom - r.top + 1);
	}
	// This narrows the context's existing clip and uses up the current path. For an empty region
	// the path is empty, and so is the resulting clip.
	cairo_clip(cr);
}

// One drawing call: the target locked, the clip applied, coordinates mapped.
class Painter {
public:
	// Every exit before fSurface is set leaves a painter that is not Ok(), and its destructor then
	// does nothing. On screen an Ok() painter holds the store's mutex for its whole life, so a
	// second one for the same window in the same thread would deadlock. Finish calls to other
	// drawing methods before creating one.
	explicit Painter(BView* view) : fData(ViewData::Of(view))
	{
		kit::PrintTarget* print = kit::PrintTargetFor(view);
		if (print != nullptr) {
			_BeginPrint(print);
			return;
		}
		fOwner = fData->Owner();
		if (fOwner == nullptr)
			return;
		cairo_surface_t* surface = fOwner->TargetSurface();
		if (surface == nullptr || !fOwner->Drawable())
			return;
		fClip = fData->Visible();
		BPoint offset = fData->WindowOffset();
		// Besides narrowing the clip this sets fWindowX and fWindowY, which the picture clip below
		// depends on.
		_Constrain(offset);
		const kit::DrawState& state = fData->state;
		// During an update drawing stays inside the region being updated, whatever the Draw hook
		// tries to paint.
		if (fOwner->inUpdate)
			fClip.IntersectWith(&fOwner->updateClip);
		const kit::PictureClip* pictureClip = state.pictureClip.get();
		// When everything outside the picture clip's rectangle is protected, a plain rectangular
		// clip does that part of the work, and the pixel mask is left to deal with the inside.
		if (pictureClip != nullptr && pictureClip->outsideKept) {
			BRegion inside;
			inside.Set(pictureClip->rect);
			inside.OffsetBy(fWindowX, fWindowY);
			fClip.IntersectWith(&inside);
		}
		if (fClip.CountRects() == 0)
			return;
		// Has to come before the lock below: SettleScroll takes the same mutex, and std::mutex
		// cannot be locked twice by one thread.
		fOwner->SettleScroll();
		if (fOwner->store)
			fLock = std::unique_lock<std::mutex>(fOwner->store->Mutex());
		fOwner->BeginDraw();
		fSurface = surface;
		// Saves the protected pixels before the call changes them. The destructor puts them back
		// through the mask.
		if (pictureClip != nullptr)
			_KeepPixels(surface, *pictureClip);
		fScale = state.scale;
		// The origin is added after scaling and is not scaled itself. With a view at 100, an
		// origin of 5 and a scale of 2, x = 10 lands on 10 * 2 + 105 = 125.
		fOriginX = offset.x + state.origin.x * 1.0f;
		fOriginY = offset.y + state.origin.y * 1.0f;
	}

	~Painter()
	{
		if (fSurface == nullptr)
			return;
		// The page's context belongs to the print target, so it is restored to the state saved in
		// _BeginPrint and not destroyed.
		if (fPrinting) {
			cairo_restore(fCairo);
			return;
		}
		if (fCairo != nullptr)
			cairo_destroy(fCairo);
		// Comes after the drawing is finished and before EndDraw reports the area. fLock is a
		// member and is released after this body, so drawing and restoring happen under one lock.
		if (fKept != nullptr)
			_RestoreKeptPixels();
		clipping_rect frame = fClip.FrameInt();
		// The touched area is an estimate with margins and may reach past the clip, where no pixel
		// can have changed.
		clipping_rect drawn = {std::max(frame.left, fDrawn.left), std::max(frame.top, fDrawn.top),
		                       std::min(frame.right, fDrawn.right),
		                       std::min(frame.bottom, fDrawn.bottom)};
		fOwner->EndDraw(drawn);
	}

	bool Ok() const { return fSurface != nullptr; }
	// Drawing into a print job's page rather than into pixels.
	bool Printing() const { return fPrinting; }
	cairo_t* Cairo() { return Cr(); }
	const kit::DrawState& State() const { return fData->state; }

	// View coordinates (with origin and scale) to device pixels.
	double X(float x) const { return x * fScale + fOriginX; }
	double Y(float y) const { return y * fScale + fOriginY; }
	int32 PixelX(float x) const { return kit::PixelOf(X(x)); }
	int32 PixelY(float y) const { return kit::PixelOf(Y(y)); }
	clipping_rect Pixels(BRect r) const
	{
		// The corners are mapped one by one and the result includes both. At scale 2 the edges 0
		// and 9 map to 0 and 18, not 19, so the pixel width is not simply the scaled width.
		return {PixelX(r.left), PixelY(r.top), PixelX(r.right), PixelY(r.bottom)};
	}
	float Scale() const { return fScale; }

	// Collects the area the destructor reports as changed. Painting code has to call this or
	// TouchPath, as painting alone records nothing. Each side gets two spare pixels: 10 to 20 is
	// kept as 8 to 22.
	void Touch(double left, double top, double right, double bottom)
	{
		int32 l = kit::PixelOf(left) - 2, t = kit::PixelOf(top) - 2;
		int32 r = kit::PixelOf(right) + 2, b = kit::PixelOf(bottom) + 2;
		if (fDrawn.right < fDrawn.left) {
			fDrawn = {l, t, r, b};
			return;
		}
		fDrawn.left = std::min(fDrawn.left, l);
		fDrawn.top = std::min(fDrawn.top, t);
		fDrawn.right = std::max(fDrawn.right, r);
		fDrawn.bottom = std::max(fDrawn.bottom, b);
	}
	void TouchPath()
	{
		double l, t, r, b;
		cairo_path_extents(Cr(), &l, &t, &r, &b);
		// cairo_path_extents ignores the line width, so the box is widened by a full pen on each
		// side, at least one pixel.
		double pen = std::max(1.0f, State().penSize * fScale);
		Touch(l - pen, t - pen, r + pen, b + pen);
	}

	// Paints the current path (filled or stroked) with a pattern in the
	// view's drawing mode; the path is kept.
	void Paint(const pattern& p, bool stroke) { _Paint(p, stroke, false); }
	// Same for glyphs already set up by the caller.
	void PaintGlyphs(const cairo_glyph_t* glyphs, int count)
	{
		// The array is borrowed for this one call. The pointer is cleared afterwards so that no
		// later paint can reach glyphs the caller has since reused.
		fGlyphs = glyphs;
		fGlyphCount = count;
		_Paint(B_SOLID_HIGH, false, true);
		fGlyphs = nullptr;
	}

	// Same straight onto the pixels, for the modes that draw text in the
	// high colour over the target; false when cairo has to (always on a
	// printed page, where text stays text).
	bool PaintGlyphsDirect(cairo_scaled_font_t* font, const cairo_glyph_t* glyphs, int count)
	{
		drawing_mode mode = State().mode;
		if ((mode != B_OP_COPY && mode != B_OP_OVER) || fPrinting)
			return false;
		// Works within the clip on the locked surface without creating a cairo context. A false
		// result sends the caller on to PaintGlyphs.
		return kit::PaintGlyphs(fSurface, fClip, font, glyphs, count, State().high);
	}

	// Same through an A8 coverage mask placed at (x, y) in device pixels.
	void PaintMask(const pattern& p, cairo_surface_t* mask, int32 x, int32 y)
	{
		// While fMask is set, _Emit paints through it and ignores the current path; clearing it
		// below brings path painting back.
		fMask = mask;
		fMaskX = x;
		fMaskY = y;
		_Paint(p, false, false);
		fMask = nullptr;
	}

private:
	// The clip less what the view's constrained clipping region leaves out,
	// with the view's origin at offset.
	void _Constrain(BPoint offset)
	{
		fWindowX = kit::PixelOf(offset.x);
		fWindowY = kit::PixelOf(offset.y);
		const kit::DrawState& state = fData->state;
		if (state.clipped) {
			// The constrained region is stored relative to the view, so a copy is moved to the
			// view's place in the window and the stored one is left alone.
			BRegion constrained(state.clip);
			constrained.OffsetBy(fWindowX, fWindowY);
			fClip.IntersectWith(&constrained);
		}
	}

	// The view's drawing goes to the page, where the root of the printed
	// tree has its origin at the target's offset; the clip is the printed
	// area and the bounds of the view and its ancestors up to that root.
	void _BeginPrint(kit::PrintTarget* print)
	{
		// Window offsets are turned into page offsets relative to the printed root. With a target
		// offset of 50, a root at 10 and this view at 30 in the window, the view's origin is at 50
		// + 30 - 10 = 70 on the page.
		BPoint offset =
		    print->offset + fData->WindowOffset() - ViewData::Of(print->root)->WindowOffset();
		fClip.Set(kit::PixelRect(print->area.OffsetByCopy(print->offset)));
		// The loop ends at print->root and nowhere else, so the view must be that root or one of
		// its descendants.
		for (BView* v = fData->view;; v = ViewData::Of(v)->parent) {
			ViewData* data = ViewData::Of(v);
			BPoint at =
			    print->offset + data->WindowOffset() - ViewData::Of(print->root)->WindowOffset();
			// The visible part of a view starts at its scroll position, so the bounds are rebuilt
			// from scroll and frame before being placed on the page.
			BRect bounds(data->scroll.x, data->scroll.y, data->scroll.x + data->frame.Width(),
			             data->scroll.y + data->frame.Height());
			BRegion visible;
			visible.Set(kit::PixelRect(bounds.OffsetByCopy(at)));
			fClip.IntersectWith(&visible);
			if (v == print->root)
				break;
		}
		// Children cover their parent, as on screen.
		if ((fData->flags & B_DRAW_ON_CHILDREN) == 0) {
			for (BView* child : fData->children) {
				ViewData* data = ViewData::Of(child);
				if (data->hideLevel == 0)
					fClip.Exclude(kit::PixelRect(data->frame.OffsetByCopy(offset)));
			}
		}
		_Constrain(offset);
		const kit::DrawState& state = fData->state;
		if (fClip.CountRects() == 0)
			return;
		// Set together with cairo_save, after the last early exit, because the destructor takes
		// fPrinting as its sign that there is a saved state to restore.
		fPrinting = true;
		fCairo = print->cairo;
		fSurface = cairo_get_target(fCairo);
		cairo_save(fCairo);
		ClipTo(fCairo, fClip);
		fScale = state.scale;
		fOriginX = offset.x + state.origin.x;
		fOriginY = offset.y + state.origin.y;
	}

	// The cairo context, made on first use: text goes past it.
	cairo_t* Cr()
	{
		// When printing, fCairo is already the page's context, so the clip and the antialiasing
		// setting below are applied to contexts made here, not to the page.
		if (fCairo == nullptr) {
			fCairo = cairo_create(fSurface);
			ClipTo(fCairo, fClip);
			cairo_set_antialias(fCairo, CAIRO_ANTIALIAS_NONE);
		}
		return fCairo;
	}

	// Copies the pixels a picture clip keeps drawing out of, to put them
	// back when the call is done.
	void _KeepPixels(cairo_surface_t* target, const kit::PictureClip& clip)
	{
		clipping_rect frame = fClip.FrameInt();
		// Keeps the overlap of the clip's frame and the mask's rectangle, in window pixels.
		// Outside it this call either cannot draw or is not restricted by the mask.
		int32 left = std::max(frame.left, clip.rect.left + fWindowX);
		int32 top = std::max(frame.top, clip.rect.top + fWindowY);
		int32 right = std::min(frame.right, clip.rect.right + fWindowX);
		int32 bottom = std::min(frame.bottom, clip.rect.bottom + fWindowY);
		if (right < left || bottom < top)
			return;
		cairo_surface_flush(target);
		fKept = cairo_surface_create_similar_image(target, cairo_image_surface_get_format(target),
		                                           right - left + 1, bottom - top + 1);
		cairo_t* cr = cairo_create(fKept);
		cairo_set_source_surface(cr, target, -left, -top);
		// The source operator copies the pixels as they are, alpha included, instead of blending
		// them onto the new surface.
		cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
		cairo_paint(cr);
		cairo_destroy(cr);
		fKeptX = left;
		fKeptY = top;
		// The mask is borrowed without taking a reference, so the view's picture clip has to stay
		// in place until the destructor has run.
		fKeptMask = clip.mask;
		fKeptMaskX = clip.rect.left + fWindowX;
		fKeptMaskY = clip.rect.top + fWindowY;
	}

	void _RestoreKeptPixels()
	{
		cairo_t* cr = cairo_create(fOwner->TargetSurface());
		ClipTo(cr, fClip);
		cairo_rectangle(cr, fKeptX, fKeptY, cairo_image_surface_get_width(fKept),
		                cairo_image_surface_get_height(fKept));
		cairo_clip(cr);
		cairo_set_source_surface(cr, fKept, fKeptX, fKeptY);
		// With the source operator the mask mixes old and new: 255 brings the old pixel back, 0
		// leaves what was just drawn, and 128 gives about half of each.
		cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
		cairo_mask_surface(cr, fKeptMask, fKeptMaskX, fKeptMaskY);
		cairo_destroy(cr);
		cairo_surface_destroy(fKept);
	}

	// A mask takes precedence over glyphs, and glyphs over the path. Stroke and fill preserve the
	// path, so it can be painted several times, as the subtract mode and FillPoints do.
	void _Emit(bool stroke, bool text)
	{
		if (fMask != nullptr)
			cairo_mask_surface(Cr(), fMask, fMaskX, fMaskY);
		else if (text)
			cairo_show_glyphs(Cr(), fGlyphs, fGlyphCount);
		else if (stroke)
			cairo_stroke_preserve(Cr());
		else
			cairo_fill_preserve(Cr());
	}

	// The source for a pattern: solid colours or an 8 x 8 tile whose clear
	// bits are the low colour (or transparent).
	void _SetSource(const pattern& p, rgb_color high, const rgb_color* low, bool withAlpha)
	{
		if (p == B_SOLID_HIGH) {
			SetColor(Cr(), high, withAlpha);
			return;
		}
		cairo_surface_t* tile = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 8, 8);
		uint8* data = cairo_image_surface_get_data(tile);
		int32 stride = cairo_image_surface_get_stride(tile);
		// cairo's ARGB32 format wants colour channels already multiplied by alpha: red 255 with
		// alpha 128 is stored as 255 * 128 / 255 = 128.
		auto premultiplied = [withAlpha](rgb_color c) {
			uint32 a = withAlpha ? c.alpha : 255;
			return (a << 24) | ((c.red * a / 255) << 16) | ((c.green * a / 255) << 8) |
			       (c.blue * a / 255);
		};
		uint32 on = premultiplied(high);
		// Without a low colour the clear bits become fully transparent, so the over operator
		// leaves the target visible there.
		uint32 off = low != nullptr ? premultiplied(*low) : 0;
		for (int y = 0; y < 8; y++) {
			uint32* row = (uint32*)(data + y * stride);
			for (int x = 0; x < 8; x++)
				row[x] = (p.data[y] & (0x80 >> x)) ? on : off;
		}
		cairo_surface_mark_dirty(tile);
		cairo_pattern_t* source = cairo_pattern_create_for_surface(tile);
		// The tile repeats from the context's origin and not from the shape, so patterns in
		// neighbouring shapes line up.
		cairo_pattern_set_extend(source, CAIRO_EXTEND_REPEAT);
		cairo_pattern_set_filter(source, CAIRO_FILTER_NEAREST);
		cairo_set_source(Cr(), source);
		// The context holds its own reference to the source and the source one to the tile, so
		// both can be released here.
		cairo_pattern_destroy(source);
		cairo_surface_destroy(tile);
	}

	// B_OP_SELECT: covered pixels of the high colour become the low colour
	// and the other way round; others stay.
	void _Select(const pattern& p, bool stroke)
	{
		double l, t, r, b;
		if (stroke)
			cairo_stroke_extents(Cr(), &l, &t, &r, &b);
		else
			cairo_fill_extents(Cr(), &l, &t, &r, &b);
		clipping_rect clip = fClip.FrameInt();
		// The loop is limited to the path's box plus one pixel for rounding, cut to the clip's
		// frame. An empty result means there is nothing to swap.
		int32 left = std::max(clip.left, kit::PixelOf(l) - 1);
		int32 top = std::max(clip.top, kit::PixelOf(t) - 1);
		int32 right = std::min(clip.right, kit::PixelOf(r) + 1);
		int32 bottom = std::min(clip.bottom, kit::PixelOf(b) + 1);
		if (right < left || bottom < top)
			return;
		// Coverage of the path, as the other modes would paint it.
		cairo_surface_t* mask =
		    cairo_image_surface_create(CAIRO_FORMAT_A8, right - left + 1, bottom - top + 1);
		cairo_t* cr = cairo_create(mask);
		cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
		cairo_translate(cr, -left, -top);
		// The path and stroke settings are copied into a context shifted by -left, -top, so the
		// mask's pixel (0, 0) stands for the target's pixel (left, top).
		cairo_path_t* path = cairo_copy_path(Cr());
		cairo_append_path(cr, path);
		cairo_path_destroy(path);
		cairo_set_fill_rule(cr, cairo_get_fill_rule(Cr()));
		cairo_set_line_width(cr, cairo_get_line_width(Cr()));
		cairo_set_line_cap(cr, cairo_get_line_cap(Cr()));
		cairo_set_line_join(cr, cairo_get_line_join(Cr()));
		if (stroke)
			cairo_stroke(cr);
		else
			cairo_fill(cr);
		cairo_destroy(cr);
		cairo_surface_flush(mask);
		cairo_surface_t* target = cairo_get_target(Cr());
		// The pixels are read and written directly from here on, so cairo must have finished its
		// drawing and must be told of the change at the end.
		cairo_surface_flush(target);
		const uint8* coverage = cairo_image_surface_get_data(mask);
		int32 maskStride = cairo_image_surface_get_stride(mask);
		uint8* pixels = cairo_image_surface_get_data(target);
		int32 stride = cairo_image_surface_get_stride(target);
		const rgb_color& high = State().high;
		const rgb_color& low = State().low;
		uint32 highPixel = (high.red << 16) | (high.green << 8) | high.blue;
		uint32 lowPixel = (low.red << 16) | (low.green << 8) | low.blue;
		for (int32 y = top; y <= bottom; y++) {
			uint32* row = (uint32*)(pixels + (size_t)y * stride);
			const uint8* covered = coverage + (size_t)(y - top) * maskStride;
			for (int32 x = left; x <= right; x++) {
				// The pattern is looked up by device position modulo 8, which matches the repeated
				// tile of _SetSource. The clip is tested for each pixel because its frame may
				// contain holes.
				if (covered[x - left] == 0 || !(p.data[y & 7] & (0x80 >> (x & 7))) ||
				    !fClip.Contains(x, y)) {
					continue;
				}
				// The top byte is masked off, so colours compare equal whatever it holds, and it
				// is carried over unchanged. The else-if below keeps a pixel that has just been
				// swapped from being swapped back.
				uint32 value = row[x] & 0xffffff;
				if (value == highPixel)
					row[x] = (row[x] & 0xff000000u) | lowPixel;
				else if (value == lowPixel)
					row[x] = (row[x] & 0xff000000u) | highPixel;
			}
		}
		cairo_surface_mark_dirty(target);
		cairo_surface_destroy(mask);
	}

	// Picks a cairo operator and source for the view's drawing mode and hands over to _Emit. A
	// mode not listed in the switch paints nothing.
	void _Paint(const pattern& p, bool stroke, bool text)
	{
		const kit::DrawState& state = State();
		bool solidLow = p == B_SOLID_LOW;
		rgb_color white = make_color(255, 255, 255);
		switch (state.mode) {
			case B_OP_COPY:
				// Text blends over the target so that its soft edges mix with what is beneath.
				// Other shapes replace the pixels they cover.
				cairo_set_operator(Cr(), text ? CAIRO_OPERATOR_OVER : CAIRO_OPERATOR_SOURCE);
				if (solidLow)
					SetColor(Cr(), state.low, false);
				else
					_SetSource(p, state.high, text ? nullptr : &state.low, false);
				_Emit(stroke, text);
				break;
			case B_OP_OVER:
			case B_OP_ERASE:
			case B_OP_INVERT:
			case B_OP_ALPHA:
			case B_OP_ADD:
			case B_OP_MIN:
			case B_OP_MAX:
			case B_OP_BLEND:
			case B_OP_SUBTRACT:
			case B_OP_SELECT: {
				if (solidLow)
					return; // the clear bits of a pattern are transparent here
				// The swap works on a path and on pixels it can read back. Text, masks and printed
				// pages go on below and are painted in the high colour.
				if (state.mode == B_OP_SELECT && !text && fMask == nullptr && !fPrinting) {
					_Select(p, stroke);
					break;
				}
				rgb_color color = state.high;
				bool withAlpha = false;
				cairo_operator_t op = CAIRO_OPERATOR_OVER;
				switch (state.mode) {
					case B_OP_ERASE:
						color = state.low;
						break;
					case B_OP_INVERT:
						color = white;
						// The difference from white is 255 - d for each channel, so painting the
						// same area twice restores it.
						op = CAIRO_OPERATOR_DIFFERENCE;
						break;
					case B_OP_ALPHA:
						withAlpha = true;
						break;
					case B_OP_ADD:
						op = CAIRO_OPERATOR_ADD;
						break;
					case B_OP_MIN:
						op = CAIRO_OPERATOR_DARKEN;
						break;
					case B_OP_MAX:
						op = CAIRO_OPERATOR_LIGHTEN;
						break;
					case B_OP_BLEND:
						// An alpha of 128 out of 255 gives roughly the average of the colour and
						// the target.
						color.alpha = 128;
						withAlpha = true;
						break;
					default:
						break;
				}
				// For d = 200 and s = 50 the three steps give 55, 105 and 150, which is d - s. For
				// d = 30 they give 225, then 275 cut to 255, then 0, so the result stops at black.
				if (state.mode == B_OP_SUBTRACT) {
					// d - s as the inverse of (inverse d + s), saturating.
					cairo_set_operator(Cr(), CAIRO_OPERATOR_DIFFERENCE);
					_SetSource(p, white, nullptr, false);
					_Emit(stroke, text);
					cairo_set_operator(Cr(), CAIRO_OPERATOR_ADD);
					_SetSource(p, color, nullptr, false);
					_Emit(stroke, text);
					cairo_set_operator(Cr(), CAIRO_OPERATOR_DIFFERENCE);
					_SetSource(p, white, nullptr, false);
					_Emit(stroke, text);
					break;
				}
				cairo_set_operator(Cr(), op);
				_SetSource(p, color, nullptr, withAlpha);
				_Emit(stroke, text);
				break;
			}
		}
	}

	// Borrowed from the view, which has to outlive the painter. The drawing state is read through
	// it at paint time, so a change of mode made meanwhile takes effect.
	ViewData* fData;
	WindowData* fOwner = nullptr;
	// In window or page pixels, and already combined from every restriction that applies to the
	// call except the picture mask.
	BRegion fClip;
	// Stays unlocked for bitmap targets, which have no store and use BeginDraw and EndDraw
	// instead.
	std::unique_lock<std::mutex> fLock;
	cairo_surface_t* fSurface = nullptr;
	cairo_t* fCairo = nullptr;
	bool fPrinting = false;
	int32 fWindowX = 0, fWindowY = 0;
	float fScale = 1;
	float fOriginX = 0, fOriginY = 0;
	// Right below left means nothing has been touched so far; Touch replaces such a rectangle
	// instead of extending it.
	clipping_rect fDrawn = {0, 0, -1, -1};
	const cairo_glyph_t* fGlyphs = nullptr;
	int fGlyphCount = 0;
	cairo_surface_t* fMask = nullptr;
	int32 fMaskX = 0, fMaskY = 0;
	// Owned by the painter and destroyed in _RestoreKeptPixels, unlike fKeptMask, which belongs to
	// the picture clip.
	cairo_surface_t* fKept = nullptr;
	int32 fKeptX = 0, fKeptY = 0;
	cairo_surface_t* fKeptMask = nullptr;
	int32 fKeptMaskX = 0, fKeptMaskY = 0;
};

// The path of a rectangle covering its edges.
void RectPath(Painter& painter, BRect rect)
{
	clipping_rect r = painter.Pixels(rect);
	if (r.right < r.left || r.bottom < r.top)
		return;
	// Adds to the current path without painting, so FillRegion can gather many rectangles into one
	// paint.
	cairo_rectangle(painter.Cairo(), r.left, r.top, r.right - r.left + 1, r.bottom - r.top + 1);
}

void SetStroke(Painter& painter)
{
	cairo_t* cr = painter.Cairo();
	const kit::DrawState& state = painter.State();
	// Thin pens are raised to one pixel, so a pen of 1 at scale 0.5 does not vanish.
	double width = std::max(1.0, (double)state.penSize * painter.Scale());
	cairo_set_line_width(cr, width);
	// For a one-pixel line from pixel 2 to pixel 5 the path runs from 2.5 to 5.5. A butt cap would
	// stop there, while a square cap adds half a pixel at each end and covers 2 to 6, which is all
	// four pixels.
	cairo_line_cap_t cap = CAIRO_LINE_CAP_BUTT;
	if (state.cap == B_ROUND_CAP)
		cap = CAIRO_LINE_CAP_ROUND;
	else if (state.cap == B_SQUARE_CAP || width <= 1.0)
		cap = CAIRO_LINE_CAP_SQUARE; // one-pixel lines cover both end pixels
	cairo_set_line_cap(cr, cap);
	cairo_line_join_t join = CAIRO_LINE_JOIN_MITER;
	if (state.join == B_ROUND_JOIN)
		join = CAIRO_LINE_JOIN_ROUND;
	else if (state.join == B_BEVEL_JOIN)
		join = CAIRO_LINE_JOIN_BEVEL;
	cairo_set_line_join(cr, join);
	cairo_set_miter_limit(cr, state.miterLimit);
}

// Pixel centre of a point.
void CentreOf(Painter& painter, BPoint point, double* x, double* y)
{
	*x = painter.PixelX(point.x) + 0.5;
	*y = painter.PixelY(point.y) + 0.5;
}

void EllipsePath(cairo_t* cr, double cx, double cy, double rx, double ry)
{
	// Scaling by zero would give a singular matrix and put the whole context into an error state,
	// so flat ellipses add no path.
	if (rx <= 0 || ry <= 0)
		return;
	cairo_save(cr);
	cairo_translate(cr, cx, cy);
	cairo_scale(cr, rx, ry);
	cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
	cairo_close_path(cr);
	// The matrix is restored before the caller strokes; the path keeps its shape, and the pen is
	// not stretched along with the ellipse.
	cairo_restore(cr);
}

void RoundRectPath(cairo_t* cr, double l, double t, double r, double b, double rx, double ry)
{
	// Radii are limited to half the box so that opposite corners cannot overlap: a box 20 wide
	// with a radius of 15 uses 10.
	rx = std::min(rx, (r - l) / 2);
	ry = std::min(ry, (b - t) / 2);
	if (rx <= 0 || ry <= 0) {
		cairo_rectangle(cr, l, t, r - l, b - t);
		return;
	}
	// Each corner is a quarter of a unit circle, scaled to the radii. cairo_arc joins it to the
	// previous corner with a straight line, which forms the sides.
	auto corner = [&](double cx, double cy, double from, double to) {
		cairo_save(cr);
		cairo_translate(cr, cx, cy);
		cairo_scale(cr, rx, ry);
		cairo_arc(cr, 0, 0, 1, from, to);
		cairo_restore(cr);
	};
	// Without this the first arc would be joined by a line to whatever point the context had
	// before.
	cairo_new_sub_path(cr);
	corner(r - rx, t + ry, -M_PI / 2, 0);
	corner(r - rx, b - ry, 0, M_PI / 2);
	corner(l + rx, b - ry, M_PI / 2, M_PI);
	corner(l + rx, t + ry, M_PI, 3 * M_PI / 2);
	cairo_close_path(cr);
}

// Angles in degrees, counter-clockwise from three o'clock.
void ArcPath(cairo_t* cr, double cx, double cy, double rx, double ry, float start, float arc,
             bool pie)
{
	if (rx <= 0 || ry <= 0)
		return;
	// Device y grows downwards, so the angles are negated to run counter-clockwise on screen.
	// Start 0 with arc 90 goes from 0 to -pi/2, from three o'clock up to twelve.
	double from = -start * M_PI / 180.0;
	double to = -(start + arc) * M_PI / 180.0;
	cairo_save(cr);
	cairo_translate(cr, cx, cy);
	cairo_scale(cr, rx, ry);
	// Starting at the centre makes the arc call add the first radius, and closing the path adds
	// the second. Without pie the path is the open curve alone.
	if (pie)
		cairo_move_to(cr, 0, 0);
	// The direction follows the sign of the arc. With the wrong one of the two calls cairo would
	// go round the other way and draw the rest of the circle.
	if (arc >= 0)
		cairo_arc_negative(cr, 0, 0, 1, from, to);
	else
		cairo_arc(cr, 0, 0, 1, from, to);
	if (pie)
		cairo_close_path(cr);
	cairo_restore(cr);
}

} // namespace

// #pragma mark - the update cycle

namespace kit {

namespace {

// Paints the background without a Painter, so the view's drawing mode, scale and constrained clip
// have no influence on it. A transparent view colour leaves the old pixels for the view to deal
// with.
void FillWithViewColor(WindowData* owner, ViewData* data, const BRegion& area)
{
	if (IsTransparent(data->viewColor))
		return;
	cairo_surface_t* surface = owner->TargetSurface();
	if (surface == nullptr)
		return;
	std::unique_lock<std::mutex> lock;
	if (owner->store)
		lock = std::unique_lock<std::mutex>(owner->store->Mutex());
	cairo_t* cr = cairo_create(surface);
	cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
	ClipTo(cr, area);
	cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
	SetColor(cr, data->viewColor, false);
	cairo_paint(cr);
	cairo_destroy(cr);
	owner->EndDraw(area.FrameInt());
}

// The view bitmap at the bounds' left-top, tiled when asked, in copy mode.
void DrawViewBitmap(WindowData* owner, BView* view, const BRegion& area)
{
	ViewData* data = ViewData::Of(view);
	BBitmap* bitmap = data->viewBitmap.get();
	BRect bounds = view->Bounds();
	// Bounds include their last pixel, so a bitmap with bounds 0 to 15 is 16 wide and the tiles
	// are placed 16 apart.
	float width = bitmap->Bounds().Width() + 1, height = bitmap->Bounds().Height() + 1;
	bool tileX = (data->viewBitmapOptions & B_TILE_BITMAP_X) != 0;
	bool tileY = (data->viewBitmapOptions & B_TILE_BITMAP_Y) != 0;
	// The bitmap goes through the public DrawBitmap, which obeys the view's state, so mode,
	// origin, scale and clipping are neutralised for the moment and the whole state is put back at
	// the end.
	kit::DrawState saved = data->state;
	data->state.mode = B_OP_COPY;
	data->state.origin = BPoint(0, 0);
	data->state.scale = 1;
	data->state.clipped = false;
	BRegion outer = owner->updateClip;
	// Painter intersects with updateClip during an update, so narrowing it here confines the tiles
	// to the area being redrawn.
	owner->updateClip.IntersectWith(&area);
	// With bounds 0 to 99 and a width of 32, tiles start at 0, 32, 64 and 96, and the clip cuts
	// the last one. In a direction without tiling the loop stops after its first step.
	for (float y = bounds.top; y <= bounds.bottom; y += height) {
		for (float x = bounds.left; x <= bounds.right; x += width) {
			view->DrawBitmap(bitmap, BPoint(x, y));
			if (!tileX)
				break;
		}
		if (!tileY)
			break;
	}
	owner->updateClip = outer;
	data->state = saved;
}

void DrawTree(WindowData* owner, BView* view, const BRegion& update)
{
	// Asked before the view is touched, because the Draw hook of a view handled earlier may have
	// removed or deleted this one.
	if (!owner->Contains(view))
		return;
	ViewData* data = ViewData::Of(view);
	if (data->hideLevel > 0)
		return;
	BRegion chain;
	data->ChainClip(&chain);
	// When the view's chain clip misses the update, the whole subtree is skipped, children
	// included.
	chain.IntersectWith(&update);
	if (chain.CountRects() == 0)
		return;
	BRegion visible = data->Visible();
	visible.IntersectWith(&update);
	BPoint offset = data->WindowOffset();
	if (visible.CountRects() > 0) {
		// The background goes first, then the view bitmap, then Draw, as each one paints over the
		// one before.
		FillWithViewColor(owner, data, visible);
		if (data->viewBitmap)
			DrawViewBitmap(owner, view, visible);
		if (data->flags & B_WILL_DRAW) {
			// Hooks expect view coordinates, so the window offset is taken off. The rectangle is
			// the frame of the region and may include parts that need no update; the clip holds
			// the exact shape.
			BRect rect = ToBRect(visible.FrameInt());
			rect.OffsetBy(-offset.x, -offset.y);
			owner->updateClip = update;
			view->Draw(rect);
		}
	}
	// Iterates over a copy, since a hook may add or remove children and so invalidate iterators
	// into the original list.
	std::vector<BView*> children = data->children;
	for (BView* child : children) {
		if (owner->alive != nullptr && !*owner->alive)
			return;
		DrawTree(owner, child, update);
	}
	if ((data->flags & (B_WILL_DRAW | B_DRAW_ON_CHILDREN)) == (B_WILL_DRAW | B_DRAW_ON_CHILDREN) &&
	    owner->Contains(view)) {
		// Uses the chain clip instead of the visible region, because this hook also draws over the
		// area the children cover.
		BRect rect = ToBRect(chain.FrameInt());
		rect.OffsetBy(-offset.x, -offset.y);
		owner->updateClip = update;
		view->DrawAfterChildren(rect);
	}
}

} // namespace

// Redraws the pending region in one pass through the view tree, setting inUpdate and updateClip so
// that each Painter made by a hook is confined to it.
void WindowData::DoUpdate()
{
	// Comes before the check of pending for two reasons: the pixels must be in place before the
	// gaps are drawn, and a scroll that moved everything out adds to pending.
	SettleScroll();
	if (pending.CountRects() == 0)
		return;
	BRegion update = pending;
	// Emptied before any hook runs, so that an Invalidate made while drawing is kept for the next
	// update and not lost.
	pending.MakeEmpty();
	if (!Drawable() || bitmap != nullptr || top == nullptr)
		return;
	BRegion bounds;
	bounds.Set(PixelRect(BRect(0, 0, frame.Width(), frame.Height())));
	update.IntersectWith(&bounds);
	if (update.CountRects() == 0)
		return;
	// The previous values are put back at the end, so an update started from within another leaves
	// the outer one's clip intact.
	bool wasInUpdate = inUpdate;
	BRegion outerClip = updateClip;
	inUpdate = true;
	updateClip = update;
	DrawTree(this, top, update);
	inUpdate = wasInUpdate;
	updateClip = outerClip;
	// The entire update region is reported as changed, even where no view painted anything.
	EndDraw(update.FrameInt());
}

} // namespace kit

namespace {

// While a picture is open the call goes into it (the low colour standing in
// for B_SOLID_LOW) and nothing is drawn; true then.
template <typename Record>
bool Recorded(ViewData* data, const pattern& p, Record record)
{
	// Drawing calls go through this before they create a Painter. The caller must return at once
	// on true, since the call has then been dealt with.
	kit::PictureData* picture = data->Recording();
	if (picture == nullptr)
		return false;
	bool low = memcmp(&p, &B_SOLID_LOW, sizeof(pattern)) == 0;
	bool solid = low || memcmp(&p, &B_SOLID_HIGH, sizeof(pattern)) == 0;
	// The picture's shape records carry no colour or pattern, so these are recorded around them
	// and set back afterwards, which keeps the picture's state in step with the view's for the
	// next call.
	if (low)
		picture->SetHighColor(data->state.low);
	if (!solid)
		picture->SetPattern(p);
	record(picture);
	if (low)
		picture->SetHighColor(data->state.high);
	if (!solid)
		picture->SetPattern(B_SOLID_HIGH);
	return true;
}

bool Recording(ViewData* data)
{
	return data->Recording() != nullptr;
}

} // namespace

// #pragma mark - lines and rectangles

void BView::StrokeLine(BPoint toPoint, pattern p)
{
	StrokeLine(fData->state.pen, toPoint, p);
}

void BView::StrokeLine(BPoint start, BPoint end, pattern p)
{
	// The pen moves before anything can return, so chained calls continue from the right point
	// even when recording or when the view cannot draw.
	fData->state.pen = end;
	if (Recorded(fData, p, [&](kit::PictureData* picture) { picture->StrokeLine(start, end); }))
		return;
	Painter painter(this);
	if (!painter.Ok())
		return;
	cairo_t* cr = painter.Cairo();
	double x0, y0, x1, y1;
	CentreOf(painter, start, &x0, &y0);
	CentreOf(painter, end, &x1, &y1);
	SetStroke(painter);
	// Compared after mapping to pixels, so two different points that fall on the same pixel count
	// as a single dot. Stroking a segment without length would depend on the cap and could paint
	// nothing.
	if (x0 == x1 && y0 == y1) {
		double half = std::max(1.0, (double)fData->state.penSize) / 2;
		cairo_rectangle(cr, x0 - half, y0 - half, 2 * half, 2 * half);
		painter.TouchPath();
		painter.Paint(p, false);
		return;
	}
	cairo_move_to(cr, x0, y0);
	cairo_line_to(cr, x1, y1);
	painter.TouchPath();
	painter.Paint(p, true);
}

void BView::BeginLineArray(int32 count)
{
	// Starting again while an array is open discards the lines collected so far. The count merely
	// reserves memory; more lines may be added.
	fData->inLineArray = true;
	fData->lineArray.clear();
	if (count > 0)
		fData->lineArray.reserve((size_t)count);
}

void BView::AddLine(BPoint start, BPoint end, rgb_color color)
{
	if (!fData->inLineArray)
		return;
	fData->lineArray.push_back(kit::LineArrayEntry{start, end, color});
}

void BView::EndLineArray()
{
	if (!fData->inLineArray)
		return;
	fData->inLineArray = false;
	std::vector<kit::LineArrayEntry> lines;
	// The lines are moved out and the flag is cleared before drawing, so the view is ready for a
	// new array.
	lines.swap(fData->lineArray);
	rgb_color high = fData->state.high;
	BPoint pen = fData->state.pen;
	kit::PictureData* picture = fData->Recording();
	for (const kit::LineArrayEntry& line : lines) {
		// StrokeLine draws in the view's high colour, so that is set for each line. With an open
		// picture the colour is recorded too, since StrokeLine with B_SOLID_HIGH records the line
		// alone.
		fData->state.high = line.color;
		if (picture != nullptr)
			picture->SetHighColor(line.color);
		StrokeLine(line.start, line.end, B_SOLID_HIGH);
	}
	// StrokeLine has moved the pen and the loop has changed the colour; both return to their
	// values from before the array, in the view and in the picture.
	fData->state.high = high;
	fData->state.pen = pen;
	if (picture != nullptr) {
		picture->SetHighColor(high);
		picture->MovePenTo(pen);
	}
}

void BView::StrokeRect(BRect rect, pattern p)
{
	if (!rect.IsValid())
		return;
	if (Recorded(fData, p, [&](kit::PictureData* picture) {
		    picture->Rect(kit::PictureOp::kStrokeRect, rect);
	    }))
		return;
	Painter painter(this);
	if (!painter.Ok())
		return;
	cairo_t* cr = painter.Cairo();
	clipping_rect r = painter.Pixels(rect);
	int32 pen = std::max<int32>(1, kit::PixelOf(fData->state.penSize * painter.Scale()));
	// Centres a wide pen on the edge pixels. For a rectangle 10 to 19 and a pen of 3, grow is 1:
	// the outer box is 9 to 21 and the inner one 12 to 18, so the left side covers pixels 9, 10
	// and 11.
	int32 grow = (pen - 1) / 2;
	double l = r.left - grow, t = r.top - grow, rr = r.right + 1 + grow, b = r.bottom + 1 + grow;
	// With the even-odd rule the inner rectangle becomes a hole, so the frame is one filled path
	// and its corners are painted once, which matters in modes that blend.
	cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
	cairo_rectangle(cr, l, t, rr - l, b - t);
	// Without room for a hole the frame is filled solid: at a width of 2 and a pen of 1, 2 > 2 is
	// false.
	if (rr - l > 2 * pen && b - t > 2 * pen)
		cairo_rectangle(cr, l + pen, t + pen, rr - l - 2 * pen, b - t - 2 * pen);
	painter.Touch(l, t, rr, b);
	painter.Paint(p, false);
}

void BView::FillRect(BRect rect, pattern p)
{
	if (!rect.IsValid())
		return;
	if (Recorded(fData, p, [&](kit::PictureData* picture) {
		    picture->Rect(kit::PictureOp::kFillRect, rect);
	    }))
		return;
	Painter painter(this);
	if (!painter.Ok())
		return;
	RectPath(painter, rect);
	painter.TouchPath();
	painter.Paint(p, false);
}

void BView::FillRegion(BRegion* region, pattern p)
{
	if (region == NULL || region->CountRects() == 0)
		return;
	if (Recorded(fData, p, [&](kit::PictureData* picture) {
		    for (int32 i = 0; i < region->CountRects(); i++)
			    picture->Rect(kit::PictureOp::kFillRect, region->RectAt(i));
	    }))
		return;
	Painter painter(this);
	if (!painter.Ok())
		return;
	int32 count = region->CountRects();
	// All rectangles form one path that is painted once. Recording stores them as separate fills
	// instead.
	for (int32 i = 0; i < count; i++)
		RectPath(painter, region->RectAt(i));
	painter.TouchPath();
	painter.Paint(p, false);
}

void BView::InvertRect(BRect rect)
{
	if (!rect.IsValid())
		return;
	drawing_mode mode = fData->state.mode;
	if (Recorded(fData, B_SOLID_HIGH, [&](kit::PictureData* picture) {
		    // The mode is recorded around the rectangle, so that playing the picture inverts it
		    // whatever mode is in force at that point.
		    picture->SetDrawingMode(B_OP_INVERT);
		    picture->Rect(kit::PictureOp::kFillRect, rect);
		    picture->SetDrawingMode(mode);
	    }))
		return;
	// _Paint reads the mode from the view's state, so it is switched for the life of the painter
	// and then put back.
	fData->state.mode = B_OP_INVERT;
	{
		Painter painter(this);
		if (painter.Ok()) {
			RectPath(painter, rect);
			painter.TouchPath();
			painter.Paint(B_SOLID_HIGH, false);
		}
	}
	fData->state.mode = mode;
}

// #pragma mark - round shapes

namespace {

BRect AroundCentre(BPoint centre, float xRadius, float yRadius)
{
	// A centre of 50 and a radius of 10 give edges 40 and 60, which cover 21 pixels when filled,
	// with the centre pixel in the middle.
	return BRect(centre.x - xRadius, centre.y - yRadius, centre.x + xRadius, centre.y + yRadius);
}

// A shape in a rectangle: filled it covers the rectangle's pixels, stroked
// its outline passes through the centres of the edge pixels. The path gets
// that box in device coordinates.
template <typename Record, typename Path>
void DrawShape(BView* view, BRect rect, const pattern& p, bool fill, Record record, Path path)
{
	// An invalid rectangle is rejected first, so it does not get into a picture either.
	if (!rect.IsValid() || Recorded(ViewData::Of(view), p, record))
		return;
	Painter painter(view);
	if (!painter.Ok())
		return;
	clipping_rect r = painter.Pixels(rect);
	// For edges 10 and 19 a fill gets the box 10 to 20, and a stroke gets 10.5 to 19.5, the
	// centres of the first and last pixel.
	double inset = fill ? 0 : 0.5;
	path(painter, r.left + inset, r.top + inset, r.right + 1 - inset, r.bottom + 1 - inset);
	if (!fill)
		SetStroke(painter);
	painter.TouchPath();
	painter.Paint(p, !fill);
}

void DrawRoundRect(BView* view, BRect rect, float xRadius, float yRadius, const pattern& p,
                   bool fill)
{
	DrawShape(
	    view, rect, p, fill,
	    [&](kit::PictureData* picture) {
		    picture->RoundRect(fill ? kit::PictureOp::kFillRoundRect
		                            : kit::PictureOp::kStrokeRoundRect,
		                       rect, xRadius, yRadius);
	    },
	    [&](Painter& painter, double l, double t, double r, double b) {
		    double s = painter.Scale();
		    // The box is already in device pixels while the radii are still in view units, so only
		    // the radii are scaled here.
		    RoundRectPath(painter.Cairo(), l, t, r, b, xRadius * s, yRadius * s);
	    });
}

void DrawEllipse(BView* view, BRect rect, const pattern& p, bool fill)
{
	DrawShape(
	    view, rect, p, fill,
	    [&](kit::PictureData* picture) {
		    picture->Rect(fill ? kit::PictureOp::kFillEllipse : kit::PictureOp::kStrokeEllipse,
		                  rect);
	    },
	    [&](Painter& painter, double l, double t, double r, double b) {
		    EllipsePath(painter.Cairo(), (l + r) / 2, (t + b) / 2, (r - l) / 2, (b - t) / 2);
	    });
}

void DrawArc(BView* view, BRect rect, float startAngle, float arcAngle, const pattern& p, bool fill)
{
	DrawShape(
	    view, rect, p, fill,
	    [&](kit::PictureData* picture) {
		    picture->Arc(fill ? kit::PictureOp::kFillArc : kit::PictureOp::kStrokeArc, rect,
		                 startAngle, arcAngle);
	    },
	    [&](Painter& painter, double l, double t, double r, double b) {
		    // The fill flag doubles as the pie flag: a filled arc is a wedge closed through the
		    // centre, a stroked one an open curve.
		    ArcPath(painter.Cairo(), (l + r) / 2, (t + b) / 2, (r - l) / 2, (b - t) / 2, startAngle,
		            arcAngle, fill);
	    });
}

} // namespace

void BView::StrokeRoundRect(BRect rect, float xRadius, float yRadius, pattern p)
{
	DrawRoundRect(this, rect, xRadius, yRadius, p, false);
}

void BView::FillRoundRect(BRect rect, float xRadius, float yRadius, pattern p)
{
	DrawRoundRect(this, rect, xRadius, yRadius, p, true);
}

void BView::StrokeEllipse(BPoint center, float xRadius, float yRadius, pattern p)
{
	DrawEllipse(this, AroundCentre(center, xRadius, yRadius), p, false);
}

void BView::StrokeEllipse(BRect rect, pattern p)
{
	DrawEllipse(this, rect, p, false);
}

void BView::FillEllipse(BPoint center, float xRadius, float yRadius, pattern p)
{
	DrawEllipse(this, AroundCentre(center, xRadius, yRadius), p, true);
}

void BView::FillEllipse(BRect rect, pattern p)
{
	DrawEllipse(this, rect, p, true);
}

void BView::StrokeArc(BPoint center, float xRadius, float yRadius, float startAngle, float arcAngle,
                      pattern p)
{
	DrawArc(this, AroundCentre(center, xRadius, yRadius), startAngle, arcAngle, p, false);
}

void BView::StrokeArc(BRect rect, float startAngle, float arcAngle, pattern p)
{
	DrawArc(this, rect, startAngle, arcAngle, p, false);
}

void BView::FillArc(BPoint center, float xRadius, float yRadius, float startAngle, float arcAngle,
                    pattern p)
{
	DrawArc(this, AroundCentre(center, xRadius, yRadius), startAngle, arcAngle, p, true);
}

void BView::FillArc(BRect rect, float startAngle, float arcAngle, pattern p)
{
	DrawArc(this, rect, startAngle, arcAngle, p, true);
}

// #pragma mark - polygons

namespace {

void PolygonPath(Painter& painter, const BPoint* points, int32 count, bool closed)
{
	cairo_t* cr = painter.Cairo();
	for (int32 i = 0; i < count; i++) {
		double x, y;
		CentreOf(painter, points[i], &x, &y);
		if (i == 0)
			cairo_move_to(cr, x, y);
		else
			cairo_line_to(cr, x, y);
	}
	if (closed)
		cairo_close_path(cr);
}

void StrokePoints(BView* view, const BPoint* points, int32 count, bool closed, const pattern& p)
{
	if (points == NULL || count <= 0)
		return;
	if (Recorded(ViewData::Of(view), p, [&](kit::PictureData* picture) {
		    picture->Polygon(kit::PictureOp::kStrokePolygon, points, count, closed);
	    }))
		return;
	// Passed on before this function makes its own Painter, because StrokeLine creates one and
	// would wait for the same lock.
	if (count == 1) {
		view->StrokeLine(points[0], points[0], p);
		return;
	}
	Painter painter(view);
	if (!painter.Ok())
		return;
	PolygonPath(painter, points, count, closed);
	SetStroke(painter);
	painter.TouchPath();
	painter.Paint(p, true);
}

void FillPoints(BView* view, const BPoint* points, int32 count, const pattern& p)
{
	// Fewer than three points enclose no area, so nothing is drawn or recorded.
	if (points == NULL || count < 3)
		return;
	if (Recorded(ViewData::Of(view), p, [&](kit::PictureData* picture) {
		    picture->Polygon(kit::PictureOp::kFillPolygon, points, count, true);
	    }))
		return;
	Painter painter(view);
	if (!painter.Ok())
		return;
	cairo_t* cr = painter.Cairo();
	PolygonPath(painter, points, count, true);
	// The area has to be noted now, as the path is cleared further down before the mask is
	// painted.
	painter.TouchPath();
	// The outline belongs to the polygon as a rectangle's edges do.
	cairo_set_line_width(cr, 1.0);
	cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
	cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
	drawing_mode mode = painter.State().mode;
	if (mode == B_OP_COPY || mode == B_OP_OVER || mode == B_OP_ERASE || mode == B_OP_SELECT) {
		// Painting the outline again changes nothing in these modes.
		painter.Paint(p, false);
		// In select mode a second pass would swap the pixels shared by interior and outline back
		// to their first colour.
		if (mode != B_OP_SELECT)
			painter.Paint(p, true);
		return;
	}
	// Other modes see overlaps: interior and outline as one coverage.
	double l, t, r, b;
	cairo_stroke_extents(cr, &l, &t, &r, &b);
	int32 left = kit::PixelOf(l) - 1, top = kit::PixelOf(t) - 1;
	int32 width = kit::PixelOf(r) + 1 - left + 1, height = kit::PixelOf(b) + 1 - top + 1;
	// Limits the temporary mask, at one byte a pixel, to 64 million pixels. A polygon whose box
	// exceeds that is not drawn in these modes.
	if (width <= 0 || height <= 0 || (double)width * height > 64e6)
		return;
	cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, width, height);
	cairo_t* coverage = cairo_create(mask);
	cairo_set_antialias(coverage, CAIRO_ANTIALIAS_NONE);
	cairo_translate(coverage, -left, -top);
	cairo_path_t* path = cairo_copy_path(cr);
	cairo_append_path(coverage, path);
	cairo_path_destroy(path);
	// Fill and stroke go into the same mask, where a pixel hit by both is still just covered. The
	// mode is then applied to it a single time.
	cairo_fill_preserve(coverage);
	cairo_set_line_width(coverage, 1.0);
	cairo_set_line_join(coverage, CAIRO_LINE_JOIN_MITER);
	cairo_set_line_cap(coverage, CAIRO_LINE_CAP_SQUARE);
	cairo_stroke(coverage);
	cairo_destroy(coverage);
	cairo_new_path(cr);
	painter.PaintMask(p, mask, left, top);
	cairo_surface_destroy(mask);
}

} // namespace

void BView::StrokeTriangle(BPoint p1, BPoint p2, BPoint p3, pattern p)
{
	BPoint points[3] = {p1, p2, p3};
	StrokePoints(this, points, 3, true, p);
}

void BView::FillTriangle(BPoint p1, BPoint p2, BPoint p3, pattern p)
{
	BPoint points[3] = {p1, p2, p3};
	FillPoints(this, points, 3, p);
}

void BView::StrokePolygon(const BPoint* points, int32 count, bool closed, pattern p)
{
	StrokePoints(this, points, count, closed, p);
}

void BView::StrokePolygon(const BPolygon* polygon, bool closed, pattern p)
{
	if (polygon != NULL)
		StrokePoints(this, polygon->Points(), polygon->CountPoints(), closed, p);
}

void BView::FillPolygon(const BPoint* points, int32 count, pattern p)
{
	FillPoints(this, points, count, p);
}

void BView::FillPolygon(const BPolygon* polygon, pattern p)
{
	if (polygon != NULL)
		FillPoints(this, polygon->Points(), polygon->CountPoints(), p);
}

// #pragma mark - text

void BView::DrawString(const char* string, escapement_delta* delta)
{
	DrawString(string, string != NULL ? (int32)strlen(string) : 0, fData->state.pen, delta);
}

void BView::DrawString(const char* string, int32 length, escapement_delta* delta)
{
	DrawString(string, length, fData->state.pen, delta);
}

void BView::DrawString(const char* string, BPoint location, escapement_delta* delta)
{
	DrawString(string, string != NULL ? (int32)strlen(string) : 0, location, delta);
}

void BView::DrawString(const char* string, int32 length, BPoint location, escapement_delta* delta)
{
	// A null or empty string draws nothing but still moves the pen to the location.
	if (string == NULL || length <= 0) {
		fData->state.pen = location;
		return;
	}
	// The length is an upper limit; a zero byte before it ends the string.
	length = (int32)strnlen(string, (size_t)length);
	const BFont& font = fData->state.font;
	if (Recorded(fData, B_SOLID_HIGH, [&](kit::PictureData* picture) {
		    picture->DrawString(string, length, location, delta);
	    })) {
		fData->state.pen = location + BPoint(font.StringWidth(string, length), 0);
		return;
	}
	Painter painter(this);
	if (!painter.Ok()) {
		// The pen advances even if nothing can be drawn, so code that positions later text by the
		// pen works the same in a hidden window.
		fData->state.pen = location + BPoint(font.StringWidth(string, length), 0);
		return;
	}
	float scale = painter.Scale();
	BPoint start(painter.X(location.x), painter.Y(location.y));
	BFont scaled(font);
	// Glyphs are laid out in device pixels with a font of the scaled size, which is why the
	// advance is divided by the scale again: at scale 2 an advance of 60 pixels moves the pen by
	// 30.
	if (scale != 1.0f)
		scaled.SetSize(font.Size() * scale);
	// In this state field true means aliased text, so the flag that turns smoothing off is set.
	if (fData->state.fontAliasing)
		scaled.SetFlags(scaled.Flags() | B_DISABLE_ANTIALIASING);
	// Kept per thread so that its memory is reused from call to call. The contents last until the
	// next string is drawn in the same thread.
	thread_local std::vector<cairo_glyph_t> glyphs;
	BPoint end = kit::FontCache::Glyphs(scaled, string, length, start, &glyphs, delta);
	fData->state.pen = location + BPoint((end.x - start.x) / scale, (end.y - start.y) / scale);
	if (glyphs.empty())
		return;
	cairo_scaled_font_t* face = kit::FontCache::ScaledFont(scaled);
	font_height height;
	kit::FontCache::GetHeight(scaled, &height);
	double left = std::min(start.x, end.x), right = std::max(start.x, end.x);
	// Glyphs can reach beyond their advance and the font's ascent and descent, so one font size is
	// added on each side of the reported area.
	double extra = scaled.Size();
	painter.Touch(left - extra, start.y - height.ascent - extra, right + extra,
	              start.y + height.descent + extra);
	if (painter.PaintGlyphsDirect(face, glyphs.data(), (int)glyphs.size()))
		return;
	cairo_set_scaled_font(painter.Cairo(), face);
	painter.PaintGlyphs(glyphs.data(), (int)glyphs.size());
}

void BView::DrawChar(char c)
{
	// A single char has no terminating zero, so the length of 1 is passed explicitly. One byte is
	// all that is drawn.
	DrawString(&c, 1, fData->state.pen);
}

void BView::DrawChar(char c, BPoint location)
{
	DrawString(&c, 1, location);
}

// #pragma mark - bitmaps

void BView::DrawBitmap(const BBitmap* bitmap)
{
	DrawBitmap(bitmap, fData->state.pen);
}

void BView::DrawBitmap(const BBitmap* bitmap, BPoint where)
{
	if (bitmap == NULL)
		return;
	BRect bounds = bitmap->Bounds();
	// Source and destination have the same size, so the bitmap is stretched by nothing but the
	// view's own scale.
	DrawBitmap(bitmap, bounds, bounds.OffsetToCopy(where));
}

void BView::DrawBitmap(const BBitmap* bitmap, BRect destination)
{
	if (bitmap == NULL)
		return;
	DrawBitmap(bitmap, bitmap->Bounds(), destination);
}

void BView::DrawBitmap(const BBitmap* bitmap, BRect source, BRect destination)
{
	if (bitmap == NULL || bitmap->InitCheck() != B_OK || !source.IsValid() ||
	    !destination.IsValid()) {
		return;
	}
	// While a picture is open it keeps a copy of the pixels.
	if (kit::PictureData* picture = fData->Recording()) {
		picture->DrawBitmap(bitmap, source, destination);
		return;
	}
	kit::BitmapData* data = kit::BitmapData::Of(bitmap);
	WindowData* owner = fData->Owner();
	bool printing = kit::PrintTargetFor(this) != nullptr;
	if (!printing && (owner == nullptr || !owner->Drawable()))
		return;
	if (data->window != nullptr && data->window == fData->window)
		return; // a bitmap cannot draw into itself
	BRect bounds = bitmap->Bounds();
	// Source coordinates are relative to the bitmap's bounds, which need not start at 0;
	// subtracting the left-top corner gives pixel positions.
	clipping_rect from = kit::PixelRect(source.OffsetByCopy(-bounds.left, -bounds.top));
	// Only the part of the source inside the bitmap is drawn.
	clipping_rect inside = {std::max<int32>(from.left, 0), std::max<int32>(from.top, 0),
	                        std::min<int32>(from.right, data->Width() - 1),
	                        std::min<int32>(from.bottom, data->Height() - 1)};
	if (inside.right < inside.left || inside.bottom < inside.top)
		return;
	drawing_mode mode = fData->state.mode;
	bool over =
	    mode == B_OP_OVER || mode == B_OP_ERASE || mode == B_OP_INVERT || mode == B_OP_SELECT;
	bool alpha = mode == B_OP_ALPHA;
	// Converted before the target is locked: the display may read it meanwhile.
	int32 originX, originY;
	// The image is released at the end whether or not the painter is usable. originX and originY
	// tell where its first pixel lies within the bitmap.
	cairo_surface_t* image = data->Source(over, alpha, inside, &originX, &originY);
	if (image == nullptr)
		return;
	Painter painter(this);
	if (painter.Ok()) {
		clipping_rect to = painter.Pixels(destination);
		// The scale comes from the whole requested source, not from the part inside the bitmap, so
		// cutting the source does not stretch what remains.
		double scaleX = (double)(to.right - to.left + 1) / (from.right - from.left + 1);
		double scaleY = (double)(to.bottom - to.top + 1) / (from.bottom - from.top + 1);
		// Shrinks the target by the share cut from the source. A source of 0 to 9 drawn onto 20
		// pixels has scale 2; if the bitmap ends at 7, the right edge moves in by floor(2 * 2 +
		// 0.5) = 4 and 16 pixels are painted.
		to.left += (int32)floor((inside.left - from.left) * scaleX + 0.5);
		to.top += (int32)floor((inside.top - from.top) * scaleY + 0.5);
		to.right -= (int32)floor((from.right - inside.right) * scaleX + 0.5);
		to.bottom -= (int32)floor((from.bottom - inside.bottom) * scaleY + 0.5);
		cairo_t* cr = painter.Cairo();
		cairo_rectangle(cr, to.left, to.top, to.right - to.left + 1, to.bottom - to.top + 1);
		cairo_save(cr);
		cairo_clip(cr);
		// Read from the bottom up: the first source pixel in use moves to the origin, is scaled,
		// and then lands on the target's left-top pixel.
		cairo_translate(cr, to.left, to.top);
		cairo_scale(cr, scaleX, scaleY);
		cairo_translate(cr, -inside.left, -inside.top);
		cairo_set_source_surface(cr, image, originX, originY);
		// The filter is a property of the current source and has to be set after it. Nearest keeps
		// enlarged pixels hard-edged.
		cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
		cairo_set_operator(cr, (mode == B_OP_COPY && !over && !alpha) ? CAIRO_OPERATOR_SOURCE
		                                                              : CAIRO_OPERATOR_OVER);
		cairo_paint(cr);
		cairo_restore(cr);
		cairo_new_path(cr);
		// Given explicitly because the clip has used up the path, so TouchPath would find nothing.
		painter.Touch(to.left, to.top, to.right + 1, to.bottom + 1);
	}
	cairo_surface_destroy(image);
}

void BView::DrawBitmapAsync(const BBitmap* bitmap)
{
	// Draws before returning, just like DrawBitmap, so there is nothing left to wait for. The
	// other asynchronous variants do the same.
	DrawBitmap(bitmap);
}

void BView::DrawBitmapAsync(const BBitmap* bitmap, BPoint where)
{
	DrawBitmap(bitmap, where);
}

void BView::DrawBitmapAsync(const BBitmap* bitmap, BRect destination)
{
	DrawBitmap(bitmap, destination);
}

void BView::DrawBitmapAsync(const BBitmap* bitmap, BRect source, BRect destination)
{
	DrawBitmap(bitmap, source, destination);
}

// #pragma mark - copying pixels

void BView::CopyBits(BRect source, BRect destination)
{
	// Does nothing while a picture is open; the copy is not recorded. A printed page is ruled out
	// below, as this works by reading pixels back.
	if (!source.IsValid() || !destination.IsValid() || Recording(fData))
		return;
	Painter painter(this);
	if (!painter.Ok() || painter.Printing())
		return;
	WindowData* owner = fData->Owner();
	cairo_surface_t* surface = owner->TargetSurface();
	clipping_rect from = painter.Pixels(source);
	clipping_rect to = painter.Pixels(destination);
	int32 width = from.right - from.left + 1;
	int32 height = from.bottom - from.top + 1;
	// Copy the source out first: the areas may overlap.
	cairo_surface_flush(surface);
	cairo_surface_t* copy = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
	{
		cairo_t* cr = cairo_create(copy);
		// The surface is shifted so that the source's left-top pixel lands on (0, 0) of the copy.
		// The painter's lock covers both reading and writing.
		cairo_set_source_surface(cr, surface, -from.left, -from.top);
		cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
		cairo_paint(cr);
		cairo_destroy(cr);
	}
	cairo_t* cr = painter.Cairo();
	// Areas of different size are stretched: 10 source columns onto 20 target columns give a scale
	// of 2.
	double scaleX = (double)(to.right - to.left + 1) / width;
	double scaleY = (double)(to.bottom - to.top + 1) / height;
	cairo_rectangle(cr, to.left, to.top, to.right - to.left + 1, to.bottom - to.top + 1);
	cairo_save(cr);
	cairo_clip(cr);
	cairo_translate(cr, to.left, to.top);
	cairo_scale(cr, scaleX, scaleY);
	cairo_set_source_surface(cr, copy, 0, 0);
	cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
	cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
	cairo_paint(cr);
	cairo_restore(cr);
	cairo_new_path(cr);
	painter.Touch(to.left, to.top, to.right + 1, to.bottom + 1);
	cairo_surface_destroy(copy);
}

// #pragma mark - pictures

void BView::BeginPicture(BPicture* picture)
{
	if (picture == NULL)
		return;
	// Clearing is the one difference from AppendToPicture, which keeps what the picture already
	// holds.
	kit::PictureData::Of(picture)->Clear();
	AppendToPicture(picture);
}

void BView::AppendToPicture(BPicture* picture)
{
	// Open pictures form a stack, and the most recent one is closed first. The view stores just
	// the pointer, so the picture must live until EndPicture.
	if (picture != NULL)
		fData->pictures.push_back(picture);
}

BPicture* BView::EndPicture()
{
	if (fData->pictures.empty())
		return NULL;
	BPicture* picture = fData->pictures.back();
	fData->pictures.pop_back();
	return picture;
}

void BView::DrawPicture(const BPicture* picture)
{
	DrawPicture(picture, fData->state.pen);
}

void BView::DrawPicture(const BPicture* picture, BPoint where)
{
	if (picture == NULL)
		return;
	// Playing goes through the view's own drawing methods, which move the pen, so it is saved here
	// and put back.
	BPoint pen = fData->state.pen;
	kit::PictureData::Of(picture)->Play(this, where);
	fData->state.pen = pen;
}

void BView::DrawPictureAsync(const BPicture* picture)
{
	DrawPicture(picture);
}

void BView::DrawPictureAsync(const BPicture* picture, BPoint where)
{
	DrawPicture(picture, where);
}

namespace {

typedef std::shared_ptr<const kit::PictureClip> PictureClipRef;

// What a picture drawn at where in the view's state keeps drawing out of,
// over the view's bounds: where it paints nothing, or (inverse) where it paints.
PictureClipRef RasterisePicture(BView* view, const BPicture* picture, BPoint where, bool inverse)
{
	clipping_rect rect = kit::PixelRect(view->Bounds());
	int32 width = rect.right - rect.left + 1, height = rect.bottom - rect.top + 1;
	// Refuses masks of more than 64 million pixels. The null result makes the caller leave the
	// present clip as it was.
	if (width <= 0 || height <= 0 || (double)width * height > 64e6)
		return nullptr;
	BBitmap canvas(BRect(0, 0, width - 1, height - 1), B_RGBA32, true);
	if (canvas.InitCheck() != B_OK)
		return nullptr;
	// The view is handed to the bitmap by AddChild and goes away with it, so there is no delete
	// here.
	BView* painter = new BView(canvas.Bounds(), "clip", B_FOLLOW_NONE, 0);
	canvas.AddChild(painter);
	canvas.Lock();
	kit::DrawState& state = ViewData::Of(painter)->state;
	// The picture is to look as it would in the real view, so the state is copied. The clips are
	// then removed, as the mask should show what the picture paints and nothing else.
	state = ViewData::Of(view)->state;
	// The canvas starts at 0 while the view's bounds may not. For a view scrolled to 20, the
	// origin moves by -20 and coordinate 20 falls on canvas column 0.
	state.origin -= BPoint(rect.left, rect.top);
	state.clipped = false;
	state.clip.MakeEmpty();
	state.pictureClip = nullptr;
	painter->DrawPicture(picture, where);
	painter->Sync();
	canvas.Unlock();

	cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, width, height);
	uint8* out = cairo_image_surface_get_data(mask);
	int32 stride = cairo_image_surface_get_stride(mask);
	const uint8* bits = (const uint8*)canvas.Bits();
	for (int32 y = 0; y < height; y++) {
		const uint8* row = bits + (size_t)y * canvas.BytesPerRow();
		for (int32 x = 0; x < width; x++) {
			uint8 alpha = row[x * 4 + 3];
			// The mask says how strongly a pixel is protected. A fully painted pixel has alpha
			// 255: for a normal clip that gives 0, open to drawing, and for an inverse one 255,
			// protected.
			out[(size_t)y * stride + x] = inverse ? alpha : 255 - alpha;
		}
	}
	cairo_surface_mark_dirty(mask);
	// The mask is passed on without being destroyed here. For a normal clip the area outside the
	// rectangle counts as protected, since the picture painted nothing there.
	return std::make_shared<kit::PictureClip>(mask, rect, !inverse);
}

// Both clips at once: a pixel is kept out when either keeps it out.
PictureClipRef CombineClips(const kit::PictureClip& a, const kit::PictureClip& b)
{
	// Covers both rectangles, so each mask fits in completely. For 0 to 9 and 5 to 19 it spans 0
	// to 19.
	clipping_rect rect = {std::min(a.rect.left, b.rect.left), std::min(a.rect.top, b.rect.top),
	                      std::max(a.rect.right, b.rect.right),
	                      std::max(a.rect.bottom, b.rect.bottom)};
	int32 width = rect.right - rect.left + 1, height = rect.bottom - rect.top + 1;
	cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, width, height);
	cairo_t* cr = cairo_create(mask);
	for (const kit::PictureClip* clip : {&a, &b}) {
		double x = clip->rect.left - rect.left, y = clip->rect.top - rect.top;
		// A clip that protects its outside must do so in the larger rectangle as well. The
		// even-odd fill makes everything opaque except its own rectangle: in the example, columns
		// 10 to 19 for the first clip.
		if (clip->outsideKept) {
			cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
			cairo_rectangle(cr, 0, 0, width, height);
			cairo_rectangle(cr, x, y, clip->rect.right - clip->rect.left + 1,
			                clip->rect.bottom - clip->rect.top + 1);
			cairo_set_source_rgba(cr, 0, 0, 0, 1);
			cairo_fill(cr);
		}
		cairo_set_source_surface(cr, clip->mask, x, y);
		// Painting over adds protection and takes none away. Two values of 128 combine to about
		// 192.
		cairo_paint(cr);
	}
	cairo_destroy(cr);
	return std::make_shared<kit::PictureClip>(mask, rect, a.outsideKept || b.outsideKept);
}

void ClipToPictureOf(BView* view, BPicture* picture, BPoint where, bool inverse)
{
	if (picture == NULL)
		return;
	ViewData* data = ViewData::Of(view);
	// Recorded as a clip command, so that the mask is worked out when the picture is played and
	// not now.
	if (kit::PictureData* recording = data->Recording()) {
		recording->ClipToPicture(*kit::PictureData::Of(picture), where, inverse);
		return;
	}
	PictureClipRef clip = RasterisePicture(view, picture, where, inverse);
	if (clip == nullptr)
		return;
	// A further clip adds to the existing one and so can only narrow the drawing. A new object is
	// made and the old one stays unchanged, which matters to any saved state that shares it.
	if (data->state.pictureClip != nullptr)
		clip = CombineClips(*data->state.pictureClip, *clip);
	data->state.pictureClip = clip;
}

} // namespace

void BView::ClipToPicture(BPicture* picture, BPoint where, bool sync)
{
	ClipToPictureOf(this, picture, where, false);
}

void BView::ClipToInversePicture(BPicture* picture, BPoint where, bool sync)
{
	ClipToPictureOf(this, picture, where, true);
}

// #pragma mark - shapes

namespace {

// Builds the shape's path in the painter, moved by an offset, points at
// pixel centres.
class ShapePath : public BShapeIterator {
public:
	// Keeps a reference, so the painter has to outlive the iterator. The offset is in view
	// coordinates and is added before scaling.
	ShapePath(Painter& painter, BPoint offset) : fPainter(painter), fOffset(offset) {}

	status_t IterateMoveTo(BPoint* point) override
	{
		double x, y;
		CentreOf(fPainter, *point + fOffset, &x, &y);
		cairo_move_to(fPainter.Cairo(), x, y);
		return B_OK;
	}

	status_t IterateLineTo(int32 lineCount, BPoint* linePoints) override
	{
		for (int32 i = 0; i < lineCount; i++) {
			double x, y;
			CentreOf(fPainter, linePoints[i] + fOffset, &x, &y);
			LineOrMove(x, y);
		}
		return B_OK;
	}

	status_t IterateBezierTo(int32 bezierCount, BPoint* bezierPoints) override
	{
		for (int32 i = 0; i < bezierCount; i++) {
			double x[3], y[3];
			// Each curve takes three points, two control points and the end; its start is the
			// current point.
			for (int32 k = 0; k < 3; k++)
				CentreOf(fPainter, bezierPoints[i * 3 + k] + fOffset, &x[k], &y[k]);
			if (!cairo_has_current_point(fPainter.Cairo()))
				cairo_move_to(fPainter.Cairo(), x[0], y[0]);
			cairo_curve_to(fPainter.Cairo(), x[0], y[0], x[1], y[1], x[2], y[2]);
		}
		return B_OK;
	}

	status_t IterateClose() override
	{
		cairo_close_path(fPainter.Cairo());
		return B_OK;
	}

private:
	void LineOrMove(double x, double y)
	{
		// A shape may begin with a line and no move before it; the first point then becomes the
		// start.
		if (cairo_has_current_point(fPainter.Cairo()))
			cairo_line_to(fPainter.Cairo(), x, y);
		else
			cairo_move_to(fPainter.Cairo(), x, y);
	}

	Painter& fPainter;
	BPoint fOffset;
};

// Shapes are drawn from an offset: the pen location for StrokeShape and
// FillShape, as on the platform. Pictures keep them with the offset applied.
void DrawShapePath(BView* view, BShape* shape, const pattern& p, bool fill, BPoint offset)
{
	if (shape == NULL)
		return;
	if (Recorded(ViewData::Of(view), p, [&](kit::PictureData* picture) {
		    picture->Shape(fill ? kit::PictureOp::kFillShape : kit::PictureOp::kStrokeShape, shape,
		                   offset);
	    }))
		return;
	Painter painter(view);
	if (!painter.Ok())
		return;
	// Starts from an empty path, so the shape's pieces are all there is to paint.
	cairo_new_path(painter.Cairo());
	ShapePath path(painter, offset);
	// When the iteration fails, nothing of a half-built path is painted.
	if (path.Iterate(shape) != B_OK)
		return;
	if (fill) {
		// With the winding rule, overlapping parts drawn in the same direction are filled, where
		// even-odd would leave a hole.
		cairo_set_fill_rule(painter.Cairo(), CAIRO_FILL_RULE_WINDING);
	} else {
		SetStroke(painter);
	}
	painter.TouchPath();
	painter.Paint(p, !fill);
}

// Reads exactly four points, start, two controls and end, so the caller's array must hold at least
// that many.
BShape BezierShape(const BPoint* points)
{
	BShape shape;
	shape.MoveTo(points[0]);
	shape.BezierTo(points[1], points[2], points[3]);
	return shape;
}

} // namespace

void BView::StrokeShape(BShape* shape, pattern p)
{
	DrawShapePath(this, shape, p, false, fData->state.pen);
}

void BView::FillShape(BShape* shape, pattern p)
{
	DrawShapePath(this, shape, p, true, fData->state.pen);
}

void BView::StrokeBezier(BPoint* controlPoints, pattern p)
{
	if (controlPoints == NULL)
		return;
	BShape shape = BezierShape(controlPoints);
	// Control points are given in view coordinates, so no pen offset is added, unlike StrokeShape
	// and FillShape.
	DrawShapePath(this, &shape, p, false, B_ORIGIN);
}

void BView::FillBezier(BPoint* controlPoints, pattern p)
{
	if (controlPoints == NULL)
		return;
	BShape shape = BezierShape(controlPoints);
	// Joins the end of the curve to its start, so the filled outline is also closed in the version
	// a picture records.
	shape.Close();
	DrawShapePath(this, &shape, p, true, B_ORIGIN);
}
