/*
 * Checks how a BTabView chooses tabs and swaps their pages, through calls, clicks and keys. The
 * fixture adds three pages before showing the window and keeps their pointers, so a test can
 * follow a page by its parent: the container view for the selected tab, NULL for the others. Tab
 * frames are in the view's coordinates and must be moved by its origin for clicks.
 */
#include <TabView.h>

#include "ControlsFixture.h"

namespace {

class TabViewTest : public ControlsFixture {
protected:
	void SetUp() override
	{
		ControlsFixture::SetUp();
		tabs = Add(new BTabView(BRect(10, 10, 309, 209), "tabs", B_WIDTH_FROM_LABEL));
		const char* names[3] = {"General", "Colours", "About"};
		for (const char* name : names) {
			BView* page = new BView(BRect(0, 0, 100, 100), name, B_FOLLOW_ALL, B_WILL_DRAW);
			pages.push_back(page);
			// No BTab is passed, so the tab takes its label from the page's name.
			tabs->AddTab(page);
		}
		ShowAndSettle();
	}

	BTabView* tabs = nullptr;
	std::vector<BView*> pages;
};

TEST_F(TabViewTest, TheSelectedTabsViewIsTheOnlyOneShown)
{
	Locked([&] {
		EXPECT_EQ(tabs->CountTabs(), 3);
		EXPECT_EQ(tabs->Selection(), 0);
		EXPECT_STREQ(tabs->TabAt(1)->Label(), "Colours");
		EXPECT_EQ(pages[0]->Parent(), tabs->ContainerView());
		EXPECT_EQ(pages[1]->Parent(), nullptr);
		tabs->Select(1);
		EXPECT_EQ(pages[1]->Parent(), tabs->ContainerView());
		EXPECT_EQ(pages[0]->Parent(), nullptr);
		EXPECT_TRUE(tabs->TabAt(1)->IsSelected());
		EXPECT_FALSE(tabs->TabAt(0)->IsSelected());
		// The container sits in the box below the tabs.
		BRect container = tabs->ContainerView()->Frame();
		EXPECT_GT(container.top, tabs->TabHeight() - 1);
		EXPECT_LT(container.right, tabs->Bounds().right);
		// Tabs follow each other, each as wide as its label needs.
		EXPECT_EQ(tabs->TabFrame(1).left, tabs->TabFrame(0).right + 1);
		// The label "General" is longer than "About", so its tab must be wider.
		EXPECT_GT(tabs->TabFrame(0).Width(), tabs->TabFrame(2).Width());
	});
}

TEST_F(TabViewTest, ClicksAndKeysChooseTabsAndDisabledTabsStay)
{
	BRect third;
	Locked([&] { third = tabs->TabFrame(2); });
	Click(BPoint(10 + (third.left + third.right) / 2, 10 + (third.top + third.bottom) / 2));
	Locked([&] {
		EXPECT_EQ(tabs->Selection(), 2);
		tabs->MakeFocus(true);
	});
	// The click left tab 2 selected; the arrow moves only the focus to tab 1, and the space then
	// selects it.
	Key("\x1c"); // left arrow moves the focus
	Key(" ");
	Locked([&] {
		EXPECT_EQ(tabs->Selection(), 1);
		tabs->TabAt(0)->SetEnabled(false);
		// Selecting a disabled tab has no effect, so tab 1 stays.
		tabs->Select(0);
		EXPECT_EQ(tabs->Selection(), 1);
	});
}

TEST_F(TabViewTest, RemovingTheSelectedTabSelectsAnother)
{
	Locked([&] {
		tabs->Select(2);
		// RemoveTab gives the tab to the caller, who deletes it below once the page's parent has
		// been checked.
		BTab* removed = tabs->RemoveTab(2);
		ASSERT_NE(removed, nullptr);
		EXPECT_EQ(pages[2]->Parent(), nullptr);
		EXPECT_EQ(tabs->Selection(), 1);
		EXPECT_EQ(pages[1]->Parent(), tabs->ContainerView());
		delete removed;
		EXPECT_EQ(tabs->CountTabs(), 2);
		EXPECT_EQ(tabs->ViewForTab(0), pages[0]);
	});
}

} // namespace
