/*
 * Shows a text buffer and keeps the view scrolled, with most painting done by a render thread.
 * Requests arrive as messages on the port in stats; RenderLoop gathers them until the port is
 * empty, then runs one Scribble pass. Scribble takes the window lock, then the document lock,
 * works out the scroll position and dirty region, and has MyDraw paint. The region and the scroll
 * positions are in document coordinates: scroll is what the screen shows, drawScroll what the pass
 * will show, targetScroll what is wanted. Draw and Pulse run in the window's thread.
 */
#include "editor/BMapView.h"

#include "core/Buff.h"
#include "core/BuffCodes.h"
#include "core/ntree.h"
#include "editor/BSBar.h"
#include "editor/EditorCodes.h"
#include "editor/EditorWindow.h"
#include "editor/ViewBase.h"
#include "syntax/SMap.h"
#include "syntax/Schemes.h"

#include <Screen.h>
#include <Window.h>

#include <math.h>
#include <stdio.h>
#include <string.h>

#include <algorithm>

namespace {

// Who leads: with FOLLOW_CURSOR the scroll bars are set from the cursor, with FOLLOW_BARS the view
// takes its position from the bars.
enum { FOLLOW_CURSOR = 1, FOLLOW_BARS = 2 };
enum { TEXT_CHANGED = 1, LINES_CHANGED = 2, CURSOR_MOVED = 4 };
// Counted in pulses since the surface was made: 120 at the normal rate of half a second are about
// a minute.
enum { SURFACE_LIFETIME = 120 };

const bigtime_t kPulse = 500000;
const bigtime_t kIdlePulse = 1500000;
const bigtime_t kFrame = 5000;

// Reads four bytes, lowest first, on any machine: 1, 2, 0, 0 gives 1 + 2 * 256 = 513.
int32 LittleInt(const uint8* at)
{
	return int32(uint32(at[0]) | (uint32(at[1]) << 8) | (uint32(at[2]) << 16) |
	             (uint32(at[3]) << 24));
}

} // namespace

// Several starting values mean "nothing yet": the empty bounds make the first FrameResized treat
// the entire view as exposed, and the reported position of -1 makes the first pass tell the window
// where the cursor is.
BMapView::BMapView(EditorWindow* owner, Buff* doc, BRect frame, const char* name,
                   BSBar* verticalBar, BSBar* horizontalBar, port_id port)
    : BView(frame, name, B_FOLLOW_ALL_SIDES,
            B_WILL_DRAW | B_PULSE_NEEDED | B_NAVIGABLE_JUMP | B_FRAME_EVENTS | B_NAVIGABLE |
                B_INPUT_METHOD_AWARE),
      window(owner), stats(new WinStats), trackingSlot(0), lh(1), fh(1), document(doc),
      vertical(verticalBar), horizontal(horizontalBar), font(be_fixed_font), space(B_CMAP8),
      layout(NULL), targetScroll(0, 0), flickScroll(0, 0), bounds(0, 0, -1, -1), scroll(0, 0),
      width(0), lastTrackedLine(-1), idle(false), pulseRate(kPulse), surface(NULL), surfaceWidth(0),
      surfaceHeight(0), surfaceAge(0), scrollersStale(false), reportedColumn(-1), reportedLine(-1),
      drawScroll(0, 0), previousShift(0), mouseTracking(0), mouseButtons(0), lastMouse(-1, -1),
      caretPlace(-1, 0), caretDrawn(-1, 0), blink(0), passes(0), passEnded(0), waiting(false)
{
	memset(stats, 0, sizeof(*stats));
	stats->window = owner;
	stats->layoutMode = 2;
	stats->cursorSlot = DEFAULT_CURSOR;
	stats->port = port;
	stats->pageLines = 2;
	MakeSchemes();
	layout = new ViewBase(schemetab);
	SetFont(&font);
	BScreen screen(owner);
	space = screen.IsValid() ? screen.ColorSpace() : B_CMAP8;
	// Needs the stats, the layout and the font set up above, because it measures the lines and
	// updates the scroll range.
	FrameResized(0, 0);
	SetViewColor(B_TRANSPARENT_32_BIT);
}

