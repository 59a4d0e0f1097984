/*
 * Runs a window as a message loop over a tree of views: the views draw into a backing surface, and
 * changed pixels are copied from it to a native display window. Input comes from the display
 * thread through a sink that posts it to the window's queue, and DispatchMessage hands it to the
 * focus view, the view under the pointer or a hook. Repainting is deferred: invalid regions are
 * merged, one update message stands for them, and the dirty rectangle is copied out after a
 * message is handled. Moves and resizes made by the program change the stored frame first, then
 * the native window, and then post a message marked "be:kit" so that the hook runs later without
 * the change being applied twice.
 */
#include <Window.h>

#include <AppDefs.h>
#include <Application.h>
#include <Message.h>
#include <MessageQueue.h>
#include <OS.h>
#include <View.h>

#include "platform/interface/CursorAccess.h"
#include "platform/interface/DragSession.h"
#include "platform/interface/ViewData.h"
#include "platform/interface/WindowData.h"
#include "platform/interface/WindowList.h"

#include <math.h>
#include <string.h>

#include <algorithm>
#include <chrono>
#include <functional>

using kit::ViewData;
using kit::WindowData;

namespace kit {

// Input from the display thread goes to the queue like any other message.
void WindowSink::Deliver(BMessage* message)
{
	// The lock is held across the post, so Detach() cannot return while a delivery is still using
	// the window. The sink owns the message and deletes it whether or not a window is attached.
	std::lock_guard<std::mutex> guard(fLock);
	if (fWindow != nullptr)
		fWindow->PostMessage(message);
	delete message;
}

// Once this returns, later deliveries find a null window and just free their message. The
// destructor relies on this to cut off the display thread.
void WindowSink::Detach()
{
	std::lock_guard<std::mutex> guard(fLock);
	fWindow = nullptr;
}

// The extra thread only posts B_PULSE; the Pulse() hooks run on the window's own thread when that
// message is dispatched.
PulseThread::PulseThread(BWindow* window, bigtime_t rate)
    : fWindow(window), fRate(rate), fThread([this] { Loop(); })
{
}

// The flag is set under the lock so that the loop cannot test fStop, miss the change and then
// sleep through the wakeup. The join means the window must stay valid until this returns, because
// the loop may still be posting to it.
PulseThread::~PulseThread()
{
	{
		std::lock_guard<std::mutex> guard(fLock);
		fStop = true;
	}
	fWake.notify_all();
	fThread.join();
}

// Waking the loop makes it start a fresh wait with the new rate instead of finishing the old
// interval first.
void PulseThread::SetRate(bigtime_t rate)
{
	{
		std::lock_guard<std::mutex> guard(fLock);
		fRate = rate;
	}
	fWake.notify_all();
}

void PulseThread::Loop()
{
	std::unique_lock<std::mutex> lock(fLock);
	while (!fStop) {
		bigtime_t rate = fRate;
		// A rate of zero or less turns pulsing off: the thread sleeps without a timeout until
		// SetRate() or the destructor wakes it.
		if (rate <= 0) {
			fWake.wait(lock);
			continue;
		}
		// Only a full interval counts, not a wakeup by SetRate(). While fPending is set nothing
		// more is posted, so at a rate of 100000 a window thread stuck for a second finds one
		// pulse waiting, not ten. The exchange comes last so that the flag is set only when a
		// pulse is really posted.
		if (fWake.wait_for(lock, std::chrono::microseconds(rate)) == std::cv_status::timeout &&
		    !fStop && fRate > 0 && !fPending.exchange(true)) {
			// Posting without the lock keeps SetRate() and the destructor from waiting on the
			// message queue. fStop is read again once the lock is back.
			lock.unlock();
			fWindow->PostMessage(B_PULSE);
			lock.lock();
		}
	}
}

WindowData::WindowData(BWindow* window) : window(window) {}

WindowData::~WindowData() {}

// A bitmap's window can always be drawn to. Others need a store and must be neither hidden nor
// minimized; a showLevel of zero or below means shown.
bool WindowData::Drawable() const
{
	if (bitmap != nullptr)
		return true;
	return showLevel <= 0 && !minimized && store != nullptr;
}

// Merges the region into pending and posts at most one update message until that one is
// dispatched: ten calls in a row give one message and one combined region. A bitmap's window runs
// no loop, so nothing is posted for it.
void WindowData::Invalidate(const BRegion& region)
{
	if (bitmap != nullptr || region.CountRects() == 0)
		return;
	pending.Include(&region);
	if (!updatePosted) {
		updatePosted = true;
		window->PostMessage(kMsgUpdate);
	}
}

namespace {

// Reads and empties the rectangle in one locked step, so that drawing added by another thread
// lands either in this result or in the next one. Edges are inclusive, so right = -1 with left = 0
// marks an empty area, which the callers test for.
clipping_rect TakeDirty(WindowData* data)
{
	std::lock_guard<std::mutex> guard(data->dirtyLock);
	clipping_rect area = data->dirty;
	data->dirty = {0, 0, -1, -1};
	return area;
}

} // namespace

// The dirty area is taken even when the window cannot be drawn, so changes made while it is hidden
// or minimized are not copied out later. Show() and restoring from minimized make up for that by
// invalidating everything.
void WindowData::FlushDirty()
{
	SettleScroll();
	clipping_rect area = TakeDirty(this);
	if (area.right < area.left || area.bottom < area.top)
		return;
	if (native && Drawable()) {
		native->Blit(area.left, area.top, area.right, area.bottom);
		native->Flush();
	}
}

// Serves Flush() calls made without the window lock. It therefore leaves scrolling to the locked
// path and asks onScreen instead of working out Drawable() from several fields.
void WindowData::FlushFromOutside()
{
	clipping_rect area = TakeDirty(this);
	if (area.right < area.left || area.bottom < area.top)
		return;
	if (native && onScreen) {
		native->Blit(area.left, area.top, area.right, area.bottom);
		native->Flush();
	}
}

// Takes pixel counts, not extents. A new surface replaces the old one, and the native window is
// pointed at it; a holder of the old shared pointer keeps a valid surface.
void WindowData::ResizeStore(int32 width, int32 height)
{
	if (bitmap != nullptr)
		return;
	if (store && store->Width() == width && store->Height() == height)
		return;
	SettleScroll();
	auto fresh = std::make_shared<Surface>(width, height);
	if (store) {
		// Keep what was drawn; the views repaint what changed.
		std::lock_guard<std::mutex> guard(store->Mutex());
		// Cairo requires a flush before its pixels are read directly and a mark_dirty after they
		// are written directly.
		cairo_surface_flush(store->Cairo());
		// Only the overlap is copied, at 4 bytes per pixel. Going from 200x100 to 150x120 copies
		// 100 rows of 600 bytes. It goes row by row because the two strides may differ.
		int32 rows = std::min(height, store->Height());
		int32 bytes = std::min(width, store->Width()) * 4;
		for (int32 y = 0; y < rows; y++) {
			memcpy(fresh->Data() + (size_t)y * fresh->Stride(),
			       store->Data() + (size_t)y * store->Stride(), bytes);
		}
		cairo_surface_mark_dirty(fresh->Cairo());
	}
	// The block above has ended by now, which matters: its guard holds a mutex reached through the
	// old surface, and this assignment may destroy that surface.
	store = fresh;
	if (native)
		native->SetBackingStore(store);
}

} // namespace kit

