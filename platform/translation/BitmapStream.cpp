/*
 * Presents a BBitmap as one seekable run of bytes: a big-endian header of kBitsHeaderSize bytes,
 * then the pixel rows. The stream either wraps a given bitmap or starts empty; in that case
 * WriteAt gathers header bytes and creates the bitmap once they are complete, so the header has to
 * arrive before the pixels. fRawHeader holds the header as streamed, fHeader its decoded values,
 * and fSize marks the end of what can be read. The stream owns the bitmap until DetachBitmap hands
 * it over.
 */
#include <BitmapStream.h>

#include <Bitmap.h>

#include "platform/translation/Image.h"

#include <string.h>

#include <algorithm>

using kit::kBitsHeaderSize;

BBitmapStream::BBitmapStream(BBitmap* bitmap)
    : fHeader(), fBitmap(NULL), fSize(0), fPosition(0), fDetached(false)
{
	memset(fRawHeader, 0, sizeof(fRawHeader));
	// A null or uninitialised bitmap is not taken over, and the stream starts empty.
	if (bitmap == NULL || bitmap->InitCheck() != B_OK)
		return;
	fBitmap = bitmap;
	fHeader.magic = B_TRANSLATOR_BITMAP;
	fHeader.bounds = bitmap->Bounds();
	fHeader.rowBytes = bitmap->BytesPerRow();
	fHeader.colors = bitmap->ColorSpace();
	fHeader.dataSize = bitmap->BitsLength();
	kit::PackBitsHeader(fHeader, fRawHeader);
	fSize = kBitsHeaderSize + fHeader.dataSize;
}

BBitmapStream::~BBitmapStream()
{
	if (!fDetached)
		delete fBitmap;
}

ssize_t BBitmapStream::ReadAt(off_t position, void* buffer, size_t size)
{
	if (buffer == NULL || position < 0)
		return B_BAD_VALUE;
	if (fBitmap == NULL)
		return B_NO_INIT;
	if ((size_t)position >= fSize)
		return 0;
	size = std::min(size, fSize - (size_t)position);
	uint8* to = (uint8*)buffer;
	size_t done = 0;
	if ((size_t)position < kBitsHeaderSize) {
		done = std::min(size, kBitsHeaderSize - (size_t)position);
		memcpy(to, fRawHeader + position, done);
	}
	if (done < size) {
		// A read may straddle header and pixels: 100 bytes from position 20 take 12 from the
		// 32-byte header and 88 from pixel offset 0.
		size_t offset = (size_t)position + done - kBitsHeaderSize;
		size_t available = std::min((size_t)fBitmap->BitsLength(), (size_t)fHeader.dataSize);
		size_t count = offset < available ? std::min(size - done, available - offset) : 0;
		memcpy(to + done, (const uint8*)fBitmap->Bits() + offset, count);
		// Bytes that the header promises but the bitmap lacks read as zeros.
		memset(to + done + count, 0, size - done - count);
	}
	return (ssize_t)size;
}

