// Case-folded forward search over the leaves of a storage tree.
#include <gtest/gtest.h>

#include "core/FoldedSearch.h"
#include "tests/core/TreeCheck.h"

#include <random>
#include <string>

namespace {

// The naive answer over the flat text.
long Expected(const std::string& text, const std::string& pattern, long first, long last)
{
	// Both bounds are inclusive and name match starts. Only the text is folded here, so the
	// pattern must come in already folded, and the caller must keep last + pattern.size() within
	// the text. An empty range, first > last, gives -1.
	for (long c = first; c <= last; c++) {
		bool match = true;
		for (size_t i = 0; i < pattern.size() && match; i++)
			match = FoldCase(text[c + i]) == pattern[i];
		if (match)
			return c;
	}
	return -1;
}

// Asks Expected about one start at a time, from the last down, so both directions share one
// definition of a match.
long ExpectedBack(const std::string& text, const std::string& pattern, long first, long last)
{
	for (long c = last; c >= first; c--) {
		if (Expected(text, pattern, c, c) == c)
			return c;
	}
	return -1;
}

// A tree whose leaves were cut by inserts of the given sizes, some as small
// as one byte, so that matches cross one or several leaf edges.
ntree* Build(const std::string& text, std::mt19937& random, int largest)
{
	ntree* root = treecheck::NewTree();
	for (size_t done = 0; done < text.size();) {
		size_t n = std::min<size_t>(1 + random() % largest, text.size() - done);
		// Inserting at length - 1 keeps the tree's closing newline last. Balance gets the address
		// of root because the top node may change, so root is read afresh on each pass.
		root->Insert(text.data() + done, n, root->length - 1);
		Balance(&root, 0);
		done += n;
	}
	return root;
}

TEST(FoldedSearchTest, FindsTheFirstAndLastMatchLikeAPlainScan)
{
	// Declared before any tree is built, so it outlives them all and every leaf is cut under the
	// small sizes.
	treecheck::SmallLeaves small;
	std::mt19937 random(11);
	const char alphabet[] = "abAB\nxy";
	for (int largest : {1, 3, 40, 64}) {
		std::string body;
		for (int i = 0; i < 3000; i++)
			body += alphabet[random() % 7];
		ntree* root = Build(body, random, largest);
		std::string text = treecheck::Text(root);
		ASSERT_EQ(text, "\n" + body + "\n");
		for (int round = 0; round < 300; round++) {
			std::string pattern;
			// Every fifth round draws up to 40 characters, which can span many leaves; the others
			// stay at 1 to 5, short enough to match often.
			int length = 1 + random() % (round % 5 == 0 ? 40 : 5);
			for (int i = 0; i < length; i++)
				pattern += FoldCase(alphabet[random() % 7]);
			// The last start that leaves the closing newline out of the match. With 3002 bytes and
			// a length of 5 it is 2996, and the match ends at 3000, one before the newline.
			long end = (long)text.size() - 1 - length;
			long first = random() % (text.size() / 2);
			long last = first + random() % text.size();
			if (last > end)
				last = end;
			EXPECT_EQ(FindFolded(root, pattern.data(), length, first, last),
			          Expected(text, pattern, first, last))
			    << "pattern '" << pattern << "' in [" << first << ", " << last << "], leaves up to "
			    << largest;
			EXPECT_EQ(FindFoldedBack(root, pattern.data(), length, first, last),
			          ExpectedBack(text, pattern, first, last))
			    << "backwards: pattern '" << pattern << "' in [" << first << ", " << last
			    << "], leaves up to " << largest;
		}
		FreeNodes(root);
	}
}

TEST(FoldedSearchTest, IgnoresCaseOfLettersOnly)
{
	std::mt19937 random(3);
	// The tree puts a newline in front, so each expected position is the index in this string plus
	// one: "Hello" is at index 4 here and at 5 in the tree.
	std::string body = "xx [Hello] WORLD_1 hello@ world ";
	ntree* root = Build(body, random, 4);
	struct Case {
		const char* pattern;
		long first;
		// '[' and '{' differ only in the bit that separates upper from lower case in ASCII, so
		// "{h" must not find "[H".
		long expected;
	} cases[] = {{"hello", 1, 5}, {"hello", 6, 20}, {"world", 1, 12}, {"world_1", 1, 12},
	             {"o@", 1, 24},   {"[h", 1, 4},     {"{h", 1, -1},    {"d_1 h", 1, 16}};
	for (const Case& c : cases) {
		long length = strlen(c.pattern);
		EXPECT_EQ(FindFolded(root, c.pattern, length, c.first, root->length - 1 - length),
		          c.expected)
		    << c.pattern;
		// Ending the range at the expected start makes that match the last one in it, so both
		// directions must agree. For the absent pattern, 30 still leaves room for two bytes in the
		// 34 of the tree.
		EXPECT_EQ(
		    FindFoldedBack(root, c.pattern, length, c.first, c.expected < 0 ? 30 : c.expected),
		    c.expected)
		    << c.pattern << " backwards";
	}
	FreeNodes(root);
}

} // namespace
