#ifndef SYNTAX_HASH_H
#define SYNTAX_HASH_H

#include <SupportDefs.h>

class BList;

// One table entry. The word is not copied: it points into the loaded list text.
struct hsh {
	hsh* next;
	const char* word;
	int32 length;
};

// A fixed table of 512 chains of words, compared byte for byte.
class Hash {
public:
	enum { BUCKETS = 512 };

	Hash();
	// Frees the entries, never the words they point at.
	~Hash();

	static int32 HashFunc(const char* word, int32 length);

	void Insert(const char* word, int32 length);
	static bool HashCompare(const hsh* chain, const char* word, int32 length);
	bool Contains(const char* word, int32 length) const;
	// Inserts every line of text that is ended by a line feed; the line feeds
	// become zero bytes. Returns the number of words inserted.
	int32 ReadDat(char* text, size_t size);

	hsh* buckets[BUCKETS];

private:
	Hash(const Hash&);
	Hash& operator=(const Hash&);
};

// The process-wide tables, null until InitHashTable has run.
extern Hash* cpphash;
extern Hash* behash;
extern Hash* consthash;

// Resource type and ids of the keyword lists.
enum { TOKEN_RESOURCE_TYPE = 'TOKE', CPP_TOKENS_ID = 1, BE_TOKENS_ID = 2, CONST_TOKENS_ID = 3 };

// Loads the three tables from the application's 'TOKE' resources, once per
// process. A call during the load, from another thread, waits for it; later
// calls return at once.
void InitHashTable();

// Sets the tables up from the given list texts instead (texts[0] for cpphash,
// then behash and consthash; a null text leaves its table empty). The texts
// must stay alive and are modified. Returns false, changing nothing, when the
// tables were set up already.
bool InitHashTableFrom(char* const texts[3], const size_t sizes[3]);

// Every table word that begins with prefix, as BStringItems in bucket order;
// empty for a prefix shorter than 2 or longer than 6 bytes, and constants only
// from 3 bytes on. The caller owns the list and its items.
BList* ComparePart(const char* prefix, int32 length);

#endif
