/*
 * Builds the view tree and what hangs from it: attaching to a window, geometry, clipping, mouse
 * queries, invalidation and drawing state. A view's fields live in its ViewData, while the
 * window's WindowData holds the shared focus, update region and geometry value. A view's position
 * in window coordinates is summed up the parent chain by WindowOffset(), and ChainClip(),
 * Visible(), the coordinate conversions and Invalidate() all build on that sum. Changes to a tree
 * inside a window take the old area first, alter the data, call GeometryChanged() and then
 * invalidate, because the old area can't be computed afterwards. State setters store into the
 * current DrawState and, while a picture is being recorded, repeat the change there.
 */
#include <View.h>

#include <AppDefs.h>
#include <Cursor.h>
#include <Message.h>
#include <MessageQueue.h>
#include <Window.h>

#include "platform/interface/CursorAccess.h"
#include "platform/interface/PictureData.h"
#include "platform/interface/ViewData.h"
#include "platform/interface/WindowData.h"

#include <math.h>
#include <stdio.h>
#include <string.h>

#include <algorithm>

using kit::ViewData;
using kit::WindowData;

namespace kit {

namespace {

// Copies just the attributes whose bits are set in mask, so the others in own keep their values.
// SetFont() uses it for a partial mask and assigns the whole font otherwise.
void CopyFontParts(const BFont& font, uint32 mask, BFont* own)
{
	if (mask & B_FONT_FAMILY_AND_STYLE)
		own->SetFamilyAndStyle(font.FamilyAndStyle());
	if (mask & B_FONT_SIZE)
		own->SetSize(font.Size());
	if (mask & B_FONT_SHEAR)
		own->SetShear(font.Shear());
	if (mask & B_FONT_ROTATION)
		own->SetRotation(font.Rotation());
	if (mask & B_FONT_FALSE_BOLD_WIDTH)
		own->SetFalseBoldWidth(font.FalseBoldWidth());
	if (mask & B_FONT_SPACING)
		own->SetSpacing(font.Spacing());
	if (mask & B_FONT_ENCODING)
		own->SetEncoding(font.Encoding());
	if (mask & B_FONT_FACE)
		own->SetFace(font.Face());
	if (mask & B_FONT_FLAGS)
		own->SetFlags(font.Flags());
}

} // namespace

// One table is shared by the whole process and built on first use. Its entries may be null, so
// callers test an entry before calling through it.
InterfaceHooks& Hooks()
{
	static InterfaceHooks hooks;
	return hooks;
}

// Rounds to the nearest pixel with halves going up: 2.5 gives 3 and -0.5 gives 0. Using floor
// rather than a cast keeps the rounding direction the same on both sides of zero.
int32 PixelOf(double coordinate)
{
	// Far-away coordinates are clamped (cairo keeps 24.8 fixed point); no
	// pixel lies there.
	const double limit = 1 << 22;
	double pixel = floor(coordinate + 0.5);
	// The negated comparison also catches NaN, which compares false with everything and would
	// otherwise reach the integer cast, where its result is undefined.
	if (!(pixel > -limit))
		return -(1 << 22);
	if (pixel > limit)
		return 1 << 22;
	return (int32)pixel;
}

// All four edges are rounded alike and none is widened, because both rectangle types count the
// right and bottom pixel as inside: 0 to 9 covers ten pixels.
clipping_rect PixelRect(BRect rect)
{
	clipping_rect pixels;
	pixels.left = PixelOf(rect.left);
	pixels.top = PixelOf(rect.top);
	pixels.right = PixelOf(rect.right);
	pixels.bottom = PixelOf(rect.bottom);
	return pixels;
}

BRect ToBRect(const clipping_rect& rect)
{
	return BRect(rect.left, rect.top, rect.right, rect.bottom);
}

WindowData* ViewData::Owner() const
{
	return window != nullptr ? WindowData::Of(window) : nullptr;
}

// Returns what must be added to a point in this view to get window coordinates. Each level
// subtracts its scroll position and adds its frame's corner; the topmost view has no parent, so
// its frame is left out. A view at (10, 20) scrolled to (0, 5) under an unscrolled top view yields
// (10, 15).
BPoint ViewData::WindowOffset() const
{
	BPoint offset(0, 0);
	for (const ViewData* data = this; data != nullptr;
	     data = data->parent != nullptr ? ViewData::Of(data->parent) : nullptr) {
		offset -= data->scroll;
		if (data->parent != nullptr)
			offset += data->frame.LeftTop();
	}
	return offset;
}

// Intersects this view's bounds with those of every ancestor, in window pixels. Siblings, children
// and hide levels are ignored here, so callers can still get the area of a view that is hidden or
// about to go.
void ViewData::ChainClip(BRegion* region) const
{
	BPoint offset = WindowOffset();
	// Bounds start at the scroll position, which WindowOffset() subtracts again, so scrolling a
	// view doesn't move its own rectangle in the window.
	BRect bounds(scroll.x, scroll.y, scroll.x + frame.Width(), scroll.y + frame.Height());
	bounds.OffsetBy(offset);
	region->Set(PixelRect(bounds));
	for (const ViewData* data = parent != nullptr ? ViewData::Of(parent) : nullptr; data != nullptr;
	     data = data->parent != nullptr ? ViewData::Of(data->parent) : nullptr) {
		BPoint parentOffset = data->WindowOffset();
		BRect parentBounds(data->scroll.x, data->scroll.y, data->scroll.x + data->frame.Width(),
		                   data->scroll.y + data->frame.Height());
		parentBounds.OffsetBy(parentOffset);
		BRegion parentRegion;
		parentRegion.Set(PixelRect(parentBounds));
		region->IntersectWith(&parentRegion);
	}
}

// Later entries in a child list lie in front of earlier ones. At each level up to the top, this
// cuts out the frames of the siblings that follow, since a view in front of an ancestor also
// covers this view.
void ViewData::ExcludeFront(BRegion* region) const
{
	for (const ViewData* data = this; data->parent != nullptr && region->CountRects() > 0;
	     data = ViewData::Of(data->parent)) {
		const ViewData* parentData = ViewData::Of(data->parent);
		const std::vector<BView*>& siblings = parentData->children;
		auto at = std::find(siblings.begin(), siblings.end(), data->view);
		if (at == siblings.end())
			continue;
		// Sibling frames are in the parent's coordinates, so the parent's offset is the one that
		// applies, not this view's.
		BPoint offset = parentData->WindowOffset();
		for (auto later = at + 1; later != siblings.end(); ++later) {
			const ViewData* sibling = ViewData::Of(*later);
			if (sibling->hideLevel > 0)
				continue;
			region->Exclude(PixelRect(sibling->frame.OffsetByCopy(offset)));
		}
	}
}

PictureData* ViewData::Recording() const
{
	return pictures.empty() ? nullptr : PictureData::Of(pictures.back());
}

// Hiding is stored per view but takes effect on the whole subtree, so the ancestors have to be
// asked too.
bool ViewData::HiddenInTree() const
{
	for (const ViewData* data = this; data != nullptr;
	     data = data->parent != nullptr ? ViewData::Of(data->parent) : nullptr) {
		if (data->hideLevel > 0)
			return true;
	}
	return false;
}

// Returns the part of the view that can be drawn, in window pixels. The region is cached and
// rebuilt when the owner's geometry value differs from the one it was built for, so a change to
// frames, order, scroll or hiding must be followed by GeometryChanged(). The reference is to the
// cache itself and its content changes with the next rebuild.
const BRegion& ViewData::Visible()
{
	WindowData* owner = Owner();
	if (owner == nullptr) {
		fVisible.MakeEmpty();
		return fVisible;
	}
	if (fVisibleGeometry == owner->geometry)
		return fVisible;
	// The value is recorded before the early return below, so an empty result for a hidden view is
	// cached as well.
	fVisibleGeometry = owner->geometry;
	fVisible.MakeEmpty();
	if (!owner->Drawable() || HiddenInTree())
		return fVisible;
	ChainClip(&fVisible);
	ExcludeFront(&fVisible);
	// Without this flag a view may not paint over its children, so the frames of those not hidden
	// are cut out. SetFlags() signals a geometry change for this flag because of this step.
	if ((flags & B_DRAW_ON_CHILDREN) == 0) {
		BPoint offset = WindowOffset();
		for (BView* child : children) {
			ViewData* childData = ViewData::Of(child);
			if (childData->hideLevel > 0)
				continue;
			BRect frame = childData->frame;
			frame.OffsetBy(offset);
			fVisible.Exclude(PixelRect(frame));
		}
	}
	return fVisible;
}

void SetScrollBar(BView* view, orientation direction, BScrollBar* bar)
{
	ViewData* data = ViewData::Of(view);
	if (direction == B_HORIZONTAL)
		data->horizontalBar = bar;
	else
		data->verticalBar = bar;
}

} // namespace kit

