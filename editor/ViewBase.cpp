/*
 * Maps between document positions and points, and paints the text and selection of one clip
 * rectangle. Target supplies the view, line metrics and document that the other methods share, so
 * it has to run first. Lines are found by counting or searching LINE_MARKER entries in the
 * storage, and a line's text begins one position after its marker. Locate and Place are inverse
 * lookups built on the same measured widths, and DrawTxt uses Locate to shape the selection before
 * drawing coloured runs over it.
 */
#include "editor/ViewBase.h"

#include "core/Buff.h"
#include "core/UTFWidth.h"
#include "core/ntree.h"
#include "syntax/LineScanner.h"
#include "syntax/Schemes.h"

#include <Region.h>
#include <View.h>

#include <math.h>
#include <stdio.h>

ViewBase::ViewBase(rgb_color* colours)
    : scheme(colours), document(NULL), target(NULL), lineHeight(1), textHeight(1), storage(NULL)
{
}

void ViewBase::Target(BView* view, float lh, float fh, Buff* doc)
{
	target = view;
	lineHeight = lh;
	textHeight = fh;
	document = doc;
	storage = doc != NULL ? doc->root : NULL;
}

void ViewBase::SHC(rgb_color colour)
{
	target->SetHighColor(colour);
}

long ViewBase::MassageTxt(const char* source, long length, char* dest)
{
	long n = 0;
	for (long i = 0; i < length; i++) {
		// The unsigned type matters: as signed chars, UTF-8 bytes from 0x80 up would be negative
		// and dropped as control bytes. "a", tab, "b" becomes 6 bytes.
		uint8 c = (uint8)source[i];
		if (c == '\t') {
			for (int s = 0; s < 4; s++)
				dest[n++] = ' ';
		} else if (c >= 0x20) {
			dest[n++] = (char)c;
		}
	}
	return n;
}

long ViewBase::MarkerAfter(long pos)
{
	nplace* marker = storage->FindNext(LINE_MARKER, pos, 1);
	return marker != NULL ? marker->found : -1;
}

long ViewBase::MarkerBefore(long pos)
{
	nplace* marker = storage->FindPrev(LINE_MARKER, pos);
	return marker != NULL ? marker->found : -1;
}

long ViewBase::LineStart(long k)
{
	nplace* marker = storage->FindNext(LINE_MARKER, -1, k);
	return marker != NULL ? marker->found : -1;
}

float ViewBase::DisplayWidth(long pos, long n)
{
	char bytes[LOCATED_BYTES];
	char display[LOCATED_BYTES * 4 + 1];
	// Only the first LOCATED_BYTES bytes are measured, so positions further along a line all get
	// the same x.
	if (n > LOCATED_BYTES)
		n = LOCATED_BYTES;
	if (n <= 0)
		return 0;
	n = storage->Fetch(bytes, n, pos);
	long length = MassageTxt(bytes, n, display);
	return target->StringWidth(display, length);
}

void ViewBase::Locate(long pos, float& x, float& y)
{
	x = LEFT_MARGIN;
	y = -lineHeight;
	if (storage == NULL)
		return;
	long n = storage->Count(LINE_MARKER, -1, pos);
	y = lineHeight * (n - 1);
	long marker = pos > 0 ? MarkerBefore(pos - 1) : -1;
	if (marker < 0)
		return;
	// With the marker at 40 and pos 43, the two bytes at 41 and 42 are measured; at 41 the width
	// is 0 and x is the left margin.
	x = LEFT_MARGIN + DisplayWidth(marker + 1, pos - 1 - marker);
}

void ViewBase::Locate2(int32& column, int32& line, long pos)
{
	column = 0;
	line = -1;
	if (storage == NULL)
		return;
	line = storage->Count(LINE_MARKER, -1, pos) - 1;
	long marker = pos > 0 ? MarkerBefore(pos - 1) : -1;
	if (marker < 0)
		return;
	char bytes[COLUMN_BYTES];
	// Unlike Locate, the bytes counted here include the marker itself, so n is 1 for the first
	// character of a line.
	long n = pos - marker;
	if (n > COLUMN_BYTES)
		n = COLUMN_BYTES;
	if (n <= 0)
		return;
	n = storage->Fetch(bytes, n, marker);
	column = UTFWidth(bytes, n);
}

// The point's line comes from its y (every line is lh high); in that line the
// character edges are bisected, stepping over whole UTF-8 characters only.
long ViewBase::Place(float x, float y)
{
	if (storage == NULL)
		return 0;
	if (y < 0)
		return 0;
	long end = storage->length - 1;
	long start = LineStart((long)floorf(y / lineHeight) + 1);
	long stop = start >= 0 ? MarkerAfter(start + 1) : -1;
	if (stop < 0)
		return end;
	float lx, ly, hx, hy;
	Locate(stop, hx, hy);
	if (x >= hx)
		return stop;
	long lo = start + 1, hi = stop;
	Locate(lo, lx, ly);
	// Each round keeps lo at or left of the point and hi right of it, except that a point in the
	// left margin leaves lo at the line's first character.
	while (lo < hi) {
		long mid = CharacterStart((lo + hi) / 2, lo);
		// Halving can fall back onto lo when a long character lies between; stepping to the next
		// character keeps the loop moving, and reaching hi means lo and hi are neighbours.
		if (mid == lo)
			mid = NextCharacter(lo, hi);
		if (mid >= hi)
			break;
		float mx, my;
		Locate(mid, mx, my);
		if (mx <= x) {
			lo = mid;
			lx = mx;
		} else {
			hi = mid;
			hx = mx;
		}
	}
	return x - lx > hx - x ? hi : lo;
}

