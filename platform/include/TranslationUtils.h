#ifndef _TRANSLATION_UTILS_H
#define _TRANSLATION_UTILS_H
#include <KitHeaderBegin.h>

#include <SupportDefs.h>
#include <TranslationDefs.h>
#include <TranslatorFormats.h>

class BBitmap;
class BMenu;
class BMessage;
class BPositionIO;
class BTextView;
class BTranslatorRoster;
struct entry_ref;

// The message of the items AddTranslationItems makes (unless a model is given).
enum { B_TRANSLATION_MENU = 'BTMN' };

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

	// Inserts at the end of the view's selection the text of a
	// B_STYLED_TEXT_FORMAT stream, or plain UTF-8 text. Styles are not read.
	static status_t GetStyledText(BPositionIO* fromStream, BTextView* intoView,
	                              BTranslatorRoster* roster = NULL);
	// Writes the view's text as a B_STYLED_TEXT_FORMAT stream (without a
	// style record).
	static status_t PutStyledText(BTextView* fromView, BPositionIO* intoStream,
	                              BTranslatorRoster* roster = NULL);

	// One item for each format that a translator writes from fromType (other
	// than fromType), named after the format; its message (a copy of model,
	// else B_TRANSLATION_MENU) holds the translator's id under idName and the
	// format under typeName (default "be:translator" and "be:type").
	static status_t AddTranslationItems(BMenu* intoMenu, uint32 fromType,
	                                    const BMessage* model = NULL, const char* idName = NULL,
	                                    const char* typeName = NULL,
	                                    BTranslatorRoster* roster = NULL);

private:
	BTranslationUtils();
};

#include <KitHeaderEnd.h>
#endif
