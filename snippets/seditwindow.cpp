/*
 * Opens a borderless modal field for editing one value and reports the result to the manager. The
 * control's message already says whether a name or a code is edited; on Enter it arrives here,
 * gains the text and is sent on.
 */
#include "snippets/seditwindow.h"

#include "snippets/SnippetCodes.h"

#include <InterfaceDefs.h>
#include <TextControl.h>

seditwindow::seditwindow(BRect frame, const char* initial, bool name, const BMessenger& manager)
    : BWindow(frame, "", B_NO_BORDER_WINDOW_LOOK, B_MODAL_APP_WINDOW_FEEL, B_NOT_RESIZABLE),
      fManager(manager)
{
	BMessage* edited = new BMessage(SNIPPET_EDITED_MSG);
	edited->AddBool("name", name);
	view =
	    new BView(BRect(0, 0, frame.Width(), frame.Height()), "vwMain", B_FOLLOW_ALL, B_WILL_DRAW);
	view->SetViewColor(ui_color(B_MENU_SELECTION_BACKGROUND_COLOR));
	AddChild(view);
	text = new BTextControl(BRect(2, 2, frame.Width() - 2, frame.Height() - 2), "txtText", NULL,
	                        initial, edited, B_FOLLOW_ALL);
	view->AddChild(text);
	text->MakeFocus(true);
}

void seditwindow::MessageReceived(BMessage* message)
{
	if (message->what != SNIPPET_EDITED_MSG)
		return;
	// A copy, so the received message stays unchanged.
	BMessage edited(*message);
	edited.AddString("cont", text->Text());
	fManager.SendMessage(&edited);
	// Quit destroys the window, so nothing may follow it.
	Quit();
}
