// The editor view in a window: the key map, clicks and drags, the caret, the
// status report, scrolling rules and the scroll bars.
#include "editor/BMapView.h"

#include "core/Buff.h"
#include "core/BuffCodes.h"
#include "editor/BSBar.h"
#include "editor/EditorCodes.h"
#include "editor/STextView.h"
#include "editor/ViewBase.h"
#include "support/EditorDocs.h"
#include "support/EditorTestWindow.h"

#include "platform/display/headless/HeadlessBackend.h"

#include <AppDefs.h>
#include <Application.h>
#include <InterfaceDefs.h>
#include <MessageQueue.h>
#include <StringItem.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using editortest::NewDoc;

// Each test gets its own application, and Open adds a document with a window on it. Input goes in
// through the headless display, and results are read from the document's queue, the window's
// record, the marks or the pixels.
class EditorViewTest : public ::testing::Test {
protected:
	void SetUp() override
	{
		// The headless display is chosen before the application and its windows are created.
		kit::test::UseHeadless();
		app = new BApplication("application/x-vnd.Vorn4-editor-test");
	}

	void TearDown() override
	{
		// The window goes first because its view works on the document, and the application goes
		// last because the others are loopers that live within it.
		if (window != nullptr)
			window->Close();
		for (Buff* doc : docs) {
			// A looper must be locked to Quit, and Quit also deletes it, so the documents need no
			// delete here.
			doc->Lock();
			doc->Quit();
		}
		delete app;
	}

	// A window on a document that is not running: what the view posts waits
	// in the document's queue.
	void Open(const std::string& text, bool run = false)
	{
		doc = NewDoc(text);
		docs.push_back(doc);
		// A new looper starts out locked. Run gives the lock up; a document that is not run has to
		// be unlocked by hand, or the window's thread would block on it.
		if (run)
			doc->Run();
		else
			doc->Unlock();
		window = new EditorTestWindow(doc);
		window->Show();
		ASSERT_TRUE(window->Settle());
	}

	BMapView* View() { return window->mapView; }

	std::vector<BMessage> Queued()
	{
		std::vector<BMessage> found;
		BMessageQueue* queue = doc->MessageQueue();
		queue->Lock();
		// FindMessage leaves the message in the queue and returns null past the last one, so this
		// loop copies everything in order before the next one removes it.
		for (int32 i = 0; BMessage* message = queue->FindMessage(i); i++)
			found.push_back(*message);
		// NextMessage hands over ownership, hence the delete. Since the queue is drained, each
		// call returns just what was posted since the call before, and a call whose result is
		// dropped simply clears it.
		while (BMessage* message = queue->NextMessage())
			delete message;
		queue->Unlock();
		return found;
	}

	void Key(const char* bytes, int32 key = 0, int32 modifiers = 0)
	{
		kit::test::SendKeyDown(window, bytes, key, modifiers);
	}

	void Locked(const std::function<void()>& code)
	{
		// While the code runs, the window's thread can dispatch nothing, which the burst tests use
		// to pile up events. If the lock fails, the code is skipped.
		ASSERT_TRUE(window->Lock());
		code();
		window->Unlock();
	}

	// The located point of a position, in view coordinates.
	BPoint PointOf(long position)
	{
		float x = 0, y = 0;
		Locked([&] {
			// The window is locked before the document; keep that order wherever both are held.
			doc->Lock();
			// The layout is first pointed at this view, its line and font heights and the
			// document, which Locate then measures with.
			View()->layout->Target(View(), View()->lh, View()->fh, doc);
			View()->layout->Locate(position, x, y);
			doc->Unlock();
		});
		// Locate answers in document coordinates, so the scroll offset is taken off to get a point
		// that can be clicked or read as a pixel.
		return BPoint(x, y) - View()->scroll;
	}

	BApplication* app = nullptr;
	EditorTestWindow* window = nullptr;
	Buff* doc = nullptr;
	// Every document opened, for TearDown to quit; doc is the latest of them.
	std::vector<Buff*> docs;
};

// One key press and the single message it must cause.
struct KeyCase {
	const char* name;
	std::string bytes;
	int32 key;
	int32 modifiers;
	uint32 what; // 0: nothing is sent
	// True when the message must arrive at the window, false when it must arrive at the document.
	bool toWindow;
	const char* text; // "Text", or null when absent
};

