#include "project/ListItem.h"

#include <Bitmap.h>
#include <Font.h>
#include <Node.h>
#include <NodeInfo.h>
#include <View.h>

#include <string.h>

ListItem::ListItem(BEntry* entry) : BListItem(0, true), icon(NULL)
{
	strcpy(name, " ");
	BNode node(entry);
	BNodeInfo info(&node);
	if (node.InitCheck() != B_OK || info.InitCheck() != B_OK || entry->GetName(name) != B_OK ||
	    entry->GetRef(&ref) != B_OK) {
		strcpy(name, " ");
		ref = entry_ref();
		SetHeight(21);
		return;
	}
	icon = new BBitmap(BRect(0, 0, 15, 15), B_CMAP8);
	info.GetTrackerIcon(icon, B_MINI_ICON);
	SetHeight(icon->Bounds().Height() + 5);
}

ListItem::~ListItem()
{
	delete icon;
}

void ListItem::DrawItem(BView* owner, BRect frame, bool complete)
{
	rgb_color background =
	    IsSelected() ? ui_color(B_MENU_SELECTION_BACKGROUND_COLOR) : make_color(235, 235, 235);
	owner->SetHighColor(background);
	owner->SetLowColor(background);
	owner->FillRect(frame);
	float x = 10;
	if (icon != NULL) {
		owner->SetDrawingMode(B_OP_OVER);
		owner->DrawBitmap(icon, BPoint(frame.left + 2, frame.top + 3));
		owner->SetDrawingMode(B_OP_COPY);
		x = icon->Bounds().Width() + 30;
	}
	owner->SetHighColor(
	    ui_color(IsSelected() ? B_MENU_SELECTED_ITEM_TEXT_COLOR : B_MENU_ITEM_TEXT_COLOR));
	BFont font(be_plain_font);
	font.SetSize(12);
	owner->SetFont(&font);
	font_height height;
	font.GetHeight(&height);
	float used = height.ascent + height.descent + height.leading;
	owner->DrawString(name, BPoint(frame.left + x, frame.top + (frame.Height() - used) * 0.5 +
	                                                   height.ascent + height.descent - 2));
}

void ListItem::Update(BView* owner, const BFont* font)
{
	BListItem::Update(owner, font);
	float withIcon = icon != NULL ? icon->Bounds().Height() + 5 : 0;
	SetHeight(withIcon > Height() ? withIcon : 21);
}
