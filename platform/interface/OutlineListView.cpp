/*
 * Shows a tree as a flat list in which the subtrees of collapsed items are left out. fFullList
 * holds the whole tree, a parent directly before its subtree, with depth given by the outline
 * level; parents and subtrees are found by comparing levels. The inherited fList holds the shown
 * items in the same order, and changes to the tree must reach both lists, row by row or through
 * Rebuild. A fullListIndex counts in the first list and inherited calls such as ItemAt and IndexOf
 * in the second, so an index crosses over by way of its item. Triangle clicks and arrow keys meet
 * in ExpandOrCollapse.
 */
#include <OutlineListView.h>

#include <Font.h>
#include <Message.h>
#include <Window.h>

#include <math.h>

#include <algorithm>
#include <vector>

namespace {

// ItemAtFast does not check the index, so callers must keep it inside the list.
uint32 LevelOf(const BList& list, int32 index)
{
	return ((BListItem*)list.ItemAtFast(index))->OutlineLevel();
}

// Looking at the next item is enough, because a subtree starts right behind its root. With levels
// 0, 1, 1 the first item has subitems and the others have none.
bool HasSubitems(const BList& list, int32 index)
{
	return index + 1 < list.CountItems() && LevelOf(list, index + 1) > LevelOf(list, index);
}

// Calls shown(item) for the items of list[from, to) that no collapsed item
// of that range hides: those not deeper than a collapsed item before them.
template <typename Function>
void ForEachShown(const BList& list, int32 from, int32 to, Function shown)
{
	// With levels 0, 1, 2, 1, 0 and the second item collapsed, hideBelow is 1: the level 2 item is
	// skipped and the next level 1 item ends the hiding. Collapsed items before from are not
	// considered; the callers check those.
	bool hiding = false;
	uint32 hideBelow = 0;
	for (int32 i = from; i < to; i++) {
		BListItem* item = (BListItem*)list.ItemAtFast(i);
		if (hiding && item->OutlineLevel() > hideBelow)
			continue;
		hiding = false;
		shown(item);
		if (!item->IsExpanded() && HasSubitems(list, i)) {
			hiding = true;
			hideBelow = item->OutlineLevel();
		}
	}
}

} // namespace

BOutlineListView::BOutlineListView(BRect frame, const char* name, list_view_type type,
                                   uint32 resizingMode, uint32 flags)
    : BListView(frame, name, type, resizingMode, flags)
{
}

BOutlineListView::~BOutlineListView() {}

// #pragma mark - the tree in the full list

int32 BOutlineListView::SubtreeEnd(int32 fullListIndex) const
{
	// Gives the index just past the last descendant. With levels 0, 1, 2, 1, 0 the subtree of
	// index 1 ends at 3; an item without subitems gives its own index plus one.
	int32 count = fFullList.CountItems();
	uint32 level = LevelOf(fFullList, fullListIndex);
	int32 end = fullListIndex + 1;
	while (end < count && LevelOf(fFullList, end) > level)
		end++;
	return end;
}

// The parent is the nearest earlier item of a lower level, whatever the gap: after an item of
// level 0, one of level 2 still belongs to it. Top-level items give -1.
int32 BOutlineListView::SuperitemIndex(int32 fullListIndex) const
{
	uint32 level = LevelOf(fFullList, fullListIndex);
	for (int32 i = fullListIndex - 1; i >= 0 && level > 0; i--) {
		if (LevelOf(fFullList, i) < level)
			return i;
	}
	return -1;
}

// Climbs from parent to parent and stops at a collapsed one. The item's own expanded state plays
// no part.
bool BOutlineListView::IsShown(int32 fullListIndex) const
{
	for (int32 i = SuperitemIndex(fullListIndex); i >= 0; i = SuperitemIndex(i)) {
		if (!((BListItem*)fFullList.ItemAtFast(i))->IsExpanded())
			return false;
	}
	return true;
}

