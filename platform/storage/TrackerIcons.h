// The small pictures a file manager shows for kinds of files.
#ifndef VORN_STORAGE_TRACKER_ICONS_H
#define VORN_STORAGE_TRACKER_ICONS_H

#include <SupportDefs.h>

#include <vector>

namespace kit {

enum class IconKind {
	kFolder,
	kSource,
	kMakefile,
	kText,
	kImage,
	kArchive,
	kExecutable,
	kResource,
	kGeneric
};

// The kind for a file type (NULL or empty: a file of no known type).
IconKind icon_kind_for_type(const char* type);

// size x size pixels (16 or 32) of B_RGBA32 data (blue, green, red, alpha);
// alpha is 0 around the picture. Empty for other sizes.
std::vector<uint8> tracker_icon(IconKind kind, int size);

} // namespace kit

#endif
