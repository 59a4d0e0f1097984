/*
 * Wraps a text field object in BControl's interface, so a form can treat typed text like its other
 * controls. Two messages report to the outside: the constructor's on Invoke, and the one from
 * SetModificationMessage on user edits. The divider separates the label's area from the field's,
 * and Archive and Instantiate save and rebuild the control.
 */
#ifndef _TEXT_CONTROL_H
#define _TEXT_CONTROL_H
#include <KitHeaderBegin.h>

#include <Control.h>
#include <TextView.h>

namespace kit {
class TextInput;
}

// A label and a one-line text field. Enter in the field invokes the control;
// every change of the text by the user sends the modification message.
class BTextControl : public BControl {
public:
	BTextControl(BRect frame, const char* name, const char* label, const char* initialText,
	             BMessage* message, uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
	             uint32 flags = B_WILL_DRAW | B_NAVIGABLE);
	BTextControl(BMessage* archive);
	virtual ~BTextControl();

	static BArchivable* Instantiate(BMessage* archive);
	virtual status_t Archive(BMessage* archive, bool deep = true) const;

	virtual void SetText(const char* text);
	const char* Text() const;

	virtual void SetValue(int32 value);
	virtual status_t Invoke(BMessage* message = NULL);

	// The field is held as a kit::TextInput, which is only forward-declared here, so the
	// conversion to BTextView* cannot be written inline in this header.
	BTextView* TextView() const;

	// The constructor takes only the invocation message, so this one needs a separate call.
	virtual void SetModificationMessage(BMessage* message);
	BMessage* ModificationMessage() const;

	virtual void SetAlignment(alignment forLabel, alignment forText);
	void GetAlignment(alignment* forLabel, alignment* forText) const;
	virtual void SetDivider(float position);
	float Divider() const;

	virtual void Draw(BRect updateRect);
	virtual void MouseDown(BPoint where);
	virtual void AttachedToWindow();
	virtual void DetachedFromWindow();
	virtual void MakeFocus(bool focus = true);
	virtual void SetEnabled(bool enabled);
	virtual void SetLabel(const char* label);
	virtual void FrameResized(float width, float height);
	virtual void WindowActivated(bool active);
	virtual void MessageReceived(BMessage* message);
	virtual void GetPreferredSize(float* width, float* height);
	virtual void ResizeToPreferred();
	virtual void SetFlags(uint32 flags);

private:
	friend class kit::TextInput;

	BTextControl(const BTextControl&);
	BTextControl& operator=(const BTextControl&);

	void LayoutTextView();
	void _InitText(const char* initialText, bool navigable);

	kit::TextInput* fText;
	BMessage* fModificationMessage;
	// SetAlignment takes two alignments but only the label's has a member here; BTextView carries
	// an alignment setting of its own for the text.
	alignment fLabelAlign;
	float fDivider;
	bool fNavigableWhenEnabled;
};

#include <KitHeaderEnd.h>
#endif
