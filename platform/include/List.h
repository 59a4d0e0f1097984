/*
 * Keeps untyped pointers in one contiguous array, reached by index or by pointer value. The item
 * count in fItemCount is held apart from fPhysicalSize, so the array can have room beyond the last
 * item. Callers cast items to and from void* and look after their lifetime.
 */
#ifndef _BE_LIST_H
#define _BE_LIST_H
#include <KitHeaderBegin.h>

#include <SupportDefs.h>

// An ordered list of pointers; it does not own its items.
class BList {
public:
	BList(int32 count = 20);
	BList(const BList& other);
	virtual ~BList();

	BList& operator=(const BList& other);
	bool operator==(const BList& other) const;
	bool operator!=(const BList& other) const;

	bool AddItem(void* item, int32 index);
	bool AddItem(void* item);
	bool AddList(const BList* list, int32 index);
	bool AddList(const BList* list);

	bool RemoveItem(void* item);
	void* RemoveItem(int32 index);
	bool RemoveItems(int32 index, int32 count);
	bool ReplaceItem(int32 index, void* item);
	void MakeEmpty();

	void SortItems(int (*compareFunc)(const void*, const void*));
	bool SwapItems(int32 indexA, int32 indexB);
	bool MoveItem(int32 fromIndex, int32 toIndex);

	void* ItemAt(int32 index) const;
	void* FirstItem() const;
	// Does no range check: index must lie between 0 and CountItems() - 1.
	void* ItemAtFast(int32 index) const { return fObjectList[index]; }
	void* LastItem() const;
	// Hands out the array itself, not a copy, so fetch it again after changing the list.
	void* Items() const { return fObjectList; }

	bool HasItem(void* item) const;
	bool HasItem(const void* item) const;
	int32 IndexOf(void* item) const;
	int32 IndexOf(const void* item) const;
	int32 CountItems() const { return fItemCount; }
	bool IsEmpty() const { return fItemCount == 0; }

	void DoForEach(bool (*func)(void* item));
	void DoForEach(bool (*func)(void* item, void* arg), void* arg);

private:
	bool _Resize(int32 count);

	void** fObjectList;
	int32 fPhysicalSize;
	int32 fItemCount;
	int32 fBlockSize;
};

#include <KitHeaderEnd.h>
#endif