// The render loop works with all three objects, so it must have ended before they go.
BMapView::~BMapView()
{
	delete surface;
	delete layout;
	delete stats;
}

long BMapView::CursorSlot() const
{
	return stats->cursorSlot;
}

// For callers that do not hold the window lock, such as the render loop. Answers -1 when there is
// no window or it cannot be locked.
long BMapView::LockedCursorSlot()
{
	long slot = -1;
	BWindow* owner = Window();
	if (owner != NULL && owner->Lock()) {
		slot = CursorSlot();
		owner->Unlock();
	}
	return slot;
}

// One layout serves both the view and the off-screen surface. PrepareBlit leaves it aimed at the
// surface, so it has to be aimed back here before it measures or draws for the view.
void BMapView::TargetSelf()
{
	layout->Target(this, lh, fh, document);
}

// Paints nothing itself: the empty message wakes the render loop for another pass.
void BMapView::Redraw()
{
	write_port(stats->port, REDRAW_MSG, NULL, 0);
}

void BMapView::SetTextFont(const BFont* newFont)
{
	if (newFont == NULL)
		return;
	font = *newFont;
	SetFont(&font);
	// Marks the rendered pixels as outdated, since they show the old font.
	if (surface != NULL)
		surface->version = -1;
	FrameResized(0, 0);
}

// The surface is not touched here; PrepareBlit replaces it when it next renders and finds the
// spaces different.
void BMapView::SetColorSpace(color_space newSpace)
{
	space = newSpace;
}

// #pragma mark - direct painting and metrics

void BMapView::Draw(BRect updateRect)
{
	if (document == NULL) {
		SetHighColor(schemetab[SCHEME_BACKGROUND]);
		FillRect(updateRect);
		return;
	}
	// Repaints at scroll, the position already on screen, and leaves moving to a new one to the
	// render thread.
	SetFont(&font);
	TargetSelf();
	document->Lock();
	layout->Draw(updateRect, scroll.x, scroll.y);
	document->Unlock();
	HalfCursor(updateRect);
}

// Ignores its arguments and reads Bounds(), so FrameResized(0, 0) serves as "measure again" after
// a font change. Growing from a right edge of 399 to 499 with scroll.x at 50 marks the strip from
// 449 to 549 as dirty.
void BMapView::FrameResized(float newWidth, float newHeight)
{
	BRect old = bounds;
	bounds = Bounds();
	width = bounds.right - bounds.left;
	if (Window() != NULL) {
		BRegion clip(bounds);
		ConstrainClippingRegion(&clip);
	}
	bool exposed = false;
	if (bounds.right > old.right) {
		update.Include(BRect(old.right + scroll.x, scroll.y, bounds.right + scroll.x,
		                     bounds.bottom + scroll.y));
		exposed = true;
	}
	if (bounds.bottom > old.bottom) {
		update.Include(BRect(scroll.x, old.bottom + scroll.y, bounds.right + scroll.x,
		                     bounds.bottom + scroll.y));
		exposed = true;
	}
	if (exposed)
		Redraw();

	font_height height;
	font.GetHeight(&height);
	// lh is the step from line to line, fh the height of the glyphs. Ascent 9.3 and descent 2.6
	// give lh = 11 and fh = 13, so neighbouring lines may overlap.
	lh = floorf(height.ascent) + 2;
	fh = ceilf(height.ascent) + ceilf(height.descent);
	// A page is the visible lines less 3, so some text stays in sight: 300 / 11 gives 27, thus 24.
	// Tiny views still move by 2.
	stats->pageLines = std::max((int32)(ViewHeight() / lh) - 3, (int32)2);
	CleanScrollers();
	if (document != NULL) {
		document->Lock();
		trackingSlot = document->Register(stats);
		document->Unlock();
	}
}

