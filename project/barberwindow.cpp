/*
 * Builds a modal window with a BarberPole above a line of text, and centres it on the main screen.
 * The window is sized first, because the centring and the children's frames are worked out from
 * its bounds.
 */
#include "project/barberwindow.h"

#include "project/BarberPole.h"

#include <Screen.h>
#include <StringView.h>

#include <string.h>

barberwindow::barberwindow(const char* text)
    : BWindow(BRect(0, 0, 0, 50), "YourApp", B_MODAL_WINDOW, B_NOT_RESIZABLE)
{
	// The width is estimated at six pixels per byte: 20 bytes give 120.
	ResizeTo(6 * strlen(text), Bounds().Height());
	CenterWindow();
	// In microseconds: ten pulses a second.
	SetPulseRate(100000);

	BRect bounds = Bounds();
	BView* background = new BView(bounds, "barberBack", B_FOLLOW_ALL, B_WILL_DRAW);
	background->SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
	AddChild(background);
	BarberPole* pole = new BarberPole(BRect(5, 5, bounds.Width() - 5, bounds.Height() - 25),
	                                  "barber", B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP, 0, 1);
	pole->SetHighColor(make_color(0, 186, 57));
	pole->SetLowColor(make_color(255, 255, 255));
	background->AddChild(pole);
	background->AddChild(
	    new BStringView(BRect(5, bounds.Height() - 20, bounds.Width() - 5, bounds.Height() - 5),
	                    "InfoString", text, B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW));
}

void barberwindow::CenterWindow()
{
	BRect screen = BScreen(B_MAIN_SCREEN_ID).Frame();
	BRect bounds = Bounds();
	// Bounds start at 0, so right and bottom serve as width and height.
	MoveTo(screen.right / 2 - bounds.right / 2, screen.bottom / 2 - bounds.bottom / 2);
}
