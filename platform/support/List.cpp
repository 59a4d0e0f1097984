/*
 * Keeps an ordered array of untyped pointers that grows and shrinks in whole blocks. Adding and
 * removing go through _Resize for room and then shift the items behind the index. The list owns
 * the array but not what the pointers refer to, so removing an item or deleting the list frees no
 * items. Bad indexes are refused with false or NULL.
 */
#include <List.h>

#include <stdlib.h>
#include <string.h>

// A count of 0 or less falls back to blocks of 20. Memory is first taken when an item is added.
BList::BList(int32 count)
    : fObjectList(NULL), fPhysicalSize(0), fItemCount(0), fBlockSize(count > 0 ? count : 20)
{
}

// The fields start out empty because the assignment passes them to _Resize. Both lists then hold
// the same pointers.
BList::BList(const BList& other)
    : fObjectList(NULL), fPhysicalSize(0), fItemCount(0), fBlockSize(other.fBlockSize)
{
	*this = other;
}

BList::~BList()
{
	free(fObjectList);
}

BList& BList::operator=(const BList& other)
{
	if (this == &other)
		return *this;
	fBlockSize = other.fBlockSize;
	// If memory runs out, this list keeps its old items.
	if (_Resize(other.fItemCount)) {
		fItemCount = other.fItemCount;
		if (fItemCount > 0)
			memcpy(fObjectList, other.fObjectList, fItemCount * sizeof(void*));
	}
	return *this;
}

bool BList::operator==(const BList& other) const
{
	// Items are equal only if they are the same pointers in the same order; what they point to is
	// not compared.
	return fItemCount == other.fItemCount &&
	       (fItemCount == 0 ||
	        memcmp(fObjectList, other.fObjectList, fItemCount * sizeof(void*)) == 0);
}

bool BList::operator!=(const BList& other) const
{
	return !(*this == other);
}

bool BList::_Resize(int32 count)
{
	// Rounds up to whole blocks: with blocks of 20, 21 items need 40 slots. Even 0 items keep one
	// block.
	int32 needed = (count + fBlockSize - 1) / fBlockSize * fBlockSize;
	if (needed < fBlockSize)
		needed = fBlockSize;
	if (needed == fPhysicalSize)
		return true;
	// Shrink only when far too large, so alternating adds and removes stay cheap.
	if (needed < fPhysicalSize && fPhysicalSize - needed < 2 * fBlockSize)
		return true;
	// With blocks of 20, a capacity of 60 stays when 40 slots are needed (20 spare) but is cut
	// when 20 are enough (40 spare).
	void** list = static_cast<void**>(realloc(fObjectList, needed * sizeof(void*)));
	// A failed shrink does no harm, as the old array is still large enough; a failed growth must
	// be reported.
	if (list == NULL)
		return needed < fPhysicalSize;
	fObjectList = list;
	fPhysicalSize = needed;
	return true;
}

bool BList::AddItem(void* item, int32 index)
{
	// An index equal to the item count is allowed and appends.
	if (index < 0 || index > fItemCount)
		return false;
	if (!_Resize(fItemCount + 1))
		return false;
	// The ranges overlap, so this has to be memmove.
	memmove(fObjectList + index + 1, fObjectList + index, (fItemCount - index) * sizeof(void*));
	fObjectList[index] = item;
	fItemCount++;
	return true;
}

bool BList::AddItem(void* item)
{
	return AddItem(item, fItemCount);
}

bool BList::AddList(const BList* list, int32 index)
{
	if (list == NULL || index < 0 || index > fItemCount)
		return false;
	int32 count = list->fItemCount;
	if (count == 0)
		return true;
	if (!_Resize(fItemCount + count))
		return false;
	// The list may be this one: copy its items before moving ours.
	void** items = static_cast<void**>(malloc(count * sizeof(void*)));
	if (items == NULL)
		return false;
	// The source array is read only after _Resize, which may have moved it when both lists are the
	// same.
	memcpy(items, list->fObjectList, count * sizeof(void*));
	memmove(fObjectList + index + count, fObjectList + index, (fItemCount - index) * sizeof(void*));
	memcpy(fObjectList + index, items, count * sizeof(void*));
	free(items);
	fItemCount += count;
	return true;
}

