/*
 * Builds the status bar's small fields on BTextView, adding their own frame and turning some keys
 * into window messages or focus moves. KeyDown posts the text to the window on Enter, hands Tab
 * and Escape to the parent StatusView, and passes keys it has no case for to BTextView. MakeFocus
 * and Draw work as a pair: gaining or losing the focus changes the background and repaints, and
 * Draw picks the frame by IsFocus.
 */
#include "editor/STextView.h"

#include "core/BuffCodes.h"
#include "editor/StatusView.h"

#include <InterfaceDefs.h>
#include <Message.h>
#include <Window.h>

namespace {

const rgb_color kWhite = {255, 255, 255, 255};
const rgb_color kBlue = {0, 0, 255, 255};
const rgb_color kGrey = {152, 152, 152, 255};
const rgb_color kLightGrey = {219, 219, 219, 255};

enum { F3_KEY = 4 };

BRect TextRectIn(BRect frame)
{
	// The text rectangle is in the view's own coordinates, so the frame's position is dropped: a
	// frame 30 wide gives text from 2 to 27.
	BRect bounds(0, 0, frame.Width(), frame.Height());
	return BRect(bounds.left + 2, bounds.top + 3, bounds.right - 3, bounds.bottom - 2);
}

} // namespace

STextView::STextView(BRect frame, const char* name, uint32 resizingMode, int32 enterCode)
    : BTextView(frame, name, TextRectIn(frame), resizingMode, B_WILL_DRAW | B_NAVIGABLE),
      code(enterCode)
{
	SetWordWrap(false);
	SetFontAndColor(be_plain_font, B_FONT_ALL);
	SetViewColor(kLightGrey);
}

void STextView::Draw(BRect updateRect)
{
	BRect b = Bounds();
	SetHighColor(kGrey);
	StrokeLine(BPoint(b.left, b.top), BPoint(b.right, b.top));
	if (IsFocus()) {
		BRect frame(b.left, b.top + 1, b.right, b.bottom);
		SetHighColor(kWhite);
		FillRect(frame);
		SetHighColor(kBlue);
		StrokeRect(frame);
	} else {
		SetLowColor(kGrey);
		SetHighColor(kWhite);
		StrokeLine(BPoint(b.left, b.top + 1), BPoint(b.right, b.top + 1));
		StrokeLine(BPoint(b.left, b.top + 2), BPoint(b.left, b.bottom));
	}
	// The text view paints its background over whatever it is given: keep it
	// inside the text rectangle so that the frame above stays.
	BRect text = updateRect & TextRect();
	if (text.IsValid())
		BTextView::Draw(text);
}

void STextView::KeyDown(const char* bytes, int32 numBytes)
{
	BWindow* window = Window();
	// The bytes alone can't tell Tab from Shift+Tab, or one function key from another; the message
	// being handled carries "modifiers" and "key".
	BMessage* current = window != NULL ? window->CurrentMessage() : NULL;
	StatusView* bar = dynamic_cast<StatusView*>(Parent());
	switch (numBytes > 0 ? (uint8)bytes[0] : 0) {
		case B_TAB: {
			int32 modifiers = 0;
			if (current != NULL)
				current->FindInt32("modifiers", &modifiers);
			if (bar != NULL)
				bar->MyNav(this, (modifiers & B_SHIFT_KEY) != 0 ? -1 : 1);
			return;
		}
		case B_ENTER:
			// A field made with code 0 swallows Enter without posting anything.
			if (code != 0 && window != NULL) {
				BMessage message(code);
				message.AddString("Data", Text());
				window->PostMessage(&message);
			}
			return;
		case B_FUNCTION_KEY: {
			int32 key = 0;
			if (current != NULL)
				current->FindInt32("key", &key);
			if (key == F3_KEY && window != NULL)
				window->PostMessage(FIND_FORWARD_MSG);
			return;
		}
		case B_ESCAPE:
			if (bar != NULL)
				bar->MyNav(NULL, 1);
			return;
		default:
			BTextView::KeyDown(bytes, numBytes);
	}
}

void STextView::MakeFocus(bool focus)
{
	SetViewColor(focus ? kWhite : kLightGrey);
	BTextView::MakeFocus(focus);
	Invalidate();
}
