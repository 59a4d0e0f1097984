// Private helpers of the icon calls.
#ifndef VORN_STORAGE_ICON_SIZE_H
#define VORN_STORAGE_ICON_SIZE_H

#include <Bitmap.h>

namespace kit {

// Whether the bitmap is size x size pixels.
inline bool is_icon_sized(const BBitmap* icon, int size)
{
	BRect bounds = icon->Bounds();
	return bounds.IntegerWidth() + 1 == size && bounds.IntegerHeight() + 1 == size;
}

} // namespace kit

#endif
