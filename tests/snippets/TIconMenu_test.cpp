// The application menu's item: the program's small icon in place of a label.
#include "snippets/TIconMenu.h"

#include <Application.h>
#include <Bitmap.h>
#include <Entry.h>
#include <Menu.h>

#include "platform/display/headless/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Opens the protected measuring hook.
class MeasuredItem : public TIconMenu {
public:
	MeasuredItem(BMenu* menu) : TIconMenu(menu) {}

	BSize Content()
	{
		// Values no real size has, so a hook that leaves one unset is noticed.
		float width = -1, height = -1;
		GetContentSize(&width, &height);
		return BSize(width, height);
	}
};

class IconMenuTest : public ::testing::Test {
protected:
	void SetUp() override
	{
		kit::test::UseHeadless();
		app = new BApplication("application/x-vnd.Vorn4-icon-menu-test");
	}

	// A program can have only one BApplication at a time, so it has to go before the next test
	// makes its own.
	void TearDown() override { delete app; }

	BApplication* app = nullptr;
};

TEST_F(IconMenuTest, ReadsTheSmallIconOfAnApplicationFile)
{
	entry_ref vorn;
	ASSERT_EQ(get_ref_for_path((std::string(VORN_BINARY_DIR) + "/vorn").c_str(), &vorn), B_OK);
	// The caller owns the bitmap it gets.
	std::unique_ptr<BBitmap> icon(TIconMenu::SmallIcon(&vorn));
	ASSERT_NE(icon, nullptr);
	// BRect edges are inclusive, so 0 to 15 is 16 pixels each way.
	EXPECT_EQ(icon->Bounds(), BRect(0, 0, 15, 15));
	EXPECT_EQ(icon->ColorSpace(), B_CMAP8);

	entry_ref source;
	ASSERT_EQ(get_ref_for_path((std::string(VORN_SOURCE_DIR) + "/CMakeLists.txt").c_str(), &source),
	          B_OK);
	// A file without an icon gives null instead of an empty bitmap.
	EXPECT_EQ(TIconMenu::SmallIcon(&source), nullptr);
}

TEST_F(IconMenuTest, WithoutAnIconItIsAPlainItem)
{
	// This test program carries no icon.
	BMenu bar("bar");
	BMenu* menu = new BMenu("Application menu");
	MeasuredItem* item = new MeasuredItem(menu);
	// The menu takes over the item, and the item its submenu, so both are freed when bar goes out
	// of scope.
	bar.AddItem(item);
	EXPECT_EQ(item->icon, nullptr);
	EXPECT_STREQ(item->Label(), "Application menu");
	EXPECT_EQ(item->Submenu(), menu);
	EXPECT_EQ(item->iconBounds, BRect(0, 0, 15, 15));
	BSize size = item->Content();
	EXPECT_GT(size.width, 40) << "the label's width, not the icon's";
}

TEST_F(IconMenuTest, WithAnIconItMeasuresTheIcon)
{
	entry_ref vorn;
	ASSERT_EQ(get_ref_for_path((std::string(VORN_BINARY_DIR) + "/vorn").c_str(), &vorn), B_OK);
	BMenu bar("bar");
	MeasuredItem* item = new MeasuredItem(new BMenu("Application menu"));
	bar.AddItem(item);
	// Set by hand, because an item built in this program starts without an icon, as the test above
	// shows.
	item->icon = TIconMenu::SmallIcon(&vorn);
	ASSERT_NE(item->icon, nullptr);
	BSize size = item->Content();
	// A width of 15 stands for 16 pixels, as with the bounds of the icon.
	EXPECT_EQ(size.width, 15);
	EXPECT_EQ(size.height, 15);
}

} // namespace
