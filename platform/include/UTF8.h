#ifndef _UTF8_H
#define _UTF8_H
#include <KitHeaderBegin.h>

#include <SupportDefs.h>

// The encodings convert_to_utf8() and convert_from_utf8() know.
enum {
	B_ISO1_CONVERSION,
	B_ISO2_CONVERSION,
	B_ISO3_CONVERSION,
	B_ISO4_CONVERSION,
	B_ISO5_CONVERSION,
	B_ISO6_CONVERSION,
	B_ISO7_CONVERSION,
	B_ISO8_CONVERSION,
	B_ISO9_CONVERSION,
	B_ISO10_CONVERSION,
	B_MAC_ROMAN_CONVERSION,
	B_SJIS_CONVERSION,
	B_EUC_CONVERSION,
	B_JIS_CONVERSION,
	B_MS_WINDOWS_CONVERSION,
	B_UNICODE_CONVERSION,
	B_KOI8R_CONVERSION,
	B_MS_WINDOWS_1251_CONVERSION,
	B_MS_DOS_866_CONVERSION,
	B_MS_DOS_CONVERSION,
	B_EUC_KR_CONVERSION,
	B_ISO13_CONVERSION,
	B_ISO14_CONVERSION,
	B_ISO15_CONVERSION,
	B_BIG5_CONVERSION,
	B_GBK_CONVERSION,
	B_UTF16_CONVERSION,
	B_MS_WINDOWS_1250_CONVERSION
};

// Stands for a character the target encoding has not.
#define B_SUBSTITUTE 0x1a

// Convert as much of src as fits into dst: *srcLen and *dstLen come back as
// the bytes read and written. A sequence cut off at the end of src is left
// for the next call. *state is kept for the platform's sake (0 to start).
status_t convert_to_utf8(uint32 srcEncoding, const char* src, int32* srcLen, char* dst,
                         int32* dstLen, int32* state, char substitute = B_SUBSTITUTE);
status_t convert_from_utf8(uint32 dstEncoding, const char* src, int32* srcLen, char* dst,
                           int32* dstLen, int32* state, char substitute = B_SUBSTITUTE);

#include <KitHeaderEnd.h>
#endif
