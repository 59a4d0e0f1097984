#ifndef _LIST_ITEM_H
#define _LIST_ITEM_H
#include <KitHeaderBegin.h>

#include <Archivable.h>
#include <Rect.h>

class BFont;
class BMessage;
class BView;

// One row of a list view: its size, selection, enabled state and, for outline
// lists, its level and whether its subitems are shown.
class BListItem : public BArchivable {
public:
	BListItem(uint32 outlineLevel = 0, bool expanded = true);
	BListItem(BMessage* archive);
	virtual ~BListItem();

	virtual status_t Archive(BMessage* archive, bool deep = true) const;

	float Height() const;
	float Width() const;
	void SetHeight(float height);
	void SetWidth(float width);

	bool IsSelected() const;
	void Select();
	void Deselect();

	virtual void SetEnabled(bool enabled);
	bool IsEnabled() const;

	bool IsExpanded() const;
	void SetExpanded(bool expanded);
	uint32 OutlineLevel() const;
	void SetOutlineLevel(uint32 level);

	// Draws the item into frame of owner; complete asks for the background too.
	virtual void DrawItem(BView* owner, BRect frame, bool complete = false) = 0;
	// Takes the width of owner and a height from font.
	virtual void Update(BView* owner, const BFont* font);

private:
	friend class BOutlineListView;

	float fWidth;
	float fHeight;
	uint32 fLevel;
	bool fSelected;
	bool fEnabled;
	bool fExpanded;
	bool fHasSubitems;
};

#include <KitHeaderEnd.h>
#endif
