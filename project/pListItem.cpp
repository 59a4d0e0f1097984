/*
 * Draws a project folder's row, choosing the background by selection and leaving the rest to
 * DrawRow; complete is not used.
 */
#include "project/pListItem.h"

#include <InterfaceDefs.h>

pListItem::pListItem(const entry_ref& folder) : IconListItem(BEntry(&folder)) {}

void pListItem::DrawItem(BView* owner, BRect frame, bool complete)
{
	rgb_color background =
	    IsSelected() ? ui_color(B_MENU_SELECTION_BACKGROUND_COLOR) : make_color(255, 255, 255);
	DrawRow(owner, frame, background, ui_color(B_MENU_ITEM_TEXT_COLOR), 10);
}
