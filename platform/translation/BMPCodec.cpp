// Windows and OS/2 bitmaps: 1, 4 and 8 bits with a palette (also RLE4 and
// RLE8), 16, 24 and 32 bits (BI_RGB and BI_BITFIELDS), bottom-up and
// top-down. Written as 24 bits, or 32 bits with an alpha mask.
#include "platform/translation/Image.h"

#include <TranslatorFormats.h>

#include <string.h>

#include <algorithm>

namespace kit {

namespace {

enum { kRGB = 0, kRLE8 = 1, kRLE4 = 2, kBitfields = 3, kJPEG = 4, kPNG = 5, kAlphaBitfields = 6 };

const size_t kFileHeaderSize = 14;
const size_t kInfoHeaderSize = 40;
const size_t kV4HeaderSize = 108;
const uint32 kPixelsPerMetre = 2835; // 72 dpi

// Works byte by byte, so the result depends neither on the host's byte order nor on the alignment
// of p. The caller must have checked that both bytes are there.
uint16 LE16(const uint8* p)
{
	return (uint16)(p[0] | (p[1] << 8));
}

uint32 LE32(const uint8* p)
{
	return (uint32)p[0] | ((uint32)p[1] << 8) | ((uint32)p[2] << 16) | ((uint32)p[3] << 24);
}

// One channel of a pixel by its mask, widened to eight bits.
struct Channel {
	uint32 mask = 0;
	int shift = 0;
	uint32 max = 0;