namespace {

void AttachTree(BView* view, BWindow* window)
{
	// The view joins the window's handlers before its next handler is set, and the parent replaces
	// whatever AddHandler() chose, so unhandled messages climb the view tree.
	kit::ForEachView(view, [window](BView* v) {
		ViewData* data = ViewData::Of(v);
		data->window = window;
		window->AddHandler(v);
		if (data->parent != nullptr)
			v->SetNextHandler(data->parent);
	});
}

// Runs the hook on a parent before its children, the reverse of CallAllAttached().
void CallAttached(BView* view, WindowData* owner)
{
	view->AttachedToWindow();
	// A hook may add or remove views, so the loop runs over a copy of the list. Contains() then
	// checks each pointer before use, as an earlier hook may have removed or deleted that child.
	std::vector<BView*> children = ViewData::Of(view)->children;
	for (BView* child : children) {
		if (owner->Contains(child))
			CallAttached(child, owner);
	}
}

// Children come first, so when a view's AllAttached() runs, the hooks of the subtree below it have
// already run.
void CallAllAttached(BView* view, WindowData* owner)
{
	std::vector<BView*> children = ViewData::Of(view)->children;
	for (BView* child : children) {
		if (owner->Contains(child))
			CallAllAttached(child, owner);
	}
	view->AllAttached();
}

void CallDetached(BView* view)
{
	view->DetachedFromWindow();
	std::vector<BView*> children = ViewData::Of(view)->children;
	for (BView* child : children)
		CallDetached(child);
}

// Bottom-up counterpart of CallDetached(). RemoveChild() runs both passes before DetachTree(), so
// Window() still answers inside the hooks.
void CallAllDetached(BView* view)
{
	std::vector<BView*> children = ViewData::Of(view)->children;
	for (BView* child : children)
		CallAllDetached(child);
	view->AllDetached();
}

void DetachTree(BView* view, BWindow* window)
{
	WindowData* owner = WindowData::Of(window);
	// The owner forgets each view and the window drops it as a handler while the window pointer is
	// still set; clearing that pointer is the last step.
	kit::ForEachView(view, [window, owner](BView* v) {
		owner->Forget(v);
		window->RemoveHandler(v);
		ViewData::Of(v)->window = nullptr;
	});
}

// New position of one edge pair after the parent grew by delta.
void FollowEdges(uint32 first, uint32 second, uint32 nearRule, uint32 farRule, float delta,
                 float* low, float* high)
{
	// Tells how far an edge moves under one rule: the full delta when tied to the far side, half
	// of it when tied to the centre, and nothing when tied to the near side.
	auto shift = [&](uint32 rule) -> float {
		if (rule == farRule)
			return delta;
		if (rule == _VIEW_CENTER_)
			return delta / 2;
		return 0;
	};
	// A rule of 0 means not given. A missing first rule falls back to the near side, and a missing
	// second one copies the first edge's shift, which keeps the size. With delta 20, following the
	// far side alone moves both edges by 20, while following both sides moves just the high edge
	// and stretches the view.
	float lowShift = shift(first == 0 ? nearRule : first);
	float highShift = second == 0 ? lowShift : shift(second);
	*low += lowShift;
	*high += highShift;
}

} // namespace

