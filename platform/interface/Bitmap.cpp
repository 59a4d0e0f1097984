/*
 * Keeps a bitmap's pixels in raw bytes, in a cairo surface or in both, and converts between them
 * only when the other side is needed. Bits() goes through TouchRaw(), which first collects pending
 * drawing and then marks the bytes as newer. BeginDraw() carries such bytes to the surface, and
 * EndDraw() marks the surface as newer for the next SyncRaw(). Conversions between colour spaces
 * pass through ReadPixel() and WritePixel(), with straight-alpha 0xAARRGGBB as the common form.
 * Constructors cannot report failure, so they leave it in status, which the other methods check
 * before they touch pixels.
 */
#include <Bitmap.h>

#include <Errors.h>
#include <View.h>
#include <Window.h>

#include "platform/interface/BitmapData.h"
#include "platform/interface/ColorMap.h"

#include <math.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>

using kit::BitmapData;

namespace kit {

namespace {

// Zero means that the colour space is not supported; _Init() and ImportBits() turn it into
// B_BAD_VALUE.
int32 BytesPerPixel(color_space space)
{
	switch (space) {
		case B_RGB32:
		case B_RGBA32:
		case B_RGB32_BIG:
		case B_RGBA32_BIG:
			return 4;
		case B_RGB24:
		case B_RGB24_BIG:
			return 3;
		case B_RGB16:
		case B_RGB15:
		case B_RGBA15:
		case B_RGB16_BIG:
		case B_RGB15_BIG:
		case B_RGBA15_BIG:
			return 2;
		case B_CMAP8:
		case B_GRAY8:
			return 1;
		default:
			return 0;
	}
}

// One pixel of raw data as 0xAARRGGBB (straight alpha).
uint32 ReadPixel(color_space space, const uint8* row, int32 x)
{
	switch (space) {
		case B_RGB32:
			return 0xff000000u | (row[x * 4 + 2] << 16) | (row[x * 4 + 1] << 8) | row[x * 4];
		case B_RGBA32:
			return ((uint32)row[x * 4 + 3] << 24) | (row[x * 4 + 2] << 16) | (row[x * 4 + 1] << 8) |
			       row[x * 4];
		case B_RGB24:
			return 0xff000000u | (row[x * 3 + 2] << 16) | (row[x * 3 + 1] << 8) | row[x * 3];
		case B_RGB16: {
			uint16 v = (uint16)(row[x * 2] | (row[x * 2 + 1] << 8));
			uint32 r = (v >> 11) & 0x1f, g = (v >> 5) & 0x3f, b = v & 0x1f;
			// The high bits are repeated in the low ones so that full intensity stays full: red 31
			// gives 248 | 7 = 255 and green 63 gives 252 | 3 = 255. A plain shift would stop at
			// 248 and 252.
			return 0xff000000u | (((r << 3) | (r >> 2)) << 16) | (((g << 2) | (g >> 4)) << 8) |
			       ((b << 3) | (b >> 2));
		}
		case B_RGB15:
		case B_RGBA15: {
			uint16 v = (uint16)(row[x * 2] | (row[x * 2 + 1] << 8));
			uint32 r = (v >> 10) & 0x1f, g = (v >> 5) & 0x1f, b = v & 0x1f;
			// The top bit is a one-bit alpha in B_RGBA15 only; B_RGB15 reads as opaque whatever
			// the bit holds.
			uint32 a = space == B_RGBA15 && (v & 0x8000) == 0 ? 0 : 0xff;
			return (a << 24) | (((r << 3) | (r >> 2)) << 16) | (((g << 3) | (g >> 2)) << 8) |
			       ((b << 3) | (b >> 2));
		}
		case B_GRAY8:
			return 0xff000000u | (row[x] << 16) | (row[x] << 8) | row[x];
		case B_CMAP8: {
			rgb_color c = ColorForIndex(row[x]);
			// The magic index keeps its palette colour but gets alpha 0, so a caller that ignores
			// alpha still has a colour to show.
			uint32 a = row[x] == B_TRANSPARENT_MAGIC_CMAP8 ? 0 : 0xff;
			return (a << 24) | (c.red << 16) | (c.green << 8) | c.blue;
		}
		default:
			return 0xff000000u;
	}
}

// Takes straight alpha, as ReadPixel() returns it. Spaces with fewer bits drop the low ones, so a
// pixel written and read back can differ slightly.
void WritePixel(color_space space, uint8* row, int32 x, uint32 argb)
{
	uint8 a = argb >> 24, r = (argb >> 16) & 0xff, g = (argb >> 8) & 0xff, b = argb & 0xff;
	switch (space) {
		case B_RGB32:
		case B_RGBA32:
			row[x * 4] = b;
			row[x * 4 + 1] = g;
			row[x * 4 + 2] = r;
			row[x * 4 + 3] = space == B_RGB32 ? 255 : a;
			break;
		case B_RGB24:
			row[x * 3] = b;
			row[x * 3 + 1] = g;
			row[x * 3 + 2] = r;
			break;
		case B_RGB16: {
			uint16 v = (uint16)(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
			row[x * 2] = v & 0xff;
			row[x * 2 + 1] = v >> 8;
			break;
		}
		case B_RGB15:
		case B_RGBA15: {
			// Alpha shrinks to one bit with the cut at 128: 127 becomes transparent, 128 opaque.
			uint16 v = (uint16)(((a >= 128) << 15) | ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3));
			row[x * 2] = v & 0xff;
			row[x * 2 + 1] = v >> 8;
			break;
		}
		case B_GRAY8:
			// The weights add up to 256, so the shift by 8 keeps the range: white gives 255 * 256
			// >> 8 = 255.
			row[x] = (uint8)((r * 77 + g * 150 + b * 29) >> 8);
			break;
		case B_CMAP8:
			row[x] = IndexForColor(r, g, b, a);
			break;
		default:
			break;
	}
}

} // namespace

BitmapData::~BitmapData()
{
	if (surface != nullptr)
		cairo_surface_destroy(surface);
	free(raw);
}

// Brings raw up to date after drawing. It does nothing unless EndDraw() has marked the surface as
// newer, so it is cheap to call before each read of raw.
void BitmapData::SyncRaw()
{
	if ((space != B_CMAP8 && space != B_RGBA32) || !surfaceNewer || surface == nullptr)
		return;
	// Cairo may hold back drawing; the flush must come before its memory is read directly.
	cairo_surface_flush(surface);
	const uint8* data = cairo_image_surface_get_data(surface);
	int32 stride = cairo_image_surface_get_stride(surface);
	for (int32 y = 0; y < height; y++) {
		const uint32* source = (const uint32*)(data + (size_t)y * stride);
		uint8* row = raw + (size_t)y * bytesPerRow;
		for (int32 x = 0; x < width; x++) {
			uint32 p = source[x];
			if (space == B_CMAP8) {
				row[x] = IndexForColor((p >> 16) & 0xff, (p >> 8) & 0xff, p & 0xff);
				continue;
			}
			// Cairo keeps colour premultiplied; the bitmap's bytes do not.
			uint32 a = p >> 24;
			uint32 r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
			// Undoes the premultiplication: alpha 128 with a stored red of 64 gives 64 * 255 / 128
			// = 127. Alpha 0 is left out because it would divide by zero, and alpha 255 needs no
			// change. The limit of 255 catches a colour value larger than its alpha.
			if (a != 0 && a != 255) {
				r = std::min<uint32>(255, r * 255 / a);
				g = std::min<uint32>(255, g * 255 / a);
				b = std::min<uint32>(255, b * 255 / a);
			}
			WritePixel(B_RGBA32, row, x, (a << 24) | (r << 16) | (g << 8) | b);
		}
	}
	surfaceNewer = false;
}

// Prepares the pixels for a caller that may write to them. BeginDraw() clears the mark again, so
// code that draws and then writes through an older pointer has to call Bits() once more for the
// change to be noticed.
void BitmapData::TouchRaw()
{
	if (space == B_CMAP8 || space == B_RGBA32) {
		// Pending drawing must reach raw first; otherwise the next BeginDraw() would overwrite it
		// in the surface with the old bytes.
		SyncRaw();
		rawNewer = true;
	} else if (surface != nullptr) {
		cairo_surface_flush(surface);
		rawNewer = true;
	}
}

cairo_surface_t* BitmapData::BeginDraw()
{
	if (surface == nullptr)
		return nullptr;
	if (rawNewer) {
		if (space == B_CMAP8 || space == B_RGBA32) {
			uint8* data = cairo_image_surface_get_data(surface);
			int32 stride = cairo_image_surface_get_stride(surface);
			for (int32 y = 0; y < height; y++) {
				uint32* target = (uint32*)(data + (size_t)y * stride);
				const uint8* row = raw + (size_t)y * bytesPerRow;
				for (int32 x = 0; x < width; x++) {
					uint32 p = ReadPixel(space, row, x);
					if (space == B_CMAP8) {
						// The surface of an indexed bitmap has no alpha, so the transparent index
						// appears there in its palette colour.
						target[x] = p | 0xff000000u;
						continue;
					}
					uint32 a = p >> 24;
					// Premultiplies for cairo: red 255 at alpha 128 is stored as 255 * 128 / 255 =
					// 128.
					target[x] = (a << 24) | ((((p >> 16) & 0xff) * a / 255) << 16) |
					            ((((p >> 8) & 0xff) * a / 255) << 8) | ((p & 0xff) * a / 255);
				}
			}
		}
		// Needed for B_RGB32 too: nothing was converted, but the caller may have written straight
		// into the surface's memory, and cairo has to drop what it cached.
		cairo_surface_mark_dirty(surface);
		rawNewer = false;
	}
	return surface;
}

// Pairs with BeginDraw(). B_RGB32 needs no mark because its surface is the only copy of the
// pixels.
void BitmapData::EndDraw()
{
	if (space == B_CMAP8 || space == B_RGBA32)
		surfaceNewer = true;
}

// The surface must not be null; Source() tests that first. The area's edges are inclusive and are
// cut to the bitmap, so an area wholly outside it answers false.
bool BitmapData::HasMagicPixels(const clipping_rect& area)
{
	BeginDraw();
	cairo_surface_flush(surface);
	const uint8* data = cairo_image_surface_get_data(surface);
	int32 stride = cairo_image_surface_get_stride(surface);
	int32 left = std::max<int32>(area.left, 0), right = std::min<int32>(area.right, width - 1);
	int32 top = std::max<int32>(area.top, 0), bottom = std::min<int32>(area.bottom, height - 1);
	for (int32 y = top; y <= bottom; y++) {
		const uint32* row = (const uint32*)(data + (size_t)y * stride);
		for (int32 x = left; x <= right; x++) {
			if ((row[x] & 0xffffff) == 0x777477)
				return true;
		}
	}
	return false;
}

// The origin is the bitmap pixel that lies at (0, 0) of the returned surface: zero when the
// bitmap's own surface is returned, the corner of the clipped area for a copy. The caller releases
// the reference in both cases.
cairo_surface_t* BitmapData::Source(bool over, bool alpha, const clipping_rect& area,
                                    int32* originX, int32* originY)
{
	*originX = 0;
	*originY = 0;
	if (status != B_OK)
		return nullptr;
	// The order of the tests matters: HasMagicPixels() uses the surface and scans the area, so it
	// runs last, and only when the mode skips magic pixels.
	bool direct =
	    surface != nullptr && space == B_RGB32 && !alpha && (!over || !HasMagicPixels(area));
	if (direct) {
		BeginDraw();
		cairo_surface_flush(surface);
		return cairo_surface_reference(surface);
	}
	// A converted copy of the area, transparent where the mode skips pixels.
	clipping_rect part = area;
	// Edges are inclusive, hence the + 1 in the sizes below. For a bitmap 10 pixels wide, an area
	// from -5 to 3 becomes 0 to 3, a copy 4 pixels wide with originX 0. An area wholly outside
	// ends with right < left or bottom < top and answers null.
	part.left = std::max<int32>(part.left, 0);
	part.top = std::max<int32>(part.top, 0);
	part.right = std::min<int32>(part.right, width - 1);
	part.bottom = std::min<int32>(part.bottom, height - 1);
	if (part.right < part.left || part.bottom < part.top)
		return nullptr;
	int32 w = part.right - part.left + 1;
	int32 h = part.bottom - part.top + 1;
	cairo_surface_t* copy = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
	// Cairo reports failure through a surface in an error state, not a null pointer, and that
	// surface is destroyed like any other.
	if (cairo_surface_status(copy) != CAIRO_STATUS_SUCCESS) {
		cairo_surface_destroy(copy);
		return nullptr;
	}
	uint8* target = cairo_image_surface_get_data(copy);
	int32 stride = cairo_image_surface_get_stride(copy);
	const uint8* from;
	int32 fromStride;
	color_space fromSpace;
	if (surface != nullptr && space == B_RGB32) {
		BeginDraw();
		cairo_surface_flush(surface);
		from = cairo_image_surface_get_data(surface);
		fromStride = cairo_image_surface_get_stride(surface);
		fromSpace = B_RGB32;
	} else {
		SyncRaw();
		from = raw;
		fromStride = bytesPerRow;
		fromSpace = space;
	}
	for (int32 y = 0; y < h; y++) {
		const uint8* row = from + (size_t)(y + part.top) * fromStride;
		uint32* out = (uint32*)(target + (size_t)y * stride);
		for (int32 x = 0; x < w; x++) {
			uint32 p = ReadPixel(fromSpace, row, x + part.left);
			if (fromSpace == B_RGB32) {
				const uint8* bytes = row + (x + part.left) * 4;
				bool magic = bytes[0] == 0x77 && bytes[1] == 0x74 && bytes[2] == 0x77;
				// B_RGB32 has no usable alpha, so a pixel is either skipped as magic, with all its
				// bits zero, or fully opaque.
				p = over && magic ? 0 : (p | 0xff000000u);
			} else if (!over && !alpha) {
				// A mode that neither skips pixels nor blends ignores the bitmap's alpha;
				// otherwise the alpha from ReadPixel() stays.
				p |= 0xff000000u;
			}
			uint32 a = p >> 24;
			if (a != 255) {
				// Cairo wants premultiplied colour.
				uint32 r = ((p >> 16) & 0xff) * a / 255, g = ((p >> 8) & 0xff) * a / 255,
				       b = (p & 0xff) * a / 255;
				p = (a << 24) | (r << 16) | (g << 8) | b;
			}
			out[x] = p;
		}
	}
	cairo_surface_mark_dirty(copy);
	*originX = part.left;
	*originY = part.top;
	return copy;
}

} // namespace kit

