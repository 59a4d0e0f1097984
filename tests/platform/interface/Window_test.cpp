/*
 * Drives BWindow and its views through the headless display and checks what reaches their hooks,
 * the pixels and the window's state. A typical test adds views, shows the window, injects input
 * with the kit::test functions, calls Sync so that the window thread has worked it off, and then
 * reads the results under Locked. The recording views keep plain vectors that the window thread
 * fills, so reading them depends on that order; only the pulse list has a mutex of its own.
 */
#include <AppDefs.h>
#include <Application.h>
#include <Bitmap.h>
#include <Button.h>
#include <Cursor.h>
#include <Message.h>
#include <MessageQueue.h>

#include "WindowFixture.h"

#include "platform/display/headless/HeadlessBackend.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// Records the hooks it receives, on which thread, with what.
class RecordingView : public BView {
public:
	RecordingView(BRect frame, const char* name, uint32 flags = B_WILL_DRAW)
	    : BView(frame, name, B_FOLLOW_NONE, flags)
	{
	}

	void Draw(BRect update) override { updates.push_back(update); }
	void KeyDown(const char* bytes, int32 count) override
	{
		// Built from the count, so the text does not depend on a terminating zero.
		keys += std::string(bytes, count);
		// Only looks at the queue; the key being handled now is no longer in it.
		BMessage* waiting = Window()->MessageQueue()->FindMessage(B_KEY_DOWN, 0);
		if (waiting != NULL && foldKeys) {
			// Take the keys still waiting, as a typist's burst.
			while ((waiting = Window()->MessageQueue()->FindMessage(B_KEY_DOWN, 0)) != NULL) {
				const char* more = "";
				waiting->FindString("bytes", &more);
				keys += more;
				// Taking the message out lets the loop reach the next one, and after that it
				// belongs to this code, which deletes it.
				Window()->MessageQueue()->RemoveMessage(waiting);
				delete waiting;
			}
			// The bar is added only if keys were waiting, so "abc|" proves that a single call took
			// all three.
			keys += "|";
		}
	}
	void MakeFocus(bool focus = true) override
	{
		// The base class does the actual change of focus; without it the view would only note the
		// call.
		BView::MakeFocus(focus);
		focusChanges.push_back(focus);
	}
	void MouseDown(BPoint where) override
	{
		events.push_back("down " + Point(where));
		// Stays 0 if the message has no such field.
		int32 buttons = 0;
		Window()->CurrentMessage()->FindInt32("buttons", &buttons);
		lastButtons = buttons;
		// The mask is asked for during the press and brings pointer events from outside the view
		// until the button is released.
		if (grabOnDown)
			SetMouseEventMask(B_POINTER_EVENTS, B_NO_POINTER_HISTORY);
	}
	void MouseUp(BPoint where) override { events.push_back("up " + Point(where)); }
	void MouseMoved(BPoint where, uint32 transit, const BMessage*) override
	{
		// Indexed by transit, so the order has to match B_ENTERED_VIEW, B_INSIDE_VIEW,
		// B_EXITED_VIEW and B_OUTSIDE_VIEW, which count from 0 to 3.
		static const char* names[] = {"entered", "inside", "exited", "outside"};
		events.push_back(std::string(names[transit]) + " " + Point(where));
	}
	void Pulse() override
	{
		// The pulse test polls this list without locking the window, hence the separate mutex.
		std::lock_guard<std::mutex> guard(lock);
		pulseThreads.push_back(find_thread(NULL));
	}
	void MessageReceived(BMessage* message) override
	{
		messages.push_back(message->what);
		// Passed on so that a message the view does not handle still travels up to the window.
		BView::MessageReceived(message);
	}
	void FrameResized(float width, float height) override
	{
		resized.push_back(BPoint(width, height));
	}

	static std::string Point(BPoint p)
	{
		// Fractions are cut off, so the expected strings can be written as "10,10".
		return std::to_string((int)p.x) + "," + std::to_string((int)p.y);
	}

	std::vector<BRect> updates;
	std::string keys;
	bool foldKeys = false;
	std::vector<bool> focusChanges;
	std::vector<std::string> events;
	int32 lastButtons = 0;
	bool grabOnDown = false;
	// Guards pulseThreads and nothing else.
	std::mutex lock;
	std::vector<thread_id> pulseThreads;
	std::vector<uint32> messages;
	std::vector<BPoint> resized;
};

class WindowTest : public WindowFixture {};

TEST_F(WindowTest, InvalidateCallsDrawWithTheUpdateRectangle)
{
	RecordingView* view = new RecordingView(BRect(10, 10, 109, 109), "view");
	window->AddChild(view);
	ShowAndSettle();
	Locked([&] {
		ASSERT_FALSE(view->updates.empty()) << "showing draws everything";
		// The rectangle is in the view's own coordinates: a frame from 10 to 109 gives 0 to 99.
		EXPECT_EQ(view->updates.back(), BRect(0, 0, 99, 99));
		// Forgets the first full draw, so the count of one below stands for this Invalidate alone.
		view->updates.clear();
		view->Invalidate(BRect(5, 6, 20, 30));
	});
	ASSERT_TRUE(kit::test::Sync(window));
	Locked([&] {
		ASSERT_EQ(view->updates.size(), 1u);
		EXPECT_EQ(view->updates[0], BRect(5, 6, 20, 30));
		// Parts outside the view are not asked for.
		view->updates.clear();
		// The bounds end at 99, so the part from 100 to 200 is cut off.
		view->Invalidate(BRect(90, 90, 200, 200));
	});
	ASSERT_TRUE(kit::test::Sync(window));
	Locked([&] {
		ASSERT_EQ(view->updates.size(), 1u);
		EXPECT_EQ(view->updates[0], BRect(90, 90, 99, 99));
	});
}

// Paints its update area blue, but only once paint is set, so the draw on showing leaves the
// pixels for the test to prepare. The transparent view colour keeps an update from filling the
// area first, so any blue shows exactly where Draw was asked to paint.
class BlueView : public BView {
public:
	BlueView() : BView(BRect(0, 0, 99, 99), "blue", B_FOLLOW_NONE, B_WILL_DRAW)
	{
		SetViewColor(B_TRANSPARENT_32_BIT);
	}
	void Draw(BRect update) override
	{
		if (!paint)
			return;
		SetHighColor(0, 0, 255);
		FillRect(update);
	}
	bool paint = false;
};

