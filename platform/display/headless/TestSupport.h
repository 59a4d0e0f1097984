// For tests: the off-screen display, input as the display would send it, and
// the pixels windows and bitmaps hold.
#ifndef KIT_TEST_SUPPORT_H
#define KIT_TEST_SUPPORT_H

#include <GraphicsDefs.h>
#include <OS.h>
#include <Point.h>
#include <View.h>

class BBitmap;
class BWindow;

namespace kit {

class HeadlessBackend;
class HeadlessWindow;

namespace test {

// Makes the process use the off-screen display (call before the first window).
void UseHeadless();
HeadlessBackend& Headless();
HeadlessWindow* NativeOf(BWindow* window);

// Input, queued on the window like the display's. Key messages carry the
// modifiers given; modifier keys are held and let go by SendModifiersChanged
// (which modifiers() then reports), and mouse and wheel messages carry the
// held modifiers unless they are named.
const int32 kHeldModifiers = -1;
void SendKeyDown(BWindow* window, const char* bytes, int32 key = 0, int32 modifiers = 0);
void SendKeyUp(BWindow* window, const char* bytes, int32 key = 0, int32 modifiers = 0);
void SendModifiersChanged(BWindow* window, int32 modifiers, int32 oldModifiers);
void SendMouseDown(BWindow* window, BPoint where, uint32 buttons = B_PRIMARY_MOUSE_BUTTON,
                   int32 clicks = 1, int32 modifiers = kHeldModifiers);
void SendMouseUp(BWindow* window, BPoint where, int32 modifiers = kHeldModifiers);
void SendMouseMoved(BWindow* window, BPoint where, uint32 buttons = 0,
                    int32 modifiers = kHeldModifiers);
void SendMouseExited(BWindow* window);
void SendWheel(BWindow* window, float dx, float dy, int32 modifiers = kHeldModifiers);
// The user resizing or moving the window, or clicking its close box.
void SendUserResize(BWindow* window, float width, float height);
void SendUserMove(BWindow* window, BPoint where);
void SendCloseBox(BWindow* window);
void SendActivated(BWindow* window, bool active);

// Waits until the window has handled everything queued before and the updates
// that caused; false when it
// did not within the timeout (for example because it does not run).
bool Sync(BWindow* window, bigtime_t timeout = 5000000);

// A pixel of the window's backing store (window coordinates), of what was
// blitted to the (off-screen) screen, or of a bitmap (alpha 255).
rgb_color PixelAt(BWindow* window, int32 x, int32 y);
rgb_color ScreenPixelAt(BWindow* window, int32 x, int32 y);
rgb_color PixelAt(const BBitmap* bitmap, int32 x, int32 y);

} // namespace test
} // namespace kit

#endif
