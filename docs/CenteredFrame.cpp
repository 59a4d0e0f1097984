/*
 * Centres a rectangle on the main screen without changing its size.
 */
#include "docs/CenteredFrame.h"

#include <Screen.h>

BRect CenteredFrame(BRect frame)
{
	BRect screen = BScreen(B_MAIN_SCREEN_ID).Frame();
	// A frame larger than the screen hangs over equally on both sides.
	frame.OffsetTo(screen.left + (screen.Width() - frame.Width()) / 2,
	               screen.top + (screen.Height() - frame.Height()) / 2);
	return frame;
}