// Control+G maps to nothing; it clears the previous-Shift state between cases.
const char* const kNothing = "\x07";

TEST_F(EditorViewTest, KeyMapTurnsKeysIntoMessages)
{
	Open("hello\nworld\n");
	// Num Lock is on in most cases because it changes what the keypad does: key 36 types "*" with
	// it and sends COPY_LINE_MSG without it.
	const int32 numLock = B_NUM_LOCK;
	// The byte alone does not settle the result. Function keys share byte 0x10 and differ by key
	// code, so 2 is F1 and 4 is F3. Modifiers matter too: byte 0x1c moves left, but with Control
	// it goes to the line start.
	const KeyCase cases[] = {
	    {"Home", "\x01", 0x20, numLock, LINE_START_MSG, false, nullptr},
	    {"End", "\x04", 0x35, numLock, LINE_END_MSG, false, nullptr},
	    {"Page Up", "\x0b", 0x21, numLock, PAGE_UP_MSG, false, nullptr},
	    {"Page Down", "\x0c", 0x36, numLock, PAGE_DOWN_MSG, false, nullptr},
	    {"left arrow", "\x1c", 0x61, numLock, MOVE_LEFT_MSG, false, nullptr},
	    {"Control+B", "\x02", 0x50, numLock, MOVE_LEFT_MSG, false, nullptr},
	    {"right arrow", "\x1d", 0x63, numLock, MOVE_RIGHT_MSG, false, nullptr},
	    {"Control+F", "\x06", 0x3e, numLock, MOVE_RIGHT_MSG, false, nullptr},
	    {"up arrow", "\x1e", 0x57, numLock, MOVE_UP_MSG, false, nullptr},
	    {"down arrow", "\x1f", 0x62, numLock, MOVE_DOWN_MSG, false, nullptr},
	    {"Control+N", "\x0e", 0x51, numLock, MOVE_DOWN_MSG, false, nullptr},
	    {"Backspace", "\x08", 0x1e, numLock, BACKSPACE_MSG, false, nullptr},
	    {"Delete without a selection", "\x7f", 0x34, numLock, DELETE_FORWARD_MSG, false, nullptr},
	    {"Insert", "\x05", 0x1f, numLock, DELETE_FORWARD_MSG, false, nullptr},
	    {"Enter", "\n", 0x47, numLock, NEWLINE_MSG, false, nullptr},
	    {"Tab", "\t", 0x26, numLock, TYPE_TEXT_MSG, false, "\t"},
	    {"Control+C", "\x03", 0x4e, numLock, INTERRUPT_MSG, false, nullptr},
	    {"Control+Z", "\x1a", 0x4c, numLock, TERMINATE_MSG, false, nullptr},
	    {"Control+R", "\x12", 0x2a, numLock, FIND_BACKWARD_MSG, true, nullptr},
	    {"Control+S", "\x13", 0x3d, numLock, FIND_FORWARD_MSG, true, nullptr},
	    {"F1", "\x10", 2, numLock, MARK_START_MSG, false, nullptr},
	    {"F2", "\x10", 3, numLock, MARK_END_MSG, false, nullptr},
	    {"F3", "\x10", 4, numLock, FIND_FORWARD_MSG, true, nullptr},
	    {"F5", "\x10", 6, numLock, 0, false, nullptr},
	    {"Escape", "\x1b", 1, numLock, 0, false, nullptr},
	    {"Control+G", "\x07", 0x3f, numLock, 0, false, nullptr},
	    {"Control+V", "\x16", 0x4f, numLock, 0, false, nullptr},
	    {"Control+Y", "\x19", 0x2c, numLock, 0, false, nullptr},
	    {"Control+A", "\x01", 0x3c, numLock | B_CONTROL_KEY, LINE_START_MSG, false, nullptr},
	    {"letter", "a", 0x3c, numLock, TYPE_TEXT_MSG, false, "a"},
	    {"two-byte character", "\xc3\xa9", 0x3c, numLock, TYPE_TEXT_MSG, false, "\xc3\xa9"},
	    {"Control+left", "\x1c", 0x61, numLock | B_CONTROL_KEY, LINE_START_MSG, false, nullptr},
	    {"Option+right", "\x1d", 0x63, numLock | B_OPTION_KEY, LINE_END_MSG, false, nullptr},
	    {"Control+up", "\x1e", 0x57, numLock | B_CONTROL_KEY, MOVE_TOP_MSG, false, nullptr},
	    {"Option+down", "\x1f", 0x62, numLock | B_OPTION_KEY, MOVE_BOTTOM_MSG, false, nullptr},
	    {"Control+Page Up", "\x0b", 0x21, numLock | B_CONTROL_KEY, 0, false, nullptr},
	    {"Option+Page Down", "\x0c", 0x36, numLock | B_OPTION_KEY, 0, false, nullptr},
	    {"keypad * without Num Lock", "*", 36, 0, COPY_LINE_MSG, false, nullptr},
	    {"keypad - without Num Lock", "-", 37, 0, CUT_LINE_MSG, false, nullptr},
	    {"keypad + without Num Lock", "+", 58, 0, B_PASTE, false, nullptr},
	    {"keypad * with Num Lock", "*", 36, numLock, TYPE_TEXT_MSG, false, "*"},
	    {"keypad - with Num Lock", "-", 37, numLock, TYPE_TEXT_MSG, false, "-"},
	    {"keypad + with Num Lock", "+", 58, numLock, TYPE_TEXT_MSG, false, "+"},
	};
	for (const KeyCase& c : cases) {
		SCOPED_TRACE(c.name);
		Key(kNothing, 0x3f, numLock);
		// Both destinations are emptied after the neutral key, so that what is found below comes
		// from this case's key.
		window->ClearMessages();
		Queued();
		Key(c.bytes.c_str(), c.key, c.modifiers);
		// What the key posts to the window is handled after this sync.
		ASSERT_TRUE(kit::test::Sync(window));
		std::vector<BMessage> atWindow;
		// The window's record also holds the key event itself; that and '_TSY' are left out, so
		// what remains was caused by the key.
		for (const BMessage& message : window->Messages())
			if (message.what != B_KEY_DOWN && message.what != '_TSY')
				atWindow.push_back(message);
		std::vector<BMessage> atDoc = Queued();
		if (c.what == 0) {
			EXPECT_TRUE(atDoc.empty());
			EXPECT_TRUE(atWindow.empty());
			continue;
		}
		// The message must arrive at exactly one of the two places, so the other one has to be
		// empty.
		std::vector<BMessage>& sent = c.toWindow ? atWindow : atDoc;
		EXPECT_TRUE((c.toWindow ? atDoc : atWindow).empty());
		ASSERT_EQ(sent.size(), 1u);
		const BMessage& message = sent[0];
		EXPECT_EQ(message.what, c.what);
		// Neither this key nor the neutral one before it has Shift, so the field must be absent
		// rather than 0.
		EXPECT_FALSE(message.HasInt32("Shift"));
		void* jwin = nullptr;
		if (c.toWindow) {
			EXPECT_NE(message.FindPointer("JWin", &jwin), B_OK);
		} else {
			ASSERT_EQ(message.FindPointer("JWin", &jwin), B_OK);
			// The pointer field keeps a bare address, so the window is compared as the BLooper
			// pointer that was stored.
			EXPECT_EQ(jwin, static_cast<BLooper*>(window));
		}
		if (c.text == nullptr) {
			EXPECT_FALSE(message.HasString("Text"));
		} else {
			EXPECT_STREQ(message.GetString("Text", nullptr), c.text);
		}
	}
}

