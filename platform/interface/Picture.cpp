/*
 * Records drawing calls as a list of ops, replays them into a BView, and turns the list into flat
 * bytes and back. The recording methods pack their arguments into an op's float slots, colour and
 * text, and hand it to Add; Play unpacks the same slots, so the two sides must change together.
 * Flat caches its bytes until the op list changes, and _Unflatten checks incoming bytes with the
 * helpers that playback uses. BPicture owns one PictureData and adds copying, archiving and stream
 * transfer on top of it.
 */
#include <Picture.h>

#include <Bitmap.h>
#include <DataIO.h>
#include <Font.h>
#include <Message.h>
#include <Region.h>
#include <Shape.h>
#include <View.h>

#include "platform/interface/PictureData.h"
#include "platform/interface/ViewData.h"

#include <math.h>
#include <string.h>

#include <algorithm>

namespace kit {

// Recording goes through here, so the cached flat bytes are marked stale with the append. Code
// that changes fOps directly must clear the flag too, or Flat returns the old picture.
void PictureData::Add(const PictureOp& op)
{
	fOps.push_back(op);
	fFlatValid = false;
}

namespace {

// Slots a kind does not use stay zero and the colour stays opaque black. Flat writes them for
// every op, so they must hold defined values.
PictureOp MakeOp(PictureOp::Kind kind, float a = 0, float b = 0, float c = 0, float d = 0,
                 float e = 0, float f = 0)
{
	PictureOp op;
	op.kind = kind;
	op.v[0] = a;
	op.v[1] = b;
	op.v[2] = c;
	op.v[3] = d;
	op.v[4] = e;
	op.v[5] = f;
	op.color = rgb_color{0, 0, 0, 255};
	return op;
}

// Copies the raw memory of the value, so the output has this machine's byte order and struct
// layout.
void PutBytes(std::string* out, const void* data, size_t size)
{
	out->append((const char*)data, size);
}

// A bounds-checked cursor over bytes it does not own; the buffer must outlive it. A failed Get
// copies nothing and leaves the offset where it was.
class Reader {
public:
	Reader(const char* data, size_t size) : fData(data), fSize(size) {}
	bool Get(void* out, size_t size)
	{
		// fOffset never passes fSize, so the subtraction cannot wrap, whereas fOffset + size could
		// for a huge size.
		if (size > fSize - fOffset)
			return false;
		memcpy(out, fData + fOffset, size);
		fOffset += size;
		return true;
	}

private:
	const char* fData;
	size_t fSize;
	size_t fOffset = 0;
};

} // namespace

void PictureData::SetHighColor(rgb_color color)
{
	PictureOp op = MakeOp(PictureOp::kHighColor);
	op.color = color;
	Add(op);
}

void PictureData::SetLowColor(rgb_color color)
{
	PictureOp op = MakeOp(PictureOp::kLowColor);
	op.color = color;
	Add(op);
}

void PictureData::SetPenSize(float size)
{
	Add(MakeOp(PictureOp::kPenSize, size));
}

void PictureData::SetDrawingMode(drawing_mode mode)
{
	// Enums travel as floats like the other operands; Play casts them back through int32.
	Add(MakeOp(PictureOp::kDrawingMode, (float)mode));
}

void PictureData::SetFontSize(float size)
{
	Add(MakeOp(PictureOp::kFontSize, size));
}

void PictureData::MovePenTo(BPoint point)
{
	Add(MakeOp(PictureOp::kMovePenTo, point.x, point.y));
}

void PictureData::StrokeLine(BPoint start, BPoint end)
{
	Add(MakeOp(PictureOp::kStrokeLine, start.x, start.y, end.x, end.y));
}

// The four edges fill v[0] to v[3], which Play reads back as the corner points p0 and p1 of its
// rect.
void PictureData::Rect(PictureOp::Kind kind, BRect rect)
{
	Add(MakeOp(kind, rect.left, rect.top, rect.right, rect.bottom));
}

// Same edge layout as Rect, with the radii in v[4] and v[5]. Arc puts its start and span in those
// two slots.
void PictureData::RoundRect(PictureOp::Kind kind, BRect rect, float xRadius, float yRadius)
{
	Add(MakeOp(kind, rect.left, rect.top, rect.right, rect.bottom, xRadius, yRadius));
}

void PictureData::Arc(PictureOp::Kind kind, BRect rect, float start, float span)
{
	Add(MakeOp(kind, rect.left, rect.top, rect.right, rect.bottom, start, span));
}

void PictureData::Triangle(PictureOp::Kind kind, BPoint a, BPoint b, BPoint c)
{
	Add(MakeOp(kind, a.x, a.y, b.x, b.y, c.x, c.y));
}

// v[4] tells Play whether a delta was given, because a delta of zeros would otherwise look like
// none. A negative length takes the whole string; otherwise copying stops at length or at the nul,
// whichever comes first: "Hello" with length 3 records "Hel", with length 10 all five bytes. Null
// text still records an op, with empty text.
void PictureData::DrawString(const char* text, int32 length, BPoint where,
                             const escapement_delta* delta)
{
	PictureOp op = MakeOp(PictureOp::kDrawString, where.x, where.y);
	if (delta != nullptr) {
		op.v[2] = delta->nonspace;
		op.v[3] = delta->space;
		op.v[4] = 1;
	}
	if (text != NULL)
		op.text.assign(text, length >= 0 ? strnlen(text, length) : strlen(text));
	Add(op);
}

// The points are stored as raw BPoint bytes and their count follows from the text size. Null
// points or a count below one record an op without points. The closed flag in v[0] is read only
// when stroking.
void PictureData::Polygon(PictureOp::Kind kind, const BPoint* points, int32 count, bool closed)
{
	PictureOp op = MakeOp(kind, closed ? 1 : 0);
	if (points != NULL && count > 0)
		op.text.assign((const char*)points, sizeof(BPoint) * (size_t)count);
	Add(op);
}

namespace {

// These values are written into the op's text, so renumbering them changes the meaning of pictures
// already flattened. kShapeClose must stay last, since ReadShape rejects anything above it.
enum { kShapeMove, kShapeLines, kShapeCurves, kShapeClose };

// Writes a shape's runs into a picture op's text.
class ShapeWriter : public BShapeIterator {
public:
	ShapeWriter(std::string* out, BPoint offset) : fOut(out), fOffset(offset) {}

