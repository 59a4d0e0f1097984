/*
 * Maps the platform's directory constants to folders on a Linux system and finds the SDK that lies
 * near the running library or program. folder_for picks the folder from fixed paths, the home
 * folder, the XDG variables and develop_folder; find_directory can create that folder and hands
 * its path to the caller. native_path uses the same helpers to rewrite paths below /boot/home and
 * the develop folders. Results are not cached, so a changed environment shows at the next call.
 */
#include <FindDirectory.h>

#include <Directory.h>
#include <Path.h>
#include <StorageDefs.h>

#include "platform/storage/PlatformPaths.h"
#include "platform/storage/StorageUtil.h"
#include "platform/storage/Trash.h"

#include <dlfcn.h>
#include <limits.h>
#include <pwd.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kit {

std::string home_folder()
{
	const char* home = getenv("HOME");
	// A relative or empty HOME is passed over, since paths built on it would depend on the working
	// directory. The user database comes next, and the root folder is the last resort.
	if (home != NULL && home[0] == '/')
		return home;
	// The entry points into storage that a later getpwuid call may overwrite; the returned string
	// is a copy.
	struct passwd* entry = getpwuid(getuid());
	if (entry != NULL && entry->pw_dir != NULL)
		return entry->pw_dir;
	return "/";
}

// An XDG base folder: the variable when it holds an absolute path, else
// the default below the home folder.
static std::string xdg_folder(const char* variable, const char* fallback)
{
	const char* value = getenv(variable);
	if (value != NULL && value[0] == '/')
		return value;
	// With HOME at /home/user and XDG_CACHE_HOME unset, the fallback .cache leads to
	// /home/user/.cache.
	return join_path(home_folder(), fallback);
}

std::string xdg_data_home()
{
	return xdg_folder("XDG_DATA_HOME", ".local/share");
}

