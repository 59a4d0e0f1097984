/*
 * Builds a fixed-size window with a tiled picture, a read-only text, a link and a closing button.
 * The button and the link both work by messages to the window, which MessageReceived sorts out.
 * The link's message brings the credits along; ShowCredits puts them in place of the first text
 * and removes the link, so the exchange happens once.
 */
#include "docs/aboutwindow.h"

#include "docs/CenteredFrame.h"
#include "docs/DocCodes.h"
#include "docs/webbutton.h"

#include <Bitmap.h>
#include <Button.h>
#include <TextView.h>
#include <TranslationUtils.h>

namespace {

const char* kAbout = "Vorn 4\n"
                     "\n"
                     "A small IDE for C++ programs written against the BeOS and Haiku kits, "
                     "on Linux and X11.\n"
                     "\n"
                     "Written by the Vorn team.";

} // namespace

aboutwindow::aboutwindow()
    : BWindow(CenteredFrame(BRect(0, 0, 300, 300)), "About Vorn", B_TITLED_WINDOW,
              B_NOT_RESIZABLE | B_NOT_ZOOMABLE)
{
	BRect bounds = Bounds();
	float w = bounds.Width();
	float h = bounds.Height();
	BView* view = new BView(bounds, "vwAbout", B_FOLLOW_ALL, B_WILL_DRAW | B_PULSE_NEEDED);
	view->SetViewColor(255, 255, 255);
	BBitmap* picture = BTranslationUtils::GetBitmap("about_bmap");
	// Without the picture the view simply keeps its white background.
	if (picture != NULL) {
		view->SetViewBitmap(picture, B_FOLLOW_TOP | B_FOLLOW_LEFT, B_TILE_BITMAP);
		delete picture;
	}
	AddChild(view);

	view->AddChild(new BButton(BRect(10, h - 30, w - 10, h - 10), "btnClose",
	                           "Thank you for using Vorn", new BMessage(ABOUT_CLOSE_MSG)));
	// Ends above the link: with h = 300 the text stops at 220 and the link runs from 240 to 255.
	BRect frame(10, 60, w - 10, h - 80);
	fAuthor = new BTextView(frame, "lblAuthor", BRect(0, 0, frame.Width(), frame.Height()),
	                        B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW);
	fAuthor->MakeEditable(false);
	fAuthor->SetText(kAbout);
	view->AddChild(fAuthor);
	view->AddChild(new webbutton(BRect(10, h - 60, w - 10, h - 45), "credits"));
}

void aboutwindow::MessageReceived(BMessage* message)
{
	switch (message->what) {
		case ABOUT_CLOSE_MSG:
			// Quit destroys the window, so nothing may touch its members afterwards.
			Quit();
			break;
		case ABOUT_SET_TEXT_MSG:
			ShowCredits(message);
			break;
		default:
			BWindow::MessageReceived(message);
	}
}

// Finds the link by the name given in the constructor. When it is already gone, a repeated message
// changes nothing.
void aboutwindow::ShowCredits(BMessage* message)
{
	BView* link = FindView("credits");
	if (link == NULL)
		return;
	fAuthor->SetText(message->GetString("text", ""));
	link->RemoveSelf();
	// RemoveSelf hands the view back to the caller, which then has to delete it.
	delete link;
	// The text takes over the 15 units of height that the link had.
	fAuthor->ResizeBy(0, 15);
}