TEST_F(WindowTest, ScrollingMovesThePixelsAndDrawsOnlyWhatWasUncovered)
{
	BlueView* view = new BlueView;
	window->AddChild(view);
	ShowAndSettle();
	const rgb_color red = make_color(255, 0, 0), white = make_color(255, 255, 255),
	                blue = make_color(0, 0, 255);
	Locked([&] {
		view->SetHighColor(white);
		view->FillRect(view->Bounds());
		view->SetHighColor(red);
		view->FillRect(BRect(20, 0, 29, 99));
		view->paint = true;
		// The contents move 10 to the left and 5 up. The red columns 20 to 29 land on 10 to 19,
		// and columns 90 to 99 and rows 95 to 99 are uncovered.
		view->ScrollBy(10, 5);
		EXPECT_EQ(view->Bounds(), BRect(10, 5, 109, 104));
	});
	// No Sync is needed yet: ScrollBy moves the pixels itself, while the uncovered strips wait for
	// the window thread.
	EXPECT_TRUE(HasColor(Pixel(10, 50), red));
	EXPECT_TRUE(HasColor(Pixel(19, 50), red));
	EXPECT_TRUE(HasColor(Pixel(20, 50), white));
	ASSERT_TRUE(kit::test::Sync(window));
	// Only the uncovered strips are drawn again.
	EXPECT_TRUE(HasColor(Pixel(95, 50), blue));
	EXPECT_TRUE(HasColor(Pixel(50, 97), blue));
	// Had the update covered the whole view, this pixel and the next would be blue by now.
	EXPECT_TRUE(HasColor(Pixel(15, 50), red));
	EXPECT_TRUE(HasColor(Pixel(50, 50), white));
}

TEST_F(WindowTest, UpdatesFillTheViewColourUnlessTransparent)
{
	BView* plain = new BView(BRect(0, 0, 49, 49), "plain", B_FOLLOW_NONE, B_WILL_DRAW);
	BView* clear = new BView(BRect(50, 0, 99, 49), "clear", B_FOLLOW_NONE, B_WILL_DRAW);
	plain->SetViewColor(200, 10, 10);
	clear->SetViewColor(B_TRANSPARENT_32_BIT);
	window->AddChild(plain);
	window->AddChild(clear);
	ShowAndSettle();
	// Neither view paints anything in Draw, so after the update the blue can only be gone where
	// the view colour was filled in.
	Locked([&] {
		plain->SetHighColor(0, 0, 255);
		plain->FillRect(plain->Bounds());
		clear->SetHighColor(0, 0, 255);
		clear->FillRect(clear->Bounds());
		plain->Invalidate();
		clear->Invalidate();
	});
	ASSERT_TRUE(kit::test::Sync(window));
	EXPECT_TRUE(HasColor(Pixel(10, 10), make_color(200, 10, 10)));
	EXPECT_TRUE(HasColor(Pixel(60, 10), make_color(0, 0, 255)));
	EXPECT_TRUE(HasColor(kit::test::ScreenPixelAt(window, 10, 10), make_color(200, 10, 10)));
}

TEST_F(WindowTest, AViewBitmapIsDrawnBehindTheView)
{
	BBitmap tile(BRect(0, 0, 1, 1), B_RGB32);
	// Two pixels of four bytes make a row without padding, so the four pixels can be indexed in
	// one run, row by row.
	uint32* pixels = (uint32*)tile.Bits();
	pixels[0] = 0xff0000;                         // red
	pixels[1] = pixels[2] = pixels[3] = 0x0000ff; // blue
	BView* plain = new BView(BRect(0, 0, 9, 9), "plain", B_FOLLOW_NONE, B_WILL_DRAW);
	BView* tiled = new BView(BRect(20, 0, 29, 9), "tiled", B_FOLLOW_NONE, B_WILL_DRAW);
	plain->SetViewBitmap(&tile);
	tiled->SetViewBitmap(&tile, B_FOLLOW_TOP | B_FOLLOW_LEFT, B_TILE_BITMAP);
	window->AddChild(plain);
	window->AddChild(tiled);
	ShowAndSettle();
	EXPECT_TRUE(HasColor(Pixel(0, 0), make_color(255, 0, 0)));
	EXPECT_TRUE(HasColor(Pixel(1, 1), make_color(0, 0, 255)));
	EXPECT_TRUE(HasColor(Pixel(2, 2), make_color(255, 255, 255))) << "not tiled";
	// Window (24, 4) is (4, 4) in the view. Both are even, so the 2 by 2 tile shows its first
	// pixel there.
	EXPECT_TRUE(HasColor(Pixel(24, 4), make_color(255, 0, 0)));
	// This is (9, 9) in the view, both odd, and so the tile's last pixel.
	EXPECT_TRUE(HasColor(Pixel(29, 9), make_color(0, 0, 255)));
	// No Invalidate follows, so clearing the bitmap must ask for the update itself.
	Locked([&] { plain->ClearViewBitmap(); });
	ASSERT_TRUE(kit::test::Sync(window));
	EXPECT_TRUE(HasColor(Pixel(0, 0), make_color(255, 255, 255)));
}

TEST_F(WindowTest, KeysGoToTheFocusViewAndWaitingKeysAreInTheQueue)
{
	RecordingView* first = new RecordingView(BRect(0, 0, 49, 49), "first", B_NAVIGABLE);
	RecordingView* second = new RecordingView(BRect(50, 0, 99, 49), "second", B_NAVIGABLE);
	window->AddChild(first);
	window->AddChild(second);
	ShowAndSettle();
	Locked([&] {
		first->MakeFocus();
		first->foldKeys = true;
		// While the window is locked the keys pile up in its queue.
		kit::test::SendKeyDown(window, "a");
		kit::test::SendKeyDown(window, "b");
		kit::test::SendKeyDown(window, "c");
	});
	ASSERT_TRUE(kit::test::Sync(window));
	Locked([&] {
		EXPECT_EQ(window->CurrentFocus(), first);
		// The "a" came as the argument, "b" and "c" out of the queue, all in one KeyDown.
		EXPECT_EQ(first->keys, "abc|");
		EXPECT_EQ(second->keys, "");
		second->MakeFocus();
		EXPECT_TRUE(second->IsFocus());
		EXPECT_FALSE(first->IsFocus());
		ASSERT_FALSE(first->focusChanges.empty());
		EXPECT_FALSE(first->focusChanges.back()) << "the old focus is told";
	});
}

