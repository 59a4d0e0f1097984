/*
 * Reads an entry's name, reference and mini icon once, on construction, so drawing needs no disk
 * access. Subclasses choose the colours and the gap and call DrawRow from their own drawing. A
 * NULL icon marks an entry that could not be read, and both layout and height depend on it.
 */
#include "project/IconListItem.h"

#include <Bitmap.h>
#include <Node.h>
#include <NodeInfo.h>
#include <View.h>

#include <string.h>

IconListItem::IconListItem(const BEntry& entry) : BListItem(0, true), icon(NULL)
{
	BNode node(&entry);
	BNodeInfo info(&node);
	if (node.InitCheck() != B_OK || info.InitCheck() != B_OK || entry.GetName(name) != B_OK ||
	    entry.GetRef(&ref) != B_OK) {
		// One failed step resets both, so no row has a name without a reference.
		strcpy(name, " ");
		ref = entry_ref();
		SetHeight(21);
		return;
	}
	icon = new BBitmap(BRect(0, 0, 15, 15), B_CMAP8);
	info.GetTrackerIcon(icon, B_MINI_ICON);
	SetHeight(icon->Bounds().Height() + 5);
}

IconListItem::~IconListItem()
{
	delete icon;
}

void IconListItem::DrawRow(BView* owner, BRect frame, rgb_color background, rgb_color text,
                           float gap)
{
	owner->SetHighColor(background);
	owner->SetLowColor(background);
	owner->FillRect(frame);
	float x = 10;
	if (icon != NULL) {
		// B_OP_OVER lets the background show through the icon's transparent pixels.
		owner->SetDrawingMode(B_OP_OVER);
		owner->DrawBitmap(icon, BPoint(frame.left + 2, frame.top + 3));
		owner->SetDrawingMode(B_OP_COPY);
		// Width() is 15 for the 16-pixel icon, so a gap of 30 puts the name at 45.
		x = icon->Bounds().Width() + gap;
	}
	owner->SetHighColor(text);
	font_height height;
	owner->GetFontHeight(&height);
	float used = height.ascent + height.descent + height.leading;
	owner->DrawString(name, BPoint(frame.left + x, frame.top + (frame.Height() - used) * 0.5 +
	                                                   height.ascent + height.descent - 2));
}

void IconListItem::Update(BView* owner, const BFont* font)
{
	BListItem::Update(owner, font);
	// The base class sets the height from the font. With an icon, a font height of 16 gives 15 + 5
	// = 20; one of 20 or more gives 21, as does a row without an icon.
	float withIcon = icon != NULL ? icon->Bounds().Height() + 5 : 0;
	SetHeight(withIcon > Height() ? withIcon : 21);
}