namespace {

// Types without a case of their own, B_UNTYPED_WINDOW among them, get the titled look and the
// normal feel.
void StyleForType(window_type type, window_look* look, window_feel* feel)
{
	*feel = B_NORMAL_WINDOW_FEEL;
	switch (type) {
		case B_DOCUMENT_WINDOW:
			*look = B_DOCUMENT_WINDOW_LOOK;
			break;
		case B_MODAL_WINDOW:
			*look = B_MODAL_WINDOW_LOOK;
			*feel = B_MODAL_APP_WINDOW_FEEL;
			break;
		case B_BORDERED_WINDOW:
			*look = B_BORDERED_WINDOW_LOOK;
			break;
		case B_FLOATING_WINDOW:
			*look = B_FLOATING_WINDOW_LOOK;
			*feel = B_FLOATING_APP_WINDOW_FEEL;
			break;
		default:
			*look = B_TITLED_WINDOW_LOOK;
			break;
	}
}

// The reverse of StyleForType for the five standard pairs. Any other mix, such as a modal look
// with a normal feel, is B_UNTYPED_WINDOW.
window_type TypeForStyle(window_look look, window_feel feel)
{
	if (look == B_DOCUMENT_WINDOW_LOOK && feel == B_NORMAL_WINDOW_FEEL)
		return B_DOCUMENT_WINDOW;
	if (look == B_MODAL_WINDOW_LOOK && feel == B_MODAL_APP_WINDOW_FEEL)
		return B_MODAL_WINDOW;
	if (look == B_FLOATING_WINDOW_LOOK && feel == B_FLOATING_APP_WINDOW_FEEL)
		return B_FLOATING_WINDOW;
	if (look == B_BORDERED_WINDOW_LOOK && feel == B_NORMAL_WINDOW_FEEL)
		return B_BORDERED_WINDOW;
	if (look == B_TITLED_WINDOW_LOOK && feel == B_NORMAL_WINDOW_FEEL)
		return B_TITLED_WINDOW;
	return B_UNTYPED_WINDOW;
}

// Extents are inclusive, so an extent of 99 covers 100 pixels. The result stays within 1 to 32768:
// a negative extent still gives one pixel, and the upper limit is applied before adding one, which
// keeps the sum from overflowing.
int32 PixelCount(float extent)
{
	return std::max<int32>(1, std::min<int32>(kit::PixelOf(extent), 32767) + 1);
}

// The deepest shown view under a point (window coordinates); later children
// lie above earlier ones.
BView* ViewUnder(BView* view, BPoint point)
{
	ViewData* data = ViewData::Of(view);
	// Walks backwards so that the frontmost child wins. The first child hit settles the search;
	// siblings behind it are not tried even if none of its own children lie under the point.
	for (size_t i = data->children.size(); i-- > 0;) {
		BView* child = data->children[i];
		ViewData* childData = ViewData::Of(child);
		if (childData->hideLevel > 0)
			continue;
		BRect frame = childData->frame;
		BPoint local = point - data->scroll;
		// Edges are rounded to whole pixels and the right and bottom pixels belong to the view. A
		// frame from 10.6 to 20.4 covers x from 11 up to, but not including, 21.
		if (local.x >= floorf(frame.left + 0.5f) && local.x < floorf(frame.right + 0.5f) + 1 &&
		    local.y >= floorf(frame.top + 0.5f) && local.y < floorf(frame.bottom + 0.5f) + 1) {
			return ViewUnder(child, local - frame.LeftTop());
		}
	}
	return view;
}

// The shown B_NAVIGABLE views in tree order.
void CollectNavigable(BView* view, std::vector<BView*>* list)
{
	ViewData* data = ViewData::Of(view);
	// A hidden view takes its whole subtree out of the list, so keyboard navigation cannot land
	// inside it.
	if (data->hideLevel > 0)
		return;
	if (data->flags & B_NAVIGABLE)
		list->push_back(view);
	for (BView* child : data->children)
		CollectNavigable(child, list);
}

// The innermost B_NAVIGABLE_JUMP view around a view (itself included), or null.
BView* GroupOf(BView* view)
{
	for (; view != nullptr; view = ViewData::Of(view)->parent) {
		if (ViewData::Of(view)->flags & B_NAVIGABLE_JUMP)
			return view;
	}
	return nullptr;
}

// Control+Tab: the first navigable view of the next (or previous) group that
// has one, counting from the group of the focus; null when there is none.
BView* NextGroupStop(BView* top, BView* focus, bool forward)
{
	std::vector<BView*> views;
	CollectNavigable(top, &views);
	std::vector<std::pair<BView*, BView*>> groups; // group, its first view
	// Groups are listed in the order their first navigable view appears in the tree. Views outside
	// any group are no stops here.
	for (BView* view : views) {
		BView* group = GroupOf(view);
		if (group == nullptr)
			continue;
		auto known = std::find_if(groups.begin(), groups.end(),
		                          [&](const auto& entry) { return entry.first == group; });
		if (known == groups.end())
			groups.emplace_back(group, view);
	}
	if (groups.empty())
		return nullptr;
	BView* current = focus != nullptr ? GroupOf(focus) : nullptr;
	auto at = std::find_if(groups.begin(), groups.end(),
	                       [&](const auto& entry) { return entry.first == current; });
	size_t count = groups.size(), index;
	// With no current group in the list, the search starts at the first or last one. Otherwise it
	// wraps around; adding count - 1 steps back without taking an unsigned index below zero: with
	// three groups, back from 0 is (0 + 2) % 3 = 2.
	if (at == groups.end())
		index = forward ? 0 : count - 1;
	else
		index = ((size_t)(at - groups.begin()) + (forward ? 1 : count - 1)) % count;
	return groups[index].second;
}

// Drops the other bits, such as Caps Lock, which would otherwise keep a shortcut from matching.
uint32 ShortcutModifiers(uint32 modifiers)
{
	return modifiers & (B_SHIFT_KEY | B_COMMAND_KEY | B_CONTROL_KEY | B_OPTION_KEY);
}

// Folds ASCII letters only, so that a shortcut added as 'X' matches the byte 'x'. Other keys pass
// unchanged.
uint32 LowerKey(uint32 key)
{
	if (key >= 'A' && key <= 'Z')
		return key - 'A' + 'a';
	return key;
}

} // namespace

// #pragma mark - construction

