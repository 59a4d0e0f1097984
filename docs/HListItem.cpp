/*
 * Keeps a page's ref and a copy of its name, and draws the name as an underlined link in a row of
 * fixed height.
 */
#include "docs/HListItem.h"

#include <Font.h>
#include <InterfaceDefs.h>
#include <Node.h>
#include <View.h>

#include <cstdio>
#include <cstring>

HListItem::HListItem(const entry_ref& ref) : BListItem(), fRef(ref)
{
	BNode node(&ref);
	// A ref that cannot be opened still gets a row, with a blank as its name. Longer names are cut
	// to fit the buffer.
	if (node.InitCheck() == B_OK && ref.name != NULL)
		snprintf(fName, sizeof fName, "%s", ref.name);
	else
		strcpy(fName, " ");
	SetHeight(16);
}

// Replaces the base class's version, which would take the height from the owner's font.
void HListItem::Update(BView* owner, const BFont* font)
{
	SetHeight(16);
}

void HListItem::DrawItem(BView* owner, BRect frame, bool complete)
{
	BFont font(be_plain_font);
	font.SetSize(10);
	// Only the pen's font: the list's own SetFont would lay its items out again.
	owner->BView::SetFont(&font);
	rgb_color background = {255, 255, 255, 255};
	rgb_color text = {0, 0, 255, 255};
	if (IsSelected()) {
		background = ui_color(B_MENU_SELECTION_BACKGROUND_COLOR);
		text = ui_color(B_MENU_SELECTED_ITEM_TEXT_COLOR);
	}
	owner->SetHighColor(background);
	owner->SetLowColor(background);
	owner->FillRect(frame);

	font_height height;
	font.GetHeight(&height);
	// Centres the text, then lifts it by 2 to make room for the underline: a row from 0 to 15 with
	// ascent 9 and descent 2 gives 7.5 + 3.5 - 2 = 9, with the line at 12.
	float baseline = (frame.top + frame.bottom) / 2 + (height.ascent - height.descent) / 2 - 2;
	float width = font.StringWidth(fName);
	owner->SetHighColor(text);
	owner->DrawString(fName, BPoint(frame.left + 10, baseline));
	owner->StrokeLine(BPoint(frame.left + 10, frame.bottom - 3),
	                  BPoint(frame.left + 10 + width, frame.bottom - 3));
}
