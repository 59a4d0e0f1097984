// Outline lists: the full list and the shown items through expanding,
// collapsing, adding, removing and sorting; subitem queries; the triangle
// and the indentation; clicks on the triangle and the arrow keys.
#include <OutlineListView.h>
#include <StringItem.h>

#include "ControlsFixture.h"

#include <string.h>

#include <functional>
#include <string>
#include <vector>

namespace {

typedef std::vector<std::string> Names;

// The cast is valid because these tests put nothing but BStringItem objects in the list. The text
// for nullptr lets a failed lookup show up in a string comparison instead of crashing.
const char* NameOf(const BListItem* item)
{
	return item != nullptr ? ((const BStringItem*)item)->Text() : "(none)";
}

int ByName(const BListItem* a, const BListItem* b)
{
	return strcmp(NameOf(a), NameOf(b));
}

int ByNameReversed(const BListItem* a, const BListItem* b)
{
	return -ByName(a, b);
}

// Shows where the triangle of a shown item goes.
class OutlineList : public BOutlineListView {
public:
	OutlineList()
	    : BOutlineListView(BRect(10, 10, 200, 280), "outline", B_SINGLE_SELECTION_LIST,
	                       B_FOLLOW_NONE)
	{
	}

	// Opens up the protected LatchRect. The index counts shown items, and the item's level decides
	// how far right the rectangle lies.
	BRect Latch(int32 index)
	{
		return LatchRect(ItemFrame(index), (int32)ItemAt(index)->OutlineLevel());
	}
};

class OutlineListViewTest : public ControlsFixture {
protected:
	// A        B        C
	//   A1       B1
	//     A1a
	//     A1b
	//   A2
	void SetUp() override
	{
		// The base fixture goes first, since Add needs what it sets up.
		ControlsFixture::SetUp();
		list = Add(new OutlineList);
		// Items are listed depth first, and the level alone makes the tree: an item belongs to the
		// nearest earlier one with a lower level. A1b, level 2 at index 3, thus belongs to A1,
		// level 1 at index 1.
		const std::vector<std::pair<const char*, uint32>> tree = {
		    {"A", 0}, {"A1", 1}, {"A1a", 2}, {"A1b", 2}, {"A2", 1}, {"B", 0}, {"B1", 1}, {"C", 0}};
		for (const auto& entry : tree)
			list->AddItem(Item(entry.first, entry.second));
		Locked([&] {
			list->SetTarget(recorder);
			list->SetSelectionMessage(new BMessage('sel!'));
		});
	}

	// Items taken out by a test are no longer the list's, so they are freed from removed. The rest
	// go from the end backwards, because removing an item takes its subitems along and their
	// pointers would be lost.
	void TearDown() override
	{
		Locked([&] {
			for (BListItem* item : removed)
				delete item;
			while (list->FullListCountItems() > 0)
				delete list->RemoveItem(list->FullListCountItems() - 1);
		});
		ControlsFixture::TearDown();
	}

	static BStringItem* Item(const char* name, uint32 level = 0)
	{
		return new BStringItem(name, level);
	}

	// Searches the full list, so items hidden under a collapsed one are found too. Names must be
	// unique for this to be reliable.
	BListItem* Find(const char* name)
	{
		for (int32 i = 0; i < list->FullListCountItems(); i++) {
			if (strcmp(NameOf(list->FullListItemAt(i)), name) == 0)
				return list->FullListItemAt(i);
		}
		return nullptr;
	}

	// Reads the list through the plain calls, which count shown items, while Full below uses the
	// calls that include hidden ones. Comparing the two tells a collapsed item from a removed one.
	Names Shown()
	{
		Names names;
		for (int32 i = 0; i < list->CountItems(); i++)
			names.push_back(NameOf(list->ItemAt(i)));
		return names;
	}

	Names Full()
	{
		Names names;
		for (int32 i = 0; i < list->FullListCountItems(); i++)
			names.push_back(NameOf(list->FullListItemAt(i)));
		return names;
	}

	// The window point of an item's row, at x from the row's left.
	BPoint RowPoint(int32 index, float x)
	{
		// Subtracting the window's corner turns a screen point into a window point, as the mouse
		// calls expect. The index counts shown items.
		BPoint point;
		Locked([&] {
			BRect frame = list->ItemFrame(index);
			point = list->ConvertToScreen(BPoint(frame.left + x, (frame.top + frame.bottom) / 2)) -
			        window->Frame().LeftTop();
		});
		return point;
	}

