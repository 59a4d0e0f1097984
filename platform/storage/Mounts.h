// The mounted file systems, from /proc/self/mounts.
#ifndef VORN_STORAGE_MOUNTS_H
#define VORN_STORAGE_MOUNTS_H

#include <string>
#include <sys/types.h>
#include <vector>

namespace kit {

struct Mount {
	dev_t device;
	std::string folder;
	std::string type;
	bool readOnly;
};

// One record per device, with its shortest mount folder, in mount order.
std::vector<Mount> list_mounts();

// The folder below which the device's tree starts, found by climbing from
// path while the device stays the same.
std::string mount_folder_of(const std::string& path);

} // namespace kit

#endif
