/*
 * Paints a striped bar and animates it: each pulse rotates the eight rows of the fill pattern by
 * one and invalidates the view, and the next draw fills with the rotated rows. The colour setters
 * only store shades, so a new colour shows at the next redraw.
 */
#include "project/BarberPole.h"

#include <Region.h>

#include <string.h>

BarberPole::BarberPole(BRect frame, const char* name, uint32 resizingMode, uint32 flags,
                       int32 direction)
    : BView(frame, name, resizingMode, flags | B_WILL_DRAW | B_PULSE_NEEDED),
      direction(direction), stripes{{15, 30, 60, 120, 240, 225, 195, 135}}
{
	SetViewColor(B_TRANSPARENT_COLOR);
	Shades(make_color(0, 0, 0), highShades);
	Shades(make_color(255, 255, 255), lowShades);
}

void BarberPole::Shades(rgb_color color, rgb_color* shades)
{
	// The product is an int, so it cannot overflow: a channel of 255 gives 127 for shade 0 and 254
	// for shade 1.
	for (int i = 0; i < 2; i++) {
		shades[i] = make_color(color.red * 127 * (i + 1) / 255, color.green * 127 * (i + 1) / 255,
		                       color.blue * 127 * (i + 1) / 255, 255);
	}
}

void BarberPole::SetHighColor(rgb_color color)
{
	Shades(color, highShades);
}

void BarberPole::SetLowColor(rgb_color color)
{
	Shades(color, lowShades);
}

// The first pass draws the one-pixel ring in the darker shades, the second
// the inside in the lighter ones.
void BarberPole::Draw(BRect updateRect)
{
	BRect rect = Bounds();
	for (int i = 0; i < 2; i++) {
		BRegion region(rect);
		if (i == 0)
			region.Exclude(rect.InsetByCopy(1, 1));
		ConstrainClippingRegion(&region);
		BView::SetHighColor(highShades[i]);
		BView::SetLowColor(lowShades[i]);
		FillRect(rect, stripes);
		rect.InsetBy(1, 1);
	}
	ConstrainClippingRegion(NULL);
}

void BarberPole::Pulse()
{
	uint8 rotated[8];
	// Neighbouring rows differ by a shift of one bit, so moving the rows by one slides the
	// diagonals; eight pulses bring the first pattern back.
	if (direction != 0) {
		rotated[0] = stripes.data[7];
		memcpy(rotated + 1, stripes.data, 7);
	} else {
		memcpy(rotated, stripes.data + 1, 7);
		rotated[7] = stripes.data[0];
	}
	memcpy(stripes.data, rotated, 8);
	Invalidate();
}
