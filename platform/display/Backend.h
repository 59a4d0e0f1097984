// The one interface between the interface kit and a display (X11 or headless).
//
// Threads: the kit calls a backend from window threads (with the window locked)
// and from the application thread. A backend reports input from its own thread
// (the display thread) by calling EventSink::Deliver, which only queues the
// message on the window looper and never waits for a window lock. The display
// thread may read a window's backing store at any time (exposure) under the
// store's own mutex, which window threads hold only for single drawing calls.
#ifndef KIT_DISPLAY_BACKEND_H
#define KIT_DISPLAY_BACKEND_H

#include <SupportDefs.h>

#include <cairo.h>

#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

class BMessage;

namespace kit {

// A window's backing store: a cairo image surface (CAIRO_FORMAT_RGB24, native
// 0x00RRGGBB pixels) of the window's content size, guarded by a mutex.
class Surface {
public:
	Surface(int32 width, int32 height);
	~Surface();
	Surface(const Surface&) = delete;
	Surface& operator=(const Surface&) = delete;

	std::mutex& Mutex() { return fMutex; }
	cairo_surface_t* Cairo() const { return fSurface; }
	uint8* Data() const;
	int32 Stride() const;
	int32 Width() const { return fWidth; }
	int32 Height() const { return fHeight; }

private:
	std::mutex fMutex;
	cairo_surface_t* fSurface;
	int32 fWidth;
	int32 fHeight;
};

// Receives the input of one native window as platform messages. Deliver takes
// ownership of the message and posts it to the window looper's queue.
class EventSink {
public:
	virtual ~EventSink() = default;
	virtual void Deliver(BMessage* message) = 0;
};

// Messages a backend delivers (field names and types as the platform's):
//   B_KEY_DOWN / B_KEY_UP: "when" int64, "key" int32 (key code), "modifiers"
//     int32, "raw_char" int32, "byte" int8 (each byte), "bytes" string (UTF-8).
//   B_UNMAPPED_KEY_DOWN / _UP: "when", "key", "modifiers" (keys without bytes).
//   B_MODIFIERS_CHANGED: "when", "modifiers", "be:old_modifiers" int32.
//   B_MOUSE_DOWN / B_MOUSE_UP / B_MOUSE_MOVED: "when", "where" BPoint (window
//     content coordinates), "screen_where" BPoint, "buttons" int32,
//     "modifiers" int32; B_MOUSE_DOWN adds "clicks" int32. When the pointer
//     leaves the native window a B_MOUSE_MOVED with "be:exited" bool true is
//     sent.
//   B_MOUSE_WHEEL_CHANGED: "when", "be:wheel_delta_x", "be:wheel_delta_y" float.
//   B_WINDOW_RESIZED: "when", "width", "height" float (content pixels - 1).
//   B_WINDOW_MOVED: "when", "where" BPoint (content left-top on screen).
//   B_WINDOW_ACTIVATED: "when", "active" bool.
//   B_QUIT_REQUESTED: the close box.
//   B_MINIMIZE: "when", "minimize" bool (the window manager (un)iconified it).
//   B_SCREEN_CHANGED: "frame" BRect, "mode" int32 (color_space).
//   B_SIMPLE_DATA: files dropped on the window: "refs" entry_ref (repeated),
//     "_drop_point_" BPoint (screen coordinates).
// The window computes transits and routes messages to views.

// Geometry and style of a native window. Positions are the content area's,
// in screen pixels; width and height are pixel counts.
struct WindowSpec {
	int32 left = 0;
	int32 top = 0;
	int32 width = 1;
	int32 height = 1;
	std::string title;
	uint32 look = 0;  // window_look
	uint32 feel = 0;  // window_feel
	uint32 flags = 0; // window flags (B_NOT_RESIZABLE ...); unknown bits ignored
};

// A cursor: either one of the shapes below or 16x16 one-bit data.
struct PointerShape {
	enum Kind { kDefault, kIBeam, kHand, kCustom };
	Kind kind = kDefault;
	uint8 bits[32] = {};
	uint8 mask[32] = {};
	int32 hotX = 0;
	int32 hotY = 0;
};
// X11's X.h defines CursorShape as a macro; code that includes it uses PointerShape.
#ifndef CursorShape
typedef PointerShape CursorShape;
#endif

// One native window. Destroying it guarantees that its sink is never called
// again once the destructor returns.
class DisplayWindow {
public:
	virtual ~DisplayWindow() = default;

	virtual void Show() = 0;
	virtual void Hide() = 0;
	virtual void Minimize(bool minimize) = 0;
	virtual void Activate() = 0;
	virtual void MoveTo(int32 left, int32 top) = 0;
	virtual void ResizeTo(int32 width, int32 height) = 0;
	virtual void SetTitle(const char* title) = 0;
	virtual void SetStyle(uint32 look, uint32 feel, uint32 flags) = 0;
	// Pixel sizes of the content area; -1 for no limit.
	virtual void SetSizeLimits(int32 minWidth, int32 maxWidth, int32 minHeight,
	                           int32 maxHeight) = 0;

	// The surface to show; replaced by the kit when the window is resized.
	virtual void SetBackingStore(std::shared_ptr<Surface> surface) = 0;
	// Copies a rectangle of the backing store (inclusive pixel edges, window
	// coordinates) to the screen. Locks the surface itself.
	virtual void Blit(int32 left, int32 top, int32 right, int32 bottom) = 0;
	// Makes sure everything blitted so far is on screen.
	virtual void Flush() = 0;

	// Pointer position in window content coordinates and buttons now.
	virtual void GetPointer(float* x, float* y, uint32* buttons) = 0;
	virtual void SetCursor(const PointerShape& cursor) = 0;
};

// The process-wide display.
class DisplayBackend {
public:
	virtual ~DisplayBackend() = default;

	virtual std::unique_ptr<DisplayWindow> CreateWindow(const WindowSpec& request,
	                                                    std::shared_ptr<EventSink> sink) = 0;

	// Screen frame (pixel counts) and depth.
	virtual void GetScreenSize(int32* width, int32* height) = 0;
	virtual void Beep() = 0;
	// Moves the pointer to a point of the screen.
	virtual void MovePointer(int32 x, int32 y) = 0;
	// Shows the cursor over every window of the application.
	virtual void SetCursor(const PointerShape& cursor) = 0;
	virtual void SetCursorHidden(bool hidden) = 0;

	// The system clipboard: (MIME type, bytes) pairs. Get answers false when
	// the type is not on the clipboard.
	virtual void SetClipboard(const std::vector<std::pair<std::string, std::string>>& data) = 0;
	virtual bool GetClipboard(const std::string& type, std::string* data) = 0;
	// Whether the clipboard has changed hands since the last SetClipboard.
	virtual bool ClipboardOwnedElsewhere() = 0;
};

// The display, opened on first use (the first window, screen query, cursor or
// clipboard access). Headless when UseHeadlessDisplay() was called or the
// environment has VORN_HEADLESS=1; otherwise X11. Without a reachable X display
// this prints one line on standard error and exits the process with status 1.
DisplayBackend& Display();
// Whether a display was opened already (does not open one).
bool DisplayOpen();
// Makes Display() use the off-screen backend; only before it is first opened.
void UseHeadlessDisplay();

// Defined by the X11 backend (platform/display/x11/): opens the connection
// and its display thread, or answers null with the reason in *error.
std::unique_ptr<DisplayBackend> OpenX11Backend(std::string* error);

} // namespace kit

#endif
