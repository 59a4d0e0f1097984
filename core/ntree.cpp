/*
 * Keeps text in a binary tree: leaves hold the bytes, and branches hold the summed length, line
 * ends and leaf count of their children. A position travels down relative to each child, less the
 * length of what lies to its left. Line counts travel up at once through the parent links, while
 * lengths are set again by each branch as an edit returns, and Balance then splits, merges or
 * rotates below it. Line ends are counted in the text itself; other markers sit on their leaf's
 * list. Nodes and markers come from locked process-wide pools, but the tree itself takes no lock.
 */
#include "core/ntree.h"

#include "core/CList.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <atomic>
#include <mutex>
#include <new>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

const int kPoolBlock = 128;

// Process-wide pools of nodes, allocated in blocks and never freed; dropped
// nodes are kept for the next request.
class NodePools {
public:
	ntree* GetTree()
	{
		std::lock_guard<std::mutex> hold(fLock);
		return Take(fTrees, fFreeTrees, fTreesUsed);
	}

	ndata* GetData()
	{
		std::lock_guard<std::mutex> hold(fLock);
		return Take(fLeaves, fFreeLeaves, fLeavesUsed);
	}

	void Put(ntree* node)
	{
		std::lock_guard<std::mutex> hold(fLock);
		fFreeTrees.push_back(node);
	}

	void Put(ndata* node)
	{
		std::lock_guard<std::mutex> hold(fLock);
		fFreeLeaves.push_back(node);
	}

private:
	// The caller holds fLock. Dropped nodes go out first, then the unused rest of the last block;
	// used counts within that block only.
	template <class Node>
	static Node* Take(std::vector<Node*>& blocks, std::vector<Node*>& free, int& used)
	{
		if (!free.empty()) {
			Node* node = free.back();
			free.pop_back();
			return node;
		}
		if (blocks.empty() || used == kPoolBlock) {
			// A node inside an array can't be deleted alone; the pooled flag makes DropNode hand
			// it back here instead.
			Node* block = new Node[kPoolBlock];
			for (int i = 0; i < kPoolBlock; i++)
				block[i].pooled = true;
			blocks.push_back(block);
			used = 0;
		}
		return &blocks.back()[used++];
	}

	std::mutex fLock;
	std::vector<ntree*> fTrees;
	std::vector<ndata*> fLeaves;
	std::vector<ntree*> fFreeTrees;
	std::vector<ndata*> fFreeLeaves;
	int fTreesUsed = 0;
	int fLeavesUsed = 0;
};

// Marker storage, handed out in blocks and never freed; freed markers are
// chained through their own bytes for the next request.
class PlacePool {
public:
	void* Take()
	{
		std::lock_guard<std::mutex> hold(fLock);
		if (fFree != NULL) {
			void* place = fFree;
			fFree = fFree->next;
			return place;
		}
		if (fUsed == kBlock) {
			fBlock = static_cast<char*>(malloc(kBlock * sizeof(nplace)));
			if (fBlock == NULL)
				throw std::bad_alloc();
			fUsed = 0;
		}
		return fBlock + sizeof(nplace) * fUsed++;
	}

	void Put(void* place)
	{
		std::lock_guard<std::mutex> hold(fLock);
		// The marker's own bytes become the link, so nothing may use the marker after this.
		Free* link = static_cast<Free*>(place);
		link->next = fFree;
		fFree = link;
	}

private:
	struct Free {
		Free* next;
	};
	static const int kBlock = 256;

	std::mutex fLock;
	Free* fFree = NULL;
	char* fBlock = NULL;
	int fUsed = kBlock;
};

// Never destroyed, so markers can still be freed while the program exits.
PlacePool& Places()
{
	static PlacePool* pool = new PlacePool;
	return *pool;
}

NodePools& Pools()
{
	// Never destroyed: documents may still be closing while the program exits.
	static NodePools* pools = new NodePools;
	return *pools;
}

inline nplace* PlaceAt(CList* places, int index)
{
	return static_cast<nplace*>(places->ItemV(index));
}

#if defined(__SSE2__)
// Byte i all ones where byte i of the 16 at p ends a line.
inline __m128i LineEnds16(const char* p)
{
	const __m128i feed = _mm_set1_epi8('\n'), ret = _mm_set1_epi8('\r');
	__m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
	return _mm_or_si128(_mm_cmpeq_epi8(chunk, feed), _mm_cmpeq_epi8(chunk, ret));
}