BBitmap::BBitmap(BRect bounds, uint32 flags, color_space colorSpace, int32 bytesPerRow)
    : fData(new BitmapData)
{
	_Init(bounds, flags, colorSpace, bytesPerRow);
}

BBitmap::BBitmap(BRect bounds, color_space colorSpace, bool acceptsViews, bool needsContiguous)
    : fData(new BitmapData)
{
	uint32 flags = (acceptsViews ? B_BITMAP_ACCEPTS_VIEWS : 0) |
	               (needsContiguous ? B_BITMAP_IS_CONTIGUOUS : 0);
	_Init(bounds, flags, colorSpace, B_ANY_BYTES_PER_ROW);
}

// The copy chooses its own row length, so its rows can be spaced differently from the source's.
// Child views are not copied.
BBitmap::BBitmap(const BBitmap& source, uint32 flags) : BArchivable(), fData(new BitmapData)
{
	_Init(source.Bounds(), flags, source.ColorSpace(), B_ANY_BYTES_PER_ROW);
	_CopyFrom(source);
}

BBitmap::BBitmap(const BBitmap& source) : BArchivable(), fData(new BitmapData)
{
	_Init(source.Bounds(), source.Flags(), source.ColorSpace(), B_ANY_BYTES_PER_ROW);
	_CopyFrom(source);
}

