// The keyword list files carried as 'TOKE' resources: format and contents.
#include "tests/support/FileText.h"
#include "tests/syntax/TokenLists.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using test_support::ReadFile;
using token_lists::Words;

// Checks the keyword list files of the source tree as plain text, without building the keyword
// tables from them. The parameterised test runs once for each row of kLists and holds a file's
// format, word count, repeats and end words against that row. The other tests look at single
// entries a row cannot express, and at the manifest lines that name the files. A deliberate change
// to a list therefore needs its row changed as well.
struct ListCase {
	const char* file;
	size_t words;
	// Occurrences beyond the first of each word: 1526 words with 94 repeats leave 1432 distinct
	// ones.
	size_t repeats;
	const char* first;
	const char* last;
};

const ListCase kLists[] = {
    {"tokens_cpp.txt", 109, 0, "#define", "throw"},
    {"tokens_be.txt", 1526, 94, "BApplication", "WriteFrames"},
    {"tokens_const.txt", 1123, 10, "B_ABOUT_REQUESTED", "B_WOULD_BLOCK"},
};

// gtest finds this by argument-dependent lookup; without it a failure would print the raw bytes of
// the row.
void PrintTo(const ListCase& list, std::ostream* out)
{
	*out << list.file;
}

class KeywordListTest : public testing::TestWithParam<ListCase> {};

TEST_P(KeywordListTest, HoldsItsWordsOnePerLine)
{
	const ListCase& list = GetParam();
	const std::string text = ReadFile(std::string(VORN_SOURCE_DIR) + "/resources/" + list.file);
	ASSERT_FALSE(text.empty()) << list.file;
	// Words() drops a last line that has no line feed, so its word would be lost.
	EXPECT_EQ(text.back(), '\n') << "last line of " << list.file << " has no line feed";
	EXPECT_EQ(text.find('\r'), std::string::npos);
	EXPECT_EQ(text.find('\0'), std::string::npos);

	const std::vector<std::string> words = Words(text);
	// Fatal on a mismatch, so front() and back() below are not reached with an empty vector.
	ASSERT_EQ(words.size(), list.words);
	const std::set<std::string> distinct(words.begin(), words.end());
	EXPECT_EQ(words.size() - distinct.size(), list.repeats);
	EXPECT_EQ(words.front(), list.first);
	EXPECT_EQ(words.back(), list.last);
	for (const std::string& word : words) {
		EXPECT_EQ(word.find_first_of(" \t,"), std::string::npos) << "'" << word << "'";
	}
}

INSTANTIATE_TEST_SUITE_P(Lists, KeywordListTest, testing::ValuesIn(kLists),
                         [](const testing::TestParamInfo<ListCase>& info) {
	                         // Test names may not contain a full stop, so "tokens_cpp.txt" becomes
	                         // "tokens_cpp".
	                         const std::string file = info.param.file;
	                         return file.substr(0, file.find('.'));
                         });

TEST(KeywordListContents, ConstantsKeepTheFullStopEntry)
{
	const std::vector<std::string> words =
	    Words(ReadFile(std::string(VORN_SOURCE_DIR) + "/resources/tokens_const.txt"));
	const std::set<std::string> distinct(words.begin(), words.end());
	EXPECT_TRUE(distinct.count("B_SYSTEM_TIMEBASE"));
	EXPECT_TRUE(distinct.count("B_SYSTEM_TIMEBASE."));
	EXPECT_TRUE(distinct.count("B_OK"));
	for (const std::string& word : words)
		EXPECT_EQ(word.compare(0, 2, "B_"), 0) << word;
}

TEST(KeywordListContents, DirectivesKeepTheirHash)
{
	const std::vector<std::string> words =
	    Words(ReadFile(std::string(VORN_SOURCE_DIR) + "/resources/tokens_cpp.txt"));
	const std::vector<std::string> head(words.begin(), words.begin() + 4);
	EXPECT_EQ(head, (std::vector<std::string>{"#define", "#include", "#if", "#else"}));
}

// The build attaches the three lists to the program as 'TOKE' 1, 2 and 3.
TEST(KeywordListContents, ManifestAttachesTheLists)
{
	std::istringstream manifest(
	    ReadFile(std::string(VORN_SOURCE_DIR) + "/resources/vorn.resources"));
	// A set makes the order of the manifest lines irrelevant, but each line must match in full.
	std::set<std::string> lines;
	for (std::string line; std::getline(manifest, line);)
		lines.insert(line);
	EXPECT_TRUE(lines.count("TOKE 1 tokens_cpp.txt resources/tokens_cpp.txt"));
	EXPECT_TRUE(lines.count("TOKE 2 tokens_be.txt resources/tokens_be.txt"));
	EXPECT_TRUE(lines.count("TOKE 3 tokens_const.txt resources/tokens_const.txt"));
}

} // namespace
