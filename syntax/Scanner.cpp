#include "syntax/Scanner.h"

#include "syntax/Hash.h"

#include <string.h>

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

// The three keyword tables folded into one open-addressed table, built once
// after they are loaded (they do not change later): one probe sequence finds
// a word's colour, the C++ table winning over the Be one, that over the
// constants, as asking them in turn would.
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

	int32 Find(const char* word, int32 length) const
	{
		const uint32 sign = SignOf(word, length);
		if ((fSigns[sign / 64] & (uint64(1) << (sign % 64))) == 0)
			return PLAIN_COLOUR;
		for (uint32 i = HashOf(word, length);; i++) {
			const Slot& slot = fSlots[i & (kSlots - 1)];
			if (slot.word == NULL)
				return PLAIN_COLOUR;
			if (slot.length == length && memcmp(slot.word, word, length) == 0)
				return slot.colour;
		}
	}

private:
	struct Slot {
		const char* word;
		int32 length;
		int32 colour;
	};
	static const uint32 kSlots = 1 << 13;
	static const uint32 kSigns = 1 << 16;

	// A cheap mark of a word (its length and three of its bytes): most words
	// of a program that are not in the tables have a mark no table word has.
	static uint32 SignOf(const char* word, int32 length)
	{
		const uint32 first = (uchar)word[0], middle = (uchar)word[length / 2],
		             last = (uchar)word[length - 1];
		return ((uint32)length * 0x9e37u ^ first * 0x2c1bu ^ middle * 0x5bd1u ^ last * 0x1f3du) &
		       (kSigns - 1);
	}

	static uint32 HashOf(const char* word, int32 length)
	{
		uint32 h = 2166136261u ^ (uint32)length;
		for (int32 i = 0; i < length; i++)
			h = (h ^ (uchar)word[i]) * 16777619u;
		return h ^ (h >> 15);
	}

	void Add(const char* word, int32 length, int32 colour)
	{
		if (fCount + 1 >= kSlots / 2)
			return;
		for (uint32 i = HashOf(word, length);; i++) {
			Slot& slot = fSlots[i & (kSlots - 1)];
			if (slot.word == NULL) {
				slot = {word, length, colour};
				fCount++;
				const uint32 sign = SignOf(word, length);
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

const KeywordIndex& Keywords()
{
	static const KeywordIndex* index = new KeywordIndex;
	return *index;
}

// The colour of a run of one character class that has ended.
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

int32 RunColour(int32 charClass, const char* run, int32 length)
{
	return charClass == WORD_CHAR ? WordColour(run, length) : BE_COLOUR;
}

} // namespace

int32 FindString(const char* text, int32 length, int32* start, int32* end)
{
	InitHashTable();
	enum { NORMAL, IN_STRING, IN_COMMENT } state = NORMAL;
	int32 previous = OTHER_CHAR;
	int32 run = -1;
	int32 token = 0;

	for (int32 i = 0; i < length && text[i] != '\0'; i++) {
		const uchar ch = text[i];
		if (state == IN_STRING) {
			if (ch == '\\')
				i++;
			else if (ch == '"') {
				*start = token;
				*end = i + 1;
				return STRING_COLOUR;
			}
			continue;
		}
		if (state == IN_COMMENT) {
			while (i < length && text[i] != '*' && text[i] != '\0')
				i++;
			if (i >= length || text[i] == '\0')
				break;
			if (i + 1 < length && text[i + 1] == '/') {
				*start = token;
				*end = i + 2;
				return COMMENT_COLOUR;
			}
			continue;
		}

		if (ch == '<') {
			const int32 colour = ReadTag(text, length, i, end);
			if (colour != 0) {
				*start = i;
				return colour;
			}
		}
		const int32 charClass = CharClass(ch);
		if (charClass != previous && previous != OTHER_CHAR && run >= 0) {
			const int32 colour = RunColour(previous, text + run, i - run);
			if (colour != PLAIN_COLOUR) {
				*start = run;
				*end = i;
				return colour;
			}
			run = -1;
		}
		previous = charClass;
		if (charClass != OTHER_CHAR && run < 0)
			run = i;
		// The rest of a word, or of a row of spaces, changes nothing.
		if (charClass == WORD_CHAR) {
			while (i + 1 < length && CharClass(text[i + 1]) == WORD_CHAR)
				i++;
			continue;
		}
		if (ch == ' ') {
			while (i + 1 < length && text[i + 1] == ' ')
				i++;
			continue;
		}

		if (ch == '\\') {
			i++;
		} else if (ch == '"') {
			token = i;
			state = IN_STRING;
		} else if (ch == '/' && i + 1 < length && text[i + 1] == '/') {
			if (run < i) {
				*start = run;
				*end = i;
				return BE_COLOUR;
			}
			*start = i;
			*end = length;
			return COMMENT_COLOUR;
		} else if (ch == '/' && i + 1 < length && text[i + 1] == '*') {
			// The '*' opens the comment and cannot close it too.
			token = i;
			state = IN_COMMENT;
			run = -1;
			i++;
		}
	}

	if (state == IN_COMMENT) {
		*start = token;
		*end = length;
		return COMMENT_COLOUR;
	}
	if (run >= 0) {
		const int32 colour = RunColour(previous, text + run, length - run);
		if (colour != PLAIN_COLOUR) {
			*start = run;
			*end = length;
			return colour;
		}
	}
	*start = 0;
	*end = length > 0 ? length : 0;
	return PLAIN_COLOUR;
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
