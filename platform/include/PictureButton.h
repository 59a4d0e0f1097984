/*
 * Declares a control whose look comes from four pictures, one for each pairing of enabled or
 * disabled with on or off. The constructor takes the enabled pair; the disabled pair has setters
 * of its own. The behavior value chooses between the momentary and the toggling kind and can be
 * changed later.
 */
#ifndef _PICTURE_BUTTON_H
#define _PICTURE_BUTTON_H
#include <KitHeaderBegin.h>

#include <Control.h>
#include <Picture.h>

enum { B_ONE_STATE_BUTTON, B_TWO_STATE_BUTTON };

// A button drawn with pictures: one-state buttons show the "on" picture while
// pressed, two-state buttons toggle their value on each click.
class BPictureButton : public BControl {
public:
	// The off picture comes before the on picture. Both have the same type, so swapped arguments
	// still compile.
	BPictureButton(BRect frame, const char* name, BPicture* off, BPicture* on, BMessage* message,
	               uint32 behavior = B_ONE_STATE_BUTTON,
	               uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
	               uint32 flags = B_WILL_DRAW | B_NAVIGABLE);
	virtual ~BPictureButton();

	virtual void AttachedToWindow();
	virtual void Draw(BRect updateRect);
	virtual void MouseDown(BPoint where);
	virtual void MouseUp(BPoint where);
	virtual void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage);
	virtual void KeyDown(const char* bytes, int32 numBytes);
	virtual void MessageReceived(BMessage* message);

	virtual void SetEnabledOn(BPicture* picture);
	virtual void SetEnabledOff(BPicture* picture);
	virtual void SetDisabledOn(BPicture* picture);
	virtual void SetDisabledOff(BPicture* picture);
	BPicture* EnabledOn() const;
	BPicture* EnabledOff() const;
	BPicture* DisabledOn() const;
	BPicture* DisabledOff() const;

	virtual void SetBehavior(uint32 behavior);
	uint32 Behavior() const;

	virtual void SetValue(int32 value);
	virtual status_t Invoke(BMessage* message = NULL);
	virtual void GetPreferredSize(float* width, float* height);
	virtual void ResizeToPreferred();

private:
	// Private, so code outside the class cannot copy a button, nor the four picture pointers it
	// holds.
	BPictureButton(const BPictureButton&);
	BPictureButton& operator=(const BPictureButton&);

	BPicture* fEnabledOff;
	BPicture* fEnabledOn;
	BPicture* fDisabledOff;
	BPicture* fDisabledOn;
	uint32 fBehavior;
};

#include <KitHeaderEnd.h>
#endif
