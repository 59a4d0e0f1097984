/*
 * Wraps one X11 top-level window: creates it, publishes its properties for the window manager, and
 * copies a drawing surface onto it. fSpec holds the requested geometry, look, feel and flags; the
 * setters change it and have _ApplyStyle and _ApplySizeHints turn it into X properties. Blit takes
 * the region from the current backing store and sends it through one of two shared memory images,
 * falling back to plain XPutImage or per-pixel conversion. fLock guards the spec, store and
 * images, and the underscore helpers expect the caller to hold it. The store has its own mutex,
 * taken after fLock.
 */
#include "platform/display/x11/X11Backend.h"

#include <Window.h>

#include <X11/Xatom.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <unistd.h>

namespace kit {
namespace x11 {

namespace {

// Needed in two places: at creation, and again when the input context adds its own events, because
// XSelectInput replaces the whole mask.
const long kEventMask = ExposureMask | KeyPressMask | KeyReleaseMask | ButtonPressMask |
                        ButtonReleaseMask | PointerMotionMask | EnterWindowMask | LeaveWindowMask |
                        StructureNotifyMask | FocusChangeMask | PropertyChangeMask;

// Menus and other borderless floating windows are placed by us, not managed.
bool IsPopup(uint32 look, uint32 feel)
{
	return look == B_NO_BORDER_WINDOW_LOOK &&
	       (feel == B_FLOATING_ALL_WINDOW_FEEL || feel == B_FLOATING_APP_WINDOW_FEEL ||
	        feel == B_FLOATING_SUBSET_WINDOW_FEEL);
}

bool IsModal(uint32 feel)
{
	return feel == B_MODAL_APP_WINDOW_FEEL || feel == B_MODAL_SUBSET_WINDOW_FEEL ||
	       feel == B_MODAL_ALL_WINDOW_FEEL;
}

bool IsFloating(uint32 feel)
{
	return feel == B_FLOATING_APP_WINDOW_FEEL || feel == B_FLOATING_SUBSET_WINDOW_FEEL ||
	       feel == B_FLOATING_ALL_WINDOW_FEEL;
}

// Xlib passes format 32 properties as arrays of long, even where long has 64 bits, so each field
// must be long-sized and the property is written as 5 items.
struct MotifHints {
	unsigned long flags;
	unsigned long functions;
	unsigned long decorations;
	long inputMode;
	unsigned long status;
};

} // namespace

X11Window::X11Window(X11Backend* backend, const WindowSpec& request,
                     std::shared_ptr<EventSink> sink)
    : fBackend(backend), fDisplay(backend->XDisplay()), fSink(std::move(sink)), fSpec(request)
{
	// The X server refuses a window with a zero width or height, so a request of 0 x 0 becomes 1 x
	// 1.
	if (fSpec.width < 1)
		fSpec.width = 1;
	if (fSpec.height < 1)
		fSpec.height = 1;
	fOverrideRedirect = IsPopup(request.look, request.feel);
	const Atoms& atoms = backend->AtomTable();

	XSetWindowAttributes attributes = {};
	// Without a background the server does not paint exposed areas itself, which avoids a flash
	// before the blit. North-west gravity keeps the old pixels at the top left during a resize
	// instead of discarding them.
	attributes.background_pixmap = None;
	attributes.bit_gravity = NorthWestGravity;
	attributes.event_mask = kEventMask;
	attributes.override_redirect = fOverrideRedirect;
	attributes.cursor = backend->CurrentCursor();
	attributes.colormap = DefaultColormap(fDisplay, backend->Screen());
	fWindow = XCreateWindow(
	    fDisplay, RootWindow(fDisplay, backend->Screen()), fSpec.left, fSpec.top, fSpec.width,
	    fSpec.height, 0, backend->Depth(), InputOutput, backend->XVisual(),
	    CWBackPixmap | CWBitGravity | CWEventMask | CWOverrideRedirect | CWCursor | CWColormap,
	    &attributes);

	::Atom protocols[] = {atoms.wmDeleteWindow, atoms.netWmPing};
	XSetWMProtocols(fDisplay, fWindow, protocols, 2);
	// Widened to long because Xlib reads a format 32 item as a long; passing a pid_t's address
	// would read past it.
	long pid = getpid();
	XChangeProperty(fDisplay, fWindow, atoms.netWmPid, XA_CARDINAL, 32, PropModeReplace,
	                (const unsigned char*)&pid, 1);
	XClassHint* classHint = XAllocClassHint();
	if (classHint != nullptr) {
		// XClassHint wants non-const strings. XFree below releases only the structure, not the
		// strings it points to.
		static char name[] = "vorn", className[] = "Vorn";
		const char* program = program_invocation_short_name;
		classHint->res_name = program != nullptr && program[0] ? (char*)program : name;
		classHint->res_class = className;
		XSetClassHint(fDisplay, fWindow, classHint);
		XFree(classHint);
	}
	long dndVersion = 5;
	XChangeProperty(fDisplay, fWindow, atoms.xdndAware, XA_ATOM, 32, PropModeReplace,
	                (const unsigned char*)&dndVersion, 1);
	fGC = XCreateGC(fDisplay, fWindow, 0, nullptr);

	// The input method may need events beyond our own; they are joined to kEventMask so that
	// neither set is lost.
	long filter = 0;
	fInputContext = backend->CreateInputContext(fWindow, &filter);
	if (fInputContext != nullptr)
		XSelectInput(fDisplay, fWindow, kEventMask | filter);

	SetTitle(fSpec.title.c_str());
	{
		std::lock_guard<std::mutex> lock(fLock);
		_ApplyStyle();
		_ApplySizeHints();
	}
	fKnownWidth = fSpec.width;
	fKnownHeight = fSpec.height;
	fKnownLeft = fSpec.left;
	fKnownTop = fSpec.top;
	// Registered last, when the window, its properties and the known geometry are in place for
	// whoever finds it through the backend.
	backend->Register(this);
	XFlush(fDisplay);
}

X11Window::~X11Window()
{
	// After this no event reaches the sink.
	fBackend->Unregister(this);
	// The input context refers to the window, so it goes first.
	fBackend->DestroyInputContext(fInputContext);
	std::lock_guard<std::mutex> lock(fLock);
	_ReleaseImage();
	XFreeGC(fDisplay, fGC);
	XDestroyWindow(fDisplay, fWindow);
	XFlush(fDisplay);
}

// Publishes decorations, window type and states from fSpec and fOverrideRedirect. Every property
// is replaced whole, so it can run again after a style change. Call with fLock held.
void X11Window::_ApplyStyle()
{
	const Atoms& atoms = fBackend->AtomTable();
	MotifHints hints = {};
	hints.flags = 2; // decorations
	hints.decorations = fSpec.look == B_NO_BORDER_WINDOW_LOOK ? 0 : 1;
	XChangeProperty(fDisplay, fWindow, atoms.motifWmHints, atoms.motifWmHints, 32, PropModeReplace,
	                (const unsigned char*)&hints, 5);

	::Atom type = atoms.netWmTypeNormal;
	// The order decides: a borderless window with B_FLOATING_APP_WINDOW_FEEL satisfies IsPopup and
	// IsFloating alike, and must become a popup menu rather than a utility window.
	if (fOverrideRedirect)
		type = atoms.netWmTypePopupMenu;
	else if (IsModal(fSpec.feel) || fSpec.look == B_MODAL_WINDOW_LOOK)
		type = atoms.netWmTypeDialog;
	else if (IsFloating(fSpec.feel) || fSpec.look == B_FLOATING_WINDOW_LOOK)
		type = atoms.netWmTypeUtility;
	XChangeProperty(fDisplay, fWindow, atoms.netWmWindowType, XA_ATOM, 32, PropModeReplace,
	                (const unsigned char*)&type, 1);

	std::vector<::Atom> states;
	if (IsModal(fSpec.feel))
		states.push_back(atoms.netWmStateModal);
	if (IsFloating(fSpec.feel))
		states.push_back(atoms.netWmStateSkipTaskbar);
	// Written even when the list is empty, so that states from an earlier style do not linger.
	XChangeProperty(fDisplay, fWindow, atoms.netWmState, XA_ATOM, 32, PropModeReplace,
	                (const unsigned char*)states.data(), (int)states.size());

	XSetWindowAttributes attributes = {};
	attributes.override_redirect = fOverrideRedirect;
	XChangeWindowAttributes(fDisplay, fWindow, CWOverrideRedirect, &attributes);
}

// Tells the window manager the position, size and resize limits. Call with fLock held, and again
// whenever the size, the flags or the limits change.
void X11Window::_ApplySizeHints()
{
	XSizeHints* hints = XAllocSizeHints();
	if (hints == nullptr)
		return;
	hints->flags = PPosition | USPosition | PSize;
	hints->x = fSpec.left;
	hints->y = fSpec.top;
	hints->width = fSpec.width;
	hints->height = fSpec.height;
	bool fixedWidth = (fSpec.flags & (B_NOT_RESIZABLE | B_NOT_H_RESIZABLE)) != 0;
	bool fixedHeight = (fSpec.flags & (B_NOT_RESIZABLE | B_NOT_V_RESIZABLE)) != 0;
	// A fixed direction gets equal minimum and maximum. With B_NOT_H_RESIZABLE, a width of 300 and
	// no height limits, the width is pinned to 300 while the height may range from 1 to 32767. A
	// maximum of 0 or less means no limit.
	int minWidth = fixedWidth ? fSpec.width : std::max(1, fMinWidth);
	int minHeight = fixedHeight ? fSpec.height : std::max(1, fMinHeight);
	int maxWidth = fixedWidth ? fSpec.width : (fMaxWidth > 0 ? fMaxWidth : 32767);
	int maxHeight = fixedHeight ? fSpec.height : (fMaxHeight > 0 ? fMaxHeight : 32767);
	hints->flags |= PMinSize | PMaxSize;
	hints->min_width = minWidth;
	hints->min_height = minHeight;
	// The minimum wins over a smaller maximum: limits of 400 and 200 give 400 for both.
	hints->max_width = std::max(minWidth, maxWidth);
	hints->max_height = std::max(minHeight, maxHeight);
	XSetWMNormalHints(fDisplay, fWindow, hints);
	XFree(hints);
}

void X11Window::Show()
{
	// Not under our lock: the display thread holds the window list while it
	// waits for that lock to blit an exposure.
	Window parent = fBackend->LastActiveWindow();
	{
		std::lock_guard<std::mutex> lock(fLock);
		// Ties a modal window to the last active one, so the manager can keep it above. A window
		// must not be made transient for itself.
		if (IsModal(fSpec.feel) && parent != 0 && parent != fWindow)
			XSetTransientForHint(fDisplay, fWindow, parent);
		fShown = true;
		fWantFocus = !fOverrideRedirect && (fSpec.flags & B_AVOID_FOCUS) == 0;
	}
	XMapRaised(fDisplay, fWindow);
	XFlush(fDisplay);
}

void X11Window::Hide()
{
	{
		std::lock_guard<std::mutex> lock(fLock);
		fShown = false;
		fWantFocus = false;
	}
	// A popup is unknown to the window manager, so unmapping is enough. For a managed window
	// XWithdrawWindow also notifies the manager, which matters when the window is iconified and
	// already unmapped.
	if (fOverrideRedirect)
		XUnmapWindow(fDisplay, fWindow);
	else
		XWithdrawWindow(fDisplay, fWindow, fBackend->Screen());
	XFlush(fDisplay);
}

void X11Window::Minimize(bool minimize)
{
	if (minimize)
		XIconifyWindow(fDisplay, fWindow, fBackend->Screen());
	else
		XMapRaised(fDisplay, fWindow);
	XFlush(fDisplay);
}

void X11Window::Activate()
{
	const Atoms& atoms = fBackend->AtomTable();
	XRaiseWindow(fDisplay, fWindow);
	// A window manager decides about focus itself and is asked through a message to the root
	// window. Without one the focus is set directly.
	if (fBackend->HasWindowManager()) {
		XEvent event = {};
		event.xclient.type = ClientMessage;
		event.xclient.window = fWindow;
		event.xclient.message_type = atoms.netActiveWindow;
		event.xclient.format = 32;
		event.xclient.data.l[0] = 1; // from an application
		event.xclient.data.l[1] = CurrentTime;
		XSendEvent(fDisplay, RootWindow(fDisplay, fBackend->Screen()), False,
		           SubstructureRedirectMask | SubstructureNotifyMask, &event);
	} else {
		XWindowAttributes attributes;
		// Setting the focus to a window that is not viewable is an X error, so in that case the
		// wish is only noted in fWantFocus.
		if (XGetWindowAttributes(fDisplay, fWindow, &attributes) &&
		    attributes.map_state == IsViewable)
			XSetInputFocus(fDisplay, fWindow, RevertToParent, CurrentTime);
		else
			fWantFocus = true;
	}
	XFlush(fDisplay);
	fBackend->Wake();
}

void X11Window::MoveTo(int32 left, int32 top)
{
	{
		std::lock_guard<std::mutex> lock(fLock);
		// Kept in the spec too, because _ApplySizeHints publishes the position again on later
		// changes.
		fSpec.left = left;
		fSpec.top = top;
	}
	XMoveWindow(fDisplay, fWindow, left, top);
	XFlush(fDisplay);
}

void X11Window::ResizeTo(int32 width, int32 height)
{
	{
		std::lock_guard<std::mutex> lock(fLock);
		fSpec.width = std::max<int32>(1, width);
		fSpec.height = std::max<int32>(1, height);
		// The hints go out before the resize: for a window that is not resizable they still pin
		// the old size, and a manager could refuse the new one.
		_ApplySizeHints();
		// Takes back the clamped values, so the request below never carries a size under 1.
		width = fSpec.width;
		height = fSpec.height;
	}
	XResizeWindow(fDisplay, fWindow, width, height);
	XFlush(fDisplay);
}

void X11Window::SetTitle(const char* title)
{
	const Atoms& atoms = fBackend->AtomTable();
	std::string text = title != nullptr ? title : "";
	// The title is stored twice: as UTF-8 in the newer property, and through XStoreName for
	// managers that read only the classic one.
	XChangeProperty(fDisplay, fWindow, atoms.netWmName, atoms.utf8String, 8, PropModeReplace,
	                (const unsigned char*)text.data(), (int)text.size());
	XStoreName(fDisplay, fWindow, text.c_str());
	XFlush(fDisplay);
}

void X11Window::SetStyle(uint32 look, uint32 feel, uint32 flags)
{
	std::lock_guard<std::mutex> lock(fLock);
	fSpec.look = look;
	fSpec.feel = feel;
	fSpec.flags = flags;
	// Worked out before _ApplyStyle, which reads it for the window type and the override-redirect
	// attribute.
	fOverrideRedirect = IsPopup(look, feel);
	_ApplyStyle();
	_ApplySizeHints();
	XFlush(fDisplay);
}

void X11Window::SetSizeLimits(int32 minWidth, int32 maxWidth, int32 minHeight, int32 maxHeight)
{
	std::lock_guard<std::mutex> lock(fLock);
	fMinWidth = minWidth;
	fMaxWidth = maxWidth;
	fMinHeight = minHeight;
	fMaxHeight = maxHeight;
	_ApplySizeHints();
	XFlush(fDisplay);
}

void X11Window::SetBackingStore(std::shared_ptr<Surface> surface)
{
	// The images are left alone here; the next Blit compares them with the new store's size. Blit
	// holds its own reference while it copies, so the old surface may be dropped here.
	std::lock_guard<std::mutex> lock(fLock);
	fStore = std::move(surface);
}

// Frees both images, also when only the first was attached. Call with fLock held.
void X11Window::_ReleaseImage()
{
	bool attached = false;
	for (SharedImage& shared : fImages) {
		if (shared.image != nullptr) {
			XShmDetach(fDisplay, &shared.info);
			attached = true;
		}
	}
	// One round trip serves all detaches: the server has then handled every earlier put and let go
	// of the segments before they are unmapped here.
	if (attached)
		XSync(fDisplay, False);
	for (SharedImage& shared : fImages) {
		if (shared.image == nullptr)
			continue;
		shmdt(shared.info.shmaddr);
		// XDestroyImage would pass the pixel pointer to free(), but this memory came from shmat.
		shared.image->data = nullptr;
		XDestroyImage(shared.image);
		shared = SharedImage();
	}
	fImageWidth = fImageHeight = 0;
}

// Creates one image over a new shared segment and attaches the server to it. On failure everything
// made here is undone and shared->image is not set.
bool X11Window::_AttachImage(SharedImage* shared, int32 width, int32 height)
{
	// The image keeps a pointer to its segment's description.
	XShmSegmentInfo& info = shared->info;
	info = XShmSegmentInfo();
	shared->put = 0;
	XImage* image = XShmCreateImage(fDisplay, fBackend->XVisual(), fBackend->Depth(), ZPixmap,
	                                nullptr, &info, width, height);
	if (image == nullptr)
		return false;
	info.shmid = shmget(IPC_PRIVATE, (size_t)image->bytes_per_line * height, IPC_CREAT | 0600);
	if (info.shmid < 0) {
		XDestroyImage(image);
		return false;
	}
	info.shmaddr = image->data = (char*)shmat(info.shmid, nullptr, 0);
	info.readOnly = False;
	// A refused XShmAttach is reported only later, as an X error. The flag is cleared first, and
	// the XSync brings any error in before the flag is read. The segment may be marked for removal
	// only after that, since the server attaches by its id.
	ShmFailed().store(false);
	if (image->data != (char*)-1)
		XShmAttach(fDisplay, &info);
	XSync(fDisplay, False);
	bool failed = ShmFailed().load();
	// The segment goes away once both sides detach.
	shmctl(info.shmid, IPC_RMID, nullptr);
	if (failed || image->data == (char*)-1) {
		if (image->data != (char*)-1)
			shmdt(info.shmaddr);
		image->data = nullptr;
		XDestroyImage(image);
		return false;
	}
	shared->image = image;
	return true;
}

// Makes sure both images can hold the store. They are reused while large enough: 800 x 600 images
// serve a 640 x 480 store, but a 900 x 500 store has both rebuilt at 900 x 500.
bool X11Window::_EnsureImage(int32 width, int32 height)
{
	// Looking at the first image is enough, as both are attached together or released together.
	if (fImages[0].image != nullptr && fImageWidth >= width && fImageHeight >= height)
		return true;
	_ReleaseImage();
	if (!fBackend->ShmAvailable())
		return false;
	for (SharedImage& shared : fImages) {
		if (!_AttachImage(&shared, width, height)) {
			// One image alone is of no use, so a failure on the second also gives up the first.
			_ReleaseImage();
			fBackend->DisableShm();
			return false;
		}
	}
	fImageWidth = width;
	fImageHeight = height;
	return true;
}

// Returns an image the server is no longer reading, so that new pixels cannot overwrite a put
// still under way. Each image remembers in put the request number of its last one; a smaller
// number is the older put.
X11Window::SharedImage& X11Window::_FreeImage()
{
	auto free = [&]() -> SharedImage* {
		for (SharedImage& shared : fImages) {
			if (fBackend->PutsDone(shared.put))
				return &shared;
		}
		return nullptr;
	};
	if (SharedImage* shared = free())
		return *shared;
	// Both are still being read: wait for the older one. The display thread
	// cannot wait for the events it reads itself.
	SharedImage& older = fImages[0].put < fImages[1].put ? fImages[0] : fImages[1];
	const bigtime_t kPutWait = 5000, kSlice = 250;
	bool done = false;
	// Waits at most 5000 microseconds in 20 slices of 250. The display thread makes a single pass:
	// it collects what has arrived, checks, and leaves without waiting.
	for (bigtime_t waited = 0; !done && waited < kPutWait; waited += kSlice) {
		fBackend->CollectPuts();
		done = fBackend->PutsDone(older.put) ||
		       (!fBackend->OnDisplayThread() && fBackend->WaitPutsDone(older.put, kSlice));
		if (fBackend->OnDisplayThread())
			break;
	}
	if (!done) {
		// After a full round trip the server has processed every put sent so far, so both images
		// are free and their numbers can be cleared.
		XSync(fDisplay, False);
		fBackend->Wake();
		for (SharedImage& shared : fImages)
			shared.put = 0;
	}
	return older;
}

// Copies a rectangle of the store to the same place in the window. The edges are inclusive and
// clipped to the store: with a width of 100, left 90 and right 150 become 90 to 99, 10 pixels.
// Nothing happens without a store or when the clipped rectangle is empty.
void X11Window::Blit(int32 left, int32 top, int32 right, int32 bottom)
{
	std::lock_guard<std::mutex> lock(fLock);
	std::shared_ptr<Surface> store = fStore;
	if (!store)
		return;
	left = std::max<int32>(0, left);
	top = std::max<int32>(0, top);
	right = std::min<int32>(store->Width() - 1, right);
	bottom = std::min<int32>(store->Height() - 1, bottom);
	if (right < left || bottom < top)
		return;
	int32 width = right - left + 1, height = bottom - top + 1;
	Visual* visual = fBackend->XVisual();
	// The store's 32-bit pixels can be sent unconverted only if the visual has red, green and blue
	// in the same bits.
	bool native = (fBackend->Depth() == 24 || fBackend->Depth() == 32) &&
	              visual->red_mask == 0xff0000 && visual->green_mask == 0xff00 &&
	              visual->blue_mask == 0xff;
	// Drawing waits for the store only while its pixels are copied.
	std::unique_lock<std::mutex> storeLock(store->Mutex(), std::defer_lock);

	if (native && _EnsureImage(store->Width(), store->Height())) {
		// Called before the store is locked, since it may wait for the server and would otherwise
		// hold up drawing.
		SharedImage& shared = _FreeImage();
		storeLock.lock();
		// Completes any pending cairo drawing before the pixels are read directly.
		cairo_surface_flush(store->Cairo());
		const uint8* source = store->Data();
		int32 stride = store->Stride();
		for (int32 y = top; y <= bottom; y++) {
			// Image and store share coordinates but not row length: the image may be wider than
			// the store, so each side uses its own stride.
			memcpy(shared.image->data + (size_t)y * shared.image->bytes_per_line + left * 4,
			       source + (size_t)y * stride + left * 4, (size_t)width * 4);
		}
		storeLock.unlock();
		// The request's number, for the completion event that names it.
		XLockDisplay(fDisplay);
		// The display stays locked from reading the number to sending the put; otherwise another
		// thread's request could slip in between and take that number.
		shared.put = NextRequest(fDisplay);
		XShmPutImage(fDisplay, fWindow, fGC, shared.image, left, top, left, top, width, height,
		             True);
		XUnlockDisplay(fDisplay);
		fBackend->Flush();
		return;
	}
	storeLock.lock();
	cairo_surface_flush(store->Cairo());
	const uint8* source = store->Data();
	int32 stride = store->Stride();
	if (native) {
		// Without shared memory: an image over the surface's own pixels.
		XImage* image = XCreateImage(fDisplay, visual, fBackend->Depth(), ZPixmap, 0, (char*)source,
		                             store->Width(), store->Height(), 32, stride);
		if (image != nullptr) {
			XPutImage(fDisplay, fWindow, fGC, image, left, top, left, top, width, height);
			// The pixels belong to the surface, so XDestroyImage must not free them. XPutImage has
			// already copied them into the request.
			image->data = nullptr;
			XDestroyImage(image);
		}
		XFlush(fDisplay);
		return;
	}
	// Other visuals: convert pixel by pixel.
	XImage* image = XCreateImage(fDisplay, visual, fBackend->Depth(), ZPixmap, 0, nullptr, width,
	                             height, 32, 0);
	if (image == nullptr)
		return;
	// Allocated with malloc because XDestroyImage frees it along with the image. The row length
	// was computed by XCreateImage, which was given 0.
	image->data = (char*)malloc((size_t)image->bytes_per_line * height);
	if (image->data == nullptr) {
		XDestroyImage(image);
		return;
	}
	// Scales an 8-bit channel to the width of its mask, with rounding. For mask 0xf800 the shift
	// is 11 and the maximum 31, so 128 gives (128 * 31 + 127) / 255 = 16, placed as 0x8000. An
	// empty mask is handled first, as counting its trailing zeros is undefined.
	auto scale = [](uint32 value, unsigned long mask) -> unsigned long {
		if (mask == 0)
			return 0;
		int shift = __builtin_ctzl(mask);
		unsigned long max = mask >> shift;
		return ((value * max + 127) / 255) << shift;
	};
	for (int32 y = 0; y < height; y++) {
		// The stride counts bytes, while left is added after the cast and so counts pixels.
		const uint32* row = (const uint32*)(source + (size_t)(y + top) * stride) + left;
		for (int32 x = 0; x < width; x++) {
			uint32 p = row[x];
			unsigned long pixel = scale((p >> 16) & 0xff, visual->red_mask) |
			                      scale((p >> 8) & 0xff, visual->green_mask) |
			                      scale(p & 0xff, visual->blue_mask);
			XPutPixel(image, x, y, pixel);
		}
	}
	XPutImage(fDisplay, fWindow, fGC, image, 0, 0, left, top, width, height);
	XDestroyImage(image);
	XFlush(fDisplay);
}

void X11Window::Flush()
{
	fBackend->Flush();
}

void X11Window::GetPointer(float* x, float* y, uint32* buttons)
{
	Window root, child;
	int rootX, rootY, windowX = 0, windowY = 0;
	unsigned int mask = 0;
	XQueryPointer(fDisplay, fWindow, &root, &child, &rootX, &rootY, &windowX, &windowY, &mask);
	// Waiting for the reply can move events from the connection into Xlib's queue, where a thread
	// waiting on the connection would not notice them.
	fBackend->Wake();
	*x = windowX;
	*y = windowY;
	// X numbers the middle button 2 and the right one 3, while the result has the right button as
	// 0x02 and the middle as 0x04. Left and right together give 0x03.
	uint32 result = 0;
	if (mask & Button1Mask)
		result |= 0x01;
	if (mask & Button3Mask)
		result |= 0x02;
	if (mask & Button2Mask)
		result |= 0x04;
	*buttons = result;
}

void X11Window::SetCursor(const CursorShape& cursor)
{
	XDefineCursor(fDisplay, fWindow, fBackend->XCursorFor(cursor));
	XFlush(fDisplay);
}

} // namespace x11
} // namespace kit
