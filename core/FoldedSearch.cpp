#include "core/FoldedSearch.h"

#include "core/ntree.h"

#include <string.h>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

const int kLookAhead = 2;

// The leaf holding position pos of a subtree, and pos within it.
ndata* LeafAt(nnode* node, long& pos)
{
	while (node != NULL && node->branch) {
		ntree* tree = static_cast<ntree*>(node);
		if (tree->left != NULL && (pos < tree->left->length || tree->right == NULL)) {
			node = tree->left;
		} else {
			if (tree->left != NULL)
				pos -= tree->left->length;
			node = tree->right;
		}
	}
	return static_cast<ndata*>(node);
}

// The leaf after (or before) a leaf in text order, or null at the end.
ndata* Beside(nnode* node, bool next)
{
	for (; node->parent != NULL; node = node->parent) {
		ntree* dad = static_cast<ntree*>(node->parent);
		nnode* near = next ? dad->left : dad->right;
		nnode* far = next ? dad->right : dad->left;
		if (near == node && far != NULL) {
			node = far;
			while (node->branch) {
				ntree* tree = static_cast<ntree*>(node);
				nnode* first = next ? tree->left : tree->right;
				node = first != NULL ? first : (next ? tree->right : tree->left);
			}
			return static_cast<ndata*>(node);
		}
	}
	return NULL;
}

ndata* NextLeaf(nnode* node)
{
	return Beside(node, true);
}

bool MatchesAt(const char* text, const char* pattern, long length)
{
	for (long i = 0; i < length; i++) {
		if (FoldCase(text[i]) != pattern[i])
			return false;
	}
	return true;
}

// Whether the pattern starts at offset at of a leaf and runs on into the
// leaves after it.
bool MatchesAcross(ndata* leaf, long at, const char* pattern, long length)
{
	for (long i = 0; i < length; at = 0) {
		for (; at < leaf->length && i < length; at++, i++) {
			if (FoldCase(leaf->text[at]) != pattern[i])
				return false;
		}
		if (i < length && (leaf = NextLeaf(leaf)) == NULL)
			return false;
	}
	return true;
}

char Upper(char c)
{
	return c >= 'a' && c <= 'z' ? c - ('a' - 'A') : c;
}

// The first (or, backwards, the last) candidate c in [from, to] of text
// whose whole match lies in text, or -1. A candidate is tried only when its
// first and last bytes fit.
long ScanTail(const char* text, long from, long to, const char* pattern, long length, bool back)
{
	const char first = pattern[0], last = pattern[length - 1];
	for (long i = 0; i <= to - from; i++) {
		long c = back ? to - i : from + i;
		if (FoldCase(text[c]) == first && FoldCase(text[c + length - 1]) == last &&
		    MatchesAt(text + c, pattern, length))
			return c;
	}
	return -1;
}

// The candidate among the hits of a block of candidates from c on, in the
// order of the search, or -1.
inline long TryHits(unsigned hits, const char* text, long c, const char* pattern, long length,
                    bool back)
{
	while (hits != 0) {
		int bit = back ? 31 - __builtin_clz(hits) : __builtin_ctz(hits);
		if (MatchesAt(text + c + bit, pattern, length))
			return c + bit;
		hits &= ~(1u << bit);
	}
	return -1;
}

#if defined(__SSE2__)
long ScanSse2(const char* text, long from, long to, const char* pattern, long length, bool back)
{
	const char first = pattern[0], last = pattern[length - 1];
	const __m128i firstLow = _mm_set1_epi8(first), firstHigh = _mm_set1_epi8(Upper(first));
	const __m128i lastLow = _mm_set1_epi8(last), lastHigh = _mm_set1_epi8(Upper(last));
	for (; to - from + 1 >= 16; back ? to -= 16 : from += 16) {
		long c = back ? to - 15 : from;
		__m128i head = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + c));
		__m128i tail = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + c + length - 1));
		__m128i hit = _mm_and_si128(
		    _mm_or_si128(_mm_cmpeq_epi8(head, firstLow), _mm_cmpeq_epi8(head, firstHigh)),
		    _mm_or_si128(_mm_cmpeq_epi8(tail, lastLow), _mm_cmpeq_epi8(tail, lastHigh)));
		long at = TryHits(_mm_movemask_epi8(hit), text, c, pattern, length, back);
		if (at >= 0)
			return at;
	}
	return ScanTail(text, from, to, pattern, length, back);
}
#endif

