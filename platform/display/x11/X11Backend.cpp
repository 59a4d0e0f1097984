/*
 * Connects to the X server and runs one display thread that turns X events into messages for the
 * windows' sinks. Other threads call the public methods directly and use Wake to make the thread
 * look at its queue again. The thread holds fWindowsLock while it handles events, so code reached
 * from _Handle must not take that lock again. Clipboard data and requests are guarded by
 * fClipLock, cursors by fCursorLock and finished image puts by fPutLock. _Open must finish its
 * setup before the thread starts, and the thread must be joined before the display is closed.
 */
#include "platform/display/x11/X11Backend.h"
#include "platform/display/x11/UriList.h"

#include <AppDefs.h>
#include <Entry.h>
#include <GraphicsDefs.h>
#include <InterfaceDefs.h>
#include <Message.h>
#include <OS.h>
#include <Rect.h>

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/cursorfont.h>
#include <X11/keysym.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include "platform/interface/KeyboardState.h"

namespace kit {
namespace x11 {

namespace {

// Errors of requests on windows that are going away are expected; they must
// not end the program as Xlib's default handler would.
std::atomic<int> sShmOpcode{-1};

// Returning lets the program go on after a failed request. An error from the shared memory
// extension also sets the flag behind ShmFailed(), matched by the extension's request code, which
// _Open stores.
int OnXError(::Display* display, XErrorEvent* error)
{
	if (error->request_code == sShmOpcode.load())
		ShmFailed().store(true);
	if (getenv("VORN_X11_DEBUG") != nullptr) {
		char text[256];
		XGetErrorText(display, error->error_code, text, sizeof(text));
		fprintf(stderr, "X error: %s (request %d)\n", text, error->request_code);
	}
	return 0;
}

int OnXIOError(::Display*)
{
	fprintf(stderr, "lost the connection to the X display\n");
	fflush(stderr);
	// Uses _exit because exit would run StopAtExit, which joins the display thread; if that thread
	// is the one that met the error, it would wait for itself.
	_exit(1);
	return 0;
}

// Both intervals are in microseconds, as system_time() counts: half a second between clicks, and
// two seconds for another program to answer a clipboard request. The distance is in pixels on each
// axis.
const bigtime_t kClickInterval = 500000;
const int kClickDistance = 4;
const bigtime_t kClipboardTimeout = 2000000;

// X numbers the middle button 2 and the right one 3, while the message bits put the right button
// second, so the two are swapped here. ButtonBit must keep the same order.
uint32 ButtonsFromState(unsigned int state)
{
	uint32 buttons = 0;
	if (state & Button1Mask)
		buttons |= 0x01;
	if (state & Button3Mask)
		buttons |= 0x02;
	if (state & Button2Mask)
		buttons |= 0x04;
	return buttons;
}

uint32 ButtonBit(unsigned int button)
{
	switch (button) {
		case Button1:
			return 0x01;
		case Button3:
			return 0x02;
		case Button2:
			return 0x04;
		case 8:
			return 0x08;
		case 9:
			return 0x10;
		default:
			return 0;
	}
}

// Each Latin-1 byte is its own code point, so those from 0x80 up become exactly two bytes: 0xe9
// gives 0xc3 0xa9.
std::string Latin1ToUTF8(const std::string& text)
{
	std::string out;
	for (unsigned char c : text) {
		if (c < 0x80) {
			out += (char)c;
		} else {
			out += (char)(0xc0 | (c >> 6));
			out += (char)(0x80 | (c & 0x3f));
		}
	}
	return out;
}

} // namespace

std::atomic<bool>& ShmFailed()
{
	static std::atomic<bool> failed{false};
	return failed;
}

namespace {

std::atomic<X11Backend*> sOpenBackend{nullptr};

// At exit the display thread stops before static objects go: the server may
// be gone by then, and the process is ending anyway.
void StopAtExit()
{
	// The exchange takes the pointer out, so a later call finds null and does nothing.
	if (X11Backend* backend = sOpenBackend.exchange(nullptr))
		backend->StopForExit();
}

} // namespace

std::unique_ptr<DisplayBackend> X11Backend::Open(std::string* error)
{
	std::unique_ptr<X11Backend> backend(new X11Backend);
	if (!backend->_Open(error))
		return nullptr;
	// The destructor clears this pointer again, so the exit handler does not reach a backend that
	// is already gone.
	sOpenBackend = backend.get();
	std::atexit(&StopAtExit);
	return backend;
}

// Sets the flag, wakes the thread out of poll and waits for it. fExiting then makes the destructor
// return early, leaving the X resources and the pipe to the end of the process.
void X11Backend::StopForExit()
{
	if (fThread.joinable()) {
		fStop = true;
		Wake();
		fThread.join();
	}
	fExiting = true;
}

bool X11Backend::_Open(std::string* error)
{
	// Must come before the other Xlib calls, because several threads use this one connection.
	XInitThreads();
	const char* name = getenv("DISPLAY");
	if (name == nullptr || name[0] == '\0') {
		*error = "DISPLAY is not set";
		return false;
	}
	fDisplay = XOpenDisplay(name);
	if (fDisplay == nullptr) {
		*error = std::string("cannot connect to ") + name;
		return false;
	}
	XSetErrorHandler(&OnXError);
	XSetIOErrorHandler(&OnXIOError);
	fScreen = DefaultScreen(fDisplay);
	fVisual = DefaultVisual(fDisplay, fScreen);
	fDepth = DefaultDepth(fDisplay, fScreen);

	// The order must match the fields of Atoms, since XInternAtoms fills that struct as a plain
	// array. The assertion below checks only the number of names, so two swapped names would still
	// compile.
	const char* names[] = {"WM_PROTOCOLS",
	                       "WM_DELETE_WINDOW",
	                       "WM_STATE",
	                       "WM_CHANGE_STATE",
	                       "_NET_WM_PING",
	                       "_NET_WM_NAME",
	                       "_NET_WM_PID",
	                       "_NET_WM_WINDOW_TYPE",
	                       "_NET_WM_WINDOW_TYPE_NORMAL",
	                       "_NET_WM_WINDOW_TYPE_DIALOG",
	                       "_NET_WM_WINDOW_TYPE_UTILITY",
	                       "_NET_WM_WINDOW_TYPE_POPUP_MENU",
	                       "_NET_WM_STATE",
	                       "_NET_WM_STATE_MODAL",
	                       "_NET_WM_STATE_SKIP_TASKBAR",
	                       "_NET_ACTIVE_WINDOW",
	                       "_NET_SUPPORTING_WM_CHECK",
	                       "_MOTIF_WM_HINTS",
	                       "UTF8_STRING",
	                       "CLIPBOARD",
	                       "TARGETS",
	                       "TEXT",
	                       "STRING",
	                       "text/plain",
	                       "text/plain;charset=utf-8",
	                       "INCR",
	                       "TIMESTAMP",
	                       "MULTIPLE",
	                       "VORN_SELECTION",
	                       "VORN_DROP",
	                       "XdndAware",
	                       "XdndEnter",
	                       "XdndPosition",
	                       "XdndStatus",
	                       "XdndLeave",
	                       "XdndDrop",
	                       "XdndFinished",
	                       "XdndSelection",
	                       "XdndTypeList",
	                       "XdndActionCopy",
	                       "text/uri-list"};
	const int count = sizeof(names) / sizeof(names[0]);
	static_assert(sizeof(Atoms) == sizeof(::Atom) * count, "one name for every atom");
	XInternAtoms(fDisplay, const_cast<char**>(names), count, False, (::Atom*)&fAtoms);

	int major, minor;
	Bool pixmaps;
	// Shared memory is used only if the server offers it and the environment does not turn it off.
	fShm = XShmQueryVersion(fDisplay, &major, &minor, &pixmaps) &&
	       getenv("VORN_X11_NO_SHM") == nullptr;
	int opcode, firstEvent, firstError;
	if (XQueryExtension(fDisplay, "MIT-SHM", &opcode, &firstEvent, &firstError))
		sShmOpcode = opcode;
	// Extension events are numbered at run time from a base the server assigns, so _Handle
	// compares with this value instead of using a switch case.
	if (fShm)
		fShmCompletion = XShmGetEventBase(fDisplay) + ShmCompletion;

	// With detectable repeat a held key sends presses without releases between them, which is how
	// _HandleKey recognises a repeat.
	Bool detectable;
	XkbSetDetectableAutoRepeat(fDisplay, True, &detectable);
	_ReadModifierLayout();

	// The input method turns dead keys and compose sequences into text; it
	// needs a UTF-8 character type while it is opened.
	std::string previous = setlocale(LC_CTYPE, nullptr) ? setlocale(LC_CTYPE, nullptr) : "C";
	// Takes the user's locale. The plain C and POSIX locales have no UTF-8, so C.UTF-8 replaces
	// them while the input method opens.
	const char* wanted = setlocale(LC_CTYPE, "");
	if (wanted == nullptr || strcmp(wanted, "C") == 0 || strcmp(wanted, "POSIX") == 0)
		setlocale(LC_CTYPE, "C.UTF-8");
	if (XSupportsLocale()) {
		XSetLocaleModifiers("");
		fInputMethod = XOpenIM(fDisplay, nullptr, nullptr, nullptr);
		if (fInputMethod == nullptr) {
			// A configured input method may not be running; "none" asks for Xlib's built-in one,
			// which still handles compose sequences.
			XSetLocaleModifiers("@im=none");
			fInputMethod = XOpenIM(fDisplay, nullptr, nullptr, nullptr);
		}
	}
	// The locale belongs to the whole process, so the caller's setting is put back. It was copied
	// into a string because setlocale may overwrite the text it returned earlier.
	setlocale(LC_CTYPE, previous.c_str());

	XSetWindowAttributes attributes = {};
	attributes.event_mask = PropertyChangeMask;
	// This window is not mapped. It owns the clipboard selection and receives the answers to our
	// requests. PropertyChangeMask is needed to see the chunks of an incremental transfer arrive.
	fUtilityWindow =
	    XCreateWindow(fDisplay, RootWindow(fDisplay, fScreen), -10, -10, 1, 1, 0, CopyFromParent,
	                  InputOnly, CopyFromParent, CWEventMask, &attributes);
	fBlankCursor = 0;
	// The root window tells when the screen changes size.
	XSelectInput(fDisplay, RootWindow(fDisplay, fScreen), StructureNotifyMask);

	if (pipe(fWakePipe) != 0) {
		*error = "cannot create the display thread's pipe";
		XCloseDisplay(fDisplay);
		// The destructor still runs after this failure, and the null display keeps it from closing
		// the connection twice.
		fDisplay = nullptr;
		return false;
	}
	// A read end that does not block lets _Run drain the pipe until it is empty; a write end that
	// does not block keeps Wake from hanging when the pipe is full.
	fcntl(fWakePipe[0], F_SETFL, O_NONBLOCK);
	fcntl(fWakePipe[1], F_SETFL, O_NONBLOCK);
	// Programs started from this process must not inherit the pipe or the X connection.
	fcntl(fWakePipe[0], F_SETFD, FD_CLOEXEC);
	fcntl(fWakePipe[1], F_SETFD, FD_CLOEXEC);
	fcntl(ConnectionNumber(fDisplay), F_SETFD, FD_CLOEXEC);
	XFlush(fDisplay);
	// Started last, because _Run uses the display, atoms, layout and pipe without waiting for
	// them.
	fThread = std::thread([this] { _Run(); });
	return true;
}

X11Backend::~X11Backend()
{
	X11Backend* self = this;
	// Clears the pointer only if it still names this backend, so destroying one does not hide
	// another from the exit handler.
	sOpenBackend.compare_exchange_strong(self, nullptr);
	if (fExiting)
		return;
	if (fThread.joinable()) {
		fStop = true;
		Wake();
		// The thread has to be gone before the cursors, the input method and the display it uses
		// are released.
		fThread.join();
	}
	if (fDisplay != nullptr) {
		std::lock_guard<std::mutex> lock(fCursorLock);
		for (auto& entry : fCursors)
			XFreeCursor(fDisplay, entry.second);
		if (fBlankCursor != 0)
			XFreeCursor(fDisplay, fBlankCursor);
		if (fInputMethod != nullptr)
			XCloseIM(fInputMethod);
		XDestroyWindow(fDisplay, fUtilityWindow);
		XCloseDisplay(fDisplay);
	}
	for (int fd : fWakePipe) {
		if (fd >= 0)
			close(fd);
	}
}

void X11Backend::Wake()
{
	if (fWakePipe[1] >= 0) {
		char byte = 1;
		// A failed write can be ignored when the pipe is full, since unread bytes already wake the
		// thread.
		ssize_t ignored = write(fWakePipe[1], &byte, 1);
		(void)ignored;
	}
}

// Looks for the keys bound to each X modifier and collects the masks by meaning, since servers
// differ in which of Mod1 to Mod5 they use. Without a mapping the previous layout stays.
void X11Backend::_ReadModifierLayout()
{
	XModifierKeymap* map = XGetModifierMapping(fDisplay);
	if (map == nullptr)
		return;
	ModifierLayout layout;
	layout.altMask = layout.numLockMask = layout.superMask = layout.level3Mask = 0;
	// Rows 0 to 2 are Shift, Lock and Control, which have fixed masks. Rows 3 to 7 are Mod1 to
	// Mod5: row 6 gives 1 << 6 = 0x40, Mod4.
	for (int mod = 3; mod < 8; mod++) {
		for (int k = 0; k < map->max_keypermod; k++) {
			KeyCode code = map->modifiermap[mod * map->max_keypermod + k];
			// Key code 0 marks an unused slot in the row.
			if (code == 0)
				continue;
			KeySym sym = XkbKeycodeToKeysym(fDisplay, code, 0, 0);
			uint32 mask = 1u << mod;
			if (sym == XK_Alt_L || sym == XK_Meta_L)
				layout.altMask |= mask;
			else if (sym == XK_Num_Lock)
				layout.numLockMask |= mask;
			else if (sym == XK_Super_L || sym == XK_Super_R)
				layout.superMask |= mask;
			else if (sym == XK_ISO_Level3_Shift || sym == XK_Mode_switch)
				layout.level3Mask |= mask;
		}
	}
	XFreeModifiermap(map);
	// If no key is bound to Alt, Mod1 is assumed, so Command stays reachable. The other masks may
	// stay 0, which ModifiersFromState takes as absent.
	if (layout.altMask == 0)
		layout.altMask = Mod1Mask;
	fLayout = layout;
}

void X11Backend::Register(X11Window* window)
{
	// The display thread holds this lock while it handles a batch of events, so this waits until
	// the batch is done. After Unregister returns, _Find no longer gives the window to a handler.
	std::lock_guard<std::mutex> lock(fWindowsLock);
	fWindows[window->XWindow()] = window;
}

void X11Backend::Unregister(X11Window* window)
{
	std::lock_guard<std::mutex> lock(fWindowsLock);
	fWindows.erase(window->XWindow());
	if (fLastActive == window->XWindow())
		fLastActive = 0;
}

XIC X11Backend::CreateInputContext(Window window, long* filter)
{
	*filter = 0;
	// Without an input method there is no context, and _HandleKey falls back to XLookupString.
	if (fInputMethod == nullptr)
		return nullptr;
	// The display thread calls XFilterEvent and looks up text under the same lock, so contexts are
	// not created or destroyed in the middle of that.
	std::lock_guard<std::mutex> lock(fWindowsLock);
	XIC context = XCreateIC(fInputMethod, XNInputStyle, XIMPreeditNothing | XIMStatusNothing,
	                        XNClientWindow, window, XNFocusWindow, window, nullptr);
	if (context != nullptr) {
		unsigned long events = 0;
		// The input method names the events it needs; the caller gets them through filter so they
		// can be added to the window's event mask.
		XGetICValues(context, XNFilterEvents, &events, nullptr);
		*filter = (long)events;
	}
	return context;
}

void X11Backend::DestroyInputContext(XIC context)
{
	if (context == nullptr)
		return;
	std::lock_guard<std::mutex> lock(fWindowsLock);
	XDestroyIC(context);
}

// The caller must hold fWindowsLock, as _Run does around _Handle. Null means the event belongs to
// a window that is not registered.
X11Window* X11Backend::_Find(Window window)
{
	auto found = fWindows.find(window);
	return found != fWindows.end() ? found->second : nullptr;
}

Window X11Backend::LastActiveWindow()
{
	std::lock_guard<std::mutex> lock(fWindowsLock);
	return fLastActive;
}

bool X11Backend::HasWindowManager()
{
	::Atom type;
	std::string data;
	// A window manager that follows the EWMH standard keeps this property on the root window, so
	// its presence is the test. Each call asks the server.
	if (!_ReadProperty(RootWindow(fDisplay, fScreen), fAtoms.netSupportingWmCheck, &type, &data) ||
	    data.size() < sizeof(long))
		return false;
	return true;
}

void X11Backend::_Deliver(X11Window* window, BMessage* message)
{
	// Stamps the message with the current time unless the sender already set one.
	if (!message->HasInt64("when"))
		message->AddInt64("when", system_time());
	window->fSink->Deliver(message);
}

void X11Backend::_Run()
{
	int fd = ConnectionNumber(fDisplay);
	while (!fStop) {
		{
			// Held for the whole batch, so a window cannot be unregistered between the lookup and
			// the delivery. It is released before poll, so other threads get their turn while this
			// one sleeps.
			std::lock_guard<std::mutex> lock(fWindowsLock);
			while (XPending(fDisplay) > 0) {
				XEvent event;
				XNextEvent(fDisplay, &event);
				// The input method may take the event for itself, for example a dead key that
				// waits for the next letter; such an event must not also be handled as a key.
				if (XFilterEvent(&event, None))
					continue;
				_Handle(event);
			}
		}
		XFlush(fDisplay);
		pollfd fds[2] = {{fd, POLLIN, 0}, {fWakePipe[0], POLLIN, 0}};
		// Other threads' round trips may queue events without a wake; look again soon.
		poll(fds, 2, 50);
		if (fds[1].revents & POLLIN) {
			char buffer[64];
			// One wake is enough for many bytes, so the pipe is emptied; bytes left over would
			// make poll return at once again.
			while (read(fWakePipe[0], buffer, sizeof(buffer)) > 0) {
			}
		}
	}
}

void X11Backend::_NotePutsDone(unsigned long request)
{
	{
		std::lock_guard<std::mutex> lock(fPutLock);
		// The value only grows. Completions can be noted by different threads, and an older one
		// arriving late must not move it back.
		if (request <= fPutsDone.load())
			return;
		fPutsDone.store(request);
	}
	// Notified after the lock is released, so the threads waiting in WaitPutsDone can take it at
	// once.
	fPutRead.notify_all();
}

void X11Backend::Flush()
{
	XFlush(fDisplay);
	// Flushing reads what the server sent meanwhile; the display thread's
	// poll does not see events that are already queued.
	if (!OnDisplayThread() && XEventsQueued(fDisplay, QueuedAlready) > 0)
		Wake();
}

// Takes completion events out of the queue on the calling thread, without waiting for the display
// thread. Other events stay queued, and a wake makes the display thread look at them.
void X11Backend::CollectPuts()
{
	XEvent event;
	while (XCheckTypedEvent(fDisplay, fShmCompletion, &event))
		_NotePutsDone(event.xany.serial);
	if (!OnDisplayThread() && XEventsQueued(fDisplay, QueuedAlready) > 0)
		Wake();
}

bool X11Backend::WaitPutsDone(unsigned long request, bigtime_t timeout)
{
	std::unique_lock<std::mutex> lock(fPutLock);
	// Waits until a completion with this request number or a later one was noted, or the timeout
	// in microseconds runs out, which gives false. The predicate is checked first, so a put that
	// is already done returns at once.
	return fPutRead.wait_for(lock, std::chrono::microseconds(timeout),
	                         [&] { return fPutsDone.load() >= request; });
}

void X11Backend::_Handle(XEvent& event)
{
	if (event.type == fShmCompletion) {
		_NotePutsDone(event.xany.serial);
		// Events that do not belong to a registered window, such as completions, selections and
		// keyboard mappings, are dealt with before the window lookup, which would drop them.
		return;
	}
	switch (event.type) {
		case SelectionRequest:
			_HandleSelectionRequest(event.xselectionrequest);
			return;
		case SelectionClear:
			if (event.xselectionclear.selection == fAtoms.clipboard) {
				std::lock_guard<std::mutex> lock(fClipLock);
				// Another program took the clipboard. fClipData stays, but GetClipboard and the
				// request handler ignore it while this is false.
				fClipOwned = false;
			}
			return;
		case SelectionNotify:
			if (event.xselection.requestor == fUtilityWindow) {
				_HandleSelectionNotify(event.xselection);
				return;
			}
			break;
		case PropertyNotify:
			if (event.xproperty.window == fUtilityWindow) {
				_HandleIncrementalProperty(event.xproperty);
				return;
			}
			// The property may be on another program's window that receives a large clipboard text
			// from us; only that transfer's own property is taken here.
			if (_ContinueTransfer(event.xproperty))
				return;
			break;
		case DestroyNotify:
			// A requestor that went away takes its transfer with it.
			for (size_t i = 0; i < fOutgoing.size(); i++) {
				if (fOutgoing[i].requestor == event.xdestroywindow.window) {
					fOutgoing.erase(fOutgoing.begin() + i);
					break;
				}
			}
			break;
		case MappingNotify:
			// Xlib caches the keyboard mapping, and without the refresh later lookups would use
			// the old layout.
			XRefreshKeyboardMapping(&event.xmapping);
			if (event.xmapping.request == MappingModifier)
				_ReadModifierLayout();
			return;
		default:
			break;
	}

	if (event.type == ConfigureNotify && event.xconfigure.window == RootWindow(fDisplay, fScreen)) {
		// The rectangle includes its last pixel, so a screen 1920 wide has a right edge of 1919.
		BRect frame(0, 0, event.xconfigure.width - 1, event.xconfigure.height - 1);
		for (auto& entry : fWindows) {
			BMessage* message = new BMessage(B_SCREEN_CHANGED);
			message->AddRect("frame", frame);
			message->AddInt32("mode", B_RGB32);
			_Deliver(entry.second, message);
		}
		return;
	}
	X11Window* window = _Find(event.xany.window);
	if (window == nullptr)
		return;
	switch (event.type) {
		case KeyPress:
		case KeyRelease:
			_HandleKey(window, event.xkey);
			break;
		case ButtonPress:
		case ButtonRelease:
			_HandleButton(window, event.xbutton);
			break;
		case MotionNotify: {
			// Only the latest position matters.
			XEvent next;
			while (XCheckTypedWindowEvent(fDisplay, window->fWindow, MotionNotify, &next))
				event = next;
			BMessage* message = new BMessage(B_MOUSE_MOVED);
			message->AddPoint("where", BPoint(event.xmotion.x, event.xmotion.y));
			message->AddPoint("screen_where", BPoint(event.xmotion.x_root, event.xmotion.y_root));
			message->AddInt32("buttons", (int32)ButtonsFromState(event.xmotion.state));
			message->AddInt32("modifiers",
			                  (int32)ModifiersFromState(event.xmotion.state, fSidesHeld, fLayout));
			_Deliver(window, message);
			break;
		}
		case EnterNotify:
		case LeaveNotify: {
			XCrossingEvent& crossing = event.xcrossing;
			// A grab starting, or the pointer going into a child window, does not mean that it
			// left this window.
			if (crossing.mode == NotifyGrab || crossing.detail == NotifyInferior)
				break;
			BMessage* message = new BMessage(B_MOUSE_MOVED);
			message->AddPoint("where", BPoint(crossing.x, crossing.y));
			message->AddPoint("screen_where", BPoint(crossing.x_root, crossing.y_root));
			message->AddInt32("buttons", (int32)ButtonsFromState(crossing.state));
			message->AddInt32("modifiers",
			                  (int32)ModifiersFromState(crossing.state, fSidesHeld, fLayout));
			if (event.type == LeaveNotify)
				message->AddBool("be:exited", true);
			_Deliver(window, message);
			break;
		}
		case FocusIn:
		case FocusOut: {
			XFocusChangeEvent& focus = event.xfocus;
			// These notices come from the pointer's position, a child window or a grab rather than
			// a real change of focus, and would make the window flicker between active and
			// inactive.
			if (focus.detail == NotifyInferior || focus.detail == NotifyPointer ||
			    focus.mode == NotifyGrab || focus.mode == NotifyUngrab)
				break;
			bool active = event.type == FocusIn;
			if (window->fInputContext != nullptr) {
				// The input method must know which context has the focus, or composed text would
				// not reach this window.
				if (active)
					XSetICFocus(window->fInputContext);
				else
					XUnsetICFocus(window->fInputContext);
			}
			if (active) {
				fLastActive = window->fWindow;
				// Keys released while another program had the focus never came.
				fKeysDown.clear();
				// Without this, a Shift released in another program would stay held here.
				fSidesHeld = 0;
			}
			BMessage* message = new BMessage(B_WINDOW_ACTIVATED);
			message->AddBool("active", active);
			_Deliver(window, message);
			break;
		}
		case Expose: {
			XExposeEvent& expose = event.xexpose;
			// The corners are inclusive: x = 10 with width 5 repaints columns 10 to 14.
			window->Blit(expose.x, expose.y, expose.x + expose.width - 1,
			             expose.y + expose.height - 1);
			break;
		}
		case ConfigureNotify:
			_HandleConfigure(window, event.xconfigure);
			break;
		case MapNotify:
			window->fMapped = true;
			// The server refuses focus for a window that is not viewable, so a request made
			// earlier waits here until the window is mapped. Windows outside the window manager's
			// control do not take it.
			if (window->fWantFocus) {
				window->fWantFocus = false;
				if (!window->fOverrideRedirect)
					XSetInputFocus(fDisplay, window->fWindow, RevertToParent, CurrentTime);
			}
			break;
		case UnmapNotify:
			window->fMapped = false;
			break;
		case PropertyNotify:
			if (event.xproperty.atom == fAtoms.wmState) {
				::Atom type;
				std::string data;
				if (_ReadProperty(window->fWindow, fAtoms.wmState, &type, &data) &&
				    data.size() >= sizeof(long)) {
					long state;
					// The first item of WM_STATE is the state. It is copied out because the
					// string's bytes need not be aligned for a long.
					memcpy(&state, data.data(), sizeof(long));
					bool minimized = state == IconicState;
					// The property can be rewritten with the same state, and only a change is
					// reported.
					if (minimized != window->fMinimized) {
						window->fMinimized = minimized;
						BMessage* message = new BMessage(B_MINIMIZE);
						message->AddBool("minimize", minimized);
						_Deliver(window, message);
					}
				}
			}
			break;
		case ClientMessage:
			_HandleClientMessage(window, event.xclient);
			break;
		case SelectionNotify:
			// The utility window's answers were handled above, so an answer for a normal window is
			// the data of a drop.
			_HandleDrop(window, event.xselection);
			break;
		default:
			break;
	}
}

void X11Backend::_TrackModifiers(uint32 keysym, bool down)
{
	// Other keys give 0, which leaves the held bits as they are in both branches.
	uint32 side = SideBitsForKeysym(keysym);
	if (down)
		fSidesHeld |= side;
	else
		fSidesHeld &= ~side;
}

// Builds a KeyInput from the event, lets MapKey translate it, and sends up to two messages: a
// modifier change first, then the key itself unless it is a modifier key. Key state and modifiers
// are stored before either is sent, so a receiver that asks for them sees the new values.
void X11Backend::_HandleKey(X11Window* window, XKeyEvent& event)
{
	bool down = event.type == KeyPress;
	KeyInput input;
	// Group 0 and level 0 give the unshifted keysym, which names the physical key whatever
	// modifiers are held.
	input.baseKeysym = (uint32)XkbKeycodeToKeysym(fDisplay, event.keycode, 0, 0);
	input.state = event.state;

	KeySym keysym = NoSymbol;
	// Xutf8LookupString is defined for presses only, so releases go through XLookupString, as do
	// windows without an input context.
	if (down && window->fInputContext != nullptr) {
		char buffer[64];
		Status status = 0;
		int length = Xutf8LookupString(window->fInputContext, &event, buffer, sizeof(buffer) - 1,
		                               &keysym, &status);
		if (status == XBufferOverflow) {
			// On overflow the returned length is the size needed, and nothing was written, so the
			// same event is looked up again with a buffer that fits.
			std::vector<char> bigger(length + 1);
			length = Xutf8LookupString(window->fInputContext, &event, bigger.data(), length,
			                           &keysym, &status);
			if (status == XLookupChars || status == XLookupBoth)
				input.text.assign(bigger.data(), length);
		} else if (status == XLookupChars || status == XLookupBoth) {
			input.text.assign(buffer, length);
		}
		// With this status the input method gave text but no keysym, as after a compose sequence,
		// so the variable must not be used.
		if (status == XLookupChars)
			keysym = NoSymbol;
	} else {
		char buffer[32];
		int length = XLookupString(&event, buffer, sizeof(buffer), &keysym, nullptr);
		// XLookupString returns Latin-1, while KeyInput wants UTF-8.
		input.text = Latin1ToUTF8(std::string(buffer, length > 0 ? length : 0));
	}
	if (keysym == NoSymbol && input.text.empty())
		keysym = XLookupKeysym(&event, 0);
	input.keysym = (uint32)keysym;

	// Modifier keys change the modifiers; the event's state is the one before.
	uint32 held = (uint32)(keysym != NoSymbol ? keysym : input.baseKeysym);
	bool modifierKey = IsModifierKeysym(held) || IsModifierKeysym(input.baseKeysym);
	if (modifierKey) {
		// Tracks the base keysym, because Shift or another modifier can change a key's keysym
		// between press and release, and the bit set by the press must be the one cleared.
		_TrackModifiers(input.baseKeysym, down);
		unsigned int state = event.state;
		XkbStateRec xkbState;
		// Asks the server for the state that includes this key. The low eight bits are the
		// modifiers; the bits above, such as the mouse buttons from 0x100 up, are kept from the
		// event.
		if (XkbGetState(fDisplay, XkbUseCoreKbd, &xkbState) == Success)
			state = xkbState.mods | (event.state & ~0xffu);
		input.state = state;
	}
	input.sidesHeld = fSidesHeld;
	KeyOutput out = MapKey(input, fLayout);
	if (modifierKey) {
		// The lock state after the key is the server's; left/right bits are ours.
		out.modifiers = ModifiersFromState(input.state, fSidesHeld, fLayout);
	}
	SetKeyState(out.key, down);
	SetCurrentModifiers(out.modifiers);

	// Compared with the last value reported, not with this key's, so a change missed earlier, for
	// example while another program had the focus, is also sent with the next key.
	if (out.modifiers != fLastModifiers) {
		BMessage* changed = new BMessage(B_MODIFIERS_CHANGED);
		changed->AddInt32("modifiers", (int32)out.modifiers);
		changed->AddInt32("be:old_modifiers", (int32)fLastModifiers);
		fLastModifiers = out.modifiers;
		_Deliver(window, changed);
	}
	if (modifierKey)
		return;

	int32 repeat = 0;
	if (down) {
		// The insert fails if the key is already down, which means a repeat. The value only marks
		// a repeat and does not count them.
		if (!fKeysDown.insert(event.keycode).second)
			repeat = 1;
	} else {
		fKeysDown.erase(event.keycode);
	}

	BMessage* message;
	if (out.bytes.empty()) {
		// Keys without bytes still reach the window, under a different message code and with their
		// key code.
		message = new BMessage(down ? B_UNMAPPED_KEY_DOWN : B_UNMAPPED_KEY_UP);
	} else {
		message = new BMessage(down ? B_KEY_DOWN : B_KEY_UP);
		// Each byte is one item under the same name, so a two-byte character gives two items, next
		// to the whole string in "bytes".
		for (char byte : out.bytes)
			message->AddInt8("byte", (int8)byte);
		message->AddString("bytes", out.bytes.c_str());
		message->AddInt32("raw_char", out.rawChar);
		if (repeat > 0)
			message->AddInt32("be:key_repeat", repeat);
	}
	message->AddInt32("key", out.key);
	message->AddInt32("modifiers", (int32)out.modifiers);
	uint8 states[16];
	// Taken after SetKeyState, so a key that was just pressed is already included.
	GetKeyStates(states);
	message->AddData("states", B_UINT8_TYPE, states, sizeof(states));
	_Deliver(window, message);
}

void X11Backend::_HandleButton(X11Window* window, XButtonEvent& event)
{
	bool down = event.type == ButtonPress;
	uint32 modifiers = ModifiersFromState(event.state, fSidesHeld, fLayout);
	if (event.button >= 4 && event.button <= 7) {
		// X reports a wheel step as a press and a release of buttons 4 to 7. Only the press
		// counts, or each step would scroll twice.
		if (!down)
			return;
		BMessage* message = new BMessage(B_MOUSE_WHEEL_CHANGED);
		float dx = 0, dy = 0;
		// Up and left are negative, down and right positive, one unit for each step.
		if (event.button == 4)
			dy = -1;
		else if (event.button == 5)
			dy = 1;
		else if (event.button == 6)
			dx = -1;
		else
			dx = 1;
		message->AddFloat("be:wheel_delta_x", dx);
		message->AddFloat("be:wheel_delta_y", dy);
		message->AddInt32("modifiers", (int32)modifiers);
		_Deliver(window, message);
		return;
	}
	// Without a window manager nothing moves the keyboard focus on a click.
	if (down && !window->fOverrideRedirect && !HasWindowManager())
		XSetInputFocus(fDisplay, window->fWindow, RevertToParent, event.time);
	uint32 bit = ButtonBit(event.button);
	uint32 buttons = ButtonsFromState(event.state);
	// The event's state is the one before the button changed, so the button is added on a press
	// and removed on a release. Pressing the left with the right held gives 0x02 | 0x01 = 0x03.
	buttons = down ? (buttons | bit) : (buttons & ~bit);

	BMessage* message = new BMessage(down ? B_MOUSE_DOWN : B_MOUSE_UP);
	message->AddPoint("where", BPoint(event.x, event.y));
	message->AddPoint("screen_where", BPoint(event.x_root, event.y_root));
	message->AddInt32("buttons", (int32)buttons);
	message->AddInt32("modifiers", (int32)modifiers);
	if (down) {
		bigtime_t now = system_time();
		// A press continues the series only with the same button, within half a second and at most
		// 4 pixels away on each axis from the previous press, not from the first. So a third quick
		// press gives 3, and a press too far off starts again at 1.
		if (window->fLastClickButton == (int32)bit &&
		    now - window->fLastClickTime < kClickInterval &&
		    std::abs(event.x - window->fLastClickX) <= kClickDistance &&
		    std::abs(event.y - window->fLastClickY) <= kClickDistance)
			window->fClicks++;
		else
			window->fClicks = 1;
		window->fLastClickButton = (int32)bit;
		window->fLastClickTime = now;
		window->fLastClickX = event.x;
		window->fLastClickY = event.y;
		message->AddInt32("clicks", window->fClicks);
	}
	_Deliver(window, message);
}

void X11Backend::_HandleConfigure(X11Window* window, XConfigureEvent& event)
{
	XEvent next;
	// Only the newest size and position are used, so a fast resize does not fill the window's
	// queue with outdated steps.
	while (XCheckTypedWindowEvent(fDisplay, window->fWindow, ConfigureNotify, &next))
		event = next.xconfigure;
	int x = event.x, y = event.y;
	// Events sent by the window manager already hold root coordinates, and windows outside its
	// control are direct children of the root, so both skip the round trip.
	if (!event.send_event && !window->fOverrideRedirect) {
		// A real event from a reparenting manager is relative to the frame.
		Window child;
		XTranslateCoordinates(fDisplay, window->fWindow, RootWindow(fDisplay, fScreen), 0, 0, &x,
		                      &y, &child);
	}
	// Size and position are compared with the last known values and reported separately, so a pure
	// move sends no resize. The sizes kept are pixel counts, while the message holds the distance
	// to the last pixel: 640 pixels give 639.
	if (event.width != window->fKnownWidth || event.height != window->fKnownHeight) {
		window->fKnownWidth = event.width;
		window->fKnownHeight = event.height;
		BMessage* message = new BMessage(B_WINDOW_RESIZED);
		message->AddFloat("width", event.width - 1);
		message->AddFloat("height", event.height - 1);
		_Deliver(window, message);
	}
	if (x != window->fKnownLeft || y != window->fKnownTop) {
		window->fKnownLeft = x;
		window->fKnownTop = y;
		BMessage* message = new BMessage(B_WINDOW_MOVED);
		message->AddPoint("where", BPoint(x, y));
		_Deliver(window, message);
	}
}

void X11Backend::_HandleClientMessage(X11Window* window, XClientMessageEvent& event)
{
	if (event.message_type == fAtoms.wmProtocols) {
		::Atom protocol = (::Atom)event.data.l[0];
		if (protocol == fAtoms.wmDeleteWindow) {
			// The close box only asks; the window itself decides whether to quit.
			_Deliver(window, new BMessage(B_QUIT_REQUESTED));
		} else if (protocol == fAtoms.netWmPing) {
			XEvent reply;
			reply.xclient = event;
			// The window manager expects the same message back at the root window. Without the
			// answer it may take the program for hung.
			reply.xclient.window = RootWindow(fDisplay, fScreen);
			XSendEvent(fDisplay, reply.xclient.window, False,
			           SubstructureNotifyMask | SubstructureRedirectMask, &reply);
		}
		return;
	}

	// Files dragged from a file manager.
	if (event.message_type == fAtoms.xdndEnter) {
		fDndSource = (Window)event.data.l[0];
		fDndTarget = window->fWindow;
		fDndAccept = false;
		std::vector<::Atom> types;
		// The low bit says that the source offers more than three types and lists them in a
		// property; otherwise up to three are in the message itself. Unused slots are 0 and match
		// nothing.
		if (event.data.l[1] & 1) {
			::Atom type;
			std::string data;
			if (_ReadProperty(fDndSource, fAtoms.xdndTypeList, &type, &data)) {
				size_t n = data.size() / sizeof(long);
				for (size_t i = 0; i < n; i++) {
					long value;
					memcpy(&value, data.data() + i * sizeof(long), sizeof(long));
					types.push_back((::Atom)value);
				}
			}
		} else {
			for (int i = 2; i < 5; i++)
				types.push_back((::Atom)event.data.l[i]);
		}
		for (::Atom type : types)
			fDndAccept = fDndAccept || type == fAtoms.uriList;
	} else if (event.message_type == fAtoms.xdndPosition) {
		// The root position is packed as x in the high and y in the low 16 bits: 0x01900064 is x =
		// 400, y = 100. It is kept because the later drop message does not carry it.
		fDndX = (int)((unsigned long)event.data.l[2] >> 16);
		fDndY = (int)((unsigned long)event.data.l[2] & 0xffff);
		// Bit 0 accepts the drop and bit 1 asks for further position messages, so the flags are 3
		// or 2. The source waits for this reply to each position.
		_SendDnd((Window)event.data.l[0], fAtoms.xdndStatus, window->fWindow, fDndAccept ? 3 : 2,
		         fDndAccept ? (long)fAtoms.xdndActionCopy : 0);
	} else if (event.message_type == fAtoms.xdndLeave) {
		fDndSource = 0;
		fDndAccept = false;
	} else if (event.message_type == fAtoms.xdndDrop) {
		fDndSource = (Window)event.data.l[0];
		if (fDndAccept) {
			// The data arrives later as a SelectionNotify, which _HandleDrop picks up. The time
			// from the message ties the request to this drop.
			XConvertSelection(fDisplay, fAtoms.xdndSelection, fAtoms.uriList, fAtoms.dndProperty,
			                  window->fWindow, (Time)event.data.l[2]);
		} else {
			// A refused drop is still answered, so the source can end its drag.
			_SendDnd(fDndSource, fAtoms.xdndFinished, window->fWindow, 0, 0);
			fDndSource = 0;
		}
	}
}

// XdndStatus carries the action in its last slot, XdndFinished in its third.
void X11Backend::_SendDnd(Window to, ::Atom type, Window from, long flags, long action)
{
	XEvent message = {};
	message.xclient.type = ClientMessage;
	message.xclient.display = fDisplay;
	message.xclient.window = to;
	message.xclient.message_type = type;
	message.xclient.format = 32;
	message.xclient.data.l[0] = (long)from;
	message.xclient.data.l[1] = flags;
	message.xclient.data.l[type == fAtoms.xdndStatus ? 4 : 2] = action;
	XSendEvent(fDisplay, to, False, NoEventMask, &message);
}

void X11Backend::_HandleDrop(X11Window* window, XSelectionEvent& event)
{
	if (event.property != fAtoms.dndProperty)
		return;
	::Atom type;
	std::string list;
	bool ok = _ReadProperty(window->fWindow, fAtoms.dndProperty, &type, &list);
	// Deleted once read, so the data of one drop is not found again by the next.
	XDeleteProperty(fDisplay, window->fWindow, fAtoms.dndProperty);
	int refs = 0;
	if (ok) {
		BMessage* message = new BMessage(B_SIMPLE_DATA);
		for (const std::string& path : PathsFromUriList(list)) {
			entry_ref ref;
			// Paths that give no entry_ref are left out. If none is left, no message is sent and
			// the source is told that the drop failed.
			if (get_ref_for_path(path.c_str(), &ref) == B_OK) {
				message->AddRef("refs", &ref);
				refs++;
			}
		}
		message->AddPoint("_drop_point_", BPoint(fDndX, fDndY));
		if (refs > 0)
			_Deliver(window, message);
		else
			delete message;
	}
	if (fDndSource != 0) {
		_SendDnd(fDndSource, fAtoms.xdndFinished, window->fWindow, refs > 0 ? 1 : 0,
		         refs > 0 ? (long)fAtoms.xdndActionCopy : 0);
		fDndSource = 0;
	}
}

// Reads the whole property, in several requests if it is large, and returns its raw bytes. A
// missing property gives false, while an existing empty one gives true with empty data. The
// incremental transfer relies on that difference.
bool X11Backend::_ReadProperty(Window window, ::Atom property, ::Atom* type, std::string* data)
{
	data->clear();
	long offset = 0;
	while (true) {
		int format;
		unsigned long count, remaining;
		unsigned char* bytes = nullptr;
		// Offset and length count 4-byte units, so one round takes at most 4 MiB.
		if (XGetWindowProperty(fDisplay, window, property, offset, 1 << 20, False, AnyPropertyType,
		                       type, &format, &count, &remaining, &bytes) != Success ||
		    *type == None) {
			if (bytes != nullptr)
				XFree(bytes);
			return false;
		}
		// Xlib hands 32-bit items as longs.
		size_t itemSize = format == 32 ? sizeof(long) : (size_t)format / 8;
		data->append((const char*)bytes, count * itemSize);
		XFree(bytes);
		// The offset follows the size in the server, not in memory: three 32-bit items may append
		// 24 bytes where long has 8, but they advance the offset by 3.
		offset += (long)(count * (format / 8) / 4);
		if (remaining == 0)
			return true;
	}
}

// Clipboard: serving our own data.
void X11Backend::_HandleSelectionRequest(XSelectionRequestEvent& request)
{
	XEvent reply = {};
	reply.xselection.type = SelectionNotify;
	reply.xselection.display = fDisplay;
	reply.xselection.requestor = request.requestor;
	reply.xselection.selection = request.selection;
	reply.xselection.target = request.target;
	reply.xselection.time = request.time;
	// None means refusal. It is replaced only by the branches that stored something, so an unknown
	// target or a selection we do not own is answered with a refusal.
	reply.xselection.property = None;
	::Atom property = request.property != None ? request.property : request.target;

	// Held to the end, because text and bytes point into fClipData, which SetClipboard may replace
	// from another thread.
	std::lock_guard<std::mutex> lock(fClipLock);
	const std::string* text = nullptr;
	for (const auto& entry : fClipData) {
		if (entry.first == "text/plain")
			text = &entry.second;
	}
	if (request.selection == fAtoms.clipboard && fClipOwned) {
		if (request.target == fAtoms.targets) {
			// TARGETS asks which forms we offer. Plain text is listed under its several X names,
			// and the other types under their own.
			std::vector<::Atom> targets = {fAtoms.targets, fAtoms.timestamp};
			if (text != nullptr) {
				targets.insert(targets.end(), {fAtoms.utf8String, fAtoms.textPlainUtf8,
				                               fAtoms.textPlain, fAtoms.string, fAtoms.text});
			}
			for (const auto& entry : fClipData) {
				if (entry.first != "text/plain")
					targets.push_back(XInternAtom(fDisplay, entry.first.c_str(), False));
			}
			XChangeProperty(fDisplay, request.requestor, property, XA_ATOM, 32, PropModeReplace,
			                (const unsigned char*)targets.data(), (int)targets.size());
			reply.xselection.property = property;
		} else if (request.target == fAtoms.timestamp) {
			long now = CurrentTime;
			XChangeProperty(fDisplay, request.requestor, property, XA_INTEGER, 32, PropModeReplace,
			                (const unsigned char*)&now, 1);
			reply.xselection.property = property;
		} else {
			const std::string* bytes = nullptr;
			::Atom type = request.target;
			if (text != nullptr &&
			    (request.target == fAtoms.utf8String || request.target == fAtoms.textPlainUtf8 ||
			     request.target == fAtoms.textPlain || request.target == fAtoms.text ||
			     request.target == fAtoms.string)) {
				bytes = text;
				// TEXT leaves the encoding to the owner, so the answer must name the type really
				// sent, here UTF-8.
				if (request.target == fAtoms.text)
					type = fAtoms.utf8String;
			} else {
				char* name = XGetAtomName(fDisplay, request.target);
				for (const auto& entry : fClipData) {
					if (name != nullptr && entry.first == name)
						bytes = &entry.second;
				}
				if (name != nullptr)
					XFree(name);
			}
			// The server gives its limits in 4-byte units. The extended one is 0 if the server
			// does not support big requests, and then the basic limit applies.
			size_t limit = (size_t)XExtendedMaxRequestSize(fDisplay) * 4;
			if (limit == 0)
				limit = (size_t)XMaxRequestSize(fDisplay) * 4;
			if (bytes != nullptr) {
				std::string converted;
				const std::string* out = bytes;
				if (request.target == fAtoms.string) {
					// STRING is Latin-1: characters beyond it become '?'.
					for (size_t i = 0; i < bytes->size(); i++) {
						unsigned char c = (unsigned char)(*bytes)[i];
						if (c < 0x80) {
							converted += (char)c;
						} else if ((c == 0xc2 || c == 0xc3) && i + 1 < bytes->size()) {
							// Lead bytes 0xc2 and 0xc3 cover U+0080 to U+00FF: 0xc3 0xa9 gives (3
							// << 6) | 0x29 = 0xe9.
							converted += (char)(((c & 0x03) << 6) | ((*bytes)[i + 1] & 0x3f));
							i++;
						} else if ((c & 0xc0) == 0xc0) {
							// Only the lead byte of a longer character adds a '?'; its
							// continuation bytes match no branch. The three bytes of the euro sign
							// thus give one '?'.
							converted += '?';
						}
					}
					out = &converted;
				}
				// The 1024 bytes leave room for the request's own header.
				if (out->size() + 1024 < limit) {
					XChangeProperty(fDisplay, request.requestor, property, type, 8, PropModeReplace,
					                (const unsigned char*)out->data(), (int)out->size());
				} else {
					// Too big for one request: in chunks, each after the
					// requestor deleted the one before (ICCCM INCR).
					Outgoing transfer;
					transfer.requestor = request.requestor;
					transfer.property = property;
					transfer.type = type;
					transfer.data = *out;
					transfer.chunk = std::min<size_t>(limit / 2, 1 << 20);
					// Needed to learn when the requestor deletes a chunk or its window is
					// destroyed. Selected before the property is set, so the first deletion cannot
					// be missed.
					XSelectInput(fDisplay, request.requestor,
					             PropertyChangeMask | StructureNotifyMask);
					long size = (long)out->size();
					// The first value only announces the transfer and gives the total size; the
					// data follows from _ContinueTransfer.
					XChangeProperty(fDisplay, request.requestor, property, fAtoms.incr, 32,
					                PropModeReplace, (const unsigned char*)&size, 1);
					fOutgoing.push_back(std::move(transfer));
				}
				reply.xselection.property = property;
			}
		}
	}
	// Sent for refusals too, since the requestor waits for an answer.
	XSendEvent(fDisplay, request.requestor, False, NoEventMask, &reply);
}

bool X11Backend::_ContinueTransfer(XPropertyEvent& event)
{
	for (size_t i = 0; i < fOutgoing.size(); i++) {
		Outgoing& transfer = fOutgoing[i];
		if (transfer.requestor != event.window || transfer.property != event.atom)
			continue;
		// Our own write of a chunk is reported here as well. It is taken as handled, but the next
		// chunk waits for the deletion.
		if (event.state != PropertyDelete)
			return true;
		// With 2.5 MiB of data and chunks of 1 MiB the sizes are 1, 1, 0.5 and then 0, since
		// nothing is left after the third.
		size_t count = std::min(transfer.chunk, transfer.data.size() - transfer.sent);
		XChangeProperty(fDisplay, transfer.requestor, transfer.property, transfer.type, 8,
		                PropModeReplace, (const unsigned char*)transfer.data.data() + transfer.sent,
		                (int)count);
		transfer.sent += count;
		// The empty chunk ends the transfer.
		if (count == 0) {
			XSelectInput(fDisplay, transfer.requestor, NoEventMask);
			fOutgoing.erase(fOutgoing.begin() + i);
		}
		return true;
	}
	return false;
}

void X11Backend::SetClipboard(const std::vector<std::pair<std::string, std::string>>& data)
{
	{
		std::lock_guard<std::mutex> lock(fClipLock);
		fClipData = data;
		// Set before the selection is claimed, so a request that comes in right after the claim
		// already finds the new data.
		fClipOwned = true;
	}
	XSetSelectionOwner(fDisplay, fAtoms.clipboard, fUtilityWindow, CurrentTime);
	// The server decides who owns the selection, so the flag is set again from its answer. The
	// lock is not held over these round trips.
	bool owner = XGetSelectionOwner(fDisplay, fAtoms.clipboard) == fUtilityWindow;
	{
		std::lock_guard<std::mutex> lock(fClipLock);
		fClipOwned = owner;
	}
	// The round trips may have read events into the queue, which the display thread's poll would
	// not notice.
	Wake();
}

bool X11Backend::ClipboardOwnedElsewhere()
{
	{
		std::lock_guard<std::mutex> lock(fClipLock);
		if (fClipOwned)
			return false;
	}
	Window owner = XGetSelectionOwner(fDisplay, fAtoms.clipboard);
	Wake();
	// No owner at all means an empty clipboard and counts as false, as does our own utility
	// window.
	return owner != None && owner != fUtilityWindow;
}

void X11Backend::_HandleSelectionNotify(XSelectionEvent& event)
{
	std::lock_guard<std::mutex> lock(fClipLock);
	// A late answer to an earlier request that timed out is not this one's.
	if (!fRequest.active || fRequest.done || event.target != fRequest.target)
		return;
	// The owner cannot give this form. Marked as done but not ok, so GetClipboard goes on to its
	// next target.
	if (event.property == None) {
		fRequest.done = true;
		fRequest.ok = false;
		fClipChanged.notify_all();
		return;
	}
	::Atom type;
	std::string data;
	bool ok = _ReadProperty(fUtilityWindow, fAtoms.selectionProperty, &type, &data);
	if (ok && type == fAtoms.incr) {
		// Deleting the property asks for the first chunk.
		fRequest.incremental = true;
		fRequest.data.clear();
		XDeleteProperty(fDisplay, fUtilityWindow, fAtoms.selectionProperty);
		return;
	}
	// Deleting the property tells the owner that its data was taken.
	XDeleteProperty(fDisplay, fUtilityWindow, fAtoms.selectionProperty);
	fRequest.done = true;
	fRequest.ok = ok;
	fRequest.type = type;
	fRequest.data = data;
	fClipChanged.notify_all();
}

void X11Backend::_HandleIncrementalProperty(XPropertyEvent& event)
{
	if (event.atom != fAtoms.selectionProperty || event.state != PropertyNewValue)
		return;
	std::lock_guard<std::mutex> lock(fClipLock);
	if (!fRequest.active || !fRequest.incremental || fRequest.done)
		return;
	::Atom type;
	std::string chunk;
	// A notice of a value already taken finds nothing.
	if (!_ReadProperty(fUtilityWindow, fAtoms.selectionProperty, &type, &chunk))
		return;
	// The deletion asks the owner for the next chunk, so it must come after the read.
	XDeleteProperty(fDisplay, fUtilityWindow, fAtoms.selectionProperty);
	// An empty chunk marks the end, and only then is the waiting thread woken.
	if (chunk.empty()) {
		fRequest.done = true;
		fRequest.ok = true;
		fRequest.type = type;
		fClipChanged.notify_all();
		return;
	}
	fRequest.data += chunk;
}

// Answers from our own data while we own the clipboard. Otherwise it asks the owner for one form
// after another, while the display thread collects each answer in fRequest and signals
// fClipChanged. False means that no form was available or the owner did not answer in time.
bool X11Backend::GetClipboard(const std::string& type, std::string* data)
{
	{
		std::lock_guard<std::mutex> lock(fClipLock);
		if (fClipOwned) {
			for (const auto& entry : fClipData) {
				if (entry.first == type) {
					*data = entry.second;
					return true;
				}
			}
			return false;
		}
	}
	// The display thread answers the request; it must not wait for itself.
	if (OnDisplayThread())
		return false;
	if (XGetSelectionOwner(fDisplay, fAtoms.clipboard) == None) {
		Wake();
		return false;
	}

	std::vector<::Atom> targets;
	if (type == "text/plain")
		targets = {fAtoms.utf8String, fAtoms.textPlainUtf8, fAtoms.string, fAtoms.textPlain};
	else
		targets = {XInternAtom(fDisplay, type.c_str(), False)};

	// One request at a time, because fRequest and the property that receives the data are shared.
	// Taken before fClipLock, an order other callers must keep.
	std::lock_guard<std::mutex> one(fRequestLock);
	for (::Atom target : targets) {
		std::unique_lock<std::mutex> lock(fClipLock);
		// Filled in before the request is sent and under the lock, so the display thread cannot
		// see the answer before the request is active.
		fRequest = Request();
		fRequest.active = true;
		fRequest.target = target;
		XConvertSelection(fDisplay, fAtoms.clipboard, target, fAtoms.selectionProperty,
		                  fUtilityWindow, CurrentTime);
		XFlush(fDisplay);
		Wake();
		bigtime_t deadline = system_time() + kClipboardTimeout;
		// The loop guards against wakeups without an answer. The deadline is fixed at the start,
		// so it also limits an incremental transfer as a whole.
		while (!fRequest.done) {
			bigtime_t left = deadline - system_time();
			if (left <= 0)
				break;
			fClipChanged.wait_for(lock, std::chrono::microseconds(left));
		}
		bool answered = fRequest.done;
		bool ok = answered && fRequest.ok;
		std::string result = std::move(fRequest.data);
		// From here on a late answer to this request is ignored by the handlers.
		fRequest.active = false;
		// An owner that does not answer is not asked for the other forms.
		if (!answered)
			return false;
		// A refusal only rules out this form, so the next one is tried.
		if (!ok)
			continue;
		*data = target == fAtoms.string ? Latin1ToUTF8(result) : result;
		return true;
	}
	return false;
}

void X11Backend::GetScreenSize(int32* width, int32* height)
{
	*width = DisplayWidth(fDisplay, fScreen);
	*height = DisplayHeight(fDisplay, fScreen);
}

void X11Backend::Beep()
{
	XBell(fDisplay, 0);
	// Without the flush the request could stay in Xlib's output buffer until something else sends
	// it.
	XFlush(fDisplay);
}

void X11Backend::MovePointer(int32 x, int32 y)
{
	// With the root window as destination, x and y are absolute screen positions.
	XWarpPointer(fDisplay, None, RootWindow(fDisplay, fScreen), 0, 0, 0, 0, x, y);
	XFlush(fDisplay);
}

// Makes each cursor once and keeps it in fCursors until the destructor frees it, so callers must
// not free what they get. Takes fCursorLock itself.
Cursor X11Backend::XCursorFor(const CursorShape& shape)
{
	std::lock_guard<std::mutex> lock(fCursorLock);
	// The key is the kind alone for built-in shapes. A custom one adds its 32 bytes of pixels, 32
	// of mask and the hot spot, so equal images share one cursor.
	std::string key(1, (char)shape.kind);
	if (shape.kind == CursorShape::kCustom) {
		key.append((const char*)shape.bits, 32);
		key.append((const char*)shape.mask, 32);
		key += (char)shape.hotX;
		key += (char)shape.hotY;
	}
	auto found = fCursors.find(key);
	if (found != fCursors.end())
		return found->second;
	Cursor cursor = 0;
	switch (shape.kind) {
		case CursorShape::kDefault:
			cursor = XCreateFontCursor(fDisplay, XC_left_ptr);
			break;
		case CursorShape::kIBeam:
			cursor = XCreateFontCursor(fDisplay, XC_xterm);
			break;
		case CursorShape::kHand:
			cursor = XCreateFontCursor(fDisplay, XC_hand2);
			break;
		case CursorShape::kCustom: {
			// X bitmaps have the leftmost pixel in the low bit.
			char bits[32], mask[32];
			for (int i = 0; i < 32; i++) {
				uint8 b = shape.bits[i], m = shape.mask[i], rb = 0, rm = 0;
				for (int k = 0; k < 8; k++) {
					// Reverses the bits of each byte: 0xd0 (11010000) becomes 0x0b (00001011).
					rb |= ((b >> k) & 1) << (7 - k);
					rm |= ((m >> k) & 1) << (7 - k);
				}
				bits[i] = (char)rb;
				// Black pixels show even where the mask forgets them.
				mask[i] = (char)(rm | rb);
			}
			Window root = RootWindow(fDisplay, fScreen);
			Pixmap source = XCreateBitmapFromData(fDisplay, root, bits, 16, 16);
			Pixmap maskPixmap = XCreateBitmapFromData(fDisplay, root, mask, 16, 16);
			XColor black = {}, white = {};
			white.red = white.green = white.blue = 0xffff;
			black.flags = white.flags = DoRed | DoGreen | DoBlue;
			cursor = XCreatePixmapCursor(fDisplay, source, maskPixmap, &black, &white, shape.hotX,
			                             shape.hotY);
			// The server keeps what the cursor needs, so both pixmaps can go at once.
			XFreePixmap(fDisplay, source);
			XFreePixmap(fDisplay, maskPixmap);
			break;
		}
	}
	fCursors[key] = cursor;
	return cursor;
}

Cursor X11Backend::CurrentCursor()
{
	bool hidden;
	CursorShape shape;
	{
		std::lock_guard<std::mutex> lock(fCursorLock);
		hidden = fCursorHidden;
		shape = fAppCursor;
		// Made on first use. The image is also its own mask, and an all-zero mask draws no pixel.
		if (hidden && fBlankCursor == 0) {
			char empty[32] = {};
			Window root = RootWindow(fDisplay, fScreen);
			Pixmap blank = XCreateBitmapFromData(fDisplay, root, empty, 16, 16);
			XColor black = {};
			fBlankCursor = XCreatePixmapCursor(fDisplay, blank, blank, &black, &black, 0, 0);
			XFreePixmap(fDisplay, blank);
		}
		if (hidden)
			return fBlankCursor;
	}
	// Called after the block has released fCursorLock, because XCursorFor takes the same lock,
	// which is not recursive.
	return XCursorFor(shape);
}

void X11Backend::_DefineCursor()
{
	// Fetched before fWindowsLock is taken, so the two locks are not held together. Because of
	// fWindowsLock this must not run from an event handler on the display thread.
	Cursor x = CurrentCursor();
	std::lock_guard<std::mutex> lock(fWindowsLock);
	for (auto& entry : fWindows)
		XDefineCursor(fDisplay, entry.first, x);
	XFlush(fDisplay);
}

void X11Backend::SetCursor(const CursorShape& cursor)
{
	{
		std::lock_guard<std::mutex> lock(fCursorLock);
		// The shape is stored even while the cursor is hidden, and shows once
		// SetCursorHidden(false) is called. The lock ends with the block, since _DefineCursor
		// takes it again.
		fAppCursor = cursor;
	}
	_DefineCursor();
}

void X11Backend::SetCursorHidden(bool hidden)
{
	{
		std::lock_guard<std::mutex> lock(fCursorLock);
		fCursorHidden = hidden;
	}
	_DefineCursor();
}

std::unique_ptr<DisplayWindow> X11Backend::CreateWindow(const WindowSpec& request,
                                                        std::shared_ptr<EventSink> sink)
{
	return std::make_unique<X11Window>(this, request, std::move(sink));
}

} // namespace x11
} // namespace kit