TEST_F(WindowTest, TabMovesTheFocusAmongNavigableViews)
{
	BView* a = new BView(BRect(0, 0, 9, 9), "a", B_FOLLOW_NONE, B_NAVIGABLE);
	BView* skip = new BView(BRect(10, 0, 19, 9), "skip", B_FOLLOW_NONE, 0);
	BView* b = new BView(BRect(20, 0, 29, 9), "b", B_FOLLOW_NONE, B_NAVIGABLE);
	window->AddChild(a);
	window->AddChild(skip);
	window->AddChild(b);
	ShowAndSettle();
	Locked([&] { a->MakeFocus(); });
	// The view between the two has no B_NAVIGABLE flag and is passed over.
	kit::test::SendKeyDown(window, "\t");
	ASSERT_TRUE(kit::test::Sync(window));
	Locked([&] { EXPECT_EQ(window->CurrentFocus(), b); });
	// The focus is on the last navigable view, so another Tab wraps round to the first.
	kit::test::SendKeyDown(window, "\t");
	ASSERT_TRUE(kit::test::Sync(window));
	Locked([&] { EXPECT_EQ(window->CurrentFocus(), a); });
	// Shift reverses the direction, and going back from the first view wraps to the last.
	kit::test::SendKeyDown(window, "\t", 0, B_SHIFT_KEY);
	ASSERT_TRUE(kit::test::Sync(window));
	Locked([&] { EXPECT_EQ(window->CurrentFocus(), b); });
}

// A view that keeps every key, Tab included.
class KeySink : public BView {
public:
	KeySink(BRect frame, const char* name) : BView(frame, name, B_FOLLOW_NONE, B_NAVIGABLE) {}
	// The base class is not called, so a plain Tab does not move the focus on from here;
	// Control+Tab still does.
	void KeyDown(const char*, int32) override {}
};

// Tab visits B_NAVIGABLE views only; Control+Tab jumps between the groups
// that B_NAVIGABLE_JUMP views form, to the first navigable view of a group.
TEST_F(WindowTest, TabVisitsNavigableViewsAndControlTabJumpsBetweenGroups)
{
	auto add = [](BView* parent, const char* name, uint32 flags, float x) {
		BView* view = new BView(BRect(x, 0, x + 9, 9), name, B_FOLLOW_NONE, flags);
		parent->AddChild(view);
		return view;
	};
	// In tree order the views are a, group1 with b, c and sink, then plain, group2 with d, group3
	// with e, group4 with hidden, and g. Plain Tab therefore goes a, b, c, sink, and after that
	// group2, d, g and back to a.
	BView* root = new BView(BRect(0, 0, 199, 99), "root", B_FOLLOW_NONE, 0);
	window->AddChild(root);
	BView* a = add(root, "a", B_NAVIGABLE, 0);
	BView* group1 = add(root, "group1", B_NAVIGABLE_JUMP, 10);
	BView* b = add(group1, "b", B_NAVIGABLE, 0);
	BView* c = add(group1, "c", B_NAVIGABLE, 0);
	BView* sink = new KeySink(BRect(0, 0, 9, 9), "sink");
	group1->AddChild(sink);
	add(root, "plain", 0, 20);
	// Navigable itself as well as a group, so a jump lands on group2 and not on its child d.
	BView* group2 = add(root, "group2", B_NAVIGABLE_JUMP | B_NAVIGABLE, 30);
	BView* d = add(group2, "d", B_NAVIGABLE, 0);
	// This group has no navigable view and group4 only a hidden one, so jumps must pass over both.
	BView* group3 = add(root, "group3", B_NAVIGABLE_JUMP, 40);
	add(group3, "e", 0, 0);
	BView* group4 = add(root, "group4", B_NAVIGABLE_JUMP, 50);
	BView* hidden = add(group4, "hidden", B_NAVIGABLE, 0);
	hidden->Hide();
	BView* g = add(root, "g", B_NAVIGABLE, 60);
	ShowAndSettle();

	const uint32 kCtrl = B_CONTROL_KEY;
	// Each row holds the starting focus, the modifiers sent with Tab and the focus expected after
	// it. Control+Tab from d skips group3 and group4 and wraps to b in group1; with Shift added,
	// going back from a wraps past the same two groups to group2.
	const struct {
		BView* from;
		uint32 modifiers;
		BView* to;
	} cases[] = {
	    {a, 0, b},
	    {c, 0, sink},
	    {sink, 0, sink}, // it keeps the Tab
	    {group2, 0, d},
	    {d, 0, g},
	    {g, 0, a},
	    {a, B_SHIFT_KEY, g},
	    {b, B_SHIFT_KEY, a},
	    {d, B_SHIFT_KEY, group2},
	    {a, kCtrl, b},
	    {b, kCtrl, group2},
	    {sink, kCtrl, group2},
	    {d, kCtrl, b},
	    {g, kCtrl, b},
	    {d, kCtrl | B_SHIFT_KEY, b},
	    {c, kCtrl | B_SHIFT_KEY, group2},
	    {a, kCtrl | B_SHIFT_KEY, group2},
	};
	for (const auto& test : cases) {
		// Every row sets its own start, so a row that fails does not mislead the next.
		Locked([&] { test.from->MakeFocus(); });
		kit::test::SendKeyDown(window, "\t", 0, (int32)test.modifiers);
		ASSERT_TRUE(kit::test::Sync(window));
		Locked([&] {
			BView* focus = window->CurrentFocus();
			EXPECT_EQ(focus, test.to)
			    << "from " << test.from->Name() << " with modifiers " << test.modifiers << " to "
			    << (focus != nullptr ? focus->Name() : "none");
		});
	}
}

