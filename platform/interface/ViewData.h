// What a BView keeps: its place in the tree, geometry, drawing state and input
// state, and the geometry helpers shared by the window and the drawing code.
#ifndef KIT_VIEW_DATA_H
#define KIT_VIEW_DATA_H

#include <Bitmap.h>
#include <Font.h>
#include <GraphicsDefs.h>
#include <Region.h>
#include <View.h>

#include <cairo.h>

#include <memory>
#include <vector>

class BCursor;

namespace kit {

class PictureData;
class WindowData;

// What ClipToPicture keeps drawing out of: an A8 mask, 255 where drawing is
// kept out, over a rectangle of view pixels, and whether it keeps drawing out
// of everything outside that rectangle too.
struct PictureClip {
	PictureClip(cairo_surface_t* mask, clipping_rect rect, bool outsideKept)
	    : mask(mask), rect(rect), outsideKept(outsideKept)
	{
	}
	~PictureClip() { cairo_surface_destroy(mask); }
	PictureClip(const PictureClip&) = delete;
	PictureClip& operator=(const PictureClip&) = delete;

	cairo_surface_t* mask;
	clipping_rect rect;
	bool outsideKept;
};

struct DrawState {
	rgb_color high = {0, 0, 0, 255};
	rgb_color low = {255, 255, 255, 255};
	drawing_mode mode = B_OP_COPY;
	source_alpha sourceAlpha = B_PIXEL_ALPHA;
	alpha_function alphaFunction = B_ALPHA_OVERLAY;
	float penSize = 1.0f;
	BPoint pen;
	BPoint origin;
	float scale = 1.0f;
	cap_mode cap = B_BUTT_CAP;
	join_mode join = B_MITER_JOIN;
	float miterLimit = B_DEFAULT_MITER_LIMIT;
	BFont font;
	bool fontAliasing = false;
	bool clipped = false;
	BRegion clip; // in view coordinates
	std::shared_ptr<const PictureClip> pictureClip;
};

struct LineArrayEntry {
	BPoint start;
	BPoint end;
	rgb_color color;
};

class ViewData {
public:
	explicit ViewData(BView* view) : view(view) {}

	static ViewData* Of(const BView* view) { return view->fData; }

	// The owning window's data (on-screen or a bitmap's), or null.
	WindowData* Owner() const;
	// Offset from this view's coordinates to the window's.
	BPoint WindowOffset() const;
	// The view's bounds in window coordinates, clipped by every ancestor.
	void ChainClip(BRegion* region) const;
	// Cuts out of a region (window coordinates) the shown later siblings of
	// the view and of its ancestors, which lie in front of it.
	void ExcludeFront(BRegion* region) const;
	// What drawing may touch: the chain clip less what lies in front and the
	// children (unless B_DRAW_ON_CHILDREN), empty while the view or the
	// window is hidden.
	const BRegion& Visible();
	bool HiddenInTree() const;
	// The picture being recorded (the innermost open one), or null.
	PictureData* Recording() const;

	BView* view;
	BView* parent = nullptr;
	std::vector<BView*> children;
	BWindow* window = nullptr;

	BRect frame;   // in the parent's coordinates
	BPoint scroll; // left-top of the bounds
	uint32 resizingMode = 0;
	uint32 flags = 0;
	int32 hideLevel = 0;

	rgb_color viewColor = {255, 255, 255, 255};
	std::unique_ptr<BBitmap> viewBitmap; // a copy, drawn behind Draw
	uint32 viewBitmapOptions = 0;
	DrawState state;
	std::vector<DrawState> stateStack;
	bool inLineArray = false;
	std::vector<LineArrayEntry> lineArray;
	std::vector<BPicture*> pictures; // open pictures, innermost last

	uint32 eventMask = 0;
	uint32 eventOptions = 0;
	uint32 mouseMask = 0; // until the next mouse up
	uint32 mouseOptions = 0;
	bool mouseInside = false;
	const BCursor* cursor = nullptr;
	BScrollBar* horizontalBar = nullptr;
	BScrollBar* verticalBar = nullptr;

private:
	uint32 fVisibleGeometry = 0;
	BRegion fVisible;
};

// The pixel a coordinate falls in, and the pixel rectangle (inclusive)
// covered by a rectangle in window coordinates.
int32 PixelOf(double coordinate);
clipping_rect PixelRect(BRect rect);
BRect ToBRect(const clipping_rect& rect);

// A colour as archives keep it (one int32), and back.
int32 PackColor(rgb_color color);
rgb_color UnpackColor(int32 packed);

// Walks the tree below a view (pre-order, the view itself first).
template <typename Function>
void ForEachView(BView* view, Function function)
{
	function(view);
	ViewData* data = ViewData::Of(view);
	for (size_t i = 0; i < data->children.size(); i++)
		ForEachView(data->children[i], function);
}

// Hooks for classes of other parts of the kit.
struct InterfaceHooks {
	// Command+key for the key menu bar: true when a menu item took it.
	bool (*menuShortcut)(BMenuBar* bar, uint32 key, uint32 modifiers) = nullptr;
	// The window's default button changed.
	void (*defaultButtonChanged)(BButton* button, bool isDefault) = nullptr;
	// Scrolling by a wheel event; true when handled.
	bool (*wheelScroll)(BView* view, BMessage* message) = nullptr;
	// A view's bounds moved (ScrollTo); scroll bars follow.
	void (*scrolled)(BView* view, BPoint where) = nullptr;
};
InterfaceHooks& Hooks();

void SetScrollBar(BView* view, orientation direction, BScrollBar* bar);

} // namespace kit

#endif
