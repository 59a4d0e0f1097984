/*
 * Checks how BView keeps its tree, geometry, visibility and font, on the window that WindowFixture
 * makes afresh for each test. HookView writes a line for each attach, detach and frame hook into
 * the vector behind sLog, which ViewTest sets before the test body and clears after the window has
 * quit. Before the window is shown, the tests call views straight from the test thread. Once it is
 * shown it runs a thread of its own, so they go through Locked and use Sync to let queued work
 * finish.
 */
#include <Message.h>

#include "WindowFixture.h"

#include <string>
#include <vector>

namespace {

// Null between tests, when the hooks record nothing.
std::vector<std::string>* sLog = nullptr;

class HookView : public BView {
public:
	// With the default flags of 0 the frame hooks are not asked for; a test that wants them passes
	// B_FRAME_EVENTS.
	HookView(BRect frame, const char* name, uint32 mode = B_FOLLOW_NONE, uint32 flags = 0)
	    : BView(frame, name, mode, flags)
	{
	}
	void AttachedToWindow() override { Log("attached"); }
	void AllAttached() override { Log("all attached"); }
	void DetachedFromWindow() override { Log("detached"); }
	void FrameMoved(BPoint where) override { Log("moved"); }
	void FrameResized(float width, float height) override { Log("resized"); }

private:
	// An entry is the hook and the view's name, as in "attached c1", so one vector shows the order
	// across several views.
	void Log(const char* what)
	{
		if (sLog != nullptr)
			sLog->push_back(std::string(what) + " " + Name());
	}
};

class ViewTest : public WindowFixture {
protected:
	void SetUp() override
	{
		WindowFixture::SetUp();
		sLog = &log;
	}
	void TearDown() override
	{
		// The window quits first, since views still in it may log while they go; only then is the
		// pointer dropped.
		WindowFixture::TearDown();
		sLog = nullptr;
	}
	std::vector<std::string> log;
};

TEST_F(ViewTest, TreeOperations)
{
	BView* parent = new BView(BRect(0, 0, 99, 99), "parent", B_FOLLOW_NONE, 0);
	BView* a = new BView(BRect(0, 0, 9, 9), "a", B_FOLLOW_NONE, 0);
	BView* b = new BView(BRect(0, 0, 9, 9), "b", B_FOLLOW_NONE, 0);
	BView* c = new BView(BRect(0, 0, 9, 9), "c", B_FOLLOW_NONE, 0);
	parent->AddChild(a);
	parent->AddChild(c);
	// The second argument is the sibling to insert before, so a, c becomes a, b, c.
	parent->AddChild(b, c);
	EXPECT_EQ(parent->CountChildren(), 3);
	EXPECT_EQ(parent->ChildAt(0), a);
	EXPECT_EQ(parent->ChildAt(1), b);
	EXPECT_EQ(parent->ChildAt(2), c);
	EXPECT_EQ(parent->ChildAt(3), (BView*)NULL);
	EXPECT_EQ(a->NextSibling(), b);
	EXPECT_EQ(c->PreviousSibling(), b);
	EXPECT_EQ(b->Parent(), parent);
	EXPECT_EQ(parent->FindView("c"), c);
	EXPECT_EQ(parent->FindView("none"), (BView*)NULL);
	EXPECT_EQ(a->Window(), (BWindow*)NULL);

	window->AddChild(parent);
	EXPECT_EQ(c->Window(), window);
	EXPECT_EQ(parent->Parent(), (BView*)NULL) << "the window's own root is not shown";
	EXPECT_EQ(window->FindView("b"), b);
	EXPECT_EQ(window->CountChildren(), 1);
	// All three children cover (0, 0) to (9, 9), so only their order decides which one is hit.
	EXPECT_EQ(window->FindView(BPoint(5, 5)), c) << "the last child is on top";

	EXPECT_TRUE(b->RemoveSelf());
	EXPECT_EQ(b->Window(), (BWindow*)NULL);
	EXPECT_EQ(b->Parent(), (BView*)NULL);
	EXPECT_EQ(parent->CountChildren(), 2);
	// Without a parent there is nothing to be removed from, so the second call fails.
	EXPECT_FALSE(b->RemoveSelf());
	b->SetName("renamed");
	EXPECT_STREQ(b->Name(), "renamed");
	// A removed view no longer goes with the tree, so the test frees it itself.
	delete b;
}

TEST_F(ViewTest, AttachAndDetachHooksRunInOrder)
{
	HookView* parent = new HookView(BRect(0, 0, 99, 99), "p");
	parent->AddChild(new HookView(BRect(0, 0, 9, 9), "c1"));
	parent->AddChild(new HookView(BRect(0, 0, 9, 9), "c2"));
	EXPECT_TRUE(log.empty()) << "no window yet";
	window->AddChild(parent);
	// AttachedToWindow runs from the parent down through the whole subtree before AllAttached runs
	// from the children up, so p hears last that all are attached.
	EXPECT_EQ(log,
	          (std::vector<std::string>{"attached p", "attached c1", "attached c2",
	                                    "all attached c1", "all attached c2", "all attached p"}));
	log.clear();
	window->RemoveChild(parent);
	EXPECT_EQ(log, (std::vector<std::string>{"detached p", "detached c1", "detached c2"}));
	delete parent;
}

struct ResizeCase {
	const char* name;
	uint32 mode;
	BRect expected;
};

// Following the right edge adds 20 to a side, following the bottom adds 40, and centring adds half
// of that, 10 and 20. So "right" takes 10 and 29 to 30 and 49, while "left right" keeps 10 and
// moves only 29 to 49.
TEST_F(ViewTest, ResizingModesAfterTheParentGrows)
{
	// Parent (0, 0, 99, 99) grows by (20, 40); the child starts at (10, 10, 29, 29).
	const ResizeCase cases[] = {
	    {"none", B_FOLLOW_NONE, BRect(10, 10, 29, 29)},
	    {"left top", B_FOLLOW_LEFT | B_FOLLOW_TOP, BRect(10, 10, 29, 29)},
	    {"right", B_FOLLOW_RIGHT | B_FOLLOW_TOP, BRect(30, 10, 49, 29)},
	    {"bottom", B_FOLLOW_LEFT | B_FOLLOW_BOTTOM, BRect(10, 50, 29, 69)},
	    {"right bottom", B_FOLLOW_RIGHT | B_FOLLOW_BOTTOM, BRect(30, 50, 49, 69)},
	    {"left right", B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP, BRect(10, 10, 49, 29)},
	    {"top bottom", B_FOLLOW_LEFT | B_FOLLOW_TOP_BOTTOM, BRect(10, 10, 29, 69)},
	    {"all sides", B_FOLLOW_ALL_SIDES, BRect(10, 10, 49, 69)},
	    {"centres", B_FOLLOW_H_CENTER | B_FOLLOW_V_CENTER, BRect(20, 30, 39, 49)},
	    {"h centre, bottom", B_FOLLOW_H_CENTER | B_FOLLOW_BOTTOM, BRect(20, 50, 39, 69)},
	    {"left right, v centre", B_FOLLOW_LEFT_RIGHT | B_FOLLOW_V_CENTER, BRect(10, 30, 49, 49)},
	};
	for (const ResizeCase& c : cases) {
		SCOPED_TRACE(c.name);
		BView* parent = new BView(BRect(0, 0, 99, 99), "parent", B_FOLLOW_NONE, 0);
		BView* child = new BView(BRect(10, 10, 29, 29), "child", c.mode, 0);
		parent->AddChild(child);
		parent->ResizeBy(20, 40);
		EXPECT_EQ(child->Frame(), c.expected);
		parent->ResizeBy(-20, -40);
		EXPECT_EQ(child->Frame(), BRect(10, 10, 29, 29)) << "shrinking back";
		// This parent was never given to a window, so the test has to delete it, and the child
		// goes with it.
		delete parent;
	}
}

TEST_F(ViewTest, ResizingAWindowResizesItsViewsAndReportsFrameEvents)
{
	// Of these views "all" only grows and "corner" only moves, so each reports one hook. "silent"
	// grows too, but lacks B_FRAME_EVENTS and must log nothing.
	HookView* all = new HookView(BRect(0, 0, 199, 149), "all", B_FOLLOW_ALL, B_FRAME_EVENTS);
	HookView* corner = new HookView(BRect(190, 140, 199, 149), "corner",
	                                B_FOLLOW_RIGHT | B_FOLLOW_BOTTOM, B_FRAME_EVENTS);
	HookView* silent = new HookView(BRect(0, 0, 9, 9), "silent", B_FOLLOW_ALL, 0);
	window->AddChild(all);
	all->AddChild(corner);
	window->AddChild(silent);
	ShowAndSettle();
	Locked([&] {
		// Cleared under the same lock as the resize, so the attach entries are gone and no frame
		// hook is lost.
		log.clear();
		window->ResizeBy(10, 20);
	});
	ASSERT_TRUE(kit::test::Sync(window));
	Locked([&] {
		EXPECT_EQ(all->Frame(), BRect(0, 0, 209, 169));
		EXPECT_EQ(corner->Frame(), BRect(200, 160, 209, 169));
		EXPECT_EQ(silent->Frame(), BRect(0, 0, 19, 29));
		// Hooks arrive through the window's queue as the resize is not on its thread.
		std::vector<std::string> expected = {"moved corner", "resized all"};
		// Sorted, because the test fixes which hooks run and not their order.
		std::vector<std::string> sorted = log;
		std::sort(sorted.begin(), sorted.end());
		EXPECT_EQ(sorted, expected);
	});
}

TEST_F(ViewTest, CoordinatesFollowFramesAndScrolling)
{
	BView* outer = new BView(BRect(10, 20, 109, 119), "outer", B_FOLLOW_NONE, 0);
	BView* inner = new BView(BRect(5, 5, 54, 54), "inner", B_FOLLOW_NONE, 0);
	window->AddChild(outer);
	outer->AddChild(inner);
	EXPECT_EQ(inner->ConvertToParent(BPoint(1, 1)), BPoint(6, 6));
	EXPECT_EQ(inner->ConvertFromParent(BPoint(6, 6)), BPoint(1, 1));
	// Across, 100 for the window, 10 for outer and 5 for inner make 115; down, 50, 20 and 5 make
	// 75.
	EXPECT_EQ(inner->ConvertToScreen(BPoint(0, 0)), BPoint(115, 75));
	// Scrolling moves the origin of the bounds and leaves the frame, so inner rises by 30 on the
	// screen, from 75 to 45.
	outer->ScrollTo(BPoint(0, 30));
	EXPECT_EQ(outer->Bounds(), BRect(0, 30, 99, 129));
	EXPECT_EQ(inner->ConvertToScreen(BPoint(0, 0)), BPoint(115, 45));
	EXPECT_EQ(outer->ConvertToParent(BRect(0, 30, 9, 39)), BRect(10, 20, 19, 29));
	inner->MoveTo(20, 40);
	// A size is the distance from the first to the last pixel: left 20 and width 9 give right 29.
	inner->ResizeTo(9, 19);
	EXPECT_EQ(inner->Frame(), BRect(20, 40, 29, 59));
	EXPECT_EQ(inner->Bounds(), BRect(0, 0, 9, 19));
	inner->MoveBy(1, 2);
	inner->ResizeBy(1, 1);
	EXPECT_EQ(inner->Frame(), BRect(21, 42, 31, 62));
}

TEST_F(ViewTest, HiddenViewsAndTheirChildren)
{
	BView* parent = new BView(BRect(0, 0, 49, 49), "parent", B_FOLLOW_NONE, 0);
	BView* child = new BView(BRect(0, 0, 9, 9), "child", B_FOLLOW_NONE, B_NAVIGABLE);
	window->AddChild(parent);
	parent->AddChild(child);
	ShowAndSettle();
	Locked([&] {
		child->MakeFocus();
		EXPECT_FALSE(child->IsHidden());
		parent->Hide();
		EXPECT_TRUE(child->IsHidden());
		// Asked relative to itself, the child does not count a hidden parent.
		EXPECT_FALSE(child->IsHidden(child));
		EXPECT_FALSE(child->IsFocus()) << "hiding gives up the focus";
		EXPECT_EQ(window->FindView(BPoint(5, 5)), (BView*)NULL);
		parent->Show();
		EXPECT_FALSE(child->IsHidden());
		EXPECT_EQ(window->FindView(BPoint(5, 5)), child);
	});
}

TEST_F(ViewTest, FontsAndStringWidths)
{
	BView* view = new BView(BRect(0, 0, 49, 49), "text", B_FOLLOW_NONE, 0);
	window->AddChild(view);
	BFont font;
	view->GetFont(&font);
	EXPECT_EQ(font, *be_plain_font);
	view->SetFont(be_fixed_font);
	EXPECT_FLOAT_EQ(view->StringWidth("iiii"), view->StringWidth("MMMM"));
	EXPECT_FLOAT_EQ(view->StringWidth("abcdef", 3), view->StringWidth("abc"));
	BFont big(be_bold_font);
	big.SetSize(30);
	// The mask takes only the size from the bold font; family and style stay those of the fixed
	// font.
	view->SetFont(&big, B_FONT_SIZE);
	view->GetFont(&font);
	EXPECT_FLOAT_EQ(font.Size(), 30);
	EXPECT_EQ(font.FamilyAndStyle(), be_fixed_font->FamilyAndStyle()) << "only the size was set";
	font_height height;
	view->GetFontHeight(&height);
	EXPECT_GT(height.ascent, 15);
}

} // namespace
