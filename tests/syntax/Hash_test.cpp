// The keyword tables: hashing, list reading, lookups and prefix listing.
#include "syntax/Hash.h"
#include "tests/syntax/TokenLists.h"

#include <List.h>
#include <StringItem.h>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string.h>
#include <string>
#include <vector>

namespace {

// The length comes from strlen, so only words without a zero byte can be hashed this way. Tests
// with such bytes or with a shorter length call HashFunc directly.
int32 Bucket(const char* word)
{
	return Hash::HashFunc(word, strlen(word));
}

// The bucket numbers are fixed values, so a change to the hash function shows up here first. The
// zero for "" also pins the result for a length of 0.
TEST(HashFuncTest, KnownBuckets)
{
	EXPECT_EQ(Bucket("int"), 407);
	EXPECT_EQ(Bucket("class"), 487);
	EXPECT_EQ(Bucket("#include"), 216);
	EXPECT_EQ(Bucket(""), 0);
	// Only the given bytes count, and bytes above 127 are taken as unsigned.
	EXPECT_EQ(Hash::HashFunc("intxyz", 3), 407);
	// Where char is signed, these two bytes are negative, and a hash that used them as they are
	// could leave the range 0 to 511.
	const char high[] = "\xff\x80";
	for (int32 length = 0; length <= 2; length++) {
		const int32 bucket = Hash::HashFunc(high, length);
		EXPECT_GE(bucket, 0);
		EXPECT_LT(bucket, 512);
	}
	// The two strings differ only in the top bit of each byte (0xff and 0x7f, 0x80 and 0x00), so
	// different buckets show that this bit takes part in the hash.
	EXPECT_NE(Hash::HashFunc(high, 2), Hash::HashFunc("\x7f\x00", 2));
}

// Walks the buckets in order and copies out each word. On the way it checks that each entry hangs
// in the bucket its own bytes hash to. The result is in bucket order, not list order, so callers
// sort it before comparing.
std::vector<std::string> Words(const Hash& table)
{
	std::vector<std::string> words;
	for (int32 i = 0; i < Hash::BUCKETS; i++) {
		for (const hsh* entry = table.buckets[i]; entry != NULL; entry = entry->next) {
			EXPECT_EQ(Hash::HashFunc(entry->word, entry->length), i);
			words.push_back(std::string(entry->word, entry->length));
		}
	}
	return words;
}

struct ReadCase {
	std::string text;
	std::vector<std::string> words;
};

TEST(ReadDatTest, TakesLinesEndedByALineFeed)
{
	const ReadCase cases[] = {
	    {"a\nbc\n", {"a", "bc"}},
	    {"a\n\n\nbc\n", {"a", "bc"}},
	    {"a\nbc", {"a"}},
	    {"last", {}},
	    {"", {}},
	    {"\n\n", {}},
	    {"a\n\0b\n", {"a"}},
	    {" x \n\tint\n", {" x ", "\tint"}},
	    {"dup\ndup\n", {"dup", "dup"}},
	};
	for (const ReadCase& c : cases) {
		// ReadDat writes into the text it is given, and the entries go on pointing into it. Each
		// case therefore works on its own copy, which is declared before the table so that it
		// outlives it.
		std::string text = c.text;
		Hash table;
		EXPECT_EQ(table.ReadDat(text.data(), text.size()), (int32)c.words.size()) << c.text;
		std::vector<std::string> words = Words(table);
		// Sorting both sides removes the bucket order but keeps repeats, so "dup" must really be
		// there twice.
		std::sort(words.begin(), words.end());
		std::vector<std::string> expected = c.words;
		std::sort(expected.begin(), expected.end());
		EXPECT_EQ(words, expected) << c.text;
	}
}

TEST(ReadDatTest, WordsStayInTheTextAsTerminatedStrings)
{
	char text[] = "one\ntwo\nrest";
	Hash table;
	ASSERT_EQ(table.ReadDat(text, strlen(text)), 2);
	// In "one\ntwo\nrest" the line feeds are at 3 and 7. Both have become terminators, and "two"
	// starts at 4.
	EXPECT_EQ(text[3], '\0');
	EXPECT_EQ(text[7], '\0');
	const hsh* entry = table.buckets[Bucket("two")];
	while (entry != NULL && strcmp(entry->word, "two") != 0)
		entry = entry->next;
	ASSERT_NE(entry, nullptr);
	// Compares addresses, not characters: the entry must point into the caller's text. That text
	// has to live as long as the table is used.
	EXPECT_EQ(entry->word, text + 4);
	EXPECT_EQ(entry->length, 3);
	EXPECT_FALSE(table.Contains("rest", 4));
}

TEST(HashTest, LookupsCompareWholeWordsByteForByte)
{
	char text[] = "int\nBView\n\xe9t\xe9\n";
	Hash table;
	table.ReadDat(text, strlen(text));
	EXPECT_TRUE(table.Contains("int", 3));
	// The length decides what is looked up, so "intx" with 3 is "int" and is found, while with 4
	// it is not.
	EXPECT_TRUE(table.Contains("intx", 3));
	EXPECT_FALSE(table.Contains("in", 2));
	EXPECT_FALSE(table.Contains("intx", 4));
	EXPECT_FALSE(table.Contains("Int", 3));
	EXPECT_TRUE(table.Contains("BView", 5));
	EXPECT_TRUE(table.Contains("\xe9t\xe9", 3));
	EXPECT_FALSE(table.Contains("", 0));
	EXPECT_FALSE(table.Contains(NULL, 3));
}

TEST(HashTest, InsertPutsNewEntriesFirst)
{
	// Two words of one bucket.
	ASSERT_EQ(Bucket("LockTarget"), Bucket("LockWithTimeout"));
	// The chain reads last in, first out, and the repeated word is kept as a second entry.
	// HashCompare is then given the head of the chain and has to walk on to the second entry to
	// find "LockWithTimeout".
	Hash table;
	table.Insert("LockTarget", 10);
	table.Insert("LockWithTimeout", 15);
	table.Insert("LockTarget", 10);
	const hsh* chain = table.buckets[Bucket("LockTarget")];
	std::vector<std::string> words;
	for (const hsh* entry = chain; entry != NULL; entry = entry->next)
		words.push_back(std::string(entry->word, entry->length));
	EXPECT_EQ(words, (std::vector<std::string>{"LockTarget", "LockWithTimeout", "LockTarget"}));
	EXPECT_TRUE(Hash::HashCompare(chain, "LockWithTimeout", 15));
	EXPECT_FALSE(Hash::HashCompare(chain, "LockWith", 8));
	EXPECT_FALSE(Hash::HashCompare(NULL, "LockTarget", 10));
}

// The loaded tables, filled from the list files.
class KeywordTablesTest : public testing::Test {
protected:
	// A failed load is a fatal failure in SetUp, so googletest skips the test body and no test
	// reads unfilled tables.
	void SetUp() override { ASSERT_TRUE(token_lists::Load()); }
};

// Returns the number of entries, repeats included, and stores the length of the longest bucket
// chain in longestChain, which is 0 for an empty table.
int32 Entries(const Hash* table, int32* longestChain)
{
	int32 count = 0;
	*longestChain = 0;
	for (int32 i = 0; i < Hash::BUCKETS; i++) {
		int32 chain = 0;
		for (const hsh* entry = table->buckets[i]; entry != NULL; entry = entry->next)
			chain++;
		count += chain;
		*longestChain = std::max(*longestChain, chain);
	}
	return count;
}

TEST_F(KeywordTablesTest, HoldEveryWordOfTheLists)
{
	int32 longest;
	// The totals follow the list files and the chain lengths also depend on the hash function, so
	// a change to either means new numbers here. InitHashTable_itest.cpp expects the same three
	// totals.
	EXPECT_EQ(Entries(cpphash, &longest), 109);
	EXPECT_EQ(longest, 3);
	EXPECT_EQ(Entries(behash, &longest), 1526);
	EXPECT_EQ(longest, 13);
	EXPECT_EQ(Entries(consthash, &longest), 1123);
	EXPECT_EQ(longest, 10);
}

// table is the address of the global pointer, so the table is fetched only when the lookup is
// made.
struct LookupCase {
	const Hash* const* table;
	const char* word;
	bool found;
};

TEST_F(KeywordTablesTest, FindTheirWords)
{
	// Words count exactly as they are listed: "B_SYSTEM_TIMEBASE" is found with and without the
	// final period, "B_WOULD_BLOCK" only without it.
	const LookupCase cases[] = {
	    {&cpphash, "int", true},
	    {&cpphash, "class", true},
	    {&cpphash, "#include", true},
	    {&cpphash, "VvjfeMdinUdtItGNoiAslp", true},
	    {&cpphash, "Int", false},
	    {&cpphash, "include", false},
	    {&cpphash, "BView", false},
	    {&behash, "BView", true},
	    {&behash, "kernel-kit", true},
	    {&behash, "WriteFrames", true},
	    {&behash, "int", false},
	    {&consthash, "B_OK", true},
	    {&consthash, "B_SYSTEM_TIMEBASE", true},
	    {&consthash, "B_SYSTEM_TIMEBASE.", true},
	    {&consthash, "B_WOULD_BLOCK", true},
	    {&consthash, "B_WOULD_BLOCK.", false},
	    {&consthash, "", false},
	};
	for (const LookupCase& c : cases)
		EXPECT_EQ((*c.table)->Contains(c.word, strlen(c.word)), c.found) << c.word;
}

// Takes over the list: it copies each label, deletes the item and then the list, since a BList
// does not delete its items. The caller must not use the list afterwards.
std::vector<std::string> Labels(BList* list)
{
	std::vector<std::string> labels;
	for (int32 i = 0; i < list->CountItems(); i++) {
		BStringItem* item = static_cast<BStringItem*>(list->ItemAt(i));
		EXPECT_EQ(item->OutlineLevel(), 0u);
		EXPECT_TRUE(item->IsExpanded());
		labels.push_back(item->Text());
		delete item;
	}
	delete list;
	return labels;
}

std::vector<std::string> ListWords(const char* file)
{
	return token_lists::Words(token_lists::ReadListFile(file));
}

// The words of the lists that begin with prefix, in the order ComparePart
// gives them: by bucket; in a bucket the platform names, the C++ words, the
// constants; in a table the later word of the list first.
std::vector<std::string> ExpectedMatches(const std::string& prefix)
{
	// The position in this vector is the second part of the sort key, so platform names (0) come
	// before C++ words (1) and constants (2) within one bucket. A two-byte prefix such as "in"
	// leaves the constants out.
	std::vector<const char*> files = {"tokens_be.txt", "tokens_cpp.txt"};
	if (prefix.size() >= 3)
		files.push_back("tokens_const.txt");
	// Entries with equal keys stay in the order they were inserted. Together with the backward
	// walk below, this puts the later word of a list first, as Hash::Insert does.
	std::multimap<std::pair<int32, size_t>, std::string> ordered;
	for (size_t table = 0; table < files.size(); table++) {
		const std::vector<std::string> words = ListWords(files[table]);
		// The test comes before the decrement, so the unsigned index goes from the last word down
		// to 0, and an empty list is skipped.
		for (size_t i = words.size(); i-- > 0;) {
			if (words[i].compare(0, prefix.size(), prefix) == 0)
				ordered.insert(
				    {{Hash::HashFunc(words[i].data(), words[i].size()), table}, words[i]});
		}
	}
	std::vector<std::string> matches;
	for (const auto& entry : ordered)
		matches.push_back(entry.second);
	return matches;
}

TEST_F(KeywordTablesTest, ComparePartListsMatchesInTableOrder)
{
	for (const char* prefix : {"in", "Lock", "Set", "B_O", "#i", "Quit", "BView", "int32"}) {
		const std::vector<std::string> labels = Labels(ComparePart(prefix, strlen(prefix)));
		// Without this, two empty lists would count as a match in the next check.
		EXPECT_FALSE(labels.empty()) << prefix;
		EXPECT_EQ(labels, ExpectedMatches(prefix)) << prefix;
	}
}

TEST_F(KeywordTablesTest, ComparePartEdgeCases)
{
	// One byte is too short to list anything, while two bytes such as "in" do give words in the
	// test above.
	EXPECT_TRUE(Labels(ComparePart("i", 1)).empty());
	EXPECT_TRUE(Labels(ComparePart("", 0)).empty());
	EXPECT_TRUE(Labels(ComparePart(NULL, 3)).empty());
	// Seven bytes: "BApplication" and "B_ABOUT_REQUESTED" are not listed.
	EXPECT_TRUE(Labels(ComparePart("BApplic", 7)).empty());
	EXPECT_TRUE(Labels(ComparePart("B_ABOUT", 7)).empty());
	// One byte less than "BApplic" above does list matches, so the cut lies between six and seven
	// bytes.
	EXPECT_FALSE(Labels(ComparePart("BAppli", 6)).empty());

	// Constants from three bytes on.
	for (const std::string& label : Labels(ComparePart("B_", 2)))
		EXPECT_FALSE(consthash->Contains(label.data(), label.size())) << label;
	const std::vector<std::string> constants = Labels(ComparePart("B_O", 3));
	EXPECT_NE(std::find(constants.begin(), constants.end(), "B_OK"), constants.end());

	// A word shorter than the prefix does not match it.
	EXPECT_TRUE(Labels(ComparePart("int128", 6)).empty());

	// Only the given bytes of the prefix count; case matters.
	const std::vector<std::string> ints = Labels(ComparePart("intXYZ", 3));
	EXPECT_NE(std::find(ints.begin(), ints.end(), "int32"), ints.end());
	EXPECT_TRUE(Labels(ComparePart("INT", 3)).empty());
}

TEST_F(KeywordTablesTest, ComparePartRepeatsRepeatedWords)
{
	const std::vector<std::string> labels = Labels(ComparePart("Lock", 4));
	const std::vector<std::string> words = ListWords("tokens_be.txt");
	const auto lockWords = std::count(words.begin(), words.end(), "Lock");
	// With fewer than two "Lock" lines in the list, the comparison below would say nothing about
	// repeats.
	ASSERT_GE(lockWords, 2);
	EXPECT_EQ(std::count(labels.begin(), labels.end(), "Lock"), lockWords);

	// The constant B_ANY_ADDRESS stands twice in its list.
	const std::vector<std::string> constants = Labels(ComparePart("B_ANY_", 6));
	EXPECT_EQ(std::count(constants.begin(), constants.end(), "B_ANY_ADDRESS"), 2);
}

TEST_F(KeywordTablesTest, ComparePartGivesCopiesOfTheWords)
{
	BList* list = ComparePart("BView", 5);
	// Stops here when the count is wrong, because the lines below use the first item without
	// checking it.
	ASSERT_EQ(list->CountItems(), 1);
	BStringItem* item = static_cast<BStringItem*>(list->ItemAt(0));
	EXPECT_STREQ(item->Text(), "BView");
	const hsh* entry = behash->buckets[Bucket("BView")];
	for (; entry != NULL; entry = entry->next) {
		if (strcmp(entry->word, "BView") == 0) {
			// The label must have its own storage, not the bytes the table entry points to.
			EXPECT_NE(entry->word, item->Text());
		}
	}
	delete item;
	delete list;
}

} // namespace
