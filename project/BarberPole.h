#ifndef BARBER_POLE_H
#define BARBER_POLE_H

#include <GraphicsDefs.h>
#include <View.h>

// Diagonal stripes that move one step at every pulse while work goes on.
class BarberPole : public BView {
public:
	BarberPole(BRect frame, const char* name, uint32 resizingMode, uint32 flags, int32 direction);

	virtual void Draw(BRect updateRect);
	virtual void Pulse();
	// Keep two shades of the colour (border and inside) instead of setting it.
	void SetHighColor(rgb_color color);
	void SetLowColor(rgb_color color);

private:
	static void Shades(rgb_color color, rgb_color* shades);

	int32 direction;
	pattern stripes;
	rgb_color highShades[2];
	rgb_color lowShades[2];
};

#endif
