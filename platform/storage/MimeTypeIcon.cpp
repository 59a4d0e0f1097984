// BMimeType's bitmap icons (apart from the rest, which needs no bitmaps).
#include <MimeType.h>

#include <Bitmap.h>
#include <TypeConstants.h>

#include "platform/storage/IconSize.h"
#include "platform/storage/MimeDatabase.h"

#include <vector>

namespace {

status_t get_bitmap_icon(const char* type, const char* forType, BBitmap* icon, icon_size which)
{
	// The bitmap is checked against the wanted size before the database is read, so a wrong one
	// costs no file access.
	if (kit::check_icon(icon, which) != B_OK)
		return B_BAD_VALUE;
	int size = (int)which;
	std::string pixels;
	status_t status =
	    kit::find_mime_bytes(type, kit::mime_icon_field(kit::bitmap_icon_kind(size), forType),
	                         kit::icon_type_code(which), &pixels);
	if (status != B_OK)
		return status;
	// CMAP8 has one byte a pixel, so a 32 by 32 icon must be exactly 1024 bytes. Testing this
	// first keeps ImportBits from working on a damaged field.
	if (pixels.size() != (size_t)size * size)
		return B_BAD_DATA;
	// Stored rows are size bytes long without padding, hence size as the bytes per row.
	return icon->ImportBits(pixels.data(), (int32)pixels.size(), size, 0, B_CMAP8);
}

status_t set_bitmap_icon(const char* type, const char* forType, const BBitmap* icon,
                         icon_size which)
{
	// A NULL icon is allowed and brings no bitmap to check, so the size is tested on its own.
	if (which != B_MINI_ICON && which != B_LARGE_ICON)
		return B_BAD_VALUE;
	std::vector<uint8> pixels;
	if (icon != NULL) {
		// Converting before the record is touched means a failure here leaves the stored icon as
		// it was.
		status_t status = kit::icon_to_cmap8(icon, (int)which, &pixels);
		if (status != B_OK)
			return status;
	}
	std::string field = kit::mime_icon_field(kit::bitmap_icon_kind((int)which), forType);
	return kit::change_mime_type(
	    type, forType != NULL ? B_ICON_FOR_TYPE_CHANGED : B_ICON_CHANGED,
	    [&](BMessage& record) {
		    // NULL data removes the field. The test is on icon because an empty vector's data()
		    // need not be NULL. Only this size changes; the other bitmap and the vector icon have
		    // their own fields.
		    return kit::set_mime_bytes(record, field, kit::icon_type_code(which),
		                               icon != NULL ? pixels.data() : NULL, pixels.size());
	    },
	    forType, which == B_LARGE_ICON ? 1 : 0);
}

} // namespace

status_t BMimeType::GetIcon(BBitmap* icon, icon_size which) const
{
	if (fStatus != B_OK)
		return fStatus;
	return get_bitmap_icon(fType, NULL, icon, which);
}

status_t BMimeType::SetIcon(const BBitmap* icon, icon_size which)
{
	if (fStatus != B_OK)
		return fStatus;
	return set_bitmap_icon(fType, NULL, icon, which);
}

status_t BMimeType::GetIconForType(const char* type, BBitmap* icon, icon_size which) const
{
	if (fStatus != B_OK)
		return fStatus;
	if (kit::check_database_type(type) != B_OK)
		return B_BAD_VALUE;
	return get_bitmap_icon(fType, type, icon, which);
}

status_t BMimeType::SetIconForType(const char* type, const BBitmap* icon, icon_size which)
{
	if (fStatus != B_OK)
		return fStatus;
	if (kit::check_database_type(type) != B_OK)
		return B_BAD_VALUE;
	return set_bitmap_icon(fType, type, icon, which);
}
