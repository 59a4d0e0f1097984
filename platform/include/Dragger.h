#ifndef _DRAGGER_H
#define _DRAGGER_H
#include <KitHeaderBegin.h>

#include <View.h>

class BBitmap;

namespace kit {
class ShelfData;
}

// The small handle of a replicant: dragging it drags an archive of its target
// (B_ARCHIVED_OBJECT), which a shelf makes into a copy of the target. The
// dragger is a child, the parent or a sibling of its target.
class BDragger : public BView {
public:
	BDragger(BRect frame, BView* target, uint32 resizingMode = B_FOLLOW_NONE,
	         uint32 flags = B_WILL_DRAW);
	BDragger(BMessage* archive);
	virtual ~BDragger();

	static BArchivable* Instantiate(BMessage* archive);
	virtual status_t Archive(BMessage* archive, bool deep = true) const;

	virtual void AttachedToWindow();
	virtual void DetachedFromWindow();
	virtual void Draw(BRect updateRect);
	virtual void MouseDown(BPoint where);
	virtual void MouseUp(BPoint where);
	virtual void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage);
	virtual void MessageReceived(BMessage* message);

	// Whether the handles of all replicants of the application are shown.
	static status_t ShowAllDraggers();
	static status_t HideAllDraggers();
	static bool AreDraggersDrawn();

	bool InShelf() const;
	BView* Target() const;

	// The picture to drag and the pointer's place in it, or NULL to drag the
	// target's outline. The caller takes the bitmap.
	virtual BBitmap* DragBitmap(BPoint* offset, drawing_mode* mode);

protected:
	bool IsVisibilityChanging() const;

private:
	friend class kit::ShelfData;

	enum relation { TARGET_UNKNOWN, TARGET_IS_CHILD, TARGET_IS_PARENT, TARGET_IS_SIBLING };

	BDragger(const BDragger&);
	BDragger& operator=(const BDragger&);

	relation _Relation() const;
	void _Drag();

	BView* fTarget;
	relation fRelation;
	kit::ShelfData* fShelf;
	bool fPressed;
	BPoint fPressPoint;
	bool fVisibilityChanging;
};

#include <KitHeaderEnd.h>
#endif
