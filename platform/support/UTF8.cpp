/*
 * Converts text between UTF-8 and a numbered legacy encoding through iconv. Both public functions
 * turn the encoding number into an iconv name and hand over to Convert, which replaces what the
 * other side cannot take with a substitute byte. The length arguments go in as buffer sizes and
 * come back as bytes read and bytes written.
 */
#include <UTF8.h>

#include <Errors.h>

#include <errno.h>
#include <iconv.h>

namespace {

// The encoding number is the index into this table, so the order of the names must not change.
const char* const kNames[] = {
    "ISO-8859-1", "ISO-8859-2",  "ISO-8859-3", "ISO-8859-4",  "ISO-8859-5",  "ISO-8859-6",
    "ISO-8859-7", "ISO-8859-8",  "ISO-8859-9", "ISO-8859-10", "MACINTOSH",   "SHIFT_JIS",
    "EUC-JP",     "ISO-2022-JP", "CP1252",     "UCS-2BE",     "KOI8-R",      "CP1251",
    "CP866",      "CP437",       "EUC-KR",     "ISO-8859-13", "ISO-8859-14", "ISO-8859-15",
    "BIG5",       "GBK",         "UTF-16BE",   "CP1250",
};

status_t Convert(const char* from, const char* to, bool toUTF8, const char* src, int32* srcLen,
                 char* dst, int32* dstLen, char substitute)
{
	if (src == NULL || srcLen == NULL || dst == NULL || dstLen == NULL || *srcLen < 0 ||
	    *dstLen < 0)
		return B_BAD_VALUE;
	iconv_t converter = iconv_open(to, from);
	if (converter == (iconv_t)-1)
		return B_ERROR;
	char* in = const_cast<char*>(src);
	size_t inLeft = *srcLen;
	char* out = dst;
	size_t outLeft = *dstLen;
	while (inLeft > 0) {
		// Anything but -1 means that the whole input was taken. On -1, iconv has moved the
		// pointers and counts up to the byte it stopped at.
		if (iconv(converter, &in, &inLeft, &out, &outLeft) != (size_t)-1)
			break;
		if (errno != EILSEQ || outLeft == 0)
			break; // cut off at the end, or no room left
		// A byte (or UTF-8 sequence) the other side cannot take: the
		// substitute instead.
		size_t skip = 1;
		if (!toUTF8) {
			unsigned char lead = (unsigned char)*in;
			// The lead byte gives the sequence length, so a whole character becomes one
			// substitute: 0xE2 0x82 0xAC skips 3 bytes.
			skip = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
			if (skip > inLeft)
				skip = inLeft;
		}
		*out++ = substitute;
		outLeft--;
		in += skip;
		inLeft -= skip;
	}
	iconv_close(converter);
	*srcLen = (int32)(in - src);
	*dstLen = (int32)(out - dst);
	// A full output buffer or an incomplete last sequence also ends in B_OK; the caller must
	// compare the returned source length with what it passed.
	return B_OK;
}

} // namespace

status_t convert_to_utf8(uint32 srcEncoding, const char* src, int32* srcLen, char* dst,
                         int32* dstLen, int32* state, char substitute)
{
	if (srcEncoding >= sizeof(kNames) / sizeof(kNames[0]))
		return B_BAD_VALUE;
	(void)state;
	return Convert(kNames[srcEncoding], "UTF-8", true, src, srcLen, dst, dstLen, substitute);
}

status_t convert_from_utf8(uint32 dstEncoding, const char* src, int32* srcLen, char* dst,
                           int32* dstLen, int32* state, char substitute)
{
	if (dstEncoding >= sizeof(kNames) / sizeof(kNames[0]))
		return B_BAD_VALUE;
	(void)state;
	return Convert("UTF-8", kNames[dstEncoding], false, src, srcLen, dst, dstLen, substitute);
}
