/*
 * Simulates a display in memory, so that what windows ask for can be read back. Each window
 * records its requested geometry and style, and Blit() copies pixels from the backing store into a
 * private screen copy that ScreenPixel() reads. The backend holds the state shared by the windows:
 * screen size, clipboard, cursor and which window is active. Activation changes travel from the
 * backend through Inject() to the window's sink. Locks are taken in the order backend, window,
 * surface, so window methods release their own lock before calling the backend.
 */
#include "platform/display/headless/HeadlessBackend.h"

#include <AppDefs.h>
#include <Message.h>
#include <OS.h>
#include <Window.h>

#include <algorithm>
#include <string.h>

namespace kit {

namespace {

// Runs with the backend lock held and takes the window's lock inside Inject(), which also takes
// over the message.
void TellActivated(HeadlessWindow* window, bool active)
{
	BMessage* message = new BMessage(B_WINDOW_ACTIVATED);
	message->AddInt64("when", system_time());
	message->AddBool("active", active);
	window->Inject(message);
}

} // namespace

HeadlessWindow::HeadlessWindow(HeadlessBackend* backend, const WindowSpec& request,
                               std::shared_ptr<EventSink> sink)
    : fBackend(backend), fSpec(request), fSink(std::move(sink))
{
}

HeadlessWindow::~HeadlessWindow()
{
	// Must come before locking: Forget() may inject a last deactivation message, which needs fLock
	// and a sink that is still set. Once it returns, the backend no longer points here.
	fBackend->Forget(this);
	std::lock_guard<std::mutex> guard(fLock);
	fSink.reset();
}

void HeadlessWindow::Show()
{
	// Copied out under the lock, because Activate() comes back through Inject() and would deadlock
	// if fLock were still held.
	bool takesFocus;
	{
		std::lock_guard<std::mutex> guard(fLock);
		fShown = true;
		takesFocus = (fSpec.flags & B_AVOID_FOCUS) == 0;
	}
	if (takesFocus)
		fBackend->Activate(this);
}

void HeadlessWindow::Hide()
{
	{
		std::lock_guard<std::mutex> guard(fLock);
		fShown = false;
	}
	// Called after the block above has released fLock, since Forget() may inject a message into
	// this window.
	fBackend->Forget(this);
}

// Changes only the shown state; the active window stays the same and no message is sent.
void HeadlessWindow::Minimize(bool minimize)
{
	std::lock_guard<std::mutex> guard(fLock);
	fShown = !minimize;
}

void HeadlessWindow::Activate()
{
	fBackend->Activate(this);
}

void HeadlessWindow::MoveTo(int32 left, int32 top)
{
	std::lock_guard<std::mutex> guard(fLock);
	fSpec.left = left;
	fSpec.top = top;
}

// Records the request only. The screen copy keeps its size until SetBackingStore() brings a new
// surface.
void HeadlessWindow::ResizeTo(int32 width, int32 height)
{
	std::lock_guard<std::mutex> guard(fLock);
	fSpec.width = width;
	fSpec.height = height;
}

void HeadlessWindow::SetTitle(const char* title)
{
	std::lock_guard<std::mutex> guard(fLock);
	fSpec.title = title != NULL ? title : "";
}

void HeadlessWindow::SetStyle(uint32 look, uint32 feel, uint32 flags)
{
	std::lock_guard<std::mutex> guard(fLock);
	fSpec.look = look;
	fSpec.feel = feel;
	fSpec.flags = flags;
}

void HeadlessWindow::SetSizeLimits(int32, int32, int32, int32) {}

// A new surface starts with an all-zero screen copy, so ScreenPixel() answers 0 until something is
// blitted. A null surface stops blitting but leaves the last screen copy readable.
void HeadlessWindow::SetBackingStore(std::shared_ptr<Surface> surface)
{
	std::lock_guard<std::mutex> guard(fLock);
	fStore = std::move(surface);
	if (fStore) {
		fScreenWidth = fStore->Width();
		fScreenHeight = fStore->Height();
		fScreen.assign((size_t)fScreenWidth * fScreenHeight, 0);
	}
}

void HeadlessWindow::Blit(int32 left, int32 top, int32 right, int32 bottom)
{
	std::lock_guard<std::mutex> guard(fLock);
	if (!fStore)
		return;
	std::lock_guard<std::mutex> storeGuard(fStore->Mutex());
	// Finishes pending cairo drawing so that the bytes read below are current.
	cairo_surface_flush(fStore->Cairo());
	// Clips to the surface with inclusive edges. On a 100x50 surface, (-5, 10, 200, 60) becomes
	// (0, 10, 99, 49), which is 40 rows of 400 bytes. A rectangle wholly outside ends up inverted
	// and returns without being counted.
	left = std::max<int32>(left, 0);
	top = std::max<int32>(top, 0);
	right = std::min<int32>(right, fScreenWidth - 1);
	bottom = std::min<int32>(bottom, fScreenHeight - 1);
	if (right < left || bottom < top)
		return;
	const uint8* data = fStore->Data();
	int32 stride = fStore->Stride();
	for (int32 y = top; y <= bottom; y++) {
		// Copies row by row because the source advances by cairo's stride while the screen copy
		// has no padding; a pixel takes 4 bytes in both.
		memcpy(&fScreen[(size_t)y * fScreenWidth + left], data + (size_t)y * stride + left * 4,
		       (size_t)(right - left + 1) * 4);
	}
	fBlits++;
}

void HeadlessWindow::Flush() {}

void HeadlessWindow::GetPointer(float* x, float* y, uint32* buttons)
{
	std::lock_guard<std::mutex> guard(fLock);
	*x = fPointerX;
	*y = fPointerY;
	*buttons = fButtons;
}

void HeadlessWindow::SetCursor(const PointerShape& cursor)
{
	std::lock_guard<std::mutex> guard(fLock);
	fCursor = cursor;
}

PointerShape HeadlessWindow::Cursor()
{
	std::lock_guard<std::mutex> guard(fLock);
	return fCursor;
}

// Takes ownership of the message: the sink gets it, or it is deleted when there is no sink.
// Holding fLock during Deliver() makes the destructor wait, so the sink is not called after the
// window is gone.
void HeadlessWindow::Inject(BMessage* message)
{
	std::lock_guard<std::mutex> guard(fLock);
	if (fSink)
		fSink->Deliver(message);
	else
		delete message;
}

void HeadlessWindow::SetPointer(float x, float y, uint32 buttons)
{
	std::lock_guard<std::mutex> guard(fLock);
	fPointerX = x;
	fPointerY = y;
	fButtons = buttons;
}

uint32 HeadlessWindow::ScreenPixel(int32 x, int32 y)
{
	std::lock_guard<std::mutex> guard(fLock);
	if (x < 0 || y < 0 || x >= fScreenWidth || y >= fScreenHeight)
		return 0;
	// The top byte of an RGB24 pixel is unused, so it is masked off to give comparable values.
	return fScreen[(size_t)y * fScreenWidth + x] & 0xffffff;
}

WindowSpec HeadlessWindow::Request()
{
	std::lock_guard<std::mutex> guard(fLock);
	return fSpec;
}

bool HeadlessWindow::Shown()
{
	std::lock_guard<std::mutex> guard(fLock);
	return fShown;
}

int32 HeadlessWindow::BlitCount()
{
	std::lock_guard<std::mutex> guard(fLock);
	return fBlits;
}

std::unique_ptr<DisplayWindow> HeadlessBackend::CreateWindow(const WindowSpec& request,
                                                             std::shared_ptr<EventSink> sink)
{
	return std::make_unique<HeadlessWindow>(this, request, std::move(sink));
}

void HeadlessBackend::GetScreenSize(int32* width, int32* height)
{
	std::lock_guard<std::mutex> guard(fLock);
	*width = fScreenWidth;
	*height = fScreenHeight;
}

void HeadlessBackend::Beep()
{
	std::lock_guard<std::mutex> guard(fLock);
	fBeeps++;
}

void HeadlessBackend::MovePointer(int32 x, int32 y)
{
	std::lock_guard<std::mutex> guard(fLock);
	fPointer.Set(x, y);
}

BPoint HeadlessBackend::PointerPosition()
{
	std::lock_guard<std::mutex> guard(fLock);
	return fPointer;
}

void HeadlessBackend::SetCursor(const PointerShape& cursor)
{
	std::lock_guard<std::mutex> guard(fLock);
	fCursor = cursor;
}

void HeadlessBackend::SetCursorHidden(bool hidden)
{
	std::lock_guard<std::mutex> guard(fLock);
	fCursorHidden = hidden;
}

// Replaces the whole clipboard, so types missing from data disappear. If a type occurs twice, the
// later entry wins.
void HeadlessBackend::SetClipboard(const std::vector<std::pair<std::string, std::string>>& data)
{
	std::lock_guard<std::mutex> guard(fLock);
	fClipboard.clear();
	for (const auto& entry : data)
		fClipboard[entry.first] = entry.second;
	fClipboardElsewhere = false;
}

// Leaves *data untouched when the type is missing.
bool HeadlessBackend::GetClipboard(const std::string& type, std::string* data)
{
	std::lock_guard<std::mutex> guard(fLock);
	auto found = fClipboard.find(type);
	if (found == fClipboard.end())
		return false;
	*data = found->second;
	return true;
}

bool HeadlessBackend::ClipboardOwnedElsewhere()
{
	std::lock_guard<std::mutex> guard(fLock);
	return fClipboardElsewhere;
}

void HeadlessBackend::SetScreenSize(int32 width, int32 height)
{
	std::lock_guard<std::mutex> guard(fLock);
	fScreenWidth = width;
	fScreenHeight = height;
}

int32 HeadlessBackend::Beeps()
{
	std::lock_guard<std::mutex> guard(fLock);
	return fBeeps;
}

PointerShape HeadlessBackend::Cursor()
{
	std::lock_guard<std::mutex> guard(fLock);
	return fCursor;
}

void HeadlessBackend::SetClipboardFromElsewhere(const std::string& type, const std::string& data)
{
	std::lock_guard<std::mutex> guard(fLock);
	fClipboard.clear();
	fClipboard[type] = data;
	fClipboardElsewhere = true;
}

} // namespace kit

namespace kit {

// Activating the window that is already active sends nothing. Otherwise the old window hears false
// before the new one hears true. The lock is held throughout, so the old window cannot finish its
// destructor, which needs Forget(), while it is being told.
void HeadlessBackend::Activate(HeadlessWindow* window)
{
	std::lock_guard<std::mutex> guard(fLock);
	if (fActive == window)
		return;
	if (fActive != nullptr)
		TellActivated(fActive, false);
	fActive = window;
	TellActivated(window, true);
}

// Does nothing unless the window is the active one. No other window is activated in its place.
void HeadlessBackend::Forget(HeadlessWindow* window)
{
	std::lock_guard<std::mutex> guard(fLock);
	if (fActive != window)
		return;
	fActive = nullptr;
	TellActivated(window, false);
}

// The pointer is not owned and is valid only while that window exists.
HeadlessWindow* HeadlessBackend::ActiveWindow()
{
	std::lock_guard<std::mutex> guard(fLock);
	return fActive;
}

} // namespace kit
