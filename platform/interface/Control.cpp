/*
 * Gives views a label, an integer value, an enabled state and a message to send. Setters redraw
 * only where they need to, and Invoke sends a copy of the message with the current value added, so
 * the value has to be set before it. The base mouse hooks do nothing; a control that acts on
 * release uses ControlAccess, calling BeginPress, then MovePress, then EndPress. These share
 * fTracking and fPressedInside, which Pressed combines for drawing.
 */
#include <Control.h>

#include <Looper.h>
#include <Message.h>
#include <OS.h>
#include <Window.h>

#include "platform/interface/ControlAccess.h"

#include <math.h>
#include <stdlib.h>
#include <string.h>

BControl::BControl(BRect frame, const char* name, const char* label, BMessage* message,
                   uint32 resizingMode, uint32 flags)
    : BView(frame, name, resizingMode, flags), BInvoker(message, NULL, NULL), fLabel(NULL),
      fValue(B_CONTROL_OFF), fEnabled(true), fFocusChanging(false), fTracking(false),
      fWantsNavigation((flags & B_NAVIGABLE) != 0), fPressedInside(false)
{
	if (label != NULL)
		fLabel = strdup(label);
	BFont font(be_plain_font);
	SetFont(&font);
}

BControl::BControl(BMessage* archive)
    : BView(archive), BInvoker(NULL, NULL, NULL), fLabel(NULL), fValue(B_CONTROL_OFF),
      fEnabled(true), fFocusChanging(false), fTracking(false),
      fWantsNavigation((Flags() & B_NAVIGABLE) != 0), fPressedInside(false)
{
	if (archive == NULL)
		return;
	const char* label;
	if (archive->FindString("_label", &label) == B_OK)
		fLabel = strdup(label);
	BMessage message;
	// The invoker takes ownership of its message, so it gets a heap copy and not the local one.
	if (archive->FindMessage("_msg", &message) == B_OK)
		SetMessage(new BMessage(message));
	int32 value;
	if (archive->FindInt32("_val", &value) == B_OK)
		fValue = value;
	bool disabled;
	// SetEnabled takes B_NAVIGABLE out of the flags and notes it in fWantsNavigation. Archive puts
	// the flag back into the stored flags, so the wish survives a round trip.
	if (archive->FindBool("_disable", &disabled) == B_OK && disabled)
		SetEnabled(false);
}

BControl::~BControl()
{
	free(fLabel);
}

BArchivable* BControl::Instantiate(BMessage* archive)
{
	if (!validate_instantiation(archive, "BControl"))
		return NULL;
	return new BControl(archive);
}

status_t BControl::Archive(BMessage* archive, bool deep) const
{
	status_t status = BView::Archive(archive, deep);
	if (status != B_OK)
		return status;
	// A disabled control keeps whether it takes the focus once enabled.
	if (!fEnabled && fWantsNavigation)
		archive->ReplaceInt32("_flags", (int32)(Flags() | B_NAVIGABLE));
	if (fLabel != NULL)
		archive->AddString("_label", fLabel);
	if (Message() != NULL)
		archive->AddMessage("_msg", Message());
	archive->AddInt32("_val", fValue);
	if (!fEnabled)
		archive->AddBool("_disable", true);
	return B_OK;
}

void BControl::WindowActivated(bool active)
{
	// A focus mark may depend on the window being active, as in DrawMarkLabel, so only the focused
	// control needs a redraw.
	if (IsFocus())
		Invalidate();
}

void BControl::AttachedToWindow()
{
	// Controls take the colours of the panel they sit on, unless given others.
	rgb_color white = {255, 255, 255, 255};
	// White is a view's default colour and is taken to mean that none was chosen, so a control set
	// to white on purpose takes the parent's colour too.
	if (Parent() != NULL && ViewColor() == white) {
		SetViewColor(Parent()->ViewColor());
	}
	SetLowColor(ViewColor());
	// A target that was set before attaching is kept.
	if (!Messenger().IsValid())
		SetTarget(Window());
}

void BControl::DetachedFromWindow() {}

void BControl::AllAttached() {}

void BControl::AllDetached() {}

void BControl::MessageReceived(BMessage* message)
{
	BView::MessageReceived(message);
}

void BControl::MakeFocus(bool focus)
{
	if (focus == IsFocus())
		return;
	// A disabled control refuses the focus but can still give it up.
	if (focus && !IsEnabled())
		return;
	// Set only around the base call, so that code run during the change can ask IsFocusChanging().
	fFocusChanging = true;
	BView::MakeFocus(focus);
	fFocusChanging = false;
	Invalidate();
}

void BControl::KeyDown(const char* bytes, int32 numBytes)
{
	if (numBytes == 1 && (bytes[0] == B_SPACE || bytes[0] == B_ENTER) && IsEnabled()) {
		// Any value other than B_CONTROL_ON turns into B_CONTROL_ON.
		SetValue(Value() == B_CONTROL_ON ? B_CONTROL_OFF : B_CONTROL_ON);
		Invoke();
		return;
	}
	BView::KeyDown(bytes, numBytes);
}

