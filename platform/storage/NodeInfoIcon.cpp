#include <NodeInfo.h>

#include <Bitmap.h>
#include <Entry.h>
#include <TypeConstants.h>

#include "platform/storage/IconSize.h"

#include "platform/storage/TrackerIcons.h"

#include <vector>

status_t BNodeInfo::GetTrackerIcon(BBitmap* icon, icon_size which) const
{
	if (icon == NULL || icon->InitCheck() != B_OK ||
	    (which != B_MINI_ICON && which != B_LARGE_ICON))
		return B_BAD_VALUE;
	if (fStatus != B_OK)
		return fStatus;
	int size = (int)which;
	if (!kit::is_icon_sized(icon, size))
		return B_BAD_VALUE;

	// The node's own icon, as the platform keeps it (B_CMAP8 pixels).
	const char* attribute = which == B_MINI_ICON ? "BEOS:M:STD_ICON" : "BEOS:L:STD_ICON";
	std::vector<uint8> own((size_t)size * size);
	if (fNode->ReadAttr(attribute, which == B_MINI_ICON ? B_MINI_ICON_TYPE : B_LARGE_ICON_TYPE, 0,
	                    own.data(), own.size()) == (ssize_t)own.size())
		return icon->ImportBits(own.data(), (int32)own.size(), size, 0, B_CMAP8);

	char type[B_MIME_TYPE_LENGTH];
	if (GetType(type) != B_OK)
		type[0] = '\0';
	std::vector<uint8> pixels = kit::tracker_icon(kit::icon_kind_for_type(type), size);
	return icon->ImportBits(pixels.data(), (int32)pixels.size(), size * 4, 0, B_RGBA32);
}

status_t BNodeInfo::GetTrackerIcon(const entry_ref* ref, BBitmap* icon, icon_size which)
{
	if (ref == NULL)
		return B_BAD_VALUE;
	BNode node(ref);
	BNodeInfo info(&node);
	status_t status = info.InitCheck();
	if (status != B_OK)
		return status;
	return info.GetTrackerIcon(icon, which);
}
