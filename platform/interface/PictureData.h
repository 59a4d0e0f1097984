// What a BPicture records: a list of drawing instructions with their
// arguments, replayed through a view's drawing calls.
#ifndef KIT_PICTURE_DATA_H
#define KIT_PICTURE_DATA_H

#include <Font.h>
#include <GraphicsDefs.h>
#include <InterfaceDefs.h>
#include <Picture.h>
#include <Point.h>
#include <Rect.h>

#include <string>
#include <vector>

class BBitmap;
class BFont;
class BRegion;
class BShape;
class BView;

namespace kit {

struct PictureOp {
	enum Kind : uint8 {
		kHighColor,
		kLowColor,
		kPenSize,
		kDrawingMode,
		kFontSize,
		kMovePenTo,
		kStrokeLine,
		kStrokeRect,
		kFillRect,
		kStrokeRoundRect,
		kFillRoundRect,
		kStrokeEllipse,
		kFillEllipse,
		kStrokeArc,
		kFillArc,
		kStrokeTriangle,
		kFillTriangle,
		kDrawString,
		kStrokePolygon,
		kFillPolygon,
		kDrawBitmap,
		kStrokeShape,
		kFillShape,
		kPattern,
		kOrigin,
		kScale,
		kLineMode,
		kBlendingMode,
		kFont,
		kClipToPicture,
		kClipRegion,
		kKindCount
	};

	Kind kind;
	float v[6];
	rgb_color color;
	std::string text;
};

class PictureData {
public:
	static PictureData* Of(const BPicture* picture) { return picture->fData; }

	// Recording (the view draws and also appends here).
	void Add(const PictureOp& op);
	void SetHighColor(rgb_color color);
	void SetLowColor(rgb_color color);
	void SetPenSize(float size);
	void SetDrawingMode(drawing_mode mode);
	void SetFontSize(float size);
	void MovePenTo(BPoint point);
	void StrokeLine(BPoint start, BPoint end);
	void Rect(PictureOp::Kind kind, BRect rect);
	void RoundRect(PictureOp::Kind kind, BRect rect, float xRadius, float yRadius);
	void Arc(PictureOp::Kind kind, BRect rect, float start, float span);
	void Triangle(PictureOp::Kind kind, BPoint a, BPoint b, BPoint c);
	// v[2], v[3] hold the delta's nonspace and space widths, v[4] whether there is one.
	void DrawString(const char* text, int32 length, BPoint where,
	                const escapement_delta* delta = nullptr);
	// The points go into the op's text; v[0] tells whether it is closed.
	void Polygon(PictureOp::Kind kind, const BPoint* points, int32 count, bool closed);
	// The source pixels go into the op's text (width, height, then B_RGBA32
	// rows); v[0..3] is the destination.
	void DrawBitmap(const BBitmap* bitmap, BRect source, BRect destination);
	// The path, moved by offset, goes into the op's text: per run a kind
	// (0 move, 1 lines, 2 curves, 3 close), a point count and the points.
	// Replayed it is drawn from the origin, whatever the pen.
	void Shape(PictureOp::Kind kind, BShape* shape, BPoint offset = BPoint(0, 0));
	// The pattern of the drawing calls that follow (the 8 bytes in the text).
	void SetPattern(const pattern& p);
	void SetOrigin(BPoint origin);
	void SetScale(float scale);
	void SetLineMode(cap_mode cap, join_mode join, float miterLimit);
	void SetBlendingMode(source_alpha sourceAlpha, alpha_function alphaFunction);
	// Family and style in the text (with a nul between); v[0..5] the size,
	// shear, rotation, false bold width, face and flags; the colour's red and
	// green the spacing and the encoding.
	void SetFont(const BFont& font);
	// The picture's flattened form in the text; v[0], v[1] where, v[2] inverse.
	void ClipToPicture(const PictureData& picture, BPoint where, bool inverse);
	// The region's rectangles (clipping_rect) in the text; v[0] is 0 for none.
	void ClipRegion(const BRegion* region);

	// Replays the instructions into view, in view coordinates shifted by offset.
	void Play(BView* view, BPoint offset = BPoint(0, 0)) const;

	bool IsEmpty() const { return fOps.empty(); }
	int32 CountOps() const { return (int32)fOps.size(); }
	void Clear();

	// Flattened form: a 4-byte count, then per op its kind, six floats, the
	// colour and a length-prefixed string.
	const std::string& Flat() const;
	status_t Unflatten(const char* data, size_t size);

private:
	status_t _Unflatten(const char* data, size_t size, int32 depth);

	std::vector<PictureOp> fOps;
	mutable std::string fFlat;
	mutable bool fFlatValid = false;
};

} // namespace kit

#endif
