/*
 * Keeps a value within a range and scrolls a target view to match it. Presses, drags, timed
 * repeats and wheel events end in SetValue, which clamps, redraws and calls ValueChanged to scroll
 * the target. In the other direction, a hook copies a view's scroll position into its bars, and
 * the equality test in SetValue ends that loop. While an arrow or the track is held, a helper
 * thread does no more than post messages, and the bar changes its value when it handles them.
 */
#include <ScrollBar.h>

#include <Message.h>
#include <Messenger.h>
#include <ScrollView.h>
#include <Window.h>

#include "platform/interface/ControlLook.h"
#include "platform/interface/ViewData.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <math.h>
#include <mutex>
#include <stdlib.h>
#include <string.h>
#include <thread>

namespace {

const uint32 kMsgRepeat = '_SBR';
const float kMinKnobSize = 15;

enum Part { kNone, kArrowDown, kArrowUp, kPageDown, kPageUp, kKnob };

// A view's scroll bar for wheel events: its own, a scroll view's, or the
// nearest ancestor's.
BScrollBar* WheelBar(BView* view, bool horizontal)
{
	for (; view != NULL; view = view->Parent()) {
		// A view that is itself a bar is taken whatever its orientation.
		if (BScrollBar* bar = dynamic_cast<BScrollBar*>(view))
			return bar;
		BScrollBar* vertical = view->ScrollBar(B_VERTICAL);
		BScrollBar* across = view->ScrollBar(B_HORIZONTAL);
		// For a scroll view, the bars it owns replace those registered with it as a target.
		if (BScrollView* scrollView = dynamic_cast<BScrollView*>(view)) {
			vertical = scrollView->ScrollBar(B_VERTICAL);
			across = scrollView->ScrollBar(B_HORIZONTAL);
		}
		// The bar on the wheel's own axis comes first. Failing that, the other axis is used at
		// this level before moving up to the parent.
		if (horizontal && across != NULL)
			return across;
		if (vertical != NULL)
			return vertical;
		if (across != NULL)
			return across;
	}
	return NULL;
}

bool WheelScroll(BView* view, BMessage* message)
{
	// Zero defaults make an absent field count as no movement on that axis.
	float dx = 0, dy = 0;
	message->FindFloat("be:wheel_delta_x", &dx);
	message->FindFloat("be:wheel_delta_y", &dy);
	// When both deltas are set the vertical one wins and dx is dropped.
	bool horizontal = dy == 0 && dx != 0;
	BScrollBar* bar = WheelBar(view, horizontal);
	if (bar == NULL)
		return false;
	float delta = horizontal ? dx : dy;
	if (bar->Orientation() == B_HORIZONTAL && !horizontal && dy != 0)
		delta = dy;
	float smallStep, largeStep;
	bar->GetSteps(&smallStep, &largeStep);
	int32 modifiers = 0;
	message->FindInt32("modifiers", &modifiers);
	// With the default steps of 1 and 10, a delta of -1 moves the value by -3, or by -10 with
	// Shift held.
	float step = (modifiers & B_SHIFT_KEY) != 0 ? largeStep : smallStep * 3;
	bar->SetValue(bar->Value() + delta * step);
	return true;
}

void TargetScrolled(BView* view, BPoint where)
{
	if (BScrollBar* bar = view->ScrollBar(B_HORIZONTAL))
		bar->SetValue(where.x);
	if (BScrollBar* bar = view->ScrollBar(B_VERTICAL))
		bar->SetValue(where.y);
}

// The static object's constructor fills in the hooks during static initialisation, so no explicit
// call is needed.
struct InstallScrollHooks {
	InstallScrollHooks()
	{
		kit::Hooks().wheelScroll = &WheelScroll;
		kit::Hooks().scrolled = &TargetScrolled;
	}
} sInstallScrollHooks;

} // namespace

// While an arrow or the track is held, a thread asks the bar to repeat.
struct BScrollBar::Tracking {
	int32 part = kNone;
	// Distance along the bar from the knob's start to the pointer at the press, so a drag does not
	// make the knob jump.
	float grab = 0;
	// Last known pointer position, which paging compares with the knob.
	BPoint where;
	std::mutex lock;
	std::condition_variable wake;
	// Set under the lock while the thread runs. The plain reset in StopRepeating comes after the
	// join, when no other thread reads it.
	bool stop = false;
	std::thread repeater;