// #pragma mark - construction

BView::BView(BRect frame, const char* name, uint32 resizingMode, uint32 flags)
    : BHandler(name), fData(new ViewData(this))
{
	// Frames are kept on whole pixels; MoveTo() and ResizeTo() round the same way.
	frame.left = floorf(frame.left + 0.5f);
	frame.top = floorf(frame.top + 0.5f);
	frame.right = floorf(frame.right + 0.5f);
	frame.bottom = floorf(frame.bottom + 0.5f);
	fData->frame = frame;
	fData->resizingMode = resizingMode;
	fData->flags = flags;
	// The global font can still be unset when a view is built early; the state then keeps the font
	// it was constructed with.
	if (be_plain_font != NULL)
		fData->state.font = *be_plain_font;
}

// Deletes the whole subtree, so a child that should survive must be removed first. Derived parts
// of this object are already destroyed here, so detach hooks reached through the parent's
// RemoveChild() run the BView versions for this view.
BView::~BView()
{
	if (fData->parent != nullptr)
		fData->parent->RemoveChild(this);
	while (!fData->children.empty()) {
		BView* child = fData->children.back();
		// Unlinking the child first shortens the list, which ends the loop, and clears its parent,
		// so the child's destructor doesn't call back into this view.
		RemoveChild(child);
		delete child;
	}
	delete fData;
}

// #pragma mark - hooks

void BView::AttachedToWindow() {}

void BView::AllAttached() {}

void BView::DetachedFromWindow() {}

void BView::AllDetached() {}

void BView::MessageReceived(BMessage* message)
{
	// A wheel message goes to the installed hook first and is passed on to BHandler when the hook
	// is absent or returns false.
	if (message->what == B_MOUSE_WHEEL_CHANGED && kit::Hooks().wheelScroll != nullptr &&
	    kit::Hooks().wheelScroll(this, message)) {
		return;
	}
	BHandler::MessageReceived(message);
}

void BView::Draw(BRect updateRect) {}

void BView::DrawAfterChildren(BRect updateRect) {}

void BView::MouseDown(BPoint where) {}

void BView::MouseUp(BPoint where) {}

void BView::MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage) {}

// Handles Tab and Escape for views that don't take these keys themselves. Tab moves the focus
// forward, or backward with Shift, and is ignored with Command or Control held.
void BView::KeyDown(const char* bytes, int32 numBytes)
{
	BWindow* window = Window();
	if (window == NULL || numBytes <= 0)
		return;
	if (bytes[0] == B_TAB) {
		int32 modifiers = 0;
		// The modifiers aren't passed as an argument, so they are read from the message being
		// dispatched and stay 0 if there is none.
		BMessage* message = window->CurrentMessage();
		if (message != NULL)
			message->FindInt32("modifiers", &modifiers);
		if ((modifiers & (B_COMMAND_KEY | B_CONTROL_KEY)) == 0)
			window->_Navigate((modifiers & B_SHIFT_KEY) == 0);
	} else if (bytes[0] == B_ESCAPE && (window->Flags() & B_CLOSE_ON_ESCAPE) != 0) {
		// Posting lets the quit request be handled from the queue after this key event has
		// finished, rather than from within it.
		window->PostMessage(B_QUIT_REQUESTED);
	}
}

void BView::KeyUp(const char* bytes, int32 numBytes) {}

void BView::Pulse() {}

void BView::FrameMoved(BPoint newPosition) {}

void BView::FrameResized(float newWidth, float newHeight) {}

void BView::WindowActivated(bool active) {}

void BView::TargetedByScrollView(BScrollView* scrollView) {}

// The default answer is the current size, so ResizeToPreferred() changes nothing unless a subclass
// answers otherwise. Either pointer may be NULL.
void BView::GetPreferredSize(float* width, float* height)
{
	if (width != NULL)
		*width = fData->frame.Width();
	if (height != NULL)
		*height = fData->frame.Height();
}

void BView::ResizeToPreferred()
{
	float width, height;
	GetPreferredSize(&width, &height);
	ResizeTo(width, height);
}

// #pragma mark - the view tree

void BView::AddChild(BView* child, BView* before)
{
	if (child == NULL || child == this)
		return;
	if (ViewData::Of(child)->parent != nullptr) {
		fprintf(stderr, "AddChild(): the view \"%s\" already has a parent\n",
		        child->Name() != NULL ? child->Name() : "");
		return;
	}
	auto& children = fData->children;
	// If before is NULL or not a child of this view, the search ends at end() and the child is
	// appended, which puts it in front of its siblings.
	auto position = std::find(children.begin(), children.end(), before);
	children.insert(position, child);
	ViewData::Of(child)->parent = this;

	WindowData* owner = fData->Owner();
	// A view added to a detached parent is just linked. It gets its window and its hooks when an
	// ancestor is added to a window.
	if (owner == nullptr)
		return;
	// Comes before the hooks, so a hook that asks for the clipping region gets one computed for
	// the new tree.
	owner->GeometryChanged();
	AttachTree(child, fData->window);
	CallAttached(child, owner);
	// AttachedToWindow() may have removed or even deleted the child, so membership is checked
	// again before each further use.
	if (owner->Contains(child))
		CallAllAttached(child, owner);
	if (owner->Contains(child))
		child->Invalidate();
}

