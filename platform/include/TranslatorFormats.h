#ifndef _TRANSLATOR_FORMATS_H
#define _TRANSLATOR_FORMATS_H
#include <KitHeaderBegin.h>

#include <GraphicsDefs.h>
#include <Rect.h>
#include <SupportDefs.h>

// The groups, each with its own interchange format.
enum TranslatorGroups {
	B_TRANSLATOR_BITMAP = 'bits',
	B_TRANSLATOR_PICTURE = 'pict',
	B_TRANSLATOR_SOUND = 'nois',
	B_TRANSLATOR_TEXT = 'TEXT',
	B_TRANSLATOR_MIDI = 'midi',
	B_TRANSLATOR_MEDIA = 'mhi!',
	B_TRANSLATOR_NONE = 'none',
	B_TRANSLATOR_ANY_TYPE = 0
};

// Formats of the world.
enum {
	B_GIF_FORMAT = 'GIF ',
	B_JPEG_FORMAT = 'JPEG',
	B_PNG_FORMAT = 'PNG ',
	B_PPM_FORMAT = 'PPM ',
	B_TGA_FORMAT = 'TGA ',
	B_BMP_FORMAT = 'BMP ',
	B_TIFF_FORMAT = 'TIFF',
	B_WEBP_FORMAT = 'WebP',
	B_DXF_FORMAT = 'DXF ',
	B_EPS_FORMAT = 'EPS ',
	B_PICT_FORMAT = 'PICT',
	B_WAV_FORMAT = 'WAV ',
	B_AIFF_FORMAT = 'AIFF',
	B_CD_FORMAT = 'CD  ',
	B_AU_FORMAT = 'AU  ',
	B_STYLED_TEXT_FORMAT = 'STXT'
};

// Keys of the ioExtension message that translators understand.
#define B_TRANSLATOR_EXT_HEADER_ONLY "/headerOnly"
#define B_TRANSLATOR_EXT_DATA_ONLY "/dataOnly"
#define B_TRANSLATOR_EXT_COMMENT "/comment"
#define B_TRANSLATOR_EXT_TIME "/time"
#define B_TRANSLATOR_EXT_FRAME "/frame"
#define B_TRANSLATOR_EXT_BITMAP_RECT "bits/Rect"
#define B_TRANSLATOR_EXT_BITMAP_COLOR_SPACE "bits/space"
#define B_TRANSLATOR_EXT_BITMAP_PALETTE "bits/palette"
#define B_TRANSLATOR_EXT_SOUND_CHANNEL "nois/channel"
#define B_TRANSLATOR_EXT_SOUND_MONO "nois/mono"
#define B_TRANSLATOR_EXT_SOUND_MARKER "nois/marker"
#define B_TRANSLATOR_EXT_SOUND_LOOP "nois/loop"

// The B_TRANSLATOR_BITMAP stream: this header, then dataSize bytes of
// pixels, rowBytes a row from the top. Every field is big-endian in the
// stream, whatever the host's order.
struct TranslatorBitmap {
	uint32 magic; // B_TRANSLATOR_BITMAP
	BRect bounds;
	uint32 rowBytes;
	color_space colors;
	uint32 dataSize;
};

// The B_TRANSLATOR_PICTURE stream: this header, then a flattened BPicture.
struct TranslatorPicture {
	uint32 magic; // B_TRANSLATOR_PICTURE
	BRect bounds;
	uint32 dataSize;
};

// The B_STYLED_TEXT_FORMAT stream: a stream header, a text record, then
// optionally a style record; all fields big-endian.
struct TranslatorStyledTextRecordHeader {
	uint32 magic;
	uint32 header_size;
	uint32 data_size;
};

struct TranslatorStyledTextStreamHeader {
	enum { STREAM_HEADER_MAGIC = 'STXT' };
	TranslatorStyledTextRecordHeader header;
	int32 version;
};

struct TranslatorStyledTextTextHeader {
	enum { TEXT_HEADER_MAGIC = 'TEXT' };
	TranslatorStyledTextRecordHeader header;
	int32 charset;
};

struct TranslatorStyledTextStyleHeader {
	enum { STYLE_HEADER_MAGIC = 'STYL' };
	TranslatorStyledTextRecordHeader header;
	uint32 apply_offset;
	uint32 apply_length;
};

#include <KitHeaderEnd.h>
#endif
