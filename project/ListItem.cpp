/*
 * Draws a row in the menu selection colours or on light grey; complete is ignored, as DrawRow
 * fills the frame each time.
 */
#include "project/ListItem.h"

#include <InterfaceDefs.h>

// The entry is read here and not kept, so the pointer must not be NULL.
ListItem::ListItem(BEntry* entry) : IconListItem(*entry) {}

void ListItem::DrawItem(BView* owner, BRect frame, bool complete)
{
	bool selected = IsSelected();
	rgb_color background =
	    selected ? ui_color(B_MENU_SELECTION_BACKGROUND_COLOR) : make_color(235, 235, 235);
	DrawRow(owner, frame, background,
	        ui_color(selected ? B_MENU_SELECTED_ITEM_TEXT_COLOR : B_MENU_ITEM_TEXT_COLOR), 30);
}
