#ifndef _OUTLINE_LIST_VIEW_H
#define _OUTLINE_LIST_VIEW_H
#include <KitHeaderBegin.h>

#include <List.h>
#include <ListView.h>

// A list view of items in a hierarchy. The full list holds every item in
// order, each under the nearest earlier item of a lower outline level; the
// list view's own items (ItemAt, CountItems, the selection) are the ones whose
// superitems are all expanded. Each item is indented by its level, with a
// triangle before it when it has subitems.
class BOutlineListView : public BListView {
public:
	BOutlineListView(BRect frame, const char* name, list_view_type type = B_SINGLE_SELECTION_LIST,
	                 uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
	                 uint32 flags = B_WILL_DRAW | B_FRAME_EVENTS | B_NAVIGABLE);
	virtual ~BOutlineListView();

	virtual void AttachedToWindow();
	// A click on a triangle expands or collapses its item when the button
	// goes up on it again.
	virtual void MouseDown(BPoint where);
	virtual void MouseUp(BPoint where);
	virtual void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage);
	virtual void KeyDown(const char* bytes, int32 numBytes);

	// Adds item one level below superitem, as its first subitem (as the
	// platform does: later ones go before earlier ones); a top-level item
	// at the end without a superitem.
	virtual bool AddUnder(BListItem* item, BListItem* superitem);
	virtual bool AddItem(BListItem* item);
	// Inserts at an index of the full list, keeping the item's level.
	virtual bool AddItem(BListItem* item, int32 fullListIndex);
	virtual bool AddList(BList* newItems);
	virtual bool AddList(BList* newItems, int32 fullListIndex);

	// Remove the item with all its subitems (which are not deleted).
	virtual bool RemoveItem(BListItem* item);
	virtual BListItem* RemoveItem(int32 fullListIndex);
	virtual bool RemoveItems(int32 fullListIndex, int32 count);
	virtual void MakeEmpty();

	BListItem* FullListItemAt(int32 fullListIndex) const;
	int32 FullListIndexOf(BPoint point) const;
	int32 FullListIndexOf(BListItem* item) const;
	BListItem* FullListFirstItem() const;
	BListItem* FullListLastItem() const;
	bool FullListHasItem(BListItem* item) const;
	int32 FullListCountItems() const;
	int32 FullListCurrentSelection(int32 index = 0) const;
	bool FullListIsEmpty() const;
	void FullListDoForEachItem(bool (*func)(BListItem* item));
	void FullListDoForEachItem(bool (*func)(BListItem* item, void* arg), void* arg);

	// The item that item is a subitem of, or null for top-level items.
	BListItem* Superitem(const BListItem* item);

	void Expand(BListItem* item);
	void Collapse(BListItem* item);
	bool IsExpanded(int32 fullListIndex);

	// Sorts the items of every level, each subitem staying under its superitem.
	void FullListSortItems(int (*compareFunc)(const BListItem* first, const BListItem* second));
	// Sorts the subitems of underItem (null: the top level), only the direct
	// ones when oneLevelOnly.
	void SortItemsUnder(BListItem* underItem, bool oneLevelOnly,
	                    int (*compareFunc)(const BListItem* first, const BListItem* second));
	// Subitems of underItem (null: the whole list), only the direct ones
	// when oneLevelOnly.
	int32 CountItemsUnder(BListItem* underItem, bool oneLevelOnly) const;
	BListItem* ItemUnderAt(BListItem* underItem, bool oneLevelOnly, int32 index) const;
	// Calls eachFunc on those subitems until it answers an item, which is then answered.
	BListItem* EachItemUnder(BListItem* underItem, bool oneLevelOnly,
	                         BListItem* (*eachFunc)(BListItem* item, void* arg), void* arg);

protected:
	virtual void ExpandOrCollapse(BListItem* underItem, bool expand);
	// Where the triangle of an item of a level goes in the item's row.
	virtual BRect LatchRect(BRect itemRect, int32 level) const;
	virtual void DrawLatch(BRect itemRect, int32 level, bool collapsed, bool highlighted,
	                       bool misTracked);
	virtual void DrawItem(BListItem* item, BRect itemRect, bool complete = false);

private:
	BOutlineListView(const BOutlineListView&);
	BOutlineListView& operator=(const BOutlineListView&);

	// The end (exclusive) of the subitems of the item at a full-list index.
	int32 SubtreeEnd(int32 fullListIndex) const;
	int32 SuperitemIndex(int32 fullListIndex) const;
	// The full-list range under an item (null: the whole list).
	bool RangeUnder(const BListItem* underItem, int32* from, int32* to) const;
	bool IsShown(int32 fullListIndex) const;
	void UpdateHasSubitems(int32 fullListIndex);
	// Makes the view's items the shown items of the full list again.
	void Rebuild();
	float LatchWidth() const;
	bool InLatch(BListItem* item, BPoint where);

	BList fFullList;
	BListItem* fPressedLatch = nullptr; // whose triangle the button went down on
	bool fPressInside = false;
};

#include <KitHeaderEnd.h>
#endif