// A view that notes the modifiers each mouse message carries.
class ModifierView : public BView {
public:
	explicit ModifierView(BRect frame) : BView(frame, "mods", B_FOLLOW_NONE, 0) {}
	void MouseDown(BPoint) override { Note(); }
	void MouseUp(BPoint) override { Note(); }
	void MouseMoved(BPoint, uint32, const BMessage*) override { Note(); }
	void Note()
	{
		// Starts at -1 to tell a message without the field from one that says no modifiers are
		// held, which is 0.
		int32 value = -1;
		Window()->CurrentMessage()->FindInt32("modifiers", &value);
		seen.push_back(value);
	}
	std::vector<int32> seen;
};

// Mouse messages carry the modifiers held at the time, or those a test names.
TEST_F(WindowTest, InjectedMouseMessagesCarryTheHeldModifiers)
{
	ModifierView* view = new ModifierView(BRect(0, 0, 49, 49));
	window->AddChild(view);
	ShowAndSettle();
	// Holds the general shift bit together with the one for the left key.
	const int32 kShift = B_SHIFT_KEY | B_LEFT_SHIFT_KEY;
	// Here expected is what the mouse message carries and held is what modifiers() reports
	// afterwards. They differ where a row names modifiers: "named" sends B_COMMAND_KEY while shift
	// stays down. The order of the rows matters, as the shift pressed in the second is held until
	// the fifth lets it go.
	const struct {
		const char* what;
		std::function<void()> send;
		int32 expected;
		int32 held;
	} cases[] = {
	    {"nothing held", [&] { kit::test::SendMouseMoved(window, BPoint(5, 5)); }, 0, 0},
	    {"shift pressed",
	     [&] {
		     kit::test::SendModifiersChanged(window, kShift, 0);
		     kit::test::SendMouseDown(window, BPoint(5, 5));
	     },
	     kShift, kShift},
	    {"still held", [&] { kit::test::SendMouseMoved(window, BPoint(6, 5)); }, kShift, kShift},
	    {"named", [&] { kit::test::SendMouseUp(window, BPoint(6, 5), B_COMMAND_KEY); },
	     B_COMMAND_KEY, kShift},
	    {"shift released",
	     [&] {
		     kit::test::SendModifiersChanged(window, 0, kShift);
		     kit::test::SendMouseDown(window, BPoint(6, 6));
	     },
	     0, 0},
	    {"named on a click",
	     [&] { kit::test::SendMouseDown(window, BPoint(6, 6), B_PRIMARY_MOUSE_BUTTON, 1, kShift); },
	     kShift, 0},
	};
	for (const auto& test : cases) {
		// Emptied for each row, so an earlier message cannot stand in for one that did not arrive.
		Locked([&] { view->seen.clear(); });
		test.send();
		ASSERT_TRUE(kit::test::Sync(window));
		Locked([&] {
			ASSERT_FALSE(view->seen.empty()) << test.what;
			EXPECT_EQ(view->seen.back(), test.expected) << test.what;
		});
		EXPECT_EQ(modifiers(), (uint32)test.held) << test.what;
	}
	// The held modifiers are not tied to this window, so they are reset for the tests that follow.
	kit::test::SendModifiersChanged(window, 0, 0);
}

TEST_F(WindowTest, MouseTransitsFollowThePointerAcrossViews)
{
	RecordingView* left = new RecordingView(BRect(0, 0, 49, 49), "left");
	RecordingView* right = new RecordingView(BRect(50, 0, 99, 49), "right");
	window->AddChild(left);
	window->AddChild(right);
	ShowAndSettle();
	kit::test::SendMouseMoved(window, BPoint(10, 10));
	kit::test::SendMouseMoved(window, BPoint(20, 21));
	kit::test::SendMouseMoved(window, BPoint(60, 10));
	kit::test::SendMouseExited(window);
	ASSERT_TRUE(kit::test::Sync(window));
	Locked([&] {
		// The exit carries the new place in the coordinates of the view being left, so x is 60
		// although that view ends at 49.
		EXPECT_EQ(left->events,
		          (std::vector<std::string>{"entered 10,10", "inside 20,21", "exited 60,10"}));
		// Leaving the window shows up as window point (-1, -1), which is (-51, -1) in a view that
		// starts at x 50.
		EXPECT_EQ(right->events, (std::vector<std::string>{"entered 10,10", "exited -51,-1"}));
	});
}

TEST_F(WindowTest, AViewCursorShowsWhileThePointerIsOverTheView)
{
	BCursor beam(B_CURSOR_ID_I_BEAM);
	BView* text = new BView(BRect(0, 0, 49, 49), "text", B_FOLLOW_NONE, 0);
	BView* plain = new BView(BRect(50, 0, 99, 49), "plain", B_FOLLOW_NONE, 0);
	window->AddChild(text);
	window->AddChild(plain);
	text->SetViewCursor(&beam);
	ShowAndSettle();
	// The display's side of the window, where the cursor that was really set can be read.
	kit::HeadlessWindow* native = kit::test::NativeOf(window);
	ASSERT_NE(native, nullptr);
	kit::test::SendMouseMoved(window, BPoint(10, 10));
	ASSERT_TRUE(kit::test::Sync(window));
	EXPECT_EQ(native->Cursor().kind, kit::PointerShape::kIBeam);
	// The second view has no cursor of its own, so the default shape must come back.
	kit::test::SendMouseMoved(window, BPoint(60, 10));
	ASSERT_TRUE(kit::test::Sync(window));
	EXPECT_EQ(native->Cursor().kind, kit::PointerShape::kDefault);
}

