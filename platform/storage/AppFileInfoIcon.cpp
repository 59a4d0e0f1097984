/*
 * Reads and writes an application's bitmap icons as square blocks of 8-bit pixels, going through
 * the same _Read, _Write and _Remove helpers as the other items of the class.
 */
#include <AppFileInfo.h>

#include <Bitmap.h>
#include <TypeConstants.h>

#include "platform/storage/IconSize.h"

#include <vector>

status_t BAppFileInfo::GetIcon(BBitmap* icon, icon_size which) const
{
	if (kit::check_icon(icon, which) != B_OK)
		return B_BAD_VALUE;
	int size = (int)which;
	// The icon size doubles as the edge length: an edge of 32 needs 32 * 32 = 1024 bytes.
	std::vector<uint8> pixels((size_t)size * size);
	size_t found = 0;
	status_t status = _Read(kit::icon_attribute(which), kit::icon_type_code(which), 101,
	                        pixels.data(), pixels.size(), &found);
	if (status != B_OK)
		return status;
	// Anything but an exact fit is refused, because a partial block would leave pixels unset.
	if (found != pixels.size())
		return B_BAD_DATA;
	return icon->ImportBits(pixels.data(), (int32)pixels.size(), size, 0, B_CMAP8);
}

status_t BAppFileInfo::SetIcon(const BBitmap* icon, icon_size which)
{
	if (which != B_MINI_ICON && which != B_LARGE_ICON)
		return B_BAD_VALUE;
	if (icon == NULL)
		return _Remove(kit::icon_attribute(which), kit::icon_type_code(which), 101);
	std::vector<uint8> pixels;
	status_t status = kit::icon_to_cmap8(icon, (int)which, &pixels);
	if (status != B_OK)
		return status;
	return _Write(kit::icon_attribute(which), kit::icon_type_code(which), 101, pixels.data(),
	              pixels.size());
}