// Bit i set where byte i of the 16 at p ends a line.
inline unsigned EndsOf16(const char* p)
{
	return _mm_movemask_epi8(LineEnds16(p));
}
#endif

// Either byte counts by itself, so a "\r\n" pair is two line ends.
inline bool IsLineEnd(char c)
{
	return c == '\n' || c == '\r';
}

// The line ends among the bytes [from, to) of text.
int CountEnds(const char* text, int from, int to)
{
	int count = 0;
	int i = from;
#if defined(__SSE2__)
	while (i + 16 <= to) {
		// Byte counters, summed before any of them can pass 255.
		__m128i counters = _mm_setzero_si128();
		// A match is 0xFF, that is -1, so subtracting it adds 1; after 255 rounds, or 4080 bytes,
		// a byte counter may be full.
		for (int round = 0; round < 255 && i + 16 <= to; round++, i += 16)
			counters = _mm_sub_epi8(counters, LineEnds16(text + i));
		__m128i sums = _mm_sad_epu8(counters, _mm_setzero_si128());
		count += _mm_cvtsi128_si32(sums) + _mm_extract_epi16(sums, 4);
	}
#endif
	for (; i < to; i++)
		count += IsLineEnd(text[i]);
	return count;
}

// The offset of the n-th line end (n >= 1) among the bytes [from, to), or
// -1 with n lowered by the line ends there are.
int NthEnd(const char* text, int from, int to, int& n)
{
	int i = from;
#if defined(__SSE2__)
	for (; i + 16 <= to; i += 16) {
		// Takes hits from the lowest bit up, clearing each in turn. With 2 line ends in the range
		// and n = 3, n comes back as 1.
		for (unsigned ends = EndsOf16(text + i); ends != 0; ends &= ends - 1) {
			if (--n == 0)
				return i + __builtin_ctz(ends);
		}
	}
#endif
	for (; i < to; i++) {
		if (IsLineEnd(text[i]) && --n == 0)
			return i;
	}
	return -1;
}

// The offset of the k-th line end (k >= 1) counted back from the end of the
// bytes [from, to), or -1.
int NthEndBack(const char* text, int from, int to, int k)
{
	int i = to;
#if defined(__SSE2__)
	for (; i - 16 >= from; i -= 16) {
		for (unsigned ends = EndsOf16(text + i - 16); ends != 0;) {
			int bit = 31 - __builtin_clz(ends);
			if (--k == 0)
				return i - 16 + bit;
			ends &= ~(1u << bit);
		}
	}
#endif
	while (--i >= from) {
		if (IsLineEnd(text[i]) && --k == 0)
			return i;
	}
	return -1;
}

// The leaf of a subtree that holds position pos, with the position where it
// starts and the line markers before it; pos past the end gives the last.
ndata* LeafHolding(nnode* node, int pos, int& start, int& before)
{
	start = before = 0;
	while (node != NULL && node->branch) {
		ntree* tree = static_cast<ntree*>(node);
		if (tree->left != NULL && (pos - start < tree->left->length || tree->right == NULL)) {
			node = tree->left;
		} else {
			if (tree->left != NULL) {
				start += tree->left->length;
				before += tree->left->lines;
			}
			node = tree->right;
		}
	}
	return static_cast<ndata*>(node);
}

std::atomic<int> sSplitSize(LEAF_SPLIT_SIZE);
std::atomic<int> sMergeSize(SUBTREE_MERGE_SIZE);

// Clamps a range to a node; false when nothing of it is left.
bool ClampRange(int& from, int& to, int length)
{
	// ntree::Remove hands its children ranges that stick out of them: for length 10, [-3, 4)
	// becomes [0, 4) and [12, 15) is refused.
	if (from < 0)
		from = 0;
	if (to > length)
		to = length;
	return from < to && to > 0;
}

// Updates the node and its ancestors up to the root, so the parent links must be set before lines
// are counted.
void AddLines(nnode* node, int delta)
{
	for (; node != NULL; node = node->parent)
		node->lines += delta;
}

