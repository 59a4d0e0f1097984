// CList: growth, gap filling, removal, replacement and search.
#include <gtest/gtest.h>

#include "core/CList.h"

#include <vector>

namespace {

// Reads only indexes below CountItems(), so the spare slots between the count and the capacity
// never show up in a comparison.
std::vector<int> Items(const CList& list)
{
	std::vector<int> items;
	for (int i = 0; i < list.CountItems(); i++)
		items.push_back(list.Item(i));
	return items;
}

// Add takes the value first and the index second. An index equal to the count appends, and the
// count is read again for each value because every Add raises it.
void Append(CList& list, std::vector<int> values)
{
	for (int value : values)
		list.Add(value, list.CountItems());
}

TEST(CListTest, StartsEmptyWithCapacityFourWhateverTheHint)
{
	for (int hint : {0, 16, 100}) {
		CList list(hint);
		EXPECT_EQ(list.CountItems(), 0);
		EXPECT_EQ(list.Capacity(), 4);
	}
}

TEST(CListTest, KeepsTwoSlotsAheadOfAnAppend)
{
	struct Case {
		int before;
		int capacityAfter;
	};
	// The rows sit on both sides of each growth step: the capacity doubles once before + 2 reaches
	// it. Appending to 1 item gives 3 < 4 and stays at 4, while appending to 2 gives 4 and moves
	// to 8; likewise 5 and 6 around 8, and 13 and 14 around 16.
	const Case cases[] = {{0, 4}, {1, 4}, {2, 8}, {5, 8}, {6, 16}, {13, 16}, {14, 32}};
	for (const Case& c : cases) {
		CList list(0);
		for (int i = 0; i < c.before; i++)
			list.Add(i, i);
		list.Add(99, c.before);
		EXPECT_EQ(list.Capacity(), c.capacityAfter) << "appending to " << c.before << " items";
		EXPECT_GT(list.Capacity(), list.CountItems());
	}
}

TEST(CListTest, InsertsAtAnIndexAndFillsGapsWithZero)
{
	CList gap(0);
	// Index 5 on an empty list makes the count 6: slots 0 to 4 are filled with zero and the value
	// lands in slot 5.
	gap.Add(7, 5);
	EXPECT_EQ(Items(gap), (std::vector<int>{0, 0, 0, 0, 0, 7}));

	CList front(0);
	Append(front, {1, 2, 3});
	front.Add(9, 0);
	EXPECT_EQ(Items(front), (std::vector<int>{9, 1, 2, 3}));
	front.Add(8, 2);
	EXPECT_EQ(Items(front), (std::vector<int>{9, 1, 8, 2, 3}));

	// A negative index is ignored, and the count stays as it was.
	front.Add(5, -1);
	EXPECT_EQ(Items(front), (std::vector<int>{9, 1, 8, 2, 3}));
}

TEST(CListTest, RemovesOnlyIndexesInRange)
{
	CList list(0);
	Append(list, {1, 2, 3, 4});
	list.RemIndex(-1);
	// With four items, 4 is the first index past the end.
	list.RemIndex(4);
	EXPECT_EQ(Items(list), (std::vector<int>{1, 2, 3, 4}));
	list.RemIndex(1);
	EXPECT_EQ(Items(list), (std::vector<int>{1, 3, 4}));
	// The items have closed up after the first removal, so index 2 now holds 4, the last item.
	list.RemIndex(2);
	EXPECT_EQ(Items(list), (std::vector<int>{1, 3}));
	EXPECT_EQ(list.Capacity(), 8) << "the capacity never shrinks";
}

TEST(CListTest, SwapWithGrowsOrReplaces)
{
	CList empty(0);
	// Value first, then index, as in Add. Past the end it fills the gap with zeros; inside the
	// list it overwrites one slot and the count stays.
	empty.SwapWith(5, 3);
	EXPECT_EQ(Items(empty), (std::vector<int>{0, 0, 0, 5}));

	CList five(0);
	Append(five, {1, 2, 3, 4, 5});
	five.SwapWith(9, 3);
	EXPECT_EQ(Items(five), (std::vector<int>{1, 2, 3, 9, 5}));
	five.SwapWith(9, -1);
	EXPECT_EQ(Items(five), (std::vector<int>{1, 2, 3, 9, 5}));
}

TEST(CListTest, ReadsOutOfRangeAsZero)
{
	CList list(0);
	Append(list, {4, 5});
	// Index 2 lies within the capacity of 4 but past the two items, so it shows that reads are
	// limited by the count and not by the array.
	for (int index : {-1, 2, 100}) {
		EXPECT_EQ(list.Item(index), 0);
		EXPECT_EQ(list.ItemF(index), 0.0f);
		EXPECT_EQ(list.ItemV(index), nullptr);
	}
}

TEST(CListTest, HoldsIntegersFloatsAndPointersUnchanged)
{
	CList list(0);
	int anchor = 0;
	// A slot does not record what it holds, so the reader must pick the accessor that matches the
	// writer. The fractions would be lost if AddF converted to an integer: 1.5 would come back as
	// 1.
	list.Add(-123456789, 0);
	list.AddF(1.5f, 1);
	list.Add(&anchor, 2);
	list.AddF(-0.1f, 3);
	EXPECT_EQ(list.Item(0), -123456789);
	EXPECT_EQ(list.ItemF(1), 1.5f);
	EXPECT_EQ(list.ItemV(2), &anchor);
	EXPECT_EQ(list.ItemF(3), -0.1f);
	list.SwapWithF(2.25f, 0);
	EXPECT_EQ(list.ItemF(0), 2.25f);
}

TEST(CListTest, FindsTheFirstEqualSlot)
{
	CList list(0);
	// Both variables hold 0, so a search that compared the values pointed to, instead of the
	// addresses, would confuse them.
	int a = 0, b = 0;
	list.Add(&a, 0);
	list.Add(&b, 1);
	list.Add(&a, 2);
	EXPECT_EQ(list.IndexOf(&a), 0);
	EXPECT_EQ(list.IndexOf(&b), 1);
	int absent = 0;
	EXPECT_EQ(list.IndexOf(&absent), -1);
	// On a list, <= is a membership test and not an ordering.
	EXPECT_TRUE(list <= &b);
	EXPECT_FALSE(list <= &absent);

	CList numbers(0);
	Append(numbers, {3, -1, 3});
	EXPECT_EQ(numbers.IndexOf(3), 0);
	EXPECT_EQ(numbers.IndexOf(-1), 1);
	EXPECT_EQ(numbers.IndexOf(4), -1);
	EXPECT_TRUE(numbers <= -1);
	numbers.RemIndex(1);
	EXPECT_FALSE(numbers <= -1) << "removed slots are not searched";
}

TEST(CListTest, ResetKeepsTheArray)
{
	CList list(0);
	Append(list, {1, 2, 3, 4, 5, 6});
	int capacity = list.Capacity();
	list.Reset();
	EXPECT_EQ(list.CountItems(), 0);
	// Slot 0 held 1 before the reset; with a count of 0 it is out of range and reads as zero.
	EXPECT_EQ(list.Item(0), 0);
	Append(list, {7, 8});
	EXPECT_EQ(list.Capacity(), capacity);
	EXPECT_EQ(Items(list), (std::vector<int>{7, 8}));
}

TEST(CListTest, AssignmentCopiesTheItems)
{
	CList source(0), target(0);
	Append(source, {1, 2, 3, 4, 5, 6, 7});
	// The target starts with items of its own, so the assignment has to replace them and not
	// append.
	Append(target, {9, 9});
	target = source;
	EXPECT_EQ(Items(target), Items(source));
	source.SwapWith(0, 0);
	EXPECT_EQ(target.Item(0), 1) << "the copy has its own array";
}

} // namespace
