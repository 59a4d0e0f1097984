// The off-screen display: windows exist with their backing stores, nothing is
// shown. Tests drive it through TestSupport.h.
#ifndef KIT_HEADLESS_BACKEND_H
#define KIT_HEADLESS_BACKEND_H

#include "platform/display/Backend.h"

#include <Point.h>

#include <map>
#include <vector>

namespace kit {

class HeadlessBackend;

// A window without a screen. Its methods may be called from several threads, as each one that
// touches the recorded state locks fLock.
class HeadlessWindow : public DisplayWindow {
public:
	HeadlessWindow(HeadlessBackend* backend, const WindowSpec& request,
	               std::shared_ptr<EventSink> sink);
	~HeadlessWindow() override;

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
	void SetCursor(const PointerShape& cursor) override;

	// Test access.
	void Inject(BMessage* message);
	void SetPointer(float x, float y, uint32 buttons);
	// What has been blitted (0x00RRGGBB), or 0 outside the window.
	uint32 ScreenPixel(int32 x, int32 y);
	WindowSpec Request();
	PointerShape Cursor();
	bool Shown();
	int32 BlitCount();

private:
	friend class HeadlessBackend;

	// Not owned. The destructor still calls it, so the backend must outlive its windows.
	HeadlessBackend* fBackend;
	// Guards the fields below. It is not recursive, and is never held while calling the backend,
	// which locks itself first and then the window.
	std::mutex fLock;
	WindowSpec fSpec;
	std::shared_ptr<EventSink> fSink;
	std::shared_ptr<Surface> fStore;
	// The blitted pixels, row after row without padding: pixel (x, y) is at y * fScreenWidth + x.
	std::vector<uint32> fScreen;
	// Size of fScreen, taken from the last non-null surface; it can differ from the size in fSpec
	// after ResizeTo().
	int32 fScreenWidth = 0;
	int32 fScreenHeight = 0;
	bool fShown = false;
	PointerShape fCursor;
	// Counts only blits that copied at least one pixel.
	int32 fBlits = 0;
	// Stays at -1 until SetPointer() is called; the backend's MovePointer() does not change it.
	float fPointerX = -1;
	float fPointerY = -1;
	uint32 fButtons = 0;
};

class HeadlessBackend : public DisplayBackend {
public:
	std::unique_ptr<DisplayWindow> CreateWindow(const WindowSpec& request,
	                                            std::shared_ptr<EventSink> sink) override;
	void GetScreenSize(int32* width, int32* height) override;
	void Beep() override;
	void MovePointer(int32 x, int32 y) override;
	void SetCursor(const PointerShape& cursor) override;
	void SetCursorHidden(bool hidden) override;
	void SetClipboard(const std::vector<std::pair<std::string, std::string>>& data) override;
	bool GetClipboard(const std::string& type, std::string* data) override;
	bool ClipboardOwnedElsewhere() override;

	// Test access.
	void SetScreenSize(int32 width, int32 height);
	int32 Beeps();
	BPoint PointerPosition();
	PointerShape Cursor();
	// As another program taking the clipboard would.
	void SetClipboardFromElsewhere(const std::string& type, const std::string& data);

	// The active window: shown or activated last; the one before is told.
	void Activate(HeadlessWindow* window);
	// Called when a window is hidden or destroyed, so that fActive does not dangle.
	void Forget(HeadlessWindow* window);
	HeadlessWindow* ActiveWindow();

private:
	// Not owned; null when no window is active.
	HeadlessWindow* fActive = nullptr;
	std::mutex fLock;
	int32 fScreenWidth = 1920;
	int32 fScreenHeight = 1080;
	int32 fBeeps = 0;
	BPoint fPointer;
	// The application-wide cursor, kept apart from the cursor each window records.
	PointerShape fCursor;
	bool fCursorHidden = false;
	// Bytes by MIME type.
	std::map<std::string, std::string> fClipboard;
	// True after SetClipboardFromElsewhere(), until the next SetClipboard().
	bool fClipboardElsewhere = false;
};

} // namespace kit

#endif
