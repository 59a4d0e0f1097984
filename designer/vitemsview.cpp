/*
 * Fills the panel with a scrolling single-selection list that reports a new selection as
 * ITEM_SELECTED_MSG.
 */
#include "designer/vitemsview.h"

#include <ListView.h>
#include <Message.h>
#include <ScrollView.h>

#include "designer/DesignerCodes.h"

vitemsview::vitemsview(BRect frame, const char* name, uint32 resizingMode, uint32 flags)
    : BView(frame, name, resizingMode, flags)
{
	float W = frame.Width(), H = frame.Height();
	// The list ends 19 short of the right edge: 14 for the vertical bar, which BScrollView adds
	// outside its target, and 5 as margin.
	lstItems =
	    new BListView(BRect(5, 5, W - 19, H - 5), "lstItems", B_SINGLE_SELECTION_LIST, B_FOLLOW_ALL,
	                  B_FULL_UPDATE_ON_RESIZE | B_WILL_DRAW | B_FRAME_EVENTS | B_NAVIGABLE);
	lstItems->SetHighColor(0, 0, 120);
	lstItems->SetSelectionMessage(new BMessage(ITEM_SELECTED_MSG));
	scrItems = new BScrollView("scrItems", lstItems, B_FOLLOW_ALL, B_WILL_DRAW, false, true,
	                           B_PLAIN_BORDER);
	AddChild(scrItems);
}