	// Any earlier repeater must already be joined, because assigning to a joinable std::thread
	// terminates the program. MouseDown calls StopRepeating first for this reason.
	void StartRepeating(BMessenger target)
	{
		repeater = std::thread([this, target] {
			std::unique_lock<std::mutex> guard(lock);
			auto delay = std::chrono::milliseconds(400);
			// wait_for gives false on a timeout, which means another repeat is due, and true once
			// stop is set. Repeats fall at 400, 450, 500 ms and so on, about 13 in the first
			// second.
			while (!wake.wait_for(guard, delay, [this] { return stop; })) {
				BMessage repeat(kMsgRepeat);
				target.SendMessage(&repeat);
				delay = std::chrono::milliseconds(50);
			}
		});
	}

	void StopRepeating()
	{
		{
			// Changing the flag under the lock means the thread cannot miss the wake-up between
			// testing it and going to sleep.
			std::lock_guard<std::mutex> guard(lock);
			stop = true;
		}
		wake.notify_all();
		// With no thread running this does nothing, so StopRepeating may be called at any time and
		// more than once.
		if (repeater.joinable())
			repeater.join();
		// Left set, it would make the next repeater end at once.
		stop = false;
	}

	~Tracking() { StopRepeating(); }
};

// A max below min collapses to min. The empty range that results makes the bar draw disabled and
// ignore presses until SetRange gives it room.
BScrollBar::BScrollBar(BRect frame, const char* name, BView* target, float min, float max,
                       orientation direction)
    : BView(frame, name,
            direction == B_VERTICAL ? B_FOLLOW_TOP_BOTTOM | B_FOLLOW_RIGHT
                                    : B_FOLLOW_LEFT_RIGHT | B_FOLLOW_BOTTOM,
            B_WILL_DRAW | B_FRAME_EVENTS),
      fTarget(NULL), fTargetName(NULL), fMin(min), fMax(max < min ? min : max), fValue(min),
      fSmallStep(1), fLargeStep(10), fProportion(0), fOrientation(direction),
      fTracking(new Tracking)
{
	// With a transparent view colour the background is not erased before Draw, which avoids
	// flicker.
	SetViewColor(B_TRANSPARENT_COLOR);
	if (target != NULL)
		SetTarget(target);
}

BScrollBar::~BScrollBar()
{
	// Takes this bar out of the target's registration, so the target must still exist here. The
	// cast selects the BView overload.
	SetTarget((BView*)NULL);
	// Deleting the tracking state also joins the repeater thread.
	delete fTracking;
	free(fTargetName);
}

void BScrollBar::AttachedToWindow()
{
	// Resolves a name that was given before the bar had a window. If no view matches, the name is
	// kept for the next attachment.
	if (fTarget == NULL && fTargetName != NULL && Window() != NULL) {
		BView* target = Window()->FindView(fTargetName);
		if (target != NULL)
			SetTarget(target);
	}
}

void BScrollBar::DetachedFromWindow()
{
	fTracking->StopRepeating();
	fTracking->part = kNone;
}

BRect BScrollBar::KnobFrame() const
{
	BRect bounds = Bounds();
	bool vertical = fOrientation == B_VERTICAL;
	float arrow = vertical ? bounds.Width() : bounds.Height();
	float start = (vertical ? bounds.top : bounds.left) + arrow;
	float length = TrackLength();
	// A proportion of zero counts as not set and gives a knob a quarter of the track long.
	float knob = fProportion > 0 ? floorf(length * std::min(fProportion, 1.0f)) : length / 4;
	// The knob is at least 15 long, except that a shorter track caps it: a track of 10 gives a
	// knob of 10.
	knob = std::max(std::min(kMinKnobSize, length), std::min(knob, length));
	float offset = 0;
	// An empty range would divide by zero, so the knob then stays at the start.
	if (fMax > fMin)
		offset = floorf((fValue - fMin) / (fMax - fMin) * (length - knob) + 0.5f);
	if (vertical)
		return BRect(bounds.left, start + offset, bounds.right, start + offset + knob);
	return BRect(start + offset, bounds.top, start + offset + knob, bounds.bottom);
}

