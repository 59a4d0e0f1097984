#ifndef P_LIST_ITEM_H
#define P_LIST_ITEM_H

#include "project/IconListItem.h"

// A row of the project browser: one project folder.
class pListItem : public IconListItem {
public:
	pListItem(const entry_ref& folder);

	virtual void DrawItem(BView* owner, BRect frame, bool complete = false);
};

#endif