// Unlinks the child without deleting it, so the caller owns it afterwards. Returns false if the
// view isn't a direct child of this one.
bool BView::RemoveChild(BView* child)
{
	if (child == NULL || ViewData::Of(child)->parent != this)
		return false;
	WindowData* owner = fData->Owner();
	if (owner != nullptr) {
		BRegion area;
		// The area has to be taken while the child still has its parent and offsets; it is
		// invalidated after the child has left the window.
		ViewData::Of(child)->ChainClip(&area);
		CallDetached(child);
		CallAllDetached(child);
		DetachTree(child, fData->window);
		owner->GeometryChanged();
		owner->Invalidate(area);
	}
	auto& children = fData->children;
	children.erase(std::remove(children.begin(), children.end(), child), children.end());
	ViewData::Of(child)->parent = nullptr;
	child->SetNextHandler(NULL);
	return true;
}

bool BView::RemoveSelf()
{
	if (fData->parent == nullptr)
		return false;
	return fData->parent->RemoveChild(this);
}

int32 BView::CountChildren() const
{
	return (int32)fData->children.size();
}

BView* BView::ChildAt(int32 index) const
{
	if (index < 0 || index >= (int32)fData->children.size())
		return NULL;
	return fData->children[index];
}

// Steps towards the front, since later children lie above earlier ones. Returns NULL for a view
// without a parent and for the last child.
BView* BView::NextSibling() const
{
	if (fData->parent == nullptr)
		return NULL;
	const auto& siblings = ViewData::Of(fData->parent)->children;
	auto it = std::find(siblings.begin(), siblings.end(), this);
	if (it == siblings.end() || ++it == siblings.end())
		return NULL;
	return *it;
}

BView* BView::PreviousSibling() const
{
	if (fData->parent == nullptr)
		return NULL;
	const auto& siblings = ViewData::Of(fData->parent)->children;
	auto it = std::find(siblings.begin(), siblings.end(), this);
	if (it == siblings.end() || it == siblings.begin())
		return NULL;
	return *(it - 1);
}

// The window's own top view is kept from callers: a view placed directly in a window reports NULL,
// although internally its parent is the top view.
BView* BView::Parent() const
{
	BView* parent = fData->parent;
	if (parent != nullptr && fData->window != nullptr &&
	    WindowData::Of(fData->window)->top == parent) {
		return NULL;
	}
	return parent;
}

// Searches depth first, starting with this view itself, so with duplicate names the first match in
// child order wins.
BView* BView::FindView(const char* name) const
{
	if (name == NULL)
		return NULL;
	if (Name() != NULL && strcmp(Name(), name) == 0)
		return const_cast<BView*>(this);
	for (BView* child : fData->children) {
		BView* found = child->FindView(name);
		if (found != NULL)
			return found;
	}
	return NULL;
}

BWindow* BView::Window() const
{
	return fData->window;
}

// #pragma mark - geometry

BRect BView::Bounds() const
{
	return BRect(fData->scroll.x, fData->scroll.y, fData->scroll.x + fData->frame.Width(),
	             fData->scroll.y + fData->frame.Height());
}

BRect BView::Frame() const
{
	return fData->frame;
}

BPoint BView::LeftTop() const
{
	return fData->scroll;
}

void BView::MoveBy(float dx, float dy)
{
	MoveTo(fData->frame.left + dx, fData->frame.top + dy);
}

void BView::MoveTo(BPoint where)
{
	MoveTo(where.x, where.y);
}

void BView::MoveTo(float x, float y)
{
	// Rounding happens before the comparison, so a move that ends on the same pixel causes no
	// redraw and no frame event.
	x = floorf(x + 0.5f);
	y = floorf(y + 0.5f);
	if (x == fData->frame.left && y == fData->frame.top)
		return;
	WindowData* owner = fData->Owner();
	BRegion old;
	// The old area depends on the frame, so it is computed before the frame changes. Both areas
	// are invalidated below: the old one to uncover what lay beneath, the new one to draw the
	// view.
	if (owner != nullptr)
		fData->ChainClip(&old);
	fData->frame.OffsetTo(x, y);
	if (owner == nullptr)
		return;
	owner->GeometryChanged();
	BRegion now;
	fData->ChainClip(&now);
	owner->Invalidate(old);
	owner->Invalidate(now);
	if (fData->flags & B_FRAME_EVENTS)
		owner->FrameEvent(this, 1);
}

void BView::ResizeBy(float dx, float dy)
{
	ResizeTo(fData->frame.Width() + dx, fData->frame.Height() + dy);
}

