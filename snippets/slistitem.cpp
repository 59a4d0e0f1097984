/*
 * Draws a snippet as a row with its name on the left and its code in a second column. Rows
 * alternate in colour unless selected.
 */
#include "snippets/slistitem.h"

#include <Font.h>
#include <InterfaceDefs.h>
#include <ListView.h>

slistitem::slistitem(const char* name, const char* code)
    : BListItem(0, true), name(name), code(code)
{
	SetHeight(20);
}

void slistitem::Update(BView* owner, const BFont* font)
{
	// Replaces the base class's sizing by font, so rows keep their height of 20.
	SetHeight(20);
}

void slistitem::DrawItem(BView* owner, BRect frame, bool complete)
{
	BListView* list = dynamic_cast<BListView*>(owner);
	int32 index = list != NULL ? list->IndexOf(this) : 0;
	rgb_color background = {235, 235, 235, 255};
	if (IsSelected())
		background = ui_color(B_MENU_SELECTION_BACKGROUND_COLOR);
	else if (index % 2 == 1)
		background = {255, 255, 255, 255};
	owner->SetHighColor(background);
	// Text edges are blended with the low colour, so it must match the fill.
	owner->SetLowColor(background);
	owner->FillRect(frame);
	if (IsSelected())
		owner->SetHighColor(ui_color(B_MENU_SELECTED_ITEM_TEXT_COLOR));
	else
		owner->SetHighColor(0, 0, 0);

	BFont font(be_plain_font);
	font.SetSize(10);
	// Only the pen's font: the list's own SetFont would lay its items out again.
	owner->BView::SetFont(&font, B_FONT_ALL);
	font_height height;
	font.GetHeight(&height);
	// Holds ascent plus descent: with 8, 2, no leading and a frame from 0 to 19, the baseline is
	// 12.5.
	float ascent = height.ascent + height.descent;
	float y =
	    frame.top + ((frame.bottom - frame.top) - (ascent + height.leading)) * 0.5 + ascent - 2;
	// Only the first 20 bytes are drawn, to leave room for the code at 100.
	owner->DrawString(name.String(), name.Length() < 20 ? name.Length() : 20,
	                  BPoint(frame.left + 5, y));
	owner->DrawString(code.String(), BPoint(frame.left + 100, y));
}
