/*
 * Lets the user pick an integer between two limits by dragging a thumb along a bar or by pressing
 * keys. BarFrame is the base of the geometry: the thumb, the hash marks and the conversion from a
 * mouse point to a value are all worked out from it, so they stay aligned. A mouse press starts a
 * drag, changes of value during it send the modification message, and the release invokes the
 * control's own message. Setters that affect the look store their value and invalidate the view,
 * and Draw repaints it in full.
 */
#include <Slider.h>

#include <Message.h>
#include <Window.h>

#include "platform/interface/ControlLook.h"
#include "platform/interface/ViewData.h"

#include <algorithm>
#include <math.h>
#include <stdlib.h>
#include <string.h>

namespace {

// Measured along the bar. ThumbFrame uses half of it rounded down, 5, on both sides of the centre
// pixel, which gives 11 pixels.
const float kThumbLength = 11;
// Room kept beside the bar, across its direction. The thumb uses 3 of these 5 pixels and the hash
// marks start just beyond them.
const float kThumbExtra = 5;
const float kHashLength = 4;

// The copy comes from strdup, so it must be released with free, as the destructor and
// SetLimitLabels do.
char* copy_of(const char* text)
{
	return text != NULL ? strdup(text) : NULL;
}

} // namespace

BSlider::BSlider(BRect frame, const char* name, const char* label, BMessage* message,
                 int32 minValue, int32 maxValue, thumb_style thumbType, uint32 resizingMode,
                 uint32 flags)
    : BControl(frame, name, label, message, resizingMode, flags)
{
	_Init(minValue, maxValue, B_HORIZONTAL, thumbType);
}

BSlider::BSlider(BRect frame, const char* name, const char* label, BMessage* message,
                 int32 minValue, int32 maxValue, orientation posture, thumb_style thumbType,
                 uint32 resizingMode, uint32 flags)
    : BControl(frame, name, label, message, resizingMode, flags)
{
	_Init(minValue, maxValue, posture, thumbType);
}

// Shared by the constructors. It sets the pointers to NULL without freeing them, so it must run
// just once for an object, before anything is allocated into them.
void BSlider::_Init(int32 minValue, int32 maxValue, orientation posture, thumb_style style)
{
	fMinLimitLabel = NULL;
	fMaxLimitLabel = NULL;
	fModificationMessage = NULL;
	fSnoozeAmount = 20000;
	fKeyIncrementValue = 1;
	fHashMarkCount = 0;
	fHashMarks = B_HASH_MARKS_NONE;
	fStyle = style;
	fBarColor = tint_color(ui_color(B_PANEL_BACKGROUND_COLOR), B_DARKEN_4_TINT);
	fFillColor = fBarColor;
	fUseFillColor = false;
	fOrientation = posture;
	fBarThickness = 6;
	fMinValue = minValue;
	// A maximum below the minimum is raised to it, so 10 and 5 become the single value 10. The
	// clamping and position code relies on the limits being in order.
	fMaxValue = maxValue > minValue ? maxValue : minValue;
	fDragging = false;
	SetValueNoUpdate(fMinValue);
}

