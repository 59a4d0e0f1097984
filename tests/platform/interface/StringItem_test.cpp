// List items: their state, their size from a font, drawing and archiving.
#include <Bitmap.h>
#include <Font.h>
#include <InterfaceDefs.h>
#include <Message.h>
#include <StringItem.h>
#include <View.h>

#include "WindowFixture.h"

#include <memory>
#include <string.h>

namespace {

TEST(ListItemTest, StateOfANewItemAndItsChanges)
{
	BStringItem item("word");
	EXPECT_STREQ(item.Text(), "word");
	EXPECT_EQ(item.OutlineLevel(), 0u);
	EXPECT_TRUE(item.IsExpanded());
	EXPECT_FALSE(item.IsSelected());
	EXPECT_TRUE(item.IsEnabled());
	// An item has no size until Update measures it with a font or a setter gives it one.
	EXPECT_EQ(item.Width(), 0);
	EXPECT_EQ(item.Height(), 0);

	item.Select();
	EXPECT_TRUE(item.IsSelected());
	item.Deselect();
	EXPECT_FALSE(item.IsSelected());
	item.SetEnabled(false);
	EXPECT_FALSE(item.IsEnabled());
	item.SetExpanded(false);
	EXPECT_FALSE(item.IsExpanded());
	item.SetOutlineLevel(2);
	EXPECT_EQ(item.OutlineLevel(), 2u);
	item.SetWidth(120);
	item.SetHeight(16);
	EXPECT_EQ(item.Width(), 120);
	EXPECT_EQ(item.Height(), 16);

	BStringItem nested("sub", 3, false);
	EXPECT_EQ(nested.OutlineLevel(), 3u);
	EXPECT_FALSE(nested.IsExpanded());
}

TEST(ListItemTest, KeepsItsOwnCopyOfTheText)
{
	char text[] = "original";
	BStringItem item(text);
	// Both words have eight characters, so the copy fits the array exactly. The item must not see
	// the change.
	strcpy(text, "changed!");
	EXPECT_STREQ(item.Text(), "original");
	item.SetText("other");
	EXPECT_STREQ(item.Text(), "other");
	// NULL text stays NULL and does not turn into an empty string, both here and in the
	// constructor.
	item.SetText(NULL);
	EXPECT_EQ(item.Text(), nullptr);
	// The cast selects the constructor that takes text, as a bare NULL does not say which pointer
	// type is meant.
	BStringItem empty((const char*)NULL);
	EXPECT_EQ(empty.Text(), nullptr);
}

TEST(ListItemTest, ArchiveKeepsTextAndState)
{
	BStringItem item("label", 1, false);
	item.Select();
	item.SetEnabled(false);
	BMessage archive;
	ASSERT_EQ(item.Archive(&archive), B_OK);
	// Instantiate hands over a new object as a BArchivable, so the unique_ptr owns it and the cast
	// below only looks at it.
	std::unique_ptr<BArchivable> copy(BStringItem::Instantiate(&archive));
	BStringItem* restored = dynamic_cast<BStringItem*>(copy.get());
	ASSERT_NE(restored, nullptr);
	EXPECT_STREQ(restored->Text(), "label");
	EXPECT_EQ(restored->OutlineLevel(), 1u);
	EXPECT_FALSE(restored->IsExpanded());
	EXPECT_TRUE(restored->IsSelected());
	EXPECT_FALSE(restored->IsEnabled());

	// A message that holds no archived item must give NULL, not a half-filled item.
	BMessage other('othr');
	EXPECT_EQ(BStringItem::Instantiate(&other), nullptr);
}

// A bitmap with a view to draw items into.
class ItemDrawingTest : public testing::Test {
protected:
	void SetUp() override
	{
		// Comes before the bitmap and the view, so that they are made on the headless display.
		kit::test::UseHeadless();
		// The last argument lets the bitmap take child views, which is what makes drawing into it
		// possible. It is 160 by 40 pixels.
		bitmap.reset(new BBitmap(BRect(0, 0, 159, 39), B_RGB32, true));
		view = new BView(bitmap->Bounds(), "items", 0, 0);
		// The lock is held until TearDown, so the test bodies draw and read without locking.
		ASSERT_TRUE(bitmap->Lock());
		bitmap->AddChild(view);
		view->SetFont(be_plain_font);
		view->SetViewColor(kWhite);
		// White stays the high colour after the fill; a test that wants visible text must set
		// another one.
		view->SetHighColor(kWhite);
		view->FillRect(view->Bounds());
	}

	void TearDown() override
	{
		// Detaching the view first takes it back from the bitmap, so deleting it here does not
		// leave the bitmap with a dead child. It needs the lock still held.
		bitmap->RemoveChild(view);
		bitmap->Unlock();
		delete view;
	}

