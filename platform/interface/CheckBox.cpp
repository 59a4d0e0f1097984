/*
 * Implements a check box that changes its value and invokes only when a press ends as a click.
 * ControlAccess tracks the press, and Draw() asks it for the pressed look, so the value stays
 * untouched until the release. Keyboard handling is left to BControl.
 */
#include <CheckBox.h>

#include "platform/interface/ControlAccess.h"
#include "platform/interface/ControlLook.h"

#include <math.h>

namespace {

// The box sits at the left, centred vertically; the label follows it.
BRect MarkFrame(BView* view)
{
	BRect bounds = view->Bounds();
	float size = kit::look::MarkSize(view);
	// Edges are inclusive, so the height counts one more. With size 12 and Bounds().Height() 17,
	// the top is (18 - 12) / 2 = 3, and the box covers 1 to 12 across and 3 to 14 down.
	float top = floorf(bounds.top + (bounds.Height() + 1 - size) / 2);
	return BRect(bounds.left + 1, top, bounds.left + size, top + size - 1);
}

} // namespace

BCheckBox::BCheckBox(BRect frame, const char* name, const char* label, BMessage* message,
                     uint32 resizingMode, uint32 flags)
    : BControl(frame, name, label, message, resizingMode, flags | B_WILL_DRAW)
{
}

BCheckBox::BCheckBox(BMessage* archive) : BControl(archive) {}

BCheckBox::~BCheckBox() {}

BArchivable* BCheckBox::Instantiate(BMessage* archive)
{
	if (!validate_instantiation(archive, "BCheckBox"))
		return NULL;
	return new BCheckBox(archive);
}

status_t BCheckBox::Archive(BMessage* archive, bool deep) const
{
	return BControl::Archive(archive, deep);
}

void BCheckBox::Draw(BRect updateRect)
{
	BRect box = MarkFrame(this);
	kit::look::DrawCheckBox(this, box, ViewColor(), Value(), kit::ControlAccess::Pressed(this),
	                        IsEnabled());
	kit::look::DrawMarkLabel(this, box);
}

void BCheckBox::AttachedToWindow()
{
	BControl::AttachedToWindow();
}

void BCheckBox::MouseDown(BPoint where)
{
	kit::ControlAccess::BeginPress(this);
}

void BCheckBox::MouseUp(BPoint where)
{
	if (kit::ControlAccess::EndPress(this, where)) {
		// The value changes before Invoke(), so a receiver that reads it sees the new state. Any
		// value other than B_CONTROL_ON turns on.
		SetValue(Value() == B_CONTROL_ON ? B_CONTROL_OFF : B_CONTROL_ON);
		Invoke();
	}
}

void BCheckBox::MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage)
{
	kit::ControlAccess::MovePress(this, where);
}

void BCheckBox::KeyDown(const char* bytes, int32 numBytes)
{
	BControl::KeyDown(bytes, numBytes);
}

void BCheckBox::MessageReceived(BMessage* message)
{
	BControl::MessageReceived(message);
}

void BCheckBox::SetValue(int32 value)
{
	BControl::SetValue(value);
}

void BCheckBox::GetPreferredSize(float* width, float* height)
{
	kit::look::GetMarkControlSize(this, kit::look::MarkSize(this), width, height);
}

void BCheckBox::ResizeToPreferred()
{
	BControl::ResizeToPreferred();
}

void BCheckBox::MakeFocus(bool focus)
{
	BControl::MakeFocus(focus);
}
