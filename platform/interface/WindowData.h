// What a BWindow keeps besides its looper: the native window, the backing
// store, the view tree root, the pending update and the input state.
#ifndef KIT_WINDOW_DATA_H
#define KIT_WINDOW_DATA_H

#include <Region.h>
#include <Window.h>

#include "platform/display/Backend.h"

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class BBitmap;

namespace kit {

// Private message codes of windows.
enum {
	kMsgUpdate = '_UPD',
	kMsgFrameEvents = '_FEV',
	kMsgTestSync = '_TSY',
	kMsgDragEvent = '_DRG' // a dragged message passing over or dropped on the window
};

class WindowSink;
class PulseThread;

struct Shortcut {
	uint32 key;
	uint32 modifiers;
	BMessage* message;
	BHandler* target; // NULL: the focus view, or the window
};

class WindowData {
public:
	explicit WindowData(BWindow* window);
	~WindowData();

	static WindowData* Of(const BWindow* window) { return window->fData; }

	// Drawing target: the backing store of an on-screen window or the pixels
	// of a bitmap. BeginDraw locks what the display thread may read.
	cairo_surface_t* TargetSurface() const;
	void BeginDraw();
	void EndDraw(const clipping_rect& drawn);
	bool Drawable() const;

	// Invalidation and updates (window coordinates).
	void Invalidate(const BRegion& region);
	void DoUpdate();
	void FlushDirty();
	// The same from a thread that does not hold the window's lock: it blits
	// what was drawn, leaving pending scrolls to the window's thread.
	void FlushFromOutside();
	void GeometryChanged()
	{
		geometry++;
		onScreen = showLevel <= 0 && !minimized;
	}

	// Moves the pixels of an area (window coordinates) by a whole-pixel
	// offset, with its pending updates; invalidates what became uncovered.
	// False when it cannot (off-screen, hidden, or the area moves away whole).
	// The pending updates move at once; the pixels move once, when something
	// next draws, updates, flushes or reads the store, so that repeated
	// scrolls of one area cost one copy.
	bool ScrollPixels(const BRegion& area, int32 dx, int32 dy);
	// Moves the pixels of the scroll waiting since the last one.
	void SettleScroll();

	// The backing store follows the window's size.
	void ResizeStore(int32 width, int32 height);

	BWindow* window;
	BView* top = nullptr;
	std::string title;
	window_look look = B_TITLED_WINDOW_LOOK;
	window_feel feel = B_NORMAL_WINDOW_FEEL;
	window_type type = B_TITLED_WINDOW;
	uint32 flags = 0;
	uint32 workspaces = 0;
	BRect frame;
	float minWidth = 0, maxWidth = 32768, minHeight = 0, maxHeight = 32768;
	int32 showLevel = 1;
	bool minimized = false;
	// Quit by the object that owns it (a file panel's window): quitting the
	// application does not ask it, its owner quits it.
	bool quitByOwner = false;
	bool active = false;
	bool everShown = false;

	// Off-screen windows draw into a bitmap and have no native window.
	BBitmap* bitmap = nullptr;
	std::shared_ptr<Surface> store;
	std::unique_ptr<DisplayWindow> native;
	std::shared_ptr<WindowSink> sink;

	BRegion pending;
	bool updatePosted = false;
	int32 updatesDisabled = 0;
	bool inUpdate = false;
	BRegion updateClip;
	// What was drawn since the last blit, under its own lock so that a thread
	// without the window's lock can blit it.
	std::mutex dirtyLock;
	clipping_rect dirty = {0, 0, -1, -1};
	// Shown and not minimized, for threads without the window's lock.
	std::atomic<bool> onScreen{false};
	uint32 geometry = 1;
	// The pixels of scrollArea still have to move by scrollX, scrollY.
	clipping_rect scrollArea = {0, 0, -1, -1};
	int32 scrollX = 0, scrollY = 0;
	uint32 scrollCopies = 0; // pixel moves done, for tests

	BView* focus = nullptr;
	BView* lastMouseView = nullptr;
	BView* dragView = nullptr;              // under a dragged message
	BButton* defaultButtonObject = nullptr; // a view of this window
	BMenuBar* keyMenuBar = nullptr;
	std::vector<Shortcut> shortcuts;
	uint32 lastButtons = 0;
	BPoint lastWhere;

	bigtime_t pulseRate = 500000;
	std::unique_ptr<PulseThread> pulse;

	// FrameMoved/FrameResized waiting for the window thread (bit 1 moved, 2 resized).
	std::vector<std::pair<BView*, uint32>> frameEvents;
	bool frameEventsPosted = false;
	void FrameEvent(BView* view, uint32 kinds);
	// Forgets a view that leaves the window.
	void Forget(BView* view);
	// Views in the tree, for checks after hooks that may delete views.
	bool Contains(BView* view) const;

	bool* alive = nullptr; // cleared when the window is deleted during a dispatch
};

// Receives a native window's input on the display thread.
class WindowSink : public EventSink {
public:
	explicit WindowSink(BWindow* window) : fWindow(window) {}
	void Deliver(BMessage* message) override;
	void Detach();

private:
	std::mutex fLock;
	BWindow* fWindow;
};

// Posts B_PULSE to a window at its pulse rate, one at a time.
class PulseThread {
public:
	PulseThread(BWindow* window, bigtime_t rate);
	~PulseThread();
	void SetRate(bigtime_t rate);
	void Delivered() { fPending = false; }

private:
	void Loop();

	BWindow* fWindow;
	std::mutex fLock;
	std::condition_variable fWake;
	bigtime_t fRate;
	bool fStop = false;
	std::atomic<bool> fPending{false};
	std::thread fThread;
};

} // namespace kit

#endif
