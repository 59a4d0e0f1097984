#include <TranslationUtils.h>

#include <Application.h>
#include <Bitmap.h>
#include <DataIO.h>
#include <Entry.h>
#include <File.h>
#include <Resources.h>

#include "platform/translation/TranslationTesting.h"

#include <png.h>

#include <cstring>
#include <mutex>
#include <vector>

namespace kit {

namespace {

std::mutex sResourcesLock;
BResources* sTestResources = nullptr;

// Pictures larger than this are refused rather than allocated.
const size_t kMaxPixels = 64u * 1024 * 1024;
const off_t kMaxFileSize = 256 * 1024 * 1024;

BResources* AppResources()
{
	{
		std::lock_guard<std::mutex> lock(sResourcesLock);
		if (sTestResources != nullptr)
			return sTestResources;
	}
	return BApplication::AppResources();
}

// Decodes a PNG into a new bitmap: B_RGBA32 when the picture has alpha,
// B_RGB32 when it is opaque. NULL for anything that is not a whole PNG.
BBitmap* DecodePNG(const void* data, size_t length)
{
	if (data == nullptr || length < 8 || png_sig_cmp((png_const_bytep)data, 0, 8) != 0)
		return nullptr;
	png_image image;
	memset(&image, 0, sizeof(image));
	image.version = PNG_IMAGE_VERSION;
	if (!png_image_begin_read_from_memory(&image, data, length))
		return nullptr;
	if (image.width == 0 || image.height == 0 || (size_t)image.width * image.height > kMaxPixels) {
		png_image_free(&image);
		return nullptr;
	}
	bool alpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
	image.format = PNG_FORMAT_BGRA;
	BBitmap* bitmap =
	    new BBitmap(BRect(0, 0, image.width - 1, image.height - 1), alpha ? B_RGBA32 : B_RGB32);
	if (bitmap->InitCheck() != B_OK || bitmap->Bits() == nullptr) {
		png_image_free(&image);
		delete bitmap;
		return nullptr;
	}
	if (!png_image_finish_read(&image, nullptr, bitmap->Bits(), bitmap->BytesPerRow(), nullptr)) {
		png_image_free(&image);
		delete bitmap;
		return nullptr;
	}
	return bitmap;
}

BBitmap* FromResource(BResources* resources, type_code type, int32 id, const char* name)
{
	if (resources == nullptr)
		return nullptr;
	size_t length = 0;
	const void* data = name != nullptr ? resources->LoadResource(type, name, &length)
	                                   : resources->LoadResource(type, id, &length);
	return DecodePNG(data, length);
}

} // namespace

void SetAppResourcesForTesting(BResources* resources)
{
	std::lock_guard<std::mutex> lock(sResourcesLock);
	sTestResources = resources;
}

} // namespace kit

BBitmap* BTranslationUtils::GetBitmap(const char* name, BTranslatorRoster* roster)
{
	if (name == NULL)
		return NULL;
	// A resource of that name, whatever its type; else a file of that path.
	BResources* resources = kit::AppResources();
	if (resources != NULL) {
		type_code type;
		int32 id;
		const char* found;
		size_t length;
		for (int32 i = 0; resources->GetResourceInfo(i, &type, &id, &found, &length); i++) {
			if (found != NULL && strcmp(found, name) == 0) {
				BBitmap* bitmap = kit::FromResource(resources, type, id, NULL);
				if (bitmap != NULL)
					return bitmap;
			}
		}
	}
	return GetBitmapFile(name, roster);
}

BBitmap* BTranslationUtils::GetBitmap(uint32 type, int32 id, BTranslatorRoster* roster)
{
	return kit::FromResource(kit::AppResources(), type, id, NULL);
}

BBitmap* BTranslationUtils::GetBitmap(uint32 type, const char* name, BTranslatorRoster* roster)
{
	if (name == NULL)
		return NULL;
	return kit::FromResource(kit::AppResources(), type, 0, name);
}

BBitmap* BTranslationUtils::GetBitmap(const entry_ref* ref, BTranslatorRoster* roster)
{
	if (ref == NULL)
		return NULL;
	BFile file(ref, B_READ_ONLY);
	if (file.InitCheck() != B_OK)
		return NULL;
	return GetBitmap(&file, roster);
}

BBitmap* BTranslationUtils::GetBitmapFile(const char* path, BTranslatorRoster* roster)
{
	if (path == NULL)
		return NULL;
	BFile file(path, B_READ_ONLY);
	if (file.InitCheck() != B_OK)
		return NULL;
	return GetBitmap(&file, roster);
}

BBitmap* BTranslationUtils::GetBitmap(BPositionIO* stream, BTranslatorRoster* roster)
{
	if (stream == NULL)
		return NULL;
	// Read the stream from its current position to its end.
	std::vector<uint8> bytes;
	uint8 buffer[16384];
	for (;;) {
		ssize_t count = stream->Read(buffer, sizeof(buffer));
		if (count < 0)
			return NULL;
		if (count == 0)
			break;
		if (bytes.size() + (size_t)count > (size_t)kit::kMaxFileSize)
			return NULL;
		bytes.insert(bytes.end(), buffer, buffer + count);
	}
	return kit::DecodePNG(bytes.data(), bytes.size());
}
