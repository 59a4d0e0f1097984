#ifndef P_LIST_ITEM_H
#define P_LIST_ITEM_H

#include <Entry.h>
#include <ListItem.h>
#include <StorageDefs.h>

class BBitmap;

// A row of the project browser: one project folder with its icon.
class pListItem : public BListItem {
public:
	pListItem(const entry_ref& folder);
	virtual ~pListItem();

	virtual void DrawItem(BView* owner, BRect frame, bool complete = false);
	virtual void Update(BView* owner, const BFont* font);

	const entry_ref& Ref() const { return ref; }
	const char* Name() const { return name; }

private:
	char name[B_FILE_NAME_LENGTH];
	BBitmap* icon;
	entry_ref ref;
};

#endif
