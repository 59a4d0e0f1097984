// BView::DragMessage: starts the application's drag of a message.
#include <View.h>

#include <Bitmap.h>
#include <Message.h>
#include <Messenger.h>

#include "platform/interface/DragSession.h"
#include "platform/interface/ViewData.h"
#include "platform/interface/WindowData.h"

namespace {

// Where the pointer was at the last mouse event, in the view's coordinates;
// false when the view cannot drag (no on-screen window).
bool PointerInView(const BView* view, BPoint* where)
{
	kit::ViewData* data = kit::ViewData::Of(view);
	kit::WindowData* owner = data->Owner();
	if (owner == nullptr || owner->bitmap != nullptr)
		return false;
	*where = owner->lastWhere - data->WindowOffset();
	return true;
}

BMessenger ReplyTarget(BView* view, BHandler* replyTo)
{
	return BMessenger(replyTo != NULL ? replyTo : view);
}

} // namespace

void BView::DragMessage(BMessage* message, BRect dragRect, BHandler* replyTo)
{
	BPoint pointer;
	if (message == NULL || !PointerInView(this, &pointer))
		return;
	kit::DragSession::Start(this, *message, dragRect, NULL, pointer - dragRect.LeftTop(),
	                        ReplyTarget(this, replyTo));
}

void BView::DragMessage(BMessage* message, BBitmap* bitmap, BPoint offset, BHandler* replyTo)
{
	DragMessage(message, bitmap, B_OP_COPY, offset, replyTo);
}

void BView::DragMessage(BMessage* message, BBitmap* bitmap, drawing_mode dragMode, BPoint offset,
                        BHandler* replyTo)
{
	BPoint pointer;
	if (message == NULL || bitmap == NULL || !PointerInView(this, &pointer)) {
		delete bitmap;
		return;
	}
	BRect frame = bitmap->Bounds();
	frame.OffsetTo(pointer - offset);
	kit::DragSession::Start(this, *message, frame, bitmap, offset, ReplyTarget(this, replyTo));
}