#if defined(__x86_64__)
__attribute__((target("avx2"))) long ScanAvx2(const char* text, long from, long to,
                                              const char* pattern, long length, bool back)
{
	const char first = pattern[0], last = pattern[length - 1];
	const __m256i firstLow = _mm256_set1_epi8(first), firstHigh = _mm256_set1_epi8(Upper(first));
	const __m256i lastLow = _mm256_set1_epi8(last), lastHigh = _mm256_set1_epi8(Upper(last));
	for (; to - from + 1 >= 32; back ? to -= 32 : from += 32) {
		long c = back ? to - 31 : from;
		__m256i head = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(text + c));
		__m256i tail = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(text + c + length - 1));
		__m256i hit = _mm256_and_si256(
		    _mm256_or_si256(_mm256_cmpeq_epi8(head, firstLow), _mm256_cmpeq_epi8(head, firstHigh)),
		    _mm256_or_si256(_mm256_cmpeq_epi8(tail, lastLow), _mm256_cmpeq_epi8(tail, lastHigh)));
		long at = TryHits(_mm256_movemask_epi8(hit), text, c, pattern, length, back);
		if (at >= 0)
			return at;
	}
	return ScanSse2(text, from, to, pattern, length, back);
}
#endif

using Scanner = long (*)(const char*, long, long, const char*, long, bool);

// The widest filter this processor runs.
Scanner PickScanner()
{
#if defined(__x86_64__)
	if (__builtin_cpu_supports("avx2"))
		return ScanAvx2;
#endif
#if defined(__SSE2__)
	return ScanSse2;
#else
	return ScanTail;
#endif
}

long ScanRun(const char* text, long from, long to, const char* pattern, long length, bool back)
{
	static const Scanner scan = PickScanner();
	return scan(text, from, to, pattern, length, back);
}

// The first (or, backwards, the last) candidate in [from, to] of a leaf
// whose match runs on into the next leaves, or -1.
long ScanEdge(ndata* leaf, long from, long to, const char* pattern, long length, bool back)
{
	for (long i = 0; i <= to - from; i++) {
		long c = back ? to - i : from + i;
		if (FoldCase(leaf->text[c]) == pattern[0] && MatchesAcross(leaf, c, pattern, length))
			return c;
	}
	return -1;
}

} // namespace

long FindFolded(nnode* root, const char* pattern, long length, long first, long last)
{
	if (root == NULL || length <= 0 || last < first)
		return -1;
	long offset = first;
	ndata* leaf = LeafAt(root, offset);
	long start = first - offset;
	// Leaves lie scattered in memory: the ones a few places ahead are fetched
	// while this one is searched.
	ndata* ahead = leaf;
	for (int i = 0; i < kLookAhead && ahead != NULL; i++)
		ahead = NextLeaf(ahead);
	for (; leaf != NULL && start + offset <= last; leaf = NextLeaf(leaf), offset = 0) {
		if (ahead != NULL) {
			// All of it: the processor's own fetching starts anew on every leaf.
			for (long at = 0; at < ahead->length; at += 64)
				__builtin_prefetch(ahead->text + at);
			ahead = NextLeaf(ahead);
			if (ahead != NULL)
				__builtin_prefetch(ahead);
		}
		const char* text = leaf->text;
		long n = leaf->length;
		long to = n - length < last - start ? n - length : last - start;
		if (offset <= to) {
			long at = ScanRun(text, offset, to, pattern, length, false);
			if (at >= 0)
				return start + at;
		}
		long edge = n - length + 1 > offset ? n - length + 1 : offset;
		long at = ScanEdge(leaf, edge, n - 1 < last - start ? n - 1 : last - start, pattern, length,
		                   false);
		if (at >= 0)
			return start + at;
		start += n;
	}
	return -1;
}

long FindFoldedBack(nnode* root, const char* pattern, long length, long first, long last)
{
	if (root == NULL || length <= 0 || last < first)
		return -1;
	long offset = last;
	ndata* leaf = LeafAt(root, offset);
	long start = last - offset;
	while (leaf != NULL) {
		const char* text = leaf->text;
		long n = leaf->length;
		long low = first - start > 0 ? first - start : 0;
		long high = last - start < n - 1 ? last - start : n - 1;
		// The later candidates first: those whose match runs on into the
		// next leaves, then those within this one.
		long edge = n - length + 1 > low ? n - length + 1 : low;
		long at = ScanEdge(leaf, edge, high, pattern, length, true);
		if (at >= 0)
			return start + at;
		if (low <= high && low < edge) {
			at = ScanRun(text, low, high < edge - 1 ? high : edge - 1, pattern, length, true);
			if (at >= 0)
				return start + at;
		}
		if (start <= first)
			return -1;
		leaf = Beside(leaf, false);
		if (leaf != NULL)
			start -= leaf->length;
	}
	return -1;
}
