#ifndef SYNTAX_SCANNER_H
#define SYNTAX_SCANNER_H

#include <SupportDefs.h>

#include <array>

struct ColourRun;

// Classes of single bytes.
enum { OTHER_CHAR = 0, WORD_CHAR = 1, PUNCTUATION_CHAR = 2 };

// Colour classes of runs of text; they index a colour scheme.
enum {
	PLAIN_COLOUR = 0,
	STRING_COLOUR = 1,
	COMMENT_COLOUR = 2,
	CPP_COLOUR = 3,
	BE_COLOUR = 4,
	CONST_COLOUR = 5,
	INTEGER_COLOUR = 6,
	FLOAT_COLOUR = 7,
	PREPROCESSOR_COLOUR = 9,
	EVEN_QUOTE_COLOUR = 10,
	ODD_QUOTE_COLOUR = 11,
	TAG_COLOUR = 13,
	END_TAG_COLOUR = 14
};

// Letters, digits, '#', '_' and '.' are word characters; the 20 bytes of
// "!@$%^&*()-=[]|<>?/:;" are punctuation; everything else is other.
constexpr std::array<uint8, 256> MakeCharClasses()
{
	std::array<uint8, 256> classes{};
	for (int c = 'A'; c <= 'Z'; c++)
		classes[c] = WORD_CHAR;
	for (int c = 'a'; c <= 'z'; c++)
		classes[c] = WORD_CHAR;
	for (int c = '0'; c <= '9'; c++)
		classes[c] = WORD_CHAR;
	for (const char* c = "#_."; *c != '\0'; c++)
		classes[(uchar)*c] = WORD_CHAR;
	for (const char* c = "!@$%^&*()-=[]|<>?/:;"; *c != '\0'; c++)
		classes[(uchar)*c] = PUNCTUATION_CHAR;
	return classes;
}

inline constexpr std::array<uint8, 256> char_class = MakeCharClasses();

inline int32 CharClass(uchar c)
{
	return char_class[c];
}

// The colour class of the first coloured token of text[0, length), which lies
// in [*start, *end); the text before it is plain. PLAIN_COLOUR means nothing
// is coloured, with *start 0 and *end length.
int32 FindString(const char* text, int32 length, int32* start, int32* end);
// Cuts text[from, length) into runs (loading the tables first): for each
// token FindString finds in the rest, the plain text before it and the token.
// Stops before more than capacity (at least 2) runs; returns their count.
int32 CutRuns(const char* text, int32 length, int32 from, ColourRun* runs, int32 capacity);
// The same through 16-byte loads only, as where the processor lacks AVX2.
int32 CutRunsNarrow(const char* text, int32 length, int32 from, ColourRun* runs, int32 capacity);

// CPP_COLOUR, BE_COLOUR or CONST_COLOUR for a word of the keyword tables,
// INTEGER_COLOUR or FLOAT_COLOUR for a number, else PLAIN_COLOUR.
int32 QuickCheck(const char* word, int32 length);

bool IsInteger(const char* word, int32 length);
bool IsFloat(const char* word, int32 length);

#endif
