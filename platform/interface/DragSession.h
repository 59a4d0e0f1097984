// The application's one drag and drop of a message (BView::DragMessage): the
// picture that follows the pointer, the views the pointer passes over, and
// the drop, across all windows of the application.
//
// Threads: the drag starts on the source view's window thread. The pointer
// events go on reaching the window that had the press (the display grabs
// the pointer for it); that window hands them here, and the window under
// the pointer gets a kMsgDragEvent, which it hands to Deliver on its own
// thread.
#ifndef KIT_DRAG_SESSION_H
#define KIT_DRAG_SESSION_H

#include <Message.h>
#include <Messenger.h>
#include <Rect.h>

class BBitmap;
class BView;
class BWindow;

namespace kit {

class DragSession {
public:
	// Starts a drag from a view: what is dragged shows over the frame (view
	// coordinates), as a bitmap (taken over) or else as the frame's outline.
	// offset is the pointer's place in the frame.
	static void Start(BView* source, const BMessage& message, BRect frame, BBitmap* bitmap,
	                  BPoint offset, const BMessenger& replyTo);
	// Whether a drag is going on.
	static bool Active();
	// A window's pointer event (B_MOUSE_MOVED, B_MOUSE_UP). True when the
	// drag took the event; a release ends the drag and is also the window's.
	static bool Track(BWindow* window, BMessage* event);
	// Handles a kMsgDragEvent on the window it was sent to.
	static void Deliver(BWindow* window, BMessage* event);
};

} // namespace kit

#endif