BWindow::BWindow(BRect frame, const char* title, window_type type, uint32 flags, uint32 workspace)
    : BLooper(title), fData(new WindowData(this))
{
	window_look look;
	window_feel feel;
	StyleForType(type, &look, &feel);
	_Init(frame, title, look, feel, flags, workspace);
	// Set again because _Init derives the type from look and feel, which would turn
	// B_UNTYPED_WINDOW into B_TITLED_WINDOW.
	fData->type = type;
}

BWindow::BWindow(BRect frame, const char* title, window_look look, window_feel feel, uint32 flags,
                 uint32 workspace)
    : BLooper(title), fData(new WindowData(this))
{
	_Init(frame, title, look, feel, flags, workspace);
}

// The window behind an offscreen bitmap has a view tree but no native window, store, sink or entry
// in the window list. Other methods test bitmap or native for that reason.
BWindow::BWindow(BBitmap* bitmap, BRect bounds)
    : BLooper("offscreen bitmap"), fData(new WindowData(this))
{
	fData->bitmap = bitmap;
	fData->frame = bounds;
	fData->showLevel = 0;
	fData->everShown = true;
	fData->top = new BView(bounds, "top view", B_FOLLOW_ALL, B_WILL_DRAW);
	ViewData* top = ViewData::Of(fData->top);
	top->window = this;
	AddHandler(fData->top);
	fData->top->SetNextHandler(this);
	// A bitmap's window never runs; it is locked only through the bitmap.
	while (IsLocked() && LockingThread() == find_thread(NULL))
		Unlock();
}

void BWindow::_Init(BRect frame, const char* title, window_look look, window_feel feel,
                    uint32 flags, uint32 workspace)
{
	fData->title = title != NULL ? title : "";
	fData->look = look;
	fData->feel = feel;
	fData->type = TypeForStyle(look, feel);
	fData->flags = flags;
	fData->workspaces = workspace;
	// Snaps the size to whole pixels so that the frame, the top view and the store agree: left 10
	// with a width of 199 gives 200 pixels and right = 209.
	frame.right = frame.left + PixelCount(frame.Width()) - 1;
	frame.bottom = frame.top + PixelCount(frame.Height()) - 1;
	fData->frame = frame;

	BRect bounds(0, 0, frame.Width(), frame.Height());
	fData->top = new BView(bounds, "top view", B_FOLLOW_ALL, B_WILL_DRAW);
	ViewData::Of(fData->top)->window = this;
	// The top view has to be a handler of this looper to be a message target. What it does not
	// handle goes on to the window.
	AddHandler(fData->top);
	fData->top->SetNextHandler(this);

	kit::WindowSpec request;
	request.left = (int32)floorf(frame.left + 0.5f);
	request.top = (int32)floorf(frame.top + 0.5f);
	request.width = PixelCount(frame.Width());
	request.height = PixelCount(frame.Height());
	request.title = fData->title;
	request.look = look;
	request.feel = feel;
	request.flags = flags;
	fData->store = std::make_shared<kit::Surface>(request.width, request.height);
	// The sink must exist before the native window, which is given it at creation. It is shared,
	// so the display side can go on holding it after the window is gone.
	fData->sink = std::make_shared<kit::WindowSink>(this);
	fData->native = kit::Display().CreateWindow(request, fData->sink);
	fData->native->SetBackingStore(fData->store);
	// Registered only now, when the frame, store and native window are all in place.
	kit::RegisterWindow(this);

	// The platform's standard shortcuts; they go to the focus view.
	AddShortcut('X', B_COMMAND_KEY, new BMessage(B_CUT), NULL);
	AddShortcut('C', B_COMMAND_KEY, new BMessage(B_COPY), NULL);
	AddShortcut('V', B_COMMAND_KEY, new BMessage(B_PASTE), NULL);
	AddShortcut('A', B_COMMAND_KEY, new BMessage(B_SELECT_ALL), NULL);
	// Decided once, from the flags given at creation; SetFlags() neither adds nor removes this
	// shortcut.
	if ((flags & B_NOT_CLOSABLE) == 0)
		AddShortcut('W', B_COMMAND_KEY, new BMessage(B_QUIT_REQUESTED), this);
	// Command+Q quits the application unless the program takes the key itself.
	if (be_app != NULL)
		AddShortcut('Q', B_COMMAND_KEY, new BMessage(B_QUIT_REQUESTED), be_app);
}

BWindow::~BWindow()
{
	if (fData->bitmap == nullptr)
		kit::UnregisterWindow(this);
	if (fData->alive != nullptr)
		*fData->alive = false;
	// The sources of messages are shut off before the view tree is touched: the reset joins the
	// pulse thread, Detach() waits out a delivery in progress, and then the native window goes.
	fData->pulse.reset();
	if (fData->sink)
		fData->sink->Detach();
	fData->native.reset();

	BView* top = fData->top;
	if (top != nullptr) {
		ViewData* topData = ViewData::Of(top);
		// Children are taken out through RemoveChild() while the top view still belongs to the
		// window, and are then deleted here: the window owns its views.
		while (!topData->children.empty()) {
			BView* child = topData->children.back();
			top->RemoveChild(child);
			delete child;
		}
		RemoveHandler(top);
		topData->window = nullptr;
		fData->top = nullptr;
		delete top;
	}
	// The shortcuts own their messages but not their targets.
	for (kit::Shortcut& shortcut : fData->shortcuts)
		delete shortcut.message;
	delete fData;
}

// Hiding first takes the window off the screen at once. BLooper::Quit() must be the last call: it
// destroys the object, and does not return when called from the window's own thread.
void BWindow::Quit()
{
	if (fData->native && fData->showLevel <= 0)
		fData->native->Hide();
	if ((fData->flags & B_QUIT_ON_WINDOW_CLOSE) != 0 && fData->bitmap == nullptr && be_app != NULL)
		be_app->PostMessage(B_QUIT_REQUESTED);
	BLooper::Quit();
}

// A negative Thread() means the looper has not been started, so the pulse thread is created for
// the first run only, with whatever rate SetPulseRate() has stored by then.
thread_id BWindow::Run()
{
	// Before the looper runs, so that its thread sees the pulse from the start.
	if (fData->bitmap == nullptr && !fData->pulse && Thread() < 0)
		fData->pulse = std::make_unique<kit::PulseThread>(this, fData->pulseRate);
	return BLooper::Run();
}

bool BWindow::QuitRequested()
{
	return BLooper::QuitRequested();
}

// #pragma mark - the view tree

void BWindow::AddChild(BView* child, BView* before)
{
	fData->top->AddChild(child, before);
}

bool BWindow::RemoveChild(BView* child)
{
	return fData->top->RemoveChild(child);
}

int32 BWindow::CountChildren() const
{
	return fData->top->CountChildren();
}

BView* BWindow::ChildAt(int32 index) const
{
	return fData->top->ChildAt(index);
}

BView* BWindow::FindView(const char* viewName) const
{
	return fData->top->FindView(viewName);
}

