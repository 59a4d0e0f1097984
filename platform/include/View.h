/*
 * Declares the base class of everything that occupies an area of a window: a node in a tree of
 * views that receives events, has its own coordinate system and draws into it. Drawing methods
 * read a current state (colours, pen, font, origin, clipping), which the setters change and
 * PushState and PopState save and restore. Window events come in through the virtual hooks, and
 * Invalidate asks for a later Draw. Resizing rules are packed into one integer by the macros ahead
 * of the class.
 */
#ifndef _VIEW_H
#define _VIEW_H
#include <KitHeaderBegin.h>

#include <Font.h>
#include <GraphicsDefs.h>
#include <Handler.h>
#include <InterfaceDefs.h>
#include <Rect.h>
#include <Region.h>

class BBitmap;
class BCursor;
class BMessage;
class BPicture;
class BPolygon;
class BScrollBar;
class BScrollView;
class BShape;
class BWindow;

namespace kit {
class ViewData;
class WindowData;
} // namespace kit

// Mouse buttons.
enum {
	// One bit for each button, so several held at once combine: primary and tertiary together give
	// 0x05.
	B_PRIMARY_MOUSE_BUTTON = 0x01,
	B_SECONDARY_MOUSE_BUTTON = 0x02,
	B_TERTIARY_MOUSE_BUTTON = 0x04
};

// Transits given to MouseMoved.
enum { B_ENTERED_VIEW = 0, B_INSIDE_VIEW, B_EXITED_VIEW, B_OUTSIDE_VIEW };

// Options of SetViewBitmap.
enum { B_TILE_BITMAP_X = 0x00000001, B_TILE_BITMAP_Y = 0x00000002, B_TILE_BITMAP = 0x00000003 };

// View flags.
const uint32 B_FULL_UPDATE_ON_RESIZE = 0x80000000UL;
const uint32 _B_RESERVED1_ = 0x40000000UL;
// Each flag is a single bit above the low 16, so it cannot collide with a resizing mode, which
// stays within _RESIZE_MASK_.
const uint32 B_WILL_DRAW = 0x20000000UL;
const uint32 B_PULSE_NEEDED = 0x10000000UL;
const uint32 B_NAVIGABLE_JUMP = 0x08000000UL;
const uint32 B_FRAME_EVENTS = 0x04000000UL;
const uint32 B_NAVIGABLE = 0x02000000UL;
const uint32 B_SUBPIXEL_PRECISE = 0x01000000UL;
const uint32 B_DRAW_ON_CHILDREN = 0x00800000UL;
const uint32 B_INPUT_METHOD_AWARE = 0x00400000UL;
const uint32 B_SCROLL_VIEW_AWARE = 0x00200000UL;
const uint32 B_SUPPORTS_LAYOUT = 0x00100000UL;
const uint32 B_INVALIDATE_AFTER_LAYOUT = 0x00080000UL;

// Resizing modes: four 4-bit fields (top, left, bottom, right), each naming
// the parent edge (or centre) that the view's edge follows.
#define _RESIZE_MASK_ (0xffff)

// Edge numbers start at 1 so that 0 in a field can mean that no rule is given. They are plain
// numbers, not bits, and fit in four bits each.
const uint32 _VIEW_TOP_ = 1UL;
const uint32 _VIEW_LEFT_ = 2UL;
const uint32 _VIEW_BOTTOM_ = 3UL;
const uint32 _VIEW_RIGHT_ = 4UL;
const uint32 _VIEW_CENTER_ = 5UL;

// Packs the fields in the order top, left, bottom, right, highest first. B_FOLLOW_ALL_SIDES passes
// 1, 2, 3, 4 and yields 0x1234. Arguments are not masked, so a value above 15 would spill into the
// neighbouring field.
inline uint32 _rule_(uint32 r1, uint32 r2, uint32 r3, uint32 r4)
{
	return ((r1 << 12) | (r2 << 8) | (r3 << 4) | r4);
}

#define B_FOLLOW_NONE 0
#define B_FOLLOW_ALL_SIDES _rule_(_VIEW_TOP_, _VIEW_LEFT_, _VIEW_BOTTOM_, _VIEW_RIGHT_)
#define B_FOLLOW_ALL B_FOLLOW_ALL_SIDES