// The first or last leaf of a subtree.
nnode* EdgeLeaf(nnode* node, bool first)
{
	while (node != NULL && node->branch) {
		ntree* tree = static_cast<ntree*>(node);
		nnode* near = first ? tree->left : tree->right;
		node = near != NULL ? near : (first ? tree->right : tree->left);
	}
	return node;
}

// The leaf after (or before) a leaf, in text order.
ndata* NeighbourLeaf(nnode* node, bool next)
{
	// Climbs until it comes up from the near side of a branch that has a child on the far side,
	// then takes that child's nearest leaf.
	for (; node->parent != NULL; node = node->parent) {
		ntree* dad = static_cast<ntree*>(node->parent);
		nnode* from = next ? dad->left : dad->right;
		nnode* to = next ? dad->right : dad->left;
		if (from == node && to != NULL)
			return static_cast<ndata*>(EdgeLeaf(to, next));
	}
	return NULL;
}

// Lifts the heavier child r into t's place and hands its inner subtree to t. With 1 leaf against
// 3, divided 1 and 2 under r, both sides end with 2. r must be a branch, which Balance ensures by
// asking for more than one leaf.
void Rotate(nnode** slot, ntree* t, bool toLeft)
{
	ntree* r = static_cast<ntree*>(toLeft ? t->right : t->left);
	*slot = r;
	r->parent = t->parent;
	if (toLeft) {
		t->right = r->left;
		DoDad(t, t->right);
		r->left = t;
	} else {
		t->left = r->right;
		DoDad(t, t->left);
		r->right = t;
	}
	t->parent = r;
	t->Resize();
	r->Resize();
	Balance(&r->left, 0);
	Balance(&r->right, 0);
	// Balancing the children may have split or merged leaves below r.
	r->Resize();
}

void SplitLeafIn(ntree* t, nnode** slot)
{
	ndata* leaf = static_cast<ndata*>(*slot);
	ntree* fork = GetNT();
	*slot = fork;
	fork->parent = t;
	fork->left = leaf;
	leaf->parent = fork;
	fork->Resize();
	ndata* other = GetND();
	fork->right = other;
	// Linked before SplitTo, which moves line counts along the parent links: the shared ancestors
	// lose the moved ones and gain them back.
	other->parent = fork;
	leaf->SplitTo(other, leaf->length / 2);
	// Brings the new branch's leaf count up to date and splits the halves again while they are
	// still too long.
	Balance(slot, 0);
}

} // namespace

// #pragma mark - nnode

nnode::nnode(nnode* parent)
    : branch(0), length(0), lines(0), leaves(1), parent(parent), pooled(false)
{
}

nnode::~nnode() {}

// #pragma mark - ntree

ntree::ntree(nnode* parent) : nnode(parent), left(NULL), right(NULL)
{
	branch = 1;
}

ntree::~ntree() {}

// Sums the direct children only, so they must be up to date first.
int ntree::Resize()
{
	length = lines = leaves = 0;
	for (nnode* child : {left, right}) {
		if (child == NULL)
			continue;
		length += child->length;
		lines += child->lines;
		leaves += child->leaves;
	}
	if (leaves == 0)
		printf("hollow\n");
	return length;
}

// Refuses the end position, as pos must name an existing byte. At the border of two children the
// right one takes the text: with 10 bytes on the left, pos 10 becomes 0 on the right. A leaf
// directly below this node is split only when the node itself is balanced, so the root needs its
// own Balance call.
int ntree::Insert(const char* text, int n, int pos)
{
	if (pos < 0 || n <= 0 || text == NULL || pos >= length)
		return 0;
	int offset = pos;
	for (nnode** slot : {&left, &right}) {
		nnode* child = *slot;
		if (child == NULL)
			continue;
		if (child->Insert(text, n, offset) != 0) {
			// The leaf has already raised the line counts up to the root; only length is left to
			// add.
			length += n;
			Balance(slot, 0);
			return n;
		}
		offset -= child->length;
	}
	printf("no add! %d,%d,%d\n", pos, n, length);
	return 0;
}

int ntree::Fetch(char* buf, int n, int pos)
{
	if (pos > length || pos + n < 0)
		return 0;
	int copied = 0;
	int start = 0;
	for (nnode* child : {left, right}) {
		if (child == NULL)
			continue;
		// A negative position tells the leaf how far into buf to start. With 10 bytes on the left,
		// 6 bytes from 7 take 3 there; the right child is asked for -3 and writes at buf + 3.
		copied += child->Fetch(buf, n, pos - start);
		start += child->length;
	}
	return copied;
}

