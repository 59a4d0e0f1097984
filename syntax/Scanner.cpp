#include "syntax/Scanner.h"

#include "syntax/Hash.h"
#include "syntax/LineScanner.h"

#include <string.h>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

#include <array>

namespace {

bool IsDigit(char c)
{
	return c >= '0' && c <= '9';
}

bool IsHexDigit(char c)
{
	return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Drops the suffix letters one and other (in either case) from the end of
// word[first, last), counting each; returns the new end.
int32 StripSuffix(const char* word, int32 first, int32 last, char one, char other, int32* ones,
                  int32* others)
{
	for (; last > first; last--) {
		const char c = word[last - 1] | 0x20;
		if (c == one)
			(*ones)++;
		else if (c == other)
			(*others)++;
		else
			break;
	}
	return last;
}

// A markup tag such as <b>, <a href="x"> or </b> starting at the '<' at
// text[at]: its colour and, through end, the index after its '>'; else 0.
int32 ReadTag(const char* text, int32 length, int32 at, int32* end)
{
	int32 j = at + 1;
	int32 colour = TAG_COLOUR;
	if (j < length && text[j] == '/') {
		j = at + 2;
		colour = END_TAG_COLOUR;
	}
	int32 nameStart = j;
	int32 names = 0;
	while (j < length) {
		const char c = text[j++];
		if (CharClass(c) == WORD_CHAR)
			continue;
		if (j - 1 > nameStart)
			names++;
		if (c == '>' && names > 0) {
			*end = j;
			return colour;
		}
		if (c == '\t' || c == ' ' || c == '=') {
			nameStart = j;
		} else if (c == '"') {
			const char* quote = (const char*)memchr(text + j, '"', length - j);
			if (quote == NULL)
				return 0;
			j = quote + 1 - text;
			nameStart = j;
		} else
			return 0;
	}
	return 0;
}

uint64 Load8(const char* bytes)
{
	uint64 value;
	memcpy(&value, bytes, 8);
	return value;
}

// A word as two numbers that, with its length, tell every byte of a word of
// up to 16 bytes: its first 8 bytes (zeros after a shorter word) and, for a
// longer one, its last 8. Nothing at or past limit is read.
struct WordKey {
	uint64 head;
	uint64 tail;

	WordKey(const char* word, int32 length, const char* limit)
	{
		tail = 0;
		if (length > 8) {
			head = Load8(word);
			tail = Load8(word + length - 8);
		} else if (limit - word >= 8) {
			head = Load8(word) & (~uint64(0) >> (64 - 8 * length));
		} else {
			// Byte by byte, as a load would place them, so head stays in a register.
			head = 0;
			for (int32 k = length - 1; k >= 0; k--)
				head = head << 8 | (uchar)word[k];
		}
	}

	uint64 Hash(int32 length) const
	{
		return (head ^ (tail * 0x9e3779b97f4a7c15ull) ^ (uint64)length) * 0xff51afd7ed558ccdull;
	}
};

// The three keyword tables folded into one open-addressed table, built once
// after they are loaded (they do not change later): one probe sequence finds
// a word's colour, the C++ table winning over the Be one, that over the
// constants, as asking them in turn would. Most words that are in no table
// are turned away by a bit map of the table words' hashes.
class KeywordIndex {
public:
	KeywordIndex()
	{
		const struct {
			Hash* table;
			int32 colour;
		} tables[3] = {{cpphash, CPP_COLOUR}, {behash, BE_COLOUR}, {consthash, CONST_COLOUR}};
		for (const auto& source : tables) {
			for (int32 b = 0; source.table != NULL && b < Hash::BUCKETS; b++) {
				for (const hsh* entry = source.table->buckets[b]; entry != NULL;
				     entry = entry->next)
					Add(entry->word, entry->length, source.colour);
			}
		}
	}

	// The colour of a word of length > 0 that ends at or before limit.
	int32 Find(const char* word, int32 length, const char* limit) const
	{
		const WordKey key(word, length, limit);
		const uint64 hash = key.Hash(length);
		const uint32 sign = SignOf(hash);
		if ((fSigns[sign / 64] & (uint64(1) << (sign % 64))) == 0)
			return PLAIN_COLOUR;
		for (uint32 i = SlotOf(hash);; i = (i + 1) & (kSlots - 1)) {
			const Slot& slot = fSlots[i];
			if (slot.length == 0)
				return PLAIN_COLOUR;
			if (slot.head == key.head && slot.length == length && slot.tail == key.tail &&
			    (length <= 16 || memcmp(slot.word + 8, word + 8, length - 16) == 0))
				return slot.colour;
		}
	}

private:
	struct Slot {
		uint64 head;
		uint64 tail;
		const char* word;
		int32 length;
		int32 colour;
	};
	static const uint32 kSlots = 1 << 13;
	static const uint32 kSigns = 1 << 16;

	static uint32 SlotOf(uint64 hash) { return (uint32)(hash >> 51); }
	static uint32 SignOf(uint64 hash) { return (uint32)(hash >> 35) & (kSigns - 1); }

	void Add(const char* word, int32 length, int32 colour)
	{
		if (length <= 0 || fCount + 1 >= kSlots / 2)
			return;
		const WordKey key(word, length, word + length);
		const uint64 hash = key.Hash(length);
		for (uint32 i = SlotOf(hash);; i = (i + 1) & (kSlots - 1)) {
			Slot& slot = fSlots[i];
			if (slot.length == 0) {
				slot = {key.head, key.tail, word, length, colour};
				fCount++;
				const uint32 sign = SignOf(hash);
				fSigns[sign / 64] |= uint64(1) << (sign % 64);
				return;
			}
			if (slot.length == length && memcmp(slot.word, word, length) == 0)
				return;
		}
	}

	Slot fSlots[kSlots] = {};
	uint64 fSigns[kSigns / 64] = {};
	uint32 fCount = 0;
};

// The folded tables, made at the first call, which loads the keyword tables.
inline __attribute__((always_inline)) const KeywordIndex& Keywords()
{
	static const KeywordIndex* index = [] {
		InitHashTable();
		return new KeywordIndex;
	}();
	return *index;
}

// The colour of a number, or PLAIN_COLOUR.
int32 NumberColour(const char* word, int32 length)
{
	if (IsInteger(word, length))
		return INTEGER_COLOUR;
	if (IsFloat(word, length))
		return FLOAT_COLOUR;
	return PLAIN_COLOUR;
}

// A number starts with a digit, a point or an exponent.
constexpr std::array<bool, 256> MakeNumberStarts()
{
	std::array<bool, 256> starts{};
	for (int c = '0'; c <= '9'; c++)
		starts[c] = true;
	starts['.'] = starts['e'] = starts['E'] = true;
	return starts;
}

constexpr std::array<bool, 256> kNumberStarts = MakeNumberStarts();

// The colour of a word (length > 0, first byte not 0) once the tables are
// loaded; the word ends at or before limit.
inline __attribute__((always_inline)) int32
WordColour(const KeywordIndex& keywords, const char* word, int32 length, const char* limit)
{
	const int32 colour = keywords.Find(word, length, limit);
	// The first byte, read early, decides; most words go on without waiting
	// for the lookup.
	if (!kNumberStarts[(uchar)word[0]])
		return colour;
	return colour != PLAIN_COLOUR ? colour : NumberColour(word, length);
}

// What the scanner does at a byte: pass over it, read a word or a row of
// punctuation, see whether a '/' or '<' in a row starts more than
// punctuation, or stop at the other bytes that matter.
enum { PASS, WORD, PUNCTUATION, MARK, STOP };

constexpr std::array<uint8, 256> MakeActions()
{
	std::array<uint8, 256> actions{};
	for (int c = 0; c < 256; c++) {
		actions[c] = char_class[c] == WORD_CHAR          ? WORD
		             : char_class[c] == PUNCTUATION_CHAR ? PUNCTUATION
		                                                 : PASS;
	}
	actions['/'] = MARK;
	actions['<'] = MARK;
	actions['"'] = STOP;
	actions['\\'] = STOP;
	actions[0] = STOP;
	return actions;
}

constexpr std::array<uint8, 256> kActions = MakeActions();

// Sixty-four bytes of a line as bit masks: bit k stands for the byte at
// base + k. Bytes outside the line are in none.
struct Block {
	int32 base;
	uint64 words;
	// Punctuation but the marks '/' and '<'.
	uint64 punctuation;
	uint64 marks;
	// Quotation marks, backslashes and zero bytes: each is looked at alone.
	uint64 odd;
	// What stops a plain word ('<' and zero) or a row ('/', '<' and zero).
	uint64 wordHalts;
	uint64 rowHalts;
};

// The classes a block is made of, by byte.
enum { WORDS, ROWS, MARKS, ODD, WORD_HALTS, ROW_HALTS, CLASSES };

constexpr bool InClass(int kind, int c)
{
	const uint8 action = kActions[c];
	switch (kind) {
		case WORDS:
			return action == WORD;
		case ROWS:
			return action == PUNCTUATION || action == MARK;
		case MARKS:
			return action == MARK;
		case ODD:
			return action == STOP;
		case WORD_HALTS:
			return c == '<' || c == 0;
		default:
			return action == MARK || c == 0;
	}
}

// Keeps only the bits of the bytes in [at, length), and takes the marks out
// of the rows of punctuation the loads give.
inline __attribute__((always_inline)) Block Clip(Block block, int32 length, int32 at)
{
	const int32 end = length - block.base;
	const uint64 inside = end >= 64 ? ~uint64(0) : (uint64(1) << end) - 1;
	const uint64 valid = inside & (~uint64(0) << (at - block.base));
	block.words &= valid;
	block.punctuation &= valid & ~block.marks;
	block.marks &= valid;
	block.odd &= valid;
	block.wordHalts &= valid;
	block.rowHalts &= valid;
	return block;
}

#if defined(__x86_64__) || defined(__i386__)

typedef uchar Bytes16 __attribute__((vector_size(16)));
typedef uchar Bytes32 __attribute__((vector_size(32)));

// Lanes of all ones where a byte is of a class.
template <typename Bytes>
struct Classes {
	Bytes words;
	// Punctuation and marks.
	Bytes rows;
	Bytes marks;
	Bytes odd;
	Bytes wordHalts;
	Bytes rowHalts;
};

template <typename Bytes>
inline __attribute__((always_inline)) void Classify(Bytes v, Classes<Bytes>* classes)
{
	const Bytes words =
	    (Bytes)(((v | 0x20) - 'a' < 26) | (v - '0' < 10) | (v == '#') | (v == '_') | (v == '.'));
	// From '!' to '@' all but quotes, '+', ',' and word characters are
	// punctuation; so are '[', ']', '^' and '|'.
	const Bytes low =
	    (Bytes)((v - '!' < '@' - '!' + 1) & ~((v == '"') | (v == '\'') | (v == '+') | (v == ',')));
	const Bytes high = (Bytes)((v == '[') | (v == ']') | (v == '^') | (v == '|'));
	const Bytes lts = (Bytes)(v == '<');
	const Bytes zeros = (Bytes)(v == 0);
	classes->words = words;
	classes->rows = (low & ~words) | high;
	classes->marks = lts | (Bytes)(v == '/');
	classes->odd = zeros | (Bytes)((v == '"') | (v == '\\'));
	classes->wordHalts = lts | zeros;
	classes->rowHalts = classes->marks | zeros;
}

template <typename Bytes>
inline __attribute__((always_inline)) void AddBits(Block* block, const Classes<Bytes>& classes,
                                                   uint64 (*bits)(Bytes), int shift)
{
	block->words |= bits(classes.words) << shift;
	block->punctuation |= bits(classes.rows) << shift;
	block->marks |= bits(classes.marks) << shift;
	block->odd |= bits(classes.odd) << shift;
	block->wordHalts |= bits(classes.wordHalts) << shift;
	block->rowHalts |= bits(classes.rowHalts) << shift;
}

inline __attribute__((always_inline)) uint64 Bits16(Bytes16 lanes)
{
	return (uint32)_mm_movemask_epi8((__m128i)lanes);
}

// The block of the line that holds text[at], from a boundary of width bytes
// on. Its loads are aligned and start before the end of the line, so they
// never reach a page that holds no byte of it; what they read outside the
// line is masked off.
__attribute__((no_sanitize_address)) inline Block LoadBlock16(const uchar* text, int32 length,
                                                              int32 at)
{
	const uchar* first = (const uchar*)((uintptr_t)(text + at) & ~uintptr_t(15));
	Block block = {int32(first - text), 0, 0, 0, 0, 0, 0};
	// Pieces past the end of the line are not read: they may lie on a page
	// that is not there.
	for (int shift = 0; shift < 64 && first + shift < text + length; shift += 16) {
		Classes<Bytes16> classes;
		Classify((Bytes16)_mm_load_si128((const __m128i*)(first + shift)), &classes);
		AddBits(&block, classes, Bits16, shift);
	}
	return Clip(block, length, at);
}

// For the wide loads each class is a table by low nibble, with the bit
// 1 << high nibble set for every byte of the class (all are ASCII).
struct NibbleTables {
	alignas(32) uchar classes[CLASSES][32];
	alignas(32) uchar highBits[32];
};

constexpr NibbleTables MakeNibbleTables()
{
	NibbleTables tables{};
	for (int c = 0; c < 128; c++) {
		for (int kind = 0; kind < CLASSES; kind++) {
			if (InClass(kind, c)) {
				// Both 16-byte lanes hold the table.
				tables.classes[kind][c & 15] |= 1 << (c >> 4);
				tables.classes[kind][16 + (c & 15)] |= 1 << (c >> 4);
			}
		}
	}
	for (int high = 0; high < 8; high++)
		tables.highBits[high] = tables.highBits[16 + high] = 1 << high;
	return tables;
}

constexpr NibbleTables kNibbleTables = MakeNibbleTables();

// The 32 bytes at bytes, by their nibbles, split into the classes.
struct Nibbles {
	__m256i low;
	__m256i high;

	__attribute__((target("avx2"))) inline
	    __attribute__((always_inline)) explicit Nibbles(const uchar* bytes)
	{
		const __m256i v = _mm256_load_si256((const __m256i*)bytes);
		const __m256i nibble = _mm256_set1_epi8(15);
		low = _mm256_and_si256(v, nibble);
		high = _mm256_shuffle_epi8(_mm256_load_si256((const __m256i*)kNibbleTables.highBits),
		                           _mm256_and_si256(_mm256_srli_epi16(v, 4), nibble));
	}

	// A bit for each byte of the class.
	__attribute__((target("avx2"))) inline __attribute__((always_inline)) uint64
	Bits(int kind) const
	{
		const __m256i table = _mm256_load_si256((const __m256i*)kNibbleTables.classes[kind]);
		const __m256i outside = _mm256_cmpeq_epi8(
		    _mm256_and_si256(_mm256_shuffle_epi8(table, low), high), _mm256_setzero_si256());
		return ~(uint32)_mm256_movemask_epi8(outside);
	}
};

__attribute__((target("avx2"), no_sanitize_address)) inline Block
LoadBlock32(const uchar* text, int32 length, int32 at)
{
	const uchar* first = (const uchar*)((uintptr_t)(text + at) & ~uintptr_t(31));
	const Nibbles one(first);
	const int32 base = first - text;
	// The second half is not read when the line ends before it: it may lie
	// on a page that is not there.
	if (length - base <= 32) {
		const Block block = {
		    base,          one.Bits(WORDS),      one.Bits(ROWS),     one.Bits(MARKS),
		    one.Bits(ODD), one.Bits(WORD_HALTS), one.Bits(ROW_HALTS)};
		return Clip(block, length, at);
	}
	const Nibbles two(first + 32);
	const Block block = {base,
	                     one.Bits(WORDS) | two.Bits(WORDS) << 32,
	                     one.Bits(ROWS) | two.Bits(ROWS) << 32,
	                     one.Bits(MARKS) | two.Bits(MARKS) << 32,
	                     one.Bits(ODD) | two.Bits(ODD) << 32,
	                     one.Bits(WORD_HALTS) | two.Bits(WORD_HALTS) << 32,
	                     one.Bits(ROW_HALTS) | two.Bits(ROW_HALTS) << 32};
	return Clip(block, length, at);
}

#else

inline Block LoadBlock16(const uchar* text, int32 length, int32 at)
{
	Block block = {at, 0, 0, 0, 0, 0, 0};
	uint64* const masks[CLASSES] = {&block.words, &block.punctuation, &block.marks,
	                                &block.odd,   &block.wordHalts,   &block.rowHalts};
	for (int32 k = 0; k < 64 && at + k < length; k++) {
		for (int kind = 0; kind < CLASSES; kind++)
			*masks[kind] |= uint64(InClass(kind, text[at + k])) << k;
	}
	return Clip(block, length, at);
}

#endif

int32 WordEnd(const uchar* text, int32 length, int32 at)
{
	do
		at++;
	while (at < length && kActions[text[at]] == WORD);
	return at;
}

// The block comment opening at the "/*" at text[at]: its end, just after its
// "*/", else the end of the text.
int32 BlockCommentEnd(const uchar* text, int32 length, int32 at)
{
	// The '*' that opens the comment cannot close it too.
	for (int32 i = at + 2; i < length && text[i] != '\0'; i++) {
		if (text[i] == '*' && i + 1 < length && text[i + 1] == '/')
			return i + 2;
	}
	return length;
}

// The row of punctuation from text[at] on: the token it makes, or the tag or
// comment that a '<' or '/' in it starts. Punctuation right before a line
// comment is a token of its own; before a tag or a block comment it is plain.
int32 Punctuation(const uchar* text, int32 length, int32 at, int32* start, int32* end)
{
	int32 i = at;
	for (;; i++) {
		uint8 kind = PASS;
		while (i < length && (kind = kActions[text[i]]) == PUNCTUATION)
			i++;
		if (i == length || kind != MARK)
			break;
		*start = i;
		if (text[i] == '<') {
			const int32 colour = ReadTag((const char*)text, length, i, end);
			if (colour != 0)
				return colour;
		} else if (i + 1 < length && text[i + 1] == '/') {
			if (at < i) {
				*start = at;
				*end = i;
				return BE_COLOUR;
			}
			*end = length;
			return COMMENT_COLOUR;
		} else if (i + 1 < length && text[i + 1] == '*') {
			*end = BlockCommentEnd(text, length, i);
			return COMMENT_COLOUR;
		}
	}
	// A zero byte ends the scan, and the row with it.
	*start = at;
	*end = i < length && text[i] != '\0' ? i : length;
	return BE_COLOUR;
}

// The end of the string literal opening at text[at], just after its closing
// quotation mark, or 0 when it does not close.
int32 StringEnd(const uchar* text, int32 length, int32 at)
{
	for (int32 i = at + 1; i < length && text[i] != '\0'; i++) {
		if (text[i] == '\\')
			i++;
		else if (text[i] == '"')
			return i + 1;
	}
	return 0;
}

// Stops the scan.
const int32 kEndOfScan = -1;

// Adds the plain text from *plain to the token, if any, and the token, which
// ends the plain text.
inline __attribute__((always_inline)) void AddToken(ColourRun*& out, int32* plain, int32 start,
                                                    int32 end, int32 colour)
{
	*out = {*plain, start, PLAIN_COLOUR};
	out += start > *plain;
	*out++ = {start, end, colour};
	*plain = end;
}

// What the scanner makes of the bytes from text[at] on, which is not passed
// over: a token [*start, *end) and its colour; PLAIN_COLOUR to go on at *end;
// or kEndOfScan, the rest of the line being plain.
int32 ReadToken(const KeywordIndex& keywords, const uchar* text, int32 length, int32 at,
                int32* start, int32* end)
{
	const char* chars = (const char*)text;
	const uchar c = text[at];
	const int32 action = kActions[c];
	*start = at;
	if (action == WORD) {
		const int32 i = WordEnd(text, length, at);
		if (i == length || text[i] == '\0') {
			// A zero byte ends the scan, the word running on to the end.
			*end = length;
			const int32 colour = WordColour(keywords, chars + at, length - at, chars + length);
			return colour == PLAIN_COLOUR ? kEndOfScan : colour;
		}
		// A tag right after the word comes first; the word is then plain.
		const int32 colour = text[i] == '<' ? ReadTag(chars, length, i, end) : 0;
		if (colour != 0) {
			*start = i;
			return colour;
		}
		*end = i;
		return WordColour(keywords, chars + at, i - at, chars + length);
	}
	if (action == PUNCTUATION || action == MARK)
		return Punctuation(text, length, at, start, end);
	if (c == '"') {
		*end = StringEnd(text, length, at);
		// A string that does not close leaves the rest plain.
		return *end == 0 ? kEndOfScan : STRING_COLOUR;
	}
	if (c == '\\') {
		// The next byte is not looked at.
		*end = at + 2;
		return PLAIN_COLOUR;
	}
	return kEndOfScan;
}

// Words and rows of punctuation are found from bit masks of a block of the
// line, each token's start and end by counting bits; whatever needs a closer
// look (strings, comments, tags, marks, zero bytes, tokens across blocks) is
// read byte by byte.
template <Block Load(const uchar*, int32, int32)>
inline __attribute__((always_inline)) int32 Cut(const char* chars, int32 length, int32 from,
                                                ColourRun* runs, int32 capacity)
{
	const KeywordIndex& keywords = Keywords();
	const uchar* text = (const uchar*)chars;
	ColourRun* out = runs;
	// Past this, two more runs might not fit.
	ColourRun* const full = runs + capacity - 2;
	// The start of the plain text before the next token.
	int32 plain = from;
	int32 i = from;
	while (i < length) {
		const Block block = Load(text, length, i);
		const int32 base = block.base;
		const uint64 rows = block.punctuation | block.marks;
		const uint64 stops = block.words | rows | block.odd;
		// Where a word or a row begins, and each odd byte; and the byte at i
		// whatever comes before it.
		uint64 starts = (block.words & ~(block.words << 1)) | (rows & ~(rows << 1)) | block.odd |
		                (stops & (uint64(1) << (i - base)));
		i = base + 64;
		while (starts != 0) {
			const int32 at = __builtin_ctzll(starts);
			const uint64 bit = uint64(1) << at;
			int32 start = base + at;
			int32 end;
			int32 colour;
			if ((block.words & bit) != 0) {
				const uint64 after = ~block.words & (~uint64(0) << at);
				const uint64 next = after & -after;
				if (next == 0 || (block.wordHalts & next) != 0)
					goto closer_look;
				end = base + __builtin_ctzll(next);
				colour = WordColour(keywords, chars + start, end - start, chars + length);
				// Most words are plain and add no run.
				if (colour == PLAIN_COLOUR) {
					starts &= starts - 1;
					continue;
				}
			} else if ((block.punctuation & bit) != 0) {
				const uint64 after = ~block.punctuation & (~uint64(0) << at);
				const uint64 next = after & -after;
				if (next == 0 || (block.rowHalts & next) != 0)
					goto closer_look;
				end = base + __builtin_ctzll(next);
				colour = BE_COLOUR;
			} else
				goto closer_look;
			{
				AddToken(out, &plain, start, end, colour);
				if (out > full)
					return out - runs;
				starts &= starts - 1;
				continue;
			}
		closer_look:
			colour = ReadToken(keywords, text, length, start, &start, &end);
			if (colour == kEndOfScan) {
				i = length;
				break;
			}
			if (colour != PLAIN_COLOUR) {
				AddToken(out, &plain, start, end, colour);
				if (out > full)
					return out - runs;
			}
			// Go on at the end, in this block if it is in it.
			i = end;
			if (end - base >= 64)
				break;
			starts &= ~uint64(0) << (end - base);
			starts |= stops & (uint64(1) << (end - base));
			i = base + 64;
		}
	}
	if (plain < length)
		*out++ = {plain, length, PLAIN_COLOUR};
	return out - runs;
}

#if defined(__x86_64__) || defined(__i386__)
__attribute__((target("avx2"))) int32 Cut32(const char* text, int32 length, int32 from,
                                            ColourRun* runs, int32 capacity)
{
	return Cut<LoadBlock32>(text, length, from, runs, capacity);
}
#endif

} // namespace

int32 CutRuns(const char* text, int32 length, int32 from, ColourRun* runs, int32 capacity)
{
#if defined(__x86_64__) || defined(__i386__)
	static const bool wide = __builtin_cpu_supports("avx2");
	if (wide)
		return Cut32(text, length, from, runs, capacity);
#endif
	return CutRunsNarrow(text, length, from, runs, capacity);
}

int32 CutRunsNarrow(const char* text, int32 length, int32 from, ColourRun* runs, int32 capacity)
{
	return Cut<LoadBlock16>(text, length, from, runs, capacity);
}

int32 FindString(const char* text, int32 length, int32* start, int32* end)
{
	if (text == NULL || length < 0)
		length = 0;
	ColourRun runs[2];
	const int32 count = CutRuns(text, length, 0, runs, 2);
	if (count == 0 || runs[count - 1].colour == PLAIN_COLOUR) {
		*start = 0;
		*end = length;
		return PLAIN_COLOUR;
	}
	*start = runs[count - 1].start;
	*end = runs[count - 1].end;
	return runs[count - 1].colour;
}

int32 QuickCheck(const char* word, int32 length)
{
	const KeywordIndex& keywords = Keywords();
	if (word == NULL || length <= 0 || word[0] == '\0')
		return PLAIN_COLOUR;
	return WordColour(keywords, word, length, word + length);
}

bool IsInteger(const char* word, int32 length)
{
	if (word == NULL)
		return false;
	int32 first = 0;
	bool hex = false;
	if (length > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X')) {
		hex = true;
		first = 2;
	}
	int32 longs = 0;
	int32 unsigneds = 0;
	const int32 last = StripSuffix(word, first, length, 'l', 'u', &longs, &unsigneds);
	if (last <= first || longs > 2 || unsigneds > 1)
		return false;
	const bool octal = !hex && word[first] == '0';
	for (int32 i = first; i < last; i++) {
		const char c = word[i];
		if (hex ? !IsHexDigit(c) : !IsDigit(c))
			return false;
		if (octal && (c == '8' || c == '9'))
			return false;
	}
	return true;
}

bool IsFloat(const char* word, int32 length)
{
	if (word == NULL)
		return false;
	int32 longs = 0;
	int32 doubles = 0;
	const int32 last = StripSuffix(word, 0, length, 'l', 'd', &longs, &doubles);
	if (last <= 0 || longs > 2 || doubles > 1)
		return false;
	int32 marks = 0;
	int32 exponents = 0;
	bool digit = false;
	for (int32 i = 0; i < last; i++) {
		const char c = word[i];
		if (IsDigit(c)) {
			digit = true;
		} else if (c == '.') {
			if (marks >= 2)
				return false;
			marks++;
		} else if (c == 'e' || c == 'E') {
			if (exponents >= 2)
				return false;
			exponents++;
			marks++;
			if (i + 1 < last && (word[i + 1] == '+' || word[i + 1] == '-'))
				i++;
		} else
			return false;
	}
	return digit && marks > 0;
}
