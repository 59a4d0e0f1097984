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

// The next leaf in text order, or null after the last.
ndata* NextLeaf(nnode* node)
{
	for (; node->parent != NULL; node = node->parent) {
		ntree* dad = static_cast<ntree*>(node->parent);
		if (dad->left == node && dad->right != NULL) {
			node = dad->right;
			while (node->branch) {
				ntree* tree = static_cast<ntree*>(node);
				node = tree->left != NULL ? tree->left : tree->right;
			}
			return static_cast<ndata*>(node);
		}
	}
	return NULL;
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

// The first candidate c in [from, to] of text whose whole match lies in
// text, or -1. A candidate is tried only when its first and last bytes fit.
long ScanTail(const char* text, long from, long to, const char* pattern, long length)
{
	const char first = pattern[0], last = pattern[length - 1];
	for (long c = from; c <= to; c++) {
		if (FoldCase(text[c]) == first && FoldCase(text[c + length - 1]) == last &&
		    MatchesAt(text + c, pattern, length))
			return c;
	}
	return -1;
}

#if defined(__SSE2__)
long ScanSse2(const char* text, long from, long to, const char* pattern, long length)
{
	const char first = pattern[0], last = pattern[length - 1];
	const __m128i firstLow = _mm_set1_epi8(first), firstHigh = _mm_set1_epi8(Upper(first));
	const __m128i lastLow = _mm_set1_epi8(last), lastHigh = _mm_set1_epi8(Upper(last));
	long c = from;
	for (; c + 15 <= to; c += 16) {
		__m128i head = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + c));
		__m128i tail = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + c + length - 1));
		__m128i hit = _mm_and_si128(
		    _mm_or_si128(_mm_cmpeq_epi8(head, firstLow), _mm_cmpeq_epi8(head, firstHigh)),
		    _mm_or_si128(_mm_cmpeq_epi8(tail, lastLow), _mm_cmpeq_epi8(tail, lastHigh)));
		for (unsigned mask = _mm_movemask_epi8(hit); mask != 0; mask &= mask - 1) {
			long at = c + __builtin_ctz(mask);
			if (MatchesAt(text + at, pattern, length))
				return at;
		}
	}
	return ScanTail(text, c, to, pattern, length);
}
#endif

#if defined(__x86_64__)
__attribute__((target("avx2"))) long ScanAvx2(const char* text, long from, long to,
                                              const char* pattern, long length)
{
	const char first = pattern[0], last = pattern[length - 1];
	const __m256i firstLow = _mm256_set1_epi8(first), firstHigh = _mm256_set1_epi8(Upper(first));
	const __m256i lastLow = _mm256_set1_epi8(last), lastHigh = _mm256_set1_epi8(Upper(last));
	long c = from;
	for (; c + 31 <= to; c += 32) {
		__m256i head = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(text + c));
		__m256i tail = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(text + c + length - 1));
		__m256i hit = _mm256_and_si256(
		    _mm256_or_si256(_mm256_cmpeq_epi8(head, firstLow), _mm256_cmpeq_epi8(head, firstHigh)),
		    _mm256_or_si256(_mm256_cmpeq_epi8(tail, lastLow), _mm256_cmpeq_epi8(tail, lastHigh)));
		for (unsigned mask = _mm256_movemask_epi8(hit); mask != 0; mask &= mask - 1) {
			long at = c + __builtin_ctz(mask);
			if (MatchesAt(text + at, pattern, length))
				return at;
		}
	}
	return ScanSse2(text, c, to, pattern, length);
}
#endif

using Scanner = long (*)(const char*, long, long, const char*, long);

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

long ScanRun(const char* text, long from, long to, const char* pattern, long length)
{
	static const Scanner scan = PickScanner();
	return scan(text, from, to, pattern, length);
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
			long at = ScanRun(text, offset, to, pattern, length);
			if (at >= 0)
				return start + at;
		}
		// The candidates whose match runs on into the next leaves.
		long c = n - length + 1 > offset ? n - length + 1 : offset;
		long stop = n - 1 < last - start ? n - 1 : last - start;
		for (; c <= stop; c++) {
			if (FoldCase(text[c]) == pattern[0] && MatchesAcross(leaf, c, pattern, length))
				return start + c;
		}
		start += n;
	}
	return -1;
}
