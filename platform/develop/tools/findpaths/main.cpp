// findpaths: prints the folders of a kind, as makefiles written for the
// platform ask for them ("findpaths -r makefile_engine
// B_FIND_PATH_DEVELOP_DIRECTORY"). The develop folders are this SDK's.

#include <FindDirectory.h>
#include <Path.h>

#include <stdio.h>
#include <string.h>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

const char* kProgram = "findpaths";

// A row can name more than one source. main collects the SDK folder first, then the user's, then
// the system's, so the bin, etc and lib kinds can give up to three folders.
struct Kind {
	const char* name;
	// A folder of the SDK, or "" when the folder comes from find_directory.
	const char* sdkFolder;
	// find_directory's folders for the user and the system, or kNone.
	int user;
	int system;
};

// Marks a source that a kind does not have; main tests for it before the number is cast to
// directory_which.
const int kNone = -1;

// The names are unique, and main compares them exactly, case included. An SDK folder of "." means
// the SDK's root itself, which keeps it apart from "", meaning no SDK folder at all.
const Kind kKinds[] = {
    {"B_FIND_PATH_INSTALLATION_LOCATION_DIRECTORY", "", B_USER_NONPACKAGED_DIRECTORY,
     B_SYSTEM_DIRECTORY},
    {"B_FIND_PATH_ADD_ONS_DIRECTORY", "", B_USER_ADDONS_DIRECTORY, B_SYSTEM_ADDONS_DIRECTORY},
    {"B_FIND_PATH_APPS_DIRECTORY", "", B_USER_APPS_DIRECTORY, B_SYSTEM_APPS_DIRECTORY},
    {"B_FIND_PATH_BIN_DIRECTORY", "bin", B_USER_BIN_DIRECTORY, B_SYSTEM_BIN_DIRECTORY},
    {"B_FIND_PATH_BOOT_DIRECTORY", "", B_USER_BOOT_DIRECTORY, B_SYSTEM_BOOT_DIRECTORY},
    {"B_FIND_PATH_CACHE_DIRECTORY", "", B_USER_CACHE_DIRECTORY, B_SYSTEM_CACHE_DIRECTORY},
    {"B_FIND_PATH_DATA_DIRECTORY", "", B_USER_DATA_DIRECTORY, B_SYSTEM_DATA_DIRECTORY},
    {"B_FIND_PATH_DEVELOP_DIRECTORY", ".", kNone, kNone},
    {"B_FIND_PATH_DEVELOP_LIB_DIRECTORY", "lib", kNone, kNone},
    {"B_FIND_PATH_DOCUMENTATION_DIRECTORY", "", B_USER_DOCUMENTATION_DIRECTORY,
     B_SYSTEM_DOCUMENTATION_DIRECTORY},
    {"B_FIND_PATH_ETC_DIRECTORY", "etc", B_USER_ETC_DIRECTORY, B_SYSTEM_ETC_DIRECTORY},
    {"B_FIND_PATH_FONTS_DIRECTORY", "", B_USER_FONTS_DIRECTORY, B_SYSTEM_FONTS_DIRECTORY},
    {"B_FIND_PATH_HEADERS_DIRECTORY", "include", kNone, kNone},
    {"B_FIND_PATH_LIB_DIRECTORY", "lib", B_USER_LIB_DIRECTORY, B_SYSTEM_LIB_DIRECTORY},
    {"B_FIND_PATH_LOG_DIRECTORY", "", B_USER_LOG_DIRECTORY, B_SYSTEM_LOG_DIRECTORY},
    {"B_FIND_PATH_MEDIA_NODES_DIRECTORY", "", B_USER_MEDIA_NODES_DIRECTORY, kNone},
    {"B_FIND_PATH_PACKAGES_DIRECTORY", "", B_USER_PACKAGES_DIRECTORY, kNone},
    {"B_FIND_PATH_PREFERENCES_DIRECTORY", "", B_USER_PREFERENCES_DIRECTORY,
     B_SYSTEM_PREFERENCES_DIRECTORY},
    {"B_FIND_PATH_SERVERS_DIRECTORY", "", B_USER_SERVERS_DIRECTORY, B_SYSTEM_SERVERS_DIRECTORY},
    {"B_FIND_PATH_SETTINGS_DIRECTORY", "", B_USER_SETTINGS_DIRECTORY, B_SYSTEM_SETTINGS_DIRECTORY},
    {"B_FIND_PATH_SOUNDS_DIRECTORY", "", B_USER_SOUNDS_DIRECTORY, B_SYSTEM_SOUNDS_DIRECTORY},
    {"B_FIND_PATH_SPOOL_DIRECTORY", "", B_USER_SPOOL_DIRECTORY, B_SYSTEM_SPOOL_DIRECTORY},
    {"B_FIND_PATH_TRANSLATORS_DIRECTORY", "", B_USER_TRANSLATORS_DIRECTORY, kNone},
    {"B_FIND_PATH_VAR_DIRECTORY", "", B_USER_VAR_DIRECTORY, B_SYSTEM_VAR_DIRECTORY},
};