// Takes window coordinates. The top view is internal, so a point that hits none of the program's
// views gives NULL.
BView* BWindow::FindView(BPoint point) const
{
	BView* view = ViewUnder(fData->top, point);
	return view == fData->top ? NULL : view;
}

BView* BWindow::CurrentFocus() const
{
	return fData->focus;
}

BView* BWindow::LastMouseMovedView() const
{
	return fData->lastMouseView;
}

// #pragma mark - messages

void BWindow::DispatchMessage(BMessage* message, BHandler* handler)
{
	// A hook called below may delete the window, and fData with it. The destructor writes false
	// through fData->alive, and this flag lives on the stack, so it can still be read afterwards.
	// The outer pointer is kept for a dispatch that encloses this one.
	bool alive = true;
	bool* outer = fData->alive;
	fData->alive = &alive;

	switch (message->what) {
		case B_KEY_DOWN:
			_KeyDown(message);
			break;
		case B_KEY_UP:
			if (fData->focus != nullptr) {
				// The empty default stands when the field is absent, so strlen() has a valid
				// string to read.
				const char* bytes = "";
				message->FindString("bytes", &bytes);
				fData->focus->KeyUp(bytes, (int32)strlen(bytes));
			}
			break;
		case B_UNMAPPED_KEY_DOWN:
		case B_UNMAPPED_KEY_UP:
		case B_MODIFIERS_CHANGED:
			if (fData->focus != nullptr)
				fData->focus->MessageReceived(message);
			else
				MessageReceived(message);
			break;
		case B_MOUSE_DOWN:
		case B_MOUSE_UP:
		case B_MOUSE_MOVED:
			_Mouse(message);
			break;
		case B_MOUSE_WHEEL_CHANGED: {
			// The wheel goes to the view the pointer was last over. Over the bare window it goes
			// to the focus view, and without a focus to the window itself.
			BView* target = fData->lastMouseView;
			if (target == nullptr || target == fData->top)
				target = fData->focus;
			if (target != nullptr)
				target->MessageReceived(message);
			else
				MessageReceived(message);
			break;
		}
		case B_PULSE:
			if (fData->pulse)
				fData->pulse->Delivered();
			_Pulse();
			break;
		case kit::kMsgUpdate:
			// Cleared before drawing, so that an Invalidate() made while drawing posts a new
			// message. With updates disabled the region stays in pending and EnableUpdates() posts
			// again.
			fData->updatePosted = false;
			if (fData->updatesDisabled == 0)
				fData->DoUpdate();
			break;
		case kit::kMsgFrameEvents:
			_FrameEvents();
			break;
		case kit::kMsgDragEvent:
			kit::DragSession::Deliver(this, message);
			break;
		case kit::kMsgTestSync: {
			// Answered once the updates and frame events it finds are done too.
			void* pointer = NULL;
			if (message->FindPointer("sync", &pointer) != B_OK || pointer == NULL)
				break;
			// Goes to the back of the queue again and again until no update or frame event is
			// outstanding. The callback is on the heap and only its address travels in the
			// message, so it is run and freed once, on the final pass.
			if (fData->updatePosted || fData->frameEventsPosted) {
				PostMessage(message);
				break;
			}
			auto* done = static_cast<std::function<void()>*>(pointer);
			(*done)();
			delete done;
			break;
		}
		case B_WINDOW_RESIZED:
			_Resized(message);
			break;
		case B_WINDOW_MOVED: {
			BPoint where;
			// A message marked "be:kit" comes from MoveTo(), which has already set the frame.
			// Applying it could undo a later move: after moves to 10 and then 50, the first
			// message still says 10. The hook is given the current frame instead.
			if (message->FindPoint("where", &where) == B_OK && !message->HasBool("be:kit"))
				fData->frame.OffsetTo(where);
			FrameMoved(fData->frame.LeftTop());
			break;
		}
		case B_WINDOW_ACTIVATED: {
			bool active = false;
			message->FindBool("active", &active);
			if (active != fData->active) {
				fData->active = active;
				WindowActivated(active);
				// The hooks may add or remove views, so the tree is copied to a list first and
				// each view is looked up again before its call.
				std::vector<BView*> views;
				kit::ForEachView(fData->top, [&](BView* v) { views.push_back(v); });
				for (BView* view : views) {
					if (!alive)
						break;
					if (fData->Contains(view))
						view->WindowActivated(active);
				}
			}
			break;
		}
		case B_MINIMIZE: {
			bool minimize = false;
			message->FindBool("minimize", &minimize);
			// Minimize() records the new state before it tells the native window, so a report of
			// that same change is dropped here.
			if (message->HasBool("be:kit") || minimize == fData->minimized) {
				break;
			}
			// The window manager did it: follow without asking it again.
			fData->minimized = minimize;
			fData->GeometryChanged();
			if (!minimize)
				_InvalidateAll();
			break;
		}
		case B_ZOOM:
			Zoom();
			break;
		case B_WINDOW_MOVE_TO: {
			BPoint where;
			if (message->FindPoint("data", &where) == B_OK)
				MoveTo(where);
			break;
		}
		case B_WINDOW_MOVE_BY: {
			BPoint by;
			if (message->FindPoint("data", &by) == B_OK)
				MoveBy(by.x, by.y);
			break;
		}
		case B_SCREEN_CHANGED: {
			BRect frame;
			int32 mode = B_RGB32;
			message->FindRect("frame", &frame);
			message->FindInt32("mode", &mode);
			ScreenChanged(frame, (color_space)mode);
			break;
		}
		case B_SIMPLE_DATA:
		case B_MIME_DATA: {
			BPoint drop;
			BView* target = nullptr;
			if (message->FindPoint("_drop_point_", &drop) == B_OK)
				target = FindView(ConvertFromScreen(drop));
			// An explicit handler other than the window wins over the drop point. A message with
			// neither a handler nor a view under the point goes to the window.
			if (handler != nullptr && handler != this)
				BLooper::DispatchMessage(message, handler);
			else if (target != nullptr)
				target->MessageReceived(message);
			else
				MessageReceived(message);
			break;
		}
		default:
			BLooper::DispatchMessage(message, handler);
			break;
	}

	// All that the hooks drew for this message goes out in one copy. If the window is gone, fData
	// must not be touched.
	if (alive) {
		fData->alive = outer;
		fData->FlushDirty();
	}
}

void BWindow::MessageReceived(BMessage* message)
{
	BLooper::MessageReceived(message);
}