	// The window rectangle of an item's triangle.
	BRect Latch(int32 index)
	{
		BRect rect;
		Locked([&] {
			rect = list->ConvertToScreen(list->Latch(index));
			rect.OffsetBy(-window->Frame().LeftTop());
		});
		return rect;
	}

	// The box of the pixels in a window rectangle that differ from a colour.
	BRect Ink(BRect area, rgb_color background)
	{
		// Stays invalid when no pixel differs, which callers test with IsValid(). The flag keeps
		// this invalid start value out of the union.
		BRect ink;
		bool any = false;
		for (int32 y = (int32)area.top; y <= (int32)area.bottom; y++) {
			for (int32 x = (int32)area.left; x <= (int32)area.right; x++) {
				if (SameColor(Pixel(x, y), background))
					continue;
				ink = any ? ink | BRect(x, y, x, y) : BRect(x, y, x, y);
				any = true;
			}
		}
		return ink;
	}

	OutlineList* list = nullptr;
	// Items a test has taken out of the list and still has to free; TearDown deletes them.
	std::vector<BListItem*> removed;
};

struct ShowCase {
	const char* name;
	std::vector<std::pair<const char*, bool>> steps; // item, expand
	Names shown;
};

TEST_F(OutlineListViewTest, ExpandingAndCollapsingShowsTheItemsUnderExpandedItems)
{
	const Names all = {"A", "A1", "A1a", "A1b", "A2", "B", "B1", "C"};
	// In the fourth case A1 is collapsed first, then A is collapsed and expanded. A1 keeps its own
	// state, so A1a and A1b stay hidden and six of the eight items show.
	const std::vector<ShowCase> cases = {
	    {"everything expanded", {}, all},
	    {"a top item", {{"A", false}}, {"A", "B", "B1", "C"}},
	    {"an inner item", {{"A1", false}}, {"A", "A1", "A2", "B", "B1", "C"}},
	    {"inner state kept under a collapsed item",
	     {{"A1", false}, {"A", false}, {"A", true}},
	     {"A", "A1", "A2", "B", "B1", "C"}},
	    {"expanding under a collapsed item shows nothing yet",
	     {{"A", false}, {"A1", false}, {"A1", true}},
	     {"A", "B", "B1", "C"}},
	    {"two top items", {{"B", false}, {"A", false}}, {"A", "B", "C"}},
	    {"a leaf", {{"C", false}}, all},
	    {"collapsing twice",
	     {{"B", false}, {"B", false}},
	     {"A", "A1", "A1a", "A1b", "A2", "B", "C"}},
	};
	ShowAndSettle();
	for (const ShowCase& c : cases) {
		SCOPED_TRACE(c.name);
		Locked([&] {
			// Undoes the previous case, so the cases do not depend on their order.
			for (const char* name : {"A", "A1", "B", "C"})
				list->Expand(Find(name));
			for (const auto& step : c.steps) {
				if (step.second)
					list->Expand(Find(step.first));
				else
					list->Collapse(Find(step.first));
			}
			EXPECT_EQ(Shown(), c.shown);
			EXPECT_EQ(Full(), all) << "the full list keeps every item";
			for (const auto& step : c.steps) {
				// IsExpanded takes an index into the full list, which also works for an item that
				// is hidden at the moment.
				int32 index = list->FullListIndexOf(Find(step.first));
				EXPECT_EQ(list->IsExpanded(index), Find(step.first)->IsExpanded());
			}
			for (int32 i = 0; i < list->CountItems(); i++) {
				// Checks both numberings. With A collapsed, B is shown item 1 but still number 5
				// in the full list.
				EXPECT_EQ(list->IndexOf(list->ItemAt(i)), i);
				EXPECT_EQ(list->FullListIndexOf(list->ItemAt(i)),
				          (int32)(std::find(all.begin(), all.end(), NameOf(list->ItemAt(i))) -
				                  all.begin()));
			}
		});
	}
}

TEST_F(OutlineListViewTest, SubitemQueries)
{
	struct CountCase {
		const char* under;
		bool oneLevel;
		int32 count;
		Names items;
	};
	const std::vector<CountCase> cases = {
	    {"A", true, 2, {"A1", "A2"}},
	    {"A", false, 4, {"A1", "A1a", "A1b", "A2"}},
	    {"A1", true, 2, {"A1a", "A1b"}},
	    {"B", false, 1, {"B1"}},
	    {"C", false, 0, {}},
	    {nullptr, true, 3, {"A", "B", "C"}},
	    {nullptr, false, 8, {"A", "A1", "A1a", "A1b", "A2", "B", "B1", "C"}},
	};
	Locked([&] {
		list->Collapse(Find("A")); // queries see hidden items too
		for (const CountCase& c : cases) {
			SCOPED_TRACE(std::string(c.under != nullptr ? c.under : "(top)") +
			             (c.oneLevel ? " one level" : " all levels"));
			BListItem* under = c.under != nullptr ? Find(c.under) : nullptr;
			EXPECT_EQ(list->CountItemsUnder(under, c.oneLevel), c.count);
			Names at;
			// Counts up until nullptr, so an item too many fails the comparison just as a missing
			// one does.
			for (int32 i = 0; list->ItemUnderAt(under, c.oneLevel, i) != nullptr; i++)
				at.push_back(NameOf(list->ItemUnderAt(under, c.oneLevel, i)));
			EXPECT_EQ(at, c.items);
			Names each;
			// Answering nullptr keeps the walk going, so the callback sees each item under the
			// given one and the call itself ends with nullptr.
			EXPECT_EQ(list->EachItemUnder(
			              under, c.oneLevel,
			              [](BListItem* item, void* arg) -> BListItem* {
				              ((Names*)arg)->push_back(NameOf(item));
				              return nullptr;
			              },
			              &each),
			          nullptr);
			EXPECT_EQ(each, c.items);
		}
		BListItem* found = list->EachItemUnder(
		    nullptr, false,
		    [](BListItem* item, void*) -> BListItem* {
			    return strcmp(NameOf(item), "A1b") == 0 ? item : nullptr;
		    },
		    nullptr);
		EXPECT_STREQ(NameOf(found), "A1b") << "the walk stops at the item answered";

		const std::vector<std::pair<const char*, const char*>> supers = {
		    {"A", nullptr}, {"A1", "A"}, {"A1a", "A1"}, {"A1b", "A1"},
		    {"A2", "A"},    {"B1", "B"}, {"C", nullptr}};
		for (const auto& s : supers) {
			EXPECT_STREQ(NameOf(list->Superitem(Find(s.first))),
			             s.second != nullptr ? s.second : "(none)")
			    << s.first;
		}
		// An item that was not added has no superitem and no subitems, and asking about it is not
		// an error.
		BStringItem stranger("stranger");
		EXPECT_EQ(list->Superitem(&stranger), nullptr);
		EXPECT_FALSE(list->FullListHasItem(&stranger));
		EXPECT_TRUE(list->FullListHasItem(Find("A1a")));
		EXPECT_FALSE(list->HasItem(Find("A1a"))) << "hidden";
		EXPECT_EQ(list->CountItemsUnder(&stranger, false), 0);
		EXPECT_STREQ(NameOf(list->FullListFirstItem()), "A");
		EXPECT_STREQ(NameOf(list->FullListLastItem()), "C");
	});
}

TEST_F(OutlineListViewTest, AddingAndRemovingKeepTheTree)
{
	ShowAndSettle();
	Locked([&] {
		list->Collapse(Find("B"));
		// B is at index 5 of the full list, so its new first subitem lands at 6 and pushes B1 to
		// 7.
		BStringItem* b2 = Item("B2");
		EXPECT_TRUE(list->AddUnder(b2, Find("B")));
		EXPECT_EQ(b2->OutlineLevel(), 1u);
		EXPECT_EQ(list->FullListIndexOf(b2), 6) << "the first subitem of B";
		EXPECT_EQ(list->IndexOf(b2), -1) << "hidden under the collapsed B";
		list->Expand(Find("B"));
		EXPECT_EQ(Shown(), (Names{"A", "A1", "A1a", "A1b", "A2", "B", "B2", "B1", "C"}));
		// Under an item with subitems of its own, in front of them.
		BStringItem* a0 = Item("A0", 5);
		EXPECT_TRUE(list->AddUnder(a0, Find("A")));
		// AddUnder replaces the level 5 the item was made with by its superitem's level plus one.
		EXPECT_EQ(a0->OutlineLevel(), 1u);
		EXPECT_EQ(list->IndexOf(a0), 1);
		EXPECT_STREQ(NameOf(list->Superitem(Find("A1a"))), "A1") << "A1 keeps its subitems";
		// Only A comes before it, so index 1 means the same item in the shown and the full list.
		BListItem* removedA0 = list->RemoveItem(1);
		EXPECT_EQ(removedA0, a0);
		delete removedA0;
		// Without a superitem the item goes at the end of the top level.
		EXPECT_TRUE(list->AddUnder(Item("D", 3), nullptr));
		EXPECT_STREQ(NameOf(list->FullListLastItem()), "D");
		EXPECT_EQ(list->FullListLastItem()->OutlineLevel(), 3u) << "AddItem keeps the level";
		delete list->RemoveItem(list->FullListCountItems() - 1);

		// An item added by index with a level goes under the item before it.
		EXPECT_TRUE(list->AddItem(Item("A3", 1), 5));
		EXPECT_STREQ(NameOf(list->Superitem(Find("A3"))), "A");
		EXPECT_EQ(list->IndexOf(Find("A3")), 5);
		EXPECT_FALSE(list->AddItem(Find("A3"), 0)) << "an item is in the list once";
		BStringItem outsider("outsider"), lost("lost");
		// The call must not take the item when the superitem is not in the list: lost lives on the
		// stack and TearDown deletes what the list holds.
		EXPECT_FALSE(list->AddUnder(&lost, &outsider));
		EXPECT_FALSE(list->AddUnder(nullptr, Find("A")));

		// Removing an item takes its subitems along, shown or not.
		list->Collapse(Find("A1"));
		// The pointers are fetched before the removal. RemoveItem answers A1 alone, and Find
		// cannot reach the subitems once they have left the list.
		BListItem* a1 = Find("A1");
		BListItem* a1a = Find("A1a");
		BListItem* a1b = Find("A1b");
		EXPECT_EQ(list->RemoveItem(1), a1);
		removed = {a1, a1a, a1b};
		EXPECT_EQ(Full(), (Names{"A", "A2", "A3", "B", "B2", "B1", "C"}));
		EXPECT_EQ(Shown(), (Names{"A", "A2", "A3", "B", "B2", "B1", "C"}));

		// A removed selection is no selection.
		list->Select(list->IndexOf(Find("B1")));
		BListItem* b1 = Find("B1");
		EXPECT_TRUE(list->RemoveItem(b1));
		removed.push_back(b1);
		EXPECT_EQ(list->CurrentSelection(), -1);
		EXPECT_EQ(list->FullListCurrentSelection(), -1);

		// Several items from an index, with the subitems of each.
		BListItem* b = Find("B");
		BListItem* b2item = Find("B2");
		// The count of 1 covers B itself; B2 comes along as its subitem.
		EXPECT_TRUE(list->RemoveItems(list->FullListIndexOf(b), 1));
		removed.push_back(b);
		removed.push_back(b2item);
		EXPECT_EQ(Full(), (Names{"A", "A2", "A3", "C"}));
		// Four items are left, so two from index 3 would run past the end. The whole request is
		// refused and C stays.
		EXPECT_FALSE(list->RemoveItems(3, 2));
		EXPECT_EQ(list->RemoveItem(99), nullptr);

		// A collapsed item put in front of deeper ones takes them under it.
		EXPECT_TRUE(list->AddItem(new BStringItem("Top", 0, false), 1));
		EXPECT_EQ(Full(), (Names{"A", "Top", "A2", "A3", "C"}));
		EXPECT_EQ(Shown(), (Names{"A", "Top", "C"}));
		EXPECT_STREQ(NameOf(list->Superitem(Find("A3"))), "Top");
		EXPECT_EQ(list->CountItemsUnder(Find("A"), false), 0);
		list->Expand(Find("Top"));
		EXPECT_EQ(Shown(), (Names{"A", "Top", "A2", "A3", "C"}));
	});
}

TEST_F(OutlineListViewTest, SortingKeepsSubitemsUnderTheirItems)
{
	struct SortCase {
		const char* name;
		std::function<void(BOutlineListView*, BListItem* a)> sort;
		Names full;
	};
	// Items are compared with others under the same superitem, so B1 stays behind B even in
	// reverse order. With one level, the items under A1 keep their order; with every level, they
	// are reversed as well.
	const std::vector<SortCase> cases = {
	    {"whole list reversed",
	     [](BOutlineListView* l, BListItem*) { l->FullListSortItems(ByNameReversed); },
	     {"C", "B", "B1", "A", "A2", "A1", "A1b", "A1a"}},
	    {"under A, one level",
	     [](BOutlineListView* l, BListItem* a) { l->SortItemsUnder(a, true, ByNameReversed); },
	     {"A", "A2", "A1", "A1a", "A1b", "B", "B1", "C"}},
	    {"under A, every level",
	     [](BOutlineListView* l, BListItem* a) { l->SortItemsUnder(a, false, ByNameReversed); },
	     {"A", "A2", "A1", "A1b", "A1a", "B", "B1", "C"}},
	    {"top level only",
	     [](BOutlineListView* l, BListItem*) { l->SortItemsUnder(nullptr, true, ByNameReversed); },
	     {"C", "B", "B1", "A", "A1", "A1a", "A1b", "A2"}},
	};
	ShowAndSettle();
	for (const SortCase& c : cases) {
		SCOPED_TRACE(c.name);
		Locked([&] {
			// Restores the starting order, since each case leaves the list sorted its own way.
			list->FullListSortItems(ByName);
			list->Collapse(Find("B"));
			// The selection is tied to the item and not to the row, so it has to survive the move.
			list->Select(list->IndexOf(Find("A1b")));
			c.sort(list, Find("A"));
			EXPECT_EQ(Full(), c.full);
			Names shown;
			for (const std::string& name : c.full) {
				if (name != "B1")
					shown.push_back(name);
			}
			EXPECT_EQ(Shown(), shown) << "B stays collapsed";
			EXPECT_STREQ(NameOf(list->ItemAt(list->CurrentSelection())), "A1b")
			    << "the selection follows its item";
			list->Expand(Find("B"));
		});
	}
}

TEST_F(OutlineListViewTest, CollapsingMovesAHiddenSelectionToTheCollapsedItem)
{
	ShowAndSettle();
	Locked([&] { list->Select(list->IndexOf(Find("A1a"))); });
	Settle();
	Locked([&] {
		list->Collapse(Find("A"));
		// A1a is hidden now, and the selection moves up to A, the item that was collapsed.
		EXPECT_EQ(list->CurrentSelection(), 0);
		EXPECT_EQ(list->FullListCurrentSelection(), 0);
		EXPECT_FALSE(Find("A1a")->IsSelected());
		list->Select(list->IndexOf(Find("B1")));
		// B1 is shown item 2 while A is collapsed, but number 6 in the full list.
		EXPECT_EQ(list->FullListCurrentSelection(), 6);
	});
	Settle();
	// One message each for selecting A1a, for the move to A and for selecting B1.
	EXPECT_EQ(Received('sel!').size(), 3u);
}

TEST_F(OutlineListViewTest, ClickingTheTriangleExpandsAndCollapses)
{
	ShowAndSettle();
	// Measured once and used again below, because collapsing A does not move its own row.
	BRect latch = Latch(0);
	Click(BPoint((latch.left + latch.right) / 2, (latch.top + latch.bottom) / 2));
	Locked([&] {
		EXPECT_EQ(Shown(), (Names{"A", "B", "B1", "C"}));
		EXPECT_EQ(list->CurrentSelection(), -1) << "the triangle does not select";
	});
	Click(BPoint((latch.left + latch.right) / 2, (latch.top + latch.bottom) / 2));
	Locked([&] { EXPECT_EQ(Shown().size(), 8u); });
	// Beside the triangle the click selects as in any list.
	Click(RowPoint(5, latch.Width() * 2 + 10));
	// With everything expanded, row 5 is B.
	Locked([&] {
		EXPECT_EQ(list->CurrentSelection(), 5);
		EXPECT_EQ(Shown().size(), 8u);
	});
	// The button going up off the triangle changes nothing.
	BPoint centre((latch.left + latch.right) / 2, (latch.top + latch.bottom) / 2);
	Mouse(B_MOUSE_DOWN, centre, B_PRIMARY_MOUSE_BUTTON, 1, 0);
	Settle();
	Locked([&] { EXPECT_EQ(Shown().size(), 8u) << "nothing before the button goes up"; });
	// The pointer leaves the triangle with the button held, and the release 60 pixels to the right
	// must not count as a click on it.
	Mouse(B_MOUSE_MOVED, centre + BPoint(60, 0), B_PRIMARY_MOUSE_BUTTON, 0, 0);
	Mouse(B_MOUSE_UP, centre + BPoint(60, 0), 0, 0, 0);
	Settle();
	Locked([&] {
		EXPECT_EQ(Shown().size(), 8u);
		EXPECT_EQ(list->CurrentSelection(), 5) << "nor does it select";
	});
	// A leaf has no triangle to click.
	BRect leafLatch = Latch(7);
	Click(BPoint((leafLatch.left + leafLatch.right) / 2, (leafLatch.top + leafLatch.bottom) / 2));
	Locked([&] { EXPECT_EQ(list->CurrentSelection(), 7); });
}

TEST_F(OutlineListViewTest, LeftAndRightArrowsCollapseExpandAndMoveAlongTheTree)
{
	ShowAndSettle();
	Click(RowPoint(1, 60)); // A1
	const char left[] = {B_LEFT_ARROW, 0}, right[] = {B_RIGHT_ARROW, 0};
	struct KeyCase {
		const char* key;
		const char* selected;
		size_t shown;
	};
	// Each step starts from the state the previous one left, so the order matters. Collapsing A1
	// hides two of the eight items; collapsing A then leaves A, B, B1 and C. Expanding A again
	// shows six, because A1 is still collapsed.
	const std::vector<KeyCase> steps = {
	    {left, "A1", 6},                      // collapses A1
	    {left, "A", 6},                       // up to A
	    {left, "A", 4},                       // collapses A
	    {left, "A", 4},                       // nothing above A
	    {right, "A", 6},                      // expands A (A1 stays collapsed)
	    {right, "A1", 6},                     // down to A1
	    {right, "A1", 8},                     // expands A1
	    {right, "A1a", 8}, {right, "A1a", 8}, // a leaf stays
	};
	for (size_t i = 0; i < steps.size(); i++) {
		SCOPED_TRACE("step " + std::to_string(i));
		Key(steps[i].key);
		Locked([&] {
			EXPECT_STREQ(NameOf(list->ItemAt(list->CurrentSelection())), steps[i].selected);
			EXPECT_EQ(Shown().size(), steps[i].shown);
		});
	}
}

TEST_F(OutlineListViewTest, ItemsAreIndentedByLevelBehindTheirTriangles)
{
	ShowAndSettle();
	rgb_color back = ui_color(B_LIST_BACKGROUND_COLOR);
	BRect latch = Latch(0);
	// The indentation of one level: the triangle's width counted in pixels, with both edges
	// included.
	float step = latch.Width() + 1;
	// Text starts after the triangles of its level.
	for (int32 index : {0, 1, 2}) {
		SCOPED_TRACE(index);
		BRect row = Latch(index);
		row.left = latch.left;
		row.right = latch.left + 200;
		// Leaves out the first and last pixel lines of the row.
		BRect ink = Ink(row.InsetByCopy(0, 1), back);
		ASSERT_TRUE(ink.IsValid());
		// Rows 0, 1 and 2 are A, A1 and A1a, whose levels equal their indexes, so the index can
		// stand in for the level. The text of A1a should start three steps in.
		float textStart = latch.left + step * (index + 1);
		BRect text = Ink(BRect(textStart, row.top + 1, row.right, row.bottom - 1), back);
		ASSERT_TRUE(text.IsValid());
		if (index == 2) {
			EXPECT_GE(ink.left, textStart) << "a leaf has no triangle";
		} else {
			// The triangle is looked for in the item's own rectangle, and nothing in the row may
			// be drawn to the left of it.
			BRect own = Latch(index);
			BRect triangle = Ink(own, back);
			ASSERT_TRUE(triangle.IsValid());
			EXPECT_GT(triangle.Width(), triangle.Height()) << "expanded: pointing down";
			EXPECT_GE(ink.left, own.left);
		}
	}
	Locked([&] { list->Collapse(Find("A")); });
	Settle();
	BRect triangle = Ink(Latch(0), back);
	ASSERT_TRUE(triangle.IsValid());
	EXPECT_GT(triangle.Height(), triangle.Width()) << "collapsed: pointing right";
	// Without its last subitem an item loses its triangle.
	Locked([&] {
		BListItem* b1 = Find("B1");
		list->RemoveItem(b1);
		removed.push_back(b1);
	});
	Settle();
	// With A collapsed and B1 gone, the shown items are A, B and C, so row 1 is B. Its triangle's
	// place must hold nothing but background.
	EXPECT_FALSE(Ink(Latch(1), back).IsValid());
}

} // namespace
