/*
 * Turns up to 64 bytes of text into two bit masks, one bit per byte. Classify cuts the block at
 * the end of the text, has KindsOf sort the bytes and inverts the passed ones into the token mask.
 * The SSE2 and bytewise forms of KindsOf must agree on every byte, so a changed character class
 * needs the SSE2 comparisons changed too.
 */
#include "syntax/TextMasks.h"

#include "syntax/Scanner.h"

#include <string.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Word characters, and the bytes that a scan passes over.
struct ByteKinds {
	uint64 words;
	uint64 passed;
};

#if defined(__SSE2__)

uint64 Load(const uchar* bytes, int32 count)
{
	uint64 value = 0;
	memcpy(&value, bytes, count);
	return value;
}

// The count (1 to 16) bytes from bytes on, zeros after them, read without
// touching any byte past them.
__m128i LoadSome(const uchar* bytes, int32 count)
{
	if (count == 16)
		return _mm_loadu_si128((const __m128i*)bytes);
	uint64 low;
	uint64 high = 0;
	if (count >= 8) {
		low = Load(bytes, 8);
		// For 11 bytes this loads bytes 3 to 10 and shifts out the five already in low; 8 is
		// handled apart because a shift by 64 is undefined.
		high = count == 8 ? 0 : Load(bytes + count - 8, 8) >> (8 * (16 - count));
	} else if (count >= 4) {
		low = Load(bytes, 4) | (Load(bytes + count - 4, 4) >> (8 * (8 - count))) << 32;
	} else {
		low = (uint64)bytes[0] | (uint64)bytes[count / 2] << (8 * (count / 2)) |
		      (uint64)bytes[count - 1] << (8 * (count - 1));
	}
	return _mm_set_epi64x((long long)high, (long long)low);
}

__m128i Is(__m128i bytes, char c)
{
	return _mm_cmpeq_epi8(bytes, _mm_set1_epi8(c));
}

// The bytes from low to low + count - 1.
__m128i InRange(__m128i bytes, uchar low, int count)
{
	// SSE2 compares bytes as signed, so low is moved to -128: for '0' and 10, '9' becomes -119,
	// just below the limit of -118.
	const __m128i shifted = _mm_add_epi8(bytes, _mm_set1_epi8((char)(0x80 - low)));
	return _mm_cmplt_epi8(shifted, _mm_set1_epi8((char)(0x80 + count - 256)));
}

uint64 Bits(__m128i bytes)
{
	return (uint16)_mm_movemask_epi8(bytes);
}

ByteKinds KindsOf(const uchar* bytes, int32 count)
{
	ByteKinds kinds = {0, 0};
	for (int32 at = 0; at < count; at += 16) {
		const __m128i v = LoadSome(bytes + at, count - at < 16 ? count - at : 16);
		// Setting bit 0x20 folds capitals onto small letters, and no byte but a letter lands in
		// that range.
		const __m128i letter = InRange(_mm_or_si128(v, _mm_set1_epi8(0x20)), 'a', 26);
		const __m128i word =
		    _mm_or_si128(_mm_or_si128(letter, InRange(v, '0', 10)),
		                 _mm_or_si128(_mm_or_si128(Is(v, '#'), Is(v, '_')), Is(v, '.')));
		// Blanks, control bytes, bytes from 0x7f up and seven printable ones.
		const __m128i zero = Is(v, '\0');
		__m128i passed =
		    _mm_andnot_si128(_mm_or_si128(InRange(v, '!', '~' - '!' + 1), zero), _mm_set1_epi8(-1));
		passed = _mm_or_si128(passed, _mm_or_si128(_mm_or_si128(Is(v, '\''), Is(v, '+')),
		                                           _mm_or_si128(Is(v, ','), Is(v, '`'))));
		passed =
		    _mm_or_si128(passed, _mm_or_si128(_mm_or_si128(Is(v, '{'), Is(v, '}')), Is(v, '~')));
		kinds.words |= Bits(word) << at;
		kinds.passed |= Bits(passed) << at;
	}
	return kinds;
}

#else

ByteKinds KindsOf(const uchar* bytes, int32 count)
{
	ByteKinds kinds = {0, 0};
	for (int32 i = 0; i < count; i++) {
		const uchar c = bytes[i];
		const uint64 bit = uint64(1) << i;
		if (CharClass(c) == WORD_CHAR)
			kinds.words |= bit;
		else if (CharClass(c) == OTHER_CHAR && c != '"' && c != '\\' && c != '\0')
			kinds.passed |= bit;
	}
	return kinds;
}

#endif

} // namespace

TextMasks::Block TextMasks::Classify(const uchar* text, int32 length, int32 block)
{
	const int32 count = length - block < 64 ? length - block : 64;
	// A shift by 64 would be undefined, hence the separate full block; 3 bytes give binary 111.
	const uint64 valid = count == 64 ? ~uint64(0) : (uint64(1) << count) - 1;
	const ByteKinds kinds = KindsOf(text + block, count);
	Block masks;
	masks.masks[WORD_BYTES] = kinds.words & valid;
	// Inverting also sets the bits past the end; valid clears them, so NextIn cannot report a
	// position beyond the text.
	masks.masks[TOKEN_BYTES] = ~kinds.passed & valid;
	return masks;
}