int ntree::Remove(int from, int to)
{
	if (!ClampRange(from, to, length))
		return 0;
	int removed = 0;
	for (nnode** slot : {&left, &right}) {
		nnode* child = *slot;
		if (child == NULL)
			continue;
		// The range is in positions from before the removal, so the shift needs the old length:
		// [8, 12) over a left child of 10 becomes [-2, 2) on the right.
		int childLength = child->length;
		removed += child->Remove(from, to);
		Balance(slot, 0);
		from -= childLength;
		to -= childLength;
	}
	Resize();
	return removed;
}

// Both bounds are exclusive: from = -1 takes in position 0, and a marker at to is left out.
int ntree::Count(int kind, int from, int to)
{
	if (to < from || to < 0 || from > length)
		return 0;
	if (kind == LINE_MARKER && from < 0 && to >= length)
		return lines;
	int count = 0;
	int start = 0;
	for (nnode* child : {left, right}) {
		if (child == NULL)
			continue;
		count += child->Count(kind, from - start, to - start);
		start += child->length;
	}
	return count;
}

int ntree::Attach(nplace* place, int pos)
{
	if (place == NULL || pos < 0 || pos >= length)
		return 0;
	int offset = pos;
	for (nnode* child : {left, right}) {
		if (child == NULL)
			continue;
		if (child->Attach(place, offset))
			return 1;
		offset -= child->length;
	}
	return 0;
}

// The index-th line marker (from 1) of a subtree in position order, its
// found position set relative to the subtree; null when there are fewer.
nplace* ntree::NthLine(int index)
{
	if (index < 1 || index > lines)
		return NULL;
	nnode* node = this;
	int start = 0;
	while (node->branch) {
		ntree* tree = static_cast<ntree*>(node);
		if (tree->left != NULL && index <= tree->left->lines) {
			node = tree->left;
			continue;
		}
		if (tree->left != NULL) {
			index -= tree->left->lines;
			start += tree->left->length;
		}
		node = tree->right;
		if (node == NULL)
			return NULL;
	}
	nplace* place = node->FindNext(LINE_MARKER, 0, index);
	if (place != NULL)
		place->found += start;
	return place;
}

nplace* ntree::FindPrev(int kind, int pos)
{
	if (pos < 0)
		return NULL;
	// The last line end at or before pos: in the leaf that holds pos, or the
	// last one before that leaf, found by the counts.
	if (kind == LINE_MARKER) {
		int start, before;
		ndata* leaf = LeafHolding(this, pos < length ? pos : length - 1, start, before);
		if (leaf == NULL)
			return NULL;
		if (nplace* line = leaf->FindPrev(LINE_MARKER, pos - start)) {
			line->found += start;
			return line;
		}
		// This leaf has no line end up to pos, so the answer is the last one ahead of the leaf, or
		// null when before is 0.
		return NthLine(before);
	}
	// The right child goes first, as its markers lie closer to pos; if it has none, the left child
	// is searched from its end.
	int leftLength = left != NULL ? left->length : 0;
	if (right != NULL && pos >= leftLength) {
		if (nplace* place = right->FindPrev(kind, pos - leftLength)) {
			place->found += leftLength;
			return place;
		}
	}
	if (left != NULL)
		return left->FindPrev(kind, pos);
	return NULL;
}

