/*
 * Stores ints, floats and pointers as raw words in one slot array, which starts in the object's
 * own buffer and moves to the heap once it outgrows it. Adding converts the value to raw form and
 * goes through Insert, replacing goes through Store, and both get their room from CheckMax. Reads
 * outside the list give zero or null.
 */
#include "core/CList.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

CList::CList(int) : count(0), items(fInline), capacity(0)
{
	CheckMax(0);
}

// Starting from an empty list points items at this object's own buffer; a member-wise copy could
// point it into other's.
CList::CList(const CList& other) : CList(0)
{
	*this = other;
}

CList::~CList()
{
	if (items != fInline)
		free(items);
}

CList& CList::operator=(const CList& other)
{
	// Clearing count below would empty the source too.
	if (this == &other)
		return *this;
	count = 0;
	for (int i = 0; i < other.count; i++)
		Insert(other.items[i].raw, count);
	return *this;
}

int CList::Item(int index) const
{
	if (index < 0 || index >= count)
		return 0;
	return int32(uint32(items[index].raw));
}

void* CList::ItemV(int index) const
{
	if (index < 0 || index >= count)
		return NULL;
	return items[index].pointer;
}

float CList::ItemF(int index) const
{
	if (index < 0 || index >= count)
		return 0.0f;
	uint32 bits = uint32(items[index].raw);
	float value;
	memcpy(&value, &bits, sizeof(value));
	return value;
}

// Keeps the low 32 bits without sign extension: -1 is stored as 0xFFFFFFFF, and Find compares
// against that same form.
uintptr_t CList::FromInt(long value)
{
	return uint32(int32(value));
}

uintptr_t CList::FromFloat(float value)
{
	uint32 bits;
	memcpy(&bits, &value, sizeof(bits));
	return bits;
}

void CList::Add(long value, long index)
{
	Insert(FromInt(value), index);
}

void CList::Add(const void* value, long index)
{
	Insert(uintptr_t(value), index);
}

void CList::AddF(float value, long index)
{
	Insert(FromFloat(value), index);
}

// Fills a gap before index with zeros: adding at 3 to an empty list gives 0, 0, 0, value.
void CList::Insert(uintptr_t raw, long index)
{
	if (index < 0)
		return;
	CheckMax(index + 2);
	while (count < index)
		items[count++].raw = 0;
	CheckMax(count + 1);
	count++;
	memmove(items + index + 1, items + index, (count - 1 - index) * sizeof(Slot));
	items[index].raw = raw;
}

void CList::RemIndex(long index)
{
	if (index < 0 || index >= count)
		return;
	memmove(items + index, items + index + 1, (count - index - 1) * sizeof(Slot));
	count--;
}

void CList::SwapWith(long value, long index)
{
	Store(FromInt(value), index);
}

void CList::SwapWith(const void* value, long index)
{
	Store(uintptr_t(value), index);
}

void CList::SwapWithF(float value, long index)
{
	Store(FromFloat(value), index);
}

// A negative index changes nothing; one past the end first extends the list with zeros.
void CList::Store(uintptr_t raw, long index)
{
	while (count <= index)
		Insert(0, count);
	if (index >= 0)
		items[index].raw = raw;
}

int CList::IndexOf(long value) const
{
	return Find(FromInt(value));
}

int CList::IndexOf(const void* value) const
{
	return Find(uintptr_t(value));
}

int CList::Find(uintptr_t raw) const
{
	for (int i = 0; i < count; i++) {
		if (items[i].raw == raw)
			return i;
	}
	return -1;
}

void CList::CheckMax(long n)
{
	if (capacity != 0 && count >= capacity) {
		printf("SERIOUS PROBLEMS IN TARN_LIST!!\n");
		printf("0x%lx :%d,%ld,%d\n", (unsigned long)uintptr_t(items), count, n, capacity);
	}
	// Capacity must stay above n, not equal to it: n = 8 with 8 slots grows to 16.
	if (capacity != 0 && n < capacity)
		return;
	long grown = capacity == 0 ? 4 : capacity;
	while (n >= grown)
		grown *= 2;
	if (items == fInline && grown <= INLINE_SLOTS) {
		capacity = grown;
		return;
	}
	// The inline buffer is not heap memory, so it can't go to realloc and is copied by hand below.
	Slot* larger = static_cast<Slot*>(items == fInline ? malloc(grown * sizeof(Slot))
	                                                   : realloc(items, grown * sizeof(Slot)));
	if (larger == NULL)
		return;
	if (items == fInline)
		memcpy(larger, fInline, capacity * sizeof(Slot));
	items = larger;
	capacity = grown;
}
