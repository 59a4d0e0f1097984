#ifndef _TRANSLATOR_ROSTER_H
#define _TRANSLATOR_ROSTER_H
#include <KitHeaderBegin.h>

#include <Archivable.h>
#include <TranslationDefs.h>
#include <TranslatorFormats.h>

class BMessage;
class BPositionIO;
class BTranslator;
class BView;
class BRect;
struct entry_ref;

namespace kit {
class RosterData;
}

// The translators a program can use. The default roster holds the built-in
// ones (PNG, JPEG, BMP), which read their format into B_TRANSLATOR_BITMAP
// and write it back; Translate goes through B_TRANSLATOR_BITMAP when no one
// translator reads the source and writes the wanted type (PNG to BMP).
// Translators are not loaded from add-on files here.
class BTranslatorRoster : public BArchivable {
public:
	BTranslatorRoster();
	BTranslatorRoster(BMessage* model);
	virtual ~BTranslatorRoster();

	static BTranslatorRoster* Default();

	virtual status_t Archive(BMessage* into, bool deep = true) const;
	static BArchivable* Instantiate(BMessage* from);

	// NULL adds the built-in translators; a folder of add-ons is not
	// supported (B_NOT_SUPPORTED).
	status_t AddTranslators(const char* loadPath = NULL);
	status_t AddTranslator(BTranslator* translator);

	// The best translator for the stream (from its position, which is kept).
	virtual status_t Identify(BPositionIO* source, BMessage* ioExtension, translator_info* outInfo,
	                          uint32 hintType = 0, const char* hintMIME = NULL,
	                          uint32 wantType = 0);
	// Every translator that can read it, best first; delete[] the array.
	virtual status_t GetTranslators(BPositionIO* source, BMessage* ioExtension,
	                                translator_info** outInfo, int32* outNumInfo,
	                                uint32 hintType = 0, const char* hintMIME = NULL,
	                                uint32 wantType = 0);
	// delete[] the array.
	virtual status_t GetAllTranslators(translator_id** outList, int32* outCount);
	virtual status_t GetTranslatorInfo(translator_id translator, const char** outName,
	                                   const char** outInfo, int32* outVersion);
	// The arrays belong to the roster.
	virtual status_t GetInputFormats(translator_id translator,
	                                 const translation_format** outFormats, int32* outNumFormats);
	virtual status_t GetOutputFormats(translator_id translator,
	                                  const translation_format** outFormats, int32* outNumFormats);

	// info NULL: identifies the source first.
	virtual status_t Translate(BPositionIO* source, const translator_info* info,
	                           BMessage* ioExtension, BPositionIO* destination, uint32 wantOutType,
	                           uint32 hintType = 0, const char* hintMIME = NULL);
	virtual status_t Translate(translator_id translator, BPositionIO* source, BMessage* ioExtension,
	                           BPositionIO* destination, uint32 wantOutType);

	// The built-in translators have no settings: B_ERROR.
	virtual status_t MakeConfigurationView(translator_id translator, BMessage* ioExtension,
	                                       BView** outView, BRect* outExtent);
	virtual status_t GetConfigurationMessage(translator_id translator, BMessage* ioExtension);
	// No translator comes from a file here: B_ERROR for all.
	status_t GetRefFor(translator_id translator, entry_ref* ref);

private:
	BTranslatorRoster(const BTranslatorRoster&);
	BTranslatorRoster& operator=(const BTranslatorRoster&);

	kit::RosterData* fData;
};

#include <KitHeaderEnd.h>
#endif
