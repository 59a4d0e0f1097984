// The storage tree: inserts, removes, markers, searches and balancing.
#include <gtest/gtest.h>

#include "tests/core/TreeCheck.h"

#include <string.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

namespace {

using treecheck::Check;
using treecheck::Text;

// A leaf holding text without line ends, outside any tree.
ndata* Leaf(const char* text)
{
	// Line ends are left out because nothing here attaches the line markers they need. SizeTo
	// makes room before the copy, and the length is set by hand since memcpy bypasses the tree.
	ndata* leaf = GetND();
	int n = strlen(text);
	leaf->SizeTo(n);
	memcpy(leaf->text, text, n);
	leaf->length = n;
	return leaf;
}

// Both children are linked and told their parent before Resize, which derives the node's totals
// from them.
ntree* Node(nnode* left, nnode* right)
{
	ntree* node = GetNT();
	node->left = left;
	node->right = right;
	DoDad(node, left);
	DoDad(node, right);
	node->Resize();
	return node;
}

// With the default argument the root has one child, so DoDad and Resize also run with a null right
// side. Tests balance the link below this root, which therefore stays in place.
ntree* Root(nnode* left, nnode* right = nullptr)
{
	ntree* root = new ntree(nullptr);
	root->left = left;
	root->right = right;
	DoDad(root, left);
	DoDad(root, right);
	root->Resize();
	return root;
}

// The fixture owns the tree and the markers in fOwned. A test that frees its tree early must set
// fRoot to null, or TearDown would free it again.
class TreeTest : public testing::Test {
protected:
	void TearDown() override
	{
		// Markers leave the tree before they are deleted, and both happen while its nodes still
		// exist. The list is not emptied here, so a test calling TearDown itself has to clear it.
		for (nplace* place : fOwned) {
			place->Detach();
			delete place;
		}
		FreeNodes(fRoot);
	}

	// A document tree holding "\n" + text + "\n", built as a document does.
	void Fill(const std::string& text)
	{
		fRoot = treecheck::NewTree();
		// Text goes in by pieces of at most 64 characters, after the leading newline. For 500
		// characters that is seven full pieces at 1, 65 and so on up to 385, then 52 characters at
		// 449. Empty text skips the loop.
		for (size_t done = 0; done < text.size(); done += 64) {
			size_t n = std::min<size_t>(64, text.size() - done);
			ASSERT_EQ(fRoot->Insert(text.data() + done, n, 1 + done), int(n));
			// Balancing may put another node on top, so it takes the address of the root pointer.
			Balance(&fRoot, 0);
		}
	}

	// The marker goes into fOwned, so use this for markers that outlive the test's edits; one that
	// a removal ends must be created by hand.
	nplace* Marker(int kind, int pos)
	{
		nplace* place = new nplace(kind);
		fOwned.push_back(place);
		EXPECT_EQ(fRoot->Attach(place, pos), 1);
		return place;
	}

	void Insert(const char* text, int pos)
	{
		EXPECT_EQ(fRoot->Insert(text, strlen(text), pos), int(strlen(text)));
		Balance(&fRoot, 0);
	}

	// The range includes from and excludes to: Remove(2, 4) takes the characters at 2 and 3.
	void Remove(int from, int to)
	{
		fRoot->Remove(from, to);
		Balance(&fRoot, 0);
	}

	void ExpectSound()
	{
		treecheck::Report report = Check(fRoot);
		EXPECT_TRUE(report.Ok()) << report.Text();
	}

