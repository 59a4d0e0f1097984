/*
 * Lets the user choose a colour by dragging on four ramps or typing into three number fields. The
 * colour is held as one packed int32 in the control's value, and both inputs end in SetValue,
 * which refreshes the fields and redraws the ramps. A press fixes the ramp in fRamp, moves pick
 * along it, and the release clears it and sends the message. Ramp and field positions follow from
 * layout and cell size, so a change to either needs a new size and placement.
 */
#include <ColorControl.h>

#include <Message.h>
#include <TextControl.h>
#include <Window.h>

#include <math.h>
#include <stdio.h>
#include <stdlib.h>

namespace {

const uint32 kFieldChanged = '_ccf';
const float kFieldGap = 6;
const float kFieldWidth = 86;
const char* const kFieldNames[3] = {"_red", "_green", "_blue"};
const char* const kFieldLabels[3] = {"Red:", "Green:", "Blue:"};

// Red goes into the top byte and alpha into the lowest: red 255, green 128, blue 0, alpha 255
// gives 0xFF8000FF, which is negative as an int32.
int32 pack(rgb_color color)
{
	return (int32)((uint32)color.red << 24 | (uint32)color.green << 16 | (uint32)color.blue << 8 |
	               color.alpha);
}

rgb_color unpack(int32 value)
{
	uint32 bits = (uint32)value;
	rgb_color color = {(uint8)(bits >> 24), (uint8)(bits >> 16), (uint8)(bits >> 8), (uint8)bits};
	return color;
}

// The ramp's full colour: grey, red, green, blue.
rgb_color ramp_color(int32 ramp, uint8 level)
{
	rgb_color color = {0, 0, 0, 255};
	if (ramp == 0 || ramp == 1)
		color.red = level;
	if (ramp == 0 || ramp == 2)
		color.green = level;
	if (ramp == 0 || ramp == 3)
		color.blue = level;
	return color;
}

} // namespace

BColorControl::BColorControl(BPoint start, color_control_layout layout, float cellSize,
                             const char* name, BMessage* message, bool useOffscreen)
    : BControl(BRect(start, start), name, NULL, message, B_FOLLOW_LEFT | B_FOLLOW_TOP,
               B_WILL_DRAW | B_NAVIGABLE),
      fLayout(layout), fCellSize(cellSize > 1 ? cellSize : 1), fRamp(-1)
{
	// SetValue would reach _UpdateFields, and the fields do not exist until _InitFields has run.
	SetValueNoUpdate(pack(make_color(0, 0, 0)));
	_InitFields();
}

BColorControl::BColorControl(BMessage* archive)
    : BControl(archive), fLayout(B_CELLS_32x8), fCellSize(8), fRamp(-1)
{
	int32 layout;
	// _RampsFrame divides 256 by the layout, so an unknown number, zero above all, must not get
	// in; the default of 32 columns stays instead.
	if (archive != NULL && archive->FindInt32("_layout", &layout) == B_OK &&
	    (layout == B_CELLS_4x64 || layout == B_CELLS_8x32 || layout == B_CELLS_16x16 ||
	     layout == B_CELLS_32x8 || layout == B_CELLS_64x4)) {
		fLayout = (color_control_layout)layout;
	}
	float cellSize;
	if (archive != NULL && archive->FindFloat("_csize", &cellSize) == B_OK)
		fCellSize = cellSize > 1 ? cellSize : 1;
	_InitFields();
}

void BColorControl::_InitFields()
{
	for (int32 i = 0; i < 3; i++) {
		fFields[i] = new BTextControl(BRect(0, 0, kFieldWidth - 1, 15), kFieldNames[i],
		                              kFieldLabels[i], "0", new BMessage(kFieldChanged));
		fFields[i]->SetDivider(40);
		// The view deletes its children with itself, so the destructor has nothing to free.
		AddChild(fFields[i]);
	}
	ResizeToPreferred();
	_PlaceFields();
	_UpdateFields();
}

BColorControl::~BColorControl() {}

BArchivable* BColorControl::Instantiate(BMessage* archive)
{
	if (!validate_instantiation(archive, "BColorControl"))
		return NULL;
	return new BColorControl(archive);
}