	// Pixels of row range [top, bottom] that are not of colour.
	int32 PixelsNotOf(rgb_color colour, float top, float bottom)
	{
		// Drawing may still be queued; without the sync the count could see old pixels.
		view->Sync();
		int32 count = 0;
		for (int32 y = (int32)top; y <= (int32)bottom; y++) {
			for (int32 x = 0; x < 160; x++) {
				if (!SameColor(kit::test::PixelAt(bitmap.get(), x, y), colour))
					count++;
			}
		}
		return count;
	}

	const rgb_color kWhite = {255, 255, 255, 255};
	std::unique_ptr<BBitmap> bitmap;
	BView* view = nullptr;
};

TEST_F(ItemDrawingTest, UpdateTakesTheViewsWidthAndTheFontsHeight)
{
	BStringItem item("Height");
	item.Update(view, be_plain_font);
	font_height height;
	be_plain_font->GetHeight(&height);
	// Width is the distance between the edges, 159 here, and not the number of pixel columns.
	EXPECT_EQ(item.Width(), view->Bounds().Width());
	EXPECT_GE(item.Height(), height.ascent + height.descent);
	EXPECT_LT(item.Height(), height.ascent + height.descent + height.leading + 8);
	EXPECT_GT(item.BaselineOffset(), height.ascent - 1);
	// The baseline must leave room for the ascent above and the descent below, each with a pixel
	// of tolerance for rounding.
	EXPECT_LT(item.BaselineOffset(), item.Height() - height.descent + 1);

	BFont big(be_plain_font);
	big.SetSize(24);
	BStringItem large("Height");
	large.Update(view, &big);
	EXPECT_GT(large.Height(), item.Height());
}

TEST_F(ItemDrawingTest, DrawsItsTextInsideItsFrame)
{
	BStringItem item("Wide text");
	item.Update(view, be_plain_font);
	// The edges of a BRect are both drawn, so a frame of Height rows ends at Height - 1.
	const BRect frame(0, 0, 159, item.Height() - 1);
	// The text takes the owner's high colour.
	const rgb_color text = {0, 0, 120, 255};
	view->SetHighColor(text);
	item.DrawItem(view, frame, false);
	EXPECT_GT(PixelsNotOf(kWhite, frame.top, frame.bottom), 20);
	EXPECT_EQ(PixelsNotOf(kWhite, frame.bottom + 1, 39), 0);
	// Antialiased glyphs blend it with white: their pixels lean to blue.
	int32 bluish = 0;
	for (int32 y = 0; y <= frame.bottom; y++) {
		for (int32 x = 0; x < 160; x++) {
			rgb_color pixel = kit::test::PixelAt(bitmap.get(), x, y);
			// White has equal red and blue, while an even blend with the text colour is about
			// (127, 127, 187), 60 apart. The margin of 30 takes such pixels and leaves out grey
			// ones.
			bluish += pixel.blue > pixel.red + 30 ? 1 : 0;
		}
	}
	EXPECT_GT(bluish, 20);
	EXPECT_TRUE(HasColor(view->HighColor(), text));
}

TEST_F(ItemDrawingTest, SelectedItemGetsTheSelectionBackground)
{
	BStringItem item("Selected");
	item.Update(view, be_plain_font);
	item.Select();
	view->SetHighColor(0, 0, 0);
	// Starting at row 10 leaves rows above the frame, where a selection drawn too high would show.
	const BRect frame(0, 10, 159, 10 + item.Height() - 1);
	item.DrawItem(view, frame, false);
	const rgb_color selection = ui_color(B_LIST_SELECTED_BACKGROUND_COLOR);
	view->Sync();
	// Column 158 lies right of the short text, so only the background can be there.
	EXPECT_TRUE(HasColor(kit::test::PixelAt(bitmap.get(), 158, frame.top), selection));
	EXPECT_TRUE(HasColor(kit::test::PixelAt(bitmap.get(), 158, frame.bottom), selection));
	EXPECT_EQ(PixelsNotOf(kWhite, 0, frame.top - 1), 0);
	EXPECT_GT(PixelsNotOf(selection, frame.top, frame.bottom), 20);
	// The view's colours are left as they were.
	EXPECT_TRUE(HasColor(view->HighColor(), rgb_color{0, 0, 0, 255}));
}

TEST_F(ItemDrawingTest, CompleteDrawingClearsTheFrame)
{
	view->SetHighColor(0, 0, 0);
	// Starts from black, so that a row the item fails to clear is counted. With NULL text, nothing
	// but the clearing should touch the frame.
	view->FillRect(view->Bounds());
	view->SetHighColor(kWhite);
	BStringItem item((const char*)NULL);
	item.Update(view, be_plain_font);
	const BRect frame(0, 0, 159, item.Height() - 1);
	item.DrawItem(view, frame, true);
	EXPECT_EQ(PixelsNotOf(kWhite, frame.top, frame.bottom), 0);
}

} // namespace
