/*
 * Declares a control that edits a single colour in two ways, on ramps and in text fields. Both
 * show the same packed value, so a change made through one has to reach the other. Layout and cell
 * size set the geometry of the ramps.
 */
#ifndef _COLOR_CONTROL_H
#define _COLOR_CONTROL_H
#include <KitHeaderBegin.h>

#include <Control.h>

class BTextControl;

// Each value is the first number in its name, and the two numbers multiply to 256 cells in every
// layout, as in 8 x 32.
enum color_control_layout {
	B_CELLS_4x64 = 4,
	B_CELLS_8x32 = 8,
	B_CELLS_16x16 = 16,
	B_CELLS_32x8 = 32,
	B_CELLS_64x4 = 64
};

// Picks a colour on grey, red, green and blue ramps or by typing its three
// components. The value packs the colour as red << 24 | green << 16 |
// blue << 8 | alpha.
class BColorControl : public BControl {
public:
	BColorControl(BPoint start, color_control_layout layout, float cellSize, const char* name,
	              BMessage* message = NULL, bool useOffscreen = false);
	BColorControl(BMessage* archive);
	virtual ~BColorControl();

	static BArchivable* Instantiate(BMessage* archive);
	virtual status_t Archive(BMessage* archive, bool deep = true) const;

	virtual void SetValue(int32 value);
	// Red 255, green 128, blue 0 and alpha 255 pack to 0xff8000ff, which is negative as an int32,
	// so convert to unsigned before shifting red out.
	void SetValue(rgb_color color);
	rgb_color ValueAsColor();

	virtual void SetEnabled(bool enabled);
	virtual void AttachedToWindow();
	virtual void MessageReceived(BMessage* message);
	virtual void Draw(BRect updateRect);
	virtual void MouseDown(BPoint where);
	virtual void MouseUp(BPoint where);
	virtual void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage);
	virtual void KeyDown(const char* bytes, int32 numBytes);

	virtual void SetCellSize(float size);
	float CellSize() const;
	virtual void SetLayout(color_control_layout layout);
	color_control_layout Layout() const;

	virtual void GetPreferredSize(float* width, float* height);
	virtual void ResizeToPreferred();
	virtual status_t Invoke(BMessage* message = NULL);

private:
	BColorControl(const BColorControl&);
	BColorControl& operator=(const BColorControl&);

	void _InitFields();
	BRect _RampsFrame() const;
	BRect _RampFrame(int32 ramp) const;
	void _PlaceFields();
	void _UpdateFields();
	void _PickAt(BPoint where);

	color_control_layout fLayout;
	float fCellSize;
	// One field for each of the three components; there are four ramps with grey, so a ramp number
	// is not directly a field index.
	BTextControl* fFields[3];
	int32 fRamp;
};

#include <KitHeaderEnd.h>
#endif
