// Where the platform's fixed folders are on this system.
#ifndef VORN_STORAGE_PLATFORM_PATHS_H
#define VORN_STORAGE_PLATFORM_PATHS_H

#include <string>

namespace kit {

// The user's home folder ($HOME, else the password database).
std::string home_folder();

// $XDG_DATA_HOME, else ~/.local/share.
std::string xdg_data_home();

// The SDK's root (holding etc/makefile-engine, include/, lib/ and bin/),
// found beside the binary holding the kits; empty when there is none.
std::string develop_folder();

// The path on this system for a path written the platform's way:
// "/boot/home/..." is below the home folder, "/boot/develop/..." and
// "/boot/system/develop/..." below the SDK's develop folder. Other paths
// come back unchanged.
std::string native_path(const std::string& platformPath);

} // namespace kit

#endif