nplace* ntree::FindNext(int kind, int pos, int n)
{
	if (pos > length)
		return NULL;
	// The n-th line end from pos: in the leaf that holds pos, or the one as
	// many places on in the count of all.
	if (kind == LINE_MARKER && n >= 1) {
		int start, before;
		ndata* leaf = pos < length ? LeafHolding(this, pos < 0 ? 0 : pos, start, before) : NULL;
		if (leaf == NULL)
			return NULL;
		int rest = n;
		int end = NthEnd(leaf->text, pos - start > 0 ? pos - start : 0, leaf->length, rest);
		// With 10 line ends before the leaf, 4 in it, 1 of them from pos on, and n = 3, rest is 2
		// and the answer is number 10 + 4 + 2 = 16.
		if (end < 0)
			return NthLine(before + leaf->lines + rest);
		nplace* line = leaf->LineAt(end);
		line->found += start;
		return line;
	}
	int start = 0;
	for (nnode* child : {left, right}) {
		if (child == NULL)
			continue;
		if (kind >= FIRST_STICKY_MARKER) {
			if (nplace* place = child->FindNext(kind, pos - start, n)) {
				place->found += start;
				return place;
			}
		} else {
			// Count excludes its lower bound, so the extra -1 takes in a marker at pos. If the
			// left child has 2 and n is 3, the right child is asked for its first.
			int here = child->Count(kind, pos - start - 1, 0x7fffffff);
			if (here >= n) {
				if (nplace* place = child->FindNext(kind, pos - start, n)) {
					place->found += start;
					return place;
				}
			}
			n -= here;
			if (n < 0) {
				printf("Problems in FindNext()\n");
				return NULL;
			}
		}
		start += child->length;
	}
	return NULL;
}

nplace* ntree::Resolve(int, int)
{
	return NULL;
}

void ntree::Show(int depth)
{
	for (nnode* child : {left, right}) {
		if (child == NULL)
			continue;
		printf("%*s%d", depth + 1, "", child->length);
		if (!child->branch)
			printf("(+%d)", static_cast<ndata*>(child)->places->CountItems() + child->lines);
		printf("\n");
		if (child->branch)
			static_cast<ntree*>(child)->Show(depth + 1);
	}
}

// #pragma mark - ndata

ndata::ndata()
    : nnode(NULL), text(NULL), capacity(0), owns(0), places(&fPlaces), fPlaces(4),
      fLine(LINE_MARKER)
{
}

// Starts with two line ends, since Insert needs an existing byte to insert before. The ancestors'
// line counts rise here, but their lengths wait for a Resize.
ndata::ndata(nnode* parent, int) : ndata()
{
	this->parent = parent;
	SizeTo(32);
	text[0] = text[1] = '\n';
	length = 2;
	MarkLines(0, 2);
}

ndata::~ndata()
{
	Clear();
	if (owns)
		free(text);
}

int ndata::Resize()
{
	return length;
}

int ndata::Insert(const char* bytes, int n, int pos)
{
	if (pos < 0 || pos >= length || n <= 0 || bytes == NULL)
		return 0;
	SizeTo(length + n);
	// SizeTo leaves the capacity alone when memory runs out; nothing has moved yet, so the leaf
	// stays intact.
	if (capacity < length + n)
		return 0;
	for (int i = 0; i < places->CountItems(); i++) {
		nplace* place = PlaceAt(places, i);
		// A marker at pos moves along with its character: insert 3 bytes at 5 and a marker at 5
		// goes to 8.
		if (place->offset >= pos)
			place->offset += n;
	}
	memmove(text + pos + n, text + pos, length - pos);
	memcpy(text + pos, bytes, n);
	length += n;
	MarkLines(pos, pos + n);
	return n;
}

int ndata::Fetch(char* buf, int n, int pos)
{
	if (pos > length)
		return 0;
	int count;
	if (pos < 0) {
		count = n + pos < length ? n + pos : length;
		if (count <= 0)
			return 0;
		memcpy(buf - pos, text, count);
	} else {
		count = n < length - pos ? n : length - pos;
		if (count <= 0)
			return 0;
		memcpy(buf, text + pos, count);
	}
	return count;
}

int ndata::Remove(int from, int to)
{
	if (!ClampRange(from, to, length))
		return 0;
	int removed = to - from;
	int ends = CountEnds(text, from, to);
	// Backwards, because Detach takes the entry out of the list and shifts the later ones down.
	for (int i = places->CountItems() - 1; i >= 0; i--) {
		nplace* place = PlaceAt(places, i);
		if (place->offset < from)
			continue;
		if (place->offset >= to)
			place->offset -= removed;
		else if (place->kind < FIRST_STICKY_MARKER) {
			place->Detach();
			delete place;
		} else
			place->offset = from;
	}
	memmove(text + from, text + to, length - to);
	length -= removed;
	if (ends != 0)
		AddLines(this, -ends);
	// Matters when the range reached the end: removing [6, 10) from 10 bytes puts a sticky marker
	// from 8 at 6, which is now the length.
	RehomeEndMarkers();
	return removed;
}

