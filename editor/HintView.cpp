/*
 * Builds a pane from a scrolled list with a splitter along its left edge; invoking an item sends a
 * message.
 */
#include "editor/HintView.h"

#include "app/Mover.h"
#include "core/BuffCodes.h"

#include <ListView.h>
#include <Message.h>
#include <ScrollView.h>

HintView::HintView(BRect frame, const char* name)
    : BView(frame, name, B_FOLLOW_RIGHT | B_FOLLOW_BOTTOM, B_WILL_DRAW)
{
	float w = frame.Width();
	float h = frame.Height();
	splitter = new Mover(BRect(0, 0, 5, h), B_FOLLOW_LEFT | B_FOLLOW_TOP_BOTTOM, true);
	list = new BListView(BRect(9, 0, w - 14, h), "lstHints", B_SINGLE_SELECTION_LIST,
	                     B_FOLLOW_ALL_SIDES, B_WILL_DRAW | B_NAVIGABLE | B_FRAME_EVENTS);
	list->SetHighColor(115, 120, 184);
	list->SetInvocationMessage(new BMessage(HINT_CHOSEN_MSG));
	// The scroll view takes the list as its child, so only the scroll view is added to the pane.
	scroller = new BScrollView("scrHints", list, B_FOLLOW_ALL_SIDES, B_WILL_DRAW, false, true,
	                           B_FANCY_BORDER);
	AddChild(scroller);
	AddChild(splitter);
}

// This runs before the base destructor deletes the child views, while the list still exists.
HintView::~HintView()
{
	// The list's items belong to the pane.
	while (list->CountItems() > 0)
		delete list->RemoveItem(list->CountItems() - 1);
}