// The arrow buttons are as long as the bar is thick. A bar too short for both has a track of zero,
// not a negative length.
float BScrollBar::TrackLength() const
{
	BRect bounds = Bounds();
	bool vertical = fOrientation == B_VERTICAL;
	float arrow = vertical ? bounds.Width() : bounds.Height();
	float length = (vertical ? bounds.Height() : bounds.Width()) - 2 * arrow;
	return std::max(length, 0.0f);
}

void BScrollBar::Draw(BRect updateRect)
{
	BRect bounds = Bounds();
	rgb_color base = kit::look::Panel();
	bool vertical = fOrientation == B_VERTICAL;
	bool enabled = fMax > fMin;
	float arrow = vertical ? bounds.Width() : bounds.Height();

	BRect first = bounds, last = bounds, track = bounds;
	if (vertical) {
		first.bottom = first.top + arrow;
		last.top = last.bottom - arrow;
		track.top = first.bottom;
		track.bottom = last.top;
	} else {
		first.right = first.left + arrow;
		last.left = last.right - arrow;
		track.left = first.right;
		track.right = last.left;
	}

	// The track: a sunken channel.
	rgb_color channel = tint_color(base, enabled ? 1.08f : 1.03f);
	SetHighColor(tint_color(base, B_DARKEN_2_TINT));
	StrokeRect(track);
	BRect inside = track.InsetByCopy(1, 1);
	if (inside.IsValid()) {
		SetHighColor(channel);
		FillRect(inside);
		SetHighColor(tint_color(channel, B_DARKEN_1_TINT));
		if (vertical)
			StrokeLine(inside.LeftTop(), inside.LeftBottom());
		else
			StrokeLine(inside.LeftTop(), inside.RightTop());
	}

	int32 part = fTracking->part;
	kit::look::DrawRaised(this, first, base, part == kArrowDown, enabled);
	kit::look::DrawArrow(this, first.InsetByCopy(1, 1), vertical ? 2 : 0, enabled);
	kit::look::DrawRaised(this, last, base, part == kArrowUp, enabled);
	kit::look::DrawArrow(this, last.InsetByCopy(1, 1), vertical ? 3 : 1, enabled);

	if (!enabled || TrackLength() < 6)
		return;
	BRect knob = KnobFrame();
	kit::look::DrawRaised(this, knob, base, false, true);
	// Grip lines in the knob's middle.
	float centre =
	    vertical ? floorf((knob.top + knob.bottom) / 2) : floorf((knob.left + knob.right) / 2);
	float extent = vertical ? knob.Height() : knob.Width();
	if (extent < 14)
		return;
	rgb_color dark = tint_color(base, B_DARKEN_2_TINT);
	rgb_color light = tint_color(base, B_LIGHTEN_MAX_TINT);
	// The capacity is 12. The loop adds six lines, a dark and a light one for each of three grips
	// spaced 3 apart.
	BeginLineArray(12);
	for (int32 i = -1; i <= 1; i++) {
		float c = centre + i * 3;
		if (vertical) {
			AddLine(BPoint(knob.left + 4, c), BPoint(knob.right - 4, c), dark);
			AddLine(BPoint(knob.left + 4, c + 1), BPoint(knob.right - 4, c + 1), light);
		} else {
			AddLine(BPoint(c, knob.top + 4), BPoint(c, knob.bottom - 4), dark);
			AddLine(BPoint(c + 1, knob.top + 4), BPoint(c + 1, knob.bottom - 4), light);
		}
	}
	EndLineArray();
}

void BScrollBar::FrameMoved(BPoint newPosition) {}

void BScrollBar::FrameResized(float width, float height)
{
	Invalidate();
}

void BScrollBar::MessageReceived(BMessage* message)
{
	// Posted by the repeater thread. Handling it here keeps changes to the bar in its window's
	// thread.
	if (message->what == kMsgRepeat) {
		RepeatAction();
		return;
	}
	BView::MessageReceived(message);
}

