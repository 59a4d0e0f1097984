// Pictures between the built-in translators: decoded pixels, the
// B_TRANSLATOR_BITMAP stream, and the codecs of the formats.
#ifndef KIT_TRANSLATION_IMAGE_H
#define KIT_TRANSLATION_IMAGE_H

#include <DataIO.h>
#include <SupportDefs.h>
#include <TranslatorFormats.h>

#include <vector>

class BMessage;

namespace kit {

// Pictures larger than these are refused rather than allocated.
const size_t kMaxImagePixels = 64u * 1024 * 1024;
const size_t kMaxStreamSize = 256u * 1024 * 1024;

// Pixels as B_RGBA32 lays them out (blue, green, red, alpha; straight alpha),
// width * 4 bytes a row, top row first.
struct Image {
	uint32 width = 0;
	uint32 height = 0;
	bool alpha = false; // whether alpha matters (else every pixel is opaque)
	std::vector<uint8> pixels;

	bool Allocate(uint32 width, uint32 height);
	uint8* Row(uint32 y) { return pixels.data() + (size_t)y * width * 4; }
	const uint8* Row(uint32 y) const { return pixels.data() + (size_t)y * width * 4; }
};

// What a header says, before decoding.
struct ImageHeader {
	uint32 width = 0;
	uint32 height = 0;
};

// A format's reader and writer, over whole files in memory. Sniff looks at
// the headers only; Decode and Encode answer B_OK, B_NO_TRANSLATOR (not this
// format) or B_ILLEGAL_DATA (damaged, truncated or unsupported).
struct ImageCodec {
	uint32 type;
	const char* mime;
	const char* formatName;
	const char* translatorName;
	const char* translatorInfo;
	int32 version;
	float quality;
	float capability;
	status_t (*sniff)(const uint8* data, size_t length, ImageHeader* header);
	status_t (*decode)(const uint8* data, size_t length, Image* image);
	status_t (*encode)(const Image& image, std::vector<uint8>* out);
};

extern const ImageCodec kPNGCodec;
extern const ImageCodec kJPEGCodec;
extern const ImageCodec kBMPCodec;

// The stream from its position to its end; B_FILE_TOO_LARGE past the limit.
status_t ReadAll(BPositionIO* source, std::vector<uint8>* bytes);
status_t WriteAll(BPositionIO* destination, const void* data, size_t length);

// The TranslatorBitmap header as the stream holds it (big-endian).
const size_t kBitsHeaderSize = sizeof(TranslatorBitmap);
void PackBitsHeader(const TranslatorBitmap& header, uint8* out);
void UnpackBitsHeader(const uint8* in, TranslatorBitmap* header);

// The B_TRANSLATOR_BITMAP stream. Writing honours the ioExtension's
// "/headerOnly" and "/dataOnly"; reading takes every colour space that
// BBitmap imports.
bool IsBitsStream(const uint8* data, size_t length);
status_t SniffBits(const uint8* data, size_t length, ImageHeader* header);
status_t ReadBits(const uint8* data, size_t length, Image* image);
status_t WriteBits(const Image& image, BMessage* ioExtension, BPositionIO* destination);

} // namespace kit

#endif
