/*
 * Surrounds a target view with an optional border and up to two scroll bars. The constructor sizes
 * the view around the target, makes the target the first child and adds the bars after it, and
 * LayoutBars places them from the current bounds. SetBorder and SetTarget later rearrange the same
 * children. The bars scroll the target themselves, and each must be destroyed before the target
 * because its destructor calls into it.
 */
#include <ScrollView.h>

#include <Window.h>

#include "platform/interface/ControlLook.h"

namespace {

float BorderWidth(border_style border)
{
	return border == B_FANCY_BORDER ? 2 : (border == B_PLAIN_BORDER ? 1 : 0);
}

} // namespace

// Runs before the base class is constructed, so it works from its arguments alone. With a fancy
// border and a vertical bar 14 wide, a target at (10, 10, 110, 60) gives (8, 8, 126, 62).
BRect BScrollView::FrameFor(BView* target, bool horizontal, bool vertical, border_style border)
{
	BRect frame = target != NULL ? target->Frame() : BRect(0, 0, 16, 16);
	float b = BorderWidth(border);
	frame.InsetBy(-b, -b);
	if (vertical)
		frame.right += B_V_SCROLL_BAR_WIDTH;
	if (horizontal)
		frame.bottom += B_H_SCROLL_BAR_HEIGHT;
	return frame;
}

BScrollView::BScrollView(const char* name, BView* target, uint32 resizingMode, uint32 flags,
                         bool horizontal, bool vertical, border_style border)
    : BView(FrameFor(target, horizontal, vertical, border), name, resizingMode,
            flags | B_WILL_DRAW | B_FRAME_EVENTS),
      fTarget(target), fHorizontal(NULL), fVertical(NULL), fBorder(border), fHighlighted(false)
{
	SetViewColor(kit::look::Panel());
	if (target != NULL) {
		float b = BorderWidth(border);
		// The target's position now counts from this view's corner, just inside the border.
		target->MoveTo(b, b);
		AddChild(target);
	}
	// A placeholder: LayoutBars sets the real frames before the bars are added as children. From
	// then on their own resizing modes keep them at the edges.
	BRect rect(0, 0, B_V_SCROLL_BAR_WIDTH, 16);
	if (vertical)
		fVertical = new BScrollBar(rect, "_VSB_", target, 0, 1000, B_VERTICAL);
	if (horizontal)
		fHorizontal = new BScrollBar(rect, "_HSB_", target, 0, 1000, B_HORIZONTAL);
	LayoutBars();
	if (fVertical != NULL)
		AddChild(fVertical);
	if (fHorizontal != NULL)
		AddChild(fHorizontal);
	// Called last, when the bars already exist and are registered with the target.
	if (target != NULL)
		target->TargetedByScrollView(this);
}

BScrollView::~BScrollView()
{
	// The bars go first, while the target still exists.
	if (fVertical != NULL) {
		// Detached before deletion so that the base class does not find the bar among its children
		// and delete it again.
		fVertical->RemoveSelf();
		delete fVertical;
	}
	if (fHorizontal != NULL) {
		fHorizontal->RemoveSelf();
		delete fHorizontal;
	}
}

float BScrollView::BorderSize() const
{
	return BorderWidth(fBorder);
}

void BScrollView::LayoutBars()
{
	BRect bounds = Bounds();
	float W = bounds.right, H = bounds.bottom;
	float b = BorderSize();
	// With a border, the bars shift outwards by one pixel to cover its innermost line. For bounds
	// of 200 by 100, a fancy border and two bars 14 thick, the vertical bar is (185, 1, 199, 84)
	// and the horizontal one (1, 85, 184, 99), which leaves the corner (185, 85, 199, 99) for
	// Draw.
	float o = b > 0 ? 1 : 0;
	bool both = fVertical != NULL && fHorizontal != NULL;
	if (fVertical != NULL) {
		BRect frame(W - b + o - B_V_SCROLL_BAR_WIDTH, b - o, W - b + o,
		            H - b + o - (both ? B_H_SCROLL_BAR_HEIGHT + 1 : 0));
		fVertical->MoveTo(frame.LeftTop());
		fVertical->ResizeTo(frame.Width(), frame.Height());
	}
	if (fHorizontal != NULL) {
		BRect frame(b - o, H - b + o - B_H_SCROLL_BAR_HEIGHT,
		            W - b + o - (both ? B_V_SCROLL_BAR_WIDTH + 1 : 0), H - b + o);
		fHorizontal->MoveTo(frame.LeftTop());
		fHorizontal->ResizeTo(frame.Width(), frame.Height());
	}
}

