// The editor view's keys, mouse and caret.
#include "editor/BMapView.h"

#include "core/Buff.h"
#include "core/BuffCodes.h"
#include "editor/EditorCodes.h"
#include "editor/EditorWindow.h"
#include "editor/ViewBase.h"

#include <AppDefs.h>
#include <Application.h>
#include <Cursor.h>
#include <InterfaceDefs.h>
#include <ListView.h>
#include <Message.h>
#include <MessageQueue.h>
#include <Window.h>

#include <stdio.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Function key codes.
enum { F1_KEY = 2, F2_KEY = 3, F3_KEY = 4, F12_KEY = 13 };
// Keypad keys that copy, cut and paste lines while Num Lock is off.
enum { KEYPAD_ASTERISK = 36, KEYPAD_MINUS = 37, KEYPAD_PLUS = 58 };
// Marks a SET_PLACE_MSG moves: selection start, selection end, caret.
enum { PLACE_ALL = 7, PLACE_END_AND_CARET = 6 };

void SetAppCursor(const void* cursor)
{
	if (be_app != NULL)
		be_app->SetCursor(cursor);
}

} // namespace

bool BMapView::HasSelection()
{
	if (document == NULL)
		return false;
	// Both ends are read under one lock, so they belong to the same state of the document. An
	// empty selection has equal ends and counts as none.
	document->Lock();
	bool selected = document->Pos(SELECTION_START) != document->Pos(SELECTION_END);
	document->Unlock();
	return selected;
}

// Takes ownership of the message and frees it on every path, even when there is no document to
// receive it. Callers must not use it afterwards.
void BMapView::Post(BMessage* message, bool toWindow)
{
	if (toWindow) {
		window->PostMessage(message);
	} else {
		message->AddPointer("JWin", static_cast<BLooper*>(window));
		if (document != NULL)
			document->PostMessage(message);
	}
	delete message;
}

void BMapView::KeyDown(const char* bytes, int32 numBytes)
{
	BMessage* current = Window()->CurrentMessage();
	int32 key = 0, modifiers = 0;
	if (current != NULL) {
		current->FindInt32("key", &key);
		current->FindInt32("modifiers", &modifiers);
	}
	DoKeyDown(bytes, key, modifiers);
	// The rest of a typing burst, while this view keeps the focus.
	std::string next;
	// Focus is tested again for each key because DoKeyDown can hand it to the hint list.
	while (IsFocus() && TakeWaitingKey(&next, &key, &modifiers))
		DoKeyDown(next.c_str(), key, modifiers);
}

bool BMapView::TakeWaitingKey(std::string* bytes, int32* key, int32* modifiers)
{
	// Key releases and modifier changes are passed over; anything else (a
	// click, an update) ends the burst, so that later keys do not overtake it.
	BMessageQueue* queue = Window()->MessageQueue();
	if (queue == NULL || !queue->Lock())
		return false;
	BMessage* found = NULL;
	// With a key release, a modifier change and a key-down waiting, the third is taken and the
	// first two stay queued.
	for (int32 index = 0; BMessage* waiting = queue->FindMessage(index); index++) {
		if (waiting->what == B_KEY_DOWN)
			found = waiting;
		if (waiting->what != B_KEY_UP && waiting->what != B_MODIFIERS_CHANGED)
			break;
	}
	if (found != NULL)
		queue->RemoveMessage(found);
	queue->Unlock();
	if (found == NULL)
		return false;
	const char* text = "";
	found->FindString("bytes", &text);
	*bytes = text;
	*key = 0;
	*modifiers = 0;
	found->FindInt32("key", key);
	found->FindInt32("modifiers", modifiers);
	delete found;
	return true;
}