TEST_F(WindowTest, MouseDownGoesToTheViewUnderThePointerInItsCoordinates)
{
	RecordingView* outer = new RecordingView(BRect(20, 20, 119, 119), "outer");
	RecordingView* inner = new RecordingView(BRect(10, 10, 29, 29), "inner");
	window->AddChild(outer);
	outer->AddChild(inner);
	ShowAndSettle();
	// Window (35, 36) less 20 for outer and 10 for inner is (5, 6).
	kit::test::SendMouseDown(window, BPoint(35, 36), B_SECONDARY_MOUSE_BUTTON);
	kit::test::SendMouseUp(window, BPoint(35, 36));
	// In window coordinates inner starts at (30, 30), so this press misses it and goes to outer as
	// (5, 5).
	kit::test::SendMouseDown(window, BPoint(25, 25));
	ASSERT_TRUE(kit::test::Sync(window));
	Locked([&] {
		EXPECT_EQ(inner->events, (std::vector<std::string>{"down 5,6", "up 5,6"}));
		EXPECT_EQ(inner->lastButtons, B_SECONDARY_MOUSE_BUTTON);
		EXPECT_EQ(outer->events, (std::vector<std::string>{"down 5,5"}));
	});
}

TEST_F(WindowTest, AnEventMaskKeepsPointerEventsUntilTheButtonIsReleased)
{
	RecordingView* bar = new RecordingView(BRect(0, 0, 9, 99), "bar");
	RecordingView* other = new RecordingView(BRect(10, 0, 99, 99), "other");
	bar->grabOnDown = true;
	window->AddChild(bar);
	window->AddChild(other);
	ShowAndSettle();
	kit::test::SendMouseDown(window, BPoint(5, 5));
	kit::test::SendMouseMoved(window, BPoint(50, 5), B_PRIMARY_MOUSE_BUTTON);
	kit::test::SendMouseUp(window, BPoint(60, 5));
	kit::test::SendMouseMoved(window, BPoint(70, 5));
	ASSERT_TRUE(kit::test::Sync(window));
	Locked([&] {
		// With the button down the bar hears of (50, 5) as outside and also gets the release,
		// though both points lie over the other view.
		EXPECT_EQ(bar->events, (std::vector<std::string>{"down 5,5", "outside 50,5", "up 60,5"}));
		// The mask does not keep moves from the view under the pointer: it is entered at 50 - 10 =
		// 40 during the drag. The release went to the bar alone, and the next move is inside at
		// 60.
		EXPECT_EQ(other->events, (std::vector<std::string>{"entered 40,5", "inside 60,5"}));
	});
}

// Deletes another view from within a mouse hook. It holds the address of the test's pointer so
// that it can set it to null, which is how the test sees that the deletion took place.
class DeletingView : public BView {
public:
	DeletingView(BRect frame, BView** victim)
	    : BView(frame, "deleting", B_FOLLOW_NONE, 0), fVictim(victim)
	{
	}
	void MouseDown(BPoint) override
	{
		delete *fVictim;
		*fVictim = nullptr;
	}

private:
	BView** fVictim;
};

TEST_F(WindowTest, AHookMayDeleteViewsThatWouldBeToldNext)
{
	BView* victim = new RecordingView(BRect(50, 0, 99, 49), "victim");
	window->AddChild(new DeletingView(BRect(0, 0, 49, 49), &victim));
	window->AddChild(victim);
	// With this mask the victim is due for pointer events anywhere in the window, including the
	// press that deletes it.
	victim->SetEventMask(B_POINTER_EVENTS);
	ShowAndSettle();
	// Makes the victim the view last under the pointer, a second way for the window to remember
	// it.
	kit::test::SendMouseMoved(window, BPoint(60, 10));
	kit::test::SendMouseDown(window, BPoint(10, 10));
	// Further input after the deletion, which must reach neither the deleted view nor a stale
	// record of it.
	kit::test::SendMouseMoved(window, BPoint(20, 10));
	kit::test::SendMouseUp(window, BPoint(20, 10));
	ASSERT_TRUE(kit::test::Sync(window));
	EXPECT_EQ(victim, nullptr);
	Locked([&] { EXPECT_EQ(window->FindView("victim"), (BView*)NULL); });
}

TEST_F(WindowTest, GetMouseReportsThePointerInViewCoordinates)
{
	RecordingView* view = new RecordingView(BRect(30, 40, 99, 99), "view");
	window->AddChild(view);
	ShowAndSettle();
	kit::test::SendMouseMoved(window, BPoint(35, 47), B_PRIMARY_MOUSE_BUTTON);
	ASSERT_TRUE(kit::test::Sync(window));
	Locked([&] {
		BPoint where;
		uint32 buttons = 0;
		// The last argument, false, asks for the present state without looking through the message
		// queue.
		view->GetMouse(&where, &buttons, false);
		// The pointer at (35, 47) less the view's corner at (30, 40).
		EXPECT_EQ(where, BPoint(5, 7));
		EXPECT_EQ(buttons, (uint32)B_PRIMARY_MOUSE_BUTTON);
	});
}

TEST_F(WindowTest, PulseIsDeliveredOnTheWindowThread)
{
	RecordingView* view =
	    new RecordingView(BRect(0, 0, 9, 9), "pulsing", B_WILL_DRAW | B_PULSE_NEEDED);
	BView* quiet = new RecordingView(BRect(10, 0, 19, 9), "quiet");
	window->AddChild(view);
	window->AddChild(quiet);
	// The rate is in microseconds, so a pulse is due every 10 milliseconds.
	window->SetPulseRate(10000);
	ShowAndSettle();
	EXPECT_EQ(window->PulseRate(), 10000);
	size_t count = 0;
	// Gives up after 500 rounds of 10 milliseconds, about 5 seconds, and ends as soon as three
	// pulses are seen.
	for (int i = 0; i < 500 && count < 3; i++) {
		std::this_thread::sleep_for(std::chrono::milliseconds(10));
		std::lock_guard<std::mutex> guard(view->lock);
		count = view->pulseThreads.size();
	}
	ASSERT_GE(count, 3u);
	// Pulses go on while the list is read, so the mutex is held for the whole loop.
	std::lock_guard<std::mutex> guard(view->lock);
	for (thread_id thread : view->pulseThreads)
		EXPECT_EQ(thread, window->Thread());
	EXPECT_TRUE(static_cast<RecordingView*>(quiet)->pulseThreads.empty());
}

