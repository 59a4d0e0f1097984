// The freedesktop trash: $XDG_DATA_HOME/Trash with files/ and info/.
#ifndef VORN_STORAGE_TRASH_H
#define VORN_STORAGE_TRASH_H

#include <SupportDefs.h>

#include <string>

namespace kit {

// Folder of the trash (holding files/ and info/), from the environment.
std::string trash_root();

// Whether folder (a resolved path) is the trash's files/ folder.
bool is_trash_files_path(const std::string& folder);

// Moves the entry at from to target inside files/ and records its
// .trashinfo (original path and deletion date) in info/. Without clobber
// an existing entry of that name is kept and B_FILE_EXISTS returned. A file
// on another volume is copied and then removed.
status_t move_into_trash(const std::string& from, const std::string& target, bool clobber);

// Moves the entry at path into the trash under a name not yet used there;
// the name chosen goes to trashedName when given.
status_t move_to_trash(const char* path, std::string* trashedName = nullptr);

// Percent-encodes a path as .trashinfo files hold it.
std::string trash_encode_path(const std::string& path);

} // namespace kit

#endif