BSlider::BSlider(BMessage* archive) : BControl(archive)
{
	// Read before _Init, which resets the value to the minimum. With limits 0 to 100 and an
	// archived value of 70, _Init sets 0 and the clamp after it puts 70 back.
	int32 value = Value();
	int32 minimum = 0, maximum = 100, orient = B_HORIZONTAL;
	int16 style = B_BLOCK_THUMB;
	if (archive != NULL) {
		archive->FindInt32("_min", &minimum);
		archive->FindInt32("_max", &maximum);
		archive->FindInt32("_orient", &orient);
		archive->FindInt16("_sstyle", &style);
	}
	_Init(minimum, maximum, (orientation)orient, (thumb_style)style);
	SetValueNoUpdate(std::max(fMinValue, std::min(fMaxValue, value)));
	if (archive == NULL)
		return;
	BMessage modification;
	if (archive->FindMessage("_mod_msg", &modification) == B_OK)
		fModificationMessage = new BMessage(modification);
	const char* label;
	// The found string belongs to the archive message, so the slider needs a copy that outlives
	// it.
	if (archive->FindString("_minlbl", &label) == B_OK)
		fMinLimitLabel = strdup(label);
	if (archive->FindString("_maxlbl", &label) == B_OK)
		fMaxLimitLabel = strdup(label);
	archive->FindInt32("_sdelay", &fSnoozeAmount);
	archive->FindInt32("_incrementvalue", &fKeyIncrementValue);
	archive->FindInt32("_hashcount", &fHashMarkCount);
	int16 hashes;
	if (archive->FindInt16("_hashloc", &hashes) == B_OK)
		fHashMarks = (hash_mark_location)hashes;
	int32 color;
	if (archive->FindInt32("_bcolor", &color) == B_OK)
		fBarColor = kit::UnpackColor(color);
	// The presence of this field is what switches the fill on; Archive writes it only while a fill
	// colour is in use.
	if (archive->FindInt32("_fcolor", &color) == B_OK) {
		fFillColor = kit::UnpackColor(color);
		fUseFillColor = true;
	}
	float thickness;
	// A thickness below 1 is ignored and the one from _Init stays, in line with the lower bound in
	// SetBarThickness.
	if (archive->FindFloat("_thickness", &thickness) == B_OK && thickness >= 1)
		fBarThickness = thickness;
}

BSlider::~BSlider()
{
	free(fMinLimitLabel);
	free(fMaxLimitLabel);
	delete fModificationMessage;
}

BArchivable* BSlider::Instantiate(BMessage* archive)
{
	if (!validate_instantiation(archive, "BSlider"))
		return NULL;
	return new BSlider(archive);
}

status_t BSlider::Archive(BMessage* archive, bool deep) const
{
	status_t status = BControl::Archive(archive, deep);
	if (status != B_OK)
		return status;
	if (fModificationMessage != NULL)
		archive->AddMessage("_mod_msg", fModificationMessage);
	if (fMinLimitLabel != NULL)
		archive->AddString("_minlbl", fMinLimitLabel);
	if (fMaxLimitLabel != NULL)
		archive->AddString("_maxlbl", fMaxLimitLabel);
	archive->AddInt32("_min", fMinValue);
	archive->AddInt32("_max", fMaxValue);
	archive->AddInt32("_sdelay", fSnoozeAmount);
	archive->AddInt32("_incrementvalue", fKeyIncrementValue);
	archive->AddInt32("_hashcount", fHashMarkCount);
	archive->AddInt16("_hashloc", (int16)fHashMarks);
	archive->AddInt16("_sstyle", (int16)fStyle);
	archive->AddInt32("_orient", (int32)fOrientation);
	archive->AddInt32("_bcolor", kit::PackColor(fBarColor));
	if (fUseFillColor)
		archive->AddInt32("_fcolor", kit::PackColor(fFillColor));
	archive->AddFloat("_thickness", fBarThickness);
	return B_OK;
}

void BSlider::AttachedToWindow()
{
	BControl::AttachedToWindow();
}

void BSlider::MessageReceived(BMessage* message)
{
	BControl::MessageReceived(message);
}

void BSlider::FrameResized(float width, float height)
{
	BControl::FrameResized(width, height);
	// The layout is computed from the bounds, so after a resize the bar and thumb can lie
	// elsewhere and the whole view must be redrawn.
	Invalidate();
}

// #pragma mark - geometry

float BSlider::_TextHeight() const
{
	font_height height;
	GetFontHeight(&height);
	return ceilf(height.ascent + height.descent + height.leading);
}