	status_t IterateMoveTo(BPoint* point) override { return Put(kShapeMove, 1, point); }
	status_t IterateLineTo(int32 count, BPoint* points) override
	{
		return Put(kShapeLines, count, points);
	}
	status_t IterateBezierTo(int32 count, BPoint* points) override
	{
		// The iterator counts curves, while the header counts points, three for each curve: two
		// curves are written with a count of 6.
		return Put(kShapeCurves, count * 3, points);
	}
	status_t IterateClose() override { return Put(kShapeClose, 0, nullptr); }

private:
	// Writes one run: a header of kind and point count, then the points with the offset already
	// added. ReadShape relies on this layout.
	status_t Put(uint32 kind, int32 count, const BPoint* points)
	{
		uint32 header[2] = {kind, (uint32)count};
		PutBytes(fOut, header, sizeof(header));
		for (int32 i = 0; i < count; i++) {
			BPoint point = points[i] + fOffset;
			PutBytes(fOut, &point, sizeof(point));
		}
		return B_OK;
	}

	std::string* fOut;
	BPoint fOffset;
};

// Rebuilds a shape from an op's text; false when the text is not one.
bool ReadShape(const std::string& text, BShape* shape)
{
	Reader reader(text.data(), text.size());
	// Tracks the bytes the reader still holds, so the loop ends exactly at the end of the text and
	// a cut-off run fails. A failure may leave the shape partly built, so callers must discard it.
	size_t left = text.size();
	while (left > 0) {
		uint32 header[2];
		if (!reader.Get(header, sizeof(header)))
			return false;
		left -= sizeof(header);
		uint32 kind = header[0], count = header[1];
		// Dividing the remaining bytes avoids overflow in count * sizeof(BPoint) and limits the
		// allocation below to data that is present. The count rules protect the indexing that
		// follows: a move reads points[0], and curves read points in threes.
		if (kind > kShapeClose || count > left / sizeof(BPoint) ||
		    (kind == kShapeMove && count != 1) || (kind == kShapeClose && count != 0) ||
		    (kind == kShapeCurves && count % 3 != 0))
			return false;
		std::vector<BPoint> points(count);
		if (count > 0 && !reader.Get((void*)points.data(), sizeof(BPoint) * count))
			return false;
		left -= sizeof(BPoint) * count;
		switch (kind) {
			case kShapeMove:
				shape->MoveTo(points[0]);
				break;
			case kShapeLines:
				for (const BPoint& point : points)
					shape->LineTo(point);
				break;
			case kShapeCurves:
				for (uint32 i = 0; i < count; i += 3)
					shape->BezierTo(points[i], points[i + 1], points[i + 2]);
				break;
			case kShapeClose:
				shape->Close();
				break;
		}
	}
	return true;
}

// The family and the style of a font op, or false when its text has no nul.
bool ReadFontNames(const std::string& text, std::string* family, std::string* style)
{
	// Splits at the first nul: "Sans", nul, "Bold" has its nul at index 4, giving "Sans" and
	// "Bold".
	size_t nul = text.find('\0');
	if (nul == std::string::npos)
		return false;
	*family = text.substr(0, nul);
	*style = text.substr(nul + 1);
	// The limits exclude the terminator, for which font_family and font_style have one extra char.
	return family->size() <= B_FONT_FAMILY_LENGTH && style->size() <= B_FONT_STYLE_LENGTH;
}

// Copies the bytes into a vector because string storage promises no BPoint alignment. The division
// drops an incomplete point at the end.
void PlayPolygon(BView* view, const PictureOp& op, const pattern& p)
{
	std::vector<BPoint> points(op.text.size() / sizeof(BPoint));
	if (!points.empty())
		memcpy((void*)points.data(), op.text.data(), points.size() * sizeof(BPoint));
	if (op.kind == PictureOp::kFillPolygon)
		view->FillPolygon(points.data(), (int32)points.size(), p);
	else
		view->StrokePolygon(points.data(), (int32)points.size(), op.v[0] != 0, p);
}

void PlayShape(BView* view, const PictureOp& op, const pattern& p)
{
	BShape shape;
	if (!ReadShape(op.text, &shape))
		return;
	// The recorded points hold the pen offset already.
	BPoint pen = view->PenLocation();
	// Stroking and filling a shape start from the pen, so it goes to the origin to avoid adding
	// the offset a second time.
	view->MovePenTo(B_ORIGIN);
	if (op.kind == PictureOp::kFillShape)
		view->FillShape(&shape, p);
	else
		view->StrokeShape(&shape, p);
	// Later ops must find the pen where it was before the shape.
	view->MovePenTo(pen);
}

// Reads the slots in the order PictureData::SetFont wrote them. The six floats are taken, so
// spacing and encoding come from the colour's red and green bytes.
void PlayFont(BView* view, const PictureOp& op)
{
	std::string family, style;
	if (!ReadFontNames(op.text, &family, &style))
		return;
	BFont font;
	font.SetFamilyAndStyle(family.c_str(), style.c_str());
	font.SetSize(op.v[0]);
	font.SetShear(op.v[1]);
	font.SetRotation(op.v[2]);
	font.SetFalseBoldWidth(op.v[3]);
	font.SetFace((uint16)op.v[4]);
	font.SetFlags((uint32)op.v[5]);
	font.SetSpacing(op.color.red);
	font.SetEncoding(op.color.green);
	view->SetFont(&font);
}

// The width and height of a recorded bitmap, or false when its text does not
// hold exactly that many pixels.
bool BitmapSize(const std::string& text, uint32* width, uint32* height)
{
	// The text starts with two 4-byte numbers, width and height, followed by the pixels.
	if (text.size() < 8)
		return false;
	memcpy(width, text.data(), 4);
	memcpy(height, text.data() + 4, 4);
	if (*width == 0 || *height == 0 || *width > 0x8000 || *height > 0x8000)
		return false;
	// The cast makes the product 64-bit: at the 0x8000 limit on both sides it is 2^34 bytes, too
	// large for uint32. A 2 by 3 bitmap needs 24 pixel bytes, so 32 bytes of text.
	return text.size() - 8 == (uint64)*width * *height * 4;
}

void PlayBitmap(BView* view, const PictureOp& op, BRect destination)
{
	uint32 width, height;
	if (!BitmapSize(op.text, &width, &height))
		return;
	// BRect edges are inclusive, so a width of 4 spans 0 to 3.
	BBitmap bitmap(BRect(0, 0, width - 1, height - 1), B_RGBA32);
	if (bitmap.InitCheck() != B_OK)
		return;
	const char* rows = op.text.data() + 8;
	// Recorded rows are packed at width * 4 bytes, while the bitmap may pad its rows, so each row
	// is copied to its own start.
	for (uint32 y = 0; y < height; y++)
		memcpy((char*)bitmap.Bits() + y * bitmap.BytesPerRow(), rows + y * width * 4, width * 4);
	view->DrawBitmap(&bitmap, bitmap.Bounds(), destination);
}

} // namespace

// Stores a copy of the pixels, converted to B_RGBA32, so later drawing into the bitmap does not
// alter the picture. If the conversion fails or the source misses the bitmap, no op is recorded.
void PictureData::DrawBitmap(const BBitmap* bitmap, BRect source, BRect destination)
{
	BBitmap pixels(bitmap->Bounds(), B_RGBA32);
	if (pixels.InitCheck() != B_OK || pixels.ImportBits(bitmap) != B_OK)
		return;
	BRect bounds = bitmap->Bounds();
	// Turns the source rect into pixel indexes counted from the bitmap's top left corner and
	// clamps them to the bitmap, so the row copies below stay inside its memory.
	int32 left = std::max<int32>((int32)floorf(source.left - bounds.left), 0);
	int32 top = std::max<int32>((int32)floorf(source.top - bounds.top), 0);
	int32 right = std::min<int32>((int32)floorf(source.right - bounds.left), bounds.IntegerWidth());
	int32 bottom =
	    std::min<int32>((int32)floorf(source.bottom - bounds.top), bounds.IntegerHeight());
	if (right < left || bottom < top)
		return;
	// Both edges are included: left 2 and right 5 give a width of 4.
	uint32 width = right - left + 1, height = bottom - top + 1;
	PictureOp op = MakeOp(PictureOp::kDrawBitmap, destination.left, destination.top,
	                      destination.right, destination.bottom);
	op.text.append((const char*)&width, 4);
	op.text.append((const char*)&height, 4);
	for (int32 y = top; y <= bottom; y++) {
		const char* row = (const char*)pixels.Bits() + y * pixels.BytesPerRow() + left * 4;
		op.text.append(row, width * 4);
	}
	Add(op);
}

// The writer appends straight into op.text, and the op joins the list only if the whole iteration
// succeeds, so a half-written shape is never recorded.
void PictureData::Shape(PictureOp::Kind kind, BShape* shape, BPoint offset)
{
	PictureOp op = MakeOp(kind);
	ShapeWriter writer(&op.text, offset);
	if (writer.Iterate(shape) == B_OK)
		Add(op);
}

// Play keeps the pattern in a local variable and passes it to later drawing calls, so this op
// affects only what is recorded after it.
void PictureData::SetPattern(const pattern& p)
{
	PictureOp op = MakeOp(PictureOp::kPattern);
	op.text.assign((const char*)p.data, sizeof(p.data));
	Add(op);
}

void PictureData::SetOrigin(BPoint origin)
{
	Add(MakeOp(PictureOp::kOrigin, origin.x, origin.y));
}

void PictureData::SetScale(float scale)
{
	Add(MakeOp(PictureOp::kScale, scale));
}

void PictureData::SetLineMode(cap_mode cap, join_mode join, float miterLimit)
{
	Add(MakeOp(PictureOp::kLineMode, (float)cap, (float)join, miterLimit));
}

void PictureData::SetBlendingMode(source_alpha sourceAlpha, alpha_function alphaFunction)
{
	Add(MakeOp(PictureOp::kBlendingMode, (float)sourceAlpha, (float)alphaFunction));
}

// The nul between family and style is what ReadFontNames splits on. The slot order must match
// PlayFont.
void PictureData::SetFont(const BFont& font)
{
	font_family family;
	font_style style;
	font.GetFamilyAndStyle(&family, &style);
	PictureOp op = MakeOp(PictureOp::kFont, font.Size(), font.Shear(), font.Rotation(),
	                      font.FalseBoldWidth(), (float)font.Face(), (float)font.Flags());
	op.text = family;
	op.text += '\0';
	op.text += style;
	op.color.red = font.Spacing();
	op.color.green = font.Encoding();
	Add(op);
}

// Embeds the clip picture's flat bytes, so later changes to that picture do not reach this one.
// v[2] holds the inverse flag.
void PictureData::ClipToPicture(const PictureData& picture, BPoint where, bool inverse)
{
	PictureOp op = MakeOp(PictureOp::kClipToPicture, where.x, where.y, inverse ? 1 : 0);
	op.text = picture.Flat();
	Add(op);
}

// v[0] separates a null region, which on playback restores the view's own clipping, from an empty
// region, which has no rectangles but still constrains.
void PictureData::ClipRegion(const BRegion* region)
{
	PictureOp op = MakeOp(PictureOp::kClipRegion, region != nullptr ? 1 : 0);
	for (int32 i = 0; region != nullptr && i < region->CountRects(); i++) {
		clipping_rect rect = region->RectAtInt(i);
		PutBytes(&op.text, &rect, sizeof(rect));
	}
	Add(op);
}

// Replays the ops in recorded order between PushState and PopState, so colours, pen, font and
// clipping set by the picture do not remain in the view. The offset shifts the whole picture in
// the picture's own units.
void PictureData::Play(BView* view, BPoint offset) const
{
	if (view == NULL)
		return;
	view->PushState();
	// The picture's coordinates, origin and scale sit inside the view's.
	const BPoint baseOrigin = view->Origin();
	const float baseScale = view->Scale();
	BPoint origin(0, 0);
	// Picture coordinates are scaled by the view before its origin is added: with a base origin of
	// 100, a base scale of 2, an origin of 5 and an offset of 10, the result is 100 + 15 * 2 =
	// 130.
	auto place = [&]() {
		view->SetOrigin(baseOrigin.x + (origin.x + offset.x) * baseScale,
		                baseOrigin.y + (origin.y + offset.y) * baseScale);
	};
	place();
	// Clipping regions sit inside the view's own, moved as the drawing is.
	const DrawState base = ViewData::Of(view)->state;
	// A clip op replaces the previous one instead of narrowing it, but the result stays within the
	// view's original clipping.
	auto clipTo = [&](const PictureOp& op) {
		if (op.v[0] == 0) {
			view->ConstrainClippingRegion(base.clipped ? (BRegion*)&base.clip : NULL);
			return;
		}
		BRegion region;
		for (size_t at = 0; at + sizeof(clipping_rect) <= op.text.size();
		     at += sizeof(clipping_rect)) {
			clipping_rect rect;
			memcpy(&rect, op.text.data() + at, sizeof(rect));
			region.Include(rect);
		}
		// Regions hold whole numbers, so the shift is rounded to the nearest: origin 10, offset 3
		// and scale 1.5 give 14.5, which becomes 15.
		region.OffsetBy((int32)floorf(baseOrigin.x + offset.x * baseScale + 0.5f),
		                (int32)floorf(baseOrigin.y + offset.y * baseScale + 0.5f));
		if (base.clipped)
			region.IntersectWith(&base.clip);
		view->ConstrainClippingRegion(&region);
	};
	// Playback starts with the solid high colour, whatever was in use before.
	pattern current = B_SOLID_HIGH;
	for (const PictureOp& op : fOps) {
		const float* v = op.v;
		// Decoded for every op, though the values only mean something for kinds that use those
		// slots.
		BPoint p0(v[0], v[1]);
		BPoint p1(v[2], v[3]);
		BPoint p2(v[4], v[5]);
		BRect rect(p0, p1);
		const pattern& p = current;
		switch (op.kind) {
			case PictureOp::kHighColor:
				view->SetHighColor(op.color);
				break;
			case PictureOp::kLowColor:
				view->SetLowColor(op.color);
				break;
			case PictureOp::kPenSize:
				view->SetPenSize(v[0]);
				break;
			case PictureOp::kDrawingMode:
				view->SetDrawingMode((drawing_mode)(int32)v[0]);
				break;
			case PictureOp::kFontSize:
				view->SetFontSize(v[0]);
				break;
			case PictureOp::kMovePenTo:
				view->MovePenTo(p0);
				break;
			case PictureOp::kStrokeLine:
				view->StrokeLine(p0, p1, p);
				break;
			case PictureOp::kStrokeRect:
				view->StrokeRect(rect, p);
				break;
			case PictureOp::kFillRect:
				view->FillRect(rect, p);
				break;
			case PictureOp::kStrokeRoundRect:
				view->StrokeRoundRect(rect, v[4], v[5], p);
				break;
			case PictureOp::kFillRoundRect:
				view->FillRoundRect(rect, v[4], v[5], p);
				break;
			case PictureOp::kStrokeEllipse:
				view->StrokeEllipse(rect, p);
				break;
			case PictureOp::kFillEllipse:
				view->FillEllipse(rect, p);
				break;
			case PictureOp::kStrokeArc:
				view->StrokeArc(rect, v[4], v[5], p);
				break;
			case PictureOp::kFillArc:
				view->FillArc(rect, v[4], v[5], p);
				break;
			case PictureOp::kStrokeTriangle:
				view->StrokeTriangle(p0, p1, p2, p);
				break;
			case PictureOp::kFillTriangle:
				view->FillTriangle(p0, p1, p2, p);
				break;
			case PictureOp::kDrawString: {
				escapement_delta delta = {v[2], v[3]};
				view->DrawString(op.text.c_str(), (int32)op.text.size(), p0,
				                 v[4] != 0 ? &delta : NULL);
				break;
			}
			case PictureOp::kStrokePolygon:
			case PictureOp::kFillPolygon:
				PlayPolygon(view, op, p);
				break;
			case PictureOp::kDrawBitmap:
				PlayBitmap(view, op, rect);
				break;
			case PictureOp::kStrokeShape:
			case PictureOp::kFillShape:
				PlayShape(view, op, p);
				break;
			case PictureOp::kPattern:
				if (op.text.size() == sizeof(current.data))
					memcpy(current.data, op.text.data(), sizeof(current.data));
				break;
			case PictureOp::kOrigin:
				// Replaces the picture's earlier origin; place() adds it to the base again, so
				// origin ops do not accumulate.
				origin = p0;
				place();
				break;
			case PictureOp::kScale:
				// Always relative to the base scale: with a base of 2, an op of 1.5 gives 3 and a
				// following op of 1 gives 2.
				view->SetScale(baseScale * v[0]);
				break;
			case PictureOp::kLineMode:
				view->SetLineMode((cap_mode)(int32)v[0], (join_mode)(int32)v[1], v[2]);
				break;
			case PictureOp::kBlendingMode:
				view->SetBlendingMode((source_alpha)(int32)v[0], (alpha_function)(int32)v[1]);
				break;
			case PictureOp::kFont:
				PlayFont(view, op);
				break;
			case PictureOp::kClipRegion:
				clipTo(op);
				break;
			case PictureOp::kClipToPicture: {
				BPicture clip;
				// The nested picture is rebuilt from its flat bytes; if they do not parse, no clip
				// is applied.
				if (Of(&clip)->Unflatten(op.text.data(), op.text.size()) == B_OK) {
					if (v[2] != 0)
						view->ClipToInversePicture(&clip, p0);
					else
						view->ClipToPicture(&clip, p0);
				}
				break;
			}
			// Marks the end of the kinds and is not a drawing op; _Unflatten rejects this value
			// and anything above it.
			case PictureOp::kKindCount:
				break;
		}
	}
	view->PopState();
}

void PictureData::Clear()
{
	fOps.clear();
	fFlatValid = false;
}

// Rebuilds the bytes only after a change. The layout is an op count, then for each op its kind,
// floats, colour, text length and text; _Unflatten reads the same order. The returned reference
// points at the cache, so its contents change when a later call rebuilds it.
const std::string& PictureData::Flat() const
{
	if (fFlatValid)
		return fFlat;
	fFlat.clear();
	uint32 count = (uint32)fOps.size();
	PutBytes(&fFlat, &count, sizeof(count));
	for (const PictureOp& op : fOps) {
		// The kind is stored in one byte, so the enum must stay within 255.
		uint8 kind = op.kind;
		PutBytes(&fFlat, &kind, 1);
		PutBytes(&fFlat, op.v, sizeof(op.v));
		PutBytes(&fFlat, &op.color, sizeof(op.color));
		uint32 length = (uint32)op.text.size();
		PutBytes(&fFlat, &length, sizeof(length));
		fFlat += op.text;
	}
	fFlatValid = true;
	return fFlat;
}

status_t PictureData::Unflatten(const char* data, size_t size)
{
	return _Unflatten(data, size, 0);
}

// Parses into a local list and touches fOps only once everything has passed, so a failure leaves
// the picture as it was. The depth starts at 0 and grows by one per nested clip picture, allowing
// eight levels below the outermost.
status_t PictureData::_Unflatten(const char* data, size_t size, int32 depth)
{
	if (depth > 8)
		return B_BAD_DATA; // pictures clipping to pictures, too deep to be real
	Reader reader(data, size);
	uint32 count;
	if (!reader.Get(&count, sizeof(count)))
		return B_BAD_DATA;
	std::vector<PictureOp> ops;
	for (uint32 i = 0; i < count; i++) {
		PictureOp op;
		uint8 kind;
		uint32 length;
		// The length is compared with the input size before the resize, so a corrupt length cannot
		// request more memory than the input occupies. Get then checks it against the bytes
		// actually left.
		if (!reader.Get(&kind, 1) || kind >= PictureOp::kKindCount ||
		    !reader.Get(op.v, sizeof(op.v)) || !reader.Get(&op.color, sizeof(op.color)) ||
		    !reader.Get(&length, sizeof(length)) || length > size) {
			return B_BAD_DATA;
		}
		op.kind = (PictureOp::Kind)kind;
		op.text.resize(length);
		if (length > 0 && !reader.Get(&op.text[0], length))
			return B_BAD_DATA;
		uint32 width, height;
		if (op.kind == PictureOp::kDrawBitmap && !BitmapSize(op.text, &width, &height))
			return B_BAD_DATA;
		BShape shape;
		if ((op.kind == PictureOp::kStrokeShape || op.kind == PictureOp::kFillShape) &&
		    !ReadShape(op.text, &shape))
			return B_BAD_DATA;
		std::string family, style;
		if (op.kind == PictureOp::kFont && !ReadFontNames(op.text, &family, &style))
			return B_BAD_DATA;
		if (op.kind == PictureOp::kPattern && op.text.size() != sizeof(pattern))
			return B_BAD_DATA;
		if (op.kind == PictureOp::kClipRegion && op.text.size() % sizeof(clipping_rect) != 0)
			return B_BAD_DATA;
		// Parsed only to check it; the op keeps the bytes, and Play parses them again.
		PictureData nested;
		if (op.kind == PictureOp::kClipToPicture &&
		    nested._Unflatten(op.text.data(), op.text.size(), depth + 1) != B_OK)
			return B_BAD_DATA;
		ops.push_back(std::move(op));
	}
	fOps = std::move(ops);
	fFlatValid = false;
	return B_OK;
}

} // namespace kit

