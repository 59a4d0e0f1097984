/*
 * Carries one dragged message across the application's windows, from the picture at the pointer to
 * the message in the receiving window's queue. Start fills a single State behind a mutex; Track,
 * fed with the source window's pointer events, moves the picture and sends drag events to the
 * window under the pointer and to the one just left. Deliver unpacks such an event in the
 * receiving window, calls MouseMoved on the views concerned and queues the drop. The two sides
 * share no view pointers, only messages, so a window's views are called just from Deliver.
 */
#include "platform/interface/DragSession.h"

#include <Bitmap.h>
#include <InterfaceDefs.h>
#include <View.h>
#include <Window.h>

#include "platform/app/HandlerPrivate.h"
#include "platform/app/LooperPrivate.h"
#include "platform/app/MessagePrivate.h"
#include "platform/display/Backend.h"
#include "platform/interface/BitmapData.h"
#include "platform/interface/ViewData.h"
#include "platform/interface/WindowData.h"
#include "platform/interface/WindowList.h"

#include <math.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace kit {

namespace {

enum { kDragMoved = 0, kDragExited = 1, kDragDropped = 2 };

// Fields of kMsgDragEvent.
const char* const kKindField = "be:drag_kind";
const char* const kScreenField = "be:drag_where";
const char* const kOffsetField = "be:drag_offset";
const char* const kMessageField = "be:drag_message";
const char* const kReplyField = "be:drag_reply";

// How long a window may keep its lock before a move of the drag passes it
// over, and before the drop does (a lost drop is worse than a late one).
const bigtime_t kMoveLockTimeout = 20000;
const bigtime_t kDropLockTimeout = 1000000;

// The picture's windows need a sink, but their input means nothing. The sink owns each message it
// is given, so it has to delete it.
class IgnoreInput : public EventSink {
public:
	void Deliver(BMessage* message) override { delete message; }
};

// What follows the pointer: a bitmap, or the outline of a rectangle as four
// strips (so that what lies inside stays in view). Each piece is a
// borderless window above all others.
class DragImage {
public:
	DragImage(BRect frame, BBitmap* bitmap) : fBitmap(bitmap)
	{
		// A BRect includes both edges, so a width of 31 covers 32 pixels. Fractions are rounded,
		// and an empty frame still gives one pixel.
		int32 width = std::max<int32>(1, (int32)floorf(frame.Width() + 0.5f) + 1);
		int32 height = std::max<int32>(1, (int32)floorf(frame.Height() + 0.5f) + 1);
		// The lambda may hold the bare data pointer because AddPiece paints before it returns. A
		// bitmap with a bad status falls through to the outline but is still owned and freed by
		// fBitmap.
		if (bitmap != nullptr && BitmapData::Of(bitmap)->status == B_OK) {
			BitmapData* data = BitmapData::Of(bitmap);
			AddPiece(0, 0, data->Width(), data->Height(), [data](cairo_t* cairo) {
				clipping_rect area = {0, 0, data->Width() - 1, data->Height() - 1};
				int32 x = 0, y = 0;
				cairo_surface_t* source = data->Source(true, true, area, &x, &y);
				if (source == nullptr)
					return;
				cairo_set_source_surface(cairo, source, -x, -y);
				cairo_paint(cairo);
				cairo_surface_destroy(source);
			});
			return;
		}
		auto dark = [](cairo_t* cairo) {
			cairo_set_source_rgb(cairo, 0.2, 0.2, 0.2);
			cairo_paint(cairo);
		};
		// For a frame of 32 by 20 pixels the strips lie at y 0 and 19 and at x 0 and 31; they
		// overlap in the corners, which does no harm with one solid colour.
		AddPiece(0, 0, width, 1, dark);
		AddPiece(0, height - 1, width, 1, dark);
		AddPiece(0, 0, 1, height, dark);
		AddPiece(width - 1, 0, 1, height, dark);
	}

	void MoveTo(BPoint leftTop)
	{
		int32 left = (int32)floorf(leftTop.x + 0.5f);
		int32 top = (int32)floorf(leftTop.y + 0.5f);
		for (Piece& piece : fPieces) {
			piece.window->MoveTo(left + piece.x, top + piece.y);
			// The first call places each piece before showing it, so it does not flash up
			// elsewhere. The content is sent once; later calls only move the window.
			if (!fShown) {
				piece.window->Show();
				piece.window->Blit(0, 0, piece.store->Width() - 1, piece.store->Height() - 1);
			}
			piece.window->Flush();
		}
		fShown = true;
	}

private:
	struct Piece {
		std::unique_ptr<DisplayWindow> window;
		std::shared_ptr<Surface> store;
		int32 x, y;
	};