status_t BColorControl::Archive(BMessage* archive, bool deep) const
{
	// The three fields are made again with the control.
	status_t status = BControl::Archive(archive, false);
	if (status == B_OK)
		status = archive->AddInt32("_layout", (int32)fLayout);
	if (status == B_OK)
		status = archive->AddFloat("_csize", fCellSize);
	return status;
}

// The layout's number is its count of columns. 32 columns of size 8 give 256 x 64 pixels of ramps,
// and the one-pixel border on each side makes the rect 0,0 to 257,65.
BRect BColorControl::_RampsFrame() const
{
	float width = fLayout * fCellSize;
	float height = (256 / fLayout) * fCellSize;
	return BRect(0, 0, width + 1, height + 1);
}

// Splits the inside of the border into four bands. With 64 pixels of height each gets 16, so ramp
// 1 runs from y 17 to 32. A bottom is the next band's top minus one, so rounding leaves no gap.
BRect BColorControl::_RampFrame(int32 ramp) const
{
	BRect ramps = _RampsFrame().InsetByCopy(1, 1);
	float height = (ramps.Height() + 1) / 4;
	return BRect(ramps.left, floorf(ramps.top + ramp * height), ramps.right,
	             floorf(ramps.top + (ramp + 1) * height) - 1);
}

void BColorControl::_PlaceFields()
{
	BRect ramps = _RampsFrame();
	float step = floorf((ramps.Height() + 1) / 3);
	for (int32 i = 0; i < 3; i++)
		fFields[i]->MoveTo(ramps.right + kFieldGap, i * step);
}

void BColorControl::_UpdateFields()
{
	rgb_color color = unpack(Value());
	uint8 parts[3] = {color.red, color.green, color.blue};
	for (int32 i = 0; i < 3; i++) {
		char text[8];
		snprintf(text, sizeof(text), "%d", parts[i]);
		fFields[i]->SetText(text);
	}
}

void BColorControl::SetValue(int32 value)
{
	if (value == Value())
		return;
	BControl::SetValue(value);
	_UpdateFields();
	Invalidate(_RampsFrame());
}

void BColorControl::SetValue(rgb_color color)
{
	SetValue(pack(color));
}

rgb_color BColorControl::ValueAsColor()
{
	return unpack(Value());
}

void BColorControl::SetEnabled(bool enabled)
{
	BControl::SetEnabled(enabled);
	for (BTextControl* field : fFields)
		field->SetEnabled(enabled);
	Invalidate();
}

void BColorControl::AttachedToWindow()
{
	BControl::AttachedToWindow();
	// The fields' messages have to come back here to change the colour; a control without a target
	// would send them to the window.
	for (BTextControl* field : fFields)
		field->SetTarget(this);
}

void BColorControl::MessageReceived(BMessage* message)
{
	if (message->what != kFieldChanged) {
		BControl::MessageReceived(message);
		return;
	}
	// Starts from the current colour so that alpha, which has no field, is kept.
	rgb_color color = ValueAsColor();
	uint8* parts[3] = {&color.red, &color.green, &color.blue};
	for (int32 i = 0; i < 3; i++) {
		// Text that does not start with a number reads as 0.
		long part = strtol(fFields[i]->Text(), NULL, 10);
		*parts[i] = (uint8)(part < 0 ? 0 : part > 255 ? 255 : part);
	}
	SetValue(color);
	// Typing 300 while red is 255 gives the same colour, so SetValue returns early; this call
	// still puts "255" back into the field.
	_UpdateFields();
	Invoke();
}

void BColorControl::Draw(BRect updateRect)
{
	BRect ramps = _RampsFrame();
	rgb_color base = ViewColor();
	SetHighColor(tint_color(base, B_DARKEN_2_TINT));
	StrokeRect(ramps);
	rgb_color color = ValueAsColor();
	// Grey has no channel of its own, so its mark stands at the mean: 255, 128, 1 gives 128.
	uint8 levels[4] = {(uint8)((color.red + color.green + color.blue) / 3), color.red, color.green,
	                   color.blue};
	for (int32 ramp = 0; ramp < 4; ramp++) {
		BRect frame = _RampFrame(ramp);
		float width = frame.Width() + 1;
		for (float x = 0; x < width; x++) {
			// Spreads 0-255 over the band whatever its width: in a band 32 pixels wide, column 16
			// gets level 132 and column 31 gets 255.
			uint8 level = (uint8)floorf(x * 255 / fmaxf(width - 1, 1) + 0.5f);
			rgb_color shade = ramp_color(ramp, level);
			if (!IsEnabled())
				shade = tint_color(shade, B_LIGHTEN_1_TINT);
			SetHighColor(shade);
			StrokeLine(BPoint(frame.left + x, frame.top), BPoint(frame.left + x, frame.bottom));
		}
		// The mark at the colour's level of this ramp.
		float x = floorf(frame.left + levels[ramp] * (width - 1) / 255 + 0.5f);
		// Dark on high levels and light on low ones, so the mark stands out from its ramp.
		SetHighColor(levels[ramp] > 128 ? make_color(0, 0, 0) : make_color(255, 255, 255));
		StrokeRect(BRect(x - 1, frame.top, x + 1, frame.bottom));
	}
}