BPicture::BPicture() : fData(new kit::PictureData) {}

// Copies the ops into a new PictureData, so the two pictures can change and be destroyed
// independently.
BPicture::BPicture(const BPicture& other) : BArchivable(), fData(new kit::PictureData(*other.fData))
{
}

// Missing or malformed data leaves an empty picture, and the constructor does not report it.
BPicture::BPicture(BMessage* archive) : BArchivable(archive), fData(new kit::PictureData)
{
	const void* data = NULL;
	ssize_t size = 0;
	if (archive != NULL && archive->FindData("_data", B_RAW_TYPE, &data, &size) == B_OK && size > 0)
		fData->Unflatten((const char*)data, (size_t)size);
}

BPicture::~BPicture()
{
	delete fData;
}

BPicture& BPicture::operator=(const BPicture& other)
{
	if (this != &other)
		*fData = *other.fData;
	return *this;
}

BArchivable* BPicture::Instantiate(BMessage* archive)
{
	if (!validate_instantiation(archive, "BPicture"))
		return NULL;
	return new BPicture(archive);
}

// Stores the flat bytes under "_data", the name the archive constructor looks up.
status_t BPicture::Archive(BMessage* archive, bool deep) const
{
	status_t status = BArchivable::Archive(archive, deep);
	if (status != B_OK)
		return status;
	const std::string& flat = fData->Flat();
	return archive->AddData("_data", B_RAW_TYPE, flat.data(), (ssize_t)flat.size());
}