TEST_F(EditorViewTest, ShiftFieldCarriesThisKeyAndThePreviousOne)
{
	Open("hello\nworld\n");
	// Shift changes the message as well: Enter types "\n" instead of sending NEWLINE_MSG, and F3
	// searches backward.
	struct Step {
		const char* bytes;
		int32 key, modifiers;
		uint32 what;
		// Bit 1 stands for Shift on this key and bit 2 for Shift on the key before. Two shifted
		// keys give 1, then 3; a plain key after them gives 2, and another plain key gives no
		// field.
		int32 shift; // 0: no "Shift" field
		const char* text;
	} steps[] = {
	    {"\x1d", 0x63, B_SHIFT_KEY, MOVE_RIGHT_MSG, 1, nullptr},
	    {"\x1d", 0x63, B_SHIFT_KEY, MOVE_RIGHT_MSG, 3, nullptr},
	    {"\x1d", 0x63, 0, MOVE_RIGHT_MSG, 2, nullptr},
	    {"\x1c", 0x61, 0, MOVE_LEFT_MSG, 0, nullptr},
	    {"\n", 0x47, B_SHIFT_KEY, TYPE_TEXT_MSG, 1, "\n"},
	    {"\x10", 4, B_SHIFT_KEY, FIND_BACKWARD_MSG, 3, nullptr},
	};
	std::vector<uint32> codes;
	// No neutral key goes in between, since each step depends on the Shift state that the step
	// before left behind.
	for (const Step& step : steps)
		Key(step.bytes, step.key, step.modifiers | B_NUM_LOCK);
	ASSERT_TRUE(kit::test::Sync(window));
	// The search message goes through the window's own queue, so a second sync lets the window
	// take it before its record is read.
	ASSERT_TRUE(kit::test::Sync(window));
	std::vector<BMessage> sent = Queued();
	std::vector<BMessage> toWindow = window->Messages(FIND_BACKWARD_MSG);
	// Only the last step reports to the window, so appending its message keeps the list in the
	// order of the steps.
	sent.insert(sent.end(), toWindow.begin(), toWindow.end());
	ASSERT_EQ(sent.size(), 6u);
	for (size_t i = 0; i < 6; i++) {
		SCOPED_TRACE("step " + std::to_string(i + 1));
		EXPECT_EQ(sent[i].what, steps[i].what);
		int32 shift = 0;
		EXPECT_EQ(sent[i].FindInt32("Shift", &shift) == B_OK, steps[i].shift != 0);
		EXPECT_EQ(shift, steps[i].shift);
		if (steps[i].text != nullptr) {
			EXPECT_STREQ(sent[i].GetString("Text", nullptr), steps[i].text);
		}
	}
}

