// The X11 display: one Xlib connection for the process and one display
// thread that turns X events into platform messages for the window loopers.
#ifndef KIT_X11_BACKEND_H
#define KIT_X11_BACKEND_H

#include <Point.h>

#include "platform/display/Backend.h"
#include "platform/display/x11/KeyMap.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

// Xlib names a QueryBestSize class this way; the kit has a type of that name.
#undef CursorShape

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <thread>

namespace kit {
namespace x11 {

class X11Backend;

// Set by the error handler when a shared memory request fails (a remote display).
std::atomic<bool>& ShmFailed();

struct Atoms {
	Atom wmProtocols, wmDeleteWindow, wmState, wmChangeState, netWmPing, netWmName, netWmPid,
	    netWmWindowType, netWmTypeNormal, netWmTypeDialog, netWmTypeUtility, netWmTypePopupMenu,
	    netWmState, netWmStateModal, netWmStateSkipTaskbar, netActiveWindow, netSupportingWmCheck,
	    motifWmHints, utf8String, clipboard, targets, text, string, textPlain, textPlainUtf8, incr,
	    timestamp, multiple, selectionProperty, dndProperty, xdndAware, xdndEnter, xdndPosition,
	    xdndStatus, xdndLeave, xdndDrop, xdndFinished, xdndSelection, xdndTypeList, xdndActionCopy,
	    uriList;
};

class X11Window : public DisplayWindow {
public:
	X11Window(X11Backend* backend, const WindowSpec& request, std::shared_ptr<EventSink> sink);
	~X11Window() override;

	void Show() override;
	void Hide() override;
	void Minimize(bool minimize) override;
	void Activate() override;
	void MoveTo(int32 left, int32 top) override;
	void ResizeTo(int32 width, int32 height) override;
	void SetTitle(const char* title) override;
	void SetStyle(uint32 look, uint32 feel, uint32 flags) override;
	void SetSizeLimits(int32 minWidth, int32 maxWidth, int32 minHeight, int32 maxHeight) override;
	void SetBackingStore(std::shared_ptr<Surface> surface) override;
	void Blit(int32 left, int32 top, int32 right, int32 bottom) override;
	void Flush() override;
	void GetPointer(float* x, float* y, uint32* buttons) override;
	void SetCursor(const CursorShape& cursor) override;

	Window XWindow() const { return fWindow; }
	XIC InputContext() const { return fInputContext; }
	bool OverrideRedirect() const { return fOverrideRedirect; }

private:
	friend class X11Backend;

	// A shared memory image and the request that last put it on screen.
	struct SharedImage {
		XImage* image = nullptr;
		XShmSegmentInfo info = {};
		unsigned long put = 0;
	};

	void _ApplyStyle();
	void _ApplySizeHints();
	void _ReleaseImage();
	bool _AttachImage(SharedImage* shared, int32 width, int32 height);
	bool _EnsureImage(int32 width, int32 height);
	// An image the server has finished reading.
	SharedImage& _FreeImage();

	X11Backend* fBackend;
	::Display* fDisplay;
	Window fWindow = 0;
	GC fGC = 0;
	XIC fInputContext = nullptr;
	std::shared_ptr<EventSink> fSink;

	std::mutex fLock; // style, geometry and the image below
	WindowSpec fSpec;
	int32 fMinWidth = -1, fMaxWidth = -1, fMinHeight = -1, fMaxHeight = -1;
	bool fOverrideRedirect = false;
	std::shared_ptr<Surface> fStore;
	// Two images, so that a blit rarely waits for the server to read the
	// last one.
	SharedImage fImages[2];
	int32 fImageWidth = 0, fImageHeight = 0;

	// Display thread state.
	bool fShown = false;
	bool fMapped = false;
	std::atomic<bool> fWantFocus{false};
	bool fMinimized = false;
	int32 fKnownWidth = 0, fKnownHeight = 0, fKnownLeft = 0, fKnownTop = 0;
	bigtime_t fLastClickTime = 0;
	int32 fLastClickButton = 0, fClicks = 0;
	int fLastClickX = 0, fLastClickY = 0;
};

class X11Backend : public DisplayBackend {
public:
	static std::unique_ptr<DisplayBackend> Open(std::string* error);
	~X11Backend() override;

	std::unique_ptr<DisplayWindow> CreateWindow(const WindowSpec& request,
	                                            std::shared_ptr<EventSink> sink) override;
	void GetScreenSize(int32* width, int32* height) override;
	void Beep() override;
	void MovePointer(int32 x, int32 y) override;
	void SetCursor(const CursorShape& cursor) override;
	void SetCursorHidden(bool hidden) override;
	void SetClipboard(const std::vector<std::pair<std::string, std::string>>& data) override;
	bool GetClipboard(const std::string& type, std::string* data) override;
	bool ClipboardOwnedElsewhere() override;

