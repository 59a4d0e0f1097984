/*
 * Converts between the B_TRANSLATOR_BITMAP stream and the Image that the codecs share, and moves
 * whole byte runs from and to a BPositionIO. SniffBits and ReadBits both start with
 * ParseBitsHeader, which checks the announced sizes against each other and against the data before
 * pixels are touched. ReadBits then lets BBitmap convert the colours, while WriteBits sends the
 * pixels unchanged because Image already has the stream's layout. PackBitsHeader and
 * UnpackBitsHeader share fixed field offsets and must change together.
 */
#include "platform/translation/Image.h"

#include "platform/translation/BigEndian.h"

#include <Bitmap.h>
#include <Message.h>
#include <TranslatorFormats.h>

#include <string.h>

#include <new>

namespace kit {

namespace {

// Bytes a pixel of the colour spaces that the bitmap stream carries; 0 for
// the others. Compares raw numbers: the stream may hold any.
int32 BytesPerPixel(uint32 space)
{
	switch (space) {
		case B_RGB32:
		case B_RGBA32:
			return 4;
		case B_RGB24:
			return 3;
		case B_RGB16:
		case B_RGB15:
		case B_RGBA15:
			return 2;
		case B_CMAP8:
		case B_GRAY8:
			return 1;
		default:
			return 0;
	}
}

struct BitsHeader {
	BRect bounds;
	uint32 rowBytes;
	color_space space;
	uint32 dataSize;
	uint32 width;
	uint32 height;
};

status_t ParseBitsHeader(const uint8* data, size_t length, BitsHeader* header)
{
	if (!IsBitsStream(data, length))
		return B_NO_TRANSLATOR;
	TranslatorBitmap raw;
	UnpackBitsHeader(data, &raw);
	header->bounds = raw.bounds;
	header->rowBytes = raw.rowBytes;
	header->space = raw.colors;
	header->dataSize = raw.dataSize;
	const BRect& b = header->bounds;
	// Whole, sane bounds only (NaN fails these too).
	if (!(b.left >= -1e6f && b.top >= -1e6f && b.right >= b.left && b.bottom >= b.top &&
	      b.right - b.left < 1e6f && b.bottom - b.top < 1e6f)) {
		return B_ILLEGAL_DATA;
	}
	// Bounds include both edges, so left 0 and right 99 make a width of 100.
	header->width = (uint32)(b.IntegerWidth() + 1);
	header->height = (uint32)(b.IntegerHeight() + 1);
	int32 pixelSize = BytesPerPixel(header->space);
	if (pixelSize == 0)
		return B_NO_TRANSLATOR;
	if ((size_t)header->width * header->height > kMaxImagePixels)
		return B_ILLEGAL_DATA;
	// Rows may be padded but not short: 100 pixels of B_RGB24 need at least 300 bytes. The next
	// two checks build on this one, from row to dataSize and from dataSize to the bytes at hand.
	if ((size_t)header->rowBytes < (size_t)header->width * pixelSize)
		return B_ILLEGAL_DATA;
	if ((size_t)header->dataSize < (size_t)header->rowBytes * header->height)
		return B_ILLEGAL_DATA;
	// IsBitsStream has already established that length covers the header, so the subtraction
	// cannot wrap.
	if (length - kBitsHeaderSize < header->dataSize)
		return B_ILLEGAL_DATA;
	return B_OK;
}

} // namespace

void PackBitsHeader(const TranslatorBitmap& header, uint8* out)
{
	PutBigEndian32(out, header.magic);
	PutBigEndianFloat(out + 4, header.bounds.left);
	PutBigEndianFloat(out + 8, header.bounds.top);
	PutBigEndianFloat(out + 12, header.bounds.right);
	PutBigEndianFloat(out + 16, header.bounds.bottom);
	PutBigEndian32(out + 20, header.rowBytes);
	PutBigEndian32(out + 24, (uint32)header.colors);
	PutBigEndian32(out + 28, header.dataSize);
}

void UnpackBitsHeader(const uint8* in, TranslatorBitmap* header)
{
	header->magic = BigEndian32(in);
	header->bounds.left = BigEndianFloat(in + 4);
	header->bounds.top = BigEndianFloat(in + 8);
	header->bounds.right = BigEndianFloat(in + 12);
	header->bounds.bottom = BigEndianFloat(in + 16);
	header->rowBytes = BigEndian32(in + 20);
	uint32 space = BigEndian32(in + 24);
	// The raw number becomes a color_space only if BytesPerPixel knows it. Others turn into
	// B_NO_COLOR_SPACE, which ParseBitsHeader and BBitmapStream both refuse.
	header->colors = BytesPerPixel(space) != 0 ? (color_space)space : B_NO_COLOR_SPACE;
	header->dataSize = BigEndian32(in + 28);
}

bool Image::Allocate(uint32 newWidth, uint32 newHeight)
{
	if (newWidth == 0 || newHeight == 0 || (size_t)newWidth * newHeight > kMaxImagePixels)
		return false;
	try {
		// The size fields change only after the buffer exists, so that Row does not compute
		// addresses for a picture that was not allocated.
		pixels.assign((size_t)newWidth * newHeight * 4, 0);
	} catch (const std::bad_alloc&) {
		return false;
	}
	width = newWidth;
	height = newHeight;
	return true;
}

status_t ReadAll(BPositionIO* source, std::vector<uint8>* bytes)
{
	bytes->clear();
	uint8 buffer[16384];
	for (;;) {
		ssize_t count = source->Read(buffer, sizeof(buffer));
		if (count < 0)
			return (status_t)count;
		if (count == 0)
			return B_OK;
		// Tested before appending, so bytes does not grow past the limit. After an error it still
		// holds what was read so far.
		if (bytes->size() + (size_t)count > kMaxStreamSize)
			return B_FILE_TOO_LARGE;
		bytes->insert(bytes->end(), buffer, buffer + count);
	}
}

status_t WriteAll(BPositionIO* destination, const void* data, size_t length)
{
	const uint8* from = (const uint8*)data;
	while (length > 0) {
		ssize_t written = destination->Write(from, length);
		if (written < 0)
			return (status_t)written;
		// A write that takes nothing counts as an error; otherwise this loop could run forever.
		if (written == 0)
			return B_IO_ERROR;
		from += written;
		length -= (size_t)written;
	}
	return B_OK;
}

bool IsBitsStream(const uint8* data, size_t length)
{
	return length >= kBitsHeaderSize && BigEndian32(data) == B_TRANSLATOR_BITMAP;
}

status_t SniffBits(const uint8* data, size_t length, ImageHeader* header)
{
	BitsHeader bits;
	status_t status = ParseBitsHeader(data, length, &bits);
	if (status != B_OK)
		return status;
	header->width = bits.width;
	header->height = bits.height;
	return B_OK;
}

status_t ReadBits(const uint8* data, size_t length, Image* image)
{
	BitsHeader bits;
	status_t status = ParseBitsHeader(data, length, &bits);
	if (status != B_OK)
		return status;
	// The picture is moved to the origin: the bounds' left and top are not kept, only the width
	// and height.
	BBitmap bitmap(BRect(0, 0, bits.width - 1, bits.height - 1), B_RGBA32);
	if (bitmap.InitCheck() != B_OK || !image->Allocate(bits.width, bits.height))
		return B_NO_MEMORY;
	status = bitmap.ImportBits(data + kBitsHeaderSize, (int32)bits.dataSize, (int32)bits.rowBytes,
	                           0, bits.space);
	if (status != B_OK)
		return B_ILLEGAL_DATA;
	const uint8* from = (const uint8*)bitmap.Bits();
	// Goes row by row because the bitmap's rows may be longer than width * 4, while those of Image
	// are not.
	for (uint32 y = 0; y < bits.height; y++)
		memcpy(image->Row(y), from + (size_t)y * bitmap.BytesPerRow(), (size_t)bits.width * 4);
	image->alpha = false;
	// Stops at the first alpha byte other than 255, since one is enough to make alpha matter.
	for (size_t i = 3; i < image->pixels.size() && !image->alpha; i += 4)
		image->alpha = image->pixels[i] != 255;
	return B_OK;
}

status_t WriteBits(const Image& image, BMessage* ioExtension, BPositionIO* destination)
{
	// Both stay false when there is no extension or it lacks the fields, which writes header and
	// pixels. With both set, nothing is written and the answer is B_OK.
	bool headerOnly = false, dataOnly = false;
	if (ioExtension != NULL) {
		ioExtension->FindBool(B_TRANSLATOR_EXT_HEADER_ONLY, &headerOnly);
		ioExtension->FindBool(B_TRANSLATOR_EXT_DATA_ONLY, &dataOnly);
	}
	// The limit in Image::Allocate keeps this and dataSize within 32 bits: 64 Mi pixels of four
	// bytes are 256 MiB.
	uint32 rowBytes = image.width * 4;
	if (!dataOnly) {
		TranslatorBitmap header;
		header.magic = B_TRANSLATOR_BITMAP;
		header.bounds = BRect(0, 0, image.width - 1.0f, image.height - 1.0f);
		header.rowBytes = rowBytes;
		header.colors = image.alpha ? B_RGBA32 : B_RGB32;
		header.dataSize = rowBytes * image.height;
		uint8 packed[kBitsHeaderSize];
		PackBitsHeader(header, packed);
		status_t status = WriteAll(destination, packed, sizeof(packed));
		if (status != B_OK)
			return status;
	}
	if (headerOnly)
		return B_OK;
	return WriteAll(destination, image.pixels.data(), image.pixels.size());
}

} // namespace kit