// A sticky marker moved to the start of a removed range that reached this
// leaf's end sits on no character of its own; it belongs at the start of the
// next leaf that has characters, or on the last character when none follows.
void ndata::RehomeEndMarkers()
{
	for (int i = places->CountItems() - 1; i >= 0; i--) {
		nplace* place = PlaceAt(places, i);
		if (place->offset < length)
			continue;
		ndata* next = NeighbourLeaf(this, true);
		while (next != NULL && next->length == 0)
			next = NeighbourLeaf(next, true);
		if (next != NULL) {
			next->Attach(place, 0);
			continue;
		}
		// No characters follow, so the search goes back from this leaf; if the whole text is
		// empty, the marker ends up detached.
		ndata* last = this;
		while (last != NULL && last->length == 0)
			last = NeighbourLeaf(last, false);
		if (last != NULL)
			last->Attach(place, last->length - 1);
		else
			place->Detach();
	}
}

int ndata::Count(int kind, int from, int to)
{
	if (to < from || to < 0 || from >= length)
		return 0;
	if (kind == LINE_MARKER) {
		if (from < 0 && to >= length)
			return lines;
		int first = from < 0 ? 0 : from + 1;
		int stop = to < length ? to : length;
		if (first >= stop)
			return 0;
		// Whichever is shorter: the range, or what lies around it.
		if (2 * (stop - first) <= length)
			return CountEnds(text, first, stop);
		return lines - CountEnds(text, 0, first) - CountEnds(text, stop, length);
	}
	int count = 0;
	for (int i = 0; i < places->CountItems(); i++) {
		nplace* place = PlaceAt(places, i);
		if (place->kind == kind && place->offset > from && place->offset < to)
			count++;
	}
	return count;
}

// Line markers belong to their line ends: they come and go with the text.
int ndata::Attach(nplace* place, int pos)
{
	if (place == NULL || place->kind == LINE_MARKER || pos < 0 || pos >= length)
		return 0;
	// Keeps a marker on one list at most, also when it moves within the same leaf.
	place->Detach();
	places->Add(place, places->CountItems());
	place->leaf = this;
	place->found = 0;
	place->offset = pos;
	return 1;
}

// Hands out the leaf's single line marker, which the next line lookup in this leaf overwrites. It
// is part of the leaf and must not be deleted.
nplace* ndata::LineAt(int offset)
{
	fLine.leaf = this;
	fLine.offset = offset;
	fLine.found = offset;
	return &fLine;
}

nplace* ndata::FindPrev(int kind, int pos)
{
	if (pos < 0)
		return NULL;
	if (kind == LINE_MARKER) {
		int end = NthEndBack(text, 0, pos < length ? pos + 1 : length, 1);
		return end >= 0 ? LineAt(end) : NULL;
	}
	nplace* best = NULL;
	// Attach appends without sorting by offset, so the whole list has to be searched.
	for (int i = 0; i < places->CountItems(); i++) {
		nplace* place = PlaceAt(places, i);
		if (place->kind == kind && place->offset <= pos &&
		    (best == NULL || place->offset > best->offset))
			best = place;
	}
	if (best != NULL)
		best->found = best->offset;
	return best;
}

nplace* ndata::FindNext(int kind, int pos, int n)
{
	if (pos > length)
		return NULL;
	if (kind == LINE_MARKER) {
		// From the start of the leaf the total is known: of 10 line ends, the 9th is the 2nd from
		// the back, and an 11th needs no scan.
		if (n < 1 || (pos <= 0 && n > lines))
			return NULL;
		// From the nearer end when all of them count.
		int end = pos <= 0 && 2 * n > lines ? NthEndBack(text, 0, length, lines - n + 1)
		                                    : NthEnd(text, pos < 0 ? 0 : pos, length, n);
		return end >= 0 ? LineAt(end) : NULL;
	}
	nplace* pick = NULL;
	int from = pos;
	for (int round = 0; round < n; round++) {
		pick = NULL;
		for (int i = 0; i < places->CountItems(); i++) {
			nplace* place = PlaceAt(places, i);
			if (place->kind == kind && place->offset >= from &&
			    (pick == NULL || place->offset < pick->offset))
				pick = place;
		}
		if (pick == NULL)
			return NULL;
		from = pick->offset + 1;
	}
	if (pick != NULL)
		pick->found = pick->offset;
	return pick;
}

