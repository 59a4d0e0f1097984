/*
 * Shows one design element on the canvas and lets the mouse move or resize it. A press stores the
 * point, the bounds and the chosen action, and pointer moves then change the frame until the
 * release. The label is read from and written to the live control, the first child, so no second
 * copy is kept here.
 */
#include "designer/placeholder.h"

#include <Box.h>
#include <Control.h>
#include <InterfaceDefs.h>
#include <StringView.h>

#include "designer/designview.h"

#include <string.h>

placeholder::placeholder(BRect frame, const char* name, const char* label, const char* type,
                         long number, uint32 resizingMode, uint32 flags)
    : BView(frame, name, resizingMode, flags), elementType(type), defaultLabel(label),
      followH("B_FOLLOW_LEFT"), followV("B_FOLLOW_TOP"), elementNumber(number), selected(false),
      dragging(false), resizing(false), pressPoint(0, 0), pressBounds(0, 0, -1, -1)
{
	SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
}

BRect placeholder::ElementBounds() const
{
	BRect frame = Frame();
	// visualwindow::ChangeBounds adds the same 6 and 1 when it sets the frame, so both must change
	// together.
	return BRect(int32(frame.left), int32(frame.top), int32(frame.right) - 6,
	             int32(frame.bottom) - 1);
}

const char* placeholder::Label() const
{
	BView* control = ChildAt(0);
	const char* label = NULL;
	if (control == NULL)
		return "";
	if (strcmp(elementType, "BBox") == 0)
		label = static_cast<BBox*>(control)->Label();
	else if (strcmp(elementType, "BStringView") == 0)
		label = static_cast<BStringView*>(control)->Text();
	else if (BControl* c = dynamic_cast<BControl*>(control))
		label = c->Label();
	return label != NULL ? label : "";
}

void placeholder::SetLabel(const char* label)
{
	BView* control = ChildAt(0);
	// An empty default label marks a kind without a label.
	if (control == NULL || defaultLabel[0] == '\0')
		return;
	if (strcmp(elementType, "BBox") == 0)
		static_cast<BBox*>(control)->SetLabel(label);
	else if (strcmp(elementType, "BStringView") == 0)
		static_cast<BStringView*>(control)->SetText(label);
	else if (BControl* c = dynamic_cast<BControl*>(control))
		c->SetLabel(label);
}

// For a handle from (0, 0) to (4, 4), an insetGrey of 2 greys the centre pixel (2, 2) and 0 greys
// pixel (3, 3).
void placeholder::DrawHandle(BRect handle, rgb_color outline, float insetGrey)
{
	const rgb_color white = {255, 255, 255, 255};
	const rgb_color grey = {181, 181, 181, 255};
	SetHighColor(outline);
	StrokeRect(handle);
	SetHighColor(white);
	FillRect(handle.InsetByCopy(1, 1));
	SetHighColor(grey);
	if (insetGrey > 0)
		FillRect(handle.InsetByCopy(insetGrey, insetGrey));
	else
		FillRect(BRect(handle.left + 3, handle.top + 3, handle.right - 1, handle.bottom - 1));
}

void placeholder::Draw(BRect updateRect)
{
	designview* canvas = dynamic_cast<designview*>(Parent());
	if (canvas != NULL && !canvas->showHandles)
		return;
	const rgb_color green = {85, 160, 50, 255};
	const rgb_color red = {233, 10, 10, 255};
	rgb_color outline = selected ? green : red;
	BRect b = Bounds();
	BRect resize(b.right - 4, b.bottom - 4, b.right, b.bottom);
	DrawHandle(resize, outline, 0);
	DrawHandle(resize.OffsetByCopy(0, -6), outline, 2);
}

void placeholder::MouseDown(BPoint where)
{
	dragging = true;
	pressPoint = where;
	pressBounds = Bounds();
	resizing = where.y >= pressBounds.bottom - 5;
	// Without this mask a release outside the view would be missed and dragging would stay set.
	SetMouseEventMask(B_POINTER_EVENTS, B_NO_POINTER_HISTORY);
}

void placeholder::MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage)
{
	if (!dragging)
		return;
	// Points are relative to the holder. Resizing keeps its origin, so the whole offset from the
	// press counts. Moving shifts the origin, so each step only closes the remaining gap: with
	// width 86, x = 90 moves it 4 right.
	if (resizing) {
		ResizeTo(pressBounds.Width() + where.x - pressPoint.x,
		         pressBounds.Height() + where.y - pressPoint.y);
	} else
		MoveBy(where.x - pressBounds.Width(), where.y - (pressBounds.Height() - 5));
}

void placeholder::MouseUp(BPoint where)
{
	dragging = false;
	Invalidate();
}
