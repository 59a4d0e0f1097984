#ifndef VORN_CORE_FOLDED_SEARCH_H
#define VORN_CORE_FOLDED_SEARCH_H

class nnode;

// ASCII letters in lower case; every other byte as it is.
inline char FoldCase(char c)
{
	return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
}

// The first position in [first, last] of a storage tree where the pattern
// (length > 0, already folded) starts, ignoring ASCII case, or -1. The text
// must reach at least last + length. The leaves are read in place.
long FindFolded(nnode* root, const char* pattern, long length, long first, long last);
// The same, backwards: the last such position in [first, last], or -1.
long FindFoldedBack(nnode* root, const char* pattern, long length, long first, long last);

#endif
