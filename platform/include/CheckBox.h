/*
 * Declares a check box that has no data members of its own, so its label, value and enabled state
 * are those kept by BControl.
 */
#ifndef _CHECK_BOX_H
#define _CHECK_BOX_H
#include <KitHeaderBegin.h>

#include <Control.h>

// A labelled box that is on or off; clicking it or pressing Space toggles it.
class BCheckBox : public BControl {
public:
	// There is no parameter for the starting state; call SetValue after construction to begin with
	// the box on.
	BCheckBox(BRect frame, const char* name, const char* label, BMessage* message,
	          uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
	          uint32 flags = B_WILL_DRAW | B_NAVIGABLE);
	BCheckBox(BMessage* archive);
	virtual ~BCheckBox();

	// Static, because it is called to make the object from an archive message, when no check box
	// exists yet.
	static BArchivable* Instantiate(BMessage* archive);
	virtual status_t Archive(BMessage* archive, bool deep = true) const;

	virtual void Draw(BRect updateRect);
	virtual void AttachedToWindow();
	virtual void MouseDown(BPoint where);
	virtual void MouseUp(BPoint where);
	virtual void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage);
	virtual void KeyDown(const char* bytes, int32 numBytes);
	virtual void MessageReceived(BMessage* message);
	virtual void SetValue(int32 value);
	virtual void GetPreferredSize(float* width, float* height);
	virtual void ResizeToPreferred();
	virtual void MakeFocus(bool focus = true);

private:
	BCheckBox(const BCheckBox&);
	BCheckBox& operator=(const BCheckBox&);
};

#include <KitHeaderEnd.h>
#endif
