/*
 * Turns mouse presses on a snippet row into a selection or an edit window; the edit window is
 * given a messenger to the owning window, so no row text changes here.
 */
#include "snippets/snippetlist.h"

#include "snippets/seditwindow.h"
#include "snippets/slistitem.h"

#include <Message.h>
#include <Window.h>

snippetlist::snippetlist(BRect frame, const char* name, list_view_type type, uint32 resizingMode,
                         uint32 flags)
    : BListView(frame, name, type, resizingMode, flags)
{
}

void snippetlist::MouseDown(BPoint point)
{
	int32 buttons = 0;
	BMessage* message = Window()->CurrentMessage();
	if (message == NULL || message->FindInt32("buttons", &buttons) != B_OK)
		return;
	int32 index = IndexOf(point);
	if (index < 0 || index >= CountItems())
		return;
	if (buttons == B_SECONDARY_MOUSE_BUTTON) {
		Select(index);
		return;
	}
	if (buttons != B_PRIMARY_MOUSE_BUTTON)
		return;
	if (CurrentSelection() != index) {
		Select(index);
		return;
	}
	slistitem* item = static_cast<slistitem*>(ItemAt(index));
	// The edit window is placed over the clicked cell in screen coordinates: for a row from 0 to
	// 560, the name takes 0 to 100 and the code 100 to 560.
	BRect frame = ConvertToScreen(ItemFrame(index));
	bool name = point.x < 100;
	if (name)
		frame.right = frame.left + 100;
	else
		frame.left += 100;
	(new seditwindow(frame, name ? item->name.String() : item->code.String(), name,
	                 BMessenger(Window())))
	    ->Show();
}
