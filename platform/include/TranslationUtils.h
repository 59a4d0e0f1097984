#ifndef _TRANSLATION_UTILS_H
#define _TRANSLATION_UTILS_H
#include <KitHeaderBegin.h>

#include <SupportDefs.h>

class BBitmap;
class BPositionIO;
class BTranslatorRoster;
struct entry_ref;

// Reads pictures (PNG) into B_RGBA32 bitmaps; the caller owns the bitmap.
class BTranslationUtils {
public:
	// From the application's resources by name (any type), else from the
	// file of that path.
	static BBitmap* GetBitmap(const char* name, BTranslatorRoster* roster = NULL);
	static BBitmap* GetBitmap(uint32 type, int32 id, BTranslatorRoster* roster = NULL);
	static BBitmap* GetBitmap(uint32 type, const char* name, BTranslatorRoster* roster = NULL);
	static BBitmap* GetBitmap(const entry_ref* ref, BTranslatorRoster* roster = NULL);
	static BBitmap* GetBitmap(BPositionIO* stream, BTranslatorRoster* roster = NULL);
	static BBitmap* GetBitmapFile(const char* path, BTranslatorRoster* roster = NULL);

private:
	BTranslationUtils();
};

#include <KitHeaderEnd.h>
#endif