	treecheck::SmallLeaves fSmallLeaves;
	ntree* fRoot = nullptr;
	std::vector<nplace*> fOwned;
};

TEST_F(TreeTest, NewTreeHoldsTwoNewlines)
{
	fRoot = treecheck::NewTree();
	EXPECT_EQ(fRoot->length, 2);
	EXPECT_EQ(fRoot->lines, 2);
	EXPECT_EQ(fRoot->leaves, 1);
	// Count leaves out both bounds, so -1 and 2 are needed to take in the newlines at 0 and 1.
	EXPECT_EQ(fRoot->Count(LINE_MARKER, -1, 2), 2);
	char buf[2];
	EXPECT_EQ(fRoot->Fetch(buf, 2, 0), 2);
	EXPECT_EQ(std::string(buf, 2), "\n\n");
	ExpectSound();
}

TEST_F(TreeTest, InsertAtTheVeryEndIsRefused)
{
	// The tree has length 2, so position 2 lies behind the closing newline. That position, a
	// negative one and an empty insertion all return 0 and change nothing, as the final text
	// shows.
	fRoot = treecheck::NewTree();
	EXPECT_EQ(fRoot->Insert("x", 1, 2), 0);
	EXPECT_EQ(fRoot->Insert("x", 1, -1), 0);
	EXPECT_EQ(fRoot->Insert("x", 0, 1), 0);
	EXPECT_EQ(fRoot->Insert("x", 1, 1), 1);
	EXPECT_EQ(Text(fRoot), "\nx\n");
}

TEST_F(TreeTest, LineEndsCarryLineMarkersBothWays)
{
	Fill("");
	// A carriage return and a newline count as two line ends, which with the tree's own two makes
	// 4. Removing positions 2 and 3 takes both with their markers.
	Insert("a\r\nb", 1);
	EXPECT_EQ(fRoot->lines, 4);
	EXPECT_EQ(fRoot->Count(LINE_MARKER, -1, 100), 4);
	ExpectSound();
	Remove(2, 4);
	EXPECT_EQ(Text(fRoot), "\nab\n");
	EXPECT_EQ(fRoot->lines, 2);
	ExpectSound();
}

TEST_F(TreeTest, RemovedLineEndsLowerEveryAncestorsCount)
{
	std::string text;
	for (int i = 0; i < 60; i++)
		text += "line\r\n";
	Fill(text);
	// Without inner nodes between the root and the leaves, the removal would have no intermediate
	// counts to lower.
	ASSERT_GT(Check(fRoot).height, 2);
	std::string all = "\n" + text + "\n";
	// erase takes a start and a length, Remove a start and an end, so both cut 100 to 249. That is
	// 25 lines of 6 characters, which lowers the 122 line ends by 50 to 72.
	all.erase(100, 150);
	Remove(100, 250);
	ExpectSound(); // line counts of every inner node are the sums below it
	EXPECT_EQ(fRoot->lines,
	          std::count_if(all.begin(), all.end(), [](char c) { return c == '\n' || c == '\r'; }));
}

TEST_F(TreeTest, CursorMovesWithTheText)
{
	struct Case {
		const char* what;
		int insertAt; // -1: remove instead
		int from, to;
		int expected;
	};
	// An insertion at or before the cursor pushes it by 3, from 5 to 8. A removal pulls it back by
	// the characters lost in front of it: cutting 3 to 7 takes positions 3 and 4 from before it,
	// giving 3.
	const Case cases[] = {
	    {"insert at the cursor", 5, 0, 0, 8}, {"insert before it", 2, 0, 0, 8},
	    {"insert after it", 6, 0, 0, 5},      {"remove around it", -1, 3, 7, 3},
	    {"remove after it", -1, 6, 9, 5},     {"remove up to it", -1, 2, 5, 2},
	    {"remove from it", -1, 5, 7, 5},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.what);
		Fill("0123456789");
		nplace* cursor = Marker(140, 5);
		if (c.insertAt >= 0)
			Insert("abc", c.insertAt);
		else
			Remove(c.from, c.to);
		EXPECT_EQ(cursor->CalcPlace(), c.expected);
		// Each case needs a new tree. The framework calls TearDown once more after the test, so
		// the list and the root must be reset or the last case's objects would be freed twice.
		TearDown();
		fOwned.clear();
		fRoot = nullptr;
	}
}

TEST_F(TreeTest, FragileMarkersDieWithTheirCharacter)
{
	Fill("0123456789");
	// Kept out of fOwned, because the removal is expected to end this marker and TearDown must not
	// touch it afterwards.
	nplace* inside = new nplace(20);
	ASSERT_EQ(fRoot->Attach(inside, 5), 1);
	// Position 7 equals the excluded end of the removal, so this marker survives and moves back by
	// the three removed characters to 4.
	nplace* atEnd = Marker(20, 7);
	EXPECT_EQ(fRoot->Count(20, 0, 100), 2);
	Remove(4, 7);
	EXPECT_EQ(fRoot->Count(20, 0, 100), 1) << "the marker inside the range is gone";
	EXPECT_EQ(atEnd->CalcPlace(), 4);
}