// The range is half open and leaves out underItem itself; for an item without subitems it is
// empty. When the item is not in the tree the result is false and from and to stay unset.
bool BOutlineListView::RangeUnder(const BListItem* underItem, int32* from, int32* to) const
{
	if (underItem == NULL) {
		*from = 0;
		*to = fFullList.CountItems();
		return true;
	}
	int32 index = fFullList.IndexOf((void*)underItem);
	if (index < 0)
		return false;
	*from = index + 1;
	*to = SubtreeEnd(index);
	return true;
}

// Call this after the item that follows has changed. The row is redrawn only if the flag flips,
// which makes its triangle appear or vanish; a hidden item just gets the flag.
void BOutlineListView::UpdateHasSubitems(int32 fullListIndex)
{
	BListItem* item = FullListItemAt(fullListIndex);
	if (item == NULL)
		return;
	bool has = HasSubitems(fFullList, fullListIndex);
	if (has == item->fHasSubitems)
		return;
	item->fHasSubitems = has;
	int32 shown = IndexOf(item);
	if (shown >= 0)
		InvalidateItem(shown);
}

// Works the shown list out again from the full one, for changes that may move or hide many rows at
// once. Selection, anchor and tracked row are carried over by item.
void BOutlineListView::Rebuild()
{
	std::vector<BListItem*> shown;
	shown.reserve(fFullList.CountItems());
	for (int32 i = 0; i < fFullList.CountItems(); i++)
		((BListItem*)fFullList.ItemAtFast(i))->fHasSubitems = HasSubitems(fFullList, i);
	ForEachShown(fFullList, 0, fFullList.CountItems(),
	             [&](BListItem* item) { shown.push_back(item); });

	// Rows before the first difference keep their place, so drawing starts there. Shown rows A, B,
	// C that become A, C, B differ from index 1 on.
	int32 firstChange = 0;
	int32 oldCount = fList.CountItems();
	while (firstChange < oldCount && firstChange < (int32)shown.size() &&
	       fList.ItemAtFast(firstChange) == shown[firstChange])
		firstChange++;
	if (firstChange == oldCount && firstChange == (int32)shown.size())
		return;

	// Kept as items, since their indices may change below; one that is no longer shown ends up as
	// -1.
	BListItem* anchor = ItemAt(fAnchor);
	BListItem* track = ItemAt(fTrackIndex);
	bool selectionChanged = false;
	for (int32 i = 0; i < oldCount; i++) {
		BListItem* item = (BListItem*)fList.ItemAtFast(i);
		// The selection lives among the shown rows, so an item that is now hidden must give it up
		// before the list is refilled.
		if (item->IsSelected() && std::find(shown.begin(), shown.end(), item) == shown.end()) {
			item->Deselect();
			selectionChanged = true;
		}
	}
	fList.MakeEmpty();
	for (BListItem* item : shown)
		fList.AddItem(item);
	// The list was refilled behind the base class's back, so its record of the selection has to be
	// taken anew.
	RecountSelection();
	fAnchor = anchor != NULL ? fList.IndexOf(anchor) : -1;
	fTrackIndex = track != NULL ? fList.IndexOf(track) : -1;
	if (Window() != NULL) {
		FixupScrollBar();
		BRect dirty = Bounds();
		dirty.top = std::max(dirty.top, ItemTop(firstChange));
		Invalidate(dirty);
	}
	if (selectionChanged)
		SelectionDone();
}

// #pragma mark - adding and removing

bool BOutlineListView::AddUnder(BListItem* item, BListItem* superitem)
{
	if (superitem == NULL)
		return AddItem(item);
	// The item becomes the first subitem, ahead of existing ones: under a superitem at index 4
	// with level 1 it goes to index 5 with level 2.
	int32 super = FullListIndexOf(superitem);
	if (item == NULL || super < 0)
		return false;
	item->SetOutlineLevel(superitem->OutlineLevel() + 1);
	return AddItem(item, super + 1);
}

bool BOutlineListView::AddItem(BListItem* item)
{
	return AddItem(item, FullListCountItems());
}