void BMapView::CleanScrollers()
{
	BWindow* owner = Window();
	// The window lock comes before the document lock, in the same order as in Scribble; the
	// opposite order could deadlock with the render thread.
	bool locked = owner != NULL && owner->Lock();
	if (document != NULL && vertical != NULL) {
		document->Lock();
		SetFont(&font);
		TargetSelf();
		float x, y;
		layout->Locate(document->Size() - 1, x, y);
		document->Unlock();
		// Lets the view go three lines past the end: a last line at 1000, a view of 300 and lh =
		// 11 give 733. Text that fits gives 0.
		float maximum = std::max(y - ViewHeight() + 3 * lh, 0.0f);
		vertical->SetRange(0, maximum);
		vertical->SetSteps(lh, lh * stats->pageLines);
	}
	scrollersStale = false;
	if (locked)
		owner->Unlock();
}

// #pragma mark - scrolling

void BMapView::MyScrollTo(long position)
{
	if (position < 0 || document == NULL)
		return;
	float x, y;
	document->Lock();
	SetFont(&font);
	TargetSelf();
	layout->Locate(position, x, y);
	document->Unlock();
	// Puts the position three quarters across the view and halfway down: at a width of 400, x =
	// 1000 scrolls to 700.
	MyScrollTo(x - 0.75f * width, y - 0.5f * (ViewHeight() - lh));
}

// Only the bars are held at zero here; a negative target is cut off later, when Scribble sets
// flickScroll.
void BMapView::MyScrollTo(float x, float y)
{
	targetScroll.Set(x, y);
	if (horizontal != NULL)
		horizontal->SetValue(std::max(0.0f, x));
	if (vertical != NULL)
		vertical->SetValue(std::max(0.0f, y));
	Redraw();
}

// Unlike MyScrollTo, leaves targetScroll alone and asks for no pass.
void BMapView::FlickTo(float x, float y)
{
	flickScroll.Set(x, y);
	if (horizontal != NULL)
		horizontal->SetValue(x);
	if (vertical != NULL)
		vertical->SetValue(y);
}

void BMapView::SeekScrollBar()
{
	targetScroll.Set(horizontal != NULL ? horizontal->Value() : 0,
	                 vertical != NULL ? vertical->Value() : 0);
}

// The caller must have a document. Scribble gets here through SeekCursor with the document already
// locked, so that lock has to nest.
void BMapView::LocateCursor(float* x, float* y)
{
	SetFont(&font);
	document->Lock();
	TargetSelf();
	layout->Locate(document->Pos(CursorSlot()), *x, *y);
	document->Unlock();
}

// Moves the target just far enough to keep the cursor 20 units from the sides and 2.5 lines from
// top and bottom. With h = 300, lh = 11 and cy = 500 the target is at least 238.5, which leaves
// 27.5 below the cursor's line.
void BMapView::SeekCursor()
{
	if (document == NULL)
		return;
	float cx, cy;
	LocateCursor(&cx, &cy);
	float w = width, h = ViewHeight();
	if (cx - w + 20 > targetScroll.x)
		targetScroll.x = cx - w + 20;
	if (cy - h + 3.5f * lh > targetScroll.y)
		targetScroll.y = cy - h + 3.5f * lh;
	// Tested after the right and bottom edges, so in a view too small for both margins the left
	// and top ones win.
	if (cx - 20 < targetScroll.x)
		targetScroll.x = cx - 20;
	if (cy - 2.5f * lh < targetScroll.y)
		targetScroll.y = cy - 2.5f * lh;
	targetScroll.x = std::max(targetScroll.x, 0.0f);
	targetScroll.y = std::max(targetScroll.y, 0.0f);
}

// Both bars must exist here. Their state is captured before CleanScrollers changes the range, and
// their values are read back at the end because ChangeIndex may settle on another position than
// the one passed.
void BMapView::ChangeBuff(Buff* doc)
{
	document = doc;
	horizontal->Capture(fh);
	vertical->Capture(fh);
	CleanScrollers();
	SeekCursor();
	horizontal->ChangeIndex(fh, doc, targetScroll.x);
	vertical->ChangeIndex(fh, doc, targetScroll.y);
	FlickTo(horizontal->Value(), vertical->Value());
	Invalidate();
	// Without this the next pass would compare line counts of two different documents and shift
	// the view by the difference.
	lastTrackedLine = -1;
}