// Width and height are edge distances, so a width of 99 covers 100 pixels. The frame changes
// first, then the children follow recursively, and the window is told last.
void BView::ResizeTo(float width, float height)
{
	width = floorf(width + 0.5f);
	height = floorf(height + 0.5f);
	float dx = width - fData->frame.Width();
	float dy = height - fData->frame.Height();
	if (dx == 0 && dy == 0)
		return;
	WindowData* owner = fData->Owner();
	BRegion old;
	if (owner != nullptr)
		fData->ChainClip(&old);
	fData->frame.right = fData->frame.left + width;
	fData->frame.bottom = fData->frame.top + height;

	// Children follow the edges their resizing mode names.
	std::vector<BView*> children = fData->children;
	for (BView* child : children) {
		ViewData* data = ViewData::Of(child);
		uint32 mode = data->resizingMode;
		BRect frame = data->frame;
		float left = frame.left, right = frame.right, top = frame.top, bottom = frame.bottom;
		// The mode packs four rules of four bits each: top, left, bottom and right from the
		// highest down. If the parent grows from 100 to 120 and a child spanning 10 to 90 follows
		// both sides, it keeps left at 10 and gets right at 110.
		FollowEdges((mode >> 8) & 0xf, mode & 0xf, _VIEW_LEFT_, _VIEW_RIGHT_, dx, &left, &right);
		FollowEdges((mode >> 12) & 0xf, (mode >> 4) & 0xf, _VIEW_TOP_, _VIEW_BOTTOM_, dy, &top,
		            &bottom);
		// Both edges are computed before any rounding. A centred child shifted by 10.5 is rounded
		// by MoveTo(), but the difference passed to ResizeTo() is still its old width.
		child->MoveTo(left, top);
		child->ResizeTo(right - left, bottom - top);
	}

	if (owner == nullptr)
		return;
	owner->GeometryChanged();
	BRegion now;
	fData->ChainClip(&now);
	if (fData->flags & B_FULL_UPDATE_ON_RESIZE) {
		owner->Invalidate(old);
		owner->Invalidate(now);
	} else {
		// Only what was not shown before.
		BRegion exposed(now);
		// Pixels in both areas are kept. When a view grows, exposed is the new strip and gone is
		// empty; when it shrinks, the reverse holds.
		exposed.Exclude(&old);
		BRegion gone(old);
		gone.Exclude(&now);
		owner->Invalidate(exposed);
		owner->Invalidate(gone);
	}
	if (fData->flags & B_FRAME_EVENTS)
		owner->FrameEvent(this, 2);
}

void BView::ScrollBy(float dx, float dy)
{
	ScrollTo(BPoint(fData->scroll.x + dx, fData->scroll.y + dy));
}

void BView::ScrollTo(BPoint where)
{
	// Besides saving work, this ends the recursion when a scroll hook calls back with the position
	// just set.
	if (where == fData->scroll)
		return;
	BPoint old = fData->scroll;
	fData->scroll = where;
	WindowData* owner = fData->Owner();
	if (kit::Hooks().scrolled != nullptr)
		kit::Hooks().scrolled(this, where);
	// The hook may have scrolled the view again, for instance to a limited position. The nested
	// call has then done the updating for the final position, so this one stops.
	if (owner == nullptr || fData->scroll != where)
		return;
	owner->GeometryChanged();
	// What stays in view moves with the content; the rest is drawn anew.
	BPoint shift = old - where;
	// The area leaves out whatever lies in front of the view, so those pixels aren't dragged along
	// with the content.
	BRegion area;
	fData->ChainClip(&area);
	fData->ExcludeFront(&area);
	// Existing pixels can be moved by whole pixels only, and a hidden view has none to move.
	// Scrolling from y 0 to 30 gives a shift of -30, so the content moves up. If the move isn't
	// possible, the whole view is invalidated.
	if (shift.x == floorf(shift.x) && shift.y == floorf(shift.y) && !fData->HiddenInTree() &&
	    owner->ScrollPixels(area, (int32)shift.x, (int32)shift.y)) {
		return;
	}
	Invalidate();
}

BScrollBar* BView::ScrollBar(orientation direction) const
{
	return direction == B_HORIZONTAL ? fData->horizontalBar : fData->verticalBar;
}

uint32 BView::ResizingMode() const
{
	return fData->resizingMode;
}

void BView::SetResizingMode(uint32 mode)
{
	fData->resizingMode = mode;
}

uint32 BView::Flags() const
{
	return fData->flags;
}

void BView::SetFlags(uint32 flags)
{
	// XOR leaves the bits that differ, so setting the same flags again doesn't discard the cached
	// regions.
	uint32 changed = flags ^ fData->flags;
	fData->flags = flags;
	WindowData* owner = fData->Owner();
	if (owner != nullptr && (changed & B_DRAW_ON_CHILDREN))
		owner->GeometryChanged();
}

// Undoes one Hide(). The calls nest, so a view hidden twice reappears with the second Show().
void BView::Show()
{
	if (--fData->hideLevel == 0) {
		WindowData* owner = fData->Owner();
		if (owner != nullptr) {
			owner->GeometryChanged();
			Invalidate();
		}
	}
}

void BView::Hide()
{
	if (fData->hideLevel++ == 0) {
		WindowData* owner = fData->Owner();
		if (owner != nullptr) {
			BRegion area;
			// Taken at the first Hide() only; what lies behind the view must be drawn there. The
			// area doesn't depend on the hide level, so it is valid even though the level has
			// already risen.
			fData->ChainClip(&area);
			owner->GeometryChanged();
			owner->Invalidate(area);
			// A hidden view must not keep receiving keys, so the focus is dropped if it is on this
			// view or on one inside it.
			if (owner->focus != nullptr) {
				bool inside = false;
				kit::ForEachView(this, [&](BView* v) {
					if (v == owner->focus)
						inside = true;
				});
				if (inside)
					owner->focus->MakeFocus(false);
			}
		}
	}
}

// Looks upward and stops at lookingFrom, whose own hide level still counts because it is tested
// first. The window's state matters only when lookingFrom is NULL, so a view can be shown relative
// to an ancestor while its window is hidden.
bool BView::IsHidden(const BView* lookingFrom) const
{
	if (fData->hideLevel > 0)
		return true;
	if (lookingFrom == this)
		return false;
	if (fData->parent != nullptr)
		return fData->parent->IsHidden(lookingFrom);
	if (fData->window != nullptr && lookingFrom == NULL)
		return fData->window->IsHidden();
	return false;
}