// The outline level must be set beforehand, since it decides where the item belongs. Null, an
// index out of range and an item already in the tree are refused.
bool BOutlineListView::AddItem(BListItem* item, int32 fullListIndex)
{
	if (item == NULL || fullListIndex < 0 || fullListIndex > FullListCountItems() ||
	    FullListHasItem(item) || !fFullList.AddItem(item, fullListIndex))
		return false;
	item->fHasSubitems = false;
	// Without a window there is no update yet; AttachedToWindow catches up on it.
	if (Window() != NULL) {
		BFont font;
		GetFont(&font);
		item->Update(this, &font);
	}
	int32 count = fFullList.CountItems();
	// For example, a level 0 item put before one of level 1 takes that one over from its former
	// parent. If the new item is collapsed, rows also disappear, which a single insertion could
	// not express.
	if (fullListIndex + 1 < count && LevelOf(fFullList, fullListIndex + 1) > item->OutlineLevel()) {
		// The items after it now lie under it.
		Rebuild();
		return true;
	}
	// This may be the parent's first subitem, which gives it a triangle even when the new item
	// stays hidden.
	int32 super = SuperitemIndex(fullListIndex);
	if (super >= 0)
		UpdateHasSubitems(super);
	if (!IsShown(fullListIndex))
		return true;
	// At the end of the tree the new row is the last shown one, so adding items in order avoids
	// the count below.
	int32 at = CountItems();
	if (fullListIndex + 1 < count) {
		// Behind the shown items before it.
		at = 0;
		ForEachShown(fFullList, 0, fullListIndex, [&](BListItem*) { at++; });
	}
	return BListView::AddItem(item, at);
}

bool BOutlineListView::AddList(BList* newItems)
{
	return newItems != NULL && AddList(newItems, FullListCountItems());
}

bool BOutlineListView::AddList(BList* newItems, int32 fullListIndex)
{
	if (newItems == NULL || fullListIndex < 0 || fullListIndex > FullListCountItems())
		return false;
	// Goes through AddItem one by one, so levels and duplicates are treated alike. At the first
	// refusal it stops, and the items before it remain added.
	for (int32 i = 0; i < newItems->CountItems(); i++) {
		if (!AddItem((BListItem*)newItems->ItemAt(i), fullListIndex + i))
			return false;
	}
	return true;
}

bool BOutlineListView::RemoveItem(BListItem* item)
{
	return RemoveItem(FullListIndexOf(item)) != NULL;
}

// Takes the item out together with its subtree, from both lists, and returns the item alone.
BListItem* BOutlineListView::RemoveItem(int32 fullListIndex)
{
	BListItem* item = FullListItemAt(fullListIndex);
	if (item == NULL)
		return NULL;
	int32 end = SubtreeEnd(fullListIndex);
	// A triangle held down inside the subtree is forgotten, so that a later MouseMoved or MouseUp
	// does not use an item that has left the view.
	if (fPressedLatch != NULL && fFullList.IndexOf(fPressedLatch) >= fullListIndex &&
	    fFullList.IndexOf(fPressedLatch) < end)
		fPressedLatch = NULL;
	// Must be counted before the full list changes, because it looks the shown rows up there. A
	// hidden item has a hidden subtree and leaves shownCount at 0.
	int32 shown = IndexOf(item);
	int32 shownCount = 0;
	if (shown >= 0) {
		// The shown part of the subtree follows the item in the view's list.
		while (shown + shownCount < CountItems() &&
		       fFullList.IndexOf(ItemAt(shown + shownCount)) < end)
			shownCount++;
	}
	fFullList.RemoveItems(fullListIndex, end - fullListIndex);
	if (shownCount > 0)
		BListView::RemoveItems(shown, shownCount);
	if (fullListIndex > 0) {
		// The superitem is the nearest earlier item of a lower level.
		for (int32 i = fullListIndex - 1; i >= 0; i--) {
			// The removed item may have been the parent's last subitem, in which case its triangle
			// goes.
			if (LevelOf(fFullList, i) < item->OutlineLevel()) {
				UpdateHasSubitems(i);
				break;
			}
		}
	}
	return item;
}

bool BOutlineListView::RemoveItems(int32 fullListIndex, int32 count)
{
	if (fullListIndex < 0 || count <= 0 || fullListIndex + count > FullListCountItems())
		return false;
	// Each item goes with its subitems, which count among the removed.
	for (int32 removed = 0; removed < count && fullListIndex < FullListCountItems();) {
		// With levels 0, 1, 1, 0, removing one item at index 0 takes three. The size is read
		// before RemoveItem, and the index stays put because the following items move up to it.
		removed += SubtreeEnd(fullListIndex) - fullListIndex;
		RemoveItem(fullListIndex);
	}
	return true;
}

