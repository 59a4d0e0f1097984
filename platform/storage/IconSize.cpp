/*
 * Converts a square icon bitmap to B_CMAP8 and copies its pixels into a vector without row
 * padding.
 */
#include "platform/storage/IconSize.h"

namespace kit {

status_t icon_to_cmap8(const BBitmap* icon, int size, std::vector<uint8>* pixels)
{
	if (icon == NULL || icon->InitCheck() != B_OK || !is_icon_sized(icon, size))
		return B_BAD_VALUE;
	BBitmap mapped(icon->Bounds(), B_CMAP8);
	status_t status = mapped.InitCheck();
	if (status == B_OK)
		status = mapped.ImportBits(icon);
	if (status != B_OK)
		return status;
	pixels->assign((size_t)size * size, 0);
	const uint8* bits = static_cast<const uint8*>(mapped.Bits());
	for (int y = 0; y < size; y++) {
		// Rows of the bitmap may be padded, so the source steps by BytesPerRow and the target by
		// size.
		for (int x = 0; x < size; x++)
			(*pixels)[(size_t)y * size + x] = bits[(size_t)y * mapped.BytesPerRow() + x];
	}
	return B_OK;
}

} // namespace kit
