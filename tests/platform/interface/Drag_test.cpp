// Dragging a message: the views the pointer passes over see it in MouseMoved,
// and the view under the release gets it dropped, in the same window or in
// another window of the application.
#include <Bitmap.h>
#include <Message.h>
#include <View.h>
#include <Window.h>

#include "TwoWindowsFixture.h"

#include "platform/display/headless/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

const uint32 kDragged = 'drgd';

// Starts a drag of a 'drgd' message when pressed, with its bounds or with a
// bitmap.
class DragSource : public BView {
public:
	DragSource(BRect frame, bool withBitmap)
	    : BView(frame, "source", B_FOLLOW_NONE, B_WILL_DRAW), fWithBitmap(withBitmap)
	{
	}

	void MouseDown(BPoint where) override
	{
		BMessage message(kDragged);
		message.AddString("text", "carried");
		if (fWithBitmap) {
			BBitmap* bitmap = new BBitmap(BRect(0, 0, 15, 15), B_RGB32);
			DragMessage(&message, bitmap, BPoint(4, 6));
		} else {
			DragMessage(&message, BRect(2, 3, 21, 13));
		}
	}

	void MessageReceived(BMessage* message) override
	{
		if (message->what == kDragged)
			replies.push_back(*message);
		BView::MessageReceived(message);
	}

	std::vector<BMessage> replies;

private:
	bool fWithBitmap;
};

struct Drop {
	BMessage message;
	bool dropped;
	BPoint point;
	BPoint offset;
	bool hasReturnAddress;
};

struct Pass {
	uint32 transit;
	bool withDrag;
	BPoint where;
};

// Keeps what was dropped on it and the moves it saw.
class DropTarget : public BView {
public:
	DropTarget(BRect frame, const char* name) : BView(frame, name, B_FOLLOW_NONE, B_WILL_DRAW) {}

	void MessageReceived(BMessage* message) override
	{
		drops.push_back({*message, message->WasDropped(), message->DropPoint(), BPoint(-1, -1),
		                 message->ReturnAddress().IsValid()});
		message->DropPoint(&drops.back().offset);
	}

	void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage) override
	{
		if (dragMessage != NULL && dragMessage->what != kDragged)
			ADD_FAILURE() << "another message is dragged";
		passes.push_back({transit, dragMessage != NULL, where});
	}

	std::vector<Drop> drops;
	std::vector<Pass> passes;
};

class DragTest : public TwoWindowsFixture {
protected:
	void SetUp() override
	{
		TwoWindowsFixture::SetUp();
		source = new DragSource(BRect(10, 10, 59, 39), false);
		bitmapSource = new DragSource(BRect(10, 50, 59, 79), true);
		near = new DropTarget(BRect(100, 10, 189, 139), "near");
		far = new DropTarget(BRect(20, 20, 119, 119), "far");
		first->AddChild(source);
		first->AddChild(bitmapSource);
		first->AddChild(near);
		second->AddChild(far);
		ShowBoth();
	}

	DragSource* source = nullptr;
	DragSource* bitmapSource = nullptr;
	DropTarget* near = nullptr;
	DropTarget* far = nullptr;
};

TEST_F(DragTest, ReleasingDropsTheMessageOnTheViewUnderThePointer)
{
	struct Case {
		const char* what;
		bool sameWindow;
		BPoint release; // first window's coordinates
	};
	const Case cases[] = {
	    {"on a view of the same window", true, BPoint(150, 60)},
	    {"on a view of another window", false, BPoint(350, 70)},
	};
	for (const Case& test : cases) {
		SCOPED_TRACE(test.what);
		Locked(first, [&] { near->drops.clear(); });
		Locked(second, [&] { far->drops.clear(); });
		// Pressed at (30, 20): (20, 10) in the source, 18, 7 from the dragged rectangle's corner.
		Drag(BPoint(30, 20), {BPoint(40, 25), BPoint(120, 40), test.release});
		BPoint screen = test.release + BPoint(100, 50);
		std::vector<Drop> nearDrops, farDrops;
		Locked(first, [&] { nearDrops = near->drops; });
		Locked(second, [&] { farDrops = far->drops; });
		const std::vector<Drop>& got = test.sameWindow ? nearDrops : farDrops;
		EXPECT_TRUE((test.sameWindow ? farDrops : nearDrops).empty());
		ASSERT_EQ(got.size(), 1u);
		const Drop& drop = got[0];
		EXPECT_EQ(drop.message.what, kDragged);
		EXPECT_STREQ(drop.message.GetString("text", ""), "carried");
		EXPECT_TRUE(drop.dropped);
		EXPECT_EQ(drop.point, screen);
		EXPECT_EQ(drop.offset, BPoint(18, 7));
		EXPECT_EQ(drop.message.GetPoint("_drop_point_", BPoint()), screen);
		EXPECT_EQ(drop.message.GetPoint("_drop_offset_", BPoint()), BPoint(18, 7));
		EXPECT_TRUE(drop.hasReturnAddress);
	}
}