void BOutlineListView::MakeEmpty()
{
	fPressedLatch = NULL;
	fFullList.MakeEmpty();
	BListView::MakeEmpty();
}

// #pragma mark - the full list

BListItem* BOutlineListView::FullListItemAt(int32 fullListIndex) const
{
	return (BListItem*)fFullList.ItemAt(fullListIndex);
}

int32 BOutlineListView::FullListIndexOf(BPoint point) const
{
	// From point to shown row to item to full index; a point on no row gives -1.
	BListItem* item = ItemAt(IndexOf(point));
	return item != NULL ? FullListIndexOf(item) : -1;
}

int32 BOutlineListView::FullListIndexOf(BListItem* item) const
{
	return item != NULL ? fFullList.IndexOf(item) : -1;
}

BListItem* BOutlineListView::FullListFirstItem() const
{
	return (BListItem*)fFullList.FirstItem();
}

BListItem* BOutlineListView::FullListLastItem() const
{
	return (BListItem*)fFullList.LastItem();
}

bool BOutlineListView::FullListHasItem(BListItem* item) const
{
	return item != NULL && fFullList.HasItem(item);
}

int32 BOutlineListView::FullListCountItems() const
{
	return fFullList.CountItems();
}

int32 BOutlineListView::FullListCurrentSelection(int32 index) const
{
	BListItem* item = ItemAt(CurrentSelection(index));
	return item != NULL ? FullListIndexOf(item) : -1;
}

bool BOutlineListView::FullListIsEmpty() const
{
	return fFullList.IsEmpty();
}

void BOutlineListView::FullListDoForEachItem(bool (*func)(BListItem* item))
{
	// A true result from func ends the walk.
	for (int32 i = 0; func != NULL && i < FullListCountItems(); i++) {
		if (func(FullListItemAt(i)))
			break;
	}
}

void BOutlineListView::FullListDoForEachItem(bool (*func)(BListItem* item, void* arg), void* arg)
{
	for (int32 i = 0; func != NULL && i < FullListCountItems(); i++) {
		if (func(FullListItemAt(i), arg))
			break;
	}
}

BListItem* BOutlineListView::Superitem(const BListItem* item)
{
	int32 index = item != NULL ? fFullList.IndexOf((void*)item) : -1;
	// A top-level item has the parent index -1, for which FullListItemAt gives NULL.
	return index >= 0 ? FullListItemAt(SuperitemIndex(index)) : NULL;
}

// #pragma mark - expanding and collapsing

void BOutlineListView::Expand(BListItem* item)
{
	ExpandOrCollapse(item, true);
}

void BOutlineListView::Collapse(BListItem* item)
{
	ExpandOrCollapse(item, false);
}

bool BOutlineListView::IsExpanded(int32 fullListIndex)
{
	BListItem* item = FullListItemAt(fullListIndex);
	return item != NULL && item->IsExpanded();
}

// Expects the expanded state to differ from the wanted one and otherwise does nothing. The full
// list stays the same; what changes is the flag and the rows after the item.
void BOutlineListView::ExpandOrCollapse(BListItem* item, bool expand)
{
	int32 index = FullListIndexOf(item);
	if (index < 0 || item->IsExpanded() == expand)
		return;
	int32 shown = IndexOf(item);
	// For a hidden item, or one without subitems, no row changes now. The flag is kept and takes
	// effect when its subtree could show.
	if (shown < 0 || !item->fHasSubitems) {
		item->SetExpanded(expand);
		return;
	}
	int32 end = SubtreeEnd(index);
	if (expand) {
		item->SetExpanded(true);
		// The subitems that show now: those not under a collapsed one.
		BList now;
		// Collapsed items inside keep their state: if A holds B, and B is collapsed over C,
		// expanding A brings back B but not C.
		ForEachShown(fFullList, index + 1, end, [&](BListItem* sub) { now.AddItem(sub); });
		BListView::AddList(&now, shown + 1);
	} else {
		int32 count = 0;
		bool selected = false;
		// The shown rows of the subtree follow the item without a gap, up to the first one at or
		// past end in the full list. They are deselected while still in the view.
		while (shown + 1 + count < CountItems() &&
		       fFullList.IndexOf(ItemAt(shown + 1 + count)) < end) {
			BListItem* sub = ItemAt(shown + 1 + count);
			if (sub->IsSelected()) {
				sub->Deselect();
				selected = true;
			}
			count++;
		}
		item->SetExpanded(false);
		if (count > 0)
			BListView::RemoveItems(shown + 1, count);
		// A selection that disappears moves to the collapsed item.
		if (selected) {
			DoSelect(shown, ListType() == B_MULTIPLE_SELECTION_LIST);
			SelectionDone();
		}
	}
	// The row itself stays, but its triangle must turn.
	InvalidateItem(shown);
}

