/*
 * Draws a splitter bar and reports where the user drags it. MouseDown records the grab point and
 * the allowed range, MouseMoved posts each accepted position to the window, and MouseUp ends the
 * drag. The bar doesn't move itself; that is left to whoever handles SPLITTER_MOVED_MSG.
 */
#include "app/Mover.h"

#include <Application.h>
#include <Cursor.h>
#include <Message.h>
#include <Window.h>

const unsigned char verticalMouse[68] = {
    0x10, 0x01, 0x07, 0x07, 0x00, 0x00, 0x01, 0x80, 0x01, 0x80, 0x01, 0x80, 0x01, 0x80,
    0x11, 0x88, 0x31, 0x8c, 0x7d, 0xbe, 0x7d, 0xbe, 0x31, 0x8c, 0x11, 0x88, 0x01, 0x80,
    0x01, 0x80, 0x01, 0x80, 0x01, 0x80, 0x00, 0x00, 0x03, 0xc0, 0x03, 0xc0, 0x03, 0xc0,
    0x03, 0xc0, 0x3b, 0xdc, 0x7b, 0xde, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff,
    0x7b, 0xde, 0x3b, 0xdc, 0x03, 0xc0, 0x03, 0xc0, 0x03, 0xc0, 0x03, 0xc0};

const unsigned char horizontalMouse[68] = {
    0x10, 0x01, 0x07, 0x07, 0x00, 0x00, 0x01, 0x80, 0x03, 0xc0, 0x07, 0xe0, 0x01, 0x80,
    0x01, 0x80, 0x00, 0x00, 0x7f, 0xfe, 0x7f, 0xfe, 0x00, 0x00, 0x01, 0x80, 0x01, 0x80,
    0x07, 0xe0, 0x03, 0xc0, 0x01, 0x80, 0x00, 0x00, 0x03, 0xc0, 0x07, 0xe0, 0x0f, 0xf0,
    0x0f, 0xf0, 0x0f, 0xf0, 0x02, 0xc0, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff,
    0x03, 0xc0, 0x0f, 0xf0, 0x0f, 0xf0, 0x0f, 0xf0, 0x07, 0xe0, 0x03, 0xc0};

namespace {

const rgb_color kLight = {232, 232, 232, 255};
const rgb_color kWhite = {255, 255, 255, 255};
const rgb_color kGrey = {152, 152, 152, 255};

void SetAppCursor(const void* cursor)
{
	if (be_app != NULL)
		be_app->SetCursor(cursor);
}

} // namespace

// The limits start empty, with right and bottom below left and top, so no position passes the
// range test before MouseDown sets them.
Mover::Mover(BRect frame, uint32 resizingMode, bool isVertical)
    : BView(frame, NULL, resizingMode, B_WILL_DRAW), vertical(isVertical), dragging(false),
      grab(0, 0), limits(0, 0, -1, -1)
{
}

void Mover::Line(BPoint from, BPoint to, rgb_color colour)
{
	SetHighColor(colour);
	StrokeLine(from, to, B_SOLID_HIGH);
}

void Mover::Draw(BRect updateRect)
{
	BRect b = Bounds();
	float l = b.left, t = b.top, r = b.right, bottom = b.bottom;
	if (vertical) {
		// With a left edge of 0 and a right edge of 6, columns 2 to 5 are light, 1 is white, and 0
		// and 6 are grey, which fills the bar.
		for (float x = r - 4; x <= r - 1; x++)
			Line(BPoint(x, t), BPoint(x, bottom), kLight);
		Line(BPoint(l + 1, t), BPoint(l + 1, bottom), kWhite);
		Line(BPoint(l, t), BPoint(l, bottom), kGrey);
		Line(BPoint(r, t), BPoint(r, bottom), kGrey);
	} else {
		for (float y = bottom - 4; y <= bottom - 1; y++)
			Line(BPoint(l, y), BPoint(r, y), kLight);
		Line(BPoint(l, t + 1), BPoint(r, t + 1), kLight);
		// Drawn after the light line on the same row, so white is what shows.
		Line(BPoint(l, t + 1), BPoint(r, t + 1), kWhite);
		Line(BPoint(l, t), BPoint(r, t), kGrey);
		Line(BPoint(l, bottom), BPoint(r, bottom), kGrey);
		Line(BPoint(l, bottom - 6), BPoint(r, bottom - 6), kGrey);
		Line(BPoint(l, t), BPoint(l, bottom), kGrey);
	}
}

void Mover::MouseDown(BPoint where)
{
	dragging = true;
	grab = where;
	BWindow* window = Window();
	if (window != NULL) {
		limits = window->ConvertToScreen(window->Bounds());
		// Positions are compared as pointer minus grab, so the range shifts by the grab too. With
		// a window left of 100 and a grab of 3, the lowest coord is 100 - 3 + 2 = 99, a pointer at
		// 102.
		limits.OffsetBy(-grab.x, -grab.y);
		limits.left += 2;
		limits.top += 22;
		limits.right -= 16;
	}
	// Keeps moves and the button release coming while the pointer is outside the narrow bar.
	SetMouseEventMask(B_POINTER_EVENTS, B_NO_POINTER_HISTORY);
}

void Mover::MouseUp(BPoint where)
{
	dragging = false;
}

void Mover::MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage)
{
	if (!dragging) {
		if (transit == B_ENTERED_VIEW)
			SetAppCursor(vertical ? verticalMouse : horizontalMouse);
		else if (transit == B_EXITED_VIEW || transit == B_OUTSIDE_VIEW)
			SetAppCursor(B_HAND_CURSOR);
		return;
	}
	BWindow* window = Window();
	if (window == NULL)
		return;
	BPoint point;
	uint32 buttons;
	// Asks for the current position instead of using the one in the event. Screen coordinates stay
	// valid even if the bar moves during the drag.
	GetMouse(&point, &buttons, false);
	ConvertToScreen(&point);
	float coord = vertical ? point.x - grab.x : point.y - grab.y;
	bool inside = vertical ? coord >= limits.left && coord <= limits.right
	                       : coord >= limits.top && coord <= limits.bottom;
	// A position out of range is dropped, not pulled to the nearest limit.
	if (!inside)
		return;
	BMessage message(SPLITTER_MOVED_MSG);
	message.AddPointer("view", this);
	// The value is in screen coordinates: x for a vertical bar, y for a horizontal one.
	message.AddFloat("coord", coord);
	window->PostMessage(&message);
}