TEST_F(EditorViewTest, DeleteRemovesTheSelectionWhenThereIsOne)
{
	Open("hello world");
	doc->Lock();
	// The document is not running, so the test sets the marks itself under the lock. From 2 to 5
	// they enclose three characters.
	doc->MoveTo(SELECTION_START, 2);
	doc->MoveTo(SELECTION_END, 5);
	doc->Unlock();
	Key("\x7f", 0x34, B_NUM_LOCK);
	ASSERT_TRUE(kit::test::Sync(window));
	std::vector<BMessage> sent = Queued();
	ASSERT_EQ(sent.size(), 1u);
	EXPECT_EQ(sent[0].what, (uint32)REMOVE_SELECTION_MSG);

	doc->Lock();
	// With the end moved back onto the start the selection is empty, and the same key must now
	// delete forward.
	doc->MoveTo(SELECTION_END, 2);
	doc->Unlock();
	Key("\x7f", 0x34, B_NUM_LOCK);
	ASSERT_TRUE(kit::test::Sync(window));
	sent = Queued();
	ASSERT_EQ(sent.size(), 1u);
	EXPECT_EQ(sent[0].what, (uint32)DELETE_FORWARD_MSG);
}

TEST_F(EditorViewTest, EscapeIsNotAccepted)
{
	Open("x");
	testing::internal::CaptureStdout();
	Key("\x1b", 1, B_NUM_LOCK);
	// The key is handled on the window's thread, so the captured output is complete only after
	// this sync.
	ASSERT_TRUE(kit::test::Sync(window));
	std::string out = testing::internal::GetCapturedStdout();
	// 27 is the Escape byte in decimal and 1 is the key code.
	EXPECT_NE(out.find("not accepted! (27) [1]\n"), std::string::npos) << out;
	EXPECT_TRUE(Queued().empty());
}