bool BView::IsHidden() const
{
	return IsHidden(NULL);
}

bool BView::IsFocus() const
{
	return fData->window != nullptr && WindowData::Of(fData->window)->focus == this;
}

// At most one view per window has the focus. The previous one is told to give it up before the new
// one is recorded, so its override runs while it is still the focus. Views drawing into a bitmap
// have no focus.
void BView::MakeFocus(bool focus)
{
	WindowData* owner = fData->Owner();
	if (owner == nullptr || owner->bitmap != nullptr)
		return;
	if (focus) {
		BView* old = owner->focus;
		if (old == this)
			return;
		if (old != nullptr)
			old->MakeFocus(false);
		owner->focus = this;
		// The preferred handler follows the focus, so messages aimed at the window's preferred
		// handler reach the focused view.
		fData->window->SetPreferredHandler(this);
	} else if (owner->focus == this) {
		owner->focus = nullptr;
		fData->window->SetPreferredHandler(NULL);
	}
}

// #pragma mark - coordinates

void BView::ConvertToParent(BPoint* point) const
{
	*point += fData->frame.LeftTop() - fData->scroll;
}

// Adds the frame's corner and takes off the scroll position, the step WindowOffset() repeats for
// each level. With a frame at (10, 20) and scroll (0, 5), the point (3, 7) becomes (13, 22).
BPoint BView::ConvertToParent(BPoint point) const
{
	ConvertToParent(&point);
	return point;
}

void BView::ConvertFromParent(BPoint* point) const
{
	*point -= fData->frame.LeftTop() - fData->scroll;
}

BPoint BView::ConvertFromParent(BPoint point) const
{
	ConvertFromParent(&point);
	return point;
}

void BView::ConvertToParent(BRect* rect) const
{
	rect->OffsetBy(fData->frame.LeftTop() - fData->scroll);
}

BRect BView::ConvertToParent(BRect rect) const
{
	ConvertToParent(&rect);
	return rect;
}

void BView::ConvertFromParent(BRect* rect) const
{
	rect->OffsetBy(fData->scroll - fData->frame.LeftTop());
}

BRect BView::ConvertFromParent(BRect rect) const
{
	ConvertFromParent(&rect);
	return rect;
}

// Goes through window coordinates. Without a window the result is relative to the topmost
// ancestor.
void BView::ConvertToScreen(BPoint* point) const
{
	*point += fData->WindowOffset();
	if (fData->window != nullptr)
		fData->window->ConvertToScreen(point);
}

BPoint BView::ConvertToScreen(BPoint point) const
{
	ConvertToScreen(&point);
	return point;
}

void BView::ConvertFromScreen(BPoint* point) const
{
	if (fData->window != nullptr)
		fData->window->ConvertFromScreen(point);
	*point -= fData->WindowOffset();
}

BPoint BView::ConvertFromScreen(BPoint point) const
{
	ConvertFromScreen(&point);
	return point;
}

void BView::ConvertToScreen(BRect* rect) const
{
	// Only the corner is converted and the rectangle is moved there, so its size stays exactly the
	// same.
	BPoint leftTop = rect->LeftTop();
	ConvertToScreen(&leftTop);
	rect->OffsetTo(leftTop);
}

BRect BView::ConvertToScreen(BRect rect) const
{
	ConvertToScreen(&rect);
	return rect;
}

void BView::ConvertFromScreen(BRect* rect) const
{
	BPoint leftTop = rect->LeftTop();
	ConvertFromScreen(&leftTop);
	rect->OffsetTo(leftTop);
}

BRect BView::ConvertFromScreen(BRect rect) const
{
	ConvertFromScreen(&rect);
	return rect;
}

// #pragma mark - input

void BView::GetMouse(BPoint* location, uint32* buttons, bool checkMessageQueue)
{
	WindowData* owner = fData->Owner();
	BPoint where(0, 0);
	uint32 pressed = 0;
	if (owner == nullptr) {
		if (location != NULL)
			*location = where;
		if (buttons != NULL)
			*buttons = 0;
		return;
	}
	bool found = false;
	BWindow* window = fData->window;
	// Only the window's own thread may take messages from the queue here; other threads get the
	// current pointer state instead.
	if (checkMessageQueue && find_thread(NULL) == window->Thread()) {
		BMessageQueue* queue = window->MessageQueue();
		if (queue != NULL && queue->Lock()) {
			for (int32 i = 0;; i++) {
				BMessage* message = queue->FindMessage(i);
				if (message == NULL)
					break;
				// The first move or release in the queue decides. Repeated calls thus replay
				// queued moves in order, and once a release is in front, each call reports no
				// buttons until that release has been dispatched.
				if (message->what != B_MOUSE_MOVED && message->what != B_MOUSE_UP)
					continue;
				int32 value = 0;
				message->FindPoint("where", &where);
				message->FindInt32("buttons", &value);
				pressed = message->what == B_MOUSE_UP ? 0 : (uint32)value;
				found = true;
				// Moves are consumed; a release stays for MouseUp.
				if (message->what == B_MOUSE_MOVED) {
					// A message taken off the queue belongs to the caller, hence the delete. The
					// loop ends right after, so the shifted indexes don't matter.
					queue->RemoveMessage(message);
					delete message;
				}
				break;
			}
			queue->Unlock();
		}
	}
	if (!found) {
		if (owner->native) {
			float x = 0, y = 0;
			owner->native->GetPointer(&x, &y, &pressed);
			where.Set(x, y);
		} else {
			where = owner->lastWhere;
			pressed = owner->lastButtons;
		}
	}
	// All sources give window coordinates, so the view's offset is taken off once here.
	if (location != NULL)
		*location = where - fData->WindowOffset();
	if (buttons != NULL)
		*buttons = pressed;
}