// Writes an int32 byte count before the flat bytes so that Unflatten knows how much to read. An
// empty picture takes 8 bytes: the size 4, then an op count of 0.
status_t BPicture::Flatten(BDataIO* stream)
{
	if (stream == NULL)
		return B_BAD_VALUE;
	const std::string& flat = fData->Flat();
	int32 size = (int32)flat.size();
	if (stream->Write(&size, sizeof(size)) != (ssize_t)sizeof(size))
		return B_IO_ERROR;
	if (stream->Write(flat.data(), flat.size()) != (ssize_t)flat.size())
		return B_IO_ERROR;
	return B_OK;
}

status_t BPicture::Unflatten(BDataIO* stream)
{
	if (stream == NULL)
		return B_BAD_VALUE;
	int32 size;
	// The size is checked before the buffer is allocated; the limit is 64 << 20, or 67108864
	// bytes. A size of 0 passes here but fails in the parser, which needs at least the op count.
	if (stream->Read(&size, sizeof(size)) != (ssize_t)sizeof(size) || size < 0 || size > (64 << 20))
		return B_BAD_DATA;
	std::string flat(size, '\0');
	if (size > 0 && stream->Read(&flat[0], size) != size)
		return B_BAD_DATA;
	return fData->Unflatten(flat.data(), flat.size());
}

// The pointer leads into the picture's cache: do not free it, and fetch it again after the picture
// changes.
const void* BPicture::Data() const
{
	return fData->Flat().data();
}

int32 BPicture::DataSize() const
{
	return (int32)fData->Flat().size();
}