void BControl::MouseDown(BPoint where) {}

void BControl::MouseUp(BPoint where) {}

void BControl::MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage) {}

void BControl::SetLabel(const char* label)
{
	if (label != NULL && fLabel != NULL && strcmp(label, fLabel) == 0)
		return;
	// Pointers handed out by Label() are no longer valid after this.
	free(fLabel);
	fLabel = label != NULL ? strdup(label) : NULL;
	Invalidate();
}

const char* BControl::Label() const
{
	return fLabel;
}

void BControl::SetValue(int32 value)
{
	if (value == fValue)
		return;
	fValue = value;
	Invalidate();
}

int32 BControl::Value() const
{
	return fValue;
}

// Neither compares nor redraws and does not pass through the virtual SetValue, so a constructor
// can use it before its parts exist, as BColorControl does.
void BControl::SetValueNoUpdate(int32 value)
{
	fValue = value;
}

void BControl::SetEnabled(bool enabled)
{
	// More than a shortcut: disabling twice would read the flags with B_NAVIGABLE already gone and
	// forget that the control wants navigation.
	if (enabled == fEnabled)
		return;
	fEnabled = enabled;
	// A disabled control is skipped by keyboard navigation.
	if (enabled) {
		if (fWantsNavigation)
			BView::SetFlags(Flags() | B_NAVIGABLE);
	} else {
		fWantsNavigation = (Flags() & B_NAVIGABLE) != 0;
		if (fWantsNavigation)
			BView::SetFlags(Flags() & ~B_NAVIGABLE);
		if (IsFocus())
			BView::MakeFocus(false);
	}
	Invalidate();
}

bool BControl::IsEnabled() const
{
	return fEnabled;
}

void BControl::GetPreferredSize(float* width, float* height)
{
	font_height fh;
	GetFontHeight(&fh);
	if (width != NULL)
		*width = ceilf(StringWidth(fLabel != NULL ? fLabel : "")) + 8;
	if (height != NULL)
		*height = ceilf(fh.ascent + fh.descent) + 6;
}

void BControl::ResizeToPreferred()
{
	float width, height;
	GetPreferredSize(&width, &height);
	ResizeTo(width, height);
}

status_t BControl::Invoke(BMessage* message)
{
	bool notify = false;
	uint32 kind = InvokeKind(&notify);
	// Inside an InvokeNotify call a NULL message means that only watchers are told, so the
	// control's own message does not stand in for it.
	if (message == NULL && !notify)
		message = Message();
	// With neither a message nor a watcher there is nobody to tell.
	if (message == NULL && !IsWatched())
		return B_BAD_VALUE;

	// The fields below go into a copy; added to the stored message they would pile up with every
	// call.
	BMessage clone(kind);
	if (message != NULL)
		clone = *message;
	clone.AddInt64("when", system_time());
	clone.AddPointer("source", this);
	clone.AddInt32("be:value", fValue);
	clone.AddMessenger("be:sender", BMessenger(this));

	status_t status = B_OK;
	if (message != NULL)
		status = BInvoker::Invoke(&clone);
	// Watchers are told even when sending to the target failed, and the returned status speaks for
	// the target alone.
	SendNotices(kind, &clone);
	return status;
}

bool BControl::IsFocusChanging() const
{
	return fFocusChanging;
}

bool BControl::IsTracking() const
{
	return fTracking;
}

void BControl::SetTracking(bool state)
{
	fTracking = state;
}

namespace kit {

bool ControlAccess::BeginPress(BControl* control)
{
	if (!control->IsEnabled())
		return false;
	// Pointer events must keep arriving outside the control, or a release there would leave
	// fTracking set.
	control->SetMouseEventMask(B_POINTER_EVENTS, B_LOCK_WINDOW_FOCUS);
	control->fTracking = true;
	control->fPressedInside = true;
	control->Invalidate();
	return true;
}

bool ControlAccess::MovePress(BControl* control, BPoint where)
{
	if (!control->fTracking)
		return false;
	bool inside = control->Bounds().Contains(where);
	// Moves that stay on one side of the edge cause no redraw.
	if (inside == control->fPressedInside)
		return false;
	control->fPressedInside = inside;
	control->Invalidate();
	return true;
}

bool ControlAccess::EndPress(BControl* control, BPoint where)
{
	if (!control->fTracking)
		return false;
	// The press is over wherever the button was released, so the state is cleared before the
	// result is worked out. A control disabled during the press gives false.
	control->fTracking = false;
	control->fPressedInside = false;
	control->Invalidate();
	return control->Bounds().Contains(where) && control->IsEnabled();
}

bool ControlAccess::Pressed(const BControl* control)
{
	return control->fTracking && control->fPressedInside;
}

} // namespace kit