void BScrollBar::RepeatAction()
{
	Tracking& t = *fTracking;
	bool vertical = fOrientation == B_VERTICAL;
	switch (t.part) {
		case kArrowDown:
			// This is the button at the top or left end, so it lowers the value.
			SetValue(fValue - fSmallStep);
			break;
		case kArrowUp:
			SetValue(fValue + fSmallStep);
			break;
		case kPageDown:
		case kPageUp: {
			// Page until the knob reaches the pointer.
			BRect knob = KnobFrame();
			float at = vertical ? t.where.y : t.where.x;
			float knobStart = vertical ? knob.top : knob.left;
			float knobEnd = vertical ? knob.bottom : knob.right;
			// Once the knob covers the pointer neither branch applies, though repeats keep
			// arriving. Paging resumes if the pointer moves further on the same side.
			if (t.part == kPageDown && at < knobStart)
				SetValue(fValue - fLargeStep);
			else if (t.part == kPageUp && at > knobEnd)
				SetValue(fValue + fLargeStep);
			break;
		}
		// A repeat still queued after the release finds kNone here and changes nothing.
		default:
			break;
	}
}

void BScrollBar::MouseDown(BPoint where)
{
	if (fMax <= fMin)
		return;
	Tracking& t = *fTracking;
	// A second press may arrive while a part is held, and its thread has to end before
	// StartRepeating assigns a new one.
	t.StopRepeating();
	BRect bounds = Bounds();
	bool vertical = fOrientation == B_VERTICAL;
	float arrow = vertical ? bounds.Width() : bounds.Height();
	float at = vertical ? where.y : where.x;
	float start = vertical ? bounds.top : bounds.left;
	float end = vertical ? bounds.bottom : bounds.right;
	BRect knob = KnobFrame();
	float knobStart = vertical ? knob.top : knob.left;
	float knobEnd = vertical ? knob.bottom : knob.right;

	// The arrows are tested before the knob, so they win where a very short bar makes them
	// overlap.
	if (at <= start + arrow)
		t.part = kArrowDown;
	else if (at >= end - arrow)
		t.part = kArrowUp;
	else if (at < knobStart)
		t.part = kPageDown;
	else if (at > knobEnd)
		t.part = kPageUp;
	else
		t.part = kKnob;
	t.where = where;
	t.grab = at - knobStart;

	// Pointer events now reach the bar even outside its frame until the button is released, so a
	// drag can leave the bar and the release still ends it.
	SetMouseEventMask(B_POINTER_EVENTS, B_LOCK_WINDOW_FOCUS);
	// The first step happens at once, and the thread takes over after its initial delay.
	if (t.part != kKnob) {
		RepeatAction();
		t.StartRepeating(BMessenger(this));
	}
	Invalidate();
}

void BScrollBar::MouseUp(BPoint where)
{
	fTracking->StopRepeating();
	if (fTracking->part != kNone) {
		fTracking->part = kNone;
		Invalidate();
	}
}

void BScrollBar::MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage)
{
	Tracking& t = *fTracking;
	if (t.part == kNone)
		return;
	// Updated for a held track as well, since RepeatAction pages towards this point.
	t.where = where;
	if (t.part != kKnob)
		return;
	bool vertical = fOrientation == B_VERTICAL;
	BRect bounds = Bounds();
	float arrow = vertical ? bounds.Width() : bounds.Height();
	BRect knob = KnobFrame();
	float knobLength = vertical ? knob.Height() : knob.Width();
	float travel = TrackLength() - knobLength;
	// A knob that fills the track has nowhere to go, and the division below would be by zero.
	if (travel <= 0)
		return;
	float start = (vertical ? bounds.top : bounds.left) + arrow;
	float offset = (vertical ? where.y : where.x) - t.grab - start;
	// Reverses KnobFrame and rounds to whole values. In its example, a press at 60 gives a grab of
	// 3. Dragging to 103 gives an offset of 103 - 3 - 14 = 86 out of a travel of 86, so the value
	// becomes 100.
	SetValue(roundf(fMin + offset / travel * (fMax - fMin)));
}

void BScrollBar::WindowActivated(bool active)
{
	Invalidate();
}

