/*
 * Converts integers and floating-point values between the host's byte order and a fixed one. The
 * host's order is settled at compile time, and each conversion macro then becomes either a plain
 * cast or a byte swap. For buffers whose type is known only at run time, swap_data takes a type
 * code and a direction instead.
 */
#ifndef _BYTEORDER_H
#define _BYTEORDER_H
#include <KitHeaderBegin.h>

#include <SupportDefs.h>
#include <TypeConstants.h>

#include <endian.h>
#include <string.h>

#if __BYTE_ORDER == __LITTLE_ENDIAN
// Both macros are defined on every host, as 0 or 1, so test them with #if; #ifdef would succeed
// either way.
#define B_HOST_IS_LENDIAN 1
#define B_HOST_IS_BENDIAN 0
#else
#define B_HOST_IS_LENDIAN 0
#define B_HOST_IS_BENDIAN 1
#endif

typedef enum {
	B_SWAP_HOST_TO_LENDIAN,
	B_SWAP_HOST_TO_BENDIAN,
	B_SWAP_LENDIAN_TO_HOST,
	B_SWAP_BENDIAN_TO_HOST,
	B_SWAP_ALWAYS
} swap_action;

#ifdef __cplusplus
extern "C" {
#endif

// Swaps count bytes of values of a type in place (B_BAD_VALUE for a type
// that is not swapped, such as strings and raw data).
status_t swap_data(type_code type, void* data, size_t length, swap_action action);
bool is_type_swapped(type_code type);

#ifdef __cplusplus
}
#endif

static inline uint16 __swap_int16(uint16 value)
{
	return __builtin_bswap16(value);
}

// Reverses the four bytes: 0x12345678 becomes 0x78563412.
static inline uint32 __swap_int32(uint32 value)
{
	return __builtin_bswap32(value);
}

static inline uint64 __swap_int64(uint64 value)
{
	return __builtin_bswap64(value);
}

static inline float __swap_float(float value)
{
	uint32 bits;
	// Copies the bit pattern, because a cast would convert the number and a pointer cast would
	// break the aliasing rules. 1.0f is 0x3f800000 and swaps to 0x0000803f.
	memcpy(&bits, &value, sizeof(bits));
	bits = __builtin_bswap32(bits);
	memcpy(&value, &bits, sizeof(bits));
	return value;
}

static inline double __swap_double(double value)
{
	uint64 bits;
	memcpy(&bits, &value, sizeof(bits));
	bits = __builtin_bswap64(bits);
	memcpy(&value, &bits, sizeof(bits));
	// The result is a bit pattern for storage, possibly a NaN, so swap it back before doing
	// arithmetic with it.
	return value;
}

// The argument is converted to the parameter type first, so B_SWAP_INT16(0x12345678) swaps just
// 0x5678 and gives 0x7856.
#define B_SWAP_INT16(value) __swap_int16(value)
#define B_SWAP_INT32(value) __swap_int32(value)
#define B_SWAP_INT64(value) __swap_int64(value)
#define B_SWAP_FLOAT(value) __swap_float(value)
#define B_SWAP_DOUBLE(value) __swap_double(value)

#if B_HOST_IS_LENDIAN
// Integer results are unsigned on both kinds of host: an int16 of -2 comes back as 65534 unless it
// is cast back.
#define B_HOST_TO_LENDIAN_INT16(value) ((uint16)(value))
#define B_HOST_TO_LENDIAN_INT32(value) ((uint32)(value))
#define B_HOST_TO_LENDIAN_INT64(value) ((uint64)(value))
#define B_HOST_TO_LENDIAN_FLOAT(value) ((float)(value))
#define B_HOST_TO_LENDIAN_DOUBLE(value) ((double)(value))
#define B_HOST_TO_BENDIAN_INT16(value) B_SWAP_INT16(value)
// For 1 this gives 0x01000000 on a little-endian host, which lies in memory as 00 00 00 01.
#define B_HOST_TO_BENDIAN_INT32(value) B_SWAP_INT32(value)
#define B_HOST_TO_BENDIAN_INT64(value) B_SWAP_INT64(value)
#define B_HOST_TO_BENDIAN_FLOAT(value) B_SWAP_FLOAT(value)
#define B_HOST_TO_BENDIAN_DOUBLE(value) B_SWAP_DOUBLE(value)
#else
#define B_HOST_TO_LENDIAN_INT16(value) B_SWAP_INT16(value)
#define B_HOST_TO_LENDIAN_INT32(value) B_SWAP_INT32(value)
#define B_HOST_TO_LENDIAN_INT64(value) B_SWAP_INT64(value)
#define B_HOST_TO_LENDIAN_FLOAT(value) B_SWAP_FLOAT(value)
#define B_HOST_TO_LENDIAN_DOUBLE(value) B_SWAP_DOUBLE(value)
#define B_HOST_TO_BENDIAN_INT16(value) ((uint16)(value))
#define B_HOST_TO_BENDIAN_INT32(value) ((uint32)(value))
#define B_HOST_TO_BENDIAN_INT64(value) ((uint64)(value))
#define B_HOST_TO_BENDIAN_FLOAT(value) ((float)(value))
#define B_HOST_TO_BENDIAN_DOUBLE(value) ((double)(value))
#endif

// Converting back is the same swap.
#define B_LENDIAN_TO_HOST_INT16(value) B_HOST_TO_LENDIAN_INT16(value)
#define B_LENDIAN_TO_HOST_INT32(value) B_HOST_TO_LENDIAN_INT32(value)
#define B_LENDIAN_TO_HOST_INT64(value) B_HOST_TO_LENDIAN_INT64(value)
#define B_LENDIAN_TO_HOST_FLOAT(value) B_HOST_TO_LENDIAN_FLOAT(value)
#define B_LENDIAN_TO_HOST_DOUBLE(value) B_HOST_TO_LENDIAN_DOUBLE(value)
#define B_BENDIAN_TO_HOST_INT16(value) B_HOST_TO_BENDIAN_INT16(value)
#define B_BENDIAN_TO_HOST_INT32(value) B_HOST_TO_BENDIAN_INT32(value)
#define B_BENDIAN_TO_HOST_INT64(value) B_HOST_TO_BENDIAN_INT64(value)
#define B_BENDIAN_TO_HOST_FLOAT(value) B_HOST_TO_BENDIAN_FLOAT(value)
#define B_BENDIAN_TO_HOST_DOUBLE(value) B_HOST_TO_BENDIAN_DOUBLE(value)

#include <KitHeaderEnd.h>
#endif
