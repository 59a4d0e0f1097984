#ifndef VORN_DESIGNER_PLACEHOLDER_H
#define VORN_DESIGNER_PLACEHOLDER_H

#include <Point.h>
#include <Rect.h>
#include <View.h>

// The holder of one element on the canvas: a view 6 pixels wider and 1 pixel
// taller than the element control it carries, with a move handle and a
// resize handle in the strip at its right edge. Its name is the element's.
class placeholder : public BView {
public:
	placeholder(BRect frame, const char* name, const char* label, const char* type, long number,
	            uint32 resizingMode, uint32 flags);

	virtual void Draw(BRect updateRect);
	virtual void MouseDown(BPoint where);
	virtual void MouseUp(BPoint where);
	virtual void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage);

	// The element's bounds as the user sees them, in canvas coordinates.
	BRect ElementBounds() const;
	// The element's current label: box label, string-view text or control label.
	const char* Label() const;
	void SetLabel(const char* label);

	const char* elementType;
	const char* defaultLabel;
	const char* followH;
	const char* followV;
	int32 elementNumber;
	bool selected;
	bool dragging;
	bool resizing;
	BPoint pressPoint;
	BRect pressBounds;

private:
	void DrawHandle(BRect handle, rgb_color outline, float insetGrey);
};

#endif