TEST_F(EditorViewTest, F12MovesTheFocusToTheHintsOnlyWhenThereAreAny)
{
	Open("pr");
	// The hint list is still empty, so the focus must stay in the editor.
	Key("\x10", 13, B_NUM_LOCK);
	ASSERT_TRUE(kit::test::Sync(window));
	Locked([&] { EXPECT_EQ(window->CurrentFocus(), View()); });

	Locked([&] {
		window->hintList->AddItem(new BStringItem("printf"));
		window->hintList->AddItem(new BStringItem("private"));
	});
	Key("\x10", 13, B_NUM_LOCK);
	ASSERT_TRUE(kit::test::Sync(window));
	Locked([&] {
		EXPECT_EQ(window->CurrentFocus(), window->hintList);
		// The first hint is selected at once, ready for the arrow keys.
		EXPECT_EQ(window->hintList->CurrentSelection(), 0);
	});
	EXPECT_TRUE(Queued().empty());
}

// Keys that wait in the window's queue are taken by one KeyDown, in order.
TEST_F(EditorViewTest, ATypingBurstArrivesInOrder)
{
	Open("");
	// Holding the window's lock keeps the first key from being handled before the last one is
	// queued, so all five wait together.
	Locked([&] {
		for (const char* key : {"a", "b", "c", "d", "e"})
			Key(key, 0x3c, B_NUM_LOCK);
	});
	ASSERT_TRUE(kit::test::Sync(window));
	std::string typed;
	for (const BMessage& message : Queued()) {
		EXPECT_EQ(message.what, (uint32)TYPE_TEXT_MSG);
		typed += message.GetString("Text", "");
	}
	EXPECT_EQ(typed, "abcde");
}

// A burst stops at the first event that is not a key: keys typed after a
// click that is still waiting reach the document after the click.
TEST_F(EditorViewTest, ABurstDoesNotOvertakeAWaitingClick)
{
	Open("first line\nsecond line");
	// PointOf takes the window lock itself and needs the layout, so it is called before the burst.
	// "first line" and its newline fill positions 1 to 11, so the second line starts at 12. The
	// small offset puts the click inside the line rather than on its edge.
	BPoint click = PointOf(12 + 3) + BPoint(1, 3);
	Locked([&] {
		Key("a", 0x3c, B_NUM_LOCK);
		// A key-up between two key-downs must not lose or reorder the letters around it.
		kit::test::SendKeyUp(window, "a", 0x3c, B_NUM_LOCK);
		Key("b", 0x3c, B_NUM_LOCK);
		kit::test::SendMouseDown(window, click);
		kit::test::SendMouseUp(window, click);
		Key("c", 0x3c, B_NUM_LOCK);
	});
	ASSERT_TRUE(kit::test::Sync(window));
	std::string order;
	for (const BMessage& message : Queued()) {
		if (message.what == TYPE_TEXT_MSG)
			order += message.GetString("Text", "");
		else if (message.what == SET_PLACE_MSG)
			order += "|";
	}
	EXPECT_EQ(order, "ab|c");
}

// Keys behind an F12 that gave the focus to the hint list are the list's.
TEST_F(EditorViewTest, ABurstEndsWhereF12GivesTheFocusAway)
{
	Open("pr");
	Locked([&] {
		window->hintList->AddItem(new BStringItem("printf"));
		window->hintList->AddItem(new BStringItem("private"));
		Key("i", 0x3c, B_NUM_LOCK);
		Key("\x10", 13, B_NUM_LOCK);
		// By now the focus has moved, so the arrow and the Enter after it belong to the list. F12
		// selects entry 0 and the arrow makes it 1, while the document gets just the "i".
		Key("\x1f", 0x62, B_NUM_LOCK);
		Key("\n", 0x47, B_NUM_LOCK);
	});
	ASSERT_TRUE(kit::test::Sync(window));
	std::vector<BMessage> sent = Queued();
	ASSERT_EQ(sent.size(), 1u);
	EXPECT_EQ(sent[0].what, (uint32)TYPE_TEXT_MSG);
	Locked([&] {
		EXPECT_EQ(window->CurrentFocus(), window->hintList);
		// The list took the down arrow.
		EXPECT_EQ(window->hintList->CurrentSelection(), 1);
	});
}

