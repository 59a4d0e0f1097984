#ifndef _RADIO_BUTTON_H
#define _RADIO_BUTTON_H
#include <KitHeaderBegin.h>

#include <Control.h>

// A labelled round button; the radio buttons that share a parent form a
// group in which at most one is on.
class BRadioButton : public BControl {
public:
	BRadioButton(BRect frame, const char* name, const char* label, BMessage* message,
	             uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
	             uint32 flags = B_WILL_DRAW | B_NAVIGABLE);
	BRadioButton(BMessage* archive);
	virtual ~BRadioButton();

	static BArchivable* Instantiate(BMessage* archive);
	virtual status_t Archive(BMessage* archive, bool deep = true) const;

	virtual void Draw(BRect updateRect);
	virtual void AttachedToWindow();
	virtual void MouseDown(BPoint where);
	virtual void MouseUp(BPoint where);
	virtual void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage);
	virtual void KeyDown(const char* bytes, int32 numBytes);
	virtual void MessageReceived(BMessage* message);
	// Turning a button on turns its siblings off.
	virtual void SetValue(int32 value);
	virtual void GetPreferredSize(float* width, float* height);
	virtual void ResizeToPreferred();
	virtual status_t Invoke(BMessage* message = NULL);
	virtual void MakeFocus(bool focus = true);

private:
	BRadioButton(const BRadioButton&);
	BRadioButton& operator=(const BRadioButton&);
};

#include <KitHeaderEnd.h>
#endif
