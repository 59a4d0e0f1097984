/*
 * A small handle with which the user drags an archived copy of another view, its target. The
 * target is the handle's parent, child or sibling; an archive stores that relation instead of a
 * pointer, and attaching to a window turns parent or child back into a pointer. A press arms the
 * handle, and enough movement makes _Drag archive the target and pass it to DragMessage. All
 * attached handles share one visibility flag and one list of messengers, through which each is
 * told to redraw in its own window's thread.
 */
#include <Dragger.h>

#include <AppDefs.h>
#include <Bitmap.h>
#include <Message.h>
#include <Messenger.h>
#include <Window.h>

#include <math.h>

#include <algorithm>
#include <mutex>
#include <vector>

namespace {

// Tells an attached dragger that the handles were shown or hidden.
const uint32 kShowDraggers = '_SDG';

// How far the pointer moves with the button held before the drag starts.
const float kDragDistance = 2;

// The attached draggers, told when the handles are shown or hidden.
struct Draggers {
	// Guards both the flag and the list, which are used from the threads of several windows.
	std::mutex lock;
	bool drawn = true;
	std::vector<BMessenger> attached;
};

Draggers& TheDraggers()
{
	static Draggers* draggers = new Draggers;
	return *draggers;
}

status_t ShowDraggers(bool show)
{
	std::vector<BMessenger> attached;
	{
		Draggers& draggers = TheDraggers();
		std::lock_guard<std::mutex> guard(draggers.lock);
		draggers.drawn = show;
		// Sending from a copy keeps the lock free, so a handle being attached or detached does not
		// wait for the messages to go out.
		attached = draggers.attached;
	}
	BMessage message(kShowDraggers);
	for (const BMessenger& dragger : attached)
		dragger.SendMessage(&message);
	return B_OK;
}

} // namespace

// B_WILL_DRAW is added whatever the caller passes, because without it Draw would not be called.
BDragger::BDragger(BRect frame, BView* target, uint32 resizingMode, uint32 flags)
    : BView(frame, "_dragger_", resizingMode, flags | B_WILL_DRAW), fTarget(target),
      fRelation(TARGET_UNKNOWN), fShelf(NULL), fPressed(false), fVisibilityChanging(false)
{
}

BDragger::BDragger(BMessage* archive)
    : BView(archive), fTarget(NULL), fRelation(TARGET_UNKNOWN), fShelf(NULL), fPressed(false),
      fVisibilityChanging(false)
{
	// A missing or out-of-range value leaves TARGET_UNKNOWN. The range test relies on child and
	// sibling being the ends of the enum.
	int32 relation;
	if (archive != NULL && archive->FindInt32("_rel", &relation) == B_OK &&
	    relation >= TARGET_IS_CHILD && relation <= TARGET_IS_SIBLING) {
		fRelation = (enum relation)relation;
	}
}

BDragger::~BDragger() {}

BArchivable* BDragger::Instantiate(BMessage* archive)
{
	if (!validate_instantiation(archive, "BDragger"))
		return NULL;
	return new BDragger(archive);
}

status_t BDragger::Archive(BMessage* archive, bool deep) const
{
	status_t status = BView::Archive(archive, deep);
	if (status == B_OK)
		status = archive->AddInt32("_rel", (int32)_Relation());
	return status;
}

BDragger::relation BDragger::_Relation() const
{
	// Without a target the archived relation is all there is, so archiving again before attaching
	// does not lose it. A target that is neither parent nor child counts as a sibling.
	if (fTarget == NULL)
		return fRelation;
	if (fTarget == Parent())
		return TARGET_IS_PARENT;
	if (fTarget->Parent() == this)
		return TARGET_IS_CHILD;
	return TARGET_IS_SIBLING;
}

void BDragger::AttachedToWindow()
{
	// Made from an archive: the target is found again by the relation.
	if (fTarget == NULL && fRelation == TARGET_IS_PARENT)
		fTarget = Parent();
	else if (fTarget == NULL && fRelation == TARGET_IS_CHILD)
		fTarget = ChildAt(0);
	// Must follow the lookup above, so that the stored relation agrees with the view tree.
	fRelation = _Relation();
	if (Parent() != NULL)
		SetViewColor(Parent()->ViewColor());
	SetLowColor(ViewColor());

	Draggers& draggers = TheDraggers();
	std::lock_guard<std::mutex> guard(draggers.lock);
	draggers.attached.push_back(BMessenger(this));
}

void BDragger::DetachedFromWindow()
{
	Draggers& draggers = TheDraggers();
	std::lock_guard<std::mutex> guard(draggers.lock);
	// Messengers to the same view compare equal, so a fresh one finds the entry made on attaching.
	BMessenger self(this);
	draggers.attached.erase(std::remove(draggers.attached.begin(), draggers.attached.end(), self),
	                        draggers.attached.end());
}