BBitmap::BBitmap(const BBitmap* source, bool acceptsViews, bool needsContiguous)
    : fData(new BitmapData)
{
	uint32 flags = (acceptsViews ? B_BITMAP_ACCEPTS_VIEWS : 0) |
	               (needsContiguous ? B_BITMAP_IS_CONTIGUOUS : 0);
	if (source == NULL) {
		fData->status = B_BAD_VALUE;
		return;
	}
	_Init(source->Bounds(), flags, source->ColorSpace(), B_ANY_BYTES_PER_ROW);
	_CopyFrom(*source);
}

BBitmap::~BBitmap()
{
	// The window goes before the pixel data because it was built on this bitmap. The pointer is
	// cleared first, so calls that reach the bitmap during the deletion find no window.
	if (fData->window != nullptr) {
		BWindow* window = fData->window;
		fData->window = nullptr;
		window->Lock();
		delete window;
	}
	delete fData;
}

void BBitmap::_Init(BRect bounds, uint32 flags, color_space colorSpace, int32 bytesPerRow)
{
	BitmapData* d = fData;
	// Edges are rounded to whole pixels, halves upwards, and both edges belong to the bitmap: left
	// 0 and right 9.6 become 0 and 10, which gives a width of 11. Bounds() returns the rounded
	// rectangle.
	bounds.left = floorf(bounds.left + 0.5f);
	bounds.top = floorf(bounds.top + 0.5f);
	bounds.right = floorf(bounds.right + 0.5f);
	bounds.bottom = floorf(bounds.bottom + 0.5f);
	d->bounds = bounds;
	d->flags = flags;
	d->space = colorSpace;
	int32 pixelSize = kit::BytesPerPixel(colorSpace);
	// Each side is limited to 32768 pixels. After a rejection width and height stay 0 and there
	// are no pixels.
	if (!bounds.IsValid() || pixelSize == 0 || bounds.Width() >= 32768 ||
	    bounds.Height() >= 32768) {
		d->status = bounds.IsValid() && pixelSize == 0 ? B_BAD_VALUE : B_BAD_VALUE;
		return;
	}
	d->width = (int32)bounds.Width() + 1;
	d->height = (int32)bounds.Height() + 1;

	if (colorSpace == B_RGB32) {
		d->surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, d->width, d->height);
		if (cairo_surface_status(d->surface) != CAIRO_STATUS_SUCCESS) {
			d->status = B_NO_MEMORY;
			return;
		}
		// Cairo decides the row length here, so a requested bytesPerRow has no effect on B_RGB32.
		d->bytesPerRow = cairo_image_surface_get_stride(d->surface);
		if (flags & B_BITMAP_CLEAR_TO_WHITE) {
			memset(cairo_image_surface_get_data(d->surface), 0xff,
			       (size_t)d->bytesPerRow * d->height);
			cairo_surface_mark_dirty(d->surface);
		}
	} else {
		int32 minimum = d->width * pixelSize;
		// A requested row length counts only if a row of pixels fits into it. Otherwise rows are
		// padded to a multiple of 4: 5 pixels of B_RGB24 need 15 bytes and get 16.
		if (bytesPerRow >= minimum)
			d->bytesPerRow = bytesPerRow;
		else
			d->bytesPerRow = (minimum + 3) & ~3;
		d->rawLength = (size_t)d->bytesPerRow * d->height;
		d->raw = (uint8*)calloc(1, d->rawLength);
		if (d->raw == nullptr) {
			d->status = B_NO_MEMORY;
			return;
		}
		if (colorSpace == B_RGBA32) {
			d->surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, d->width, d->height);
			if (cairo_surface_status(d->surface) != CAIRO_STATUS_SUCCESS) {
				d->status = B_NO_MEMORY;
				return;
			}
			if (flags & B_BITMAP_CLEAR_TO_WHITE)
				memset(d->raw, 0xff, d->rawLength);
			// The surface has not received these bytes yet; the mark makes the first BeginDraw()
			// convert them.
			d->rawNewer = true;
		} else if (colorSpace == B_CMAP8) {
			d->surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, d->width, d->height);
			if (cairo_surface_status(d->surface) != CAIRO_STATUS_SUCCESS) {
				d->status = B_NO_MEMORY;
				return;
			}
			// The bytes are palette indices, so the zeros from calloc() do not by themselves mean
			// black; the index is looked up.
			uint8 fill =
			    kit::IndexForColor((flags & B_BITMAP_CLEAR_TO_WHITE) ? make_color(255, 255, 255)
			                                                         : make_color(0, 0, 0));
			memset(d->raw, fill, d->rawLength);
			d->rawNewer = true;
		} else if (flags & B_BITMAP_CLEAR_TO_WHITE) {
			for (int32 y = 0; y < d->height; y++) {
				for (int32 x = 0; x < d->width; x++)
					kit::WritePixel(colorSpace, d->raw + (size_t)y * d->bytesPerRow, x,
					                0xffffffffu);
			}
		}
	}
	d->status = B_OK;
	// Only spaces with a surface can have a window. For the others, such as B_GRAY8, the flag is
	// kept but the child and lock methods behave as if it were not set.
	if ((flags & B_BITMAP_ACCEPTS_VIEWS) && d->surface != nullptr)
		d->window = new BWindow(this, BRect(0, 0, bounds.Width(), bounds.Height()));
}

