/*
 * A list that paints its own white background and replaces the usual mouse handling with plain
 * selection by the primary button.
 */
#include "docs/hRocketView.h"

#include "docs/DocCodes.h"

#include <Message.h>
#include <Window.h>

hRocketView::hRocketView(BRect frame, const char* name)
    : BListView(frame, name, B_SINGLE_SELECTION_LIST,
                B_FOLLOW_LEFT | B_FOLLOW_TOP | B_FOLLOW_BOTTOM)
{
}

void hRocketView::AttachedToWindow()
{
	BListView::AttachedToWindow();
	// Set here and not in the constructor, because Window() is NULL until the view is attached.
	SetSelectionMessage(new BMessage(DOC_SELECTED_MSG));
	SetTarget(Window());
	// Draw fills the background itself; a view colour would erase it first and flicker.
	SetViewColor(B_TRANSPARENT_COLOR);
}

void hRocketView::Draw(BRect updateRect)
{
	SetHighColor(255, 255, 255);
	FillRect(updateRect);
	BListView::Draw(updateRect);
}

void hRocketView::MouseDown(BPoint where)
{
	int32 buttons = 0;
	BMessage* message = Window()->CurrentMessage();
	if (message == NULL || message->FindInt32("buttons", &buttons) != B_OK)
		return;
	if ((buttons & B_PRIMARY_MOUSE_BUTTON) == 0)
		return;
	// A click below the last row gives -1 and keeps the selection.
	int32 index = IndexOf(where);
	if (index >= 0)
		Select(index);
}