BRect BSlider::BarFrame() const
{
	BRect bounds = Bounds();
	// A line of text is reserved above the bar only if there is a label or update text, so adding
	// the first one moves the bar down.
	float text = Label() != NULL || UpdateText() != NULL ? _TextHeight() + 2 : 0;
	float hash = (fHashMarks & B_HASH_MARKS_TOP) != 0 ? kHashLength + 1 : 0;
	float half = floorf(kThumbLength / 2);
	if (fOrientation == B_HORIZONTAL) {
		// The bar is inset by half a thumb plus one pixel, so the thumb fits at both ends. With
		// bounds 0 to 200 wide, no text and no marks, a bar 6 thick spans x 6 to 194 and y 5 to
		// 10; rectangles include their last pixel, hence the -1.
		float top = bounds.top + text + hash + kThumbExtra;
		return BRect(bounds.left + half + 1, top, bounds.right - half - 1, top + fBarThickness - 1);
	}
	// A vertical bar is centred across the view: a width of 40 and a thickness of 6 give x 17 to
	// 22. At the bottom, space is kept for the minimum label.
	float left = floorf(bounds.left + (bounds.Width() - fBarThickness) / 2);
	float bottomText = fMinLimitLabel != NULL ? _TextHeight() + 2 : 0;
	return BRect(left, bounds.top + text + half + 1, left + fBarThickness - 1,
	             bounds.bottom - bottomText - half - 1);
}

// Includes the space for marks on both sides of the bar, whichever sides are switched on.
BRect BSlider::HashMarksFrame() const
{
	BRect bar = BarFrame();
	if (fOrientation == B_HORIZONTAL)
		return BRect(bar.left, bar.top - kThumbExtra - kHashLength, bar.right,
		             bar.bottom + kThumbExtra + kHashLength);
	return BRect(bar.left - kThumbExtra - kHashLength, bar.top,
	             bar.right + kThumbExtra + kHashLength, bar.bottom);
}

BRect BSlider::ThumbFrame() const
{
	BRect bar = BarFrame();
	float position = Position();
	float half = floorf(kThumbLength / 2);
	if (fOrientation == B_HORIZONTAL) {
		// The centre is rounded to a whole pixel. On a bar from 6 to 194 at position 0.5 it is
		// 100, and the thumb covers 95 to 105.
		float centre = floorf(bar.left + position * bar.Width() + 0.5f);
		return BRect(centre - half, bar.top - kThumbExtra + 2, centre + half,
		             bar.bottom + kThumbExtra - 2);
	}
	// Values grow upwards in a vertical slider, so the position is measured back from the bottom.
	float centre = floorf(bar.bottom - position * bar.Height() + 0.5f);
	return BRect(bar.left - kThumbExtra + 2, centre - half, bar.right + kThumbExtra - 2,
	             centre + half);
}

float BSlider::Position() const
{
	// Equal limits would divide by zero below; the thumb then rests at the start of the bar.
	if (fMaxValue == fMinValue)
		return 0;
	return (float)(Value() - fMinValue) / (float)(fMaxValue - fMinValue);
}

void BSlider::SetPosition(float position)
{
	position = position < 0 ? 0 : position > 1 ? 1 : position;
	// Rounds to the nearest value, the reverse of Position. With limits 10 and 50, position 0.25
	// gives 10 + floor(10.5) = 20, and Position maps 20 back to 0.25.
	SetValue(fMinValue + (int32)floorf(position * (fMaxValue - fMinValue) + 0.5f));
}

int32 BSlider::ValueForPoint(BPoint where) const
{
	BRect bar = BarFrame();
	// A bar with no length counts as position 0, which avoids a division by zero and yields the
	// minimum.
	float position = fOrientation == B_HORIZONTAL
	                     ? (bar.Width() > 0 ? (where.x - bar.left) / bar.Width() : 0)
	                     : (bar.Height() > 0 ? (bar.bottom - where.y) / bar.Height() : 0);
	// Points beyond the ends count as the ends, so a drag may leave the bar. With a bar from 6 to
	// 194 and limits 0 to 10, x = 120 is position 0.606 and gives 6.
	position = position < 0 ? 0 : position > 1 ? 1 : position;
	return fMinValue + (int32)floorf(position * (fMaxValue - fMinValue) + 0.5f);
}

// #pragma mark - value and limits

