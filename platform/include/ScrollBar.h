#ifndef _SCROLL_BAR_H
#define _SCROLL_BAR_H
#include <KitHeaderBegin.h>

#include <View.h>

#define B_V_SCROLL_BAR_WIDTH 14.0f
#define B_H_SCROLL_BAR_HEIGHT 14.0f

// A horizontal or vertical scroll bar. Its value is the left or top of the
// target view's bounds; changing one changes the other.
class BScrollBar : public BView {
public:
	BScrollBar(BRect frame, const char* name, BView* target, float min, float max,
	           orientation direction);
	virtual ~BScrollBar();

	virtual void AttachedToWindow();
	virtual void DetachedFromWindow();
	virtual void Draw(BRect updateRect);
	virtual void FrameMoved(BPoint newPosition);
	virtual void FrameResized(float width, float height);
	virtual void MessageReceived(BMessage* message);
	virtual void MouseDown(BPoint where);
	virtual void MouseUp(BPoint where);
	virtual void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage);
	virtual void WindowActivated(bool active);
	virtual void MakeFocus(bool focus = true);
	virtual void GetPreferredSize(float* width, float* height);
	virtual void ResizeToPreferred();

	// Clamps the value into the range; calls ValueChanged when it changes.
	void SetValue(float value);
	float Value() const;

	// Size of the visible part relative to the whole, 0 to 1 (the knob size).
	void SetProportion(float proportion);
	float Proportion() const;

	// Called when the value changes; scrolls the target.
	virtual void ValueChanged(float newValue);

	void SetRange(float min, float max);
	void GetRange(float* min, float* max) const;
	void SetSteps(float smallStep, float largeStep);
	void GetSteps(float* smallStep, float* largeStep) const;

	void SetTarget(BView* target);
	void SetTarget(const char* targetName);
	BView* Target() const;

	orientation Orientation() const;
	status_t SetBorderHighlighted(bool highlighted);

private:
	BScrollBar(const BScrollBar&);
	BScrollBar& operator=(const BScrollBar&);

	struct Tracking;

	BRect KnobFrame() const;
	float TrackLength() const;
	void RepeatAction();

	BView* fTarget;
	char* fTargetName;
	float fMin;
	float fMax;
	float fValue;
	float fSmallStep;
	float fLargeStep;
	float fProportion;
	orientation fOrientation;
	Tracking* fTracking;
};

#include <KitHeaderEnd.h>
#endif
