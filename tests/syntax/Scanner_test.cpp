// The scanner: character classes, number rules, word classes and the runs of
// display lines.
#include "syntax/LineScanner.h"
#include "syntax/Scanner.h"
#include "tests/syntax/TokenLists.h"

#include <gtest/gtest.h>

#include <string.h>
#include <string>
#include <vector>

namespace {

// Tests the scanner from its smallest rule up to whole lines: byte classes, number rules, the
// colour of one word, then the runs LineScanner cuts from a line and the single token FindString
// reports. Tests that look words up use this fixture, which loads the real keyword lists first;
// the byte and number tests need no tables and do without it. Most expectations sit in case
// tables, so a new rule usually means a new row.
class ScannerTest : public testing::Test {
protected:
	// A fatal failure here makes gtest skip the test body, so no test runs on empty tables. Load()
	// does its work once per program, so repeating it for each test is cheap.
	void SetUp() override { ASSERT_TRUE(token_lists::Load()); }
};

TEST(CharClassTest, ClassesOfEveryByte)
{
	const std::string word = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789#_.";
	const std::string punctuation = "!@$%^&*()-=[]|<>?/:;";
	ASSERT_EQ(punctuation.size(), 20u);
	// An int counter, because a uchar would wrap from 255 to 0 and the loop would not end.
	for (int c = 0; c < 256; c++) {
		// Whatever is in neither string stays here: the zero byte, blanks, quotes, the backslash,
		// '+', ',' and the bytes above 127.
		int32 expected = OTHER_CHAR;
		if (c != 0 && word.find((char)c) != std::string::npos)
			expected = WORD_CHAR;
		else if (c != 0 && punctuation.find((char)c) != std::string::npos)
			expected = PUNCTUATION_CHAR;
		EXPECT_EQ(CharClass((uchar)c), expected) << "byte " << c;
	}
}

struct NumberCase {
	const char* word;
	bool integer;
	bool floating;
};

// An integer takes at most one U and two L as suffix, in any order and case: "10lul" passes,
// "10uu" and "10LLL" do not. A leading 0 means octal, so "08" fails. A float may hold two full
// stops or two exponents but not three, and needs a digit: "e5" passes, "e" does not. No row is
// both integer and float.
const NumberCase kNumbers[] = {
    {"0", true, false},        {"10", true, false},      {"0x1F", true, false},
    {"0XaBc", true, false},    {"0x", false, false},     {"0xG", false, false},
    {"0xU", false, false},     {"10UL", true, false},    {"10ul", true, false},
    {"10LU", true, false},     {"10lul", true, false},   {"10LL", true, false},
    {"0777", true, false},     {"08", false, false},     {"0779", false, false},
    {"10uu", false, false},    {"10LLL", false, false},  {"L", false, false},
    {"1a", false, false},      {"1.5", false, true},     {"1.", false, true},
    {".5", false, true},       {"1e10", false, true},    {"2.5e-3", false, true},
    {"2.5E+3", false, true},   {"3.0d", false, true},    {"3.0Ld", false, true},
    {"3.0dd", false, false},   {"3.0LLL", false, false}, {"1.2.3", false, true},
    {"1.2.3.4", false, false}, {"1e2e3", false, true},   {"1e2e3e4", false, false},
    {"e5", false, true},       {"e", false, false},      {".", false, false},
    {"d", false, false},       {"1.5f", false, false},   {"1", true, false},
    {"", false, false},
};

TEST(NumberTest, IntegerAndFloatRules)
{
	for (const NumberCase& c : kNumbers) {
		const int32 length = strlen(c.word);
		EXPECT_EQ(IsInteger(c.word, length), c.integer) << c.word;
		EXPECT_EQ(IsFloat(c.word, length), c.floating) << c.word;
	}
}

TEST(NumberTest, OnlyTheGivenBytesCount)
{
	// "0x1Fz" cut to its first four bytes is hexadecimal.
	EXPECT_TRUE(IsInteger("0x1Fz", 4));
	EXPECT_FALSE(IsInteger("0x1Fz", 5));
	// The first three bytes are "1.5"; with the 'f' it would be no float, as the table above
	// shows.
	EXPECT_TRUE(IsFloat("1.5f", 3));
	EXPECT_FALSE(IsInteger(NULL, 3));
	EXPECT_FALSE(IsFloat(NULL, 3));
}

struct WordCase {
	const char* word;
	// Passed on as it stands and not taken from the text, so a row can cut a word short or reach
	// past a zero byte: "intx" is a keyword at length 3 and plain at 4.
	int32 length;
	int32 colour;
};

TEST_F(ScannerTest, QuickCheckClassifiesWords)
{
	const WordCase cases[] = {
	    {"int", 3, CPP_COLOUR},
	    {"class", 5, CPP_COLOUR},
	    {"#include", 8, CPP_COLOUR},
	    {"Int", 3, PLAIN_COLOUR},
	    {"include", 7, PLAIN_COLOUR},
	    {"BView", 5, BE_COLOUR},
	    {"game-kit", 8, BE_COLOUR},
	    {"B_OK", 4, CONST_COLOUR},
	    {"B_SYSTEM_TIMEBASE.", 18, CONST_COLOUR},
	    {"B_SYSTEM_TIMEBASE", 17, CONST_COLOUR},
	    {"B_OKAY", 6, PLAIN_COLOUR},
	    {"0x10", 4, INTEGER_COLOUR},
	    {"1.5", 3, FLOAT_COLOUR},
	    {"e5", 2, FLOAT_COLOUR},
	    {"intx", 3, CPP_COLOUR},
	    {"intx", 4, PLAIN_COLOUR},
	    {"", 0, PLAIN_COLOUR},
	    {"\0int", 4, PLAIN_COLOUR},
	    {NULL, 3, PLAIN_COLOUR},
	};
	for (const WordCase& c : cases)
		EXPECT_EQ(QuickCheck(c.word, c.length), c.colour) << (c.word ? c.word : "(null)");
}

// A run as the test writes it: its text and its colour.
struct Run {
	std::string text;
	int32 colour;
	// EXPECT_EQ on two vectors of runs needs this.
	bool operator==(const Run& other) const { return text == other.text && colour == other.colour; }
};

void PrintTo(const Run& run, std::ostream* out)
{
	*out << "{\"" << run.text << "\", " << run.colour << "}";
}

// Collects the runs of a line as text, so that expectations can be read without counting offsets.
// End is exclusive: "a->b" gives 0-1, 1-3 and 3-4, which become "a", "->" and "b".
std::vector<Run> Segment(const std::string& line)
{
	std::vector<Run> runs;
	LineScanner scanner(line.data(), line.size());
	ColourRun run;
	while (scanner.Next(&run))
		runs.push_back({line.substr(run.start, run.end - run.start), run.colour});
	return runs;
}

struct LineCase {
	std::string line;
	std::vector<Run> runs;
};

// Colours are written as numbers: 0 plain, 1 string, 2 comment, 3 C++ word, 4 Be word or
// punctuation, 5 constant, 6 integer, 7 float, 9 preprocessor line, 10 and 11 quoted lines, 13 and
// 14 opening and closing tags. Words are cut at punctuation before they are classified, so
// "2.5e-3" gives the float "2.5e", the '-' and the integer "3". A string without its closing quote
// stays plain, even the "int" inside it. One or three leading '>' give 11, two give 10.
const LineCase kLines[] = {
    {"int x = 10;", {{"int", 3}, {" x ", 0}, {"=", 4}, {" ", 0}, {"10", 6}, {";", 4}}},
    {"a->b", {{"a", 0}, {"->", 4}, {"b", 0}}},
    {"x = 1; // note",
     {{"x ", 0}, {"=", 4}, {" ", 0}, {"1", 6}, {";", 4}, {" ", 0}, {"// note", 2}}},
    {"a+//c", {{"a+", 0}, {"//c", 2}}},
    {"x=//c", {{"x", 0}, {"=", 4}, {"//c", 2}}},
    {"//", {{"//", 2}}},
    {"x=/*c*/y", {{"x=", 0}, {"/*c*/", 2}, {"y", 0}}},
    {"int/*c*/", {{"int", 3}, {"/*c*/", 2}}},
    {"a /* b", {{"a ", 0}, {"/* b", 2}}},
    // The '*' that opens a comment does not close it.
    {"/*/ x */z", {{"/*/ x */", 2}, {"z", 0}}},
    {"/*/", {{"/*/", 2}}},
    {"s = \"a\\\"b\";", {{"s ", 0}, {"=", 4}, {" ", 0}, {"\"a\\\"b\"", 1}, {";", 4}}},
    {"x = \"abc int", {{"x ", 0}, {"=", 4}, {" \"abc int", 0}}},
    {"\"\"", {{"\"\"", 1}}},
    {"\"a // b\" c", {{"\"a // b\"", 1}, {" c", 0}}},
    {"\\\"int", {{"\\\"", 0}, {"int", 3}}},
    {"\\int", {{"\\int", 0}}},
    {"a('\"', \"b\")", {{"a", 0}, {"(", 4}, {"'", 0}, {"\"', \"", 1}, {"b\")", 0}}},
    {"BList<int> x", {{"BList", 0}, {"<int>", 13}, {" x", 0}}},
    {"</b>", {{"</b>", 14}}},
    {"<a href=\"x\">", {{"<a href=\"x\">", 13}}},
    {"<a href=\"x>", {{"<", 4}, {"a href", 0}, {"=", 4}, {"\"x>", 0}}},
    {"<stdio.h>", {{"<stdio.h>", 13}}},
    {"<>", {{"<>", 4}}},
    {"</>", {{"</>", 4}}},
    {"a < b", {{"a ", 0}, {"<", 4}, {" b", 0}}},
    {"a <= b", {{"a ", 0}, {"<=", 4}, {" b", 0}}},
    {"(a<b)", {{"(", 4}, {"a", 0}, {"<", 4}, {"b", 0}, {")", 4}}},
    {"x<", {{"x", 0}, {"<", 4}}},
    {"a/", {{"a", 0}, {"/", 4}}},
    {"a*", {{"a", 0}, {"*", 4}}},
    {"0x1F 10UL 0777", {{"0x1F", 6}, {" ", 0}, {"10UL", 6}, {" ", 0}, {"0777", 6}}},
    {"08 10uu 10LLL", {{"08 10uu 10LLL", 0}}},
    {"e5", {{"e5", 7}}},
    {"2.5e-3", {{"2.5e", 7}, {"-", 4}, {"3", 6}}},
    {"1.5f", {{"1.5f", 0}}},
    {"BView* v = B_OK;",
     {{"BView", 4}, {"*", 4}, {" v ", 0}, {"=", 4}, {" ", 0}, {"B_OK", 5}, {";", 4}}},
    {"#define X 1", {{"#define", 3}, {" X ", 0}, {"1", 6}}},
    {"#include <x.h>", {{"#include", 3}, {" ", 0}, {"<x.h>", 13}}},
    {"#import <x.h>", {{"#import <x.h>", 9}}},
    {"# define X", {{"# define X", 9}}},
    {"#foo bar", {{"#foo bar", 9}}},
    {"#", {{"#", 9}}},
    {"#x int", {{"#x ", 0}, {"int", 3}}},
    {" #foo", {{" #foo", 0}}},
    {">>> x", {{">>> x", 11}}},
    {">> x", {{">> x", 10}}},
    {"> > text", {{"> > text", 11}}},
    {">", {{">", 11}}},
    {"x >> y", {{"x ", 0}, {">>", 4}, {" y", 0}}},
    {"\xc3\xa9 int", {{"\xc3\xa9 ", 0}, {"int", 3}}},
    {"\tint\t", {{"\t", 0}, {"int", 3}, {"\t", 0}}},
    {"", {}},
};

TEST_F(ScannerTest, SegmentsDisplayLines)
{
	for (const LineCase& c : kLines)
		EXPECT_EQ(Segment(c.line), c.runs) << "line: " << c.line;
}

// The result is the colour of the first token that is not plain, with start and end around it; the
// bytes before start are plain text. In "a = x;" the '=' lies at 2-3. When there is no such token
// the colour is plain and the range covers all the given bytes.
TEST_F(ScannerTest, FindStringGivesThePlainTextBeforeTheToken)
{
	int32 start = -1;
	int32 end = -1;
	EXPECT_EQ(FindString("a = x;", 6, &start, &end), BE_COLOUR);
	EXPECT_EQ(start, 2);
	EXPECT_EQ(end, 3);
	EXPECT_EQ(FindString("abc def", 7, &start, &end), PLAIN_COLOUR);
	EXPECT_EQ(start, 0);
	EXPECT_EQ(end, 7);
	// Only the given bytes are scanned: the comment lies beyond them.
	EXPECT_EQ(FindString("ab /* c", 3, &start, &end), PLAIN_COLOUR);
	EXPECT_EQ(end, 3);
	// A slash as the last byte has no successor to make it a comment, so it counts as punctuation.
	EXPECT_EQ(FindString("x/", 2, &start, &end), BE_COLOUR);
	EXPECT_EQ(start, 1);
	EXPECT_EQ(end, 2);
	EXPECT_EQ(FindString("", 0, &start, &end), PLAIN_COLOUR);
	EXPECT_EQ(start, 0);
	EXPECT_EQ(end, 0);
	// Reset so that the check after the call proves that end was written: a null text gives 0,
	// whatever the length.
	end = -1;
	EXPECT_EQ(FindString(NULL, 5, &start, &end), PLAIN_COLOUR);
	EXPECT_EQ(end, 0);
}

TEST_F(ScannerTest, ScanningStopsAtAZeroByte)
{
	// Seven bytes before the terminator, with the zero byte at index 2. The comment behind it is
	// not reported, yet the plain range still spans all seven.
	const char text[] = "ab\0/* c";
	int32 start = -1;
	int32 end = -1;
	EXPECT_EQ(FindString(text, 7, &start, &end), PLAIN_COLOUR);
	EXPECT_EQ(start, 0);
	EXPECT_EQ(end, 7);
}

} // namespace