void BSlider::SetValue(int32 value)
{
	// Clamping first means that a request beyond a limit, when the value is already there, counts
	// as no change and causes no redraw.
	value = value < fMinValue ? fMinValue : value > fMaxValue ? fMaxValue : value;
	if (value == Value())
		return;
	BControl::SetValue(value);
	Invalidate();
}

void BSlider::GetLimits(int32* minimum, int32* maximum) const
{
	if (minimum != NULL)
		*minimum = fMinValue;
	if (maximum != NULL)
		*maximum = fMaxValue;
}

void BSlider::SetLimits(int32 minimum, int32 maximum)
{
	fMinValue = minimum;
	fMaxValue = maximum > minimum ? maximum : minimum;
	int32 value = Value();
	// Brings the value into the new range without sending any message: a value of 70 becomes 50
	// when the limits change to 0 and 50.
	SetValueNoUpdate(value < fMinValue ? fMinValue : value > fMaxValue ? fMaxValue : value);
	Invalidate();
}

void BSlider::SetLabel(const char* label)
{
	BControl::SetLabel(label);
	Invalidate();
}

void BSlider::SetLimitLabels(const char* minLabel, const char* maxLabel)
{
	free(fMinLimitLabel);
	free(fMaxLimitLabel);
	fMinLimitLabel = copy_of(minLabel);
	fMaxLimitLabel = copy_of(maxLabel);
	Invalidate();
}

const char* BSlider::MinLimitLabel() const
{
	return fMinLimitLabel;
}

const char* BSlider::MaxLimitLabel() const
{
	return fMaxLimitLabel;
}

void BSlider::SetEnabled(bool on)
{
	BControl::SetEnabled(on);
	Invalidate();
}

// Hook for subclasses that want to show text at the top right. It is asked for during both layout
// and drawing, so whether it returns NULL also decides the bar's place.
const char* BSlider::UpdateText() const
{
	return NULL;
}

// #pragma mark - events

void BSlider::_SetValueFromPoint(BPoint where)
{
	int32 value = ValueForPoint(where);
	// Mouse moves that map to the same value stop here, so the modification message goes out once
	// for each actual change.
	if (value == Value())
		return;
	SetValue(value);
	_Modified();
}

void BSlider::_Modified()
{
	// The test is needed because Invoke with NULL would send the control's own message, which is
	// meant for the end of the drag.
	if (fModificationMessage != NULL)
		Invoke(fModificationMessage);
}

void BSlider::MouseDown(BPoint where)
{
	if (!IsEnabled())
		return;
	if ((Flags() & B_NAVIGABLE) != 0 && !IsFocus())
		MakeFocus(true);
	fDragging = true;
	// Keeps moves and the release coming while the pointer is outside the view. Without it a
	// release elsewhere would go unseen and fDragging would stay set.
	SetMouseEventMask(B_POINTER_EVENTS, B_NO_POINTER_HISTORY);
	_SetValueFromPoint(where);
}

void BSlider::MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage)
{
	if (fDragging)
		_SetValueFromPoint(where);
}

void BSlider::MouseUp(BPoint where)
{
	if (!fDragging)
		return;
	// The release point is applied before invoking, so the message goes out with the final value.
	// It is sent even if the drag changed nothing.
	fDragging = false;
	_SetValueFromPoint(where);
	Invoke();
}

void BSlider::KeyDown(const char* bytes, int32 numBytes)
{
	// Characters of several bytes and keys pressed while disabled are left to the base class.
	if (!IsEnabled() || numBytes != 1) {
		BControl::KeyDown(bytes, numBytes);
		return;
	}
	int32 step = 0;
	switch (bytes[0]) {
		case B_LEFT_ARROW:
		case B_DOWN_ARROW:
			step = -fKeyIncrementValue;
			break;
		case B_RIGHT_ARROW:
		case B_UP_ARROW:
			step = fKeyIncrementValue;
			break;
		case B_HOME:
			// Home and End invoke even if the value was already at that limit, unlike the arrow
			// keys.
			SetValue(fMinValue);
			Invoke();
			return;
		case B_END:
			SetValue(fMaxValue);
			Invoke();
			return;
		default:
			BControl::KeyDown(bytes, numBytes);
			return;
	}
	int32 before = Value();
	SetValue(before + step);
	// Compared after clamping. With a maximum of 100 and a step of 5, going from 98 to 100
	// invokes, and pressing again at 100 does nothing.
	if (Value() != before)
		Invoke();
}

