#ifndef VORN_CORE_CLIST_H
#define VORN_CORE_CLIST_H

#include <SupportDefs.h>

// A growable array of pointer-sized slots. Each slot holds a 32-bit integer, a
// float or a pointer; the list never owns what its pointers point to.
class CList {
public:
	CList(int sizeHint = 0);
	CList(const CList& other);
	~CList();

	CList& operator=(const CList& other);

	void Reset() { count = 0; }
	int CountItems() const { return count; }
	int Capacity() const { return capacity; }

	int Item(int index) const;
	void* ItemV(int index) const;
	float ItemF(int index) const;

	void Add(int value, long index) { Add(long(value), index); }
	void Add(long value, long index);
	void Add(const void* value, long index);
	void AddF(float value, long index);

	void RemIndex(long index);

	void SwapWith(int value, long index) { SwapWith(long(value), index); }
	void SwapWith(long value, long index);
	void SwapWith(const void* value, long index);
	void SwapWithF(float value, long index);

	int IndexOf(int value) const { return IndexOf(long(value)); }
	int IndexOf(long value) const;
	int IndexOf(const void* value) const;

	bool operator<=(int value) const { return IndexOf(value) >= 0; }
	bool operator<=(long value) const { return IndexOf(value) >= 0; }
	bool operator<=(const void* value) const { return IndexOf(value) >= 0; }

	void CheckMax(long n);

private:
	union Slot {
		uintptr_t raw;
		void* pointer;
	};

	static uintptr_t FromInt(long value);
	static uintptr_t FromFloat(float value);
	void Insert(uintptr_t raw, long index);
	void Store(uintptr_t raw, long index);
	int Find(uintptr_t raw) const;

	int count;
	Slot* items;
	int capacity;
	// Short lists (a leaf's markers) keep their slots here, off the heap.
	enum { INLINE_SLOTS = 8 };
	Slot fInline[INLINE_SLOTS];
};

#endif