void BMapView::ChangeCursor(long slot)
{
	if (document != NULL) {
		document->Lock();
		// A slot without a place gets one before it becomes the cursor, so that the layout is not
		// asked for a negative position.
		if (document->Pos(slot) < 0)
			document->MoveTo(slot, 1);
		document->Unlock();
	}
	stats->cursorSlot = slot;
}

// #pragma mark - the render thread

int32 BMapView::DrawThread(void* data)
{
	return static_cast<BMapView*>(data)->RenderLoop();
}

// Merges waiting messages into one pass, so a burst of edits costs a single repaint. It runs until
// reading the port fails, as it does once the port is deleted.
int32 BMapView::RenderLoop()
{
	int32 mode = FOLLOW_CURSOR, flags = 0;
	// The first pass counts the entire text as changed.
	long lo = 0, hi = 2147483647;
	bool follow = false;
	uint8 buffer[RENDER_MESSAGE_SIZE];
	for (;;) {
		int32 code;
		waiting = port_count(stats->port) == 0;
		ssize_t size = read_port(stats->port, &code, buffer, sizeof(buffer));
		waiting = false;
		if (size < 0)
			return 0;
		follow = false;
		if (code == SCROLLBAR_MOVED_MSG) {
			mode = FOLLOW_BARS;
		} else if (code == CURSOR_MOVED_NOTICE || code == TEXT_CHANGED_NOTICE ||
		           code == LINES_CHANGED_NOTICE) {
			long from = 0, to = 0, slot = -1;
			// A notice carries three 32-bit numbers: start, end and cursor slot. A shorter one
			// adds no range.
			if (size >= 12) {
				from = LittleInt(buffer);
				to = LittleInt(buffer + 4);
				slot = LittleInt(buffer + 8);
			}
			if (code == CURSOR_MOVED_NOTICE) {
				flags |= CURSOR_MOVED;
			} else {
				if (to > from) {
					lo = std::min(lo, from);
					hi = std::max(hi, to);
				}
				flags |= code == TEXT_CHANGED_NOTICE ? TEXT_CHANGED : LINES_CHANGED;
			}
			if (code != LINES_CHANGED_NOTICE && slot == LockedCursorSlot()) {
				mode = FOLLOW_CURSOR;
				follow = true;
			}
		}
		// Goes on collecting while messages wait; flags, lo and hi keep growing meanwhile.
		if (port_count(stats->port) > 0)
			continue;

		Scribble(flags, mode, lo, hi, follow);
		bigtime_t ended = system_time();
		bool textChanged = (flags & (TEXT_CHANGED | LINES_CHANGED)) != 0;
		// An inverted range stands for "nothing changed", so the first notice replaces it: 40 to
		// 60 followed by 50 to 90 becomes 40 to 90.
		lo = 2147483647;
		hi = 0;
		flags = 0;

		bool again = false, tracking = false;
		BWindow* owner = Window();
		if (owner != NULL && owner->Lock()) {
			// Only noted here; Pulse measures the text's end again later, which spares each pass
			// that work.
			if (textChanged)
				scrollersStale = true;
			idle = false;
			tracking = mouseTracking != 0;
			// Without a document a pass cannot bring the scroll to its target.
			again = document != NULL && (floorf(flickScroll.x) != floorf(targetScroll.x) ||
			                             floorf(flickScroll.y) != floorf(targetScroll.y));
			owner->Unlock();
		}
		passEnded = ended;
		passes++;
		// Tracking the mouse repaints at most once a frame; anything else
		// waits on the port, and a target moved during the pass is chased
		// at once.
		if (tracking) {
			// Waits up to 5 ms for other work. If none comes, it requests a pass itself, so
			// tracking goes on while the mouse is still.
			if (port_buffer_size_etc(stats->port, B_RELATIVE_TIMEOUT, kFrame) < 0)
				Redraw();
		} else if (again) {
			Redraw();
		}
	}
}

