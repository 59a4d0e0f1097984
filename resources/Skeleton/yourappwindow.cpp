/*
 * Opens a window filled by one yourappview and answers the view's button with an alert.
 */
#include "yourappwindow.h"

#include "yourappview.h"

#include <Alert.h>
#include <Application.h>

namespace {
// The window's frame; the visual designer writes the size of its canvas here.
BRect rect(100,100,300,200);
}

yourappwindow::yourappwindow() : BWindow(rect, "YourApp", B_TITLED_WINDOW, 0)
{
	SetSizeLimits(50, 30000, 50, 30000);
	vwMain = new yourappview(Bounds(), "vwMain");
	AddChild(vwMain);
}

void yourappwindow::MessageReceived(BMessage* message)
{
	switch (message->what) {
		case BUTTON_ONE_MSG:
			(new BAlert("YourApp", "Alert text", "Ok", NULL, NULL, B_WIDTH_AS_USUAL, B_INFO_ALERT))
			    ->Go();
			break;
		default:
			BWindow::MessageReceived(message);
			break;
	}
}

bool yourappwindow::QuitRequested()
{
	// Closing the window alone would leave the application running, so it is asked to quit as
	// well.
	be_app->PostMessage(B_QUIT_REQUESTED);
	return true;
}