nplace* ndata::Resolve(int, int)
{
	return NULL;
}

// Grows only, to a multiple of 16: 33 becomes 48. The text is copied to a new block, and the old
// one is freed only if the leaf owns it.
void ndata::SizeTo(int size)
{
	if (capacity >= size)
		return;
	int grown = (size + 15) & ~15;
	char* larger = static_cast<char*>(malloc(grown));
	if (larger == NULL)
		return;
	if (length > 0)
		memcpy(larger, text, length);
	if (owns)
		free(text);
	text = larger;
	capacity = grown;
	owns = 1;
}

void ndata::MarkLines(int from, int to)
{
	int ends = CountEnds(text, from, to);
	if (ends != 0)
		AddLines(this, ends);
}

// Moves the bytes from at on to the front of other, with their markers and line counts; at = 0
// empties the leaf, which is how Balance merges two. Branch lengths are not touched, which suits
// two children of one branch, whose sum stays the same.
void ndata::SplitTo(ndata* other, int at)
{
	int moved = length - at;
	if (moved <= 0)
		return;
	other->SizeTo(other->length + moved);
	int ends = CountEnds(text, at, length);
	memmove(other->text + moved, other->text, other->length);
	memcpy(other->text, text + at, moved);
	// Raised before the Attach calls below, which refuse an offset at or past the length.
	other->length += moved;
	// Done before the moved markers arrive, or they would be shifted too.
	for (int i = 0; i < other->places->CountItems(); i++)
		PlaceAt(other->places, i)->offset += moved;
	for (int i = places->CountItems() - 1; i >= 0; i--) {
		nplace* place = PlaceAt(places, i);
		if (place->offset >= at)
			other->Attach(place, place->offset - at);
	}
	length -= moved;
	if (ends != 0) {
		AddLines(this, -ends);
		AddLines(other, ends);
	}
}

// Deletes the ordinary markers but only cuts sticky ones loose, after which CalcPlace gives -1 for
// them. The text buffer stays, and the ancestors' counts are not lowered.
void ndata::Clear()
{
	for (int i = 0; i < places->CountItems(); i++) {
		nplace* place = PlaceAt(places, i);
		place->leaf = NULL;
		if (place->kind < FIRST_STICKY_MARKER)
			delete place;
	}
	places->Reset();
	fLine.leaf = NULL;
	length = 0;
	lines = 0;
}

// #pragma mark - nplace

nplace::nplace(int kind) : found(0), leaf(NULL), offset(0), kind(kind) {}

nplace::~nplace() {}

// A place in the pool is exactly sizeof(nplace), so a larger derived class would not fit.
void* nplace::operator new(size_t)
{
	return Places().Take();
}

void nplace::operator delete(void* place)
{
	if (place != NULL)
		Places().Put(place);
}

int nplace::Detach()
{
	if (leaf == NULL)
		return 0;
	// A line marker stands for its line end and is on no list.
	if (kind != LINE_MARKER)
		leaf->places->RemIndex(leaf->places->IndexOf(this));
	leaf = NULL;
	return 1;
}

// Walks up to the root, adding the left sibling's length wherever it comes up from the right. The
// result holds only while the branch lengths are current.
int nplace::CalcPlace()
{
	if (leaf == NULL)
		return -1;
	int pos = offset;
	for (nnode* node = leaf; node->parent != NULL; node = node->parent) {
		ntree* dad = static_cast<ntree*>(node->parent);
		if (dad->right == node && dad->left != NULL)
			pos += dad->left->length;
	}
	return pos;
}

// #pragma mark - balancing and pools

