/*
 * Draws a button from up to four pictures and turns mouse and key presses into value changes and
 * invocations. The constructor and the setters store copies of the pictures, and Draw picks one by
 * behavior, press, value and enabled state. The mouse methods hand the press to ControlAccess;
 * once EndPress accepts it, a two-state button flips its value and then invokes. KeyDown reaches
 * the same result without a press.
 */
#include <PictureButton.h>

#include <Window.h>

#include "platform/interface/ControlAccess.h"
#include "platform/interface/PictureData.h"

namespace {

// The caller keeps its own picture and owns the copy returned. NULL stays NULL, which marks an
// empty slot.
BPicture* Copy(const BPicture* picture)
{
	return picture != NULL ? new BPicture(*picture) : NULL;
}

void Replace(BPicture** slot, const BPicture* picture)
{
	delete *slot;
	*slot = Copy(picture);
}

} // namespace

BPictureButton::BPictureButton(BRect frame, const char* name, BPicture* off, BPicture* on,
                               BMessage* message, uint32 behavior, uint32 resizingMode,
                               uint32 flags)
    : BControl(frame, name, "", message, resizingMode, flags | B_WILL_DRAW), fEnabledOff(Copy(off)),
      fEnabledOn(Copy(on)), fDisabledOff(NULL), fDisabledOn(NULL), fBehavior(behavior)
{
}

BPictureButton::~BPictureButton()
{
	// The four slots hold the button's own copies, so they are freed here; deleting an empty one
	// does nothing.
	delete fEnabledOff;
	delete fEnabledOn;
	delete fDisabledOff;
	delete fDisabledOn;
}

void BPictureButton::AttachedToWindow()
{
	BControl::AttachedToWindow();
}

void BPictureButton::Draw(BRect updateRect)
{
	// One-state buttons show "on" while pressed; two-state buttons by value.
	bool on = fBehavior == B_ONE_STATE_BUTTON ? kit::ControlAccess::Pressed(this)
	                                          : Value() == B_CONTROL_ON;
	// A disabled button that lacks a picture for its state shows the enabled one, so setting the
	// enabled pair is enough.
	BPicture* picture;
	if (IsEnabled())
		picture = on ? fEnabledOn : fEnabledOff;
	else
		picture = on ? (fDisabledOn != NULL ? fDisabledOn : fEnabledOn)
		             : (fDisabledOff != NULL ? fDisabledOff : fEnabledOff);
	if (picture != NULL)
		kit::PictureData::Of(picture)->Play(this);
	// The focus frame comes after the picture so that it lies on top of it.
	if (IsFocus() && Window() != NULL && Window()->IsActive()) {
		SetHighColor(keyboard_navigation_color());
		StrokeRect(Bounds());
	}
}

void BPictureButton::MouseDown(BPoint where)
{
	kit::ControlAccess::BeginPress(this);
}

void BPictureButton::MouseUp(BPoint where)
{
	if (kit::ControlAccess::EndPress(this, where)) {
		// The flip comes first, so that code reached through Invoke reads the new value. A
		// one-state button leaves its value alone.
		if (fBehavior == B_TWO_STATE_BUTTON)
			SetValue(Value() == B_CONTROL_ON ? B_CONTROL_OFF : B_CONTROL_ON);
		Invoke();
	}
}

void BPictureButton::MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage)
{
	kit::ControlAccess::MovePress(this, where);
}

void BPictureButton::KeyDown(const char* bytes, int32 numBytes)
{
	if (numBytes == 1 && (bytes[0] == B_ENTER || bytes[0] == B_SPACE)) {
		// A disabled button swallows the key instead of passing it on to BView.
		if (!IsEnabled())
			return;
		if (fBehavior == B_TWO_STATE_BUTTON)
			SetValue(Value() == B_CONTROL_ON ? B_CONTROL_OFF : B_CONTROL_ON);
		Invoke();
		return;
	}
	BView::KeyDown(bytes, numBytes);
}

void BPictureButton::MessageReceived(BMessage* message)
{
	BControl::MessageReceived(message);
}

void BPictureButton::SetEnabledOn(BPicture* picture)
{
	Replace(&fEnabledOn, picture);
	Invalidate();
}

void BPictureButton::SetEnabledOff(BPicture* picture)
{
	Replace(&fEnabledOff, picture);
	Invalidate();
}

void BPictureButton::SetDisabledOn(BPicture* picture)
{
	// NULL empties the slot, and Draw goes back to the enabled picture.
	Replace(&fDisabledOn, picture);
	Invalidate();
}

void BPictureButton::SetDisabledOff(BPicture* picture)
{
	Replace(&fDisabledOff, picture);
	Invalidate();
}

BPicture* BPictureButton::EnabledOn() const
{
	// The button still owns this picture; the next SetEnabledOn deletes it.
	return fEnabledOn;
}

BPicture* BPictureButton::EnabledOff() const
{
	return fEnabledOff;
}

BPicture* BPictureButton::DisabledOn() const
{
	return fDisabledOn;
}

BPicture* BPictureButton::DisabledOff() const
{
	return fDisabledOff;
}

void BPictureButton::SetBehavior(uint32 behavior)
{
	fBehavior = behavior;
	// Draw takes "on" from the press or from the value depending on the behavior, so the look may
	// change at once.
	Invalidate();
}

uint32 BPictureButton::Behavior() const
{
	return fBehavior;
}

void BPictureButton::SetValue(int32 value)
{
	BControl::SetValue(value);
}

status_t BPictureButton::Invoke(BMessage* message)
{
	return BControl::Invoke(message);
}

void BPictureButton::GetPreferredSize(float* width, float* height)
{
	// The present size is the answer, the pictures are not measured. Bounds from 0 to 31 give a
	// width of 31.
	BRect bounds = Bounds();
	if (width != NULL)
		*width = bounds.Width();
	if (height != NULL)
		*height = bounds.Height();
}

void BPictureButton::ResizeToPreferred()
{
	BControl::ResizeToPreferred();
}