// Fills only the left and right fields (0x0202), so it can be ORed with a vertical mode: with
// B_FOLLOW_TOP (0x1010) it makes 0x1212. Both edges follow the parent's left edge, which keeps the
// width fixed.
#define B_FOLLOW_LEFT _rule_(0, _VIEW_LEFT_, 0, _VIEW_LEFT_)
#define B_FOLLOW_RIGHT _rule_(0, _VIEW_RIGHT_, 0, _VIEW_RIGHT_)
// Needed as its own constant because ORing two horizontal modes mixes edge numbers: B_FOLLOW_LEFT
// | B_FOLLOW_RIGHT is 0x0606, and 6 names no edge. Here each side follows its own parent edge
// (0x0204), so the width changes with the parent.
#define B_FOLLOW_LEFT_RIGHT _rule_(0, _VIEW_LEFT_, 0, _VIEW_RIGHT_)
#define B_FOLLOW_H_CENTER _rule_(0, _VIEW_CENTER_, 0, _VIEW_CENTER_)

#define B_FOLLOW_TOP _rule_(_VIEW_TOP_, 0, _VIEW_TOP_, 0)
#define B_FOLLOW_BOTTOM _rule_(_VIEW_BOTTOM_, 0, _VIEW_BOTTOM_, 0)
// The vertical equivalent, 0x1030: the height changes with the parent. ORed with
// B_FOLLOW_LEFT_RIGHT it gives 0x1234, the same as B_FOLLOW_ALL.
#define B_FOLLOW_TOP_BOTTOM _rule_(_VIEW_TOP_, 0, _VIEW_BOTTOM_, 0)
#define B_FOLLOW_V_CENTER _rule_(_VIEW_CENTER_, 0, _VIEW_CENTER_, 0)

class BView : public BHandler {
public:
	// The frame is in the parent's coordinates. The last two arguments share a type, so swapping
	// the mode and the flags still compiles.
	BView(BRect frame, const char* name, uint32 resizingMode, uint32 flags);
	// Frame, name, modes, colours, font and, from a deep archive, the children.
	BView(BMessage* archive);
	virtual ~BView();

	static BArchivable* Instantiate(BMessage* archive);
	virtual status_t Archive(BMessage* archive, bool deep = true) const;