ssize_t BBitmapStream::WriteAt(off_t position, const void* buffer, size_t size)
{
	if (buffer == NULL || position < 0)
		return B_BAD_VALUE;
	if (fDetached)
		return B_NOT_ALLOWED;
	if (size == 0)
		return 0;
	const uint8* from = (const uint8*)buffer;
	size_t at = (size_t)position;
	size_t done = 0;
	if (at < kBitsHeaderSize) {
		done = std::min(size, kBitsHeaderSize - at);
		if (fBitmap != NULL) {
			// The header of a bitmap that exists may only be written again as it is.
			if (memcmp(fRawHeader + at, from, done) != 0)
				return B_NOT_ALLOWED;
		} else {
			memcpy(fRawHeader + at, from, done);
			fSize = std::max(fSize, at + done);
			// The header may come in several pieces; fSize, the furthest byte written, tells when
			// it is whole.
			if (fSize >= kBitsHeaderSize) {
				TranslatorBitmap header;
				kit::UnpackBitsHeader(fRawHeader, &header);
				if (header.magic != B_TRANSLATOR_BITMAP || header.colors == B_NO_COLOR_SPACE)
					return B_BAD_TYPE;
				BBitmap* bitmap = new BBitmap(header.bounds, 0, header.colors, header.rowBytes);
				if (bitmap->InitCheck() != B_OK) {
					delete bitmap;
					return B_BAD_VALUE;
				}
				fBitmap = bitmap;
				fHeader = header;
			}
		}
	}
	if (done == size)
		return (ssize_t)size;
	if (fBitmap == NULL)
		return B_NO_INIT; // pixels before a whole header
	// The stream's rows may be wider than the bitmap's.
	size_t offset = at + done - kBitsHeaderSize;
	size_t end = offset + (size - done);
	if (end > fHeader.dataSize)
		return B_BAD_VALUE;
	uint8* bits = (uint8*)fBitmap->Bits();
	size_t bitmapRow = fBitmap->BytesPerRow();
	size_t streamRow = std::max<size_t>(fHeader.rowBytes, 1);
	size_t length = fBitmap->BitsLength();
	// Copies one stream row at a time and drops what the bitmap's row cannot hold. With 12-byte
	// stream rows and 8-byte bitmap rows, stream offset 14 is row 1, column 2, so it lands at byte
	// 10; six bytes are copied and the last four skipped.
	for (size_t i = offset; i < end;) {
		size_t row = i / streamRow, column = i % streamRow;
		size_t run = std::min(end - i, streamRow - column);
		size_t target = row * bitmapRow + column;
		if (column < bitmapRow && target < length) {
			size_t count = std::min({run, bitmapRow - column, length - target});
			memcpy(bits + target, from + done + (i - offset), count);
		}
		i += run;
	}
	fSize = std::max(fSize, at + size);
	return (ssize_t)size;
}

off_t BBitmapStream::Seek(off_t position, uint32 seekMode)
{
	off_t base = 0;
	if (seekMode == SEEK_CUR)
		base = (off_t)fPosition;
	else if (seekMode == SEEK_END)
		base = (off_t)fSize;
	else if (seekMode != SEEK_SET)
		return B_BAD_VALUE;
	off_t target = base + position;
	// With a bitmap present the position may go beyond fSize, up to the full size that the header
	// announces.
	off_t limit = fBitmap != NULL ? (off_t)(kBitsHeaderSize + fHeader.dataSize) : (off_t)fSize;
	if (target < 0 || target > std::max(limit, (off_t)fSize))
		return B_BAD_VALUE;
	fPosition = (size_t)target;
	return target;
}

off_t BBitmapStream::Position() const
{
	return (off_t)fPosition;
}

off_t BBitmapStream::Size() const
{
	return (off_t)fSize;
}

status_t BBitmapStream::SetSize(off_t size)
{
	if (size < 0)
		return B_BAD_VALUE;
	if (fBitmap != NULL && (size_t)size > kBitsHeaderSize + fHeader.dataSize)
		return B_BAD_VALUE;
	if (fBitmap == NULL && (size_t)size > kBitsHeaderSize)
		return B_NO_INIT;
	// Changes the readable length only; the bitmap and its pixels stay as they are.
	fSize = (size_t)size;
	if (fPosition > fSize)
		fPosition = fSize;
	return B_OK;
}

status_t BBitmapStream::DetachBitmap(BBitmap** outBitmap)
{
	if (outBitmap == NULL)
		return B_BAD_VALUE;
	if (fBitmap == NULL || fDetached)
		return B_ERROR;
	*outBitmap = fBitmap;
	// Clearing the pointer ends this stream's ownership. Later reads answer B_NO_INIT and later
	// writes B_NOT_ALLOWED.
	fBitmap = NULL;
	fDetached = true;
	return B_OK;
}
