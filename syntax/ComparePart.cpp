/*
 * Collects keywords by prefix, walking all buckets because the hash of a whole word does not show
 * where words with the same beginning lie.
 */
#include "syntax/Hash.h"

#include <List.h>
#include <StringItem.h>

#include <string.h>

namespace {

void AddMatches(BList* list, const hsh* chain, const char* prefix, int32 length)
{
	for (; chain != NULL; chain = chain->next) {
		// The length is tested first, so memcmp does not read past the end of a shorter word.
		if (chain->length >= length && memcmp(chain->word, prefix, length) == 0)
			list->AddItem(new BStringItem(chain->word));
	}
}

} // namespace

BList* ComparePart(const char* prefix, int32 length)
{
	BList* list = new BList;
	if (prefix == NULL || length < 2 || length > 6)
		return list;
	InitHashTable();
	for (int32 bucket = 0; bucket < Hash::BUCKETS; bucket++) {
		AddMatches(list, behash->buckets[bucket], prefix, length);
		AddMatches(list, cpphash->buckets[bucket], prefix, length);
		if (length >= 3)
			AddMatches(list, consthash->buckets[bucket], prefix, length);
	}
	return list;
}