TEST_F(TreeTest, CountExcludesBothEnds)
{
	Fill("a\nb\nc");
	// Line ends at 0, 2, 4 and 6.
	EXPECT_EQ(fRoot->Count(LINE_MARKER, 0, 6), 2);
	EXPECT_EQ(fRoot->Count(LINE_MARKER, -1, 7), 4);
	// Neighbouring line ends have none between them, and a reversed range counts as empty.
	EXPECT_EQ(fRoot->Count(LINE_MARKER, 2, 4), 0);
	EXPECT_EQ(fRoot->Count(LINE_MARKER, 4, 2), 0);
	EXPECT_EQ(fRoot->Count(LINE_MARKER, -5, -1), 0);
}

TEST_F(TreeTest, FindNextAndFindPrevIncludeTheirStart)
{
	std::string text;
	for (int i = 0; i < 40; i++)
		text += "abcd\n";
	Fill(text); // line ends at 0, 5, 10, ..., 200 and 201
	struct Case {
		int pos, n, next;
	};
	// The start itself counts as the first hit: from 5 the first line end is 5 and the second 10.
	// From 196 there are just 200 and 201, so asking for a third gives null.
	const Case nextCases[] = {{5, 1, 5},     {5, 2, 10},   {6, 1, 10}, {0, 3, 10},
	                          {196, 2, 201}, {196, 3, -1}, {-1, 1, 0}, {202, 1, -1}};
	for (const Case& c : nextCases) {
		nplace* found = fRoot->FindNext(LINE_MARKER, c.pos, c.n);
		EXPECT_EQ(found ? found->found : -1, c.next)
		    << "FindNext(10, " << c.pos << ", " << c.n << ")";
		if (found) {
			EXPECT_EQ(found->CalcPlace(), c.next);
		}
	}
	// The middle number is unused here. A start beyond the text finds the last line end at 201,
	// and one before it finds nothing.
	const Case prevCases[] = {{5, 0, 5}, {9, 0, 5},   {4, 0, 0},
	                          {0, 0, 0}, {-1, 0, -1}, {500, 0, 201}};
	for (const Case& c : prevCases) {
		nplace* found = fRoot->FindPrev(LINE_MARKER, c.pos);
		EXPECT_EQ(found ? found->found : -1, c.next) << "FindPrev(10, " << c.pos << ")";
	}
}

TEST_F(TreeTest, FetchWithANegativeStartFillsTheTail)
{
	Fill("abcdefghij");
	char buf[10];
	memset(buf, '.', sizeof(buf));
	// The text has 12 characters. Positions -3 to -1 do not exist, so the first three bytes of the
	// buffer stay as they were and the 7 copied characters start at buf + 3.
	EXPECT_EQ(fRoot->Fetch(buf, 10, -3), 7);
	EXPECT_EQ(std::string(buf, 10), "...\nabcdef");
	EXPECT_EQ(fRoot->Fetch(buf, 5, 12), 0);
	EXPECT_EQ(fRoot->Fetch(buf, 5, 10), 2);
	EXPECT_EQ(std::string(buf, 2), "j\n");
}

// At the small sizes and at the document's own: 96 and 15 split 97 characters
// into 48 and 49 and collapse 15.
TEST_F(TreeTest, LeavesSplitAboveTheSplitSize)
{
	for (int limit : {96, int(LEAF_SPLIT_SIZE)}) {
		SetLeafSizes(limit, limit * 5 / 32);
		int half = limit / 2;
		// A leaf above the limit is halved, and the halves again while they are too long. With a
		// limit of 96, 193 becomes 96 and 97, and the 97 becomes 48 and 49; 194 becomes twice 97
		// and so four leaves.
		const struct {
			int size;
			std::vector<int> sizes;
		} cases[] = {
		    {limit, {limit, 20}},
		    {limit + 1, {half, half + 1, 20}},
		    {2 * limit + 1, {limit, half, half + 1, 20}},
		    {2 * limit + 2, {half, half + 1, half, half + 1, 20}},
		};
		for (const auto& c : cases) {
			SCOPED_TRACE(c.size);
			ndata* leaf = Leaf(std::string(c.size, 'x').c_str());
			ntree* inner = Node(leaf, Leaf(std::string(20, 'y').c_str()));
			fRoot = Root(inner);
			// Balance gets the link below the root and does not reach the root itself, whose
			// totals must be refreshed by the Resize that follows.
			Balance(&fRoot->left, 0);
			fRoot->Resize();
			std::vector<ndata*> leaves;
			treecheck::Leaves(fRoot, leaves);
			std::vector<int> sizes;
			for (ndata* l : leaves)
				sizes.push_back(l->length);
			EXPECT_EQ(sizes, c.sizes);
			EXPECT_EQ(Text(fRoot), std::string(c.size, 'x') + std::string(20, 'y'));
			ExpectSound();
			FreeNodes(fRoot);
			fRoot = nullptr;
		}
	}
}

