#ifndef VORN_APP_MOVER_H
#define VORN_APP_MOVER_H

#include <Point.h>
#include <Rect.h>
#include <View.h>

// Sent to the window while a splitter is dragged: "view" (the Mover) and
// "coord" (the screen x of a vertical bar's left edge, or the screen y of a
// horizontal bar's top edge).
enum { SPLITTER_MOVED_MSG = 'MVMO' };

// Pointer images of the two splitters in the platform's 68-byte format.
extern const unsigned char verticalMouse[68];
extern const unsigned char horizontalMouse[68];

// The thin bar between two panes. It moves nothing itself: while dragged it
// tells its window where its leading edge should go, within limits taken
// from the window's frame.
class Mover : public BView {
public:
	Mover(BRect frame, uint32 resizingMode, bool vertical);

	virtual void Draw(BRect updateRect);
	virtual void MouseDown(BPoint where);
	virtual void MouseUp(BPoint where);
	virtual void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage);

	bool vertical;
	bool dragging;
	BPoint grab;
	BRect limits;

private:
	void Line(BPoint from, BPoint to, rgb_color colour);
};

#endif