status_t BView::SetEventMask(uint32 mask, uint32 options)
{
	fData->eventMask = mask;
	fData->eventOptions = options;
	return B_OK;
}

uint32 BView::EventMask()
{
	return fData->eventMask;
}

status_t BView::SetMouseEventMask(uint32 mask, uint32 options)
{
	if (fData->window == nullptr)
		return B_ERROR;
	fData->mouseMask = mask;
	fData->mouseOptions = options;
	return B_OK;
}

void BView::SetViewCursor(const BCursor* cursor, bool sync)
{
	fData->cursor = cursor;
	WindowData* owner = fData->Owner();
	// The shape changes at once only if the pointer was last seen over this view.
	if (cursor != NULL && owner != nullptr && owner->lastMouseView == this && owner->native)
		owner->native->SetCursor(kit::CursorAccess::ShapeOf(*cursor));
}

// #pragma mark - updates

void BView::Invalidate()
{
	Invalidate(Bounds());
}

// The rectangle is in view coordinates. It is moved to window pixels and cut to the visible chain,
// so parts outside an ancestor never become dirty. Views in a bitmap or without a window ignore
// the call.
void BView::Invalidate(BRect rect)
{
	WindowData* owner = fData->Owner();
	if (owner == nullptr || owner->bitmap != nullptr || !rect.IsValid())
		return;
	rect.OffsetBy(fData->WindowOffset());
	BRegion area;
	area.Set(kit::PixelRect(rect));
	BRegion chain;
	fData->ChainClip(&chain);
	area.IntersectWith(&chain);
	owner->Invalidate(area);
}

void BView::Invalidate(const BRegion* region)
{
	WindowData* owner = fData->Owner();
	if (owner == nullptr || owner->bitmap != nullptr || region == NULL)
		return;
	BRegion area(*region);
	BPoint offset = fData->WindowOffset();
	// A region holds whole pixels, so the offset is rounded with PixelOf(), as it is for
	// rectangles.
	area.OffsetBy(kit::PixelOf(offset.x), kit::PixelOf(offset.y));
	BRegion chain;
	fData->ChainClip(&chain);
	area.IntersectWith(&chain);
	owner->Invalidate(area);
}

void BView::Sync() const
{
	WindowData* owner = fData->Owner();
	if (owner != nullptr)
		owner->FlushDirty();
}

void BView::Flush() const
{
	Sync();
}

// #pragma mark - drawing state

void BView::PushState()
{
	// Saves a copy and leaves the current state as it is. Nothing is recorded for a push, which is
	// why PopState() has to write out the restored values.
	fData->stateStack.push_back(fData->state);
}

void BView::PopState()
{
	// A pop without a matching push is ignored.
	if (fData->stateStack.empty())
		return;
	fData->state = fData->stateStack.back();
	fData->stateStack.pop_back();
	// A picture being recorded still holds the values set since the push, so the restored ones are
	// sent to it one by one.
	if (kit::PictureData* picture = fData->Recording()) {
		const kit::DrawState& state = fData->state;
		picture->SetHighColor(state.high);
		picture->SetLowColor(state.low);
		picture->SetDrawingMode(state.mode);
		picture->SetPenSize(state.penSize);
		picture->SetFont(state.font);
		picture->MovePenTo(state.pen);
		picture->SetOrigin(state.origin);
		picture->SetScale(state.scale);
		picture->SetLineMode(state.cap, state.join, state.miterLimit);
		picture->SetBlendingMode(state.sourceAlpha, state.alphaFunction);
		picture->ClipRegion(state.clipped ? &state.clip : nullptr);
	}
}

void BView::SetOrigin(BPoint origin)
{
	fData->state.origin = origin;
	if (kit::PictureData* picture = fData->Recording())
		picture->SetOrigin(origin);
}

void BView::SetOrigin(float x, float y)
{
	SetOrigin(BPoint(x, y));
}

BPoint BView::Origin() const
{
	return fData->state.origin;
}

void BView::SetScale(float scale)
{
	// Zero and negative factors are ignored and the previous scale stays.
	if (scale <= 0)
		return;
	fData->state.scale = scale;
	if (kit::PictureData* picture = fData->Recording())
		picture->SetScale(scale);
}

float BView::Scale() const
{
	return fData->state.scale;
}

void BView::SetHighColor(rgb_color color)
{
	fData->state.high = color;
	if (kit::PictureData* picture = fData->Recording())
		picture->SetHighColor(color);
}

void BView::SetHighColor(uchar red, uchar green, uchar blue, uchar alpha)
{
	SetHighColor(make_color(red, green, blue, alpha));
}

rgb_color BView::HighColor() const
{
	return fData->state.high;
}

void BView::SetLowColor(rgb_color color)
{
	fData->state.low = color;
	if (kit::PictureData* picture = fData->Recording())
		picture->SetLowColor(color);
}

void BView::SetLowColor(uchar red, uchar green, uchar blue, uchar alpha)
{
	SetLowColor(make_color(red, green, blue, alpha));
}

rgb_color BView::LowColor() const
{
	return fData->state.low;
}

// The view colour lies outside DrawState, so PushState() and PopState() don't affect it and it
// isn't recorded. Setting it doesn't cause a redraw; call Invalidate() to see it.
void BView::SetViewColor(rgb_color color)
{
	fData->viewColor = color;
}

void BView::SetViewColor(uchar red, uchar green, uchar blue, uchar alpha)
{
	SetViewColor(make_color(red, green, blue, alpha));
}

rgb_color BView::ViewColor() const
{
	return fData->viewColor;
}

