/*
 * Declares the window class of the kit together with the types, looks, feels and flags that
 * describe a window. A window is also a looper, so messages reach it through DispatchMessage(),
 * which runs ahead of the MessageReceived() of the target handler, and subclasses change behaviour
 * by overriding the virtual hooks. State sits behind one pointer to a type that is only named
 * here, so its fields can change without touching this header.
 */
#ifndef _WINDOW_H
#define _WINDOW_H
#include <KitHeaderBegin.h>

#include <GraphicsDefs.h>
#include <InterfaceDefs.h>
#include <Looper.h>
#include <Rect.h>

class BButton;
class BMenuBar;
class BMessage;
class BMessageRunner;
class BView;
class BBitmap;

namespace kit {
// Must be declared before the class, because a friend declaration with a qualified name needs an
// earlier declaration to refer to.
class WindowData;
}

// Titled, modal, document and bordered share their numbers (1, 3, 11, 20) with the matching looks,
// but B_FLOATING_WINDOW is 21 while its look is 7. A type therefore can't be cast to a look.
enum window_type {
	B_UNTYPED_WINDOW = 0,
	B_TITLED_WINDOW = 1,
	B_MODAL_WINDOW = 3,
	B_DOCUMENT_WINDOW = 11,
	B_BORDERED_WINDOW = 20,
	B_FLOATING_WINDOW = 21
};

enum window_look {
	B_BORDERED_WINDOW_LOOK = 20,
	B_NO_BORDER_WINDOW_LOOK = 19,
	B_TITLED_WINDOW_LOOK = 1,
	B_DOCUMENT_WINDOW_LOOK = 11,
	B_MODAL_WINDOW_LOOK = 3,
	B_FLOATING_WINDOW_LOOK = 7
};

enum window_feel {
	B_NORMAL_WINDOW_FEEL = 0,
	B_MODAL_SUBSET_WINDOW_FEEL = 2,
	B_MODAL_APP_WINDOW_FEEL = 1,
	B_MODAL_ALL_WINDOW_FEEL = 3,
	B_FLOATING_SUBSET_WINDOW_FEEL = 5,
	B_FLOATING_APP_WINDOW_FEEL = 4,
	B_FLOATING_ALL_WINDOW_FEEL = 6
};

enum window_alignment { B_BYTE_ALIGNMENT = 0, B_PIXEL_ALIGNMENT = 1 };

// Window flags.
enum {
	// Each flag is a single bit, so flags combine with "|". The three resize flags are separate
	// bits: B_NOT_H_RESIZABLE | B_NOT_V_RESIZABLE gives 0x0C, which a test for B_NOT_RESIZABLE
	// (0x02) does not see.
	B_NOT_MOVABLE = 0x00000001,
	B_NOT_CLOSABLE = 0x00000020,
	B_NOT_ZOOMABLE = 0x00000040,
	B_NOT_MINIMIZABLE = 0x00004000,
	B_NOT_RESIZABLE = 0x00000002,
	B_NOT_H_RESIZABLE = 0x00000004,
	B_NOT_V_RESIZABLE = 0x00000008,
	B_AVOID_FRONT = 0x00000080,
	B_AVOID_FOCUS = 0x00002000,
	B_WILL_ACCEPT_FIRST_CLICK = 0x00000010,
	B_OUTLINE_RESIZE = 0x00001000,
	B_NO_WORKSPACE_ACTIVATION = 0x00000100,
	B_NOT_ANCHORED_ON_ACTIVATE = 0x00020000,
	B_ASYNCHRONOUS_CONTROLS = 0x00080000,
	B_QUIT_ON_WINDOW_CLOSE = 0x00100000,
	B_SAME_POSITION_IN_ALL_WORKSPACES = 0x00200000,
	B_AUTO_UPDATE_SIZE_LIMITS = 0x00400000,
	B_CLOSE_ON_ESCAPE = 0x00800000,
	B_NO_SERVER_SIDE_WINDOW_MODIFIERS = 0x00000200
};

// A workspace argument is a 32-bit mask. Zero has no bit set and so can stand for the current
// workspace, while 0xffffffff sets all the bits.
#define B_CURRENT_WORKSPACE 0
#define B_ALL_WORKSPACES 0xffffffff

class BWindow : public BLooper {
public:
	BWindow(BRect frame, const char* title, window_type type, uint32 flags,
	        uint32 workspace = B_CURRENT_WORKSPACE);
	BWindow(BRect frame, const char* title, window_look look, window_feel feel, uint32 flags,
	        uint32 workspace = B_CURRENT_WORKSPACE);
	virtual ~BWindow();

	virtual void Quit();
	// Goes straight to the virtual Quit(), so a subclass's Quit() runs, but QuitRequested() is not
	// asked first.
	void Close() { Quit(); }

	void AddChild(BView* child, BView* before = NULL);
	bool RemoveChild(BView* child);
	int32 CountChildren() const;
	BView* ChildAt(int32 index) const;