	explicit Channel(uint32 m = 0) : mask(m)
	{
		if (mask == 0)
			return;
		// A zero mask would keep this loop from ending, hence the early return. For 0x7c00 it
		// stops at shift 10 and max becomes 31.
		while (((mask >> shift) & 1) == 0)
			shift++;
		max = mask >> shift;
	}
	uint8 Of(uint32 pixel) const
	{
		// A missing mask reads as 255, which makes pixels without an alpha mask opaque.
		if (max == 0)
			return 255;
		// Scales the field so that its largest value gives 255: with max 31, a field of 16 becomes
		// 16 * 255 / 31 = 131. The product is 64 bits wide because a field of more than 24 bits
		// could overflow 32.
		return (uint8)((uint64)((pixel & mask) >> shift) * 255 / max);
	}
};

struct Header {
	int32 width = 0;
	int32 height = 0; // rows, always positive
	bool topDown = false;
	uint32 bitsPerPixel = 0;
	uint32 compression = kRGB;
	uint32 dataOffset = 0;
	size_t stride = 0;
	bool hasAlphaMask = false;
	Channel red, green, blue, alpha;
	uint8 palette[256][4] = {}; // blue, green, red, unused
	uint32 paletteCount = 0;
};

// Fills h and checks the sizes that DecodeRows relies on to index rows without tests of its own.
// An unknown signature or header size answers B_NO_TRANSLATOR, damage answers B_ILLEGAL_DATA.
// After a failure h may be partly filled and must not be used.
status_t ParseHeader(const uint8* data, size_t length, Header* h)
{
	if (length < 2 || data[0] != 'B' || data[1] != 'M')
		return B_NO_TRANSLATOR;
	if (length < kFileHeaderSize + 12)
		return B_ILLEGAL_DATA;
	h->dataOffset = LE32(data + 10);
	uint32 size = LE32(data + 14);
	const uint8* info = data + kFileHeaderSize;
	// The 12-byte header has 16-bit dimensions, no compression field and palette entries of three
	// bytes instead of four.
	bool core = size == 12;
	if (!core && size != 40 && size != 52 && size != 56 && size != 64 && size != 108 && size != 124)
		return B_NO_TRANSLATOR;
	if (length < kFileHeaderSize + size)
		return B_ILLEGAL_DATA;
	int32 height;
	if (core) {
		h->width = LE16(info + 4);
		height = (int16)LE16(info + 6);
		h->bitsPerPixel = LE16(info + 10);
	} else {
		h->width = (int32)LE32(info + 4);
		height = (int32)LE32(info + 8);
		h->bitsPerPixel = LE16(info + 14);
		h->compression = LE32(info + 16);
	}
	if (LE16(info + (core ? 8 : 12)) != 1)
		return B_ILLEGAL_DATA; // planes
	h->topDown = height < 0;
	// INT32_MIN has no positive counterpart in an int32, so it must be refused before the negation
	// below.
	if (height == INT32_MIN || h->width <= 0 || height == 0)
		return B_ILLEGAL_DATA;
	h->height = h->topDown ? -height : height;
	if ((size_t)h->width * (size_t)h->height > kMaxImagePixels)
		return B_ILLEGAL_DATA;

	uint32 bpp = h->bitsPerPixel;
	switch (h->compression) {
		case kRGB:
			if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
				return B_ILLEGAL_DATA;
			break;
		case kRLE8:
		case kRLE4:
			if (bpp != (h->compression == kRLE8 ? 8u : 4u) || h->topDown)
				return B_ILLEGAL_DATA;
			break;
		case kBitfields:
		case kAlphaBitfields:
			if (bpp != 16 && bpp != 32)
				return B_ILLEGAL_DATA;
			break;
		default:
			// Embedded JPEG and PNG (printer bitmaps) and OS/2 Huffman.
			return B_ILLEGAL_DATA;
	}

	// Masks: in the header from version 2 on, else right after it.
	size_t afterHeader = kFileHeaderSize + size;
	if (bpp == 16 || bpp == 32) {
		uint32 masks[4] = {0, 0, 0, 0};
		if (h->compression == kBitfields || h->compression == kAlphaBitfields) {
			size_t count = h->compression == kAlphaBitfields ? 4 : 3;
			const uint8* at = info + 40;
			// After a 40-byte header the masks are separate data and move the earliest pixel
			// offset by 12 or 16 bytes. Longer headers contain them from offset 40, as many as
			// fit: 52 bytes leave room for (52 - 40) / 4 = 3.
			if (size == 40) {
				if (length < afterHeader + count * 4)
					return B_ILLEGAL_DATA;
				at = data + afterHeader;
				afterHeader += count * 4;
			} else {
				count = std::min(count, (size_t)(size - 40) / 4);
			}
			for (size_t i = 0; i < count; i++)
				masks[i] = LE32(at + i * 4);
			if (size >= 56)
				masks[3] = LE32(info + 52);
		} else if (bpp == 16) {
			masks[0] = 0x7c00, masks[1] = 0x03e0, masks[2] = 0x001f;
		} else {
			masks[0] = 0xff0000, masks[1] = 0xff00, masks[2] = 0xff;
			if (size >= 56)
				masks[3] = LE32(info + 52);
		}
		if (masks[0] == 0 || masks[1] == 0 || masks[2] == 0)
			return B_ILLEGAL_DATA;
		h->red = Channel(masks[0]);
		h->green = Channel(masks[1]);
		h->blue = Channel(masks[2]);
		h->alpha = Channel(masks[3]);
		h->hasAlphaMask = masks[3] != 0;
	}

	if (bpp <= 8) {
		uint32 used = core ? 0 : LE32(info + 32);
		// Zero or too large a count means the full palette: at 4 bits, both 0 and 20 give 16.
		uint32 count = used == 0 || used > (1u << bpp) ? 1u << bpp : used;
		size_t entry = core ? 3 : 4;
		// Some writers keep only the colours used: the pixels start sooner.
		if (h->dataOffset >= afterHeader)
			count = std::min(count, (uint32)((h->dataOffset - afterHeader) / entry));
		if (length < afterHeader + count * entry)
			return B_ILLEGAL_DATA;
		for (uint32 i = 0; i < count; i++)
			memcpy(h->palette[i], data + afterHeader + i * entry, 3);
		h->paletteCount = count;
	}

	// Rows are padded to four bytes: 5 pixels at 24 bits are 120 bits, and (120 + 31) / 32 * 4
	// gives 16 bytes.
	h->stride = ((size_t)h->width * bpp + 31) / 32 * 4;
	// This test comes first so that the subtraction below cannot wrap. Run-length data has no size
	// known in advance, so DecodeRLE checks its own reads instead.
	if (h->dataOffset < afterHeader || h->dataOffset > length)
		return B_ILLEGAL_DATA;
	if (h->compression != kRLE8 && h->compression != kRLE4 &&
	    length - h->dataOffset < h->stride * h->height) {
		return B_ILLEGAL_DATA;
	}
	return B_OK;
}

// An index beyond the palette takes the first colour: with two entries, index 5 is drawn as entry
// 0. The palette and Image both store blue, green, red, so three bytes copy straight over.
void PutPaletteColour(const Header& h, uint8* pixel, uint32 index)
{
	if (index >= h.paletteCount)
		index = 0;
	memcpy(pixel, h.palette[index], 3);
	pixel[3] = 255;
}

// The row of the picture that a row of the file fills.
uint8* TargetRow(const Header& h, Image* image, int32 fileRow)
{
	// In a bottom-up file of 10 rows, file row 0 fills picture row 9.
	return image->Row(h.topDown ? fileRow : h.height - 1 - fileRow);
}

void DecodeRows(const Header& h, const uint8* data, Image* image)
{
	for (int32 row = 0; row < h.height; row++) {
		const uint8* from = data + h.dataOffset + (size_t)row * h.stride;
		uint8* to = TargetRow(h, image, row);
		for (int32 x = 0; x < h.width; x++, to += 4) {
			switch (h.bitsPerPixel) {
				case 1:
					// The leftmost pixel sits in the highest bit: x = 10 reads bit 5 of byte 1.
					PutPaletteColour(h, to, (from[x >> 3] >> (7 - (x & 7))) & 1);
					break;
				case 4:
					PutPaletteColour(h, to, (from[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xf);
					break;
				case 8:
					PutPaletteColour(h, to, from[x]);
					break;
				case 24:
					memcpy(to, from + x * 3, 3);
					to[3] = 255;
					break;
				default: {
					uint32 pixel = h.bitsPerPixel == 16 ? LE16(from + x * 2) : LE32(from + x * 4);
					to[0] = h.blue.Of(pixel);
					to[1] = h.green.Of(pixel);
					to[2] = h.red.Of(pixel);
					to[3] = h.alpha.Of(pixel);
					break;
				}
			}
		}
	}
}

// RLE8 and RLE4; pixels that the codes skip keep the first palette colour.
status_t DecodeRLE(const Header& h, const uint8* data, size_t length, Image* image)
{
	for (uint32 y = 0; y < image->height; y++) {
		for (uint32 x = 0; x < image->width; x++)
			PutPaletteColour(h, image->Row(y) + x * 4, 0);
	}
	bool four = h.compression == kRLE4;
	size_t at = h.dataOffset;
	int64 x = 0;
	int32 row = 0;
	// x advances even past the right edge, so surplus pixels of a row are dropped and do not wrap
	// into the next one.
	auto put = [&](uint32 index) {
		if (x < h.width && row < h.height)
			PutPaletteColour(h, TargetRow(h, image, row) + (size_t)x * 4, index);
		x++;
	};
	while (row < h.height) {
		// Testing at > length first keeps the unsigned subtraction from wrapping; at can pass the
		// end when the last literal run lacks its padding byte.
		if (at > length || length - at < 2)
			return B_ILLEGAL_DATA;
		uint8 count = data[at], value = data[at + 1];
		at += 2;
		if (count > 0) {
			// An RLE4 run alternates two nibbles, high one first: count 5 with value 0x12 gives 1,
			// 2, 1, 2, 1.
			for (int i = 0; i < count; i++)
				put(four ? (i & 1 ? value & 0xf : value >> 4) : value);
			continue;
		}
		if (value == 0) { // end of line
			x = 0;
			row++;
		} else if (value == 1) { // end of picture
			return B_OK;
		} else if (value == 2) { // move
			if (at > length || length - at < 2)
				return B_ILLEGAL_DATA;
			x += data[at];
			row += data[at + 1];
			at += 2;
		} else { // literal pixels, padded to a word
			// Five RLE4 pixels take (5 + 1) / 2 = 3 bytes, and at then moves on by 4.
			size_t bytes = four ? (value + 1) / 2 : value;
			if (at > length || length - at < bytes)
				return B_ILLEGAL_DATA;
			for (int i = 0; i < value; i++) {
				uint8 byte = data[at + (four ? i / 2 : i)];
				put(four ? (i & 1 ? byte & 0xf : byte >> 4) : byte);
			}
			at += (bytes + 1) & ~(size_t)1; // the padding byte may be missing at the end
		}
	}
	return B_OK;
}

status_t SniffBMP(const uint8* data, size_t length, ImageHeader* header)
{
	Header h;
	status_t status = ParseHeader(data, length, &h);
	if (status != B_OK)
		return status;
	header->width = h.width;
	header->height = h.height;
	return B_OK;
}

status_t DecodeBMP(const uint8* data, size_t length, Image* image)
{
	Header h;
	status_t status = ParseHeader(data, length, &h);
	if (status != B_OK)
		return status;
	if (!image->Allocate(h.width, h.height))
		return B_NO_MEMORY;
	if (h.compression == kRLE8 || h.compression == kRLE4) {
		status = DecodeRLE(h, data, length, image);
		if (status != B_OK)
			return status;
	} else {
		DecodeRows(h, data, image);
	}
	image->alpha = false;
	if (h.hasAlphaMask) {
		// Writers that leave the alpha bytes at zero mean an opaque picture.
		bool anyVisible = false;
		for (size_t i = 3; i < image->pixels.size(); i += 4) {
			anyVisible = anyVisible || image->pixels[i] != 0;
			image->alpha = image->alpha || image->pixels[i] != 255;
		}
		if (!anyVisible) {
			for (size_t i = 3; i < image->pixels.size(); i += 4)
				image->pixels[i] = 255;
			image->alpha = false;
		}
	}
	return B_OK;
}

void Put16(std::vector<uint8>* out, uint16 value)
{
	out->push_back(value & 0xff);
	out->push_back(value >> 8);
}

void Put32(std::vector<uint8>* out, uint32 value)
{
	for (int i = 0; i < 4; i++)
		out->push_back((value >> (8 * i)) & 0xff);
}

status_t EncodeBMP(const Image& image, std::vector<uint8>* out)
{
	uint32 bpp = image.alpha ? 32 : 24;
	size_t stride = ((size_t)image.width * bpp + 31) / 32 * 4;
	size_t headerSize = image.alpha ? kV4HeaderSize : kInfoHeaderSize;
	size_t offset = kFileHeaderSize + headerSize;
	size_t total = offset + stride * image.height;
	if (total > UINT32_MAX)
		return B_ERROR;
	out->clear();
	out->reserve(total);
	out->push_back('B');
	out->push_back('M');
	Put32(out, (uint32)total);
	Put32(out, 0);
	Put32(out, (uint32)offset);
	Put32(out, (uint32)headerSize);
	Put32(out, image.width);
	Put32(out, image.height); // bottom-up
	Put16(out, 1);
	Put16(out, (uint16)bpp);
	Put32(out, image.alpha ? kBitfields : kRGB);
	Put32(out, (uint32)(stride * image.height));
	Put32(out, kPixelsPerMetre);
	Put32(out, kPixelsPerMetre);
	Put32(out, 0); // colours used
	Put32(out, 0); // important colours
	if (image.alpha) {
		Put32(out, 0x00ff0000);
		Put32(out, 0x0000ff00);
		Put32(out, 0x000000ff);
		Put32(out, 0xff000000);
		Put32(out, 'sRGB');
		// By now 74 of the 122 header bytes are written; growing the vector to offset zeroes the
		// other 48 and starts the pixels where the file header says.
		out->resize(offset, 0); // end points and gamma unused
	}
	for (uint32 y = image.height; y-- > 0;) {
		const uint8* row = image.Row(y);
		size_t start = out->size();
		if (image.alpha) {
			out->insert(out->end(), row, row + (size_t)image.width * 4);
		} else {
			for (uint32 x = 0; x < image.width; x++)
				out->insert(out->end(), row + x * 4, row + x * 4 + 3);
		}
		// Pads the row to its stride: 5 pixels at 24 bits fill 15 bytes and get one zero.
		out->resize(start + stride, 0);
	}
	return B_OK;
}

} // namespace

// The extern declaration in Image.h gives this constant external linkage; a const at namespace
// scope would otherwise stay private to this source. The values are positional and must follow the
// member order of ImageCodec.
const ImageCodec kBMPCodec = {B_BMP_FORMAT,
                              "image/bmp",
                              "BMP image",
                              "BMP images",
                              "Reads 1, 4, 8, 16, 24 and 32-bit BMP images, also RLE compressed; "
                              "writes 24-bit, or 32-bit with alpha.",
                              100,
                              0.7f,
                              0.8f,
                              SniffBMP,
                              DecodeBMP,
                              EncodeBMP};

} // namespace kit
