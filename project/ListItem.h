#ifndef LIST_ITEM_H
#define LIST_ITEM_H

#include "project/IconListItem.h"

// An additional file of an export.
class ListItem : public IconListItem {
public:
	ListItem(BEntry* entry);

	virtual void DrawItem(BView* owner, BRect frame, bool complete = false);
};

#endif
