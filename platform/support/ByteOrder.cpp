/*
 * Reverses the byte order of typed values in place. swap_data gets the width of one value from
 * unit_of, then works out from the action and the host's byte order whether anything has to
 * change.
 */
#include <ByteOrder.h>

#include <Point.h>
#include <Rect.h>

namespace {

// The size of one swapped unit of a type's values, or 0 when it is not swapped.
size_t unit_of(type_code type)
{
	switch (type) {
		case B_INT16_TYPE:
		case B_UINT16_TYPE:
			return 2;
		case B_INT32_TYPE:
		case B_UINT32_TYPE:
		case B_FLOAT_TYPE:
		// Rectangles, points and sizes are made of 4-byte floats, and each float is swapped on its
		// own.
		case B_RECT_TYPE:
		case B_POINT_TYPE:
		case B_SIZE_TYPE:
			return 4;
		case B_INT64_TYPE:
		case B_UINT64_TYPE:
		case B_DOUBLE_TYPE:
		case B_OFF_T_TYPE:
		case B_TIME_TYPE:
		case B_SIZE_T_TYPE:
		case B_SSIZE_T_TYPE:
			return 8;
		default:
			return 0;
	}
}

} // namespace

bool is_type_swapped(type_code type)
{
	return unit_of(type) != 0;
}

status_t swap_data(type_code type, void* data, size_t length, swap_action action)
{
	if (data == NULL)
		return B_BAD_VALUE;
	size_t unit = unit_of(type);
	if (unit == 0)
		return B_BAD_VALUE;
	bool swap = action == B_SWAP_ALWAYS;
	// A little-endian host changes data only to or from big-endian form, and the reverse holds for
	// a big-endian one.
	if (B_HOST_IS_LENDIAN)
		swap = swap || action == B_SWAP_HOST_TO_BENDIAN || action == B_SWAP_BENDIAN_TO_HOST;
	else
		swap = swap || action == B_SWAP_HOST_TO_LENDIAN || action == B_SWAP_LENDIAN_TO_HOST;
	if (!swap)
		return B_OK;
	unsigned char* bytes = static_cast<unsigned char*>(data);
	// Bytes that do not fill a whole unit stay as they are: with length 10 and unit 4, bytes 8 and
	// 9 are untouched.
	for (size_t at = 0; at + unit <= length; at += unit) {
		for (size_t i = 0; i < unit / 2; i++) {
			unsigned char kept = bytes[at + i];
			bytes[at + i] = bytes[at + unit - 1 - i];
			bytes[at + unit - 1 - i] = kept;
		}
	}
	return B_OK;
}