// #pragma mark - sorting and walking subitems

namespace {

typedef int (*ItemCompare)(const BListItem*, const BListItem*);

// Sorts the groups (an item with its subitems) of items[from, to).
void SortGroups(std::vector<BListItem*>& items, size_t from, size_t to, bool recursive,
                ItemCompare compare)
{
	// Levels 0, 1, 0 for B, b, A give the groups [0, 2) and [2, 3), so sorting by name yields A,
	// B, b and b stays with B.
	std::vector<std::pair<size_t, size_t>> groups;
	for (size_t i = from; i < to;) {
		size_t end = i + 1;
		while (end < to && items[end]->OutlineLevel() > items[i]->OutlineLevel())
			end++;
		groups.emplace_back(i, end);
		// Sorting inside a group before the groups move keeps the recorded ranges valid, since it
		// rearranges items within that range.
		if (recursive)
			SortGroups(items, i + 1, end, true, compare);
		i = end;
	}
	// Stable, so items that compare equal keep their order. Groups are compared by their first
	// items alone.
	std::stable_sort(groups.begin(), groups.end(),
	                 [&](const std::pair<size_t, size_t>& a, const std::pair<size_t, size_t>& b) {
		                 return compare(items[a.first], items[b.first]) < 0;
	                 });
	// Assembled apart, because groups of different lengths would overwrite each other in place.
	std::vector<BListItem*> sorted;
	sorted.reserve(to - from);
	for (const auto& group : groups)
		sorted.insert(sorted.end(), items.begin() + group.first, items.begin() + group.second);
	std::copy(sorted.begin(), sorted.end(), items.begin() + from);
}

} // namespace

void BOutlineListView::FullListSortItems(int (*compareFunc)(const BListItem*, const BListItem*))
{
	SortItemsUnder(NULL, false, compareFunc);
}

void BOutlineListView::SortItemsUnder(BListItem* underItem, bool oneLevelOnly,
                                      int (*compareFunc)(const BListItem*, const BListItem*))
{
	int32 from, to;
	if (compareFunc == NULL || !RangeUnder(underItem, &from, &to))
		return;
	// Copies the whole tree, not just the range, so that from and to index both lists alike.
	std::vector<BListItem*> items(fFullList.CountItems());
	for (int32 i = 0; i < fFullList.CountItems(); i++)
		items[i] = (BListItem*)fFullList.ItemAtFast(i);
	SortGroups(items, from, to, !oneLevelOnly, compareFunc);
	for (int32 i = from; i < to; i++)
		fFullList.ReplaceItem(i, items[i]);
	// The shown rows follow the new order, with hidden subtrees still hidden.
	Rebuild();
}

int32 BOutlineListView::CountItemsUnder(BListItem* underItem, bool oneLevelOnly) const
{
	int32 from, to;
	if (!RangeUnder(underItem, &from, &to))
		return 0;
	if (!oneLevelOnly)
		return to - from;
	int32 count = 0;
	// Jumps from one direct subitem to the next over its subtree: levels 1, 2, 2, 1 below an item
	// count as 2 here and as 4 without oneLevelOnly.
	for (int32 i = from; i < to; i = std::min(SubtreeEnd(i), to))
		count++;
	return count;
}

