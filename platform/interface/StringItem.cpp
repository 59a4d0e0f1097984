/*
 * Draws one line of text as a list row, with a filled background when selected and greyed text
 * when disabled. The item owns its string: SetText() stores a copy, the destructor frees it, and
 * the archive carries it as "_label". Update() turns a font's metrics into the row height and a
 * cached baseline that DrawItem() uses; an item drawn before that measures the owner's font
 * instead.
 */
#include <StringItem.h>

#include <Font.h>
#include <InterfaceDefs.h>
#include <Message.h>
#include <View.h>

#include <math.h>
#include <stdlib.h>
#include <string.h>

namespace {

// Space between the item's left edge and its text, and above and below the text.
const float kTextInset = 4.0f;
const float kTextPadding = 2.0f;

} // namespace

BStringItem::BStringItem(const char* text, uint32 outlineLevel, bool expanded)
    : BListItem(outlineLevel, expanded), fText(NULL), fBaselineOffset(0)
{
	SetText(text);
}

// An archive without "_label" leaves the text NULL. Archive() writes no field for a NULL text, so
// that state survives a round trip.
BStringItem::BStringItem(BMessage* archive) : BListItem(archive), fText(NULL), fBaselineOffset(0)
{
	const char* text = NULL;
	if (archive != NULL && archive->FindString("_label", &text) == B_OK)
		SetText(text);
}

BStringItem::~BStringItem()
{
	free(fText);
}

BArchivable* BStringItem::Instantiate(BMessage* archive)
{
	if (!validate_instantiation(archive, "BStringItem"))
		return NULL;
	return new BStringItem(archive);
}

status_t BStringItem::Archive(BMessage* archive, bool deep) const
{
	status_t status = BListItem::Archive(archive, deep);
	if (status == B_OK && fText != NULL)
		status = archive->AddString("_label", fText);
	return status;
}

void BStringItem::SetText(const char* text)
{
	free(fText);
	fText = text != NULL ? strdup(text) : NULL;
}

const char* BStringItem::Text() const
{
	return fText;
}

float BStringItem::BaselineOffset() const
{
	return fBaselineOffset;
}

void BStringItem::Update(BView* owner, const BFont* font)
{
	BListItem::Update(owner, font);
	if (font == NULL)
		return;
	font_height height;
	font->GetHeight(&height);
	// With ascent 9.2, descent 2.6 and leading 1, the baseline is 2 + ceil(9.7) = 12 and the
	// height ceil(12.8) + 4 = 17.
	fBaselineOffset = kTextPadding + ceilf(height.ascent + height.leading / 2);
	SetHeight(ceilf(height.ascent + height.descent + height.leading) + 2 * kTextPadding);
}

void BStringItem::DrawItem(BView* owner, BRect frame, bool complete)
{
	if (owner == NULL)
		return;
	const rgb_color high = owner->HighColor();
	const rgb_color low = owner->LowColor();

	if (IsSelected() || complete) {
		owner->SetLowColor(IsSelected() ? ui_color(B_LIST_SELECTED_BACKGROUND_COLOR)
		                                : owner->ViewColor());
		owner->FillRect(frame, B_SOLID_LOW);
	}
	if (fText != NULL) {
		// The text is in the owner's high colour, as lists set it for their items.
		rgb_color text = high;
		if (!IsEnabled()) {
			// In a selected row the low colour is the selection background by now, so the text
			// fades towards what is behind it.
			rgb_color back = owner->LowColor();
			text.red = (uint8)((text.red + back.red) / 2);
			text.green = (uint8)((text.green + back.green) / 2);
			text.blue = (uint8)((text.blue + back.blue) / 2);
		}
		float baseline = fBaselineOffset;
		if (baseline <= 0) {
			font_height height;
			owner->GetFontHeight(&height);
			baseline = kTextPadding + ceilf(height.ascent);
		}
		owner->SetHighColor(text);
		owner->DrawString(fText, BPoint(frame.left + kTextInset, frame.top + baseline));
	}

	// The owner is shared with other items, which expect its colours as they were.
	owner->SetHighColor(high);
	owner->SetLowColor(low);
}