TEST_F(TreeTest, SmallSubtreesCollapseIntoOneLeaf)
{
	for (int limit : {96, int(LEAF_SPLIT_SIZE)}) {
		SetLeafSizes(limit, limit * 5 / 32);
		int merge = SubtreeMergeSize();
		std::string tail(merge + 5, 'z');
		// The two sizes sit on either side of the limit: a subtree of exactly merge characters
		// becomes one leaf, one character more keeps it a branch.
		for (int size : {merge, merge + 1}) {
			SCOPED_TRACE(size);
			std::string left(size / 2, 'a'), right(size - size / 2, 'b');
			// Three leaves on two levels, so the collapse has to gather text from a nested node in
			// the right order.
			ntree* inner = Node(Node(Leaf(left.substr(0, 3).c_str()), Leaf(left.substr(3).c_str())),
			                    Leaf(right.c_str()));
			fRoot = Root(inner, Leaf(tail.c_str()));
			Balance(&fRoot->left, 0);
			fRoot->Resize();
			EXPECT_EQ(Text(fRoot), left + right + tail);
			if (size == merge) {
				ASSERT_FALSE(fRoot->left->branch);
				EXPECT_EQ(fRoot->left->length, merge);
				ExpectSound();
			} else {
				EXPECT_TRUE(fRoot->left->branch);
			}
			FreeNodes(fRoot);
			fRoot = nullptr;
		}
	}
}

// A node whose right subtree holds b leaves and whose left holds a.
ntree* Lopsided(int a, int b)
{
	// Grows to the left: each pass puts the node so far beside one new leaf. A count of 1 gives a
	// bare leaf.
	auto chain = [](int leaves) -> nnode* {
		nnode* node = Leaf("0123456789abcdefghij");
		for (int i = 1; i < leaves; i++)
			node = Node(node, Leaf("0123456789abcdefghij"));
		return node;
	};
	return Node(chain(a), chain(b));
}

TEST_F(TreeTest, RotatesWhenOneSideHasMoreThanTwiceTheLeaves)
{
	struct Case {
		int a, b;
		bool rotates;
	};
	// The larger side must exceed twice the smaller. 2 and 4 stay, since 4 is not above 4, while 2
	// and 5 rotate.
	const Case cases[] = {{1, 3, true},  {3, 1, true},  {2, 4, false}, {1, 2, false},
	                      {2, 1, false}, {1, 1, false}, {2, 5, true}};
	for (const Case& c : cases) {
		SCOPED_TRACE(testing::Message() << c.a << " and " << c.b << " leaves");
		ntree* node = Lopsided(c.a, c.b);
		fRoot = Root(node, Leaf("tail"));
		Balance(&fRoot->left, 0);
		fRoot->Resize();
		// A rotation shows as another node standing in the root's left link.
		EXPECT_EQ(fRoot->left != node, c.rotates);
		ExpectSound();
		FreeNodes(fRoot);
		fRoot = nullptr;
	}
}

// A rotation whose new lower node then collapses: the risen node's leaf count
// must follow.
TEST_F(TreeTest, RisenNodeTotalsFollowACollapseBelowIt)
{
	ntree* small = Node(Leaf("cd"), Leaf("ef"));
	ntree* right = Node(small, Leaf("0123456789012345678901234567890123456789"));
	ntree* t = Node(Leaf("ab"), right); // leaf counts 1 and 3
	fRoot = Root(t, Leaf("tail"));
	// As 3 is more than twice 1, right rises and t sinks to hold ab, cd and ef. Those six
	// characters then collapse into one leaf, leaving right with two leaves instead of four.
	Balance(&fRoot->left, 0);
	fRoot->Resize();
	ASSERT_EQ(fRoot->left, right) << "the right child rose";
	EXPECT_EQ(right->leaves, 2);
	ExpectSound();
	EXPECT_EQ(Text(fRoot), "abcdef0123456789012345678901234567890123456789tail");
}

