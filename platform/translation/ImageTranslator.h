// A built-in translator for one image format: reads it into
// B_TRANSLATOR_BITMAP and writes B_TRANSLATOR_BITMAP into it.
#ifndef KIT_IMAGE_TRANSLATOR_H
#define KIT_IMAGE_TRANSLATOR_H

#include <Translator.h>

#include "platform/translation/Image.h"

namespace kit {

class ImageTranslator : public BTranslator {
public:
	explicit ImageTranslator(const ImageCodec& codec);

	const char* TranslatorName() const override;
	const char* TranslatorInfo() const override;
	int32 TranslatorVersion() const override;
	const translation_format* InputFormats(int32* outCount) const override;
	const translation_format* OutputFormats(int32* outCount) const override;
	status_t Identify(BPositionIO* source, const translation_format* inFormat,
	                  BMessage* ioExtension, translator_info* outInfo, uint32 outType) override;
	status_t Translate(BPositionIO* source, const translator_info* inInfo, BMessage* ioExtension,
	                   uint32 outType, BPositionIO* destination) override;

private:
	const ImageCodec& fCodec;
	translation_format fFormats[2]; // the codec's format, then B_TRANSLATOR_BITMAP
};

} // namespace kit

#endif