void BDragger::Draw(BRect updateRect)
{
	if (!AreDraggersDrawn())
		return;
	// A grip of diagonal hatches in the bottom-right corner.
	BRect bounds = Bounds();
	float size = std::min(bounds.Width(), bounds.Height());
	SetHighColor(tint_color(ViewColor(), B_DARKEN_4_TINT));
	// Dark and light lines alternate with a gap: at size 7 the dark ones are at 1, 4 and 7, the
	// light ones at 2 and 5.
	for (float step = 1; step <= size; step += 3) {
		StrokeLine(BPoint(bounds.right - step, bounds.bottom),
		           BPoint(bounds.right, bounds.bottom - step));
	}
	SetHighColor(tint_color(ViewColor(), B_LIGHTEN_MAX_TINT));
	for (float step = 2; step <= size; step += 3) {
		StrokeLine(BPoint(bounds.right - step, bounds.bottom),
		           BPoint(bounds.right, bounds.bottom - step));
	}
}

void BDragger::MouseDown(BPoint where)
{
	if (!AreDraggersDrawn() || fTarget == NULL)
		return;
	// A call without a current message, or one without the field, counts as a primary press.
	int32 buttons = B_PRIMARY_MOUSE_BUTTON;
	if (Window() != NULL && Window()->CurrentMessage() != NULL)
		Window()->CurrentMessage()->FindInt32("buttons", &buttons);
	if ((buttons & B_PRIMARY_MOUSE_BUTTON) == 0)
		return;
	fPressed = true;
	fPressPoint = where;
	// The handle is small, so the pointer soon leaves it. With the mask it still gets the moves
	// that start the drag and the release that disarms it.
	SetMouseEventMask(B_POINTER_EVENTS);
}

void BDragger::MouseUp(BPoint where)
{
	fPressed = false;
}

void BDragger::MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage)
{
	if (!fPressed || dragMessage != NULL)
		return;
	// Each axis is tested alone: a move by (1, 1) is ignored, one by (2, 0) starts the drag.
	if (fabsf(where.x - fPressPoint.x) < kDragDistance &&
	    fabsf(where.y - fPressPoint.y) < kDragDistance) {
		return;
	}
	// Cleared first, so that later moves of the same press do not start a second drag.
	fPressed = false;
	_Drag();
}

void BDragger::_Drag()
{
	// The top of the replicant: the target, or the dragger holding it.
	const BView* top = _Relation() == TARGET_IS_CHILD ? (const BView*)this : fTarget;
	BMessage archive(B_ARCHIVED_OBJECT);
	if (top->Archive(&archive, true) != B_OK)
		return;
	// A sibling lies outside the target's tree, so the dragger is archived separately and added to
	// the target's archive.
	if (_Relation() == TARGET_IS_SIBLING) {
		BMessage widget;
		if (Archive(&widget, true) == B_OK)
			archive.AddMessage("__widget", &widget);
	}
	// DragMessage is called on this view and takes the frame in its coordinates, so the bounds of
	// the other view go by way of the screen.
	BRect frame = ConvertFromScreen(top->ConvertToScreen(top->Bounds()));
	BPoint offset;
	drawing_mode mode = B_OP_COPY;
	// DragBitmap returns NULL here, which gives a drag with a plain frame; a subclass can supply a
	// picture.
	BBitmap* bitmap = DragBitmap(&offset, &mode);
	if (bitmap != NULL)
		DragMessage(&archive, bitmap, mode, offset, this);
	else
		DragMessage(&archive, frame, this);
}

void BDragger::MessageReceived(BMessage* message)
{
	if (message->what == kShowDraggers) {
		fVisibilityChanging = true;
		Invalidate();
		fVisibilityChanging = false;
		return;
	}
	BView::MessageReceived(message);
}

status_t BDragger::ShowAllDraggers()
{
	return ShowDraggers(true);
}

status_t BDragger::HideAllDraggers()
{
	return ShowDraggers(false);
}

bool BDragger::AreDraggersDrawn()
{
	Draggers& draggers = TheDraggers();
	std::lock_guard<std::mutex> guard(draggers.lock);
	return draggers.drawn;
}

bool BDragger::InShelf() const
{
	return fShelf != NULL;
}

BView* BDragger::Target() const
{
	return fTarget;
}

BBitmap* BDragger::DragBitmap(BPoint* offset, drawing_mode* mode)
{
	return NULL;
}

bool BDragger::IsVisibilityChanging() const
{
	return fVisibilityChanging;
}