void BBitmap::_CopyFrom(const BBitmap& source)
{
	if (fData->status != B_OK || source.InitCheck() != B_OK)
		return;
	ImportBits(&source);
}

BBitmap& BBitmap::operator=(const BBitmap& source)
{
	// Assigning to itself must stop here, since the data to copy from is deleted below. Otherwise
	// the old window and earlier Bits() pointers become invalid, and the source's views are not
	// taken over.
	if (this == &source)
		return *this;
	BWindow* window = fData->window;
	fData->window = nullptr;
	if (window != nullptr) {
		window->Lock();
		delete window;
	}
	delete fData;
	fData = new BitmapData;
	_Init(source.Bounds(), source.Flags(), source.ColorSpace(), B_ANY_BYTES_PER_ROW);
	_CopyFrom(source);
	return *this;
}

status_t BBitmap::InitCheck() const
{
	return fData->status;
}

bool BBitmap::IsValid() const
{
	return fData->status == B_OK;
}

// Takes no lock and does not write to state; the answer only tells whether there are pixels.
status_t BBitmap::LockBits(uint32* state)
{
	return fData->status == B_OK ? B_OK : B_ERROR;
}

void BBitmap::UnlockBits() {}

// Counts as a write even on a const bitmap, because the caller can change the bytes. Rows lie
// BytesPerRow() apart, which can be more than the pixels need.
void* BBitmap::Bits() const
{
	if (fData->status != B_OK)
		return NULL;
	fData->TouchRaw();
	if (fData->space == B_RGB32)
		return cairo_image_surface_get_data(fData->surface);
	return fData->raw;
}