	::Display* XDisplay() const { return fDisplay; }
	const Atoms& AtomTable() const { return fAtoms; }
	int Screen() const { return fScreen; }
	Visual* XVisual() const { return fVisual; }
	int Depth() const { return fDepth; }
	bool ShmAvailable() const { return fShm; }
	void DisableShm() { fShm = false; }
	// Input contexts are made and destroyed under the lock the display thread
	// holds while it filters events: libX11's filter list has no lock of its
	// own. Create answers null without an input method; filter receives the
	// events the context wants.
	XIC CreateInputContext(Window window, long* filter);
	void DestroyInputContext(XIC context);

	// Called by windows.
	void Register(X11Window* window);
	void Unregister(X11Window* window);
	Cursor XCursorFor(const CursorShape& shape);
	Cursor CurrentCursor();
	Window LastActiveWindow();
	bool HasWindowManager();
	// Wakes the display thread after a call that may have read events.
	void Wake();
	// Sends the requests made so far.
	void Flush();
	// Shared memory puts: they ask for a completion event, which tells that
	// the server has read every put up to that request.
	bool PutsDone(unsigned long request) const { return fPutsDone.load() >= request; }
	// False when the server has not read that far within the timeout.
	bool WaitPutsDone(unsigned long request, bigtime_t timeout);
	// Takes the completion events that have come in.
	void CollectPuts();
	bool OnDisplayThread() const { return std::this_thread::get_id() == fThread.get_id(); }
	// Stops the display thread for good; the connection stays as it is.
	void StopForExit();

private:
	// Gives every window the current cursor.
	void _DefineCursor();
	X11Backend() = default;
	bool _Open(std::string* error);
	void _Run();
	void _Handle(XEvent& event);
	void _NotePutsDone(unsigned long request);
	void _HandleKey(X11Window* window, XKeyEvent& event);
	void _HandleButton(X11Window* window, XButtonEvent& event);
	void _HandleConfigure(X11Window* window, XConfigureEvent& event);
	void _HandleClientMessage(X11Window* window, XClientMessageEvent& event);
	void _HandleSelectionRequest(XSelectionRequestEvent& event);
	void _HandleSelectionNotify(XSelectionEvent& event);
	void _HandleIncrementalProperty(XPropertyEvent& event);
	bool _ContinueTransfer(XPropertyEvent& event);
	void _HandleDrop(X11Window* window, XSelectionEvent& event);
	void _SendDnd(Window to, ::Atom type, Window from, long flags, long action);
	void _Deliver(X11Window* window, BMessage* message);
	X11Window* _Find(Window window);
	void _ReadModifierLayout();
	void _TrackModifiers(uint32 keysym, bool down);
	bool _ReadProperty(Window window, ::Atom property, ::Atom* type, std::string* data);

	::Display* fDisplay = nullptr;
	int fScreen = 0;
	Visual* fVisual = nullptr;
	int fDepth = 0;
	std::atomic<bool> fShm{false};
	int fShmCompletion = -1; // the event type
	std::mutex fPutLock;
	std::condition_variable fPutRead;
	std::atomic<unsigned long> fPutsDone{0};
	XIM fInputMethod = nullptr;
	Atoms fAtoms = {};
	ModifierLayout fLayout;
	Window fUtilityWindow = 0;

	std::thread fThread;
	std::atomic<bool> fStop{false};
	bool fExiting = false;
	int fWakePipe[2] = {-1, -1};

	std::mutex fWindowsLock; // the map, and delivery to the windows in it
	std::map<Window, X11Window*> fWindows;
	Window fLastActive = 0;

	std::mutex fCursorLock;
	std::map<std::string, Cursor> fCursors;
	CursorShape fAppCursor;
	bool fCursorHidden = false;
	Cursor fBlankCursor = 0;

	// Keyboard state of the display thread.
	uint32 fSidesHeld = 0;
	uint32 fLastModifiers = 0;
	std::set<unsigned int> fKeysDown;

	// Clipboard: what this process serves, and one request at a time for
	// what another client serves.
	std::mutex fClipLock;
	std::condition_variable fClipChanged;
	std::vector<std::pair<std::string, std::string>> fClipData;
	bool fClipOwned = false;
	std::mutex fRequestLock;
	struct Request {
		bool active = false;
		bool done = false;
		bool ok = false;
		bool incremental = false;
		::Atom target = 0;
		::Atom type = 0;
		std::string data;
	} fRequest;

	// Big clipboard contents on their way to other clients (display thread).
	struct Outgoing {
		Window requestor = 0;
		::Atom property = 0;
		::Atom type = 0;
		std::string data;
		size_t sent = 0;
		size_t chunk = 0;
	};
	std::vector<Outgoing> fOutgoing;

	// A drop under way.
	Window fDndSource = 0;
	Window fDndTarget = 0;
	bool fDndAccept = false;
	int fDndX = 0, fDndY = 0;
};

} // namespace x11
} // namespace kit

#endif
