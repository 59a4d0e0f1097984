// PNG through libpng's simplified interface.
#include "platform/translation/Image.h"

#include <TranslatorFormats.h>

#include <png.h>

#include <string.h>

namespace kit {

namespace {

// On B_OK the image holds libpng state, which the caller must release with png_image_free or by
// finishing the read. On failure nothing is left to release.
status_t BeginRead(const uint8* data, size_t length, png_image* image)
{
	// The length test comes first because png_sig_cmp reads eight bytes. A wrong signature means
	// another format, while later failures mean a damaged PNG.
	if (length < 8 || png_sig_cmp((png_const_bytep)data, 0, 8) != 0)
		return B_NO_TRANSLATOR;
	memset(image, 0, sizeof(*image));
	image->version = PNG_IMAGE_VERSION;
	if (!png_image_begin_read_from_memory(image, data, length))
		return B_ILLEGAL_DATA;
	if (image->width == 0 || image->height == 0 ||
	    (size_t)image->width * image->height > kMaxImagePixels) {
		png_image_free(image);
		return B_ILLEGAL_DATA;
	}
	return B_OK;
}

status_t SniffPNG(const uint8* data, size_t length, ImageHeader* header)
{
	png_image image;
	status_t status = BeginRead(data, length, &image);
	if (status != B_OK)
		return status;
	header->width = image.width;
	header->height = image.height;
	png_image_free(&image);
	return B_OK;
}

status_t DecodePNG(const uint8* data, size_t length, Image* out)
{
	png_image image;
	status_t status = BeginRead(data, length, &image);
	if (status != B_OK)
		return status;
	// The format still describes the file here. It is overwritten below to request BGRA, so the
	// alpha flag must be saved first.
	bool alpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
	if (!out->Allocate(image.width, image.height)) {
		png_image_free(&image);
		return B_NO_MEMORY;
	}
	image.format = PNG_FORMAT_BGRA;
	// The stride is the number of bytes in a row, as BGRA has four one-byte channels. A finished
	// read releases the libpng state itself.
	if (!png_image_finish_read(&image, nullptr, out->pixels.data(), out->width * 4, nullptr)) {
		png_image_free(&image);
		return B_ILLEGAL_DATA;
	}
	out->alpha = alpha;
	return B_OK;
}

status_t EncodePNG(const Image& in, std::vector<uint8>* out)
{
	png_image image;
	memset(&image, 0, sizeof(image));
	image.version = PNG_IMAGE_VERSION;
	image.width = in.width;
	image.height = in.height;
	std::vector<uint8> opaque;
	const uint8* pixels = in.pixels.data();
	if (in.alpha) {
		image.format = PNG_FORMAT_BGRA;
	} else {
		// Leaving out the fourth byte gives a PNG without an alpha channel. Pixel 1 moves from
		// bytes 4 to 6 of the source to bytes 3 to 5 of the packed copy.
		image.format = PNG_FORMAT_BGR;
		opaque.resize((size_t)in.width * in.height * 3);
		for (size_t i = 0, j = 0; i < in.pixels.size(); i += 4, j += 3)
			memcpy(&opaque[j], &in.pixels[i], 3);
		pixels = opaque.data();
	}
	// The first call only measures and the second writes into a buffer of that size. A row stride
	// of zero means rows without padding.
	png_alloc_size_t size = 0;
	if (!png_image_write_get_memory_size(image, size, 0, pixels, 0, nullptr))
		return B_ERROR;
	out->resize(size);
	if (!png_image_write_to_memory(&image, out->data(), &size, 0, pixels, 0, nullptr))
		return B_ERROR;
	// The write stores the number of bytes used in size, and the vector is cut to it.
	out->resize(size);
	return B_OK;
}

} // namespace

const ImageCodec kPNGCodec = {B_PNG_FORMAT,
                              "image/png",
                              "PNG image",
                              "PNG images",
                              "Reads and writes PNG images (libpng " PNG_LIBPNG_VER_STRING ").",
                              100,
                              0.8f,
                              0.8f,
                              SniffPNG,
                              DecodePNG,
                              EncodePNG};

} // namespace kit
