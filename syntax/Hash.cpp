/*
 * Stores words in chained buckets without copying them: ReadDat cuts a text into lines, Insert
 * links each one, and Contains searches the one chain its hash selects. The text has to outlive
 * the table.
 */
#include "syntax/Hash.h"

#include <string.h>

Hash::Hash()
{
	memset(buckets, 0, sizeof(buckets));
}

Hash::~Hash()
{
	for (int32 i = 0; i < BUCKETS; i++) {
		hsh* entry = buckets[i];
		while (entry != NULL) {
			hsh* next = entry->next;
			delete entry;
			entry = next;
		}
	}
}

int32 Hash::HashFunc(const char* word, int32 length)
{
	uint32 h = (uint32)length;
	for (int32 i = 0; i < length; i++) {
		// The cast keeps bytes from 0x80 up from being sign-extended, so the hash does not depend
		// on whether char is signed.
		const uint32 c = (uchar)word[i];
		h ^= (c ^ (h << 3) ^ (h >> 6)) & 0x1ff;
	}
	// The mask keeps the result below 512. For "a", h starts at 1, 0x61 ^ 8 ^ 0 is 0x69, and 1 ^
	// 0x69 gives 0x68, bucket 104.
	return (int32)(h & 0x1ff);
}

void Hash::Insert(const char* word, int32 length)
{
	hsh* entry = new hsh;
	entry->word = word;
	entry->length = length;
	int32 index = HashFunc(word, length);
	entry->next = buckets[index];
	buckets[index] = entry;
}

bool Hash::HashCompare(const hsh* chain, const char* word, int32 length)
{
	for (; chain != NULL; chain = chain->next) {
		if (chain->length == length && chain->word[0] == word[0] &&
		    memcmp(chain->word, word, length) == 0)
			return true;
	}
	return false;
}

bool Hash::Contains(const char* word, int32 length) const
{
	if (word == NULL || length < 0)
		return false;
	return HashCompare(buckets[HashFunc(word, length)], word, length);
}

int32 Hash::ReadDat(char* text, size_t size)
{
	if (text == NULL)
		return 0;
	int32 count = 0;
	size_t pos = 0;
	while (pos < size && text[pos] != '\0') {
		char* line = text + pos;
		char* feed = (char*)memchr(line, '\n', size - pos);
		if (feed == NULL)
			break;
		*feed = '\0';
		// Empty lines are passed over: "if\n\nfor\n" inserts two words.
		if (feed > line) {
			Insert(line, (int32)(feed - line));
			count++;
		}
		pos = feed + 1 - text;
	}
	return count;
}