// A key is offered in a fixed order, and the first taker ends it: key menu bar, window shortcuts,
// default button, Control+Tab, focus view. Only a key with Command held can be a menu item or
// shortcut.
void BWindow::_KeyDown(BMessage* message)
{
	const char* bytes = "";
	message->FindString("bytes", &bytes);
	int32 modifiers = 0;
	message->FindInt32("modifiers", &modifiers);
	int32 length = (int32)strlen(bytes);

	if ((modifiers & B_COMMAND_KEY) != 0 && length > 0) {
		// The cast keeps a byte above 127 from becoming a huge number through sign extension.
		uint32 key = LowerKey((uint8)bytes[0]);
		if (fData->keyMenuBar != nullptr && kit::Hooks().menuShortcut != nullptr &&
		    kit::Hooks().menuShortcut(fData->keyMenuBar, key, modifiers)) {
			return;
		}
		uint32 wanted = ShortcutModifiers(modifiers);
		for (const kit::Shortcut& shortcut : fData->shortcuts) {
			// Modifiers must match exactly, so Command+Shift+C does not set off a shortcut for
			// Command+C.
			if (shortcut.key == key && shortcut.modifiers == wanted) {
				BHandler* target = shortcut.target;
				// A null target is resolved at each key press, so the shortcut follows the focus
				// as it moves.
				if (target == nullptr)
					target = fData->focus != nullptr ? (BHandler*)fData->focus : (BHandler*)this;
				if (target->Looper() == this)
					PostMessage(shortcut.message, target);
				else
					BMessenger(target).SendMessage(shortcut.message);
				return;
			}
		}
	}

	if (length > 0 && bytes[0] == B_ENTER && (modifiers & B_COMMAND_KEY) == 0 &&
	    fData->defaultButtonObject != nullptr) {
		// The default button is a view of this window: find it by address.
		BView* button = nullptr;
		kit::ForEachView(fData->top, [&](BView* view) {
			if ((void*)view == (void*)fData->defaultButtonObject)
				button = view;
		});
		// If the button is hidden or no longer in the tree, Enter goes on to the focus view like
		// any other key.
		if (button != nullptr && !button->IsHidden()) {
			button->KeyDown(bytes, length);
			return;
		}
	}

	// Control+Tab moves between groups whatever the focus does with keys.
	if (length == 1 && bytes[0] == B_TAB && (modifiers & B_CONTROL_KEY) != 0 &&
	    (modifiers & B_COMMAND_KEY) == 0) {
		// Shift reverses the direction. The key is used up even when there is no group to go to,
		// so the focus view does not see it.
		BView* stop = NextGroupStop(fData->top, fData->focus, (modifiers & B_SHIFT_KEY) == 0);
		if (stop != nullptr)
			stop->MakeFocus(true);
		return;
	}

	// Escape can close the window only when no view has the focus. It posts a quit request, so
	// QuitRequested() can still refuse.
	if (fData->focus != nullptr) {
		fData->focus->KeyDown(bytes, length);
	} else if (length > 0 && bytes[0] == B_ESCAPE && (fData->flags & B_CLOSE_ON_ESCAPE) != 0) {
		PostMessage(B_QUIT_REQUESTED);
	}
}

void BWindow::_Navigate(bool forward)
{
	std::vector<BView*> views;
	CollectNavigable(fData->top, &views);
	if (views.empty())
		return;
	auto current = std::find(views.begin(), views.end(), fData->focus);
	size_t index;
	// A focus that is missing from the list, for example because it is hidden, starts at one end.
	// Otherwise the index wraps: with four views, back from 0 is (0 + 4 - 1) % 4 = 3.
	if (current == views.end())
		index = forward ? 0 : views.size() - 1;
	else if (forward)
		index = (size_t)(current - views.begin() + 1) % views.size();
	else
		index = (size_t)(current - views.begin() + views.size() - 1) % views.size();
	views[index]->MakeFocus(true);
}

void BWindow::_Mouse(BMessage* message)
{
	BPoint where;
	message->FindPoint("where", &where);
	int32 buttons = 0;
	message->FindInt32("buttons", &buttons);
	// Recorded before the drag session gets its chance, so the last position is current even for
	// events that no view sees.
	fData->lastWhere = where;
	if (kit::DragSession::Track(this, message))
		return;

	BView* top = fData->top;
	bool exited = false;
	message->FindBool("be:exited", &exited);
	// Once the pointer has left the window no view counts as under it, whatever coordinates the
	// message holds.
	BView* under = exited ? nullptr : ViewUnder(top, where);

	// Views that asked for every pointer event.
	std::vector<BView*> masked;
	kit::ForEachView(top, [&](BView* view) {
		ViewData* data = ViewData::Of(view);
		// The two masks differ in how long they last: mouseMask is cleared at the next mouse up,
		// while eventMask is left alone here.
		if (((data->eventMask | data->mouseMask) & B_POINTER_EVENTS) != 0)
			masked.push_back(view);
	});

	bool alive = true;
	bool* outer = fData->alive;
	fData->alive = &alive;

	// Looks the view up again before each call, because an earlier hook may have removed it.
	auto deliverTo = [&](BView* view, auto call) {
		if (!alive || !fData->Contains(view))
			return;
		BPoint inView = where - ViewData::Of(view)->WindowOffset();
		// AddPoint() would append a second value under the same name, so the point meant for the
		// previous view is removed first.
		message->RemoveName("be:view_where");
		message->AddPoint("be:view_where", inView);
		call(view, inView);
	};

	switch (message->what) {
		case B_MOUSE_DOWN: {
			fData->lastButtons = (uint32)buttons;
			BView* target = under;
			if (target != nullptr)
				deliverTo(target, [](BView* v, BPoint p) { v->MouseDown(p); });
			for (BView* view : masked) {
				// The view under the pointer has had its call already. Of the others, only those
				// with a lasting eventMask hear of the press.
				if (view != target && fData->Contains(view) &&
				    (ViewData::Of(view)->eventMask & B_POINTER_EVENTS) != 0) {
					deliverTo(view, [](BView* v, BPoint p) { v->MouseDown(p); });
				}
			}
			break;
		}
		case B_MOUSE_UP: {
			fData->lastButtons = 0;
			BView* target = under;
			// A view that set its mouseMask takes the release wherever the pointer is, so it sees
			// the end of a drag that left its frame. If several did, the last in tree order gets
			// it.
			for (BView* view : masked) {
				if (fData->Contains(view) &&
				    (ViewData::Of(view)->mouseMask & B_POINTER_EVENTS) != 0) {
					target = view;
				}
			}
			if (target != nullptr)
				deliverTo(target, [](BView* v, BPoint p) { v->MouseUp(p); });
			for (BView* view : masked) {
				if (view != target && fData->Contains(view) &&
				    (ViewData::Of(view)->eventMask & B_POINTER_EVENTS) != 0) {
					deliverTo(view, [](BView* v, BPoint p) { v->MouseUp(p); });
				}
			}
			if (alive) {
				kit::ForEachView(top, [](BView* view) {
					ViewData* data = ViewData::Of(view);
					data->mouseMask = 0;
					data->mouseOptions = 0;
				});
			}
			break;
		}
		case B_MOUSE_MOVED: {
			std::vector<BView*> told;
			// The view being left, the view under the pointer and the masked views can overlap;
			// the told list makes sure each hears of a move once.
			auto tell = [&](BView* view) {
				if (view == nullptr || std::find(told.begin(), told.end(), view) != told.end())
					return;
				told.push_back(view);
				if (!alive || !fData->Contains(view))
					return;
				ViewData* data = ViewData::Of(view);
				bool inside = view == under;
				uint32 transit;
				// Compares the remembered mouseInside with the present state. Successive moves
				// onto, within and off a view give entered, inside and exited; a masked view the
				// pointer is still away from gets outside.
				if (inside)
					transit = data->mouseInside ? B_INSIDE_VIEW : B_ENTERED_VIEW;
				else
					transit = data->mouseInside ? B_EXITED_VIEW : B_OUTSIDE_VIEW;
				data->mouseInside = inside;
				message->RemoveName("be:transit");
				message->AddInt32("be:transit", (int32)transit);
				deliverTo(view, [transit](BView* v, BPoint p) { v->MouseMoved(p, transit, NULL); });
			};
			BView* last = fData->lastMouseView;
			if (last != under && fData->native) {
				// A view's own cursor shows while the pointer is over it.
				const BCursor* cursor = under != nullptr ? ViewData::Of(under)->cursor : nullptr;
				// The default pointer is set only when the view being left had its own cursor;
				// between two views without one nothing changes.
				bool lastHadOne = last != nullptr && fData->Contains(last) &&
				                  ViewData::Of(last)->cursor != nullptr;
				if (cursor != nullptr)
					fData->native->SetCursor(kit::CursorAccess::ShapeOf(*cursor));
				else if (lastHadOne)
					fData->native->SetCursor(kit::PointerShape());
			}
			// The exit is delivered before the enter, and lastMouseView still names the old view
			// while that view hears of it.
			if (last != nullptr && last != under && fData->Contains(last))
				tell(last);
			fData->lastMouseView = under;
			tell(under);
			for (BView* view : masked)
				tell(view);
			break;
		}
	}

	if (alive)
		fData->alive = outer;
}

