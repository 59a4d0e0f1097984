// List views: selection by mouse and keys in single and multiple lists, the
// selection and invocation messages, item bookkeeping and frames.
#include <ListView.h>
#include <ScrollView.h>
#include <StringItem.h>

#include "ControlsFixture.h"

#include <string>

namespace {

class ListViewTest : public ControlsFixture {
protected:
	// Creates the list with numbered items and directs both of its messages to the recorder, where
	// Received() finds them by their code. Call it before ShowAndSettle().
	void Build(list_view_type type, int32 count = 20)
	{
		list = Add(new BListView(BRect(10, 10, 150, 250), "list", type, B_FOLLOW_NONE));
		for (int32 i = 0; i < count; i++)
			list->AddItem(new BStringItem(("item " + std::to_string(i)).c_str()));
		Locked([&] {
			list->SetTarget(recorder);
			list->SetSelectionMessage(new BMessage('sel!'));
			list->SetInvocationMessage(new BMessage('inv!'));
		});
	}

	void TearDown() override
	{
		// The list does not delete its items, so they are removed and deleted here while the list
		// still exists. The pointer is null if a test never called Build().
		if (list != nullptr) {
			Locked([&] {
				// Index 0 is removed until the list is empty, as the remaining items move up each
				// time. The cast picks the overload that takes an index, since a plain 0 could
				// also be a null item pointer.
				while (list->CountItems() > 0)
					delete list->RemoveItem((int32)0);
			});
		}
		ControlsFixture::TearDown();
	}

	// Window point in the middle of an item.
	BPoint ItemPoint(int32 index)
	{
		BPoint point;
		Locked([&] {
			BRect frame = list->ItemFrame(index);
			// Going through screen coordinates accounts for scrolling and for parent views, so the
			// point also holds when the list sits inside another view.
			point = list->ConvertToScreen(BPoint(frame.left + 20, (frame.top + frame.bottom) / 2)) -
			        window->Frame().LeftTop();
		});
		return point;
	}

	std::vector<int32> Selected()
	{
		std::vector<int32> result;
		Locked([&] {
			// CurrentSelection(i) gives the index of the i-th selected item and a negative value
			// past the last one, which ends the loop.
			for (int32 i = 0; list->CurrentSelection(i) >= 0; i++)
				result.push_back(list->CurrentSelection(i));
		});
		return result;
	}

	static std::vector<int32> Indexes(const BMessage& message)
	{
		std::vector<int32> result;
		int32 index;
		// A message carries one "index" entry per selected item, so the entries are read until one
		// is missing.
		for (int32 i = 0; message.FindInt32("index", i, &index) == B_OK; i++)
			result.push_back(index);
		return result;
	}