// Picks a command from the first byte, then lets modifiers and after them keypad keys override it.
// A code still 0 at the end means the key is consumed without a message.
void BMapView::DoKeyDown(const char* bytes, int32 key, int32 modifiers)
{
	// Unsigned, so that the lead byte of a UTF-8 character, such as 195 for é, passes the test for
	// 32 and up and is typed as text.
	uint8 b = bytes != NULL ? (uint8)bytes[0] : 0;
	int32 shift = (modifiers & B_SHIFT_KEY) != 0 ? 1 : 0;
	uint32 code = 0;
	bool toWindow = false, withText = false, accepted = true;
	switch (b) {
		case B_HOME:
			code = LINE_START_MSG;
			break;
		case B_END:
			code = LINE_END_MSG;
			break;
		case B_PAGE_UP:
			code = PAGE_UP_MSG;
			break;
		case B_PAGE_DOWN:
			code = PAGE_DOWN_MSG;
			break;
		case B_LEFT_ARROW:
		case 2:
			code = MOVE_LEFT_MSG;
			break;
		case B_RIGHT_ARROW:
		case 6:
			code = MOVE_RIGHT_MSG;
			break;
		case B_UP_ARROW:
			code = MOVE_UP_MSG;
			break;
		case B_DOWN_ARROW:
		case 14:
			code = MOVE_DOWN_MSG;
			break;
		case B_BACKSPACE:
			code = BACKSPACE_MSG;
			break;
		case B_DELETE:
			code = HasSelection() ? REMOVE_SELECTION_MSG : DELETE_FORWARD_MSG;
			break;
		case B_INSERT:
			code = DELETE_FORWARD_MSG;
			break;
		case B_ENTER:
			code = shift ? TYPE_TEXT_MSG : NEWLINE_MSG;
			withText = shift != 0;
			break;
		case B_TAB:
			code = TYPE_TEXT_MSG;
			withText = true;
			break;
		case 3:
			code = INTERRUPT_MSG;
			break;
		case 26:
			code = TERMINATE_MSG;
			break;
		case 18:
			code = FIND_BACKWARD_MSG;
			toWindow = true;
			break;
		case 19:
			code = FIND_FORWARD_MSG;
			toWindow = true;
			break;
		case B_FUNCTION_KEY:
			if (key == F1_KEY) {
				code = MARK_START_MSG;
			} else if (key == F2_KEY) {
				code = MARK_END_MSG;
			} else if (key == F3_KEY) {
				code = shift ? FIND_BACKWARD_MSG : FIND_FORWARD_MSG;
				toWindow = true;
			} else if (key == F12_KEY) {
				BListView* hints = window->HintList();
				if (hints != NULL && hints->CountItems() > 0) {
					hints->MakeFocus(true);
					hints->Select(0);
				}
			} else {
				accepted = false;
			}
			break;
		// These bytes are swallowed silently; other unlisted ones below 32 are reported as not
		// accepted.
		case 7:
		case 15:
		case 17:
		case 20:
		case 21:
		case 22:
		case 23:
		case 24:
		case 25:
			break;
		default:
			if (b >= 32) {
				code = TYPE_TEXT_MSG;
				withText = true;
			} else {
				accepted = false;
			}
	}

	if ((modifiers & (B_CONTROL_KEY | B_OPTION_KEY)) != 0) {
		if (b == B_LEFT_ARROW)
			code = LINE_START_MSG;
		else if (b == B_RIGHT_ARROW)
			code = LINE_END_MSG;
		else if (b == B_UP_ARROW)
			code = MOVE_TOP_MSG;
		else if (b == B_DOWN_ARROW)
			code = MOVE_BOTTOM_MSG;
		else if (b == B_PAGE_UP || b == B_PAGE_DOWN)
			code = 0;
	}
	// A keypad asterisk has already been taken as text to type; here its key code turns it into a
	// line copy and drops the text. With Num Lock on it is typed.
	if ((modifiers & B_NUM_LOCK) == 0) {
		uint32 line = 0;
		if (key == KEYPAD_ASTERISK)
			line = COPY_LINE_MSG;
		else if (key == KEYPAD_MINUS)
			line = CUT_LINE_MSG;
		else if (key == KEYPAD_PLUS)
			line = B_PASTE;
		if (line != 0) {
			code = line;
			toWindow = false;
			withText = false;
			accepted = true;
		}
	}

	// Bit 0 is Shift now, bit 1 Shift at the previous key. After an unshifted key, Shift+Left and
	// then plain Left send 1 and 2; a second shifted key would send 3. The state is recorded
	// before the returns below, so keys that send nothing count too.
	int32 shiftField = shift | (previousShift << 1);
	previousShift = shift;
	if (!accepted) {
		printf("not accepted! (%d) [%d]\n", b, (int)key);
		return;
	}
	if (code == 0)
		return;
	BMessage* message = new BMessage(code);
	if (shiftField != 0)
		message->AddInt32("Shift", shiftField);
	if (withText)
		message->AddString("Text", bytes);
	Post(message, toWindow);
}

