// Reads pictures through the translation kit and draws them with the
// interface kit. The first byte chooses the input: the bytes themselves as a
// PNG file, or a valid PNG made from them (size, pixel format and pixels from
// the bytes) so that every run reaches the kit's code past the decoder. The
// stream hands out the file in pieces of a size taken from the bytes. Every
// input gives a bitmap of the picture's size, with the decoder's pixels, or
// none, and drawing it never goes outside the target.
#include <Bitmap.h>
#include <DataIO.h>
#include <TranslationUtils.h>
#include <View.h>

#include "platform/display/Backend.h"

#include <png.h>

#include "tests/fuzz/FuzzInput.h"

#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <vector>

using fuzz::Check;
using fuzz::Input;

namespace {

// A stream over memory that reads at most a few bytes at a time.
class PieceIO : public BMemoryIO {
public:
	PieceIO(const void* data, size_t size, size_t piece) : BMemoryIO(data, size), fPiece(piece) {}

	ssize_t Read(void* buffer, size_t size) override
	{
		return BMemoryIO::Read(buffer, size < fPiece ? size : fPiece);
	}

private:
	size_t fPiece;
};

std::vector<uint8_t> MakePNG(Input& input, png_image* image)
{
	static const uint32_t kFormats[] = {PNG_FORMAT_GRAY, PNG_FORMAT_GA,   PNG_FORMAT_RGB,
	                                    PNG_FORMAT_RGBA, PNG_FORMAT_BGRA, PNG_FORMAT_ARGB};
	memset(image, 0, sizeof(*image));
	image->version = PNG_IMAGE_VERSION;
	image->width = 1 + input.Next() % 48;
	image->height = 1 + input.Next() % 48;
	image->format = kFormats[input.Next() % (sizeof(kFormats) / sizeof(kFormats[0]))];
	std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(*image));
	for (size_t i = 0; i < pixels.size(); i++)
		pixels[i] = input.size > 0 ? input.data[i % input.size] : uint8_t(i * 7);
	png_alloc_size_t size = 0;
	if (!png_image_write_get_memory_size(*image, size, 0, pixels.data(), 0, NULL))
		return {};
	std::vector<uint8_t> file(size);
	if (!png_image_write_to_memory(image, file.data(), &size, 0, pixels.data(), 0, NULL))
		return {};
	file.resize(size);
	return file;
}

enum Decoded { kDecoded, kFailed, kTooLarge };

// What the decoder itself makes of the file, as packed BGRA rows; pictures
// too large to be worth the memory here are only measured.
Decoded Reference(const std::vector<uint8_t>& file, png_image* image, std::vector<uint8_t>* pixels)
{
	memset(image, 0, sizeof(*image));
	image->version = PNG_IMAGE_VERSION;
	if (!png_image_begin_read_from_memory(image, file.data(), file.size()))
		return kFailed;
	if (size_t(image->width) * image->height > (1u << 20))
		return kTooLarge;
	image->format = PNG_FORMAT_BGRA;
	pixels->resize(PNG_IMAGE_SIZE(*image));
	return png_image_finish_read(image, NULL, pixels->data(), 0, NULL) != 0 ? kDecoded : kFailed;
}

void Draw(const BBitmap* picture, Input& input)
{
	BBitmap target(BRect(0, 0, 31, 31), B_RGB32, true);
	Check(target.InitCheck() == B_OK);
	BView* view = new BView(target.Bounds(), "draw", 0, 0);
	target.Lock();
	target.AddChild(view);
	BRect bounds = picture->Bounds();
	float left = input.Next() % 64 - 16.0f, top = input.Next() % 64 - 16.0f;
	BRect source(input.Next() % 8, input.Next() % 8, bounds.right, bounds.bottom);
	BRect destination(left, top, left + input.Next() % 80, top + input.Next() % 80);
	view->DrawBitmap(picture, BPoint(left, top));
	view->DrawBitmap(picture, destination);
	view->DrawBitmap(picture, source, destination);
	view->Sync();
	target.RemoveChild(view);
	target.Unlock();
	delete view;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	static bool headless = (kit::UseHeadlessDisplay(), true);
	(void)headless;
	Input input = {data, size};
	uint8_t mode = input.Next();
	std::vector<uint8_t> file;
	png_image made;
	bool valid = (mode & 1) != 0;
	if (valid)
		file = MakePNG(input, &made);
	else
		file.assign(input.data, input.data + input.size);
	if (valid && file.empty())
		return 0;

	PieceIO stream(file.data(), file.size(), 1 + (mode >> 1) % 64 * 300);
	BBitmap* bitmap = BTranslationUtils::GetBitmap(&stream);
	png_image image;
	std::vector<uint8_t> pixels;
	Decoded decoded = Reference(file, &image, &pixels);
	png_image_free(&image);
	Check(!valid || decoded == kDecoded);
	// Bytes that are no PNG may still be a picture of another format.
	bool png = file.size() >= 8 && png_sig_cmp(file.data(), 0, 8) == 0;
	Check(bitmap == NULL || decoded != kFailed || !png);
	if (bitmap == NULL || !png) {
		delete bitmap;
		return 0;
	}
	BRect bounds = bitmap->Bounds();
	Check(bounds.IsValid() && bitmap->Bits() != NULL);
	Check(uint32_t(bounds.IntegerWidth() + 1) == image.width &&
	      uint32_t(bounds.IntegerHeight() + 1) == image.height);
	Check(bitmap->BitsLength() >= (bounds.IntegerHeight() + 1) * bitmap->BytesPerRow());
	if (decoded == kDecoded) {
		const uint8_t* bits = static_cast<const uint8_t*>(bitmap->Bits());
		for (uint32_t y = 0; y < image.height; y++)
			Check(memcmp(bits + y * bitmap->BytesPerRow(), pixels.data() + y * image.width * 4,
			             image.width * 4) == 0);
		Draw(bitmap, input);
	}
	delete bitmap;
	return 0;
}