BListItem* BOutlineListView::ItemUnderAt(BListItem* underItem, bool oneLevelOnly, int32 index) const
{
	int32 from, to;
	if (index < 0 || !RangeUnder(underItem, &from, &to))
		return NULL;
	if (!oneLevelOnly)
		return from + index < to ? FullListItemAt(from + index) : NULL;
	// The index counts direct subitems here and goes down by one per subtree passed.
	for (int32 i = from; i < to; i = std::min(SubtreeEnd(i), to)) {
		if (index-- == 0)
			return FullListItemAt(i);
	}
	return NULL;
}

// Stops at the first result that is not NULL and returns it. The end of the range is fixed at the
// start, so eachFunc must not add or remove items.
BListItem* BOutlineListView::EachItemUnder(BListItem* underItem, bool oneLevelOnly,
                                           BListItem* (*eachFunc)(BListItem* item, void* arg),
                                           void* arg)
{
	int32 from, to;
	if (eachFunc == NULL || !RangeUnder(underItem, &from, &to))
		return NULL;
	for (int32 i = from; i < to;) {
		int32 next = oneLevelOnly ? std::min(SubtreeEnd(i), to) : i + 1;
		if (BListItem* result = eachFunc(FullListItemAt(i), arg))
			return result;
		i = next;
	}
	return NULL;
}

// #pragma mark - drawing and input

void BOutlineListView::AttachedToWindow()
{
	BListView::AttachedToWindow();
	// Hidden items get their sizes too, for when they show.
	BFont font;
	GetFont(&font);
	for (int32 i = 0; i < FullListCountItems(); i++) {
		BListItem* item = FullListItemAt(i);
		if (!HasItem(item))
			item->Update(this, &font);
	}
}

float BOutlineListView::LatchWidth() const
{
	BFont font;
	GetFont(&font);
	// A 12 point font gives 16 and a 9 point font 12, which is also the minimum. LatchRect uses
	// the same width as the indent per level.
	return std::max(12.0f, ceilf(font.Size() * 4 / 3));
}

BRect BOutlineListView::LatchRect(BRect itemRect, int32 level) const
{
	float width = LatchWidth();
	// With a width of 16, level 2 in a row starting at 0 gives 32 to 47; the right edge is
	// inclusive, hence the - 1.
	float left = itemRect.left + level * width;
	return BRect(left, itemRect.top, left + width - 1, itemRect.bottom);
}

void BOutlineListView::DrawLatch(BRect itemRect, int32 level, bool collapsed, bool highlighted,
                                 bool misTracked)
{
	BRect latch = LatchRect(itemRect, level);
	// Half the shorter side, made even so that half of it is whole. A latch 15 by 19 gives 7, then
	// 6, and the triangle reaches 3 either way along its base.
	float side = floorf(std::min(latch.Width(), latch.Height()) / 2);
	side -= fmodf(side, 2);
	float cx = floorf((latch.left + latch.right) / 2);
	float cy = floorf((latch.top + latch.bottom) / 2);
	// Softer than the text, fainter still while a click on it is being taken back.
	rgb_color text =
	    ui_color(highlighted ? B_LIST_SELECTED_ITEM_TEXT_COLOR : B_LIST_ITEM_TEXT_COLOR);
	rgb_color back =
	    ui_color(highlighted ? B_LIST_SELECTED_BACKGROUND_COLOR : B_LIST_BACKGROUND_COLOR);
	float weight = misTracked ? 0.4f : 0.75f;
	// Mixes text into background: black on white at 0.75 gives 63 for each colour.
	SetHighColor((uint8)(text.red * weight + back.red * (1 - weight)),
	             (uint8)(text.green * weight + back.green * (1 - weight)),
	             (uint8)(text.blue * weight + back.blue * (1 - weight)));
	SetDrawingMode(B_OP_COPY);
	float half = side / 2;
	if (collapsed) {
		// Pointing right.
		FillTriangle(BPoint(cx - half / 2, cy - half), BPoint(cx + half / 2, cy),
		             BPoint(cx - half / 2, cy + half));
	} else {
		// Pointing down.
		FillTriangle(BPoint(cx - half, cy - half / 2), BPoint(cx + half, cy - half / 2),
		             BPoint(cx, cy + half / 2));
	}
}