	// Hooks.
	virtual void AttachedToWindow();
	// AttachedToWindow reaches a view before its children are attached; this hook comes after the
	// whole subtree is, so work that depends on the children belongs here.
	virtual void AllAttached();
	virtual void DetachedFromWindow();
	virtual void AllDetached();
	virtual void MessageReceived(BMessage* message);
	virtual void Draw(BRect updateRect);
	// Draw runs before the children paint and this runs after them, for a view with
	// B_DRAW_ON_CHILDREN set.
	virtual void DrawAfterChildren(BRect updateRect);
	virtual void MouseDown(BPoint where);
	virtual void MouseUp(BPoint where);
	// The transit is one of the B_ENTERED_VIEW group, and dragMessage is NULL when nothing is
	// being dragged.
	virtual void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage);
	// One key can produce several bytes of UTF-8, so compare numBytes before treating bytes[0] as
	// a whole character.
	virtual void KeyDown(const char* bytes, int32 numBytes);
	virtual void KeyUp(const char* bytes, int32 numBytes);
	// Sent only to views with B_PULSE_NEEDED set.
	virtual void Pulse();
	virtual void FrameMoved(BPoint newPosition);
	virtual void FrameResized(float newWidth, float newHeight);
	virtual void WindowActivated(bool active);
	virtual void TargetedByScrollView(BScrollView* scrollView);
	virtual void MakeFocus(bool focus = true);
	virtual void SetFlags(uint32 flags);
	virtual void SetResizingMode(uint32 mode);
	virtual void ScrollTo(BPoint where);
	// The mask picks which attributes of the font are taken over; the others stay as they are.
	virtual void SetFont(const BFont* font, uint32 mask = B_FONT_ALL);
	virtual void SetViewColor(rgb_color color);
	virtual void Show();
	// Calls to Hide nest: after two of them, two calls to Show are needed before the view appears.
	virtual void Hide();
	virtual void GetPreferredSize(float* width, float* height);
	virtual void ResizeToPreferred();

	// The view tree.
	void AddChild(BView* child, BView* before = NULL);
	// Detaches without deleting, so the caller is responsible for the child afterwards.
	bool RemoveChild(BView* child);
	bool RemoveSelf();
	int32 CountChildren() const;
	BView* ChildAt(int32 index) const;
	BView* NextSibling() const;
	BView* PreviousSibling() const;
	BView* Parent() const;
	BView* FindView(const char* name) const;
	BWindow* Window() const;

	// Geometry.
	BRect Bounds() const;
	// In the parent's coordinates, while Bounds uses the view's own. A view of 100 by 80 pixels at
	// (20, 10) has the frame (20, 10, 119, 89); scrolled to (0, 50), its bounds are (0, 50, 99,
	// 129) and the frame is unchanged.
	BRect Frame() const;
	BPoint LeftTop() const;
	void MoveBy(float dx, float dy);
	void MoveTo(BPoint where);
	void MoveTo(float x, float y);
	void ResizeBy(float dx, float dy);
	// Width and height are right minus left and bottom minus top, one less than the pixels
	// covered: ResizeTo(99, 49) gives 100 by 50 pixels.
	void ResizeTo(float width, float height);
	void ScrollBy(float dx, float dy);
	// Forwards to the virtual BPoint version, so overriding that one catches both forms. Such an
	// override hides this overload by name in the subclass.
	void ScrollTo(float x, float y) { ScrollTo(BPoint(x, y)); }
	BScrollBar* ScrollBar(orientation direction) const;

	uint32 ResizingMode() const;
	uint32 Flags() const;
	bool IsHidden() const;
	bool IsHidden(const BView* lookingFrom) const;
	bool IsFocus() const;
	// True while a print job draws the view.
	bool IsPrinting() const;

	// Each conversion has two forms: the pointer version changes its argument in place, the other
	// returns the result and leaves the argument alone.
	void ConvertToScreen(BPoint* point) const;
	BPoint ConvertToScreen(BPoint point) const;
	void ConvertFromScreen(BPoint* point) const;
	BPoint ConvertFromScreen(BPoint point) const;
	void ConvertToScreen(BRect* rect) const;
	BRect ConvertToScreen(BRect rect) const;
	void ConvertFromScreen(BRect* rect) const;
	BRect ConvertFromScreen(BRect rect) const;
	void ConvertToParent(BPoint* point) const;
	BPoint ConvertToParent(BPoint point) const;
	void ConvertFromParent(BPoint* point) const;
	BPoint ConvertFromParent(BPoint point) const;
	void ConvertToParent(BRect* rect) const;
	BRect ConvertToParent(BRect rect) const;
	void ConvertFromParent(BRect* rect) const;
	BRect ConvertFromParent(BRect rect) const;

	// Input.
	void GetMouse(BPoint* location, uint32* buttons, bool checkMessageQueue = true);
	status_t SetEventMask(uint32 mask, uint32 options = 0);
	uint32 EventMask();
	// Lasts only until the mouse buttons are released and is meant to be called from MouseDown;
	// SetEventMask stays in force until changed.
	status_t SetMouseEventMask(uint32 mask, uint32 options = 0);
	void SetViewCursor(const BCursor* cursor, bool sync = true);
	// Drags a copy of the message with a rectangle (view coordinates) or a
	// bitmap (which the view takes over; offset is the pointer's place in
	// it) following the pointer until the button is released; the view under
	// the pointer then gets the message, dropped. Replies go to replyTo, or
	// to this view.
	void DragMessage(BMessage* message, BRect dragRect, BHandler* replyTo = NULL);
	void DragMessage(BMessage* message, BBitmap* bitmap, BPoint offset, BHandler* replyTo = NULL);
	void DragMessage(BMessage* message, BBitmap* bitmap, drawing_mode dragMode, BPoint offset,
	                 BHandler* replyTo = NULL);

	// Updates.
	void Invalidate();
	void Invalidate(BRect rect);
	void Invalidate(const BRegion* region);
	// Waits until the drawing sent so far has been carried out, whereas Flush sends it off without
	// waiting.
	void Sync() const;
	void Flush() const;

	// Drawing state.
	void PushState();
	// Must match an earlier PushState; it brings back the drawing state saved there, including any
	// picture clipping.
	void PopState();
	void SetOrigin(BPoint origin);
	void SetOrigin(float x, float y);
	BPoint Origin() const;
	void SetScale(float scale);
	float Scale() const;

	void SetHighColor(rgb_color color);
	void SetHighColor(uchar red, uchar green, uchar blue, uchar alpha = 255);
	rgb_color HighColor() const;
	void SetLowColor(rgb_color color);
	void SetLowColor(uchar red, uchar green, uchar blue, uchar alpha = 255);
	rgb_color LowColor() const;
	void SetViewColor(uchar red, uchar green, uchar blue, uchar alpha = 255);
	rgb_color ViewColor() const;
	// followFlags takes the B_FOLLOW_ constants and options the B_TILE_BITMAP ones; with options
	// at 0 the bitmap is not repeated.
	void SetViewBitmap(const BBitmap* bitmap, uint32 followFlags = 0, uint32 options = 0);
	void ClearViewBitmap();

	void SetDrawingMode(drawing_mode mode);
	drawing_mode DrawingMode() const;
	void SetBlendingMode(source_alpha srcAlpha, alpha_function alphaFunc);
	void GetBlendingMode(source_alpha* srcAlpha, alpha_function* alphaFunc) const;
	void SetPenSize(float size);
	float PenSize() const;
	// The pen location is where StrokeLine(toPoint) starts and where DrawString begins when it is
	// given no location.
	void MovePenTo(BPoint point);
	void MovePenTo(float x, float y);
	void MovePenBy(float x, float y);
	BPoint PenLocation() const;
	void SetLineMode(cap_mode lineCap, join_mode lineJoin,
	                 float miterLimit = B_DEFAULT_MITER_LIMIT);
	join_mode LineJoinMode() const;
	cap_mode LineCapMode() const;
	float LineMiterLimit() const;

	void GetFont(BFont* font) const;
	void SetFontSize(float size);
	void ForceFontAliasing(bool enable);
	void GetFontHeight(font_height* height) const;
	void GetHeight(font_height* height) const { GetFontHeight(height); }
	float StringWidth(const char* string) const;
	float StringWidth(const char* string, int32 length) const;

	// Clipping.
	void ConstrainClippingRegion(BRegion* region);
	void GetClippingRegion(BRegion* region) const;
	// Later drawing reaches only the pixels the picture paints (drawn at
	// where, over the bounds the view has now), or only those it leaves
	// alone; within the clipping region, and part of the state PushState saves.
	void ClipToPicture(BPicture* picture, BPoint where = B_ORIGIN, bool sync = true);
	void ClipToInversePicture(BPicture* picture, BPoint where = B_ORIGIN, bool sync = true);

	// Drawing.
	void StrokeLine(BPoint toPoint, pattern p = B_SOLID_HIGH);
	void StrokeLine(BPoint start, BPoint end, pattern p = B_SOLID_HIGH);
	// Opens a batch that AddLine fills and EndLineArray draws. The count is the largest number of
	// lines the batch will hold, and each line brings its own colour.
	void BeginLineArray(int32 count);
	void AddLine(BPoint start, BPoint end, rgb_color color);
	void EndLineArray();

	void StrokeRect(BRect rect, pattern p = B_SOLID_HIGH);
	void FillRect(BRect rect, pattern p = B_SOLID_HIGH);
	void FillRegion(BRegion* region, pattern p = B_SOLID_HIGH);
	void InvertRect(BRect rect);
	void StrokeRoundRect(BRect rect, float xRadius, float yRadius, pattern p = B_SOLID_HIGH);
	void FillRoundRect(BRect rect, float xRadius, float yRadius, pattern p = B_SOLID_HIGH);
	void StrokeEllipse(BPoint center, float xRadius, float yRadius, pattern p = B_SOLID_HIGH);
	void StrokeEllipse(BRect rect, pattern p = B_SOLID_HIGH);
	void FillEllipse(BPoint center, float xRadius, float yRadius, pattern p = B_SOLID_HIGH);
	void FillEllipse(BRect rect, pattern p = B_SOLID_HIGH);
	// Angles are in degrees, and the second is a sweep, not an end: a start of 90 with an arc of
	// 45 runs from 90 to 135.
	void StrokeArc(BPoint center, float xRadius, float yRadius, float startAngle, float arcAngle,
	               pattern p = B_SOLID_HIGH);
	void StrokeArc(BRect rect, float startAngle, float arcAngle, pattern p = B_SOLID_HIGH);
	void FillArc(BPoint center, float xRadius, float yRadius, float startAngle, float arcAngle,
	             pattern p = B_SOLID_HIGH);
	void FillArc(BRect rect, float startAngle, float arcAngle, pattern p = B_SOLID_HIGH);
	void StrokeTriangle(BPoint p1, BPoint p2, BPoint p3, pattern p = B_SOLID_HIGH);
	void FillTriangle(BPoint p1, BPoint p2, BPoint p3, pattern p = B_SOLID_HIGH);
	// With closed true the last point is joined back to the first. FillPolygon has no such
	// argument because a filled outline is closed anyway.
	void StrokePolygon(const BPoint* points, int32 count, bool closed = true,
	                   pattern p = B_SOLID_HIGH);
	void StrokePolygon(const BPolygon* polygon, bool closed = true, pattern p = B_SOLID_HIGH);
	void FillPolygon(const BPoint* points, int32 count, pattern p = B_SOLID_HIGH);
	void FillPolygon(const BPolygon* polygon, pattern p = B_SOLID_HIGH);
	void StrokeShape(BShape* shape, pattern p = B_SOLID_HIGH);
	void FillShape(BShape* shape, pattern p = B_SOLID_HIGH);
	// A cubic Bézier curve from the first of four points to the last.
	void StrokeBezier(BPoint* controlPoints, pattern p = B_SOLID_HIGH);
	void FillBezier(BPoint* controlPoints, pattern p = B_SOLID_HIGH);

	void DrawString(const char* string, escapement_delta* delta = NULL);
	// The length is in bytes, so it must not cut a multi-byte UTF-8 character in two.
	void DrawString(const char* string, int32 length, escapement_delta* delta = NULL);
	void DrawString(const char* string, BPoint location, escapement_delta* delta = NULL);
	void DrawString(const char* string, int32 length, BPoint location,
	                escapement_delta* delta = NULL);
	// Takes a single byte, so a character outside ASCII has to go through DrawString.
	void DrawChar(char c);
	void DrawChar(char c, BPoint location);

	void DrawBitmap(const BBitmap* bitmap);
	void DrawBitmap(const BBitmap* bitmap, BPoint where);
	void DrawBitmap(const BBitmap* bitmap, BRect destination);
	// Draws the source part of the bitmap into the destination, scaling it when the two sizes
	// differ.
	void DrawBitmap(const BBitmap* bitmap, BRect source, BRect destination);
	// The Async forms may return before the bitmap has been read, so call Sync before changing or
	// deleting it.
	void DrawBitmapAsync(const BBitmap* bitmap);
	void DrawBitmapAsync(const BBitmap* bitmap, BPoint where);
	void DrawBitmapAsync(const BBitmap* bitmap, BRect destination);
	void DrawBitmapAsync(const BBitmap* bitmap, BRect source, BRect destination);

	void CopyBits(BRect source, BRect destination);

	// Pictures: while one is open, drawing is recorded into it, not done.
	void BeginPicture(BPicture* picture);
	// Keeps what the picture already holds and adds to it, while BeginPicture starts it afresh.
	// Both are ended by EndPicture, which returns the picture.
	void AppendToPicture(BPicture* picture);
	BPicture* EndPicture();
	void DrawPicture(const BPicture* picture);
	void DrawPicture(const BPicture* picture, BPoint where);
	void DrawPictureAsync(const BPicture* picture);
	void DrawPictureAsync(const BPicture* picture, BPoint where);

private:
	friend class BWindow;
	friend class BBitmap;
	friend class kit::ViewData;
	friend class kit::WindowData;

	// Not copyable: a copy would share fData and the same place in the view tree.
	BView(const BView&);
	BView& operator=(const BView&);

	kit::ViewData* fData;
};

#include <KitHeaderEnd.h>
#endif

// Programs of the platform's era use the whole kit after this header alone.
#ifndef _KIT_OUTER_LEVEL
#include <Be.h>
#endif