void BColorControl::_PickAt(BPoint where)
{
	// MouseMoved calls this without checking for a press, so nothing may change while no ramp is
	// held.
	if (fRamp < 0)
		return;
	BRect frame = _RampFrame(fRamp);
	float fraction = (where.x - frame.left) / fmaxf(frame.Width(), 1);
	// A drag may leave the band; positions past its ends count as 0 or 255.
	fraction = fraction < 0 ? 0 : fraction > 1 ? 1 : fraction;
	uint8 level = (uint8)floorf(fraction * 255 + 0.5f);
	rgb_color color = ValueAsColor();
	if (fRamp == 0)
		color.red = color.green = color.blue = level;
	else if (fRamp == 1)
		color.red = level;
	else if (fRamp == 2)
		color.green = level;
	else
		color.blue = level;
	SetValue(color);
}

void BColorControl::MouseDown(BPoint where)
{
	if (!IsEnabled() || !_RampsFrame().Contains(where))
		return;
	fRamp = -1;
	for (int32 ramp = 0; ramp < 4; ramp++) {
		BRect frame = _RampFrame(ramp);
		// The extra pixel covers positions such as 16.5, between a band ending at 16 and one
		// starting at 17. At exactly 17 both match and the later ramp wins. A press at y 0, on the
		// border, matches none and picks nothing.
		if (where.y >= frame.top && where.y <= frame.bottom + 1)
			fRamp = ramp;
	}
	// Keeps moves and the release coming when the pointer leaves the view, so that MouseUp can end
	// the drag.
	SetMouseEventMask(B_POINTER_EVENTS, B_NO_POINTER_HISTORY);
	_PickAt(where);
}

void BColorControl::MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage)
{
	_PickAt(where);
}

void BColorControl::MouseUp(BPoint where)
{
	if (fRamp < 0)
		return;
	_PickAt(where);
	fRamp = -1;
	// The message goes out once, at the end of a drag, though the value followed the pointer all
	// along.
	Invoke();
}

void BColorControl::KeyDown(const char* bytes, int32 numBytes)
{
	BControl::KeyDown(bytes, numBytes);
}

void BColorControl::SetCellSize(float size)
{
	fCellSize = size > 1 ? size : 1;
	ResizeToPreferred();
	_PlaceFields();
	Invalidate();
}

float BColorControl::CellSize() const
{
	return fCellSize;
}

void BColorControl::SetLayout(color_control_layout layout)
{
	fLayout = layout;
	ResizeToPreferred();
	_PlaceFields();
	Invalidate();
}

color_control_layout BColorControl::Layout() const
{
	return fLayout;
}

void BColorControl::GetPreferredSize(float* width, float* height)
{
	BRect ramps = _RampsFrame();
	float fieldsHeight = 0;
	for (BTextControl* field : fFields) {
		float w, h;
		field->GetPreferredSize(&w, &h);
		fieldsHeight = fmaxf(fieldsHeight, h);
	}
	if (width != NULL)
		*width = ramps.Width() + kFieldGap + kFieldWidth;
	// The third field starts two steps down: with ramps 65 high a step is 22, so the height must
	// reach 44 plus the tallest field.
	if (height != NULL)
		*height = fmaxf(ramps.Height(), floorf((ramps.Height() + 1) / 3) * 2 + fieldsHeight);
}

void BColorControl::ResizeToPreferred()
{
	float width, height;
	GetPreferredSize(&width, &height);
	ResizeTo(width, height);
}

status_t BColorControl::Invoke(BMessage* message)
{
	return BControl::Invoke(message);
}
