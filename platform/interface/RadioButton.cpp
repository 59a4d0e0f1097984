/*
 * Shows a round mark with a label and keeps at most one button on among those sharing a parent.
 * SetValue carries the rule: turning a button on turns its siblings off, whether the call comes
 * from a click, a key or the program. MouseUp and KeyDown set the value first and then invoke.
 * AttachedToWindow applies the rule to a button that arrives already on.
 */
#include <RadioButton.h>

#include <Window.h>

#include "platform/interface/ControlAccess.h"
#include "platform/interface/ControlLook.h"

#include <math.h>

namespace {

BRect MarkFrame(BView* view)
{
	BRect bounds = view->Bounds();
	float size = kit::look::MarkSize(view) + 1;
	// Centers the mark vertically on a whole pixel. With size 13 and bounds 20 pixels high, (20 -
	// 13) / 2 = 3.5 is floored to 3, so the mark covers rows 3 to 15.
	float top = floorf(bounds.top + (bounds.Height() + 1 - size) / 2);
	return BRect(bounds.left + 1, top, bounds.left + size, top + size - 1);
}

// Calls function for every radio button that shares the button's parent.
template <typename Function>
void ForEachSibling(BRadioButton* button, Function function)
{
	BView* parent = button->Parent();
	BWindow* window = button->Window();
	// A button placed directly in a window has no parent view, so the window's children form the
	// group. With neither, the count is 0.
	int32 count =
	    parent != NULL ? parent->CountChildren() : (window != NULL ? window->CountChildren() : 0);
	for (int32 i = 0; i < count; i++) {
		BView* child = parent != NULL ? parent->ChildAt(i) : window->ChildAt(i);
		BRadioButton* sibling = dynamic_cast<BRadioButton*>(child);
		if (sibling != NULL && sibling != button)
			function(sibling);
	}
}

} // namespace

BRadioButton::BRadioButton(BRect frame, const char* name, const char* label, BMessage* message,
                           uint32 resizingMode, uint32 flags)
    : BControl(frame, name, label, message, resizingMode, flags | B_WILL_DRAW)
{
}

BRadioButton::BRadioButton(BMessage* archive) : BControl(archive) {}

BRadioButton::~BRadioButton() {}

BArchivable* BRadioButton::Instantiate(BMessage* archive)
{
	// An archive of another class gives NULL; otherwise the caller owns the new button.
	if (!validate_instantiation(archive, "BRadioButton"))
		return NULL;
	return new BRadioButton(archive);
}

status_t BRadioButton::Archive(BMessage* archive, bool deep) const
{
	return BControl::Archive(archive, deep);
}

void BRadioButton::Draw(BRect updateRect)
{
	BRect box = MarkFrame(this);
	kit::look::DrawRadio(this, box, ViewColor(), Value() == B_CONTROL_ON,
	                     kit::ControlAccess::Pressed(this), IsEnabled());
	kit::look::DrawMarkLabel(this, box);
}

void BRadioButton::AttachedToWindow()
{
	BControl::AttachedToWindow();
	// A group keeps at most one button on: the one attached last wins.
	if (Value() == B_CONTROL_ON) {
		ForEachSibling(this, [](BRadioButton* sibling) {
			if (sibling->Value() == B_CONTROL_ON)
				sibling->SetValue(B_CONTROL_OFF);
		});
	}
}

void BRadioButton::MouseDown(BPoint where)
{
	kit::ControlAccess::BeginPress(this);
}

void BRadioButton::MouseUp(BPoint where)
{
	if (kit::ControlAccess::EndPress(this, where)) {
		// Clicking a button that is on changes nothing here, yet it still invokes.
		SetValue(B_CONTROL_ON);
		Invoke();
	}
}

void BRadioButton::MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage)
{
	kit::ControlAccess::MovePress(this, where);
}

void BRadioButton::KeyDown(const char* bytes, int32 numBytes)
{
	if (numBytes == 1 && (bytes[0] == B_SPACE || bytes[0] == B_ENTER)) {
		if (!IsEnabled())
			return;
		SetValue(B_CONTROL_ON);
		Invoke();
		return;
	}
	BView::KeyDown(bytes, numBytes);
}

void BRadioButton::MessageReceived(BMessage* message)
{
	BControl::MessageReceived(message);
}

void BRadioButton::SetValue(int32 value)
{
	// Nonzero values count as on, so the comparisons with B_CONTROL_ON hold.
	if (value != B_CONTROL_OFF)
		value = B_CONTROL_ON;
	// Stops repeated work when the value stays the same.
	if (value == Value())
		return;
	BControl::SetValue(value);
	if (value == B_CONTROL_ON) {
		// The siblings are set to off, which skips this branch in their SetValue, so the calls do
		// not go round in circles.
		ForEachSibling(this, [](BRadioButton* sibling) {
			if (sibling->Value() != B_CONTROL_OFF)
				sibling->SetValue(B_CONTROL_OFF);
		});
	}
}

void BRadioButton::GetPreferredSize(float* width, float* height)
{
	kit::look::GetMarkControlSize(this, kit::look::MarkSize(this) + 1, width, height);
}

void BRadioButton::ResizeToPreferred()
{
	BControl::ResizeToPreferred();
}

status_t BRadioButton::Invoke(BMessage* message)
{
	return BControl::Invoke(message);
}

void BRadioButton::MakeFocus(bool focus)
{
	BControl::MakeFocus(focus);
}