// The order matters: first the shift for lines changed above, then the dirty region, the caret and
// the mouse, then the scroll position, and painting last, since it uses all of them.
void BMapView::Scribble(int32 flags, int32 mode, long lo, long hi, bool follow)
{
	BWindow* owner = Window();
	if (owner == NULL || !owner->Lock())
		return;
	if (document == NULL) {
		// Nothing to place, but a released button still ends the tracking.
		if (mouseTracking)
			SeekMouse();
		owner->Unlock();
		return;
	}
	Buff* doc = document;
	doc->Lock();
	// Turns the inverted range into an empty one, for which no text is marked dirty below.
	hi = std::max(hi, lo);
	SetFont(&font);
	TargetSelf();
	float fx, fy;
	layout->Locate(lo, fx, fy);
	if (trackingSlot == 0)
		printf("no targetnum!!!\n");

	// Lines inserted or removed above the view by another edit: move the
	// scroll position with them so that the text on screen stays put.
	long tracked = trackingSlot > 0 ? doc->Pos(trackingSlot) : -1;
	if (tracked >= 0) {
		long n = doc->Count(LINE_MARKER, 0, tracked);
		if (lastTrackedLine >= 0 && n != lastTrackedLine) {
			// Three lines added above with lh = 11 give 33; removed lines give a negative shift.
			float h = lh * (n - lastTrackedLine);
			scroll.y += h;
			targetScroll.y += h;
			drawScroll.y += h;
			flickScroll.y += h;
			caretPlace.y += h;
			caretDrawn.y += h;
			// lh is a whole number, so the cast loses nothing. The surface still describes the old
			// coordinates and is marked outdated instead of moved.
			update.OffsetBy(0, (int32)h);
			if (surface != NULL)
				surface->version = -1;
			// The range must already hold the new position, or the bar would
			// clamp it and the view would jump back.
			if (h > 0)
				CleanScrollers();
			vertical->Follow(vertical->Value() + h);
		}
	}

	// A changed line count moves everything below it, so all from the first changed line down is
	// repainted; otherwise the lines from lo to hi are enough.
	if (flags & LINES_CHANGED) {
		update.Include(BRect(0, fy, ViewBase::RIGHT_EDGE, fy + 40000));
	} else if (lo != hi) {
		float hx, hy;
		layout->Locate(hi, hx, hy);
		update.Include(BRect(0, fy, ViewBase::RIGHT_EDGE, hy + fh));
	}

	if (caretDrawn.x >= 0 || follow) {
		PlaceCursor();
		// The old caret is removed before the new one is drawn, and an unmoved caret is left
		// alone.
		if (caretPlace != caretDrawn) {
			HideCursor();
			DrawCursor();
		}
	}
	if (follow)
		blink = 2;

	if (mouseTracking)
		SeekMouse();

	int32 column, line;
	TargetSelf();
	layout->Locate2(column, line, doc->Pos(CursorSlot()));
	if (column != reportedColumn || line != reportedLine) {
		window->MoveCurs(column, line);
		reportedColumn = column;
		reportedLine = line;
	}

	if (mode == FOLLOW_CURSOR) {
		SeekCursor();
		horizontal->Follow(targetScroll.x);
		vertical->Follow(targetScroll.y);
	} else {
		SeekScrollBar();
	}
	flickScroll.Set(std::max(targetScroll.x, 0.0f), std::max(targetScroll.y, 0.0f));
	// Whole pixels, so that the pixels already on screen can be copied exactly; flickScroll keeps
	// the fraction.
	drawScroll.Set(std::max(floorf(flickScroll.x), 0.0f), std::max(floorf(flickScroll.y), 0.0f));

	MyDraw();
	if (trackingSlot > 0) {
		TargetSelf();
		// Marks a place one line above the view and one just below it. The document moves these
		// marks with its edits, which is how the next pass notices lines added or removed above.
		long first = std::max(layout->Place(scroll.x, scroll.y - lh), 1L);
		long last = std::max(layout->Place(scroll.x, scroll.y + ViewHeight() + lh), 2L);
		doc->MoveTo(trackingSlot, first);
		doc->MoveTo(trackingSlot + 1, last);
		lastTrackedLine = doc->Count(LINE_MARKER, -1, doc->Pos(trackingSlot)) - 1;
	}
	doc->Unlock();
	owner->Unlock();
	// The pixels go to the screen without holding up the window's thread.
	owner->Flush();
}

