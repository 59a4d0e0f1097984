#ifndef _CONTROL_H
#define _CONTROL_H
#include <KitHeaderBegin.h>

#include <Invoker.h>
#include <Message.h>
#include <View.h>

namespace kit {
struct ControlAccess;
}

enum { B_CONTROL_OFF = 0, B_CONTROL_ON = 1, B_CONTROL_PARTIALLY_ON = 2 };

// A view with a label, a value and an enabled state that invokes its message
// when the user operates it. Its target defaults to its window.
class BControl : public BView, public BInvoker {
public:
	BControl(BRect frame, const char* name, const char* label, BMessage* message,
	         uint32 resizingMode, uint32 flags);
	// Label, message, value and enabled state besides the view's fields.
	BControl(BMessage* archive);
	virtual ~BControl();

	static BArchivable* Instantiate(BMessage* archive);
	virtual status_t Archive(BMessage* archive, bool deep = true) const;

	virtual void WindowActivated(bool active);
	virtual void AttachedToWindow();
	virtual void DetachedFromWindow();
	virtual void AllAttached();
	virtual void AllDetached();
	virtual void MessageReceived(BMessage* message);
	virtual void MakeFocus(bool focus = true);
	virtual void KeyDown(const char* bytes, int32 numBytes);
	virtual void MouseDown(BPoint where);
	virtual void MouseUp(BPoint where);
	virtual void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage);

	virtual void SetLabel(const char* label);
	const char* Label() const;

	virtual void SetValue(int32 value);
	int32 Value() const;

	virtual void SetEnabled(bool enabled);
	bool IsEnabled() const;

	virtual void GetPreferredSize(float* width, float* height);
	virtual void ResizeToPreferred();

	// Adds "when", "source" and "be:value" to a copy of the message and sends it.
	virtual status_t Invoke(BMessage* message = NULL);

protected:
	bool IsFocusChanging() const;
	bool IsTracking() const;
	void SetTracking(bool state);
	void SetValueNoUpdate(int32 value);

private:
	friend struct kit::ControlAccess;

	BControl(const BControl&);
	BControl& operator=(const BControl&);

	char* fLabel;
	int32 fValue;
	bool fEnabled;
	bool fFocusChanging;
	bool fTracking;
	bool fWantsNavigation;
	bool fPressedInside;
};

#include <KitHeaderEnd.h>
#endif