	// An override can consume a message by not passing it on to the base class, as BAlert does
	// with the keys that answer it.
	virtual void DispatchMessage(BMessage* message, BHandler* handler);
	virtual void MessageReceived(BMessage* message);
	virtual void FrameMoved(BPoint newPosition);
	virtual void WorkspacesChanged(uint32 oldWorkspaces, uint32 newWorkspaces);
	virtual void WorkspaceActivated(int32 workspace, bool state);
	virtual void FrameResized(float newWidth, float newHeight);
	virtual void Minimize(bool minimize);
	virtual void Zoom(BPoint origin, float width, float height);
	// Not virtual, unlike the overload above. A subclass that declares either Zoom() hides the
	// other one from calls made through the subclass.
	void Zoom();
	void SetZoomLimits(float maxWidth, float maxHeight);
	virtual void ScreenChanged(BRect screenSize, color_space depth);

	void SetPulseRate(bigtime_t rate);
	bigtime_t PulseRate() const;

	void AddShortcut(uint32 key, uint32 modifiers, BMessage* message);
	void AddShortcut(uint32 key, uint32 modifiers, BMessage* message, BHandler* target);
	bool HasShortcut(uint32 key, uint32 modifiers);
	void RemoveShortcut(uint32 key, uint32 modifiers);

	void SetDefaultButton(BButton* button);
	BButton* DefaultButton() const;

	virtual void MenusBeginning();
	virtual void MenusEnded();

	bool NeedsUpdate() const;
	void UpdateIfNeeded();

	BView* FindView(const char* viewName) const;
	BView* FindView(BPoint point) const;
	BView* CurrentFocus() const;
	BView* LastMouseMovedView() const;

	void Activate(bool active = true);
	virtual void WindowActivated(bool active);

	void ConvertToScreen(BPoint* point) const;
	BPoint ConvertToScreen(BPoint point) const;
	void ConvertFromScreen(BPoint* point) const;
	BPoint ConvertFromScreen(BPoint point) const;
	void ConvertToScreen(BRect* rect) const;
	BRect ConvertToScreen(BRect rect) const;
	void ConvertFromScreen(BRect* rect) const;
	BRect ConvertFromScreen(BRect rect) const;

	void MoveBy(float dx, float dy);
	void MoveTo(BPoint point);
	void MoveTo(float x, float y);
	void ResizeBy(float dx, float dy);
	void ResizeTo(float width, float height);
	void CenterOnScreen();

	virtual void Show();
	virtual void Hide();
	bool IsHidden() const;
	bool IsMinimized() const;

	void Flush() const;
	void Sync() const;

	status_t SendBehind(const BWindow* window);

	void DisableUpdates();
	void EnableUpdates();
	void BeginViewTransaction();
	void EndViewTransaction();

	BRect Bounds() const;
	BRect Frame() const;
	const char* Title() const;
	void SetTitle(const char* title);
	bool IsFront() const;
	bool IsActive() const;

	void SetKeyMenuBar(BMenuBar* bar);
	BMenuBar* KeyMenuBar() const;

	void SetSizeLimits(float minWidth, float maxWidth, float minHeight, float maxHeight);
	void GetSizeLimits(float* minWidth, float* maxWidth, float* minHeight, float* maxHeight) const;

	uint32 Workspaces() const;
	void SetWorkspaces(uint32 workspaces);

	status_t AddToSubset(BWindow* window);
	status_t RemoveFromSubset(BWindow* window);

	status_t SetType(window_type type);
	window_type Type() const;
	status_t SetLook(window_look look);
	window_look Look() const;
	status_t SetFeel(window_feel feel);
	window_feel Feel() const;
	status_t SetFlags(uint32 flags);
	uint32 Flags() const;
	bool IsModal() const;
	bool IsFloating() const;

	// Returning false keeps the window open. BAlert does this until one of its buttons has been
	// chosen.
	virtual bool QuitRequested();
	virtual thread_id Run();

private:
	friend class BView;
	// BBitmap needs friendship to reach the private constructor that makes an off-screen window.
	friend class BBitmap;
	friend class kit::WindowData;

	// An off-screen window that draws into a bitmap (see BBitmap).
	BWindow(BBitmap* bitmap, BRect bounds);
	// Copying is private because a memberwise copy would leave two windows pointing at the same
	// fData.
	BWindow(const BWindow&);
	BWindow& operator=(const BWindow&);

	void _Init(BRect frame, const char* title, window_look look, window_feel feel, uint32 flags,
	           uint32 workspace);
	void _KeyDown(BMessage* message);
	void _Navigate(bool forward);
	void _Mouse(BMessage* message);
	void _Pulse();
	void _FrameEvents();
	void _Resized(BMessage* message);
	void _ApplySize(float width, float height);
	void _InvalidateAll();

	kit::WindowData* fData;
};

#include <KitHeaderEnd.h>
#endif

// Programs of the platform's era use the whole kit after this header alone.
#ifndef _KIT_OUTER_LEVEL
#include <Be.h>
#endif