void BMapView::MyDraw()
{
	// What the new position shows and the old one did not becomes dirty: going from 0 to 30 in a
	// view of rows 0 to 299 adds rows 300 to 329.
	if (drawScroll != scroll) {
		BRegion before, after;
		GetClippingRegion(&before);
		after = before;
		before.OffsetBy((int32)scroll.x, (int32)scroll.y);
		after.OffsetBy((int32)drawScroll.x, (int32)drawScroll.y);
		after.Exclude(&before);
		update.Include(&after);
	}
	// Dirty parts out of sight can be dropped, because scrolling to them marks them again.
	BRegion visible(bounds.OffsetByCopy(drawScroll));
	update.IntersectWith(&visible);
	if (DrawDirect())
		return;
	PrepareFrame();

	// Handles at most 21 rectangles in a pass; any others stay in update for the next.
	for (int32 i = 0; i < 21; i++) {
		BRect r = update.RectAt(0);
		if (!r.IsValid())
			break;
		update.Exclude(r);
		// The surface is painted all over: it is copied as it is.
		SetDrawingMode(B_OP_COPY);
		BRect source;
		// Rendering comes before the shift, so the screen starts to change only when the new
		// pixels are ready. The target rectangle below depends on scroll and must be computed
		// after the shift.
		SMap* map = PrepareBlit(r, &source);
		ShiftPixels();
		BRect onScreen = r.OffsetByCopy(-scroll.x, -scroll.y);
		DrawBitmap(map, source, onScreen);
		HalfCursor(onScreen);
	}
}

// The pixels still on screen move to the scroll position drawn.
void BMapView::ShiftPixels()
{
	if (drawScroll != scroll) {
		// d is where the kept pixels land: scrolling down by 30 in rows 0 to 299 copies rows 30 to
		// 299 to 0 to 269. After a jump longer than the view nothing overlaps and only scroll
		// changes.
		BRect d = bounds.OffsetByCopy(scroll - drawScroll) & bounds;
		if (d.IsValid())
			CopyBits(d.OffsetByCopy(drawScroll - scroll), d);
		scroll = drawScroll;
	}
}

// Most of the view anew (a page or a long scroll) is drawn straight into it:
// rendering it off-screen and copying it would cost a pass over its pixels
// more.
bool BMapView::DrawDirect()
{
	// Applies once the frame covers at least half the view: 60000 pixels of a 400 by 300 one.
	BRect frame = update.Frame();
	if (!frame.IsValid() || (frame.Width() + 1) * (frame.Height() + 1) * 2 <
	                            (bounds.Width() + 1) * (bounds.Height() + 1))
		return false;
	document->Lock();
	SMap* ready = NULL;
	bool rendered = ProcSmp(&ready, surface, frame, document->Now());
	document->Unlock();
	// The surface already holds this frame, so copying it is the cheaper way.
	if (rendered)
		return false;
	ShiftPixels();
	// The whole frame is painted anew, the caret in it too.
	BRect onScreen = frame.OffsetByCopy(-scroll.x, -scroll.y);
	// Keeps the layout from painting over pixels outside the frame, which are still right; the
	// full clip is restored below.
	BRegion clip(onScreen);
	ConstrainClippingRegion(&clip);
	TargetSelf();
	document->Lock();
	layout->Draw(onScreen, scroll.x, scroll.y);
	document->Unlock();
	BRegion all(bounds);
	ConstrainClippingRegion(&all);
	SetDrawingMode(B_OP_COPY);
	HalfCursor(onScreen);
	update.MakeEmpty();
	return true;
}

