#ifndef LIST_ITEM_H
#define LIST_ITEM_H

#include <Entry.h>
#include <ListItem.h>
#include <StorageDefs.h>

class BBitmap;

// An additional file of an export, with its icon.
class ListItem : public BListItem {
public:
	ListItem(BEntry* entry);
	virtual ~ListItem();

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