TEST_F(EditorViewTest, ClickCollapsesTheSelectionAndDragExtendsIt)
{
	// The document runs here, because the test reads the marks that it moves in answer to the
	// mouse.
	Open("first line\nsecond line\nthird line", true);
	// Positions count from 1: the click lands on 4, three characters into the first line, and the
	// drag ends on 18, six characters into the second.
	BPoint click = PointOf(1 + 3) + BPoint(1, 3);
	BPoint drag = PointOf(12 + 6) + BPoint(1, 3);
	// While the button is held the render thread keeps following the
	// pointer, so wait for the document instead of for a quiet port.
	auto marks = [&](long start, long end) {
		// Five seconds, in microseconds.
		bigtime_t deadline = system_time() + 5000000;
		for (;;) {
			doc->Lock();
			bool there = doc->Pos(SELECTION_START) == start && doc->Pos(SELECTION_END) == end &&
			             doc->Pos(DEFAULT_CURSOR) == end;
			// The lock is given up before sleeping, so the document's thread can handle the mouse
			// messages.
			doc->Unlock();
			if (there || system_time() > deadline)
				return there;
			snooze(2000);
		}
	};
	kit::test::SendMouseDown(window, click);
	EXPECT_TRUE(marks(4, 4));
	kit::test::SendMouseMoved(window, drag, B_PRIMARY_MOUSE_BUTTON);
	// The start stays where the button went down; the end and the cursor follow the pointer.
	EXPECT_TRUE(marks(4, 18));
	kit::test::SendMouseUp(window, drag);
	ASSERT_TRUE(window->Settle());
	doc->Lock();
	// Releasing the button at the same point must leave the marks as the drag set them.
	EXPECT_EQ(doc->Pos(SELECTION_START), 4);
	EXPECT_EQ(doc->Pos(SELECTION_END), 18);
	EXPECT_EQ(doc->Pos(DEFAULT_CURSOR), 18);
	doc->Unlock();
	Locked([&] {
		EXPECT_EQ(View()->mouseTracking, 0);
		EXPECT_EQ(View()->lastMouse, BPoint(-1, -1));
	});

	// A new click removes the selection.
	kit::test::SendMouseDown(window, click);
	kit::test::SendMouseUp(window, click);
	ASSERT_TRUE(window->Settle());
	doc->Lock();
	EXPECT_EQ(doc->Pos(SELECTION_START), doc->Pos(SELECTION_END));
	doc->Unlock();
}

TEST_F(EditorViewTest, PointerEnteringTheViewTakesTheFocus)
{
	Open("x");
	// The focus starts elsewhere, so finding it in the view later proves that the pointer moved
	// it.
	Locked([&] { window->statusBar->search->MakeFocus(true); });
	// Going outside first makes the next move a real entry into the view.
	kit::test::SendMouseMoved(window, BPoint(700, 200), 0);
	kit::test::SendMouseMoved(window, BPoint(100, 100), 0);
	ASSERT_TRUE(kit::test::Sync(window));
	Locked([&] { EXPECT_EQ(window->CurrentFocus(), View()); });
	EXPECT_EQ(kit::test::Headless().Cursor().kind, kit::PointerShape::kIBeam);
	kit::test::SendMouseMoved(window, BPoint(700, 200), 0);
	ASSERT_TRUE(kit::test::Sync(window));
	EXPECT_EQ(kit::test::Headless().Cursor().kind, kit::PointerShape::kDefault);
}

