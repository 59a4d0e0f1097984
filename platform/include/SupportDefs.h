/*
 * Supplies the basic vocabulary of the other headers: fixed-width integers, ids, status and time
 * types, printf formats and small UTF-8 helpers.
 */
#ifndef _SUPPORT_DEFS_H
#define _SUPPORT_DEFS_H
#include <KitHeaderBegin.h>

#include <Errors.h>

#include <inttypes.h>
#include <stddef.h>
#include <stdint.h>
#include <sys/types.h>

typedef int8_t int8;
typedef uint8_t uint8;
typedef int16_t int16;
typedef uint16_t uint16;
typedef int32_t int32;
typedef uint32_t uint32;
typedef int64_t int64;
typedef uint64_t uint64;

// Volatile forces real memory accesses but makes them neither atomic nor ordered between threads.
typedef volatile int8 vint8;
typedef volatile uint8 vuint8;
typedef volatile int16 vint16;
typedef volatile uint16 vuint16;
typedef volatile int32 vint32;
typedef volatile uint32 vuint32;
typedef volatile int64 vint64;
typedef volatile uint64 vuint64;

typedef unsigned char uchar;
// Has 16 bits, so a code point above U+FFFF does not fit in one.
typedef uint16 unichar;

typedef int32 status_t;
typedef int64 bigtime_t;
typedef int64 nanotime_t;
typedef uint32 type_code;
typedef uint32 perform_code;

// The ids are all plain int32, so the compiler accepts a port_id where a sem_id is due.
typedef int32 thread_id;
typedef int32 team_id;
typedef int32 port_id;
typedef int32 sem_id;
typedef int32 area_id;
typedef int32 image_id;

typedef uintptr_t addr_t;
typedef uint64 phys_addr_t;

#define B_PRId8 PRId8
#define B_PRIu8 PRIu8
#define B_PRId16 PRId16
#define B_PRIu16 PRIu16
#define B_PRId32 PRId32
#define B_PRIu32 PRIu32
#define B_PRIx32 PRIx32
#define B_PRId64 PRId64
#define B_PRIu64 PRIu64
#define B_PRIx64 PRIx64
// The j length modifier stands for intmax_t, so cast an off_t to that type.
#define B_PRIdOFF "jd"
#define B_PRIdBIGTIME PRId64
#define B_PRIuSIZE "zu"
#define B_PRIdSSIZE "zd"

// One argument is evaluated twice: with i = 2, min_c(i++, 5) yields 3 and leaves i at 4.
#define min_c(a, b) ((a) > (b) ? (b) : (a))
#define max_c(a, b) ((a) > (b) ? (a) : (b))

#ifndef NULL
#define NULL 0
#endif

#ifndef __cplusplus
typedef unsigned char bool;
#define false 0
#define true 1
#endif

// UTF-8 helpers.
#define B_UTF8_ELLIPSIS "\xE2\x80\xA6"
#define B_UTF8_OPEN_QUOTE "\xE2\x80\x9C"
#define B_UTF8_CLOSE_QUOTE "\xE2\x80\x9D"
#define B_UTF8_COPYRIGHT "\xC2\xA9"
#define B_UTF8_REGISTERED "\xC2\xAE"
#define B_UTF8_TRADEMARK "\xE2\x84\xA2"
#define B_UTF8_SMILING_FACE "\xE2\x98\xBB"
#define B_UTF8_HIROSHI "\xE5\xBC\x98"

// Counts the UTF-8 characters of the first bytes of a string.
static inline int32 count_utf8_chars(const char* text, int32 length)
{
	int32 count = 0;
	for (int32 i = 0; i < length && text[i] != '\0'; i++) {
		// Continuation bytes look like 10xxxxxx and are skipped. "é" is C3 A9: C3 & C0 = C0
		// counts, A9 & C0 = 80 does not, giving 1.
		if ((text[i] & 0xc0) != 0x80)
			count++;
	}
	return count;
}

#define B_EMPTY_STRING ""

// Older spellings programs of the platform use.
#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif
#define _EXPORT
#define _IMPORT
#define _PACKED __attribute__((packed))

#include <KitHeaderEnd.h>
#endif
