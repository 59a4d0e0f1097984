// Private helpers of the icon calls.
#ifndef VORN_STORAGE_ICON_SIZE_H
#define VORN_STORAGE_ICON_SIZE_H

#include <Bitmap.h>
#include <Mime.h>
#include <TypeConstants.h>

#include <vector>

namespace kit {

// Whether the bitmap is size x size pixels.
inline bool is_icon_sized(const BBitmap* icon, int size)
{
	BRect bounds = icon->Bounds();
	return bounds.IntegerWidth() + 1 == size && bounds.IntegerHeight() + 1 == size;
}

// B_OK for a valid bitmap of the size's pixels (16 or 32), else B_BAD_VALUE.
inline status_t check_icon(const BBitmap* icon, icon_size which)
{
	if (icon == NULL || icon->InitCheck() != B_OK ||
	    (which != B_MINI_ICON && which != B_LARGE_ICON) || !is_icon_sized(icon, (int)which))
		return B_BAD_VALUE;
	return B_OK;
}

// The type code of an icon of the size, and the attribute that holds it.
inline type_code icon_type_code(icon_size which)
{
	return which == B_MINI_ICON ? B_MINI_ICON_TYPE : B_LARGE_ICON_TYPE;
}

inline const char* icon_attribute(icon_size which)
{
	return which == B_MINI_ICON ? "BEOS:M:STD_ICON" : "BEOS:L:STD_ICON";
}

// The pixels of a size x size icon as B_CMAP8 indices, row after row, as the
// platform keeps icons.
status_t icon_to_cmap8(const BBitmap* icon, int size, std::vector<uint8>* pixels);

} // namespace kit

#endif