void BWindow::_Pulse()
{
	// The list is made before any hook runs, since Pulse() may change the tree. A view removed by
	// an earlier hook is skipped.
	std::vector<BView*> views;
	kit::ForEachView(fData->top, [&](BView* view) {
		if ((ViewData::Of(view)->flags & B_PULSE_NEEDED) != 0)
			views.push_back(view);
	});
	for (BView* view : views) {
		if (fData->alive != nullptr && !*fData->alive)
			return;
		if (fData->Contains(view))
			view->Pulse();
	}
}

void BWindow::_FrameEvents()
{
	// The flag is cleared and the list swapped out first, so that frame changes made by these
	// hooks are collected and posted anew.
	fData->frameEventsPosted = false;
	std::vector<std::pair<BView*, uint32>> events;
	events.swap(fData->frameEvents);
	for (const auto& event : events) {
		if (fData->alive != nullptr && !*fData->alive)
			return;
		BView* view = event.first;
		if (!fData->Contains(view))
			continue;
		BRect frame = view->Frame();
		// Bit 1 stands for moved and bit 2 for resized. The view is looked up again between the
		// two calls because FrameMoved() may have removed it.
		if (event.second & 1)
			view->FrameMoved(frame.LeftTop());
		if ((event.second & 2) && fData->Contains(view))
			view->FrameResized(frame.Width(), frame.Height());
	}
}

void BWindow::_Resized(BMessage* message)
{
	float width = 0, height = 0;
	message->FindFloat("width", &width);
	message->FindFloat("height", &height);
	// ResizeTo() marks its message and has already applied the size, so only the hook is left to
	// call. A size from the display is applied here first, and one equal to the current size is
	// dropped without calling the hook.
	if (!message->HasBool("be:kit")) {
		if (width == fData->frame.Width() && height == fData->frame.Height())
			return;
		_ApplySize(width, height);
	}
	FrameResized(fData->frame.Width(), fData->frame.Height());
}

void BWindow::_ApplySize(float width, float height)
{
	int32 pixelsWide = PixelCount(width);
	int32 pixelsHigh = PixelCount(height);
	fData->frame.right = fData->frame.left + pixelsWide - 1;
	fData->frame.bottom = fData->frame.top + pixelsHigh - 1;
	// The store is replaced before the top view is resized, so that whatever the views draw in
	// response goes to a surface of the new size.
	fData->ResizeStore(pixelsWide, pixelsHigh);
	fData->top->ResizeTo(pixelsWide - 1, pixelsHigh - 1);
	fData->GeometryChanged();
}

void BWindow::_InvalidateAll()
{
	BRegion all(Bounds());
	fData->Invalidate(all);
}

// #pragma mark - hooks

void BWindow::FrameMoved(BPoint newPosition) {}

void BWindow::WorkspacesChanged(uint32 oldWorkspaces, uint32 newWorkspaces) {}

void BWindow::WorkspaceActivated(int32 workspace, bool state) {}

void BWindow::FrameResized(float newWidth, float newHeight) {}

void BWindow::Minimize(bool minimize)
{
	if (fData->minimized == minimize)
		return;
	// Stored before the native call, so that the dispatcher recognises the same state if it is
	// reported back.
	fData->minimized = minimize;
	fData->GeometryChanged();
	if (fData->native)
		fData->native->Minimize(minimize);
	if (!minimize)
		_InvalidateAll();
}

void BWindow::Zoom(BPoint origin, float width, float height)
{
	MoveTo(origin);
	ResizeTo(width, height);
}

void BWindow::Zoom()
{
	int32 width = 0, height = 0;
	kit::Display().GetScreenSize(&width, &height);
	// Sizes are extents, one less than the pixel count: a screen 1920 pixels wide allows 1919, or
	// less if the maximum size is lower.
	Zoom(BPoint(0, 0), std::min<float>(width - 1, fData->maxWidth),
	     std::min<float>(height - 1, fData->maxHeight));
}

void BWindow::SetZoomLimits(float maxWidth, float maxHeight) {}

void BWindow::ScreenChanged(BRect screenSize, color_space depth) {}

void BWindow::MenusBeginning() {}

void BWindow::MenusEnded() {}

void BWindow::WindowActivated(bool active) {}

// #pragma mark - pulse, shortcuts, default button

void BWindow::SetPulseRate(bigtime_t rate)
{
	// Negative rates are ignored, while zero is accepted and stops the pulses. A rate set before
	// the window runs is kept and handed over by Run().
	if (rate < 0)
		return;
	fData->pulseRate = rate;
	if (fData->pulse)
		fData->pulse->SetRate(rate);
}

bigtime_t BWindow::PulseRate() const
{
	return fData->pulseRate;
}

void BWindow::AddShortcut(uint32 key, uint32 modifiers, BMessage* message)
{
	AddShortcut(key, modifiers, message, this);
}

