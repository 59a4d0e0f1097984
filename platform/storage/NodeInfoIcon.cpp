/*
 * Finds and stores the bitmap icons of a node. GetIcon tries sources from the most specific to the
 * most general: the node's own icon attribute, the preferred application's icon for the type, the
 * type's, the supertype's, and last a built-in picture chosen by type. SetIcon writes just the
 * first of these, so removing it lets the others show again.
 */
#include <NodeInfo.h>

#include <Bitmap.h>
#include <Entry.h>
#include <MimeType.h>
#include <TypeConstants.h>

#include "platform/storage/IconSize.h"

#include "platform/storage/TrackerIcons.h"

#include <vector>

status_t BNodeInfo::GetIcon(BBitmap* icon, icon_size which) const
{
	if (kit::check_icon(icon, which) != B_OK)
		return B_BAD_VALUE;
	if (fStatus != B_OK)
		return fStatus;
	int size = (int)which;

	// The node's own icon, as the platform keeps it (B_CMAP8 pixels).
	std::vector<uint8> own((size_t)size * size);
	// Only a full square of pixels is accepted: a size of 32 needs 32 * 32 = 1024 bytes at one
	// byte each. A shorter value or an error falls through to the database.
	if (fNode->ReadAttr(kit::icon_attribute(which), kit::icon_type_code(which), 0, own.data(),
	                    own.size()) == (ssize_t)own.size())
		return icon->ImportBits(own.data(), (int32)own.size(), size, 0, B_CMAP8);

	// From the database: the icon the preferred application (the node's,
	// else its type's) shows for the type, the type's, the supertype's.
	char type[B_MIME_TYPE_LENGTH];
	// Without a type the search goes on with an empty string, so that the built-in icon can still
	// be chosen.
	if (GetType(type) != B_OK)
		type[0] = '\0';
	BMimeType mime(type);
	BMimeType super;
	if (mime.InitCheck() == B_OK) {
		char app[B_MIME_TYPE_LENGTH];
		// The type's application is asked for only when the node names none. If the node's
		// application has no icon for the type, the search moves on to the type's own icon.
		if ((GetPreferredApp(app) == B_OK || mime.GetPreferredApp(app) == B_OK) &&
		    BMimeType(app).GetIconForType(type, icon, which) == B_OK)
			return B_OK;
		if (mime.GetIcon(icon, which) == B_OK)
			return B_OK;
		if (mime.GetSupertype(&super) == B_OK && super.GetIcon(icon, which) == B_OK)
			return B_OK;
	}

	// These pixels take four bytes each, so a row at size 32 is 128 bytes long.
	std::vector<uint8> pixels = kit::tracker_icon(kit::icon_kind_for_type(type), size);
	return icon->ImportBits(pixels.data(), (int32)pixels.size(), size * 4, 0, B_RGBA32);
}

status_t BNodeInfo::SetIcon(const BBitmap* icon, icon_size which)
{
	if (which != B_MINI_ICON && which != B_LARGE_ICON)
		return B_BAD_VALUE;
	if (fStatus != B_OK)
		return fStatus;
	if (icon == NULL) {
		status_t status = fNode->RemoveAttr(kit::icon_attribute(which));
		return status == B_ENTRY_NOT_FOUND ? B_OK : status;
	}
	std::vector<uint8> pixels;
	// The stored form is one byte per pixel, whatever the bitmap's own format, to match what
	// GetIcon reads back.
	status_t status = kit::icon_to_cmap8(icon, (int)which, &pixels);
	if (status != B_OK)
		return status;
	ssize_t written = fNode->WriteAttr(kit::icon_attribute(which), kit::icon_type_code(which), 0,
	                                   pixels.data(), pixels.size());
	return written < 0 ? (status_t)written : B_OK;
}

status_t BNodeInfo::GetTrackerIcon(BBitmap* icon, icon_size which) const
{
	return GetIcon(icon, which);
}

// Opens the node for this call only. The node is declared before the info that borrows it, so it
// is destroyed after it.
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
