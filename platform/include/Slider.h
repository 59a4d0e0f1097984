/*
 * Declares a slider control whose drawing, geometry and mapping from point to value are separate
 * virtual methods, so a subclass can replace one and keep the rest. Limits, labels, colours and
 * style are private state reached through setters and getters. Nearly all the setters are virtual
 * too.
 */
#ifndef _SLIDER_H
#define _SLIDER_H
#include <KitHeaderBegin.h>

#include <Control.h>
#include <InterfaceDefs.h>

// The values are bits: 1 for top or left, 2 for bottom or right, and 1 | 2 = 3 for both. Top and
// left share a number, so the slider's orientation decides which side a mark location means.
enum hash_mark_location {
	B_HASH_MARKS_NONE = 0,
	B_HASH_MARKS_TOP = 1,
	B_HASH_MARKS_LEFT = 1,
	B_HASH_MARKS_BOTTOM = 2,
	B_HASH_MARKS_RIGHT = 2,
	B_HASH_MARKS_BOTH = 3
};

enum thumb_style { B_BLOCK_THUMB, B_TRIANGLE_THUMB };

// A value between two limits chosen by dragging a thumb along a bar, with
// optional hash marks, limit labels and a text the subclass gives.
class BSlider : public BControl {
public:
	// A call with six arguments picks this constructor, because the posture of the next one has no
	// default. With a seventh argument its enum type decides between the two.
	BSlider(BRect frame, const char* name, const char* label, BMessage* message, int32 minValue,
	        int32 maxValue, thumb_style thumbType = B_BLOCK_THUMB,
	        uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
	        uint32 flags = B_NAVIGABLE | B_WILL_DRAW | B_FRAME_EVENTS);
	BSlider(BRect frame, const char* name, const char* label, BMessage* message, int32 minValue,
	        int32 maxValue, orientation posture, thumb_style thumbType = B_BLOCK_THUMB,
	        uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
	        uint32 flags = B_NAVIGABLE | B_WILL_DRAW | B_FRAME_EVENTS);
	BSlider(BMessage* archive);
	virtual ~BSlider();

	static BArchivable* Instantiate(BMessage* archive);
	virtual status_t Archive(BMessage* archive, bool deep = true) const;

	virtual void AttachedToWindow();
	virtual void MessageReceived(BMessage* message);
	virtual void FrameResized(float width, float height);
	virtual void KeyDown(const char* bytes, int32 numBytes);
	virtual void MouseDown(BPoint where);
	virtual void MouseUp(BPoint where);
	virtual void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage);

	virtual void SetLabel(const char* label);
	virtual void SetLimitLabels(const char* minLabel, const char* maxLabel);
	const char* MinLimitLabel() const;
	const char* MaxLimitLabel() const;
	virtual void SetValue(int32 value);
	// Const, so an override can change the mapping but not the slider; storing the result is left
	// to SetValue.
	virtual int32 ValueForPoint(BPoint where) const;
	virtual void SetPosition(float position);
	float Position() const;
	virtual void SetEnabled(bool on);
	void GetLimits(int32* minimum, int32* maximum) const;
	virtual void SetLimits(int32 minimum, int32 maximum);

	virtual void Draw(BRect updateRect);
	virtual void DrawSlider();
	virtual void DrawBar();
	virtual void DrawHashMarks();
	virtual void DrawThumb();
	virtual void DrawFocusMark();
	virtual void DrawText();
	// The text shown at the top right; the caller does not free it.
	virtual const char* UpdateText() const;

	virtual BRect BarFrame() const;
	virtual BRect HashMarksFrame() const;
	virtual BRect ThumbFrame() const;

	// Separate from the message passed to the constructor, and held in a field of this class.
	virtual void SetModificationMessage(BMessage* message);
	BMessage* ModificationMessage() const;
	virtual void SetSnoozeAmount(int32 microseconds);
	int32 SnoozeAmount() const;
	virtual void SetKeyIncrementValue(int32 value);
	int32 KeyIncrementValue() const;
	virtual void SetHashMarkCount(int32 count);
	int32 HashMarkCount() const;
	virtual void SetHashMarks(hash_mark_location where);
	hash_mark_location HashMarks() const;
	virtual void SetStyle(thumb_style style);
	thumb_style Style() const;
	virtual void SetBarColor(rgb_color color);
	rgb_color BarColor() const;
	// The colour may be left out, so the fill can be switched without naming one.
	virtual void UseFillColor(bool useFill, const rgb_color* color = NULL);
	// Gives the on/off state as the result and the colour through the pointer.
	bool FillColor(rgb_color* color) const;
	BView* OffscreenView() const;
	orientation Orientation() const;
	virtual void SetOrientation(orientation posture);
	float BarThickness() const;
	virtual void SetBarThickness(float thickness);

	virtual void GetPreferredSize(float* width, float* height);
	virtual void ResizeToPreferred();
	virtual status_t Invoke(BMessage* message = NULL);

private:
	// Declared private so that outside code cannot copy a slider: a memberwise copy would share
	// the label and message pointers between two objects.
	BSlider(const BSlider&);
	BSlider& operator=(const BSlider&);

	void _Init(int32 minValue, int32 maxValue, orientation posture, thumb_style style);
	float _TextHeight() const;
	void _SetValueFromPoint(BPoint where);
	void _Modified();

	char* fMinLimitLabel;
	char* fMaxLimitLabel;
	BMessage* fModificationMessage;
	int32 fSnoozeAmount;
	int32 fKeyIncrementValue;
	int32 fHashMarkCount;
	hash_mark_location fHashMarks;
	thumb_style fStyle;
	rgb_color fBarColor;
	rgb_color fFillColor;
	// A flag of its own, since no rgb_color value is set aside to mean "no fill".
	bool fUseFillColor;
	orientation fOrientation;
	float fBarThickness;
	int32 fMinValue;
	int32 fMaxValue;
	bool fDragging;
};

#include <KitHeaderEnd.h>
#endif