int32 BBitmap::BitsLength() const
{
	if (fData->status != B_OK)
		return 0;
	return fData->bytesPerRow * fData->height;
}

int32 BBitmap::BytesPerRow() const
{
	return fData->bytesPerRow;
}

color_space BBitmap::ColorSpace() const
{
	return fData->space;
}

BRect BBitmap::Bounds() const
{
	return fData->bounds;
}

uint32 BBitmap::Flags() const
{
	return fData->flags;
}

void BBitmap::SetBits(const void* data, int32 length, int32 offset, color_space colorSpace)
{
	if (data == NULL || length <= 0 || offset < 0 || fData->status != B_OK)
		return;
	uint8* bits = (uint8*)Bits();
	int32 total = BitsLength();
	// In the same space this is a plain byte copy, so data must have this bitmap's row length,
	// padding included. It is cut at the end: offset 90 and length 40 in 100 bytes copy 10.
	if (colorSpace == fData->space) {
		if (offset >= total)
			return;
		memcpy(bits + offset, data, (size_t)std::min(length, total - offset));
		return;
	}
	ImportBits(data, length, B_ANY_BYTES_PER_ROW, offset, colorSpace);
}

status_t BBitmap::ImportBits(const void* data, int32 length, int32 bpr, int32 offset,
                             color_space colorSpace)
{
	if (data == NULL || length <= 0 || offset < 0 || fData->status != B_OK)
		return B_BAD_VALUE;
	int32 pixelSize = kit::BytesPerPixel(colorSpace);
	if (pixelSize == 0)
		return B_BAD_VALUE;
	// Without a row length, one-byte formats are taken as padded to 4 bytes and the others as
	// packed: 5 pixels span 8 bytes in B_GRAY8 but 15 in B_RGB24.
	if (bpr <= 0) {
		bpr = fData->width * pixelSize;
		if (colorSpace == B_CMAP8 || colorSpace == B_GRAY8)
			bpr = (bpr + 3) & ~3;
	}
	uint8* bits = (uint8*)Bits();
	const uint8* source = (const uint8*)data;
	// The offset counts pixels of the source layout.
	int32 startPixel = offset / pixelSize;
	// data begins at the offset, not at the first pixel. In a bitmap 4 pixels wide, offset 18 of
	// packed B_RGB24 is pixel 6, so x = 2, y = 1 and at = 12 + 6 = 18, which is byte 0 of data.
	for (int32 i = 0;; i++) {
		int32 pixel = startPixel + i;
		int32 y = pixel / fData->width;
		int32 x = pixel % fData->width;
		if (y >= fData->height)
			break;
		size_t at = (size_t)y * bpr + (size_t)x * pixelSize;
		// Data that ends early ends the import without an error; an incomplete last pixel is not
		// read.
		if (at + pixelSize > (size_t)length + (size_t)offset || at < (size_t)offset)
			break;
		// ReadPixel() counts x from the start of a row, so the pointer steps back by x pixels.
		uint32 argb = kit::ReadPixel(colorSpace, source + (at - offset) - (size_t)x * pixelSize, x);
		kit::WritePixel(fData->space, bits + (size_t)y * fData->bytesPerRow, x, argb);
	}
	return B_OK;
}