status_t BSlider::Invoke(BMessage* message)
{
	return BControl::Invoke(message);
}

// #pragma mark - drawing

void BSlider::Draw(BRect updateRect)
{
	SetHighColor(ViewColor());
	FillRect(Bounds());
	DrawSlider();
}

void BSlider::DrawSlider()
{
	// The order matters, as later parts paint over earlier ones: the thumb must come after the bar
	// it sits on.
	DrawBar();
	DrawHashMarks();
	DrawThumb();
	DrawFocusMark();
	DrawText();
}

void BSlider::DrawBar()
{
	BRect bar = BarFrame();
	rgb_color base = ViewColor();
	rgb_color color = IsEnabled() ? fBarColor : tint_color(base, B_DARKEN_1_TINT);
	SetHighColor(color);
	FillRect(bar);
	if (fUseFillColor) {
		BRect filled = bar;
		BRect thumb = ThumbFrame();
		// The fill covers the minimum's side up to the middle of the thumb: the left part of a
		// horizontal bar, the lower part of a vertical one.
		if (fOrientation == B_HORIZONTAL)
			filled.right = floorf((thumb.left + thumb.right) / 2);
		else
			filled.top = floorf((thumb.top + thumb.bottom) / 2);
		SetHighColor(IsEnabled() ? fFillColor : tint_color(fFillColor, B_LIGHTEN_1_TINT));
		FillRect(filled);
	}
	// Dark edges at the top and left with light ones at the bottom and right make the bar look
	// sunken.
	SetHighColor(tint_color(base, B_DARKEN_2_TINT));
	StrokeLine(bar.LeftTop(), bar.RightTop());
	StrokeLine(bar.LeftTop(), bar.LeftBottom());
	SetHighColor(tint_color(base, B_LIGHTEN_MAX_TINT));
	StrokeLine(bar.LeftBottom(), bar.RightBottom());
	StrokeLine(bar.RightTop(), bar.RightBottom());
}

void BSlider::DrawHashMarks()
{
	// A single mark would divide by zero in the fraction below. Three marks fall at 0, 0.5 and 1.
	if (fHashMarks == B_HASH_MARKS_NONE || fHashMarkCount < 2)
		return;
	BRect bar = BarFrame();
	SetHighColor(tint_color(ViewColor(), IsEnabled() ? B_DARKEN_3_TINT : B_DARKEN_1_TINT));
	for (int32 i = 0; i < fHashMarkCount; i++) {
		float fraction = (float)i / (fHashMarkCount - 1);
		if (fOrientation == B_HORIZONTAL) {
			// Same rounding as in ThumbFrame, so the thumb's centre lands exactly on a mark when
			// both have the same fraction.
			float x = floorf(bar.left + fraction * bar.Width() + 0.5f);
			if ((fHashMarks & B_HASH_MARKS_TOP) != 0)
				StrokeLine(BPoint(x, bar.top - kThumbExtra - kHashLength),
				           BPoint(x, bar.top - kThumbExtra - 1));
			if ((fHashMarks & B_HASH_MARKS_BOTTOM) != 0)
				StrokeLine(BPoint(x, bar.bottom + kThumbExtra + 1),
				           BPoint(x, bar.bottom + kThumbExtra + kHashLength));
		} else {
			float y = floorf(bar.bottom - fraction * bar.Height() + 0.5f);
			if ((fHashMarks & B_HASH_MARKS_LEFT) != 0)
				StrokeLine(BPoint(bar.left - kThumbExtra - kHashLength, y),
				           BPoint(bar.left - kThumbExtra - 1, y));
			if ((fHashMarks & B_HASH_MARKS_RIGHT) != 0)
				StrokeLine(BPoint(bar.right + kThumbExtra + 1, y),
				           BPoint(bar.right + kThumbExtra + kHashLength, y));
		}
	}
}

