#include <Picture.h>

#include <Bitmap.h>
#include <DataIO.h>
#include <Message.h>
#include <View.h>

#include "platform/interface/PictureData.h"

#include <math.h>
#include <string.h>

#include <algorithm>

namespace kit {

void PictureData::Add(const PictureOp& op)
{
	fOps.push_back(op);
	fFlatValid = false;
}

namespace {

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

void PutBytes(std::string* out, const void* data, size_t size)
{
	out->append((const char*)data, size);
}

class Reader {
public:
	Reader(const char* data, size_t size) : fData(data), fSize(size) {}
	bool Get(void* out, size_t size)
	{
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

void PictureData::Rect(PictureOp::Kind kind, BRect rect)
{
	Add(MakeOp(kind, rect.left, rect.top, rect.right, rect.bottom));
}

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

void PictureData::DrawString(const char* text, int32 length, BPoint where)
{
	PictureOp op = MakeOp(PictureOp::kDrawString, where.x, where.y);
	if (text != NULL)
		op.text.assign(text, length >= 0 ? strnlen(text, length) : strlen(text));
	Add(op);
}

void PictureData::Polygon(PictureOp::Kind kind, const BPoint* points, int32 count, bool closed)
{
	PictureOp op = MakeOp(kind, closed ? 1 : 0);
	if (points != NULL && count > 0)
		op.text.assign((const char*)points, sizeof(BPoint) * (size_t)count);
	Add(op);
}

namespace {

void PlayPolygon(BView* view, const PictureOp& op, BPoint offset)
{
	std::vector<BPoint> points(op.text.size() / sizeof(BPoint));
	if (!points.empty())
		memcpy((void*)points.data(), op.text.data(), points.size() * sizeof(BPoint));
	for (BPoint& point : points)
		point += offset;
	if (op.kind == PictureOp::kFillPolygon)
		view->FillPolygon(points.data(), (int32)points.size());
	else
		view->StrokePolygon(points.data(), (int32)points.size(), op.v[0] != 0);
}

// The width and height of a recorded bitmap, or false when its text does not
// hold exactly that many pixels.
bool BitmapSize(const std::string& text, uint32* width, uint32* height)
{
	if (text.size() < 8)
		return false;
	memcpy(width, text.data(), 4);
	memcpy(height, text.data() + 4, 4);
	if (*width == 0 || *height == 0 || *width > 0x8000 || *height > 0x8000)
		return false;
	return text.size() - 8 == (uint64)*width * *height * 4;
}

void PlayBitmap(BView* view, const PictureOp& op, BRect destination)
{
	uint32 width, height;
	if (!BitmapSize(op.text, &width, &height))
		return;
	BBitmap bitmap(BRect(0, 0, width - 1, height - 1), B_RGBA32);
	if (bitmap.InitCheck() != B_OK)
		return;
	const char* rows = op.text.data() + 8;
	for (uint32 y = 0; y < height; y++)
		memcpy((char*)bitmap.Bits() + y * bitmap.BytesPerRow(), rows + y * width * 4, width * 4);
	view->DrawBitmap(&bitmap, bitmap.Bounds(), destination);
}

} // namespace

void PictureData::DrawBitmap(const BBitmap* bitmap, BRect source, BRect destination)
{
	BBitmap pixels(bitmap->Bounds(), B_RGBA32);
	if (pixels.InitCheck() != B_OK || pixels.ImportBits(bitmap) != B_OK)
		return;
	BRect bounds = bitmap->Bounds();
	int32 left = std::max<int32>((int32)floorf(source.left - bounds.left), 0);
	int32 top = std::max<int32>((int32)floorf(source.top - bounds.top), 0);
	int32 right = std::min<int32>((int32)floorf(source.right - bounds.left), bounds.IntegerWidth());
	int32 bottom =
	    std::min<int32>((int32)floorf(source.bottom - bounds.top), bounds.IntegerHeight());
	if (right < left || bottom < top)
		return;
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

void PictureData::Play(BView* view, BPoint offset) const
{
	if (view == NULL)
		return;
	view->PushState();
	for (const PictureOp& op : fOps) {
		const float* v = op.v;
		BPoint p0(v[0] + offset.x, v[1] + offset.y);
		BPoint p1(v[2] + offset.x, v[3] + offset.y);
		BPoint p2(v[4] + offset.x, v[5] + offset.y);
		BRect rect(p0, p1);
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
				view->StrokeLine(p0, p1);
				break;
			case PictureOp::kStrokeRect:
				view->StrokeRect(rect);
				break;
			case PictureOp::kFillRect:
				view->FillRect(rect);
				break;
			case PictureOp::kStrokeRoundRect:
				view->StrokeRoundRect(rect, v[4], v[5]);
				break;
			case PictureOp::kFillRoundRect:
				view->FillRoundRect(rect, v[4], v[5]);
				break;
			case PictureOp::kStrokeEllipse:
				view->StrokeEllipse(rect);
				break;
			case PictureOp::kFillEllipse:
				view->FillEllipse(rect);
				break;
			case PictureOp::kStrokeArc:
				view->StrokeArc(rect, v[4], v[5]);
				break;
			case PictureOp::kFillArc:
				view->FillArc(rect, v[4], v[5]);
				break;
			case PictureOp::kStrokeTriangle:
				view->StrokeTriangle(p0, p1, p2);
				break;
			case PictureOp::kFillTriangle:
				view->FillTriangle(p0, p1, p2);
				break;
			case PictureOp::kDrawString:
				view->DrawString(op.text.c_str(), (int32)op.text.size(), p0);
				break;
			case PictureOp::kStrokePolygon:
			case PictureOp::kFillPolygon:
				PlayPolygon(view, op, offset);
				break;
			case PictureOp::kDrawBitmap:
				PlayBitmap(view, op, rect);
				break;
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

const std::string& PictureData::Flat() const
{
	if (fFlatValid)
		return fFlat;
	fFlat.clear();
	uint32 count = (uint32)fOps.size();
	PutBytes(&fFlat, &count, sizeof(count));
	for (const PictureOp& op : fOps) {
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
	Reader reader(data, size);
	uint32 count;
	if (!reader.Get(&count, sizeof(count)))
		return B_BAD_DATA;
	std::vector<PictureOp> ops;
	for (uint32 i = 0; i < count; i++) {
		PictureOp op;
		uint8 kind;
		uint32 length;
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
		ops.push_back(std::move(op));
	}
	fOps = std::move(ops);
	fFlatValid = false;
	return B_OK;
}

} // namespace kit

BPicture::BPicture() : fData(new kit::PictureData) {}

BPicture::BPicture(const BPicture& other) : BArchivable(), fData(new kit::PictureData(*other.fData))
{
}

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

status_t BPicture::Archive(BMessage* archive, bool deep) const
{
	status_t status = BArchivable::Archive(archive, deep);
	if (status != B_OK)
		return status;
	const std::string& flat = fData->Flat();
	return archive->AddData("_data", B_RAW_TYPE, flat.data(), (ssize_t)flat.size());
}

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
	if (stream->Read(&size, sizeof(size)) != (ssize_t)sizeof(size) || size < 0 || size > (64 << 20))
		return B_BAD_DATA;
	std::string flat(size, '\0');
	if (size > 0 && stream->Read(&flat[0], size) != size)
		return B_BAD_DATA;
	return fData->Unflatten(flat.data(), flat.size());
}

const void* BPicture::Data() const
{
	return fData->Flat().data();
}

int32 BPicture::DataSize() const
{
	return (int32)fData->Flat().size();
}