	void AddPiece(int32 x, int32 y, int32 width, int32 height,
	              const std::function<void(cairo_t*)>& paint)
	{
		WindowSpec request;
		request.width = width;
		request.height = height;
		request.title = "drag";
		request.look = B_NO_BORDER_WINDOW_LOOK;
		request.feel = B_FLOATING_ALL_WINDOW_FEEL;
		request.flags = B_AVOID_FOCUS;
		Piece piece;
		piece.window = Display().CreateWindow(request, std::make_shared<IgnoreInput>());
		// Without a window this piece is left out and the drag goes on.
		if (!piece.window)
			return;
		piece.store = std::make_shared<Surface>(width, height);
		{
			std::lock_guard<std::mutex> guard(piece.store->Mutex());
			cairo_t* cairo = cairo_create(piece.store->Cairo());
			// The panel colour goes under the picture and shows through wherever a bitmap is
			// transparent.
			rgb_color panel = ui_color(B_PANEL_BACKGROUND_COLOR);
			cairo_set_source_rgb(cairo, panel.red / 255.0, panel.green / 255.0, panel.blue / 255.0);
			cairo_paint(cairo);
			paint(cairo);
			cairo_destroy(cairo);
			// Cairo may hold drawing back; the flush makes the pixels complete before they are
			// read outside cairo.
			cairo_surface_flush(piece.store->Cairo());
		}
		piece.window->SetBackingStore(piece.store);
		piece.x = x;
		piece.y = y;
		fPieces.push_back(std::move(piece));
	}

	std::unique_ptr<BBitmap> fBitmap;
	std::vector<Piece> fPieces;
	bool fShown = false;
};

// The one drag of the process. Every field is guarded by lock, as window threads other than the
// source's may ask for it.
struct State {
	std::mutex lock;
	bool active = false;
	// The source's window, which gets the pointer events while the button is
	// held; only compared, never used.
	const BWindow* window = nullptr;
	BMessage message;
	BPoint offset;
	BMessenger replyTo;
	BMessenger target; // the window the pointer was last over
	std::unique_ptr<DragImage> image;
};

State& TheState()
{
	// Never freed, so a window thread still running at exit does not meet a destroyed mutex.
	static State* state = new State;
	return *state;
}

// Builds the part common to all kinds. Buttons, modifiers and time are copied only when the
// pointer event has them, so a missing value stays missing for the receiver.
BMessage DragEvent(int32 kind, BPoint screen, const BMessage& pointerEvent, const BMessage& dragged)
{
	BMessage event(kMsgDragEvent);
	event.AddInt32(kKindField, kind);
	event.AddPoint(kScreenField, screen);
	event.AddMessage(kMessageField, &dragged);
	int32 value = 0;
	if (pointerEvent.FindInt32("buttons", &value) == B_OK)
		event.AddInt32("buttons", value);
	if (pointerEvent.FindInt32("modifiers", &value) == B_OK)
		event.AddInt32("modifiers", value);
	int64 when = 0;
	if (pointerEvent.FindInt64("when", &when) == B_OK)
		event.AddInt64("when", when);
	return event;
}

void TellMoved(BView* view, BPoint windowPoint, uint32 transit, const BMessage* dragged)
{
	view->MouseMoved(windowPoint - ViewData::Of(view)->WindowOffset(), transit, dragged);
}

} // namespace

void DragSession::Start(BView* source, const BMessage& message, BRect frame, BBitmap* bitmap,
                        BPoint offset, const BMessenger& replyTo)
{
	State& state = TheState();
	std::lock_guard<std::mutex> guard(state.lock);
	state.active = true;
	state.window = source->Window();
	state.message = message;
	BMessage::Private(&state.message).ClearDelivery();
	state.offset = offset;
	state.replyTo = replyTo;
	// An empty target means that no window has been entered yet, so the first move sends no exit
	// event.
	state.target = BMessenger();
	state.image.reset(new DragImage(frame, bitmap));
	state.image->MoveTo(source->ConvertToScreen(frame.LeftTop()));
}

bool DragSession::Active()
{
	State& state = TheState();
	std::lock_guard<std::mutex> guard(state.lock);
	return state.active;
}

