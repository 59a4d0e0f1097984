#ifndef ICON_LIST_ITEM_H
#define ICON_LIST_ITEM_H

#include <Entry.h>
#include <GraphicsDefs.h>
#include <ListItem.h>
#include <StorageDefs.h>

class BBitmap;

// A row for one file or folder: its name and the file manager's mini icon.
// An entry that cannot be read gives the name " ", no icon and height 21.
class IconListItem : public BListItem {
public:
	IconListItem(const BEntry& entry);
	virtual ~IconListItem();

	virtual void Update(BView* owner, const BFont* font);

	const entry_ref& Ref() const { return ref; }
	const char* Name() const { return name; }

protected:
	// Fills the frame, draws the icon at (2, 3) and the name after it, gap
	// pixels right of the icon (at 10 without an icon).
	void DrawRow(BView* owner, BRect frame, rgb_color background, rgb_color text, float gap);

private:
	char name[B_FILE_NAME_LENGTH];
	BBitmap* icon;
	entry_ref ref;
};

#endif
