#include <TranslationUtils.h>

#include <Application.h>
#include <Bitmap.h>
#include <BitmapStream.h>
#include <DataIO.h>
#include <Entry.h>
#include <File.h>
#include <Resources.h>
#include <TranslatorRoster.h>

#include "platform/translation/TranslationTesting.h"

#include <cstring>
#include <mutex>

namespace kit {

namespace {

std::mutex sResourcesLock;
BResources* sTestResources = nullptr;

BResources* AppResources()
{
	{
		std::lock_guard<std::mutex> lock(sResourcesLock);
		if (sTestResources != nullptr)
			return sTestResources;
	}
	return BApplication::AppResources();
}

BBitmap* FromResource(BResources* resources, type_code type, int32 id, const char* name,
                      BTranslatorRoster* roster)
{
	if (resources == nullptr)
		return nullptr;
	size_t length = 0;
	const void* data = name != nullptr ? resources->LoadResource(type, name, &length)
	                                   : resources->LoadResource(type, id, &length);
	if (data == nullptr)
		return nullptr;
	BMemoryIO stream(data, length);
	return BTranslationUtils::GetBitmap(&stream, roster);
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
				BBitmap* bitmap = kit::FromResource(resources, type, id, NULL, roster);
				if (bitmap != NULL)
					return bitmap;
			}
		}
	}
	return GetBitmapFile(name, roster);
}

BBitmap* BTranslationUtils::GetBitmap(uint32 type, int32 id, BTranslatorRoster* roster)
{
	return kit::FromResource(kit::AppResources(), type, id, NULL, roster);
}

BBitmap* BTranslationUtils::GetBitmap(uint32 type, const char* name, BTranslatorRoster* roster)
{
	if (name == NULL)
		return NULL;
	return kit::FromResource(kit::AppResources(), type, 0, name, roster);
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
	if (roster == NULL)
		roster = BTranslatorRoster::Default();
	BBitmapStream bits;
	if (roster->Translate(stream, NULL, NULL, &bits, B_TRANSLATOR_BITMAP) != B_OK)
		return NULL;
	BBitmap* bitmap = NULL;
	if (bits.DetachBitmap(&bitmap) != B_OK)
		return NULL;
	return bitmap;
}