void Balance(nnode** slot, int)
{
	// Each round reads the slot afresh, since a step may have put another node there.
	for (;;) {
		nnode* node = *slot;
		if (node == NULL || !node->branch)
			return;
		ntree* t = static_cast<ntree*>(node);
		// A root is neither collapsed nor merged, so it stays a branch; the cast in the ntree
		// overload relies on that.
		if (t->parent != NULL) {
			if (t->left == NULL || t->right == NULL) {
				nnode* only = t->left != NULL ? t->left : t->right;
				*slot = only;
				DoDad(t->parent, only);
				t->left = t->right = NULL;
				DropNode(t);
				continue;
			}
			if (t->length <= SubtreeMergeSize()) {
				// Small children shrink to single leaves first, as only two leaves can be joined
				// below.
				Balance(&t->left, 0);
				Balance(&t->right, 0);
				if (t->length > SubtreeMergeSize()) {
					printf("aaarrrrggghh\n");
					continue;
				}
				if (t->left == NULL || t->right == NULL)
					continue;
				if (t->left->branch || t->right->branch) {
					t->Resize();
					return;
				}
				ndata* merged = static_cast<ndata*>(t->left);
				// All text goes to the right leaf; the next round finds t with one child and puts
				// that child in its place.
				merged->SplitTo(static_cast<ndata*>(t->right), 0);
				t->left = NULL;
				DropNode(merged);
				continue;
			}
		}
		int split = LeafSplitSize();
		for (nnode** child : {&t->left, &t->right}) {
			if (*child != NULL && !(*child)->branch && (*child)->length > split)
				SplitLeafIn(t, child);
		}
		t->Resize();
		int a = t->left != NULL ? t->left->leaves : 0;
		int b = t->right != NULL ? t->right->leaves : 0;
		// One side may have up to twice the leaves of the other: 2 against 4 stays, 2 against 5
		// rotates.
		if (b > 1 && b > 2 * a)
			Rotate(slot, t, true);
		else if (a > 1 && a > 2 * b)
			Rotate(slot, t, false);
		return;
	}
}

void Balance(ntree** root, int depth)
{
	nnode* node = *root;
	Balance(&node, depth);
	*root = static_cast<ntree*>(node);
}

void DoDad(nnode* dad, nnode* child)
{
	if (child != NULL)
		child->parent = dad;
}

int LeafSplitSize()
{
	return sSplitSize.load(std::memory_order_relaxed);
}

int SubtreeMergeSize()
{
	return sMergeSize.load(std::memory_order_relaxed);
}

// merge must be smaller than split, or a leaf just split could be joined again. Existing leaves
// change only when they are next balanced.
void SetLeafSizes(int split, int merge)
{
	sSplitSize.store(split, std::memory_order_relaxed);
	sMergeSize.store(merge, std::memory_order_relaxed);
}

ntree* GetNT()
{
	return Pools().GetTree();
}

// A pooled leaf comes back empty but may keep its old text buffer and capacity.
ndata* GetND()
{
	return Pools().GetData();
}

// Resets a node and gives it back. It must already be unlinked from its parent, and a branch's
// children must be taken or freed before, since their pointers are just cleared.
void DropNode(nnode* node)
{
	if (node == NULL)
		return;
	node->parent = NULL;
	node->length = node->lines = 0;
	node->leaves = 1;
	if (node->branch) {
		ntree* tree = static_cast<ntree*>(node);
		tree->left = tree->right = NULL;
		if (tree->pooled)
			Pools().Put(tree);
		else
			delete tree;
	} else {
		ndata* leaf = static_cast<ndata*>(node);
		leaf->Clear();
		// Text the leaf does not own goes with whoever owns it.
		if (!leaf->owns) {
			leaf->text = NULL;
			leaf->capacity = 0;
		}
		if (leaf->pooled)
			Pools().Put(leaf);
		else
			delete leaf;
	}
}

void FreeNodes(nnode* node)
{
	if (node == NULL)
		return;
	if (node->branch) {
		ntree* tree = static_cast<ntree*>(node);
		// Children first, because DropNode clears the pointers to them.
		FreeNodes(tree->left);
		FreeNodes(tree->right);
	}
	DropNode(node);
}

nnode* JoinLeaves(ndata** leaves, int count)
{
	// count must be at least 1, as 0 would recurse without end. A single leaf comes back as
	// itself, so the result need not be a branch.
	if (count == 1)
		return leaves[0];
	ntree* node = GetNT();
	// Halving stays within the limits Balance keeps: 5 leaves give 2 and 3.
	node->left = JoinLeaves(leaves, count / 2);
	node->right = JoinLeaves(leaves + count / 2, count - count / 2);
	DoDad(node, node->left);
	DoDad(node, node->right);
	node->Resize();
	return node;
}
