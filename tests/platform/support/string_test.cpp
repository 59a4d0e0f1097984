/*
 * Checks BString editing, searching, comparing, formatting and direct buffer access against
 * literal results. Replacement runs as a table, where each row is tried with the all, first and
 * last variants on fresh strings. The other tests concentrate on boundaries: offsets past the end,
 * null input, and arguments that point into the string being changed. Lengths and offsets count
 * bytes, while CountChars() counts UTF-8 characters.
 */
#include <String.h>

#include <gtest/gtest.h>

namespace {

struct ReplaceCase {
	const char* text;
	const char* find;
	const char* with;
	const char* all;
	const char* first;
	const char* last;
};

// gtest finds this overload through the argument's namespace and uses it to describe a parameter
// instead of dumping its bytes.
void PrintTo(const ReplaceCase& c, std::ostream* out)
{
	*out << '"' << c.text << "\" " << c.find << " to " << c.with;
}

class StringReplace : public testing::TestWithParam<ReplaceCase> {};

TEST_P(StringReplace, FirstLastAndAll)
{
	const ReplaceCase& c = GetParam();
	EXPECT_STREQ(BString(c.text).ReplaceAll(c.find, c.with).String(), c.all);
	EXPECT_STREQ(BString(c.text).ReplaceFirst(c.find, c.with).String(), c.first);
	EXPECT_STREQ(BString(c.text).ReplaceLast(c.find, c.with).String(), c.last);
}

// Matches do not overlap and replaced text is not searched again: "aaaa" with "aa" to "a" gives
// "aa", not "a", and "xx" with "x" to "xx" ends at "xxxx".
INSTANTIATE_TEST_SUITE_P(Cases, StringReplace,
                         testing::Values(ReplaceCase{"a.b.c", ".", "::", "a::b::c", "a::b.c",
                                                     "a.b::c"},
                                         ReplaceCase{"aaaa", "aa", "a", "aa", "aaa", "aaa"},
                                         ReplaceCase{"abc", "x", "y", "abc", "abc", "abc"},
                                         ReplaceCase{"", "a", "b", "", "", ""},
                                         ReplaceCase{"abab", "ab", "", "", "ab", "ab"},
                                         ReplaceCase{"xx", "x", "xx", "xxxx", "xxx", "xxx"}));

TEST(String, FindFirstAndLastWithOffsets)
{
	BString text("one two one two");
	EXPECT_EQ(text.FindFirst("two"), 4);
	EXPECT_EQ(text.FindFirst("two", 5), 12);
	EXPECT_EQ(text.FindFirst("three"), B_ERROR);
	EXPECT_EQ(text.FindLast("one"), 8);
	// The offset bounds the search from above and excludes the match that starts at 8.
	EXPECT_EQ(text.FindLast("one", 8), 0);
	EXPECT_EQ(text.FindFirst('o', 1), 6);
	EXPECT_EQ(text.FindLast('o'), 14);
	EXPECT_EQ(text.IFindFirst("TWO"), 4);
	EXPECT_EQ(text.IFindLast("ONE"), 8);
	EXPECT_EQ(BString("").FindFirst('a'), B_ERROR);
}

TEST(String, EditsAtTheEdges)
{
	BString text("middle");
	// C++17 evaluates the chain before the last call's arguments, so Length() sees "<!middle>" and
	// gives 9, which puts the dashes at the end.
	text.Prepend("<").Append(">").Insert("!", 1).Insert('-', 2, int32(text.Length()));
	EXPECT_STREQ(text.String(), "<!middle>--");
	// After the first removal "middle>--" has 9 bytes, so the second starts at 6 and its count is
	// clipped.
	text.Remove(0, 2).Remove(text.Length() - 3, 100);
	EXPECT_STREQ(text.String(), "middle");
	text.Insert("x", 100);
	EXPECT_STREQ(text.String(), "middle");
	text.Truncate(3);
	EXPECT_EQ(text.Length(), 3);
	EXPECT_STREQ(text.String(), "mid");
	text.Truncate(10);
	EXPECT_STREQ(text.String(), "mid");
	text.Truncate(0);
	EXPECT_STREQ(text.String(), "");
	EXPECT_TRUE(text.IsEmpty());
}

TEST(String, AppendingItselfAndCopyingIntoItself)
{
	BString text("ab");
	text.Append(text);
	EXPECT_STREQ(text.String(), "abab");
	// The source points into the string's own buffer, so it must survive that buffer being moved
	// or shifted: "ba" goes in front of "abab".
	text.Insert(text.String() + 1, 2, 0);
	EXPECT_STREQ(text.String(), "baabab");
	text.CopyInto(text, 1, 3);
	EXPECT_STREQ(text.String(), "aab");
}

TEST(String, RemoveFirstLastAllAndSets)
{
	EXPECT_STREQ(BString("a-b-c").RemoveFirst("-").String(), "ab-c");
	EXPECT_STREQ(BString("a-b-c").RemoveLast("-").String(), "a-bc");
	EXPECT_STREQ(BString("a-b-c").RemoveAll("-").String(), "abc");
	EXPECT_STREQ(BString("a-b+c").RemoveSet("-+").String(), "abc");
	EXPECT_STREQ(BString("a b").ReplaceSet(" ", "%20").String(), "a%20b");
}

TEST(String, CompareOrdersLikeStrcmp)
{
	EXPECT_LT(BString("abc"), BString("abd"));
	EXPECT_TRUE(BString("abc") == "abc");
	EXPECT_TRUE("abc" == BString("abc"));
	EXPECT_NE(BString("abc"), BString("ABC"));
	EXPECT_EQ(BString("abc").ICompare("ABC"), 0);
	EXPECT_EQ(BString("abcdef").Compare("abcxyz", 3), 0);
	EXPECT_LT(BString("").Compare("a"), 0);
}

TEST(String, LockBufferThenUnlockMeasures)
{
	BString text;
	char* buffer = text.LockBuffer(16);
	ASSERT_NE(buffer, nullptr);
	strcpy(buffer, "written");
	text.UnlockBuffer();
	EXPECT_EQ(text.Length(), 7);
	EXPECT_STREQ(text.String(), "written");
	// LockBuffer(0) keeps the contents, and the length -1 below makes UnlockBuffer() measure up to
	// the new terminator.
	buffer = text.LockBuffer(0);
	buffer[3] = '\0';
	text.UnlockBuffer(-1);
	EXPECT_STREQ(text.String(), "wri");
}

TEST(String, CaseEscapeAndStreaming)
{
	EXPECT_STREQ(BString("MiXeD").ToLower().String(), "mixed");
	EXPECT_STREQ(BString("MiXeD").ToUpper().String(), "MIXED");
	EXPECT_STREQ(BString("hello world").CapitalizeEachWord().String(), "Hello World");
	EXPECT_STREQ(BString("a\"b\\c").CharacterEscape("\"\\", '\\').String(), "a\\\"b\\\\c");
	EXPECT_STREQ(BString("a\\\"b").CharacterDeescape('\\').String(), "a\"b");
	BString text;
	// The operators group from the left, so int64(1) << 40 appends 1 and then 40 rather than
	// shifting.
	text << "n=" << int32(-3) << ' ' << uint32(4) << ' ' << int64(1) << 40 << ' ' << true;
	EXPECT_STREQ(text.String(), "n=-3 4 140 true");
	EXPECT_STREQ(BString().SetToFormat("%03d|%s", 7, "x").String(), "007|x");
}

TEST(String, MaxLengthAndNullInputs)
{
	EXPECT_STREQ(BString("abcdef", 3).String(), "abc");
	EXPECT_STREQ(BString(NULL).String(), "");
	BString text("keep");
	text.Append(NULL);
	text.Prepend(static_cast<const char*>(NULL));
	EXPECT_STREQ(text.String(), "keep");
	EXPECT_STREQ(BString("  trim me \t\n").Trim().String(), "trim me");
	// The accented letter takes two bytes, so six bytes count as five characters.
	EXPECT_EQ(BString("h\xC3\xA9llo").CountChars(), 5);
}

} // namespace
