/*
 * Declares a push button on top of BControl, which keeps the label, value and enabled state; the
 * button itself adds just the flag for the default look.
 */
#ifndef _BUTTON_H
#define _BUTTON_H
#include <KitHeaderBegin.h>

#include <Control.h>

namespace kit {
// Must come before the class, because a friend declaration with a qualified name can only refer to
// a type that is already declared.
struct ButtonAccess;
}

// A push button. The window's default button has a heavier frame and is
// invoked by Enter.
class BButton : public BControl {
public:
	// The default resizing mode keeps the button at its distance from the parent's left and top
	// edges, and B_NAVIGABLE lets the keyboard focus reach it.
	BButton(BRect frame, const char* name, const char* label, BMessage* message,
	        uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
	        uint32 flags = B_WILL_DRAW | B_NAVIGABLE);
	BButton(BMessage* archive);
	virtual ~BButton();

	static BArchivable* Instantiate(BMessage* archive);
	virtual status_t Archive(BMessage* archive, bool deep = true) const;

	virtual void Draw(BRect updateRect);
	virtual void MouseDown(BPoint where);
	virtual void MouseUp(BPoint where);
	virtual void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage);
	virtual void AttachedToWindow();
	virtual void DetachedFromWindow();
	virtual void KeyDown(const char* bytes, int32 numBytes);
	virtual void MakeDefault(bool isDefault);
	virtual void SetLabel(const char* label);
	bool IsDefault() const;
	virtual void MessageReceived(BMessage* message);
	virtual void WindowActivated(bool active);
	virtual void SetValue(int32 value);
	virtual void GetPreferredSize(float* width, float* height);
	virtual void ResizeToPreferred();
	virtual status_t Invoke(BMessage* message = NULL);
	virtual void FrameMoved(BPoint newPosition);
	virtual void FrameResized(float width, float height);
	virtual void MakeFocus(bool focus = true);

private:
	friend class BWindow;
	friend struct kit::ButtonAccess;

	// Private, so that outside code cannot copy a button.
	BButton(const BButton&);
	BButton& operator=(const BButton&);

	bool fDrawAsDefault;
};

#include <KitHeaderEnd.h>
#endif
