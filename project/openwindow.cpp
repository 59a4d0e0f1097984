/*
 * Sets up the project browser window, filled by a MainView, and puts it in the middle of the main
 * screen.
 */
#include "project/openwindow.h"

#include "project/MainView.h"

#include <Screen.h>

openwindow::openwindow()
    : BWindow(BRect(0, 0, 300, 400), "Vorn - Browse projects", B_TITLED_WINDOW, 0x20000000)
{
	SetSizeLimits(300, 1000, 400, 1200);
	AddChild(new MainView(Bounds(), "vwMain"));
	CenterWindow();
}

bool openwindow::QuitRequested()
{
	return true;
}

void openwindow::CenterWindow()
{
	BRect screen = BScreen(B_MAIN_SCREEN_ID).Frame();
	BRect bounds = Bounds();
	// With a screen's right edge at 1023, the 300 wide window starts at x 361.5.
	MoveTo(screen.right / 2 - bounds.right / 2, screen.bottom / 2 - bounds.bottom / 2);
}
