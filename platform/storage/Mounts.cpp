/*
 * Turns the kernel's mount table into one record per device, and finds the folder where the device
 * of a given path begins. list_mounts works from the text of /proc/self/mounts, mount_folder_of
 * from stat calls alone, so neither needs the other. Failures are not reported: an unreadable
 * table gives an empty list, and a path that cannot be resolved gives "/".
 */
#include "platform/storage/Mounts.h"

#include "platform/storage/StorageUtil.h"

#include <stdio.h>
#include <string.h>
#include <sys/stat.h>

namespace kit {

// Undoes the octal escapes (\040 for a space) of a mounts field.
static std::string unescape(const char* field)
{
	std::string out;
	for (const char* p = field; *p != '\0'; p++) {
		if (p[0] == '\\' && p[1] >= '0' && p[1] <= '7' && p[2] >= '0' && p[2] <= '7' &&
		    p[3] >= '0' && p[3] <= '7') {
			// For \040 this is 0 * 64 + 4 * 8 + 0 = 32, a space.
			out += (char)((p[1] - '0') * 64 + (p[2] - '0') * 8 + (p[3] - '0'));
			p += 3;
		} else {
			out += *p;
		}
	}
	return out;
}

std::vector<Mount> list_mounts()
{
	std::vector<Mount> mounts;
	FILE* file = fopen("/proc/self/mounts", "re");
	if (file == NULL)
		return mounts;
	char line[4096];
	while (fgets(line, sizeof(line), file) != NULL) {
		char source[1024], folder[2048], type[256], options[1024];
		if (sscanf(line, "%1023s %2047s %255s %1023s", source, folder, type, options) != 4)
			continue;
		Mount mount;
		mount.folder = unescape(folder);
		mount.type = type;
		// The whole first option must match, or one such as "root=x" would count as read-only.
		mount.readOnly = strncmp(options, "ro", 2) == 0 && (options[2] == ',' || options[2] == 0);
		struct stat st;
		if (stat(mount.folder.c_str(), &st) != 0)
			continue;
		mount.device = st.st_dev;
		bool known = false;
		for (Mount& other : mounts) {
			if (other.device != mount.device)
				continue;
			known = true;
			// Replacing in place keeps the position of the device's first mount; of two equally
			// long folders the earlier stays.
			if (mount.folder.size() < other.folder.size())
				other = mount;
		}
		if (!known)
			mounts.push_back(mount);
	}
	fclose(file);
	return mounts;
}

std::string mount_folder_of(const std::string& path)
{
	struct stat st;
	if (stat(path.c_str(), &st) != 0)
		return "/";
	std::string folder;
	if (resolve_entry(path.c_str(), true, folder) != B_OK)
		return "/";
	while (folder != "/") {
		std::string parent = folder_of(folder);
		struct stat up;
		// A parent on another device means that folder is the mount point itself.
		if (stat(parent.c_str(), &up) != 0 || up.st_dev != st.st_dev)
			break;
		folder = parent;
	}
	return folder;
}

} // namespace kit
