#include "project/pListItem.h"

#include <Bitmap.h>
#include <Node.h>
#include <NodeInfo.h>
#include <View.h>

#include <stdio.h>
#include <string.h>

pListItem::pListItem(const entry_ref& folder) : BListItem(0, true), icon(NULL)
{
	strcpy(name, " ");
	BNode node(&folder);
	BNodeInfo info(&node);
	if (node.InitCheck() != B_OK || info.InitCheck() != B_OK || folder.name == NULL) {
		SetHeight(21);
		return;
	}
	snprintf(name, sizeof(name), "%s", folder.name);
	ref = folder;
	icon = new BBitmap(BRect(0, 0, 15, 15), B_CMAP8);
	info.GetTrackerIcon(icon, B_MINI_ICON);
	SetHeight(icon->Bounds().Height() + 5);
}

pListItem::~pListItem()
{
	delete icon;
}

void pListItem::DrawItem(BView* owner, BRect frame, bool complete)
{
	rgb_color background =
	    IsSelected() ? ui_color(B_MENU_SELECTION_BACKGROUND_COLOR) : make_color(255, 255, 255);
	owner->SetHighColor(background);
	owner->SetLowColor(background);
	owner->FillRect(frame);
	float x = 10;
	if (icon != NULL) {
		owner->SetDrawingMode(B_OP_OVER);
		owner->DrawBitmap(icon, BPoint(frame.left + 2, frame.top + 3));
		owner->SetDrawingMode(B_OP_COPY);
		x = icon->Bounds().Width() + 10;
	}
	owner->SetHighColor(ui_color(B_MENU_ITEM_TEXT_COLOR));
	font_height height;
	owner->GetFontHeight(&height);
	float used = height.ascent + height.descent + height.leading;
	owner->DrawString(name, BPoint(frame.left + x, frame.top + (frame.Height() - used) / 2 +
	                                                   height.ascent + height.descent - 2));
}

void pListItem::Update(BView* owner, const BFont* font)
{
	BListItem::Update(owner, font);
	float withIcon = icon != NULL ? icon->Bounds().Height() + 5 : 0;
	SetHeight(withIcon > Height() ? withIcon : 21);
}
