#ifndef VORN_PROJECT_TLIST_ITEM_H
#define VORN_PROJECT_TLIST_ITEM_H

#include <Entry.h>
#include <ListItem.h>

class BBitmap;

// A row of the project file list: a bold section header, or a file with its
// mini icon whose name turns red while its document has unsaved changes.
class TListItem : public BListItem {
public:
	// A header row.
	TListItem(const char* text);
	// A file row; source rows take part in the unsaved marking.
	TListItem(BEntry* entry, bool source);
	virtual ~TListItem();

	virtual void DrawItem(BView* owner, BRect frame, bool complete = false);
	virtual void Update(BView* owner, const BFont* font);

	bool saved;
	bool isSource;
	BBitmap* icon;
	char name[256];
	entry_ref ref;
	bool isHeader;
};

#endif