TEST_F(DragTest, ViewsThePointerPassesOverSeeTheDraggedMessage)
{
	// Over the near view, out of the window onto the far view, and back.
	Drag(BPoint(30, 20),
	     {BPoint(110, 20), BPoint(120, 30), BPoint(340, 40), BPoint(350, 45), BPoint(150, 60)});
	std::vector<Pass> nearPasses, farPasses;
	Locked(first, [&] { nearPasses = near->passes; });
	Locked(second, [&] { farPasses = far->passes; });

	std::vector<uint32> nearTransits, farTransits;
	for (const Pass& pass : nearPasses) {
		EXPECT_TRUE(pass.withDrag);
		nearTransits.push_back(pass.transit);
	}
	for (const Pass& pass : farPasses) {
		EXPECT_TRUE(pass.withDrag);
		farTransits.push_back(pass.transit);
	}
	EXPECT_EQ(nearTransits,
	          (std::vector<uint32>{B_ENTERED_VIEW, B_INSIDE_VIEW, B_EXITED_VIEW, B_ENTERED_VIEW}));
	EXPECT_EQ(farTransits, (std::vector<uint32>{B_ENTERED_VIEW, B_INSIDE_VIEW, B_EXITED_VIEW}));
	ASSERT_FALSE(farPasses.empty());
	// (340, 40) of the first window is (440, 90) on screen: (20, 20) in the far view.
	EXPECT_EQ(farPasses[0].where, BPoint(20, 20));
}

TEST_F(DragTest, ABitmapIsDraggedWithItsOffset)
{
	Drag(BPoint(30, 60), {BPoint(350, 70)});
	std::vector<Drop> drops;
	Locked(second, [&] { drops = far->drops; });
	ASSERT_EQ(drops.size(), 1u);
	EXPECT_EQ(drops[0].point, BPoint(450, 120));
	EXPECT_EQ(drops[0].offset, BPoint(4, 6));
}

TEST_F(DragTest, TheDropTargetRepliesToTheSource)
{
	Drag(BPoint(30, 20), {BPoint(350, 70)});
	bool replied = false;
	Locked(second, [&] {
		ASSERT_EQ(far->drops.size(), 1u);
		BMessage reply(kDragged);
		reply.AddString("text", "thanks");
		replied = far->drops[0].message.SendReply(&reply) == B_OK;
	});
	EXPECT_TRUE(replied);
	Settle();
	Locked(first, [&] {
		ASSERT_EQ(source->replies.size(), 1u);
		EXPECT_STREQ(source->replies[0].GetString("text", ""), "thanks");
	});
}

TEST_F(DragTest, AMoveWithoutButtonsEndsTheDragWithoutADrop)
{
	kit::test::SendMouseDown(first, BPoint(30, 20));
	kit::test::SendMouseMoved(first, BPoint(350, 70), B_PRIMARY_MOUSE_BUTTON);
	kit::test::SendMouseMoved(first, BPoint(360, 70), 0);
	kit::test::SendMouseUp(first, BPoint(360, 70));
	Settle();
	Locked(second, [&] {
		EXPECT_TRUE(far->drops.empty());
		ASSERT_FALSE(far->passes.empty());
		EXPECT_EQ(far->passes.back().transit, (uint32)B_EXITED_VIEW);
	});
	// Plain moves carry no message again.
	kit::test::SendMouseMoved(first, BPoint(150, 60));
	Settle();
	Locked(first, [&] {
		ASSERT_FALSE(near->passes.empty());
		EXPECT_FALSE(near->passes.back().withDrag);
	});
}

TEST_F(DragTest, WhatOtherWindowsSeeOfTheReleaseDoesNotEndTheDrag)
{
	// The pointer entering the other window as the grab ends may be handled
	// there before the release is handled in the first window.
	kit::test::SendMouseDown(first, BPoint(30, 20));
	kit::test::SendMouseMoved(first, BPoint(350, 70), B_PRIMARY_MOUSE_BUTTON);
	Settle();
	kit::test::SendMouseMoved(second, BPoint(50, 20), 0);
	Settle();
	kit::test::SendMouseUp(first, BPoint(350, 70));
	Settle();
	Locked(second, [&] { EXPECT_EQ(far->drops.size(), 1u); });
}

} // namespace