void usage()
{
	fprintf(stderr,
	        "usage: %s [-a DEPENDENCY] [-c SEPARATOR] [-e] [-p] [-r RESOLVABLE] KIND [SUBPATH]\n"
	        "KIND is a B_FIND_PATH_..._DIRECTORY name.\n",
	        kProgram);
}

// stat follows symbolic links, so a link whose target is gone counts as missing. A plain file
// passes as well as a folder.
bool exists(const std::string& path)
{
	struct stat st;
	return stat(path.c_str(), &st) == 0;
}

} // namespace

// The exit status is 2 for a bad command line, 1 when the kind has no folder here, and 0
// otherwise.
int main(int argc, char** argv)
{
	const char* separator = "\n";
	bool existingOnly = false;
	bool one = false;
	int i = 1;
	// Options must come before KIND: the loop ends at the first argument that does not start with
	// "-". A lone "-" also ends it and is taken as KIND.
	for (; i < argc && argv[i][0] == '-' && argv[i][1] != '\0'; i++) {
		std::string option = argv[i];
		if (option == "-e") {
			existingOnly = true;
		} else if (option == "-p") {
			// Package paths are the folders themselves here.
		} else if ((option == "-a" || option == "-r" || option == "-c") && i + 1 < argc) {
			if (option == "-c")
				separator = argv[i + 1];
			// A resolvable names the one installation that provides it.
			one = one || option == "-r";
			// Steps over the option's value, so that it is not read as the next option or as KIND.
			// An option at the very end, with no value after it, lands in the usage branch
			// instead.
			i++;
		} else {
			usage();
			return 2;
		}
	}
	// One or two arguments may remain: KIND and an optional SUBPATH.
	if (i >= argc || argc - i > 2) {
		usage();
		return 2;
	}
	const char* name = argv[i];
	const char* subpath = i + 1 < argc ? argv[i + 1] : NULL;
	const Kind* kind = NULL;
	for (const Kind& candidate : kKinds) {
		if (strcmp(candidate.name, name) == 0)
			kind = &candidate;
	}
	if (kind == NULL) {
		fprintf(stderr, "%s: unknown kind %s\n", kProgram, name);
		return 2;
	}

	std::vector<std::string> folders;
	BPath path;
	// A lookup that fails adds nothing and is no error by itself; only an empty list at the end
	// is.
	if (kind->sdkFolder[0] != '\0' && find_directory(B_SYSTEM_DEVELOP_DIRECTORY, &path) == B_OK)
		folders.push_back(strcmp(kind->sdkFolder, ".") == 0
		                      ? std::string(path.Path())
		                      : std::string(path.Path()) + "/" + kind->sdkFolder);
	// The user's folder goes before the system's, which matters with -r, where printing stops
	// after one folder.
	for (int which : {kind->user, kind->system}) {
		if (which != kNone && find_directory((directory_which)which, &path) == B_OK)
			folders.push_back(path.Path());
	}
	if (folders.empty()) {
		fprintf(stderr, "%s: no folder for %s here\n", kProgram, name);
		return 1;
	}

	// Stays true until something is printed. It keeps the separator between folders only, and
	// keeps the closing newline away when -e filtered out every folder; the output is then empty
	// and the status still 0.
	bool first = true;
	for (std::string folder : folders) {
		if (subpath != NULL)
			folder += std::string("/") + subpath;
		if (existingOnly && !exists(folder))
			continue;
		printf("%s%s", first ? "" : separator, folder.c_str());
		first = false;
		// This comes after the -e test, so -r gives the first folder that exists, not merely the
		// first in the list.
		if (one)
			break;
	}
	if (!first)
		printf("\n");
	return 0;
}
