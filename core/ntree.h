#ifndef VORN_CORE_NTREE_H
#define VORN_CORE_NTREE_H

// The storage tree of a document: inner nodes (ntree) hold the totals of their
// subtrees, leaves (ndata) hold runs of bytes, and position markers (nplace)
// ride on the leaves and move with the text around them. Line markers are not
// stored one by one: every leaf counts its line ends, and a search for a line
// marker answers with the leaf's stand-in marker placed on the line end found.

#include "core/CList.h"

#include <stddef.h>

class ndata;

class nplace {
public:
	nplace(int kind);
	~nplace();

	// Markers come from a process-wide pool.
	static void* operator new(size_t size);
	static void operator delete(void* place);

	int Detach();
	int CalcPlace();

	int found;
	ndata* leaf;
	int offset;
	int kind;
};

class nnode {
public:
	nnode(nnode* parent);
	virtual ~nnode();

	virtual int Resize() = 0;
	virtual int Insert(const char* text, int n, int pos) = 0;
	virtual int Fetch(char* buf, int n, int pos) = 0;
	virtual int Remove(int from, int to) = 0;
	virtual int Count(int kind, int from, int to) = 0;
	virtual int Attach(nplace* place, int pos) = 0;
	virtual nplace* FindPrev(int kind, int pos) = 0;
	virtual nplace* FindNext(int kind, int pos, int n) = 0;
	virtual nplace* Resolve(int, int) = 0;

	int branch;
	int length;
	int lines;
	int leaves;
	nnode* parent;
	// Set on nodes handed out by the pools, which take them back when dropped.
	bool pooled;
};

class ntree : public nnode {
public:
	ntree(nnode* parent = 0);
	virtual ~ntree();

	virtual int Resize();
	virtual int Insert(const char* text, int n, int pos);
	virtual int Fetch(char* buf, int n, int pos);
	virtual int Remove(int from, int to);
	virtual int Count(int kind, int from, int to);
	virtual int Attach(nplace* place, int pos);
	virtual nplace* FindPrev(int kind, int pos);
	virtual nplace* FindNext(int kind, int pos, int n);
	virtual nplace* Resolve(int, int);

	void Show(int depth);
	// The index-th line marker (from 1) in position order, or null.
	nplace* NthLine(int index);

	nnode* left;
	nnode* right;
};

class ndata : public nnode {
public:
	ndata();
	// The first leaf of a document: "\n\n" with a line marker on each byte.
	ndata(nnode* parent, int first);
	virtual ~ndata();

	virtual int Resize();
	virtual int Insert(const char* text, int n, int pos);
	virtual int Fetch(char* buf, int n, int pos);
	virtual int Remove(int from, int to);
	virtual int Count(int kind, int from, int to);
	virtual int Attach(nplace* place, int pos);
	virtual nplace* FindPrev(int kind, int pos);
	virtual nplace* FindNext(int kind, int pos, int n);
	virtual nplace* Resolve(int, int);

	void SizeTo(int size);
	// Counts the line ends at offsets [from, to) into the line counts of this
	// leaf and its ancestors.
	void MarkLines(int from, int to);
	void SplitTo(ndata* other, int at);
	// Empties the leaf: its own markers are deleted, sticky ones only detached.
	void Clear();
	// The leaf's line marker, placed on the line end at offset.
	nplace* LineAt(int offset);

	char* text;
	int capacity;
	int owns;
	CList* places;

private:
	ndata(const ndata&) = delete;
	ndata& operator=(const ndata&) = delete;
	void RehomeEndMarkers();

	// What places points at: the leaf's cursors and fragile markers.
	CList fPlaces;
	// The line marker searches of this leaf answer with, on the line end they
	// found; it holds until the next such search or edit of the leaf.
	nplace fLine;
};

enum {
	LINE_MARKER = 10,
	FIRST_STICKY_MARKER = 128,
	LEAF_SPLIT_SIZE = 4096,
	SUBTREE_MERGE_SIZE = LEAF_SPLIT_SIZE * 5 / 32
};

// The sizes balancing keeps to: a leaf longer than the split size is split,
// a subtree no longer than the merge size becomes one leaf. They are the
// constants above unless a test sets smaller ones, so that short texts split
// and merge often.
int LeafSplitSize();
int SubtreeMergeSize();
void SetLeafSizes(int split, int merge);

void Balance(nnode** slot, int);
void Balance(ntree** root, int);
void DoDad(nnode* dad, nnode* child);
ntree* GetNT();
ndata* GetND();
// Gives a node that left the tree back to its pool (or frees it).
void DropNode(nnode* node);
// Drops a whole subtree, as when its document closes.
void FreeNodes(nnode* node);
// A balanced subtree over leaves given in text order (count > 0).
nnode* JoinLeaves(ndata** leaves, int count);

#endif