static bool is_folder(const std::string& path)
{
	struct stat st;
	return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The file holding this code: libbe in an SDK's lib folder, or a program
// linked with the kits.
static std::string kit_binary()
{
	Dl_info info;
	// dladdr names the object that contains this function's address. For a main program that name
	// may be relative, so only an absolute one is used and /proc/self/exe serves otherwise.
	if (dladdr((void*)&kit_binary, &info) != 0 && info.dli_fname != NULL &&
	    info.dli_fname[0] == '/')
		return info.dli_fname;
	char self[PATH_MAX];
	// readlink adds no terminator, so one byte is held back for the one written below.
	ssize_t length = readlink("/proc/self/exe", self, sizeof(self) - 1);
	if (length <= 0)
		return std::string();
	self[length] = '\0';
	return self;
}

// Both marks are required: an include folder alone would also match a plain prefix such as /usr.
static bool is_sdk(const std::string& folder)
{
	struct stat st;
	return stat((folder + "/etc/makefile-engine").c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
	       is_folder(folder + "/include");
}

std::string develop_folder()
{
	// An SDK holds the library (<sdk>/lib/libbe.so) and its tools (<sdk>/bin);
	// a program sits beside it in the build tree (build/vorn, build/sdk) or
	// installed (<prefix>/bin/vorn, <prefix>/lib/vorn/sdk).
	static const char* const kPlaces[] = {"", "/sdk", "/lib/vorn/sdk"};
	std::string binary = kit_binary();
	if (binary.empty())
		return std::string();
	std::string folder = folder_of(binary);
	// Tries every place at each folder, going up at most three parents. For /usr/local/bin/vorn it
	// starts in /usr/local/bin; the next level is /usr/local, where /usr/local/lib/vorn/sdk can
	// match. The nearest level wins, and within a level the order of kPlaces decides.
	for (int level = 0; level < 4; level++) {
		for (const char* place : kPlaces) {
			std::string candidate = folder + place;
			if (is_sdk(candidate))
				return candidate;
		}
		// The root has no parent, so climbing on would repeat the same candidates.
		if (folder == "/")
			break;
		folder = folder_of(folder);
	}
	return std::string();
}

static std::string replace_prefix(const std::string& path, const char* prefix,
                                  const std::string& with, bool* done)
{
	size_t length = strlen(prefix);
	// The prefix must end at a path boundary: /boot/home and /boot/home/notes match,
	// /boot/homework does not. Without a match, done keeps its value and the path comes back
	// unchanged.
	if (path.compare(0, length, prefix) == 0 && (path.size() == length || path[length] == '/')) {
		*done = true;
		return with + path.substr(length);
	}
	return path;
}

std::string native_path(const std::string& platformPath)
{
	bool done = false;
	std::string path = replace_prefix(platformPath, "/boot/home", home_folder(), &done);
	std::string develop = develop_folder();
	// Each attempt starts again from platformPath, so it must be skipped once done is set;
	// otherwise a path already replaced would be overwritten with the unreplaced one. Without an
	// SDK, develop paths stay as they are.
	if (!done && !develop.empty())
		path = replace_prefix(platformPath, "/boot/develop", develop, &done);
	if (!done && !develop.empty())
		path = replace_prefix(platformPath, "/boot/system/develop", develop, &done);
	return path;
}

// The folder for which, or an empty string when there is none here.
static std::string folder_for(directory_which which)
{
	std::string home = home_folder();
	std::string config = xdg_folder("XDG_CONFIG_HOME", ".config");
	std::string data = xdg_folder("XDG_DATA_HOME", ".local/share");
	std::string cache = xdg_folder("XDG_CACHE_HOME", ".cache");
	std::string local = join_path(home, ".local");
	const char* tmp = getenv("TMPDIR");
	switch (which) {
		case B_DESKTOP_DIRECTORY:
			// A relative or missing XDG_DESKTOP_DIR gives Desktop in the home folder.
			return xdg_folder("XDG_DESKTOP_DIR", "Desktop");
		case B_TRASH_DIRECTORY:
			// Trashed items lie in files below the trash root; find_directory creates the info
			// folder beside it.
			return join_path(trash_root(), "files");

		case B_SYSTEM_DIRECTORY:
			return "/usr";
		case B_SYSTEM_ADDONS_DIRECTORY:
		case B_SYSTEM_LIB_DIRECTORY:
			return "/usr/lib";
		case B_SYSTEM_BOOT_DIRECTORY:
			return "/";
		case B_SYSTEM_FONTS_DIRECTORY:
			return "/usr/share/fonts";
		case B_SYSTEM_SERVERS_DIRECTORY:
			return "/usr/libexec";
		case B_SYSTEM_APPS_DIRECTORY:
		case B_SYSTEM_BIN_DIRECTORY:
		case B_SYSTEM_PREFERENCES_DIRECTORY:
		case B_APPS_DIRECTORY:
		case B_PREFERENCES_DIRECTORY:
		case B_UTILITIES_DIRECTORY:
			return "/usr/bin";
		case B_SYSTEM_DOCUMENTATION_DIRECTORY:
			return "/usr/share/doc";
		case B_SYSTEM_SOUNDS_DIRECTORY:
			return "/usr/share/sounds";
		case B_SYSTEM_DATA_DIRECTORY:
			return "/usr/share";
		case B_SYSTEM_DEVELOP_DIRECTORY:
		case B_USER_DEVELOP_DIRECTORY:
			return develop_folder();
		case B_SYSTEM_HEADERS_DIRECTORY: {
			std::string develop = develop_folder();
			// An empty result is passed on as it is, because joining it with include would hide
			// from find_directory that there is no SDK.
			return develop.empty() ? develop : join_path(develop, "include");
		}
		case B_SYSTEM_ETC_DIRECTORY:
		case B_SYSTEM_SETTINGS_DIRECTORY:
			return "/etc";
		case B_SYSTEM_LOG_DIRECTORY:
			return "/var/log";
		case B_SYSTEM_SPOOL_DIRECTORY:
			return "/var/spool";
		case B_SYSTEM_TEMP_DIRECTORY:
			// A relative TMPDIR is ignored in favour of /tmp.
			return tmp != NULL && tmp[0] == '/' ? tmp : "/tmp";
		case B_SYSTEM_VAR_DIRECTORY:
			return "/var";
		case B_SYSTEM_CACHE_DIRECTORY:
			return "/var/cache";

		case B_USER_DIRECTORY:
		case B_USER_BOOT_DIRECTORY:
			return home;
		case B_USER_CONFIG_DIRECTORY:
		case B_USER_SETTINGS_DIRECTORY:
		case B_USER_ETC_DIRECTORY:
			return config;
		case B_USER_DATA_DIRECTORY:
		case B_USER_NONPACKAGED_DATA_DIRECTORY:
		case B_USER_VAR_DIRECTORY:
			return data;
		case B_USER_CACHE_DIRECTORY:
		case B_USER_SPOOL_DIRECTORY:
			return cache;
		case B_USER_LOG_DIRECTORY:
			return join_path(cache, "log");
		case B_USER_FONTS_DIRECTORY:
		case B_USER_NONPACKAGED_FONTS_DIRECTORY:
			return join_path(data, "fonts");
		case B_USER_SOUNDS_DIRECTORY:
		case B_USER_NONPACKAGED_SOUNDS_DIRECTORY:
			return join_path(data, "sounds");
		case B_USER_DOCUMENTATION_DIRECTORY:
		case B_USER_NONPACKAGED_DOCUMENTATION_DIRECTORY:
			return join_path(data, "doc");
		case B_USER_LIB_DIRECTORY:
		case B_USER_NONPACKAGED_LIB_DIRECTORY:
			return join_path(local, "lib");
		case B_USER_ADDONS_DIRECTORY:
		case B_USER_NONPACKAGED_ADDONS_DIRECTORY:
			return join_path(local, "lib/add-ons");
		case B_USER_TRANSLATORS_DIRECTORY:
		case B_USER_NONPACKAGED_TRANSLATORS_DIRECTORY:
			return join_path(local, "lib/add-ons/Translators");
		case B_USER_MEDIA_NODES_DIRECTORY:
		case B_USER_NONPACKAGED_MEDIA_NODES_DIRECTORY:
			return join_path(local, "lib/add-ons/media");
		case B_USER_HEADERS_DIRECTORY:
		case B_USER_NONPACKAGED_HEADERS_DIRECTORY:
			return join_path(local, "include");
		case B_USER_NONPACKAGED_DEVELOP_DIRECTORY:
			return join_path(data, "develop");
		case B_USER_BIN_DIRECTORY:
		case B_USER_NONPACKAGED_BIN_DIRECTORY:
		case B_USER_APPS_DIRECTORY:
		case B_USER_PREFERENCES_DIRECTORY:
		case B_USER_SERVERS_DIRECTORY:
			return join_path(local, "bin");
		case B_USER_DESKBAR_DIRECTORY:
			return join_path(data, "applications");
		case B_USER_PRINTERS_DIRECTORY:
			return join_path(config, "printers");
		case B_USER_PACKAGES_DIRECTORY:
		case B_USER_NONPACKAGED_DIRECTORY:
			return local;
		default:
			// Constants not listed above give the empty string, which find_directory turns into
			// B_BAD_VALUE.
			return std::string();
	}
}

} // namespace kit

status_t find_directory(directory_which which, dev_t volume, bool createIt, char* path,
                        int32 length)
{
	if (path == NULL || length <= 0)
		return B_BAD_VALUE;
	std::string folder = kit::folder_for(which);
	if (folder.empty()) {
		// The SDK's folders exist only where an SDK sits beside the kits.
		bool sdk = which == B_SYSTEM_DEVELOP_DIRECTORY || which == B_USER_DEVELOP_DIRECTORY ||
		           which == B_SYSTEM_HEADERS_DIRECTORY;
		// An SDK constant is known but has no folder here, so it counts as not found rather than
		// as a bad argument.
		return sdk ? (status_t)B_ENTRY_NOT_FOUND : (status_t)B_BAD_VALUE;
	}
	if (createIt) {
		// The trash is open to its owner alone; other folders can be read by everyone, as far as
		// the umask allows.
		mode_t mode = which == B_TRASH_DIRECTORY ? 0700 : 0755;
		status_t status = create_directory(folder.c_str(), mode);
		// The trash layout pairs files with info, so both must exist before something can be moved
		// there.
		if (status == B_OK && which == B_TRASH_DIRECTORY)
			status = create_directory(kit::join_path(kit::trash_root(), "info").c_str(), 0700);
		if (status != B_OK)
			return status;
	}
	// length was found positive above, so the cast cannot wrap. A folder created by createIt stays
	// even when copying its path fails.
	return kit::copy_out(folder, path, (size_t)length);
}

status_t find_directory(directory_which which, BPath* path, bool createIt, BVolume* volume)
{
	if (path == NULL)
		return B_BAD_VALUE;
	char buffer[B_PATH_NAME_LENGTH];
	// The C form does the checks and the creation; path is set only after it succeeds.
	status_t status = find_directory(which, -1, createIt, buffer, sizeof(buffer));
	if (status != B_OK)
		return status;
	return path->SetTo(buffer);
}