void BView::SetViewBitmap(const BBitmap* bitmap, uint32 followFlags, uint32 options)
{
	if (bitmap == NULL || bitmap->InitCheck() != B_OK) {
		ClearViewBitmap();
		return;
	}
	// The view builds its own bitmap from the argument and releases the one it held. A NULL or
	// failed bitmap clears the background instead.
	fData->viewBitmap.reset(new BBitmap(bitmap));
	fData->viewBitmapOptions = options;
	Invalidate();
}

void BView::ClearViewBitmap()
{
	if (!fData->viewBitmap)
		return;
	fData->viewBitmap.reset();
	Invalidate();
}

void BView::SetDrawingMode(drawing_mode mode)
{
	fData->state.mode = mode;
	if (kit::PictureData* picture = fData->Recording())
		picture->SetDrawingMode(mode);
}

drawing_mode BView::DrawingMode() const
{
	return fData->state.mode;
}

void BView::SetBlendingMode(source_alpha srcAlpha, alpha_function alphaFunc)
{
	fData->state.sourceAlpha = srcAlpha;
	fData->state.alphaFunction = alphaFunc;
	if (kit::PictureData* picture = fData->Recording())
		picture->SetBlendingMode(srcAlpha, alphaFunc);
}

void BView::GetBlendingMode(source_alpha* srcAlpha, alpha_function* alphaFunc) const
{
	if (srcAlpha != NULL)
		*srcAlpha = fData->state.sourceAlpha;
	if (alphaFunc != NULL)
		*alphaFunc = fData->state.alphaFunction;
}

void BView::SetPenSize(float size)
{
	// Negative sizes become 0, and the picture is given this corrected value rather than the
	// argument.
	fData->state.penSize = size < 0 ? 0 : size;
	if (kit::PictureData* picture = fData->Recording())
		picture->SetPenSize(fData->state.penSize);
}

float BView::PenSize() const
{
	return fData->state.penSize;
}

void BView::MovePenTo(BPoint point)
{
	fData->state.pen = point;
	if (kit::PictureData* picture = fData->Recording())
		picture->MovePenTo(point);
}

void BView::MovePenTo(float x, float y)
{
	MovePenTo(BPoint(x, y));
}

void BView::MovePenBy(float x, float y)
{
	MovePenTo(fData->state.pen + BPoint(x, y));
}

BPoint BView::PenLocation() const
{
	return fData->state.pen;
}

void BView::SetLineMode(cap_mode lineCap, join_mode lineJoin, float miterLimit)
{
	fData->state.cap = lineCap;
	fData->state.join = lineJoin;
	fData->state.miterLimit = miterLimit;
	if (kit::PictureData* picture = fData->Recording())
		picture->SetLineMode(lineCap, lineJoin, miterLimit);
}

join_mode BView::LineJoinMode() const
{
	return fData->state.join;
}

cap_mode BView::LineCapMode() const
{
	return fData->state.cap;
}

float BView::LineMiterLimit() const
{
	return fData->state.miterLimit;
}

void BView::SetFont(const BFont* font, uint32 mask)
{
	if (font == NULL)
		return;
	BFont& own = fData->state.font;
	if ((mask & B_FONT_ALL) == B_FONT_ALL)
		own = *font;
	else
		kit::CopyFontParts(*font, mask, &own);
	// Records the merged font, so a partial mask doesn't lose the attributes it left alone.
	if (kit::PictureData* picture = fData->Recording())
		picture->SetFont(own);
}

void BView::GetFont(BFont* font) const
{
	if (font != NULL)
		*font = fData->state.font;
}

void BView::SetFontSize(float size)
{
	fData->state.font.SetSize(size);
	if (kit::PictureData* picture = fData->Recording())
		picture->SetFontSize(fData->state.font.Size());
}

void BView::ForceFontAliasing(bool enable)
{
	fData->state.fontAliasing = enable;
}

void BView::GetFontHeight(font_height* height) const
{
	fData->state.font.GetHeight(height);
}

float BView::StringWidth(const char* string) const
{
	return string != NULL ? fData->state.font.StringWidth(string) : 0;
}

float BView::StringWidth(const char* string, int32 length) const
{
	return string != NULL ? fData->state.font.StringWidth(string, length) : 0;
}

// #pragma mark - clipping

void BView::ConstrainClippingRegion(BRegion* region)
{
	// The flag separates no clipping from an empty region: NULL lifts the restriction, whereas an
	// empty region lets nothing be drawn. The region is in view coordinates.
	if (region == NULL) {
		fData->state.clipped = false;
		fData->state.clip.MakeEmpty();
	} else {
		fData->state.clipped = true;
		fData->state.clip = *region;
	}
	if (kit::PictureData* picture = fData->Recording())
		picture->ClipRegion(region);
}

// Works in window pixels and moves the result back to view coordinates at the end. With an offset
// of (10, 15), a constraint starting at (0, 0) is intersected at (10, 15) and returned at (0, 0)
// again. A detached view gets an empty region.
void BView::GetClippingRegion(BRegion* region) const
{
	if (region == NULL)
		return;
	region->MakeEmpty();
	WindowData* owner = fData->Owner();
	if (owner == nullptr)
		return;
	*region = fData->Visible();
	BPoint offset = fData->WindowOffset();
	int32 dx = kit::PixelOf(offset.x);
	int32 dy = kit::PixelOf(offset.y);
	if (fData->state.clipped) {
		BRegion constrained(fData->state.clip);
		constrained.OffsetBy(dx, dy);
		region->IntersectWith(&constrained);
	}
	// During an update only the part being updated may be drawn, so the result shrinks further.
	if (owner->inUpdate)
		region->IntersectWith(&owner->updateClip);
	region->OffsetBy(-dx, -dy);
}