// Takes ownership of the message. B_COMMAND_KEY is always added to the modifiers, and a null
// target means the view that has the focus when the key is pressed.
void BWindow::AddShortcut(uint32 key, uint32 modifiers, BMessage* message, BHandler* target)
{
	if (message == NULL)
		return;
	key = LowerKey(key);
	modifiers = ShortcutModifiers(modifiers | B_COMMAND_KEY);
	// Replaces an earlier shortcut for the same keys, which keeps at most one entry per
	// combination.
	RemoveShortcut(key, modifiers);
	fData->shortcuts.push_back(kit::Shortcut{key, modifiers, message, target});
}

bool BWindow::HasShortcut(uint32 key, uint32 modifiers)
{
	key = LowerKey(key);
	modifiers = ShortcutModifiers(modifiers | B_COMMAND_KEY);
	for (const kit::Shortcut& shortcut : fData->shortcuts) {
		if (shortcut.key == key && shortcut.modifiers == modifiers)
			return true;
	}
	return false;
}

void BWindow::RemoveShortcut(uint32 key, uint32 modifiers)
{
	key = LowerKey(key);
	modifiers = ShortcutModifiers(modifiers | B_COMMAND_KEY);
	auto& list = fData->shortcuts;
	for (auto it = list.begin(); it != list.end(); ++it) {
		if (it->key == key && it->modifiers == modifiers) {
			// The entry owns its message. Stopping at the first match is enough because
			// AddShortcut() lets no duplicates in, and erase() has made the iterator unusable.
			delete it->message;
			list.erase(it);
			return;
		}
	}
}

void BWindow::SetDefaultButton(BButton* button)
{
	BButton* old = fData->defaultButtonObject;
	if (old == button)
		return;
	// Stored before the hooks are called, so that DefaultButton() already gives the new button.
	// The old button is told before the new one.
	fData->defaultButtonObject = button;
	if (kit::Hooks().defaultButtonChanged != nullptr) {
		if (old != NULL)
			kit::Hooks().defaultButtonChanged(old, false);
		if (button != NULL)
			kit::Hooks().defaultButtonChanged(button, true);
	}
}

BButton* BWindow::DefaultButton() const
{
	return fData->defaultButtonObject;
}

// #pragma mark - updates

bool BWindow::NeedsUpdate() const
{
	return fData->pending.CountRects() > 0;
}

void BWindow::UpdateIfNeeded()
{
	// Drawing belongs to the window's thread; a call from another thread returns without doing
	// anything.
	if (find_thread(NULL) != Thread() || fData->updatesDisabled > 0)
		return;
	fData->DoUpdate();
	fData->FlushDirty();
}

void BWindow::DisableUpdates()
{
	fData->updatesDisabled++;
}

void BWindow::EnableUpdates()
{
	// Calls nest: after two DisableUpdates() the first EnableUpdates() only lowers the count to
	// one. The last one posts an update if a region is waiting and no message is queued yet.
	// Surplus calls leave the count at zero.
	if (fData->updatesDisabled > 0 && --fData->updatesDisabled == 0 &&
	    fData->pending.CountRects() > 0 && !fData->updatePosted) {
		fData->updatePosted = true;
		PostMessage(kit::kMsgUpdate);
	}
}

// Shares its counter with DisableUpdates(), so the two kinds of calls nest in each other.
void BWindow::BeginViewTransaction()
{
	DisableUpdates();
}

void BWindow::EndViewTransaction()
{
	EnableUpdates();
}

void BWindow::Flush() const
{
	if (IsLocked())
		fData->FlushDirty();
	else
		fData->FlushFromOutside();
}

void BWindow::Sync() const
{
	fData->FlushDirty();
}

// #pragma mark - activation, geometry

void BWindow::Activate(bool active)
{
	// Only asks the display. The active state changes when B_WINDOW_ACTIVATED is dispatched, so
	// IsActive() may lag behind this call.
	if (active && fData->native)
		fData->native->Activate();
}

bool BWindow::IsActive() const
{
	return fData->active;
}

bool BWindow::IsFront() const
{
	return fData->active;
}

status_t BWindow::SendBehind(const BWindow* window)
{
	return B_OK;
}

// Window coordinates start at the frame's top left corner: in a window at (100, 50), the point (5,
// 5) becomes (105, 55).
void BWindow::ConvertToScreen(BPoint* point) const
{
	*point += fData->frame.LeftTop();
}

BPoint BWindow::ConvertToScreen(BPoint point) const
{
	ConvertToScreen(&point);
	return point;
}

void BWindow::ConvertFromScreen(BPoint* point) const
{
	*point -= fData->frame.LeftTop();
}

BPoint BWindow::ConvertFromScreen(BPoint point) const
{
	ConvertFromScreen(&point);
	return point;
}

void BWindow::ConvertToScreen(BRect* rect) const
{
	rect->OffsetBy(fData->frame.LeftTop());
}

BRect BWindow::ConvertToScreen(BRect rect) const
{
	ConvertToScreen(&rect);
	return rect;
}

void BWindow::ConvertFromScreen(BRect* rect) const
{
	rect->OffsetBy(-fData->frame.left, -fData->frame.top);
}

BRect BWindow::ConvertFromScreen(BRect rect) const
{
	ConvertFromScreen(&rect);
	return rect;
}

void BWindow::MoveBy(float dx, float dy)
{
	MoveTo(fData->frame.left + dx, fData->frame.top + dy);
}

void BWindow::MoveTo(BPoint point)
{
	MoveTo(point.x, point.y);
}

void BWindow::MoveTo(float x, float y)
{
	// Positions are rounded to whole pixels, so 10.5 becomes 11. A move that ends at the present
	// position posts no message and calls no hook.
	x = floorf(x + 0.5f);
	y = floorf(y + 0.5f);
	if (x == fData->frame.left && y == fData->frame.top)
		return;
	fData->frame.OffsetTo(x, y);
	if (fData->native)
		fData->native->MoveTo((int32)x, (int32)y);
	BMessage moved(B_WINDOW_MOVED);
	moved.AddInt64("when", system_time());
	moved.AddPoint("where", fData->frame.LeftTop());
	// Tells the dispatcher that the frame is already set, leaving it only FrameMoved() to call on
	// the window's thread.
	moved.AddBool("be:kit", true);
	PostMessage(&moved);
}

void BWindow::ResizeBy(float dx, float dy)
{
	ResizeTo(fData->frame.Width() + dx, fData->frame.Height() + dy);
}

void BWindow::ResizeTo(float width, float height)
{
	// The minimum is applied last and so wins over the maximum. All values here are extents; the
	// native window gets pixel counts, which are one larger.
	width = std::max(fData->minWidth, std::min(fData->maxWidth, floorf(width + 0.5f)));
	height = std::max(fData->minHeight, std::min(fData->maxHeight, floorf(height + 0.5f)));
	if (width == fData->frame.Width() && height == fData->frame.Height())
		return;
	_ApplySize(width, height);
	if (fData->native)
		fData->native->ResizeTo(PixelCount(width), PixelCount(height));
	BMessage resized(B_WINDOW_RESIZED);
	resized.AddInt64("when", system_time());
	resized.AddFloat("width", fData->frame.Width());
	resized.AddFloat("height", fData->frame.Height());
	resized.AddBool("be:kit", true);
	PostMessage(&resized);
}

