#include "syntax/Scanner.h"

#include "syntax/Hash.h"
#include "syntax/LineScanner.h"

#include <string.h>

#if defined(__SSE2__)
#include <emmintrin.h>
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
	if (colour != PLAIN_COLOUR || !kNumberStarts[(uchar)word[0]])
		return colour;
	return NumberColour(word, length);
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

#if defined(__SSE2__)

__m128i Is(__m128i bytes, char c)
{
	return _mm_cmpeq_epi8(bytes, _mm_set1_epi8(c));
}

// The bytes from low to low + count - 1.
__m128i InRange(__m128i bytes, uchar low, int count)
{
	const __m128i shifted = _mm_add_epi8(bytes, _mm_set1_epi8((char)(0x80 - low)));
	return _mm_cmplt_epi8(shifted, _mm_set1_epi8((char)(0x80 + count - 256)));
}

// A bit for each of the 16 bytes from bytes on that is a word character.
inline __attribute__((always_inline)) uint32 WordBits(const uchar* bytes)
{
	const __m128i v = _mm_loadu_si128((const __m128i*)bytes);
	const __m128i letter = InRange(_mm_or_si128(v, _mm_set1_epi8(0x20)), 'a', 26);
	const __m128i word =
	    _mm_or_si128(_mm_or_si128(letter, InRange(v, '0', 10)),
	                 _mm_or_si128(_mm_or_si128(Is(v, '#'), Is(v, '_')), Is(v, '.')));
	return (uint32)_mm_movemask_epi8(word);
}

#endif

// The end of the word that starts at text[at]: the first byte after it that
// is no word character, or length. Lines of 16 bytes and more are read 16
// bytes at a time, the last piece ending with the line.
int32 WordEnd(const uchar* text, int32 length, int32 at)
{
#if defined(__SSE2__)
	if (length >= 16) {
		for (; length - at >= 16; at += 16) {
			const uint32 words = WordBits(text + at);
			if (words != 0xffff)
				return at + __builtin_ctz(~words);
		}
		if (at == length)
			return at;
		const int32 last = length - 16;
		// Past the line no bit is set.
		return at + __builtin_ctz(~(WordBits(text + last) >> (at - last)));
	}
#endif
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

} // namespace

int32 CutRuns(const char* chars, int32 length, int32 from, ColourRun* runs, int32 capacity)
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
		const uchar c = text[i];
		const int32 action = kActions[c];
		if (action == PASS) {
			i++;
			continue;
		}
		int32 start = i;
		int32 end;
		int32 colour;
		if (action == WORD) {
			i = WordEnd(text, length, i);
			if (i == length || text[i] == '\0') {
				// A zero byte ends the scan, the word running on to the end.
				colour = WordColour(keywords, chars + start, length - start, chars + length);
				if (colour == PLAIN_COLOUR)
					break;
				end = length;
			} else {
				// A tag right after the word comes first; the word is then plain.
				colour = text[i] == '<' ? ReadTag(chars, length, i, &end) : 0;
				if (colour != 0)
					start = i;
				else {
					colour = WordColour(keywords, chars + start, i - start, chars + length);
					end = i;
					if (colour == PLAIN_COLOUR)
						continue;
				}
			}
		} else if (action == PUNCTUATION || action == MARK) {
			colour = Punctuation(text, length, i, &start, &end);
		} else if (c == '"') {
			end = StringEnd(text, length, i);
			// A string that does not close leaves the rest plain.
			if (end == 0)
				break;
			colour = STRING_COLOUR;
		} else if (c == '\\') {
			// The next byte is not looked at.
			i += 2;
			continue;
		} else
			break;
		// The plain text before the token, if any, and the token.
		*out = {plain, start, PLAIN_COLOUR};
		out += start > plain;
		*out++ = {start, end, colour};
		plain = i = end;
		if (out > full)
			return out - runs;
	}
	if (plain < length)
		*out++ = {plain, length, PLAIN_COLOUR};
	return out - runs;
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
