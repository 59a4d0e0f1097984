/*
 * Keeps the state of one list row: size, selection, enabling, and its level and expansion in an
 * outline. The setters only store values; nothing here redraws. Archive() and the archive
 * constructor share field names, and size is not archived, so Update() has to supply it again.
 */
#include <ListItem.h>

#include <Font.h>
#include <Message.h>
#include <View.h>

#include <math.h>

BListItem::BListItem(uint32 outlineLevel, bool expanded)
    : fWidth(0), fHeight(0), fLevel(outlineLevel), fSelected(false), fEnabled(true),
      fExpanded(expanded), fHasSubitems(false)
{
}

BListItem::BListItem(BMessage* archive)
    : BArchivable(archive), fWidth(0), fHeight(0), fLevel(0), fSelected(false), fEnabled(true),
      fExpanded(true), fHasSubitems(false)
{
	if (archive == NULL)
		return;
	// A field missing from the archive keeps the default set above.
	bool flag;
	if (archive->FindBool("_sel", &flag) == B_OK)
		fSelected = flag;
	// Stored inverted: the archive records disabled, the member enabled.
	if (archive->FindBool("_disable", &flag) == B_OK)
		fEnabled = !flag;
	if (archive->FindBool("_li_expanded", &flag) == B_OK)
		fExpanded = flag;
	int32 level;
	// fLevel is unsigned, so a negative level would turn into a huge one.
	if (archive->FindInt32("_li_outline_level", &level) == B_OK && level >= 0)
		fLevel = level;
}

BListItem::~BListItem() {}

status_t BListItem::Archive(BMessage* archive, bool deep) const
{
	status_t status = BArchivable::Archive(archive, deep);
	// Selection, disabling and level are written only when they differ from the constructor's
	// defaults. After the first failure the remaining fields are skipped and that status is
	// returned.
	if (status == B_OK && fSelected)
		status = archive->AddBool("_sel", true);
	if (status == B_OK && !fEnabled)
		status = archive->AddBool("_disable", true);
	if (status == B_OK)
		status = archive->AddBool("_li_expanded", fExpanded);
	if (status == B_OK && fLevel != 0)
		status = archive->AddInt32("_li_outline_level", fLevel);
	return status;
}

float BListItem::Height() const
{
	return fHeight;
}

float BListItem::Width() const
{
	return fWidth;
}

void BListItem::SetHeight(float height)
{
	fHeight = height;
}

void BListItem::SetWidth(float width)
{
	fWidth = width;
}

bool BListItem::IsSelected() const
{
	return fSelected;
}

void BListItem::Select()
{
	fSelected = true;
}

void BListItem::Deselect()
{
	fSelected = false;
}

void BListItem::SetEnabled(bool enabled)
{
	fEnabled = enabled;
}

bool BListItem::IsEnabled() const
{
	return fEnabled;
}

bool BListItem::IsExpanded() const
{
	return fExpanded;
}

void BListItem::SetExpanded(bool expanded)
{
	fExpanded = expanded;
}

uint32 BListItem::OutlineLevel() const
{
	return fLevel;
}

void BListItem::SetOutlineLevel(uint32 level)
{
	fLevel = level;
}

// Takes the width from the owner and the height from the font; a null argument leaves its
// dimension as it was.
void BListItem::Update(BView* owner, const BFont* font)
{
	if (owner != NULL)
		SetWidth(owner->Bounds().Width());
	if (font != NULL) {
		font_height height;
		font->GetHeight(&height);
		// Rounded up to whole pixels so that no part of a line is cut: 9.3 + 2.4 + 1.0 = 12.7
		// gives 13.
		SetHeight(ceilf(height.ascent + height.descent + height.leading));
	}
}
