#ifndef VORN_DESIGNER_DESIGNVIEW_H
#define VORN_DESIGNER_DESIGNVIEW_H

#include <Point.h>
#include <Rect.h>
#include <View.h>

class placeholder;

// The canvas: draws a dot grid and places a new element of the current kind
// where the user clicks. Its children are the element holders, in the order
// of the element list and of the generated code.
class designview : public BView {
public:
	designview(BRect frame, const char* name, uint32 resizingMode, uint32 flags);

	virtual placeholder* AddElement(BPoint where, const char* kind);
	virtual void ResetCounters();

	virtual void Draw(BRect updateRect);
	virtual void MouseDown(BPoint where);
	virtual void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage);

	placeholder* HolderAt(int32 index) const;
	// The holder with the given element number, or NULL.
	placeholder* FindElement(int32 number) const;
	// The holder named name other than except, or NULL.
	placeholder* FindNamed(const char* name, const placeholder* except = NULL) const;

	enum { kKindCount = 9 };
	static const char* const kKindKeys[kKindCount];

	bool showGrid;
	bool showHandles;
	int32 gridSize;
	const char* currentKind;
	int32 kindCounters[kKindCount];
	// Numbers tie holders to list rows; they only grow until every element
	// is removed, so no two elements ever share one.
	int32 lastNumber;
};

#endif
