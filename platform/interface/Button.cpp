/*
 * Implements a push button whose value is B_CONTROL_ON only while it is pressed and which invokes
 * on release. Mouse events pass through ControlAccess, which tracks the press, while a key press
 * goes through on, invoke and off in one call. fDrawAsDefault mirrors the window's choice of
 * default button and also remembers it while the button has no window. The methods that change the
 * default button therefore have to keep the flag and the window in step.
 */
#include <Button.h>

#include <Window.h>

#include "platform/interface/ControlAccess.h"
#include "platform/interface/ControlLook.h"
#include "platform/interface/ViewData.h"

#include <algorithm>
#include <math.h>

namespace kit {

struct ButtonAccess {
	static void DefaultChanged(BButton* button, bool isDefault)
	{
		// Leaving early when nothing changes avoids a needless redraw; a null button is accepted.
		if (button == NULL || button->fDrawAsDefault == isDefault)
			return;
		button->fDrawAsDefault = isDefault;
		button->Invalidate();
	}
};

namespace {

// Its constructor sets the hook during static initialisation, so no other code has to call an
// install function.
struct InstallButtonHook {
	InstallButtonHook() { Hooks().defaultButtonChanged = &ButtonAccess::DefaultChanged; }
} sInstallButtonHook;

} // namespace

} // namespace kit

BButton::BButton(BRect frame, const char* name, const char* label, BMessage* message,
                 uint32 resizingMode, uint32 flags)
    : BControl(frame, name, label, message, resizingMode, flags | B_WILL_DRAW),
      fDrawAsDefault(false)
{
}

BButton::BButton(BMessage* archive) : BControl(archive), fDrawAsDefault(false)
{
	// The window takes it as its default button once attached.
	if (archive != NULL)
		archive->FindBool("_default", &fDrawAsDefault);
}

BButton::~BButton()
{
	// The window must not keep a pointer to a deleted button.
	BWindow* window = Window();
	if (window != NULL && window->DefaultButton() == this)
		window->SetDefaultButton(NULL);
}

BArchivable* BButton::Instantiate(BMessage* archive)
{
	if (!validate_instantiation(archive, "BButton"))
		return NULL;
	return new BButton(archive);
}

status_t BButton::Archive(BMessage* archive, bool deep) const
{
	status_t status = BControl::Archive(archive, deep);
	if (status == B_OK && IsDefault())
		status = archive->AddBool("_default", true);
	return status;
}

void BButton::Draw(BRect updateRect)
{
	BRect bounds = Bounds();
	rgb_color base = kit::look::Panel();
	bool pressed = Value() == B_CONTROL_ON;
	BRect face = kit::look::DrawButton(this, bounds, base, pressed, fDrawAsDefault, IsEnabled());

	// The label is drawn against the colour of the face, which is darker while pressed.
	rgb_color faceColor = pressed ? tint_color(base, B_DARKEN_1_TINT) : base;
	float left, right;
	kit::look::DrawLabel(this, Label(), face, B_ALIGN_CENTER, faceColor, IsEnabled(), &left,
	                     &right);
	if (IsFocus() && Window() != NULL && Window()->IsActive()) {
		float baseline = kit::look::Baseline(this, face);
		// The line sits 2 below the baseline but never below the face: baseline 15 and bottom 16
		// give 16.
		kit::look::DrawFocusLine(this, left, right, std::min(baseline + 2, face.bottom));
	}
}

void BButton::MouseDown(BPoint where)
{
	if (kit::ControlAccess::BeginPress(this))
		SetValue(B_CONTROL_ON);
}

void BButton::MouseUp(BPoint where)
{
	// The value goes off after Invoke(), and also when the release does not count as a click.
	if (kit::ControlAccess::EndPress(this, where))
		Invoke();
	SetValue(B_CONTROL_OFF);
}

void BButton::MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage)
{
	// The button follows the pointer during a press, so it shows whether a release would invoke.
	if (kit::ControlAccess::MovePress(this, where))
		SetValue(kit::ControlAccess::Pressed(this) ? B_CONTROL_ON : B_CONTROL_OFF);
}

void BButton::AttachedToWindow()
{
	BControl::AttachedToWindow();
	BWindow* window = Window();
	if (window == NULL)
		return;
	// Register again so that the window finds the button in its tree.
	bool wasDefault = fDrawAsDefault || window->DefaultButton() == this;
	// The answer is saved beforehand because clearing the default can reset fDrawAsDefault through
	// the hook. Clearing first makes the second call a real change even if the window already
	// names this button.
	if (wasDefault) {
		if (window->DefaultButton() == this)
			window->SetDefaultButton(NULL);
		window->SetDefaultButton(this);
		fDrawAsDefault = true;
	}
}

void BButton::DetachedFromWindow()
{
	BWindow* window = Window();
	if (window != NULL && window->DefaultButton() == this) {
		window->SetDefaultButton(NULL);
		// Remembered for when the button is attached again.
		fDrawAsDefault = true;
	}
	BControl::DetachedFromWindow();
}

void BButton::KeyDown(const char* bytes, int32 numBytes)
{
	// A disabled button swallows Enter and Space; other keys go on to BView.
	if (numBytes == 1 && (bytes[0] == B_ENTER || bytes[0] == B_SPACE)) {
		if (!IsEnabled())
			return;
		SetValue(B_CONTROL_ON);
		Invoke();
		SetValue(B_CONTROL_OFF);
		return;
	}
	BView::KeyDown(bytes, numBytes);
}

void BButton::MakeDefault(bool isDefault)
{
	BWindow* window = Window();
	// Without a window only the flag is set; AttachedToWindow() registers the button later.
	if (window == NULL) {
		fDrawAsDefault = isDefault;
		return;
	}
	if (isDefault) {
		window->SetDefaultButton(this);
	} else if (window->DefaultButton() == this) {
		window->SetDefaultButton(NULL);
	}
	// The hook may have updated the flag already; then no second redraw is requested.
	if (fDrawAsDefault != isDefault) {
		fDrawAsDefault = isDefault;
		Invalidate();
	}
}

void BButton::SetLabel(const char* label)
{
	BControl::SetLabel(label);
}

bool BButton::IsDefault() const
{
	return fDrawAsDefault;
}

void BButton::MessageReceived(BMessage* message)
{
	BControl::MessageReceived(message);
}

void BButton::WindowActivated(bool active)
{
	BControl::WindowActivated(active);
}

void BButton::SetValue(int32 value)
{
	BControl::SetValue(value);
}

void BButton::GetPreferredSize(float* width, float* height)
{
	font_height fh;
	GetFontHeight(&fh);
	// A default button is 4 larger each way. A label 30.4 wide needs 31 + 24 = 55, is raised to
	// the minimum of 60, and asks for 64 as default.
	float extra = fDrawAsDefault ? 4 : 0;
	if (width != NULL)
		*width = std::max(ceilf(StringWidth(Label() != NULL ? Label() : "")) + 24, 60.0f) + extra;
	if (height != NULL)
		*height = ceilf(fh.ascent + fh.descent) + 9 + extra;
}

void BButton::ResizeToPreferred()
{
	BControl::ResizeToPreferred();
}

status_t BButton::Invoke(BMessage* message)
{
	return BControl::Invoke(message);
}

void BButton::FrameMoved(BPoint newPosition)
{
	BControl::FrameMoved(newPosition);
}

void BButton::FrameResized(float width, float height)
{
	Invalidate();
}

void BButton::MakeFocus(bool focus)
{
	BControl::MakeFocus(focus);
}