// A cursor moved by a removal to the end of its leaf, whose leaf is then
// merged into an emptied neighbour, stays in the tree and keeps moving.
TEST_F(TreeTest, CursorAtALeafEndSurvivesTheMerge)
{
	ntree* inner = Node(Leaf("abcdefgh"), Leaf("ijklmnop"));
	fRoot = Root(inner, Leaf("tail"));
	nplace* cursor = Marker(140, 6);
	// This takes fgh from the first leaf and the whole second leaf. The cursor falls from 6 to 5,
	// the end of the shortened leaf, where no character of that leaf stands.
	Remove(5, 16);
	EXPECT_EQ(Text(fRoot), "abcdetail");
	EXPECT_EQ(cursor->CalcPlace(), 5);
	ExpectSound();
	Insert("XY", 5);
	EXPECT_EQ(Text(fRoot), "abcdeXYtail");
	EXPECT_EQ(cursor->CalcPlace(), 7) << "typing at the cursor moves it";
	ExpectSound();
}

TEST_F(TreeTest, CursorPastTheLastCharacterGoesOntoIt)
{
	fRoot = Root(Node(Leaf("abcdefghijklmnopqrst"), Leaf("uvwxyz")));
	nplace* cursor = Marker(140, 22);
	// The cursor's whole leaf goes. Position 20 would now be one past the end, so the marker
	// settles on the last character at 19.
	Remove(20, 26);
	EXPECT_EQ(cursor->CalcPlace(), 19);
	ExpectSound();
	Remove(0, 20);
	EXPECT_EQ(cursor->CalcPlace(), -1) << "an empty tree has no place for it";
}

TEST_F(TreeTest, ShowListsChildLengthsAndMarkers)
{
	fRoot = Root(Node(Leaf("abcdefghijklmnop"), Leaf("qr")), Leaf("s"));
	Marker(140, 1);
	testing::internal::CaptureStdout();
	fRoot->Show(0);
	// The root's own length is not printed. Each level indents by one space, and a leaf's length
	// is followed by its number of markers.
	EXPECT_EQ(testing::internal::GetCapturedStdout(), " 18\n  16(+1)\n  2(+0)\n 1(+0)\n");
}

TEST_F(TreeTest, NewTreeCountsAfterManyEdits)
{
	std::string text;
	for (int i = 0; i < 500; i++)
		text += char('a' + i % 26);
	Fill(text);
	ExpectSound();
	EXPECT_EQ(Text(fRoot), "\n" + text + "\n");
	// At a split size of 96, five leaves hold at most 480 of the 502 characters, so a sixth is
	// needed.
	EXPECT_GT(fRoot->leaves, 5);
}

TEST(NodePoolTest, HandsOutDistinctFreshNodesToManyThreads)
{
	const int kThreads = 8, kEach = 300;
	// Sized before the threads start, so the outer vector never moves and each thread appends to
	// its own list without a lock.
	std::vector<std::vector<nnode*>> got(kThreads);
	std::vector<std::thread> threads;
	for (int t = 0; t < kThreads; t++) {
		threads.emplace_back([&got, t] {
			for (int i = 0; i < kEach; i++) {
				got[t].push_back(GetNT());
				got[t].push_back(GetND());
			}
		});
	}
	for (std::thread& thread : threads)
		thread.join();
	std::vector<nnode*> all;
	for (auto& nodes : got)
		all.insert(all.end(), nodes.begin(), nodes.end());
	// Sorting brings equal pointers together, so a node handed out twice among the 4800 would show
	// as a neighbouring pair.
	std::sort(all.begin(), all.end());
	EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end());
	for (nnode* node : all) {
		EXPECT_EQ(node->parent, nullptr);
		EXPECT_EQ(node->length, 0);
		// A fresh node counts as one leaf even when it is a branch without children.
		EXPECT_EQ(node->leaves, 1);
		if (node->branch)
			EXPECT_EQ(static_cast<ntree*>(node)->left, nullptr);
		else
			EXPECT_EQ(static_cast<ndata*>(node)->places->CountItems(), 0);
	}
	for (nnode* node : all)
		DropNode(node);
}

} // namespace