// Rectangles that together nearly fill their frame (the view less the views
// over it) are copied from one rendering of the frame, not one each.
void BMapView::PrepareFrame()
{
	// A single rectangle gains nothing, since the loop in MyDraw renders it anyway.
	int32 count = update.CountRects();
	if (count < 2)
		return;
	float area = 0;
	for (int32 i = 0; i < count; i++) {
		BRect r = update.RectAt(i);
		area += (r.Width() + 1) * (r.Height() + 1);
	}
	// Rectangles of 8000 pixels together may lie in a frame of up to 10000; beyond that too much
	// would be rendered for nothing.
	BRect frame = update.Frame();
	if ((frame.Width() + 1) * (frame.Height() + 1) > area * 1.25f)
		return;
	BRect source;
	// The result is not needed: the later calls for the single rectangles find them ready in the
	// surface.
	PrepareBlit(frame, &source);
}

// Answers the surface with r rendered in it and sets source to r's place there, rendering only
// when ProcSmp does not find it ready.
SMap* BMapView::PrepareBlit(BRect r, BRect* source)
{
	document->Lock();
	int32 now = document->Now();
	SMap* ready = NULL;
	if (ProcSmp(&ready, surface, r, now)) {
		surface->Lock();
	} else {
		// Rounds up to a multiple of 32 with at least 32 to spare: a difference of 100 gives 160.
		// The spare rows hold the widening to full lines below, and the extra 256 of a new surface
		// let it serve slightly larger frames too.
		int32 w = ((int32)(r.right - r.left + 63) / 32) * 32;
		int32 h = ((int32)(r.bottom - r.top + 63) / 32) * 32;
		if (surface == NULL || surface->width - 1 < w || surface->height - 1 < h ||
		    surface->space != space) {
			delete surface;
			surface = new SMap(space, w + 256, h + 256);
			surfaceWidth = w + 256;
			surfaceHeight = h + 256;
			surfaceAge = 0;
		}
		surface->Lock();
		surface->view->SetFont(&font, B_FONT_ALL);
		// Widens the rectangle to full lines: with lh = 11, rows 25 to 40 become 22 to 43.
		float top = std::max(floorf(r.top / lh) * lh, 0.0f);
		float bottom = floorf(r.bottom / lh) * lh + lh - 1;
		surface->origin.Set(r.left, top);
		surface->valid.Set(r.left, top, r.right, bottom);
		layout->Target(surface->view, lh, fh, document);
		layout->Draw(surface->valid.OffsetToCopy(0, 0), r.left, top);
	}
	*source = r.OffsetByCopy(-surface->valid.left, -surface->valid.top);
	// Waits until the drawing has reached the bitmap, before anyone copies from it.
	surface->view->Sync();
	surface->version = now;
	surface->Unlock();
	document->Unlock();
	return surface;
}

// #pragma mark - pulses

void BMapView::Pulse()
{
	if (idle && surface == NULL)
		return;
	BRegion clip;
	GetClippingRegion(&clip);
	// No visible part at all means the view is hidden: pulses slow down until a render pass clears
	// idle.
	if (clip.CountRects() == 0) {
		idle = true;
		blink = 1;
	}
	float wanted = kPulse;
	if (idle) {
		// At the limit already, so the increment below frees the surface in this same pulse.
		surfaceAge = SURFACE_LIFETIME;
		wanted = kIdlePulse;
	}
	if (wanted != pulseRate && Window() != NULL) {
		Window()->SetPulseRate((bigtime_t)wanted);
		pulseRate = wanted;
	}
	if (surface != NULL && ++surfaceAge > SURFACE_LIFETIME) {
		delete surface;
		surface = NULL;
	}
	if (!idle) {
		BlinkStep();
		// Catches up on the range that render passes only marked as stale.
		if (scrollersStale)
			CleanScrollers();
	}
}
