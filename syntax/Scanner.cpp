#include "syntax/Scanner.h"

#include "syntax/Hash.h"

#include <string.h>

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

uint64 Load(const char* bytes, int32 size)
{
	uint64 value = 0;
	memcpy(&value, bytes, size);
	return value;
}

// A word of up to 16 bytes as two numbers that, with its length, tell every
// byte of it (shorter words read overlapping pieces, never past their end);
// of a longer word its first and last 8 bytes.
struct WordKey {
	uint64 head;
	uint64 tail;

	WordKey(const char* word, int32 length)
	{
		if (length >= 8) {
			head = Load(word, 8);
			tail = Load(word + length - 8, 8);
		} else if (length >= 4) {
			head = Load(word, 4) | Load(word + length - 4, 4) << 32;
			tail = 0;
		} else {
			head =
			    Load(word, 1) | Load(word + length / 2, 1) << 8 | Load(word + length - 1, 1) << 16;
			tail = 0;
		}
	}

	uint64 Hash(int32 length) const
	{
		uint64 h = (head ^ (tail * 0x9e3779b97f4a7c15ull) ^ (uint64)length) * 0xff51afd7ed558ccdull;
		h ^= h >> 32;
		return h * 0xc4ceb9fe1a85ec53ull;
	}
};

// The three keyword tables folded into one open-addressed table, built once
// after they are loaded (they do not change later): one probe sequence finds
// a word's colour, the C++ table winning over the Be one, that over the
// constants, as asking them in turn would. Most words that are in no table
// are turned away by the lengths of the table words with their first byte,
// or by a bit map of their hashes.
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

	// The colour of a word of length > 0.
	int32 Find(const char* word, int32 length) const
	{
		if ((fLengths[(uchar)word[0]] & LengthBit(length)) == 0)
			return PLAIN_COLOUR;
		const WordKey key(word, length);
		const uint64 hash = key.Hash(length);
		const uint32 sign = (uint32)(hash >> 16) & (kSigns - 1);
		if ((fSigns[sign / 64] & (uint64(1) << (sign % 64))) == 0)
			return PLAIN_COLOUR;
		for (uint32 i = (uint32)(hash >> 40);; i++) {
			const Slot& slot = fSlots[i & (kSlots - 1)];
			if (slot.length == 0)
				return PLAIN_COLOUR;
			if (slot.length == length && slot.head == key.head && slot.tail == key.tail &&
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

	static uint64 LengthBit(int32 length) { return uint64(1) << (length < 63 ? length : 63); }

	void Add(const char* word, int32 length, int32 colour)
	{
		if (length <= 0 || fCount + 1 >= kSlots / 2)
			return;
		const WordKey key(word, length);
		const uint64 hash = key.Hash(length);
		for (uint32 i = (uint32)(hash >> 40);; i++) {
			Slot& slot = fSlots[i & (kSlots - 1)];
			if (slot.length == 0) {
				slot = {key.head, key.tail, word, length, colour};
				fCount++;
				const uint32 sign = (uint32)(hash >> 16) & (kSigns - 1);
				fSigns[sign / 64] |= uint64(1) << (sign % 64);
				fLengths[(uchar)word[0]] |= LengthBit(length);
				return;
			}
			if (slot.length == length && memcmp(slot.word, word, length) == 0)
				return;
		}
	}

	Slot fSlots[kSlots] = {};
	uint64 fSigns[kSigns / 64] = {};
	uint64 fLengths[256] = {};
	uint32 fCount = 0;
};

const KeywordIndex& Keywords()
{
	static const KeywordIndex* index = new KeywordIndex;
	return *index;
}

// The colour of a word (length > 0, first byte not 0) once the tables are
// loaded.
int32 WordColour(const char* word, int32 length)
{
	const int32 colour = Keywords().Find(word, length);
	if (colour != PLAIN_COLOUR)
		return colour;
	// A number starts with a digit, a point or an exponent.
	const char c = word[0];
	if (!IsDigit(c) && c != '.' && c != 'e' && c != 'E')
		return PLAIN_COLOUR;
	if (IsInteger(word, length))
		return INTEGER_COLOUR;
	if (IsFloat(word, length))
		return FLOAT_COLOUR;
	return PLAIN_COLOUR;
}

// What the scanner does at a byte: the word and punctuation classes, and the
// bytes of those and of the other class that need more than their class.
enum { OTHER, WORD, PUNCTUATION, SLASH, LESS, QUOTE, BACKSLASH, ZERO };

constexpr std::array<uint8, 256> MakeActions()
{
	std::array<uint8, 256> actions{};
	for (int c = 0; c < 256; c++)
		actions[c] = char_class[c] == WORD_CHAR          ? WORD
		             : char_class[c] == PUNCTUATION_CHAR ? PUNCTUATION
		                                                 : OTHER;
	actions['/'] = SLASH;
	actions['<'] = LESS;
	actions['"'] = QUOTE;
	actions['\\'] = BACKSLASH;
	actions[0] = ZERO;
	return actions;
}

constexpr std::array<uint8, 256> kActions = MakeActions();

int32 Token(int32 colour, int32 from, int32 to, int32* start, int32* end)
{
	*start = from;
	*end = to;
	return colour;
}

// The first token of text[0, length) that a block comment opening at text[at]
// is: up to and including its "*/", else to the end of the text.
int32 BlockComment(const uchar* text, int32 length, int32 at, int32* start, int32* end)
{
	// The '*' that opens the comment cannot close it too.
	for (int32 i = at + 2; i < length && text[i] != '\0'; i++) {
		if (text[i] == '*' && i + 1 < length && text[i + 1] == '/')
			return Token(COMMENT_COLOUR, at, i + 2, start, end);
	}
	return Token(COMMENT_COLOUR, at, length, start, end);
}

// A string literal opening at text[at] up to its closing quotation mark; one
// that does not close leaves the whole text plain.
int32 StringLiteral(const uchar* text, int32 length, int32 at, int32* start, int32* end)
{
	for (int32 i = at + 1; i < length && text[i] != '\0'; i++) {
		if (text[i] == '\\')
			i++;
		else if (text[i] == '"')
			return Token(STRING_COLOUR, at, i + 1, start, end);
	}
	return Token(PLAIN_COLOUR, 0, length, start, end);
}

// The token found at the end of the text (or at a zero byte): the run of
// punctuation in progress up to the end, else none.
int32 TextEnd(int32 punctuation, int32 length, int32* start, int32* end)
{
	if (punctuation >= 0)
		return Token(BE_COLOUR, punctuation, length, start, end);
	return Token(PLAIN_COLOUR, 0, length > 0 ? length : 0, start, end);
}

} // namespace

int32 FindLoadedString(const char* chars, int32 length, int32* start, int32* end)
{
	const uchar* text = (const uchar*)chars;
	// The start of the run of punctuation in progress.
	int32 punctuation = -1;
	int32 i = 0;
	while (i < length) {
		switch (kActions[text[i]]) {
			case OTHER:
				if (punctuation >= 0)
					return Token(BE_COLOUR, punctuation, i, start, end);
				do
					i++;
				while (i < length && kActions[text[i]] == OTHER);
				break;
			case WORD: {
				if (punctuation >= 0)
					return Token(BE_COLOUR, punctuation, i, start, end);
				const int32 word = i;
				do
					i++;
				while (i < length && kActions[text[i]] == WORD);
				if (i == length || text[i] == '\0') {
					// A zero byte ends the scan, the word running on to the end.
					const int32 colour = WordColour(chars + word, length - word);
					if (colour != PLAIN_COLOUR)
						return Token(colour, word, length, start, end);
					return Token(PLAIN_COLOUR, 0, length, start, end);
				}
				// A tag after the word comes first; the word is then plain.
				if (text[i] == '<') {
					const int32 colour = ReadTag(chars, length, i, end);
					if (colour != 0) {
						*start = i;
						return colour;
					}
				}
				const int32 colour = WordColour(chars + word, i - word);
				if (colour != PLAIN_COLOUR)
					return Token(colour, word, i, start, end);
				// A '<' that opens no tag is punctuation.
				if (text[i] == '<')
					punctuation = i++;
				break;
			}
			case LESS: {
				const int32 colour = ReadTag(chars, length, i, end);
				if (colour != 0) {
					*start = i;
					return colour;
				}
			}
				[[fallthrough]];
			case PUNCTUATION:
				if (punctuation < 0)
					punctuation = i;
				i++;
				break;
			case SLASH:
				if (punctuation < 0)
					punctuation = i;
				if (i + 1 < length && text[i + 1] == '/') {
					// Punctuation right before the comment is a token of its own.
					if (punctuation < i)
						return Token(BE_COLOUR, punctuation, i, start, end);
					return Token(COMMENT_COLOUR, i, length, start, end);
				}
				if (i + 1 < length && text[i + 1] == '*')
					return BlockComment(text, length, i, start, end);
				i++;
				break;
			case QUOTE:
				if (punctuation >= 0)
					return Token(BE_COLOUR, punctuation, i, start, end);
				return StringLiteral(text, length, i, start, end);
			case BACKSLASH:
				if (punctuation >= 0)
					return Token(BE_COLOUR, punctuation, i, start, end);
				// The next byte is not looked at.
				i += 2;
				break;
			case ZERO:
				// Nothing from a zero byte on is scanned.
				return TextEnd(punctuation, length, start, end);
		}
	}
	return TextEnd(punctuation, length, start, end);
}

int32 FindString(const char* text, int32 length, int32* start, int32* end)
{
	InitHashTable();
	return FindLoadedString(text, length, start, end);
}

int32 QuickCheck(const char* word, int32 length)
{
	InitHashTable();
	if (word == NULL || length <= 0 || word[0] == '\0')
		return PLAIN_COLOUR;
	return WordColour(word, length);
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
