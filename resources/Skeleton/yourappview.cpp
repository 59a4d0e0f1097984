/*
 * Places a line of text and a button in the given frame, both stretching with its width.
 */
#include "yourappview.h"

#include <Button.h>
#include <InterfaceDefs.h>
#include <StringView.h>
#include <Window.h>

yourappview::yourappview(BRect frame, const char* name)
    : BView(frame, name, B_FOLLOW_ALL, B_WILL_DRAW)
{
	SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));

	BRect bounds = Bounds();
	txtInfo = new BStringView(BRect(10, 10, bounds.right - 10, 30), "txtInfo",
	                          "Vorn skeleton application", B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP);
	AddChild(txtInfo);

	// In a view whose bottom is 200 the button spans 165 to 190.
	btnOne = new BButton(BRect(10, bounds.bottom - 35, bounds.right - 10, bounds.bottom - 10),
	                     "btnOne", "Button label", new BMessage(BUTTON_ONE_MSG),
	                     B_FOLLOW_LEFT_RIGHT | B_FOLLOW_BOTTOM);
	AddChild(btnOne);
}

void yourappview::AttachedToWindow()
{
	BView::AttachedToWindow();
	// The default button is registered with its window, which the constructor does not have yet.
	btnOne->MakeDefault(true);
}