void BSlider::DrawThumb()
{
	BRect thumb = ThumbFrame();
	rgb_color base = ui_color(B_PANEL_BACKGROUND_COLOR);
	if (fStyle == B_BLOCK_THUMB) {
		kit::look::DrawRaised(this, thumb, base, fDragging, IsEnabled());
		return;
	}
	SetHighColor(IsEnabled() ? tint_color(base, B_DARKEN_3_TINT)
	                         : tint_color(base, B_DARKEN_1_TINT));
	if (fOrientation == B_HORIZONTAL)
		FillTriangle(BPoint((thumb.left + thumb.right) / 2, thumb.top), thumb.LeftBottom(),
		             thumb.RightBottom());
	else
		FillTriangle(BPoint(thumb.left, (thumb.top + thumb.bottom) / 2), thumb.RightTop(),
		             thumb.RightBottom());
}

void BSlider::DrawFocusMark()
{
	// The window is asked only when the slider has focus, so a detached view without focus does
	// not reach the Window() call's result.
	if (!IsFocus() || !Window()->IsActive())
		return;
	BRect thumb = ThumbFrame();
	SetHighColor(ui_color(B_KEYBOARD_NAVIGATION_COLOR));
	if (fOrientation == B_HORIZONTAL)
		StrokeLine(BPoint(thumb.left, thumb.bottom + 2), BPoint(thumb.right, thumb.bottom + 2));
	else
		StrokeLine(BPoint(thumb.right + 2, thumb.top), BPoint(thumb.right + 2, thumb.bottom));
}

void BSlider::DrawText()
{
	BRect bounds = Bounds();
	font_height height;
	GetFontHeight(&height);
	SetHighColor(kit::look::LabelColor(ViewColor(), IsEnabled()));
	SetLowColor(ViewColor());
	// DrawString takes a baseline, so the ascent is added at the top and the descent subtracted at
	// the bottom to keep the glyphs inside the view.
	float top = bounds.top + ceilf(height.ascent);
	if (Label() != NULL)
		DrawString(Label(), BPoint(bounds.left, top));
	const char* text = UpdateText();
	if (text != NULL)
		DrawString(text, BPoint(bounds.right - StringWidth(text), top));
	float bottom = bounds.bottom - ceilf(height.descent);
	if (fMinLimitLabel != NULL) {
		if (fOrientation == B_HORIZONTAL)
			DrawString(fMinLimitLabel, BPoint(bounds.left, bottom));
		else
			DrawString(fMinLimitLabel,
			           BPoint(floorf((bounds.Width() - StringWidth(fMinLimitLabel)) / 2), bottom));
	}
	if (fMaxLimitLabel != NULL) {
		if (fOrientation == B_HORIZONTAL) {
			DrawString(fMaxLimitLabel, BPoint(bounds.right - StringWidth(fMaxLimitLabel), bottom));
		} else {
			// At the maximum the thumb reaches half its length above the bar, so the label's
			// baseline is raised past that and by the descent.
			float y = BarFrame().top - floorf(kThumbLength / 2) - ceilf(height.descent) - 1;
			DrawString(fMaxLimitLabel,
			           BPoint(floorf((bounds.Width() - StringWidth(fMaxLimitLabel)) / 2), y));
		}
	}
}

// #pragma mark - settings

void BSlider::SetModificationMessage(BMessage* message)
{
	// The slider owns the message it is given and frees the previous one; callers must not delete
	// it afterwards.
	delete fModificationMessage;
	fModificationMessage = message;
}

BMessage* BSlider::ModificationMessage() const
{
	return fModificationMessage;
}

void BSlider::SetSnoozeAmount(int32 microseconds)
{
	// Held between 10000 and 1000000, so a request for 5000 is stored as 10000.
	fSnoozeAmount = microseconds < 10000 ? 10000 : microseconds > 1000000 ? 1000000 : microseconds;
}