// The caret: one pixel wide, one pixel left of the located x, from the line's
// top to fh below it, drawn by inverting the background.
TEST_F(EditorViewTest, CaretIsAnInvertedColumnLeftOfTheCursor)
{
	Open("abc\n\nxyz", true);
	doc->Lock();
	doc->MoveTo(DEFAULT_CURSOR, 5);
	doc->Unlock();
	// MoveTo was called directly instead of through a message, so the notice is sent by hand to
	// make the view follow the cursor.
	window->Notice(CURSOR_MOVED_NOTICE, 5, 5, DEFAULT_CURSOR);
	ASSERT_TRUE(window->Settle());
	BPoint at = PointOf(5);
	float fh = View()->fh;
	// Position 5 is the empty second line, after "abc" and two newlines at 4 and 5 would be passed
	// in turn, so x is the left margin, 4, and the caret column is 3. No letters are near to
	// disturb the pixels.
	EXPECT_EQ(at.x, 4);
	auto pixel = [&](float x, float y) { return kit::test::PixelAt(window, (int32)x, (int32)y); };
	for (float y = at.y; y <= at.y + fh; y++) {
		SCOPED_TRACE("row " + std::to_string((int)y));
		EXPECT_EQ(pixel(at.x - 1, y).red, 0);
		EXPECT_EQ(pixel(at.x - 1, y).green, 0);
		EXPECT_EQ(pixel(at.x, y).red, 255);
		EXPECT_EQ(pixel(at.x - 2, y).red, 255);
	}
	EXPECT_EQ(pixel(at.x - 1, at.y + fh + 1).red, 255);
	Locked([&] {
		// The drawn caret is remembered in document coordinates, so the scroll offset is added
		// back to compare.
		EXPECT_EQ(View()->caretDrawn, BPoint(at.x - 1, at.y) + View()->scroll);
		EXPECT_EQ(View()->blink, 2);
	});

	// Two pulses still, then it toggles on every pulse.
	auto pulse = [&] { Locked([&] { View()->Pulse(); }); };
	// Pulses are sent by hand so that the test sets the pace. The first leaves the caret drawn,
	// the second removes it and the third brings it back.
	pulse();
	ASSERT_TRUE(window->Settle());
	EXPECT_EQ(pixel(at.x - 1, at.y + 2).red, 0);
	pulse();
	ASSERT_TRUE(window->Settle());
	EXPECT_EQ(pixel(at.x - 1, at.y + 2).red, 255);
	pulse();
	ASSERT_TRUE(window->Settle());
	EXPECT_EQ(pixel(at.x - 1, at.y + 2).red, 0);
	// After about a minute without action it stops.
	for (int i = 0; i < 130; i++)
		pulse();
	ASSERT_TRUE(window->Settle());
	// 133 pulses have been sent by now, more than the 122 between 2 and -120, so the counter is
	// resting at its limit.
	Locked([&] { EXPECT_EQ(View()->blink, -120); });
	// The caret may stop either drawn or erased; what counts is that one more pulse changes
	// nothing.
	bool drawn = pixel(at.x - 1, at.y + 2).red == 0;
	pulse();
	ASSERT_TRUE(window->Settle());
	EXPECT_EQ(pixel(at.x - 1, at.y + 2).red == 0, drawn);
}

TEST_F(EditorViewTest, StatusBarShowsTheCursorColumnAndLine)
{
	Open("one\n\ttwo\nthree", true);
	BMessage move(MOVE_TO_POS_MSG);
	// Position 7 lies after the tab and the "t" of the second line. The tab takes four columns and
	// the letter one, which gives column 5.
	move.AddInt32("Pos", 7);
	move.AddPointer("JWin", static_cast<BLooper*>(window));
	doc->PostMessage(&move);
	ASSERT_TRUE(window->Settle());
	Locked([&] {
		EXPECT_STREQ(window->statusBar->column->Text(), "5");
		EXPECT_STREQ(window->statusBar->line->Text(), "2");
	});
	auto reports = window->CursorReports();
	ASSERT_FALSE(reports.empty());
	EXPECT_EQ(reports.front(), std::make_pair(0L, 0L));
	EXPECT_EQ(reports.back(), std::make_pair(5L, 1L));
}

TEST_F(EditorViewTest, TypedTextReachesTheDocumentAndTheScreen)
{
	Open("", true);
	for (const char* key : {"i", "n", "t", " ", "x"})
		Key(key, 0x3c, B_NUM_LOCK);
	ASSERT_TRUE(window->Settle());
	EXPECT_EQ(editortest::Text(doc), "int x");
	Locked([&] { EXPECT_STREQ(window->statusBar->column->Text(), "5"); });
	// Some ink of "int" on the first line.
	bool ink = false;
	// Position 4 is just after "int", so the scan runs from the left margin to the end of that
	// word.
	BPoint end = PointOf(4);
	for (float x = 4; x < end.x; x++)
		for (float y = View()->lh / 2; y < View()->lh; y++)
			ink |= kit::test::PixelAt(window, (int32)x, (int32)y).red < 200;
	// A red value under 200 also counts the gray edges of smoothed letters, so the check does not
	// depend on a fully black pixel.
	EXPECT_TRUE(ink);
}

} // namespace