bool BList::AddList(const BList* list)
{
	return AddList(list, fItemCount);
}

bool BList::RemoveItem(void* item)
{
	// Only the first match is removed; later duplicates stay.
	int32 index = IndexOf(item);
	if (index < 0)
		return false;
	RemoveItem(index);
	return true;
}

void* BList::RemoveItem(int32 index)
{
	if (index < 0 || index >= fItemCount)
		return NULL;
	void* item = fObjectList[index];
	RemoveItems(index, 1);
	return item;
}

bool BList::RemoveItems(int32 index, int32 count)
{
	if (index < 0 || index >= fItemCount || count < 0)
		return false;
	// A count that is too large removes up to the end: with 5 items, index 3 and count 10 take
	// away 2.
	if (count > fItemCount - index)
		count = fItemCount - index;
	memmove(fObjectList + index, fObjectList + index + count,
	        (fItemCount - index - count) * sizeof(void*));
	fItemCount -= count;
	// The result can be ignored, since the remaining items fit either way.
	_Resize(fItemCount);
	return true;
}

bool BList::ReplaceItem(int32 index, void* item)
{
	if (index < 0 || index >= fItemCount)
		return false;
	fObjectList[index] = item;
	return true;
}

void BList::MakeEmpty()
{
	fItemCount = 0;
	_Resize(0);
}

// The compare function gets pointers to the array slots, so it must dereference once to reach an
// item.
void BList::SortItems(int (*compareFunc)(const void*, const void*))
{
	if (compareFunc != NULL && fItemCount > 1)
		qsort(fObjectList, fItemCount, sizeof(void*), compareFunc);
}

bool BList::SwapItems(int32 indexA, int32 indexB)
{
	if (indexA < 0 || indexA >= fItemCount || indexB < 0 || indexB >= fItemCount)
		return false;
	void* item = fObjectList[indexA];
	fObjectList[indexA] = fObjectList[indexB];
	fObjectList[indexB] = item;
	return true;
}

bool BList::MoveItem(int32 fromIndex, int32 toIndex)
{
	if (fromIndex < 0 || fromIndex >= fItemCount || toIndex < 0 || toIndex >= fItemCount)
		return false;
	// toIndex is where the item ends up: moving 0 to 2 in A B C D gives B C A D. The items between
	// shift by one to close the gap.
	void* item = fObjectList[fromIndex];
	if (fromIndex < toIndex) {
		memmove(fObjectList + fromIndex, fObjectList + fromIndex + 1,
		        (toIndex - fromIndex) * sizeof(void*));
	} else if (fromIndex > toIndex) {
		memmove(fObjectList + toIndex + 1, fObjectList + toIndex,
		        (fromIndex - toIndex) * sizeof(void*));
	}
	fObjectList[toIndex] = item;
	return true;
}

void* BList::ItemAt(int32 index) const
{
	if (index < 0 || index >= fItemCount)
		return NULL;
	return fObjectList[index];
}

void* BList::FirstItem() const
{
	return ItemAt(0);
}

void* BList::LastItem() const
{
	// In an empty list this asks for index -1, which gives NULL.
	return ItemAt(fItemCount - 1);
}

bool BList::HasItem(void* item) const
{
	return IndexOf(item) >= 0;
}

bool BList::HasItem(const void* item) const
{
	return IndexOf(item) >= 0;
}

int32 BList::IndexOf(void* item) const
{
	return IndexOf(static_cast<const void*>(item));
}

int32 BList::IndexOf(const void* item) const
{
	for (int32 i = 0; i < fItemCount; i++) {
		if (fObjectList[i] == item)
			return i;
	}
	return -1;
}

void BList::DoForEach(bool (*func)(void* item))
{
	if (func == NULL)
		return;
	// The count is read again each round, so items the function appends are visited too. A true
	// result stops the walk.
	for (int32 i = 0; i < fItemCount; i++) {
		if (func(fObjectList[i]))
			break;
	}
}

void BList::DoForEach(bool (*func)(void* item, void* arg), void* arg)
{
	if (func == NULL)
		return;
	for (int32 i = 0; i < fItemCount; i++) {
		if (func(fObjectList[i], arg))
			break;
	}
}