// Counts the calls of QuitRequested and reports its own deletion from the destructor. The counter
// and the flag belong to the test, so that they can be read after the window is gone, and are
// atomic because two threads use them.
class ClosingWindow : public BWindow {
public:
	ClosingWindow(std::atomic<int>* asked, std::atomic<bool>* gone, bool allow)
	    : BWindow(BRect(0, 0, 99, 99), "closing", B_DOCUMENT_WINDOW, 0), fAsked(asked), fGone(gone),
	      fAllow(allow)
	{
	}
	~ClosingWindow() override { *fGone = true; }
	bool QuitRequested() override
	{
		(*fAsked)++;
		return fAllow;
	}

private:
	std::atomic<int>* fAsked;
	std::atomic<bool>* fGone;
	bool fAllow;
};

TEST(WindowCloseTest, TheCloseBoxAsksQuitRequested)
{
	kit::test::UseHeadless();
	for (bool allow : {false, true}) {
		SCOPED_TRACE(allow ? "allowed" : "refused");
		std::atomic<int> asked{0};
		std::atomic<bool> gone{false};
		ClosingWindow* window = new ClosingWindow(&asked, &gone, allow);
		window->Show();
		ASSERT_TRUE(kit::test::Sync(window));
		kit::test::SendCloseBox(window);
		// Waits at most 500 times 5 milliseconds. A refusal is settled once the question was
		// asked, but a permitted close only when the window has been deleted.
		for (int i = 0; i < 500 && (asked == 0 || (allow && !gone)); i++)
			std::this_thread::sleep_for(std::chrono::milliseconds(5));
		EXPECT_EQ(asked, 1);
		EXPECT_EQ(gone.load(), allow);
		// Only a window that refused still exists; after a permitted close the pointer must not be
		// used.
		if (!allow) {
			ASSERT_TRUE(kit::test::Sync(window));
			window->Lock();
			window->Quit();
			// No waiting here: Quit called from the test thread must not return before the window
			// is deleted.
			EXPECT_TRUE(gone);
		}
	}
}

class ActivationView : public BView {
public:
	ActivationView() : BView(BRect(0, 0, 9, 9), "activation", B_FOLLOW_NONE, 0) {}
	void WindowActivated(bool active) override { changes.push_back(active); }
	std::vector<bool> changes;
};

TEST_F(WindowTest, TheWindowShownLastIsActive)
{
	ActivationView* view = new ActivationView;
	window->AddChild(view);
	ShowAndSettle();
	EXPECT_TRUE(window->IsActive());
	BWindow* other = new BWindow(BRect(0, 0, 49, 49), "other", B_TITLED_WINDOW, 0);
	other->Show();
	// Both windows are synced, as one gains and the other loses the active state, each on its own
	// thread.
	ASSERT_TRUE(kit::test::Sync(other));
	ASSERT_TRUE(kit::test::Sync(window));
	EXPECT_TRUE(other->IsActive());
	EXPECT_FALSE(window->IsActive());
	// One call for being shown and one for losing the state to the other window, with no repeats
	// between.
	Locked([&] { EXPECT_EQ(view->changes, (std::vector<bool>{true, false})); });
	window->Activate();
	ASSERT_TRUE(kit::test::Sync(window));
	ASSERT_TRUE(kit::test::Sync(other));
	EXPECT_TRUE(window->IsActive());
	EXPECT_FALSE(other->IsActive());
	other->Lock();
	other->Quit();
}

class UrgentView : public BView {
public:
	UrgentView() : BView(BRect(0, 0, 49, 49), "urgent", B_FOLLOW_NONE, B_WILL_DRAW) {}
	void Draw(BRect) override { draws++; }
	void MouseDown(BPoint) override
	{
		// This runs on the window thread. Comparing the count before and after UpdateIfNeeded
		// shows that Draw ran inside the call and did not wait for this hook to return.
		int before = draws;
		Invalidate();
		Window()->UpdateIfNeeded();
		drawnAtOnce = draws > before;
		needsAfter = Window()->NeedsUpdate();
	}
	int draws = 0;
	bool drawnAtOnce = false;
	// Starts out true, so the test cannot pass unless MouseDown has run and found nothing left to
	// update.
	bool needsAfter = true;
};

TEST_F(WindowTest, UpdateIfNeededDrawsAtOnceOnTheWindowThread)
{
	UrgentView* view = new UrgentView;
	window->AddChild(view);
	ShowAndSettle();
	kit::test::SendMouseDown(window, BPoint(5, 5));
	ASSERT_TRUE(kit::test::Sync(window));
	Locked([&] {
		EXPECT_TRUE(view->drawnAtOnce);
		EXPECT_FALSE(view->needsAfter);
	});
}

class ScreenWindow : public BWindow {
public:
	ScreenWindow() : BWindow(BRect(0, 0, 49, 49), "screen", B_TITLED_WINDOW, 0) {}
	void ScreenChanged(BRect frame, color_space space) override
	{
		changedFrame = frame;
		changedSpace = space;
	}
	BRect changedFrame;
	// Starts at a value the test does not send, so a hook that was never called is noticed.
	color_space changedSpace = B_NO_COLOR_SPACE;
};

TEST(WindowScreenTest, ScreenChangesReachTheHook)
{
	kit::test::UseHeadless();
	ScreenWindow* window = new ScreenWindow;
	window->Show();
	// The hook's arguments come from these fields, "frame" for the rectangle and "mode" for the
	// colour space.
	BMessage changed(B_SCREEN_CHANGED);
	changed.AddRect("frame", BRect(0, 0, 1279, 1023));
	changed.AddInt32("mode", B_CMAP8);
	kit::test::NativeOf(window)->Inject(new BMessage(changed));
	ASSERT_TRUE(kit::test::Sync(window));
	window->Lock();
	EXPECT_EQ(window->changedFrame, BRect(0, 0, 1279, 1023));
	EXPECT_EQ(window->changedSpace, B_CMAP8);
	window->Quit();
}

TEST_F(WindowTest, HideAndShowNest)
{
	EXPECT_TRUE(window->IsHidden());
	ShowAndSettle();
	Locked([&] {
		EXPECT_FALSE(window->IsHidden());
		window->Hide();
		// Hiding is counted: after two calls of Hide the first Show leaves the window hidden and
		// only the second brings it back.
		window->Hide();
		window->Show();
		EXPECT_TRUE(window->IsHidden());
		window->Show();
		EXPECT_FALSE(window->IsHidden());
	});
	EXPECT_TRUE(kit::test::NativeOf(window) != nullptr);
}

