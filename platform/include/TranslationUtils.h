#ifndef _TRANSLATION_UTILS_H
#define _TRANSLATION_UTILS_H
#include <KitHeaderBegin.h>

#include <SupportDefs.h>
#include <TranslationDefs.h>
#include <TranslatorFormats.h>

class BBitmap;
class BPositionIO;
class BTranslatorRoster;
struct entry_ref;

// Reads pictures in any format the roster knows (the default roster when
// NULL) into bitmaps: B_RGBA32 when they have alpha, else B_RGB32. The
// caller owns the bitmap; NULL when the picture cannot be read.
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