bool DragSession::Track(BWindow* window, BMessage* event)
{
	// Active takes the same non-recursive mutex, so it must be called before the guard below. Its
	// answer can be stale by then, which is why state.active is tested again under the lock.
	if ((event->what != B_MOUSE_MOVED && event->what != B_MOUSE_UP) || !Active())
		return false;
	BPoint screen;
	if (event->FindPoint("screen_where", &screen) != B_OK) {
		BPoint where;
		event->FindPoint("where", &where);
		screen = window->ConvertToScreen(where);
	}
	int32 buttons = 0;
	event->FindInt32("buttons", &buttons);
	bool dropped = event->what == B_MOUSE_UP;
	// A move without buttons: the release went elsewhere, nothing is dropped.
	bool lost = !dropped && buttons == 0;

	BMessage dragged;
	BPoint offset;
	BMessenger replyTo, previous;
	// Takes over the picture when the drag ends, so that its windows are destroyed on return and
	// not while the state is locked.
	std::unique_ptr<DragImage> image;
	{
		State& state = TheState();
		std::lock_guard<std::mutex> guard(state.lock);
		// Other windows see only what the release leaves behind (the pointer
		// entering them when the grab ends), which is not the release itself.
		if (!state.active || window != state.window)
			return false;
		if (state.image)
			state.image->MoveTo(screen - state.offset);
		// Copies are taken so that finding windows and sending messages can go on without the
		// lock; both may take time, and other threads need Active meanwhile.
		dragged = state.message;
		offset = state.offset;
		replyTo = state.replyTo;
		previous = state.target;
		if (dropped || lost) {
			state.active = false;
			state.window = nullptr;
			state.message = BMessage();
			state.target = BMessenger();
			image = std::move(state.image);
		}
	}

	// The other windows are locked to find the one under the pointer.
	BMessenger target;
	// For a lost release the target stays empty: the previous window hears that the pointer left,
	// and nothing is dropped.
	if (!lost)
		target = WindowAtScreenPoint(screen, dropped ? kDropLockTimeout : kMoveLockTimeout);
	// Finding no window counts as a change too. A drop on a new window sends the exit to the old
	// one first.
	if (previous.IsValid() && previous != target) {
		BMessage exited = DragEvent(kDragExited, screen, *event, dragged);
		previous.SendMessage(&exited);
	}
	if (target.IsValid()) {
		BMessage forward = DragEvent(dropped ? kDragDropped : kDragMoved, screen, *event, dragged);
		// The offset and the reply address matter only for a drop, but go with moves as well;
		// Deliver reads them after its check of the kind.
		forward.AddPoint(kOffsetField, offset);
		forward.AddMessenger(kReplyField, replyTo);
		target.SendMessage(&forward);
	}
	if (!dropped && !lost) {
		State& state = TheState();
		std::lock_guard<std::mutex> guard(state.lock);
		// The lock was released in between. If the drag has ended since, the target must stay
		// empty.
		if (state.active)
			state.target = target;
	}
	return !dropped;
}

void DragSession::Deliver(BWindow* window, BMessage* event)
{
	WindowData* data = WindowData::Of(window);
	int32 kind = kDragMoved;
	BPoint screen;
	event->FindInt32(kKindField, &kind);
	event->FindPoint(kScreenField, &screen);
	BPoint where = window->ConvertFromScreen(screen);
	event->AddPoint("where", where);
	BMessage dragged;
	event->FindMessage(kMessageField, &dragged);

	BView* under = kind == kDragExited ? nullptr : window->FindView(where);
	BView* last = data->dragView;
	// The view is remembered only between moves. An exit or a drop clears it, so the next drag
	// begins with B_ENTERED_VIEW.
	data->dragView = kind == kDragMoved ? under : nullptr;
	// Going from view A to view B calls A with B_EXITED_VIEW, then B with B_ENTERED_VIEW; the next
	// move inside B gives B_INSIDE_VIEW. The remembered view may have been removed since the last
	// event, so Contains comes before any use of it.
	if (last != nullptr && last != under && data->Contains(last))
		TellMoved(last, where, B_EXITED_VIEW, &dragged);
	// Asked again because the MouseMoved call above runs application code, which can remove views.
	if (kind == kDragMoved && under != nullptr && data->Contains(under))
		TellMoved(under, where, last == under ? B_INSIDE_VIEW : B_ENTERED_VIEW, &dragged);
	if (kind != kDragDropped)
		return;

	// The drop goes through the window's queue, so that filters see it.
	BPoint offset;
	BMessenger replyTo;
	event->FindPoint(kOffsetField, &offset);
	event->FindMessenger(kReplyField, &replyTo);
	// Allocated because the queue takes ownership of it.
	BMessage* drop = new BMessage(dragged);
	// A message that was dropped before may already carry these fields. Adding a point to an
	// existing name appends it, and FindPoint would go on returning the old one.
	drop->RemoveName("_drop_point_");
	drop->RemoveName("_drop_offset_");
	drop->AddPoint("_drop_point_", screen);
	drop->AddPoint("_drop_offset_", offset);
	BMessage::Private delivery(drop);
	// Where no view lies under the pointer, the window itself gets the drop.
	BHandler* handler = under != nullptr ? (BHandler*)under : (BHandler*)window;
	delivery.SetTarget(BHandler::Private(handler).Token());
	delivery.SetReplyTo(replyTo);
	delivery.SetDelivered();
	delivery.SetDropped(screen.x, screen.y, offset.x, offset.y);
	BLooper::Private(window).Queue()->AddMessage(drop);
}

} // namespace kit
