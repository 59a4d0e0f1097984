/*
 * Plays the user for tests: it builds the input messages a display would send, injects them into a
 * window's headless native window, and reads pixels back. The send functions return once the
 * message is handed over, without waiting for the window to handle it. Call Sync() after them and
 * before checking results. PixelAt() on a window reads what was drawn into the backing store,
 * while ScreenPixelAt() reads what was blitted from it.
 */
#include "platform/display/headless/TestSupport.h"

#include <AppDefs.h>
#include <Bitmap.h>
#include <Message.h>
#include <Window.h>

#include "platform/display/headless/HeadlessBackend.h"
#include "platform/interface/BitmapData.h"
#include "platform/interface/ColorMap.h"
#include "platform/interface/KeyboardState.h"
#include "platform/interface/WindowData.h"

#include <string.h>

#include <chrono>
#include <functional>
#include <future>

namespace kit {
namespace test {

namespace {

// Takes ownership of the message in both cases; without a headless native window it is deleted and
// the input is lost.
void Inject(BWindow* window, BMessage* message)
{
	HeadlessWindow* native = NativeOf(window);
	if (native == nullptr) {
		delete message;
		return;
	}
	native->Inject(message);
}

// Builds a key message from a UTF-8 string. For the two bytes C3 A9, "raw_char" is 195, "byte" is
// added twice and "bytes" holds the whole string. Null bytes give a "raw_char" of 0, no "byte"
// field and an empty "bytes".
BMessage* KeyMessage(uint32 what, const char* bytes, int32 key, int32 modifiers)
{
	BMessage* message = new BMessage(what);
	message->AddInt64("when", system_time());
	message->AddInt32("key", key);
	message->AddInt32("modifiers", modifiers);
	int32 length = bytes != NULL ? (int32)strlen(bytes) : 0;
	// Without the uint8 cast, bytes from 0x80 up would become negative where char is signed.
	message->AddInt32("raw_char", length > 0 ? (uint8)bytes[0] : 0);
	for (int32 i = 0; i < length; i++)
		message->AddInt8("byte", (int8)bytes[i]);
	message->AddString("bytes", bytes != NULL ? bytes : "");
	return message;
}

// kHeldModifiers is a marker for the modifiers last set as current; other values pass through
// unchanged.
int32 ModifiersOrHeld(int32 modifiers)
{
	return modifiers == kHeldModifiers ? (int32)CurrentModifiers() : modifiers;
}

// Also moves the native window's pointer, so that GetPointer() agrees with the message by the time
// it is handled.
BMessage* MouseMessage(BWindow* window, uint32 what, BPoint where, uint32 buttons,
                       int32 modifiers = kHeldModifiers)
{
	HeadlessWindow* native = NativeOf(window);
	if (native != nullptr)
		native->SetPointer(where.x, where.y, buttons);
	BMessage* message = new BMessage(what);
	message->AddInt64("when", system_time());
	message->AddPoint("where", where);
	// The window's left-top turns content into screen coordinates: (10, 20) in a window at (100,
	// 50) gives (110, 70).
	message->AddPoint("screen_where", where + window->Frame().LeftTop());
	message->AddInt32("buttons", (int32)buttons);
	message->AddInt32("modifiers", ModifiersOrHeld(modifiers));
	return message;
}

} // namespace

void UseHeadless()
{
	UseHeadlessDisplay();
}

// The cast is unchecked, so headless mode is requested first. It relies on no other backend having
// been opened earlier.
HeadlessBackend& Headless()
{
	UseHeadlessDisplay();
	return static_cast<HeadlessBackend&>(Display());
}

HeadlessWindow* NativeOf(BWindow* window)
{
	if (window == NULL)
		return nullptr;
	// Gives null both when the window has no native window and when that belongs to another
	// backend.
	return dynamic_cast<HeadlessWindow*>(WindowData::Of(window)->native.get());
}

void SendKeyDown(BWindow* window, const char* bytes, int32 key, int32 modifiers)
{
	Inject(window, KeyMessage(B_KEY_DOWN, bytes, key, modifiers));
}

void SendKeyUp(BWindow* window, const char* bytes, int32 key, int32 modifiers)
{
	Inject(window, KeyMessage(B_KEY_UP, bytes, key, modifiers));
}

void SendModifiersChanged(BWindow* window, int32 modifiers, int32 oldModifiers)
{
	// Set before the message goes out, so that code handling it, and later sends with
	// kHeldModifiers, see the new state.
	SetCurrentModifiers((uint32)modifiers);
	BMessage* message = new BMessage(B_MODIFIERS_CHANGED);
	message->AddInt64("when", system_time());
	message->AddInt32("modifiers", modifiers);
	message->AddInt32("be:old_modifiers", oldModifiers);
	Inject(window, message);
}

void SendMouseDown(BWindow* window, BPoint where, uint32 buttons, int32 clicks, int32 modifiers)
{
	BMessage* message = MouseMessage(window, B_MOUSE_DOWN, where, buttons, modifiers);
	message->AddInt32("clicks", clicks);
	Inject(window, message);
}

void SendMouseUp(BWindow* window, BPoint where, int32 modifiers)
{
	// The message reports 0 buttons, as if the last one held had been released.
	Inject(window, MouseMessage(window, B_MOUSE_UP, where, 0, modifiers));
}

void SendMouseMoved(BWindow* window, BPoint where, uint32 buttons, int32 modifiers)
{
	Inject(window, MouseMessage(window, B_MOUSE_MOVED, where, buttons, modifiers));
}

void SendMouseExited(BWindow* window)
{
	// Leaves the native pointer at (-1, -1), outside the content, with no buttons down.
	BMessage* message = MouseMessage(window, B_MOUSE_MOVED, BPoint(-1, -1), 0);
	message->AddBool("be:exited", true);
	Inject(window, message);
}

void SendWheel(BWindow* window, float dx, float dy, int32 modifiers)
{
	BMessage* message = new BMessage(B_MOUSE_WHEEL_CHANGED);
	message->AddInt64("when", system_time());
	message->AddInt32("modifiers", ModifiersOrHeld(modifiers));
	message->AddFloat("be:wheel_delta_x", dx);
	message->AddFloat("be:wheel_delta_y", dy);
	Inject(window, message);
}

void SendUserResize(BWindow* window, float width, float height)
{
	HeadlessWindow* native = NativeOf(window);
	// The message carries pixels minus one while the native window counts pixels: a width of 299
	// means 300 pixels.
	if (native != nullptr)
		native->ResizeTo((int32)width + 1, (int32)height + 1);
	BMessage* message = new BMessage(B_WINDOW_RESIZED);
	message->AddInt64("when", system_time());
	message->AddFloat("width", width);
	message->AddFloat("height", height);
	Inject(window, message);
}

void SendUserMove(BWindow* window, BPoint where)
{
	BMessage* message = new BMessage(B_WINDOW_MOVED);
	message->AddInt64("when", system_time());
	message->AddPoint("where", where);
	Inject(window, message);
}

void SendCloseBox(BWindow* window)
{
	Inject(window, new BMessage(B_QUIT_REQUESTED));
}

void SendActivated(BWindow* window, bool active)
{
	BMessage* message = new BMessage(B_WINDOW_ACTIVATED);
	message->AddInt64("when", system_time());
	message->AddBool("active", active);
	Inject(window, message);
}

// Posts a callback behind the messages already queued and waits for it to run. The timeout is in
// microseconds. False means that posting failed or time ran out; in the second case the callback
// may still run later.
bool Sync(BWindow* window, bigtime_t timeout)
{
	// Shared with the callback, so the promise still exists if the callback runs after this
	// function has timed out and returned.
	auto done = std::make_shared<std::promise<void>>();
	std::future<void> handled = done->get_future();
	auto* callback = new std::function<void()>([done] { done->set_value(); });
	BMessage message(kMsgTestSync);
	message.AddPointer("sync", callback);
	if (window->PostMessage(&message) != B_OK) {
		// The message carries only the raw pointer, so a failed post leaves the callback to be
		// freed here.
		delete callback;
		return false;
	}
	return handled.wait_for(std::chrono::microseconds(timeout)) == std::future_status::ready;
}

namespace {

// Splits 0x00RRGGBB and makes it opaque: 0x00FF8000 becomes (255, 128, 0, 255).
rgb_color FromPixel(uint32 pixel)
{
	return make_color((pixel >> 16) & 0xff, (pixel >> 8) & 0xff, pixel & 0xff, 255);
}

} // namespace

// Answers alpha 0 if the window cannot be locked, has no store or the point lies outside. A pixel
// that was read has alpha 255, so drawn black can be told from failure.
rgb_color PixelAt(BWindow* window, int32 x, int32 y)
{
	WindowData* data = WindowData::Of(window);
	if (!window->Lock())
		return make_color(0, 0, 0, 0);
	rgb_color color = make_color(0, 0, 0, 0);
	data->SettleScroll();
	// The copied pointer keeps the surface alive during the read, and its mutex keeps drawing out.
	std::shared_ptr<Surface> store = data->store;
	if (store && x >= 0 && y >= 0 && x < store->Width() && y < store->Height()) {
		std::lock_guard<std::mutex> guard(store->Mutex());
		cairo_surface_flush(store->Cairo());
		const uint32* row = (const uint32*)(store->Data() + (size_t)y * store->Stride());
		color = FromPixel(row[x]);
	}
	window->Unlock();
	return color;
}

rgb_color ScreenPixelAt(BWindow* window, int32 x, int32 y)
{
	HeadlessWindow* native = NativeOf(window);
	if (native == nullptr)
		return make_color(0, 0, 0, 0);
	// A point outside the screen copy reads as 0 and so comes back as opaque black; only a missing
	// native window gives alpha 0.
	return FromPixel(native->ScreenPixel(x, y));
}

rgb_color PixelAt(const BBitmap* bitmap, int32 x, int32 y)
{
	BRect bounds = bitmap->Bounds();
	// BRect sizes are pixels minus one, so x equal to Width() is still the last column.
	if (x < 0 || y < 0 || x > bounds.Width() || y > bounds.Height())
		return make_color(0, 0, 0, 0);
	const uint8* bits = (const uint8*)bitmap->Bits();
	const uint8* row = bits + (size_t)y * bitmap->BytesPerRow();
	switch (bitmap->ColorSpace()) {
		case B_RGB32:
		case B_RGBA32:
			// These formats store blue, green, red and a fourth byte. That byte is ignored and the
			// result is opaque, even for B_RGBA32.
			return make_color(row[x * 4 + 2], row[x * 4 + 1], row[x * 4], 255);
		case B_CMAP8:
			return ColorForIndex(row[x]);
		default:
			// Other color spaces are not decoded and give the same answer as a point outside.
			return make_color(0, 0, 0, 0);
	}
}

} // namespace test
} // namespace kit
