#ifndef _STRING_ITEM_H
#define _STRING_ITEM_H
#include <KitHeaderBegin.h>

#include <ListItem.h>

// A list item that shows one line of text; it keeps its own copy of the text.
class BStringItem : public BListItem {
public:
	BStringItem(const char* text, uint32 outlineLevel = 0, bool expanded = true);
	BStringItem(BMessage* archive);
	virtual ~BStringItem();

	static BArchivable* Instantiate(BMessage* archive);
	virtual status_t Archive(BMessage* archive, bool deep = true) const;

	virtual void DrawItem(BView* owner, BRect frame, bool complete = false);
	virtual void SetText(const char* text);
	const char* Text() const;
	virtual void Update(BView* owner, const BFont* font);

	// Distance from the item's top to the text's baseline, set by Update.
	float BaselineOffset() const;

private:
	BStringItem(const BStringItem&);
	BStringItem& operator=(const BStringItem&);

	char* fText;
	float fBaselineOffset;
};

#include <KitHeaderEnd.h>
#endif