int32 BSlider::SnoozeAmount() const
{
	return fSnoozeAmount;
}

void BSlider::SetKeyIncrementValue(int32 value)
{
	// A zero or negative step becomes 1, which keeps the arrow keys moving and in their proper
	// directions.
	fKeyIncrementValue = value > 0 ? value : 1;
}

int32 BSlider::KeyIncrementValue() const
{
	return fKeyIncrementValue;
}

void BSlider::SetHashMarkCount(int32 count)
{
	fHashMarkCount = count > 0 ? count : 0;
	Invalidate();
}

int32 BSlider::HashMarkCount() const
{
	return fHashMarkCount;
}

void BSlider::SetHashMarks(hash_mark_location where)
{
	fHashMarks = where;
	Invalidate();
}

hash_mark_location BSlider::HashMarks() const
{
	return fHashMarks;
}

void BSlider::SetStyle(thumb_style style)
{
	fStyle = style;
	Invalidate();
}

thumb_style BSlider::Style() const
{
	return fStyle;
}

void BSlider::SetBarColor(rgb_color color)
{
	fBarColor = color;
	Invalidate();
}

rgb_color BSlider::BarColor() const
{
	return fBarColor;
}

void BSlider::UseFillColor(bool useFill, const rgb_color* color)
{
	fUseFillColor = useFill;
	// Passing NULL keeps the earlier colour, so the fill can be switched off and on again without
	// losing it.
	if (color != NULL)
		fFillColor = *color;
	Invalidate();
}

bool BSlider::FillColor(rgb_color* color) const
{
	// The caller's colour is left untouched while no fill is in use; check the result before
	// reading it.
	if (color != NULL && fUseFillColor)
		*color = fFillColor;
	return fUseFillColor;
}

BView* BSlider::OffscreenView() const
{
	// Drawing goes straight to the window's backing store.
	return const_cast<BSlider*>(this);
}

orientation BSlider::Orientation() const
{
	return fOrientation;
}

void BSlider::SetOrientation(orientation posture)
{
	// The view keeps its size; a caller wanting matching proportions has to resize it.
	fOrientation = posture;
	Invalidate();
}

float BSlider::BarThickness() const
{
	return fBarThickness;
}

void BSlider::SetBarThickness(float thickness)
{
	// Whole pixels, at least 1: 2.6 is stored as 3.
	fBarThickness = thickness < 1 ? 1 : roundf(thickness);
	Invalidate();
}

void BSlider::GetPreferredSize(float* width, float* height)
{
	float text = _TextHeight() + 2;
	float labels = Label() != NULL || UpdateText() != NULL ? text : 0;
	float limits = fMinLimitLabel != NULL || fMaxLimitLabel != NULL ? text : 0;
	// Marks on one side reserve room on both. A bar 6 thick needs 6 + 10 = 16 across, or 26 with
	// marks.
	float hashes = fHashMarks == B_HASH_MARKS_NONE ? 0 : 2 * (kHashLength + 1);
	float across = fBarThickness + 2 * kThumbExtra + hashes;
	if (fOrientation == B_HORIZONTAL) {
		// Along the bar the current size is kept if it exceeds 60, so asking for the preferred
		// size does not shrink a longer slider.
		if (width != NULL)
			*width = Bounds().Width() > 60 ? Bounds().Width() : 60;
		if (height != NULL)
			*height = labels + across + limits;
	} else {
		if (width != NULL) {
			float widest = across;
			if (fMinLimitLabel != NULL)
				widest = fmaxf(widest, StringWidth(fMinLimitLabel));
			if (fMaxLimitLabel != NULL)
				widest = fmaxf(widest, StringWidth(fMaxLimitLabel));
			*width = ceilf(widest);
		}
		if (height != NULL)
			*height = Bounds().Height() > 60 ? Bounds().Height() : 60;
	}
}

void BSlider::ResizeToPreferred()
{
	BControl::ResizeToPreferred();
}