void BOutlineListView::DrawItem(BListItem* item, BRect itemRect, bool complete)
{
	int32 level = (int32)item->OutlineLevel();
	BRect latch = LatchRect(itemRect, level);
	// The base class draws just the part right of the latch, so the indent's background is filled
	// here, and the low colour is put back before it draws.
	if (item->IsSelected() || complete) {
		BRect indent(itemRect.left, itemRect.top, latch.right, itemRect.bottom);
		rgb_color low = LowColor();
		SetLowColor(item->IsSelected() ? ui_color(B_LIST_SELECTED_BACKGROUND_COLOR) : ViewColor());
		FillRect(indent, B_SOLID_LOW);
		SetLowColor(low);
	}
	if (item->fHasSubitems) {
		// DrawLatch changes the high colour and the drawing mode; the saved state keeps this from
		// the item's own drawing.
		PushState();
		DrawLatch(itemRect, level, !item->IsExpanded(), item->IsSelected(),
		          item == fPressedLatch && !fPressInside);
		PopState();
	}
	BRect rest(itemRect);
	rest.left = latch.right + 1;
	BListView::DrawItem(item, rest, complete);
}

bool BOutlineListView::InLatch(BListItem* item, BPoint where)
{
	int32 index = IndexOf(item);
	return index >= 0 && item->fHasSubitems &&
	       LatchRect(ItemFrame(index), (int32)item->OutlineLevel()).Contains(where);
}

void BOutlineListView::MouseDown(BPoint where)
{
	BListItem* item = ItemAt(IndexOf(where));
	if (item != NULL && InLatch(item, where)) {
		fPressedLatch = item;
		fPressInside = true;
		// Moves and the release must arrive even outside the view, or the press would stay open.
		SetMouseEventMask(B_POINTER_EVENTS, B_NO_POINTER_HISTORY);
		return;
	}
	BListView::MouseDown(where);
}

void BOutlineListView::MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage)
{
	if (fPressedLatch == NULL) {
		BListView::MouseMoved(where, transit, dragMessage);
		return;
	}
	// The triangle shows faint while the pointer is off it.
	bool inside = InLatch(fPressedLatch, where);
	if (inside != fPressInside) {
		fPressInside = inside;
		InvalidateItem(IndexOf(fPressedLatch));
	}
}

void BOutlineListView::MouseUp(BPoint where)
{
	BListItem* item = fPressedLatch;
	if (item == NULL) {
		BListView::MouseUp(where);
		return;
	}
	// Cleared before any redraw, so that DrawItem shows the triangle at its normal strength again.
	// A release off the latch changes nothing else.
	fPressedLatch = NULL;
	if (!InLatch(item, where)) {
		InvalidateItem(IndexOf(item));
		return;
	}
	if (item->IsExpanded())
		Collapse(item);
	else
		Expand(item);
}

void BOutlineListView::KeyDown(const char* bytes, int32 numBytes)
{
	if (numBytes < 1 || (bytes[0] != B_LEFT_ARROW && bytes[0] != B_RIGHT_ARROW)) {
		BListView::KeyDown(bytes, numBytes);
		return;
	}
	// The row last tracked goes first while it is still selected, otherwise the first selected
	// row. It is an index among the shown rows, so on an expanded item current + 1 is its first
	// subitem.
	int32 current =
	    fTrackIndex >= 0 && IsItemSelected(fTrackIndex) ? fTrackIndex : CurrentSelection();
	BListItem* item = ItemAt(current);
	if (item == NULL)
		return;
	if (bytes[0] == B_LEFT_ARROW) {
		// Collapses the item, or goes up to its superitem.
		if (item->fHasSubitems && item->IsExpanded())
			Collapse(item);
		else if (BListItem* super = Superitem(item))
			KeySelect(IndexOf(super), false);
		return;
	}
	// Expands the item, or goes down to its first subitem.
	if (item->fHasSubitems && !item->IsExpanded())
		Expand(item);
	else if (item->fHasSubitems)
		KeySelect(current + 1, false);
}
