/*
 * Draws its own name as a link and answers clicks: one button sends the credits text to the
 * window, the other opens a new story window.
 */
#include "docs/webbutton.h"

#include "docs/DocCodes.h"
#include "docs/storywindow.h"

#include <Message.h>
#include <Window.h>

namespace {

const char* kCredits = "Credits\n"
                       "\n"
                       "Editor and syntax: the editor team\n"
                       "Projects and builds: the project team\n"
                       "Visual designer: the designer team\n"
                       "Snippets, Tresk, docs: the tools team\n"
                       "Kits for Linux: the platform team\n"
                       "\n"
                       "Thank you for keeping BeOS alive!";

} // namespace

webbutton::webbutton(BRect frame, const char* name)
    : BView(frame, name, B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW)
{
}

void webbutton::Draw(BRect updateRect)
{
	BRect bounds = Bounds();
	SetHighColor(0, 0, 255);
	// Name() serves as the label and as the key for FindView, so renaming the view changes both.
	// At a height of 15 the baseline is at 13 and the underline at 14.
	DrawString(Name(), BPoint(0, bounds.bottom - 2));
	StrokeLine(BPoint(1, bounds.bottom - 1), BPoint(StringWidth(Name()), bounds.bottom - 1));
}

void webbutton::MouseDown(BPoint where)
{
	int32 buttons = 0;
	BMessage* current = Window()->CurrentMessage();
	if (current == NULL || current->FindInt32("buttons", &buttons) != B_OK)
		return;
	// Compares the whole button mask, so pressing both buttons together does nothing.
	if (buttons == B_PRIMARY_MOUSE_BUTTON) {
		BMessage credits(ABOUT_SET_TEXT_MSG);
		credits.AddString("text", kCredits);
		// Posted, not called directly: the about window deletes this view in answer, which must
		// wait until MouseDown has returned.
		Window()->PostMessage(&credits);
	} else if (buttons == B_SECONDARY_MOUSE_BUTTON) {
		(new storywindow())->Show();
	}
}