	BListView* list = nullptr;
};

TEST_F(ListViewTest, ClicksSelectInASingleSelectionList)
{
	Build(B_SINGLE_SELECTION_LIST);
	ShowAndSettle();
	Click(ItemPoint(2));
	EXPECT_EQ(Selected(), std::vector<int32>{2});
	Click(ItemPoint(4), 1, B_SHIFT_KEY);
	EXPECT_EQ(Selected(), std::vector<int32>{4}) << "one item only, whatever the keys";
	Click(ItemPoint(4));
	// Received() returns what has arrived since the start of the test, so the counts in these
	// tests add up.
	std::vector<BMessage> selections = Received('sel!');
	ASSERT_EQ(selections.size(), 2u) << "clicking the selected item changes nothing";
	EXPECT_EQ(Indexes(selections[0]), std::vector<int32>{2});
	EXPECT_EQ(Indexes(selections[1]), std::vector<int32>{4});
	void* source = NULL;
	selections[1].FindPointer("source", &source);
	EXPECT_EQ(source, (void*)list);
	EXPECT_TRUE(Received('inv!').empty());
	Locked([&] {
		EXPECT_TRUE(list->IsItemSelected(4));
		EXPECT_TRUE(list->ItemAt(4)->IsSelected());
		EXPECT_FALSE(list->ItemAt(2)->IsSelected());
		EXPECT_TRUE(list->IsFocus()) << "a click focuses the list";
	});
}

TEST_F(ListViewTest, ShiftAndCommandClicksInAMultipleSelectionList)
{
	Build(B_MULTIPLE_SELECTION_LIST);
	ShowAndSettle();
	Click(ItemPoint(1));
	Click(ItemPoint(4), 1, B_SHIFT_KEY);
	EXPECT_EQ(Selected(), (std::vector<int32>{1, 2, 3, 4}));
	// Command toggles one item and leaves the others alone: 3 is taken out of 1 to 4, then 6 is
	// added.
	Click(ItemPoint(3), 1, B_COMMAND_KEY);
	EXPECT_EQ(Selected(), (std::vector<int32>{1, 2, 4}));
	Click(ItemPoint(6), 1, B_COMMAND_KEY);
	EXPECT_EQ(Selected(), (std::vector<int32>{1, 2, 4, 6}));
	Click(ItemPoint(0));
	EXPECT_EQ(Selected(), std::vector<int32>{0}) << "a plain click starts again";

	Click(ItemPoint(5), 1, B_COMMAND_KEY);
	// Enter invokes the selection as a whole, so a single message names both 0 and 5.
	Key("\n");
	std::vector<BMessage> invoked = Received('inv!');
	ASSERT_EQ(invoked.size(), 1u);
	EXPECT_EQ(Indexes(invoked[0]), (std::vector<int32>{0, 5}));

	// Shift with the arrows grows and shrinks the range from the anchor.
	Click(ItemPoint(2));
	// The byte 0x1f is the Down key and 0x1e is Up. From anchor 2, two steps down give 2 to 4 and
	// one step up gives 2 to 3. Two more steps up bring the moving end past the anchor to 1, which
	// selects 1 and 2.
	Key("\x1f", B_SHIFT_KEY);
	Key("\x1f", B_SHIFT_KEY);
	EXPECT_EQ(Selected(), (std::vector<int32>{2, 3, 4}));
	Key("\x1e", B_SHIFT_KEY);
	EXPECT_EQ(Selected(), (std::vector<int32>{2, 3}));
	Key("\x1e", B_SHIFT_KEY);
	Key("\x1e", B_SHIFT_KEY);
	EXPECT_EQ(Selected(), (std::vector<int32>{1, 2}));
	// The plain key starts from the moving end, which is at 1, and so lands on 2.
	Key("\x1f");
	EXPECT_EQ(Selected(), std::vector<int32>{2}) << "without Shift one item again";
}

TEST_F(ListViewTest, DoubleClickAndEnterInvoke)
{
	Build(B_SINGLE_SELECTION_LIST);
	ShowAndSettle();
	Click(ItemPoint(3));
	// The 2 marks this press as the second of a double click. Only that press invokes, so one
	// message is expected.
	Click(ItemPoint(3), 2);
	std::vector<BMessage> invoked = Received('inv!');
	ASSERT_EQ(invoked.size(), 1u);
	EXPECT_EQ(Indexes(invoked[0]), std::vector<int32>{3});
	int64 when = 0;
	EXPECT_EQ(invoked[0].FindInt64("when", &when), B_OK);

	Click(ItemPoint(5));
	// The first click went to item 5, so this second press on item 6 does not invoke. Enter
	// afterwards still does.
	Click(ItemPoint(6), 2);
	EXPECT_EQ(Received('inv!').size(), 1u) << "two clicks on different items";
	Key("\n");
	EXPECT_EQ(Received('inv!').size(), 2u);
}

TEST_F(ListViewTest, ArrowKeysMoveTheSelectionAndScrollIt)
{
	Build(B_SINGLE_SELECTION_LIST, 30);
	BScrollView* scroll = nullptr;
	Locked([&] {
		// A view can have one parent only, so the list must leave the window before the scroll
		// view takes it in.
		list->RemoveSelf();
		scroll = new BScrollView("scroll", list, B_FOLLOW_NONE, 0, false, true);
		window->AddChild(scroll);
	});
	ShowAndSettle();
	// Keys go to the view that has the focus, and no click has given it to the list here.
	Locked([&] { list->MakeFocus(true); });
	Key("\x1f");
	EXPECT_EQ(Selected(), std::vector<int32>{0}) << "Down with nothing selected takes the first";
	Key("\x1f");
	Key("\x1f");
	EXPECT_EQ(Selected(), std::vector<int32>{2});
	Key("\x1e");
	EXPECT_EQ(Selected(), std::vector<int32>{1});
	Key("\x1e");
	Key("\x1e");
	EXPECT_EQ(Selected(), std::vector<int32>{0}) << "Up stops at the first";
	// The selection went 0, 1, 2, 1, 0, which makes five changes; the last Up found the first item
	// already selected and sent nothing.
	EXPECT_EQ(Received('sel!').size(), 5u) << "one message per change";

	// The byte 0x04 is the End key, and 0x01 further down is Home.
	Key("\x04");
	EXPECT_EQ(Selected(), std::vector<int32>{29});
	Locked([&] {
		BRect frame = list->ItemFrame(29);
		EXPECT_TRUE(list->Bounds().Contains(frame)) << "the selection is scrolled into view";
		EXPECT_EQ(scroll->ScrollBar(B_VERTICAL)->Value(), list->Bounds().top);
		EXPECT_TRUE(scroll->IsBorderHighlighted());
	});
	Key("\x01");
	Locked([&] { EXPECT_EQ(list->Bounds().top, 0); });
}

TEST_F(ListViewTest, ItemsFramesAndSelectionBookkeeping)
{
	Build(B_MULTIPLE_SELECTION_LIST, 5);
	ShowAndSettle();
	Locked([&] {
		float top = 0;
		for (int32 i = 0; i < list->CountItems(); i++) {
			BRect frame = list->ItemFrame(i);
			EXPECT_EQ(frame.top, top);
			// The edges of a frame are inclusive, so BRect::Height() is one less than the item's
			// height, and the next item starts at bottom + 1.
			EXPECT_EQ(frame.Height() + 1, list->ItemAt(i)->Height());
			EXPECT_GT(list->ItemAt(i)->Height(), 0) << "the list updated its items";
			EXPECT_EQ(list->IndexOf(BPoint(3, frame.top + 1)), i);
			top = frame.bottom + 1;
		}
		EXPECT_EQ(list->IndexOf(BPoint(3, top + 50)), -1);
		EXPECT_EQ(list->ItemFrame(99), BRect());

		list->Select(1);
		list->Select(3, true);
		BListItem* inserted = new BStringItem("new");
		// Inserting at 0 moves the selected items 1 and 3 to 2 and 4.
		list->AddItem(inserted, 0);
		EXPECT_EQ(list->CurrentSelection(0), 2) << "selection indexes follow insertions";
		EXPECT_EQ(list->CurrentSelection(1), 4);
		EXPECT_EQ(list->IndexOf(inserted), 0);
		EXPECT_TRUE(list->HasItem(inserted));
	});
	// Messages from the selections above must arrive before they are counted, or they would be
	// mistaken for the effect of the removal.
	Settle();
	size_t before = Received('sel!').size();
	Locked([&] {
		// Item 2 is selected, so it leaves the selection, and the other selected item moves from 4
		// to 3.
		delete list->RemoveItem(2);
		EXPECT_EQ(list->CurrentSelection(0), 3);
		EXPECT_EQ(list->CurrentSelection(1), -1);
		EXPECT_EQ(list->CountItems(), 5);
	});
	Settle();
	EXPECT_EQ(Received('sel!').size(), before + 1)
	    << "removing a selected item changes the selection";
	Locked([&] {
		list->DeselectAll();
		EXPECT_EQ(list->CurrentSelection(), -1);
		// Passing false replaces the selection with the range 0 to 4, which is the whole list of
		// five.
		list->Select(0, 4, false);
		EXPECT_EQ(list->CurrentSelection(4), 4);
		list->DeselectExcept(1, 2);
		EXPECT_EQ(list->CurrentSelection(0), 1);
		EXPECT_EQ(list->CurrentSelection(1), 2);
		EXPECT_EQ(list->CurrentSelection(2), -1);
		list->SetListType(B_SINGLE_SELECTION_LIST);
		EXPECT_EQ(list->CurrentSelection(1), -1) << "a single list keeps one";
		BListItem* first = list->ItemAt(0);
		// Item 1 is the one still selected. The selection belongs to the item, so the swap brings
		// it to index 0.
		EXPECT_TRUE(list->SwapItems(0, 1));
		EXPECT_EQ(list->ItemAt(1), first);
		EXPECT_EQ(list->CurrentSelection(0), 0) << "the selected item moved with the swap";
		while (list->CountItems() > 0)
			delete list->RemoveItem((int32)0);
		EXPECT_TRUE(list->IsEmpty());
		EXPECT_EQ(list->CurrentSelection(), -1);
		EXPECT_EQ(list->RemoveItem((int32)0), nullptr);
	});
}

TEST_F(ListViewTest, SelectedItemsAreDrawnHighlighted)
{
	Build(B_SINGLE_SELECTION_LIST, 3);
	ShowAndSettle();
	// The offset of 100 moves the point past the short label, so the pixel shows the row's
	// background and not text.
	BPoint selected = ItemPoint(1) + BPoint(100, 0);
	BPoint plain = ItemPoint(2) + BPoint(100, 0);
	Locked([&] { list->Select(1); });
	Settle();
	EXPECT_TRUE(HasColor(Pixel((int32)selected.x, (int32)selected.y),
	                     ui_color(B_LIST_SELECTED_BACKGROUND_COLOR)));
	EXPECT_TRUE(HasColor(Pixel((int32)plain.x, (int32)plain.y), ui_color(B_LIST_BACKGROUND_COLOR)));
	Locked([&] { list->Select(2); });
	// The redraw has to finish before the pixel is read. The row that lost the selection must be
	// repainted as well as the new one.
	Settle();
	EXPECT_TRUE(
	    HasColor(Pixel((int32)selected.x, (int32)selected.y), ui_color(B_LIST_BACKGROUND_COLOR)));
}

} // namespace
