#ifndef VORN_EDITOR_BMAP_VIEW_H
#define VORN_EDITOR_BMAP_VIEW_H

#include "core/WinStats.h"

#include <Font.h>
#include <GraphicsDefs.h>
#include <OS.h>
#include <Point.h>
#include <Region.h>
#include <View.h>

#include <atomic>
#include <string>

class BMessage;
class BSBar;
class Buff;
class EditorWindow;
class SMap;
class ViewBase;

// The view in which a window shows its document. It keeps its own scroll
// position and is painted by a render thread of its own, which waits on the
// window's render port for the document's notices, resize and scroll
// requests, folds whatever is waiting into one pass, renders what is needed
// into an off-screen surface and copies it to the screen. Keys and clicks
// become messages to the document; the caret is drawn by inverting pixels.
class BMapView : public BView {
public:
	BMapView(EditorWindow* window, Buff* document, BRect frame, const char* name,
	         BSBar* verticalBar, BSBar* horizontalBar, port_id port);
	virtual ~BMapView();

	virtual void Draw(BRect updateRect);
	virtual void MouseDown(BPoint where);
	virtual void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage);
	virtual void KeyDown(const char* bytes, int32 numBytes);
	virtual void Pulse();
	virtual void FrameResized(float width, float height);
	// The context menu at a screen point.
	virtual void DoRightMenu(BPoint where);

	void ChangeBuff(Buff* document);
	void ChangeCursor(long slot);
	void CleanScrollers();
	void MyScrollTo(long position);
	void MyScrollTo(float x, float y);
	void FlickTo(float x, float y);
	void SeekScrollBar();
	void SeekCursor();
	// Gives the view another text font and recomputes its layout.
	void SetTextFont(const BFont* font);
	void SetColorSpace(color_space space);

	// The render thread's entry; its argument is the view.
	static int32 DrawThread(void* view);
	void Scribble(int32 flags, int32 mode, long lo, long hi, bool follow);
	void MyDraw();
	SMap* PrepareBlit(BRect r, BRect* source);
	void PrepareFrame();
	bool DrawDirect();
	void ShiftPixels();

	// Input.
	void DoKeyDown(const char* bytes, int32 key, int32 modifiers);
	bool HasSelection();
	void SeekMouse();

	// The caret.
	void PlaceCursor();
	void DrawCursor();
	void HideCursor();
	void HalfCursor(BRect r);

	EditorWindow* window;
	WinStats* stats;
	int32 trackingSlot;
	float lh, fh;
	Buff* document;
	BSBar* vertical;
	BSBar* horizontal;
	BFont font;
	color_space space;
	ViewBase* layout;
	BPoint targetScroll;
	BPoint flickScroll;
	BRect bounds;
	BPoint scroll;
	float width;
	int32 lastTrackedLine;
	BRegion update;
	bool idle;
	float pulseRate;
	SMap* surface;
	int32 surfaceWidth, surfaceHeight;
	int32 surfaceAge;
	bool scrollersStale;
	int32 reportedColumn, reportedLine;
	BPoint drawScroll;

	int32 previousShift;
	int32 mouseTracking;
	int32 mouseButtons;
	BPoint lastMouse;
	BPoint caretPlace;
	BPoint caretDrawn;
	int32 blink;

	// Render passes finished, when the last one ended, and whether the render
	// thread waits on an empty port: what tests and benchmarks wait for.
	std::atomic<int32> passes;
	std::atomic<bigtime_t> passEnded;
	std::atomic<bool> waiting;

private:
	int32 RenderLoop();
	float ViewHeight() const { return bounds.bottom - bounds.top; }
	long CursorSlot() const;
	// The cursor slot read under the window's lock, for the render thread.
	long LockedCursorSlot();
	// Targets the layout on this view with its font.
	void TargetSelf();
	// The located point of the cursor slot's position.
	void LocateCursor(float* x, float* y);
	void Redraw();
	void Post(BMessage* message, bool toWindow);
	// Takes the next key-down of a typing burst from the window's queue.
	bool TakeWaitingKey(std::string* bytes, int32* key, int32* modifiers);
	BMessage* SetPlace(long position, int32 code);
	void BlinkStep();
};

#endif