TEST_F(WindowTest, FrameBoundsAndScreenCoordinates)
{
	BView* view = new BView(BRect(10, 20, 59, 69), "view", B_FOLLOW_NONE, 0);
	window->AddChild(view);
	EXPECT_EQ(window->Frame(), BRect(100, 50, 299, 199));
	EXPECT_EQ(window->Bounds(), BRect(0, 0, 199, 149));
	// Across, 100 + 10 + 1 makes 111; down, 50 + 20 + 2 makes 72.
	EXPECT_EQ(view->ConvertToScreen(BPoint(1, 2)), BPoint(111, 72));
	EXPECT_EQ(view->ConvertFromScreen(BPoint(111, 72)), BPoint(1, 2));
	EXPECT_EQ(window->ConvertToScreen(BRect(0, 0, 9, 9)), BRect(100, 50, 109, 59));
	window->MoveTo(200, 100);
	// The left edge at 200 and a width of 299 put the right edge at 499.
	window->ResizeTo(299, 99);
	EXPECT_EQ(window->Frame(), BRect(200, 100, 499, 199));
	EXPECT_EQ(view->ConvertToScreen(BPoint(0, 0)), BPoint(210, 120));
	// The limits are smallest and largest width, then smallest and largest height. They apply at
	// once: the width of 299 is cut to 150, so right becomes 350, while the height of 99 lies
	// within 40 to 120 and stays.
	window->SetSizeLimits(50, 150, 40, 120);
	EXPECT_EQ(window->Frame(), BRect(200, 100, 350, 199));
	// Below both minimums, so the size ends at 50 by 40.
	window->ResizeTo(10, 10);
	EXPECT_EQ(window->Bounds(), BRect(0, 0, 50, 40));
}

TEST_F(WindowTest, TypesLooksAndFeelsAndUnknownFlags)
{
	struct Case {
		window_type type;
		window_look look;
		window_feel feel;
	};
	// A window type is shorthand for a look and a feel; each row gives the pair that must come out
	// of it.
	const Case cases[] = {
	    {B_TITLED_WINDOW, B_TITLED_WINDOW_LOOK, B_NORMAL_WINDOW_FEEL},
	    {B_DOCUMENT_WINDOW, B_DOCUMENT_WINDOW_LOOK, B_NORMAL_WINDOW_FEEL},
	    {B_MODAL_WINDOW, B_MODAL_WINDOW_LOOK, B_MODAL_APP_WINDOW_FEEL},
	    {B_FLOATING_WINDOW, B_FLOATING_WINDOW_LOOK, B_FLOATING_APP_WINDOW_FEEL},
	    {B_BORDERED_WINDOW, B_BORDERED_WINDOW_LOOK, B_NORMAL_WINDOW_FEEL},
	};
	for (const Case& c : cases) {
		// The second flag is one the window does not know, and Flags must still return it
		// unchanged.
		BWindow* w = new BWindow(BRect(0, 0, 9, 9), "t", c.type, B_NOT_RESIZABLE | 0x40000000);
		EXPECT_EQ(w->Type(), c.type);
		EXPECT_EQ(w->Look(), c.look);
		EXPECT_EQ(w->Feel(), c.feel);
		EXPECT_EQ(w->Flags(), (uint32)(B_NOT_RESIZABLE | 0x40000000));
		EXPECT_EQ(w->IsModal(), c.type == B_MODAL_WINDOW);
		EXPECT_EQ(w->IsFloating(), c.type == B_FLOATING_WINDOW);
		w->Quit();
	}
	// Built from a look and a feel with no type, so IsModal has to go by the feel.
	BWindow* w =
	    new BWindow(BRect(0, 0, 9, 9), "t", B_NO_BORDER_WINDOW_LOOK, B_MODAL_APP_WINDOW_FEEL, 0);
	EXPECT_EQ(w->Look(), B_NO_BORDER_WINDOW_LOOK);
	EXPECT_TRUE(w->IsModal());
	w->SetTitle("renamed");
	EXPECT_STREQ(w->Title(), "renamed");
	w->Quit();
}

// Records each message that reaches the window's own handler and then passes it on to the base
// class.
class ShortcutWindow : public BWindow {
public:
	ShortcutWindow() : BWindow(BRect(0, 0, 99, 99), "shortcuts", B_TITLED_WINDOW, 0) {}
	void MessageReceived(BMessage* message) override
	{
		received.push_back(message->what);
		BWindow::MessageReceived(message);
	}
	std::vector<uint32> received;
};

TEST(WindowShortcutTest, CommandKeysSendTheirMessages)
{
	kit::test::UseHeadless();
	ShortcutWindow* window = new ShortcutWindow;
	RecordingView* view = new RecordingView(BRect(0, 0, 9, 9), "focus");
	window->AddChild(view);
	// Added as a capital with the command key, yet found below as a small letter with modifiers 0:
	// case does not matter and the command key is implied.
	window->AddShortcut('S', B_COMMAND_KEY, new BMessage('save'));
	// The same letter with shift is a shortcut of its own and must not replace the first.
	window->AddShortcut('s', B_COMMAND_KEY | B_SHIFT_KEY, new BMessage('svas'));
	EXPECT_TRUE(window->HasShortcut('s', 0));
	view->MakeFocus();
	window->Show();
	kit::test::SendKeyDown(window, "s", 0, B_COMMAND_KEY);
	kit::test::SendKeyDown(window, "S", 0, B_COMMAND_KEY | B_SHIFT_KEY);
	// No shortcut was added for this key. It becomes B_COPY and goes to the focus view first.
	kit::test::SendKeyDown(window, "c", 0, B_COMMAND_KEY);
	kit::test::SendKeyDown(window, "x", 0, 0);
	ASSERT_TRUE(kit::test::Sync(window));
	// The first Sync covers the keys and the second the messages that those keys sent in turn.
	ASSERT_TRUE(kit::test::Sync(window));
	window->Lock();
	// What the view does not handle goes up to the window.
	EXPECT_EQ(window->received, (std::vector<uint32>{'save', 'svas', B_COPY}));
	EXPECT_EQ(view->messages, (std::vector<uint32>{B_COPY}));
	EXPECT_EQ(view->keys, "x");
	window->RemoveShortcut('s', 0);
	// Letter and modifiers count together, so the shortcut added with shift does not answer for
	// this one.
	EXPECT_FALSE(window->HasShortcut('s', 0));
	window->Quit();
}

