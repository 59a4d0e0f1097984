#ifndef VORN_SNIPPETS_SLISTITEM_H
#define VORN_SNIPPETS_SLISTITEM_H

#include <ListItem.h>
#include <String.h>

// One row of the snippet manager: the name in the first 100 pixels, then
// the code.
class slistitem : public BListItem {
public:
	slistitem(const char* name, const char* code);

	virtual void DrawItem(BView* owner, BRect frame, bool complete = false);
	virtual void Update(BView* owner, const BFont* font);

	BString name;
	BString code;
};

#endif