void BWindow::CenterOnScreen()
{
	int32 width = 0, height = 0;
	kit::Display().GetScreenSize(&width, &height);
	// On a screen 1920 pixels wide, a window with an extent of 199 goes to (1920 - 199) / 2 =
	// 860.5, rounded down to 860.
	MoveTo(floorf((width - fData->frame.Width()) / 2),
	       floorf((height - fData->frame.Height()) / 2));
}

void BWindow::Show()
{
	if (fData->bitmap != nullptr)
		return;
	bool wasHidden = fData->showLevel > 0;
	// Show() and Hide() are counted, so two calls to Hide() need two to Show(). Surplus Show()
	// calls take the level below zero, and it then takes as many more Hide() calls before the
	// window disappears.
	fData->showLevel--;
	if (wasHidden && fData->showLevel <= 0) {
		fData->everShown = true;
		fData->GeometryChanged();
		if (fData->native)
			fData->native->Show();
		// Repaints everything, because what was drawn while the window was hidden never reached
		// the native window.
		_InvalidateAll();
	}
	// The first Show() also starts the message loop.
	if (Thread() < 0)
		Run();
}

void BWindow::Hide()
{
	if (fData->bitmap != nullptr)
		return;
	fData->showLevel++;
	// Only the step from shown to hidden touches the native window; deeper levels are just
	// counted.
	if (fData->showLevel == 1) {
		fData->GeometryChanged();
		if (fData->native)
			fData->native->Hide();
	}
}

bool BWindow::IsHidden() const
{
	return fData->showLevel > 0;
}

bool BWindow::IsMinimized() const
{
	return fData->minimized;
}

BRect BWindow::Bounds() const
{
	return BRect(0, 0, fData->frame.Width(), fData->frame.Height());
}

BRect BWindow::Frame() const
{
	return fData->frame;
}

const char* BWindow::Title() const
{
	return fData->title.c_str();
}

void BWindow::SetTitle(const char* title)
{
	fData->title = title != NULL ? title : "";
	// The looper's name follows the title, with NULL taken as an empty title.
	SetName(fData->title.c_str());
	if (fData->native)
		fData->native->SetTitle(fData->title.c_str());
}

void BWindow::SetKeyMenuBar(BMenuBar* bar)
{
	fData->keyMenuBar = bar;
}

BMenuBar* BWindow::KeyMenuBar() const
{
	return fData->keyMenuBar;
}

void BWindow::SetSizeLimits(float minWidth, float maxWidth, float minHeight, float maxHeight)
{
	// A maximum below the minimum is raised to it: a minimum of 200 with a maximum of 100 gives
	// 200 for both.
	if (maxWidth < minWidth)
		maxWidth = minWidth;
	if (maxHeight < minHeight)
		maxHeight = minHeight;
	fData->minWidth = minWidth;
	fData->maxWidth = maxWidth;
	fData->minHeight = minHeight;
	fData->maxHeight = maxHeight;
	if (fData->native) {
		// Maxima of 32768 and above are passed on as -1 rather than as a pixel count, which
		// PixelCount() would cap at 32768.
		auto limit = [](float value) { return value >= 32768 ? -1 : PixelCount(value); };
		fData->native->SetSizeLimits(PixelCount(minWidth), limit(maxWidth), PixelCount(minHeight),
		                             limit(maxHeight));
	}
	// A window already outside the new limits is brought inside them through ResizeTo(), with the
	// usual resize message.
	float width = std::max(minWidth, std::min(maxWidth, fData->frame.Width()));
	float height = std::max(minHeight, std::min(maxHeight, fData->frame.Height()));
	if (width != fData->frame.Width() || height != fData->frame.Height())
		ResizeTo(width, height);
}

void BWindow::GetSizeLimits(float* minWidth, float* maxWidth, float* minHeight,
                            float* maxHeight) const
{
	// Each pointer may be NULL if the caller does not want that value.
	if (minWidth != NULL)
		*minWidth = fData->minWidth;
	if (maxWidth != NULL)
		*maxWidth = fData->maxWidth;
	if (minHeight != NULL)
		*minHeight = fData->minHeight;
	if (maxHeight != NULL)
		*maxHeight = fData->maxHeight;
}

uint32 BWindow::Workspaces() const
{
	return fData->workspaces;
}

void BWindow::SetWorkspaces(uint32 workspaces)
{
	fData->workspaces = workspaces;
}

status_t BWindow::AddToSubset(BWindow* window)
{
	return window != NULL ? B_OK : B_BAD_VALUE;
}

status_t BWindow::RemoveFromSubset(BWindow* window)
{
	return window != NULL ? B_OK : B_BAD_VALUE;
}

status_t BWindow::SetType(window_type type)
{
	window_look look;
	window_feel feel;
	StyleForType(type, &look, &feel);
	// Keeps the type as given instead of deriving it, so that B_UNTYPED_WINDOW stays what it is
	// although it is styled as a titled window.
	fData->type = type;
	fData->look = look;
	fData->feel = feel;
	if (fData->native)
		fData->native->SetStyle(look, feel, fData->flags);
	return B_OK;
}

window_type BWindow::Type() const
{
	return fData->type;
}

status_t BWindow::SetLook(window_look look)
{
	fData->look = look;
	// The type follows from the pair: giving a floating window the titled look while it keeps its
	// floating feel makes it B_UNTYPED_WINDOW.
	fData->type = TypeForStyle(look, fData->feel);
	if (fData->native)
		fData->native->SetStyle(look, fData->feel, fData->flags);
	return B_OK;
}

window_look BWindow::Look() const
{
	return fData->look;
}

status_t BWindow::SetFeel(window_feel feel)
{
	fData->feel = feel;
	fData->type = TypeForStyle(fData->look, feel);
	if (fData->native)
		fData->native->SetStyle(fData->look, feel, fData->flags);
	return B_OK;
}

window_feel BWindow::Feel() const
{
	return fData->feel;
}

status_t BWindow::SetFlags(uint32 flags)
{
	fData->flags = flags;
	// The look and feel go along unchanged because the native window takes all three in one call.
	if (fData->native)
		fData->native->SetStyle(fData->look, fData->feel, flags);
	return B_OK;
}

uint32 BWindow::Flags() const
{
	return fData->flags;
}

bool BWindow::IsModal() const
{
	return fData->feel == B_MODAL_SUBSET_WINDOW_FEEL || fData->feel == B_MODAL_APP_WINDOW_FEEL ||
	       fData->feel == B_MODAL_ALL_WINDOW_FEEL;
}

bool BWindow::IsFloating() const
{
	return fData->feel == B_FLOATING_SUBSET_WINDOW_FEEL ||
	       fData->feel == B_FLOATING_APP_WINDOW_FEEL || fData->feel == B_FLOATING_ALL_WINDOW_FEEL;
}
