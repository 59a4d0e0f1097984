#ifndef _TRANSLATOR_H
#define _TRANSLATOR_H
#include <KitHeaderBegin.h>

#include <Archivable.h>
#include <TranslationDefs.h>
#include <TranslatorRoster.h>

class BMessage;
class BPositionIO;
class BView;
class BRect;

// One translator: the formats it reads and writes, and the work. Counted
// references: Acquire and Release; the last Release deletes it.
class BTranslator : public BArchivable {
public:
	BTranslator();

	BTranslator* Acquire();
	BTranslator* Release();
	int32 ReferenceCount();

	virtual const char* TranslatorName() const = 0;
	virtual const char* TranslatorInfo() const = 0;
	virtual int32 TranslatorVersion() const = 0;

	virtual const translation_format* InputFormats(int32* outCount) const = 0;
	virtual const translation_format* OutputFormats(int32* outCount) const = 0;

	// Looks at the stream from its position; B_NO_TRANSLATOR when it cannot
	// read it. inFormat is the format the caller believes it is, or NULL.
	virtual status_t Identify(BPositionIO* source, const translation_format* inFormat,
	                          BMessage* ioExtension, translator_info* outInfo, uint32 outType) = 0;
	virtual status_t Translate(BPositionIO* source, const translator_info* inInfo,
	                           BMessage* ioExtension, uint32 outType, BPositionIO* destination) = 0;
	virtual status_t MakeConfigurationView(BMessage* ioExtension, BView** outView,
	                                       BRect* outExtent);
	virtual status_t GetConfigurationMessage(BMessage* ioExtension);

protected:
	virtual ~BTranslator();

private:
	int32 fReferenceCount;
};

#include <KitHeaderEnd.h>
#endif
