/*
 * Sizes and paints the rows of a list. The constructors settle what a row is: a header has only
 * text, while a file row takes name, mini icon and ref from its entry. DrawItem reads the public
 * flags afresh on each call, so a changed flag shows at the next redraw.
 */
#include "project/TListItem.h"

#include <Bitmap.h>
#include <Font.h>
#include <InterfaceDefs.h>
#include <Node.h>
#include <NodeInfo.h>
#include <View.h>

#include <stdio.h>
#include <string.h>

namespace {

const float kPlainHeight = 21;
const rgb_color kWhite = {255, 255, 255, 255};
const rgb_color kGrey = {128, 128, 128, 255};
const rgb_color kRed = {233, 10, 10, 255};

} // namespace

TListItem::TListItem(const char* text)
    : BListItem(0, true), saved(true), isSource(false), icon(NULL), isHeader(true)
{
	// Text longer than 255 bytes is cut to fit name.
	snprintf(name, sizeof name, "%s", text);
	SetHeight(kPlainHeight);
}

TListItem::TListItem(BEntry* entry, bool source)
    : BListItem(0, true), saved(true), isSource(source), icon(NULL), isHeader(false)
{
	// This blank name stays when the node cannot be read; the row then has no icon and ref is not
	// set.
	strcpy(name, " ");
	SetHeight(kPlainHeight);
	BNode node(entry);
	BNodeInfo info(&node);
	if (node.InitCheck() != B_OK || info.InitCheck() != B_OK)
		return;
	entry->GetName(name);
	icon = new BBitmap(BRect(0, 0, 15, 15), B_CMAP8);
	if (info.GetTrackerIcon(icon, B_MINI_ICON) != B_OK) {
		delete icon;
		// The other methods take NULL to mean a row without an icon.
		icon = NULL;
	} else {
		SetHeight(icon->Bounds().Height() + 5);
	}
	entry->GetRef(&ref);
}

TListItem::~TListItem()
{
	delete icon;
}

void TListItem::DrawItem(BView* owner, BRect frame, bool complete)
{
	rgb_color background = kWhite;
	if (IsSelected())
		background = ui_color(B_MENU_SELECTION_BACKGROUND_COLOR);
	owner->SetHighColor(background);
	// Text is blended against the low colour, so it has to match the row's background.
	owner->SetLowColor(background);
	owner->FillRect(frame);

	float x = 10;
	if (icon != NULL) {
		// B_OP_OVER skips the icon's transparent pixels, letting the row's background show
		// through.
		owner->SetDrawingMode(B_OP_OVER);
		owner->DrawBitmap(icon, BPoint(frame.left + 2, frame.top + 3));
		owner->SetDrawingMode(B_OP_COPY);
		// A 16 pixel icon has a bounds width of 15, so the text starts at 25 instead of 10.
		x = icon->Bounds().Width() + 10;
	}

	rgb_color text = IsEnabled() ? ui_color(B_MENU_ITEM_TEXT_COLOR) : kGrey;
	// Set last, so red also wins over the grey of a disabled row.
	if (!saved)
		text = kRed;
	owner->SetHighColor(text);

	BFont font(be_plain_font);
	if (isHeader)
		font.SetFace(B_BOLD_FACE);
	// The view's own setting only: a list view that is given a font lays out
	// and redraws all of its rows.
	owner->BView::SetFont(&font);
	font_height metrics;
	font.GetHeight(&metrics);
	float lineHeight = metrics.ascent + metrics.descent + metrics.leading;
	// With a frame height of 20, ascent 10, descent 3 and leading 1, the line is 14 high and the
	// baseline lands at top + 3 + 10 + 3 - 2 = top + 14.
	float baseline =
	    frame.top + (frame.Height() - lineHeight) / 2 + metrics.ascent + metrics.descent - 2;
	owner->DrawString(name, BPoint(frame.left + x, baseline));
}

void TListItem::Update(BView* owner, const BFont* font)
{
	// The base class sets the height from the font, so the row's own height must come after it.
	// For a font 16 high, a row with a 16 pixel icon gets 15 + 5 = 20 and a header 21.
	BListItem::Update(owner, font);
	float iconHeight = icon != NULL ? icon->Bounds().Height() + 5 : 0;
	if (icon != NULL && iconHeight > Height())
		SetHeight(iconHeight);
	else
		SetHeight(kPlainHeight);
}
