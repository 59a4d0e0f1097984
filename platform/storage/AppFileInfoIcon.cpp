#include <AppFileInfo.h>

#include <Bitmap.h>
#include <TypeConstants.h>

#include "platform/storage/IconSize.h"

#include <vector>

static const char* icon_name(icon_size which)
{
	return which == B_MINI_ICON ? "BEOS:M:STD_ICON" : "BEOS:L:STD_ICON";
}

static type_code icon_type(icon_size which)
{
	return which == B_MINI_ICON ? B_MINI_ICON_TYPE : B_LARGE_ICON_TYPE;
}

status_t BAppFileInfo::GetIcon(BBitmap* icon, icon_size which) const
{
	if (icon == NULL || icon->InitCheck() != B_OK ||
	    (which != B_MINI_ICON && which != B_LARGE_ICON))
		return B_BAD_VALUE;
	int size = (int)which;
	if (!kit::is_icon_sized(icon, size))
		return B_BAD_VALUE;
	std::vector<uint8> pixels((size_t)size * size);
	size_t found = 0;
	status_t status =
	    _Read(icon_name(which), icon_type(which), 101, pixels.data(), pixels.size(), &found);
	if (status != B_OK)
		return status;
	if (found != pixels.size())
		return B_BAD_DATA;
	return icon->ImportBits(pixels.data(), (int32)pixels.size(), size, 0, B_CMAP8);
}

status_t BAppFileInfo::SetIcon(const BBitmap* icon, icon_size which)
{
	if (which != B_MINI_ICON && which != B_LARGE_ICON)
		return B_BAD_VALUE;
	if (icon == NULL)
		return _Remove(icon_name(which), icon_type(which), 101);
	int size = (int)which;
	if (icon->InitCheck() != B_OK || !kit::is_icon_sized(icon, size))
		return B_BAD_VALUE;
	// Kept as B_CMAP8 pixels, row after row.
	BBitmap mapped(icon->Bounds(), B_CMAP8);
	status_t status = mapped.InitCheck();
	if (status == B_OK)
		status = mapped.ImportBits(icon);
	if (status != B_OK)
		return status;
	std::vector<uint8> pixels((size_t)size * size);
	const uint8* bits = static_cast<const uint8*>(mapped.Bits());
	for (int y = 0; y < size; y++) {
		for (int x = 0; x < size; x++)
			pixels[(size_t)y * size + x] = bits[(size_t)y * mapped.BytesPerRow() + x];
	}
	return _Write(icon_name(which), icon_type(which), 101, pixels.data(), pixels.size());
}
