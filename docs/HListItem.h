#ifndef VORN_DOCS_HLISTITEM_H
#define VORN_DOCS_HLISTITEM_H

#include <Entry.h>
#include <ListItem.h>

// One documentation page in the page list, drawn as a link.
class HListItem : public BListItem {
public:
	HListItem(const entry_ref& ref);

	virtual void DrawItem(BView* owner, BRect frame, bool complete = false);
	virtual void Update(BView* owner, const BFont* font);

	const char* Name() const { return fName; }
	const entry_ref& Ref() const { return fRef; }

private:
	char fName[256];
	entry_ref fRef;
};

#endif