void BScrollBar::MakeFocus(bool focus)
{
	BView::MakeFocus(focus);
}

void BScrollBar::GetPreferredSize(float* width, float* height)
{
	BRect bounds = Bounds();
	if (fOrientation == B_VERTICAL) {
		if (width != NULL)
			*width = B_V_SCROLL_BAR_WIDTH;
		if (height != NULL)
			*height = bounds.Height();
	} else {
		if (width != NULL)
			*width = bounds.Width();
		if (height != NULL)
			*height = B_H_SCROLL_BAR_HEIGHT;
	}
}

void BScrollBar::ResizeToPreferred()
{
	float width, height;
	GetPreferredSize(&width, &height);
	ResizeTo(width, height);
}

void BScrollBar::SetValue(float value)
{
	if (value > fMax)
		value = fMax;
	if (value < fMin)
		value = fMin;
	if (value == fValue)
		return;
	// Stored before ValueChanged, so that if scrolling the target leads back here with the same
	// value, the test above stops the recursion.
	fValue = value;
	Invalidate();
	ValueChanged(value);
}

float BScrollBar::Value() const
{
	return fValue;
}

void BScrollBar::SetProportion(float proportion)
{
	proportion = std::max(0.0f, std::min(proportion, 1.0f));
	if (proportion == fProportion)
		return;
	fProportion = proportion;
	Invalidate();
}

float BScrollBar::Proportion() const
{
	return fProportion;
}

void BScrollBar::ValueChanged(float newValue)
{
	if (fTarget == NULL)
		return;
	// Starts from the target's present position, so the other axis is left where it is.
	BPoint where = fTarget->Bounds().LeftTop();
	if (fOrientation == B_VERTICAL)
		where.y = newValue;
	else
		where.x = newValue;
	fTarget->ScrollTo(where);
}

void BScrollBar::SetRange(float min, float max)
{
	if (max < min)
		max = min;
	if (min == fMin && max == fMax)
		return;
	fMin = min;
	fMax = max;
	Invalidate();
	// Keeps the value inside the new range (and the target with it).
	float value = std::max(fMin, std::min(fValue, fMax));
	// Shrinking 0 to 100 down to 0 to 50 with the value at 80 sets it to 50 and scrolls the target
	// there.
	if (value != fValue) {
		fValue = value;
		ValueChanged(value);
	}
}

void BScrollBar::GetRange(float* min, float* max) const
{
	if (min != NULL)
		*min = fMin;
	if (max != NULL)
		*max = fMax;
}

void BScrollBar::SetSteps(float smallStep, float largeStep)
{
	fSmallStep = smallStep;
	fLargeStep = largeStep;
}

void BScrollBar::GetSteps(float* smallStep, float* largeStep) const
{
	if (smallStep != NULL)
		*smallStep = fSmallStep;
	if (largeStep != NULL)
		*largeStep = fLargeStep;
}

void BScrollBar::SetTarget(BView* target)
{
	// Clears the registration only if it still names this bar, so another bar that has since taken
	// its place is kept.
	if (fTarget != NULL && fTarget->ScrollBar(fOrientation) == this)
		kit::SetScrollBar(fTarget, fOrientation, NULL);
	fTarget = target;
	if (target != NULL) {
		kit::SetScrollBar(target, fOrientation, this);
		// The bar owns this strdup copy. A NULL target skips the block and keeps the old name,
		// which AttachedToWindow can look up again.
		free(fTargetName);
		fTargetName = target->Name() != NULL ? strdup(target->Name()) : NULL;
	}
}

void BScrollBar::SetTarget(const char* targetName)
{
	free(fTargetName);
	fTargetName = targetName != NULL ? strdup(targetName) : NULL;
	BView* target = NULL;
	if (targetName != NULL && Window() != NULL)
		target = Window()->FindView(targetName);
	// With no window or no match the target becomes NULL, but the name stored above remains for
	// AttachedToWindow.
	SetTarget(target);
}

BView* BScrollBar::Target() const
{
	return fTarget;
}

orientation BScrollBar::Orientation() const
{
	return fOrientation;
}

status_t BScrollBar::SetBorderHighlighted(bool highlighted)
{
	return B_ERROR;
}
