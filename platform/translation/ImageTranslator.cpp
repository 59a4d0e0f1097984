/*
 * Adapts one ImageCodec to the BTranslator interface, so the same class serves each codec the
 * roster adds. The constructor fills two format entries, the codec's own and the bitmap format,
 * and the input and output lists both return that array. Identify and Translate read the source
 * into memory, let IsBitsStream tell which side it is on, and hand the bytes to the bits functions
 * or to the codec. Identify only sniffs, while Translate decodes into an Image and writes from
 * there.
 */
#include "platform/translation/ImageTranslator.h"

#include <TranslatorFormats.h>

#include <stdio.h>
#include <string.h>

namespace kit {

namespace {

// The roster ranks by the product of the two, here 0.4 * 0.6 = 0.24, so a bitmap match scores
// below a JPEG match at 0.6 * 0.8 = 0.48.
const float kBitsQuality = 0.4f;
const float kBitsCapability = 0.6f;

void SetFormat(translation_format* format, uint32 type, float quality, float capability,
               const char* mime, const char* name)
{
	format->type = type;
	format->group = B_TRANSLATOR_BITMAP;
	format->quality = quality;
	format->capability = capability;
	snprintf(format->MIME, sizeof(format->MIME), "%s", mime);
	snprintf(format->name, sizeof(format->name), "%s", name);
}

void SetInfo(translator_info* info, const translation_format& format)
{
	info->type = format.type;
	info->translator = 0; // the roster fills it in
	info->group = format.group;
	info->quality = format.quality;
	info->capability = format.capability;
	snprintf(info->name, sizeof(info->name), "%s", format.name);
	snprintf(info->MIME, sizeof(info->MIME), "%s", format.MIME);
}

} // namespace

// The codec is kept by reference and must outlive the translator. Identify picks entries of
// fFormats by index, so their order must not change.
ImageTranslator::ImageTranslator(const ImageCodec& codec) : fCodec(codec)
{
	SetFormat(&fFormats[0], codec.type, codec.quality, codec.capability, codec.mime,
	          codec.formatName);
	SetFormat(&fFormats[1], B_TRANSLATOR_BITMAP, kBitsQuality, kBitsCapability, "image/x-be-bitmap",
	          "Be Bitmap Format");
}

const char* ImageTranslator::TranslatorName() const
{
	return fCodec.translatorName;
}

const char* ImageTranslator::TranslatorInfo() const
{
	return fCodec.translatorInfo;
}

int32 ImageTranslator::TranslatorVersion() const
{
	return fCodec.version;
}

const translation_format* ImageTranslator::InputFormats(int32* outCount) const
{
	if (outCount != NULL)
		*outCount = 2;
	return fFormats;
}

const translation_format* ImageTranslator::OutputFormats(int32* outCount) const
{
	if (outCount != NULL)
		*outCount = 2;
	return fFormats;
}

status_t ImageTranslator::Identify(BPositionIO* source, const translation_format* inFormat,
                                   BMessage* ioExtension, translator_info* outInfo, uint32 outType)
{
	if (source == NULL || outInfo == NULL)
		return B_BAD_VALUE;
	// Zero means that the caller has no preference. Other types are refused before the stream is
	// read.
	if (outType != 0 && outType != B_TRANSLATOR_BITMAP && outType != fCodec.type)
		return B_NO_TRANSLATOR;
	std::vector<uint8> bytes;
	status_t status = ReadAll(source, &bytes);
	if (status != B_OK)
		return status;
	ImageHeader header;
	// A bitmap stream is valid input for this translator whatever its codec, so it is tested
	// before the codec sees the bytes.
	if (IsBitsStream(bytes.data(), bytes.size())) {
		status = SniffBits(bytes.data(), bytes.size(), &header);
		if (status == B_OK)
			SetInfo(outInfo, fFormats[1]);
		return status;
	}
	status = fCodec.sniff(bytes.data(), bytes.size(), &header);
	if (status == B_OK)
		SetInfo(outInfo, fFormats[0]);
	return status;
}

status_t ImageTranslator::Translate(BPositionIO* source, const translator_info* inInfo,
                                    BMessage* ioExtension, uint32 outType, BPositionIO* destination)
{
	if (source == NULL || destination == NULL)
		return B_BAD_VALUE;
	if (outType == 0)
		outType = B_TRANSLATOR_BITMAP;
	if (outType != B_TRANSLATOR_BITMAP && outType != fCodec.type)
		return B_NO_TRANSLATOR;
	std::vector<uint8> bytes;
	status_t status = ReadAll(source, &bytes);
	if (status != B_OK)
		return status;
	bool fromBits = IsBitsStream(bytes.data(), bytes.size());
	Image image;
	status = fromBits ? ReadBits(bytes.data(), bytes.size(), &image)
	                  : fCodec.decode(bytes.data(), bytes.size(), &image);
	if (status != B_OK)
		return status;
	if (outType == B_TRANSLATOR_BITMAP)
		return WriteBits(image, ioExtension, destination);
	// A JPEG asked for as JPEG is copied without a second lossy encoding, but only after the
	// decode above has accepted it.
	if (!fromBits) // already in the format: as it is
		return WriteAll(destination, bytes.data(), bytes.size());
	std::vector<uint8> encoded;
	status = fCodec.encode(image, &encoded);
	if (status != B_OK)
		return status;
	return WriteAll(destination, encoded.data(), encoded.size());
}

} // namespace kit