// Copies the common top left part without scaling; pixels outside it keep their values. Bits() on
// the source also collects drawing that has not reached its bytes yet.
status_t BBitmap::ImportBits(const BBitmap* bitmap)
{
	if (bitmap == NULL || bitmap->InitCheck() != B_OK || fData->status != B_OK)
		return B_BAD_VALUE;
	const uint8* from = (const uint8*)bitmap->Bits();
	uint8* to = (uint8*)Bits();
	int32 rows = std::min(fData->height, bitmap->fData->height);
	int32 columns = std::min(fData->width, bitmap->fData->width);
	for (int32 y = 0; y < rows; y++) {
		const uint8* row = from + (size_t)y * bitmap->BytesPerRow();
		uint8* out = to + (size_t)y * fData->bytesPerRow;
		if (bitmap->ColorSpace() == fData->space) {
			memcpy(out, row, (size_t)columns * kit::BytesPerPixel(fData->space));
			continue;
		}
		for (int32 x = 0; x < columns; x++)
			kit::WritePixel(fData->space, out, x, kit::ReadPixel(bitmap->ColorSpace(), row, x));
	}
	return B_OK;
}

// Without a window the view is not added and remains the caller's.
void BBitmap::AddChild(BView* view)
{
	if (fData->window != nullptr)
		fData->window->AddChild(view);
}

bool BBitmap::RemoveChild(BView* view)
{
	return fData->window != nullptr && fData->window->RemoveChild(view);
}

int32 BBitmap::CountChildren() const
{
	return fData->window != nullptr ? fData->window->CountChildren() : 0;
}

BView* BBitmap::ChildAt(int32 index) const
{
	return fData->window != nullptr ? fData->window->ChildAt(index) : NULL;
}

BView* BBitmap::FindView(const char* viewName) const
{
	return fData->window != nullptr ? fData->window->FindView(viewName) : NULL;
}

BView* BBitmap::FindView(BPoint point) const
{
	return fData->window != nullptr ? fData->window->FindView(point) : NULL;
}

// Answers false for a bitmap that does not accept views, though its pixels can still be used.
bool BBitmap::Lock()
{
	return fData->window != nullptr && fData->window->Lock();
}

void BBitmap::Unlock()
{
	if (fData->window != nullptr)
		fData->window->Unlock();
}

bool BBitmap::IsLocked() const
{
	return fData->window != nullptr && fData->window->IsLocked();
}