// #pragma mark - mouse

BMessage* BMapView::SetPlace(long position, int32 code)
{
	BMessage* message = new BMessage(SET_PLACE_MSG);
	message->AddInt32("Code", code);
	message->AddInt32("Place", (int32)position);
	return message;
}

void BMapView::MouseDown(BPoint where)
{
	MakeFocus(true);
	int32 buttons = 0;
	BMessage* current = Window()->CurrentMessage();
	if (current != NULL)
		current->FindInt32("buttons", &buttons);
	if (buttons & B_PRIMARY_MOUSE_BUTTON) {
		mouseTracking = 1;
		mouseButtons = buttons;
		if (document == NULL)
			return;
		// View coordinates become document coordinates: a click at y 30 with the view scrolled by
		// 200 looks up y 230.
		BPoint point = where + scroll;
		document->Lock();
		SetFont(&font);
		TargetSelf();
		long position = layout->Place(point.x, point.y);
		document->Unlock();
		Post(SetPlace(position, PLACE_ALL), false);
	} else if (buttons & B_SECONDARY_MOUSE_BUTTON) {
		ConvertToScreen(&where);
		DoRightMenu(where);
	}
}

void BMapView::MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage)
{
	if (transit == B_ENTERED_VIEW) {
		SetAppCursor(B_I_BEAM_CURSOR);
		MakeFocus(true);
	} else if (transit == B_EXITED_VIEW) {
		SetAppCursor(B_HAND_CURSOR);
	}
}

void BMapView::SeekMouse()
{
	BPoint point;
	uint32 buttons = 0;
	GetMouse(&point, &buttons, false);
	point += scroll;
	// The point includes the scroll offset, so holding the mouse still while the view scrolls also
	// extends the selection.
	if (point != lastMouse && document != NULL) {
		document->Lock();
		TargetSelf();
		long position = layout->Place(point.x, point.y);
		document->Unlock();
		Post(SetPlace(position, PLACE_END_AND_CARET), false);
	}
	if (buttons != 0) {
		lastMouse = point;
	} else {
		mouseTracking = 0;
		lastMouse.Set(-1, -1);
	}
}

// #pragma mark - caret

void BMapView::PlaceCursor()
{
	if (document == NULL)
		return;
	float x, y;
	LocateCursor(&x, &y);
	caretPlace.Set(x - 1, y);
}

void BMapView::DrawCursor()
{
	// Inverting twice would erase the caret, so one already drawn here is left alone. A caret
	// drawn at another place is not removed; it has to be hidden first.
	if (caretPlace.x < 0 || caretPlace == caretDrawn)
		return;
	float x = caretPlace.x - scroll.x, y = caretPlace.y - scroll.y;
	InvertRect(BRect(x, y, x, y + fh));
	caretDrawn = caretPlace;
}

void BMapView::HideCursor()
{
	if (caretDrawn.x < 0)
		return;
	// Nothing is erased on screen yet: the caret's strip, in document coordinates, joins the
	// region to update, and the negative x marks the caret as not drawn.
	update.Include(BRect(caretDrawn.x, caretDrawn.y, caretDrawn.x, caretDrawn.y + fh));
	caretDrawn.x = -1;
}

// Inverts just the part of the caret inside r, given in view coordinates, and leaves its drawn
// state unchanged. A caret from 90 to 110 with r ending at 100 is inverted from 90 to 100.
void BMapView::HalfCursor(BRect r)
{
	if (caretDrawn.x < 0)
		return;
	float x = caretDrawn.x - scroll.x;
	if (x < r.left || x > r.right)
		return;
	float top = std::max(caretDrawn.y - scroll.y, r.top);
	float bottom = std::min(caretDrawn.y - scroll.y + fh, r.bottom);
	if (top <= bottom)
		InvertRect(BRect(x, top, x, bottom));
}

void BMapView::BlinkStep()
{
	// From 3, two calls only count down, the third reaches 0 and toggles the caret, and each later
	// call toggles it again until the count is -120. Blinking then stops until blink is raised.
	if (blink <= -120)
		return;
	if (--blink > 0)
		return;
	if (caretDrawn.x >= 0) {
		HideCursor();
		// The next pass copies the surface, without the caret, over it.
		Redraw();
	} else {
		PlaceCursor();
		DrawCursor();
	}
	Flush();
}