TEST(WindowDefaultButtonTest, EnterInvokesTheDefaultButton)
{
	kit::test::UseHeadless();
	ShortcutWindow* window = new ShortcutWindow;
	RecordingView* field = new RecordingView(BRect(0, 0, 49, 19), "field");
	BButton* ok = new BButton(BRect(0, 30, 79, 59), "ok", "OK", new BMessage('okay'));
	window->AddChild(field);
	window->AddChild(ok);
	window->SetDefaultButton(ok);
	EXPECT_EQ(window->DefaultButton(), ok);
	field->MakeFocus();
	window->Show();
	// An ordinary key goes to the focus view, while Enter goes to the default button although the
	// button has no focus.
	kit::test::SendKeyDown(window, "x");
	kit::test::SendKeyDown(window, "\n");
	ASSERT_TRUE(kit::test::Sync(window));
	ASSERT_TRUE(kit::test::Sync(window));
	window->Lock();
	EXPECT_EQ(field->keys, "x");
	// Counted rather than compared as a whole, as other messages may reach the window too.
	EXPECT_EQ(std::count(window->received.begin(), window->received.end(), (uint32)'okay'), 1);
	ok->RemoveSelf();
	// Taking the button out must also clear the window's pointer to it, or that would dangle after
	// the delete.
	EXPECT_EQ(window->DefaultButton(), (BButton*)NULL);
	delete ok;
	window->Quit();
}

TEST_F(WindowTest, WheelEventsGoToTheViewUnderThePointer)
{
	RecordingView* view = new RecordingView(BRect(0, 0, 49, 49), "wheel");
	RecordingView* focus = new RecordingView(BRect(50, 0, 99, 49), "focus");
	window->AddChild(view);
	window->AddChild(focus);
	ShowAndSettle();
	Locked([&] { focus->MakeFocus(); });
	// Puts the pointer over one view while the other has the focus, so it shows which of the two
	// each kind of message follows.
	kit::test::SendMouseMoved(window, BPoint(10, 10));
	kit::test::SendWheel(window, 0, 3);
	kit::test::SendModifiersChanged(window, B_SHIFT_KEY, 0);
	ASSERT_TRUE(kit::test::Sync(window));
	Locked([&] {
		EXPECT_EQ(view->messages, (std::vector<uint32>{B_MOUSE_WHEEL_CHANGED}));
		EXPECT_EQ(focus->messages, (std::vector<uint32>{B_MODIFIERS_CHANGED}));
	});
	// Releases shift again, so later tests start with no modifiers held.
	kit::test::SendModifiersChanged(window, 0, B_SHIFT_KEY);
}

TEST_F(WindowTest, AUserResizeMovesViewsAndCallsTheHooks)
{
	RecordingView* view =
	    new RecordingView(BRect(0, 0, 199, 149), "all", B_WILL_DRAW | B_FRAME_EVENTS);
	// The constructor of RecordingView fixes B_FOLLOW_NONE, so the mode is changed afterwards.
	view->SetResizingMode(B_FOLLOW_ALL);
	view->SetViewColor(255, 0, 0);
	window->AddChild(view);
	ShowAndSettle();
	// The window grows from 200 by 150 pixels to 300 by 250, which puts the point (290, 240) read
	// below in the new area.
	kit::test::SendUserResize(window, 299, 249);
	ASSERT_TRUE(kit::test::Sync(window));
	Locked([&] {
		EXPECT_EQ(window->Bounds(), BRect(0, 0, 299, 249));
		EXPECT_EQ(view->Frame(), BRect(0, 0, 299, 249));
		ASSERT_FALSE(view->resized.empty());
		EXPECT_EQ(view->resized.back(), BPoint(299, 249));
		view->updates.clear();
	});
	// The new area is drawn.
	EXPECT_TRUE(HasColor(Pixel(290, 240), make_color(255, 0, 0)));
	EXPECT_TRUE(HasColor(kit::test::ScreenPixelAt(window, 290, 240), make_color(255, 0, 0)));
}

} // namespace

TEST(WindowShortcuts, CommandQAsksTheApplicationToQuitUnlessTheProgramTakesIt)
{
	kit::test::UseHeadless();
	BApplication* app = new BApplication("application/x-vnd.Vorn-test-command-q");
	auto quitRequests = [&] {
		int count = 0;
		app->Lock();
		// FindMessage gives null past the last message, which ends the loop. The messages stay
		// queued, since nothing here runs the application, so the count covers all requests so
		// far.
		for (int32 i = 0; BMessage* message = app->MessageQueue()->FindMessage(i); i++)
			count += message->what == B_QUIT_REQUESTED;
		app->Unlock();
		return count;
	};
	BWindow* window = new BWindow(BRect(0, 0, 99, 99), "q", B_TITLED_WINDOW, 0);
	window->Show();
	ASSERT_TRUE(kit::test::Sync(window));
	kit::test::SendKeyDown(window, "q", 0, B_COMMAND_KEY);
	ASSERT_TRUE(kit::test::Sync(window));
	EXPECT_EQ(quitRequests(), 1);

	// A program's own shortcut for the key wins.
	window->Lock();
	// Added as a capital, it also has to match the small letter sent next.
	window->AddShortcut('Q', B_COMMAND_KEY, new BMessage('mine'));
	window->Unlock();
	kit::test::SendKeyDown(window, "q", 0, B_COMMAND_KEY);
	ASSERT_TRUE(kit::test::Sync(window));
	// Still the one request from the first key press; the second went to the window's shortcut.
	EXPECT_EQ(quitRequests(), 1);
	window->Lock();
	window->Quit();
	// Deleted only after the window has quit.
	delete app;
}