bool ViewBase::IsContinuation(long pos)
{
	char c;
	// UTF-8 continuation bytes have the form 10xxxxxx. A character has at most three of them,
	// which bounds the loops in the two methods below even on malformed text.
	return pos > 0 && pos < storage->length && storage->Fetch(&c, 1, pos) == 1 &&
	       ((uint8)c & 0xC0) == 0x80;
}

long ViewBase::CharacterStart(long pos, long floor)
{
	for (int i = 0; i < 3 && pos > floor && IsContinuation(pos); i++)
		pos--;
	return pos;
}

long ViewBase::NextCharacter(long pos, long ceiling)
{
	pos++;
	for (int i = 0; i < 3 && pos < ceiling && IsContinuation(pos); i++)
		pos++;
	return pos;
}

void ViewBase::Draw(BRect clip, float ox, float oy)
{
	DrawTxt(clip, ox, oy);
}

void ViewBase::DrawTxt(BRect clip, float ox, float oy)
{
	if (target == NULL || storage == NULL)
		return;
	const float lh = lineHeight, fh = textHeight;

	// The selection, in target coordinates.
	long a = document->Pos(SELECTION_START), b = document->Pos(SELECTION_END);
	// The selection's start may lie after its end, so the two are put in order first.
	long s = a < b ? a : b, e = a < b ? b : a;
	bool selected = s >= 0 && e >= 0 && s != e;
	float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
	BRegion rest(clip);
	BRegion selection;
	if (selected) {
		Locate(s, x1, y1);
		Locate(e, x2, y2);
		x1 -= ox;
		y1 -= oy;
		x2 -= ox;
		y2 -= oy;
		// Up to three rectangles make the selection: the first line from x1, the full lines
		// between, and the last line up to x2. On a single line the first one already stops at x2.
		selection.Include(BRect(x1, y1, y1 == y2 ? x2 : RIGHT_EDGE, y1 + fh));
		if (y1 < y2) {
			selection.Include(BRect(0, y1 + lh, RIGHT_EDGE, y2 - lh + fh));
			selection.Include(BRect(0, y2, x2, y2 + fh));
		}
		selection.IntersectWith(&rest);
		rest.Exclude(&selection);
	}

	target->SetDrawingMode(B_OP_COPY);
	target->SetLowColor(scheme[SCHEME_BACKGROUND]);
	if (selected) {
		SHC(scheme[SCHEME_SELECTION]);
		target->FillRegion(&selection, B_SOLID_HIGH);
	}
	target->FillRegion(&rest, B_SOLID_LOW);

	long first = (long)floorf((clip.top + oy) / lh);
	if (first < 1)
		first = 1;
	long last = (long)floorf((clip.bottom + oy) / lh) + 1;
	long start = LineStart(first);
	if (start < 0)
		return;
	drawing_mode mode = B_OP_COPY;
	char bytes[PAINTED_BYTES];
	char display[PAINTED_BYTES * 4];
	for (long k = first; k <= last; k++) {
		long end = MarkerAfter(start + 1);
		if (end < 0)
			break;
		float y = k * lh - oy;
		bool onSelection = selected && y1 < y && y <= y2 + fh;
		target->SetLowColor(scheme[onSelection ? SCHEME_SELECTION : SCHEME_BACKGROUND]);
		// Lines near either end of the selection may lie on both backgrounds, so they are drawn in
		// B_OP_OVER, which leaves the filled background alone.
		bool edge = selected && ((y - 2 * lh <= y1 && y1 <= y) || (y - 2 * lh <= y2 && y2 <= y));
		drawing_mode wanted = edge ? B_OP_OVER : B_OP_COPY;
		if (wanted != mode) {
			target->SetDrawingMode(wanted);
			mode = wanted;
		}
		long n = end - start;
		if (n > PAINTED_BYTES)
			n = PAINTED_BYTES;
		n = storage->Fetch(bytes, n, start + 1);
		long length = MassageTxt(bytes, n, display);
		float x = LEFT_MARGIN - ox;
		LineScanner scanner(display, length);
		ColourRun run;
		while (x <= clip.right && scanner.Next(&run)) {
			float w = target->StringWidth(display + run.start, run.end - run.start);
			// Runs left of the clip are still measured, since x has to advance past them, but not
			// drawn.
			if (x + w > clip.left) {
				SHC(scheme[run.colour]);
				target->DrawString(display + run.start, run.end - run.start, BPoint(x, y));
			}
			x += w;
		}
		start = end;
	}
}
