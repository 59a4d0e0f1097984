// JPEG through libjpeg(-turbo). Its errors come back by longjmp to the one
// function that set the jump, whose locals need no destruction.
#include "platform/translation/Image.h"

#include <TranslatorFormats.h>

#include <setjmp.h>
#include <stdio.h>
#include <string.h>

#include <jerror.h>
#include <jpeglib.h>

namespace kit {

namespace {

const int kJPEGQuality = 90;

// The base member must stay first: libjpeg hands the handlers a pointer to it, and they cast that
// to ErrorManager to reach the jump buffer.
struct ErrorManager {
	jpeg_error_mgr base;
	jmp_buf jump;
};

// libjpeg does not expect error_exit to return, and its default handler ends the process, so
// control has to leave by the jump.
void ErrorExit(j_common_ptr info)
{
	longjmp(((ErrorManager*)info->err)->jump, 1);
}

// Warnings stay quiet, but data that ends early is an error, not a picture
// padded with grey.
void EmitMessage(j_common_ptr info, int level)
{
	// Negative levels are warnings. On this one libjpeg would otherwise go on with a made-up end
	// marker.
	if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF)
		longjmp(((ErrorManager*)info->err)->jump, 1);
}

// jpeg_std_error fills in the whole table, so the replacements must follow it. The jump buffer is
// not set here: the caller must call setjmp before its first libjpeg call.
void SetUpErrors(ErrorManager* errors)
{
	jpeg_std_error(&errors->base);
	errors->base.error_exit = ErrorExit;
	errors->base.emit_message = EmitMessage;
	errors->base.output_message = [](j_common_ptr) {};
}

bool HasSignature(const uint8* data, size_t length)
{
	return length >= 3 && data[0] == 0xff && data[1] == 0xd8 && data[2] == 0xff;
}

// Reads the headers, and the pixels when image is not null.
status_t Read(const uint8* data, size_t length, ImageHeader* header, Image* image)
{
	if (!HasSignature(data, length))
		return B_NO_TRANSLATOR;
	jpeg_decompress_struct info;
	ErrorManager errors;
	// The error table goes in before the create call, which can itself report an error and keeps
	// this pointer.
	info.err = &errors.base;
	SetUpErrors(&errors);
	// An error in a later libjpeg call comes back here with a nonzero value, and the partly used
	// decompressor is released.
	if (setjmp(errors.jump) != 0) {
		jpeg_destroy_decompress(&info);
		return B_ILLEGAL_DATA;
	}
	jpeg_create_decompress(&info);
	jpeg_mem_src(&info, data, (unsigned long)length);
	// The cast makes the product a size_t instead of a 32-bit number. The limit is checked before
	// memory for the pixels is allocated.
	if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK || info.image_width == 0 ||
	    info.image_height == 0 || (size_t)info.image_width * info.image_height > kMaxImagePixels) {
		jpeg_destroy_decompress(&info);
		return B_ILLEGAL_DATA;
	}
	header->width = info.image_width;
	header->height = info.image_height;
	if (image == nullptr) {
		jpeg_destroy_decompress(&info);
		return B_OK;
	}
	// libjpeg turns YCCK into CMYK but neither of them into RGB, so both are read as CMYK and
	// converted below.
	bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
	info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRA;
	jpeg_start_decompress(&info);
	// Rows are decoded straight into the image, so the size and the four bytes a pixel must match
	// its layout before the first row is read.
	if (info.output_width != header->width || info.output_height != header->height ||
	    info.output_components != 4 || !image->Allocate(info.output_width, info.output_height)) {
		jpeg_destroy_decompress(&info);
		return B_ILLEGAL_DATA;
	}
	while (info.output_scanline < info.output_height) {
		JSAMPROW row = image->Row(info.output_scanline);
		jpeg_read_scanlines(&info, &row, 1);
	}
	jpeg_finish_decompress(&info);
	jpeg_destroy_decompress(&info);
	if (cmyk) {
		// Adobe's CMYK JPEGs store the inks inverted.
		for (size_t i = 0; i < image->pixels.size(); i += 4) {
			uint8* p = &image->pixels[i];
			// With inverted inks a stored value is already the amount of light left. For example
			// c=255, m=128, y=0, k=255 gives blue 0, green 128, red 255. All four are read first
			// because the result overwrites them.
			uint32 c = p[0], m = p[1], y = p[2], k = p[3];
			p[0] = (uint8)(y * k / 255);
			p[1] = (uint8)(m * k / 255);
			p[2] = (uint8)(c * k / 255);
			p[3] = 255;
		}
	}
	image->alpha = false;
	return B_OK;
}

status_t SniffJPEG(const uint8* data, size_t length, ImageHeader* header)
{
	return Read(data, length, header, nullptr);
}

status_t DecodeJPEG(const uint8* data, size_t length, Image* image)
{
	ImageHeader header;
	return Read(data, length, &header, image);
}

// Writes into a buffer of libjpeg's, which the caller frees.
status_t Compress(const Image& image, unsigned char** buffer, unsigned long* size)
{
	jpeg_compress_struct info;
	ErrorManager errors;
	info.err = &errors.base;
	SetUpErrors(&errors);
	if (setjmp(errors.jump) != 0) {
		jpeg_destroy_compress(&info);
		return B_ERROR;
	}
	jpeg_create_compress(&info);
	jpeg_mem_dest(&info, buffer, size);
	info.image_width = image.width;
	info.image_height = image.height;
	info.input_components = 4;
	// The fourth byte of each pixel is skipped, so alpha is dropped and not blended. The colour
	// space must be set before jpeg_set_defaults, which chooses the file's colour space from it.
	info.in_color_space = JCS_EXT_BGRX;
	jpeg_set_defaults(&info);
	jpeg_set_quality(&info, kJPEGQuality, TRUE);
	jpeg_start_compress(&info, TRUE);
	while (info.next_scanline < info.image_height) {
		JSAMPROW row = (JSAMPROW)image.Row(info.next_scanline);
		jpeg_write_scanlines(&info, &row, 1);
	}
	jpeg_finish_compress(&info);
	jpeg_destroy_compress(&info);
	return B_OK;
}

status_t EncodeJPEG(const Image& image, std::vector<uint8>* out)
{
	// A null buffer with size zero makes jpeg_mem_dest allocate one with malloc, hence the free
	// below.
	unsigned char* buffer = nullptr;
	unsigned long size = 0;
	status_t status = Compress(image, &buffer, &size);
	if (status == B_OK)
		out->assign(buffer, buffer + size);
	free(buffer);
	return status;
}

} // namespace

// The description names the quality in words, so it must change together with kJPEGQuality.
const ImageCodec kJPEGCodec = {B_JPEG_FORMAT,
                               "image/jpeg",
                               "JPEG image",
                               "JPEG images",
                               "Reads and writes JPEG images (libjpeg-turbo), at quality 90.",
                               100,
                               0.6f,
                               0.8f,
                               SniffJPEG,
                               DecodeJPEG,
                               EncodeJPEG};

} // namespace kit