void BScrollView::Draw(BRect updateRect)
{
	BRect bounds = Bounds();
	rgb_color base = ViewColor();
	if (fBorder == B_FANCY_BORDER) {
		kit::look::DrawFancyBorder(this, bounds, base);
		// The highlight recolours the inner of the fancy border's two pixels. A plain border has
		// one pixel, which is replaced.
		if (fHighlighted) {
			SetHighColor(keyboard_navigation_color());
			StrokeRect(bounds.InsetByCopy(1, 1));
		}
	} else if (fBorder == B_PLAIN_BORDER) {
		if (fHighlighted) {
			SetHighColor(keyboard_navigation_color());
			StrokeRect(bounds);
		} else {
			kit::look::DrawPlainBorder(this, bounds, base);
		}
	}
	if (fVertical != NULL && fHorizontal != NULL) {
		// The corner between the two bars.
		BRect corner(fVertical->Frame().left, fHorizontal->Frame().top, fVertical->Frame().right,
		             fHorizontal->Frame().bottom);
		SetHighColor(base);
		FillRect(corner);
		SetHighColor(tint_color(base, B_DARKEN_2_TINT));
		StrokeRect(corner);
	}
}

void BScrollView::AttachedToWindow() {}

void BScrollView::WindowActivated(bool active)
{
	if (fHighlighted)
		Invalidate();
}

void BScrollView::FrameResized(float width, float height)
{
	// The border and the corner follow the new edges.
	Invalidate();
}

void BScrollView::MessageReceived(BMessage* message)
{
	BView::MessageReceived(message);
}

void BScrollView::GetPreferredSize(float* width, float* height)
{
	BRect frame = FrameFor(fTarget, fHorizontal != NULL, fVertical != NULL, fBorder);
	if (fTarget != NULL) {
		float targetWidth, targetHeight;
		fTarget->GetPreferredSize(&targetWidth, &targetHeight);
		// The bracket is the room taken by borders and bars. With 2 pixels of border on each side
		// and a bar of 14 it is 18, so a target that wants 300 gives 318.
		frame.right = frame.left + targetWidth + (frame.Width() - fTarget->Frame().Width());
		frame.bottom = frame.top + targetHeight + (frame.Height() - fTarget->Frame().Height());
	}
	if (width != NULL)
		*width = frame.Width();
	if (height != NULL)
		*height = frame.Height();
}

void BScrollView::ResizeToPreferred()
{
	float width, height;
	GetPreferredSize(&width, &height);
	ResizeTo(width, height);
}

BScrollBar* BScrollView::ScrollBar(orientation direction) const
{
	return direction == B_HORIZONTAL ? fHorizontal : fVertical;
}

void BScrollView::SetBorder(border_style border)
{
	if (border == fBorder)
		return;
	float delta = BorderWidth(border) - BorderWidth(fBorder);
	fBorder = border;
	if (fTarget != NULL) {
		fTarget->MoveBy(delta, delta);
		// The target shrinks by twice the shift, so the outer frame stays put. Going from plain to
		// fancy moves it by 1 and takes 2 off each dimension.
		fTarget->ResizeBy(-2 * delta, -2 * delta);
	}
	LayoutBars();
	Invalidate();
}

border_style BScrollView::Border() const
{
	return fBorder;
}

status_t BScrollView::SetBorderHighlighted(bool highlighted)
{
	if (fBorder == B_NO_BORDER)
		return B_ERROR;
	if (highlighted != fHighlighted) {
		fHighlighted = highlighted;
		Invalidate();
	}
	return B_OK;
}

bool BScrollView::IsBorderHighlighted() const
{
	return fHighlighted;
}

void BScrollView::SetTarget(BView* target)
{
	if (target == fTarget)
		return;
	// The old target is detached but not deleted, so it passes back to the caller. It must still
	// exist while the bars unregister from it below.
	if (fTarget != NULL)
		fTarget->RemoveSelf();
	fTarget = target;
	if (fVertical != NULL)
		fVertical->SetTarget(target);
	if (fHorizontal != NULL)
		fHorizontal->SetTarget(target);
	if (target != NULL) {
		float b = BorderSize();
		target->MoveTo(b, b);
		// Inserted before the first child, which keeps the constructor's order of target first,
		// then bars.
		AddChild(target, ChildAt(0));
		target->TargetedByScrollView(this);
	}
}

BView* BScrollView::Target() const
{
	return fTarget;
}
