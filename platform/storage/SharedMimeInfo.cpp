/*
 * Looks types up in the files of the shared MIME database, reading environment and disk anew on
 * each call, with nothing cached. Questions about one full type go through description_path(),
 * where the first folder with a readable file wins and hides the later ones. The lists of
 * extensions, supertypes and subtypes instead merge what all the folders hold, and add_unique()
 * keeps the first place of a duplicate. Types pass check_database_type() before they become part
 * of a path.
 */
#include "platform/storage/SharedMimeInfo.h"

#include <SupportDefs.h>

#include "platform/storage/MimeDatabase.h"
#include "platform/storage/StorageUtil.h"

#include <ctype.h>
#include <dirent.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace kit {

namespace {

// The mime folders of $XDG_DATA_DIRS, the first one the strongest.
std::vector<std::string> mime_folders()
{
	const char* dirs = getenv("XDG_DATA_DIRS");
	std::string list = dirs != NULL && dirs[0] != '\0' ? dirs : "/usr/local/share:/usr/share";
	std::vector<std::string> folders;
	std::stringstream stream(list);
	std::string dir;
	while (std::getline(stream, dir, ':')) {
		// Empty and relative entries are skipped, so the result doesn't depend on the current
		// folder. "/usr/share" gives "/usr/share/mime".
		if (!dir.empty() && dir[0] == '/')
			folders.push_back(join_path(dir, "mime"));
	}
	return folders;
}

std::string lower(std::string text)
{
	// The cast matters: tolower() is undefined for negative values other than EOF, which a signed
	// char can hold.
	for (char& c : text)
		c = (char)tolower((unsigned char)c);
	return text;
}

// The description file of the type in the first folder that has one.
std::string description_path(const char* type)
{
	// The check must come first, as the type is used as a file name below. A bare supertype such
	// as "image" has no description file and gives an empty path.
	if (check_database_type(type) != B_OK || strchr(type, '/') == NULL)
		return std::string();
	for (const std::string& folder : mime_folders()) {
		std::string path = folder + "/" + lower(type) + ".xml";
		if (access(path.c_str(), R_OK) == 0)
			return path;
	}
	return std::string();
}

// Decodes in a single pass, so decoded text isn't decoded again: "&amp;lt;" becomes "&lt;", not
// "<". Numeric references such as "&#233;" are copied unchanged.
std::string unescape_xml(const std::string& text)
{
	static const struct {
		const char* entity;
		char c;
	} entities[] = {
	    {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
	std::string out;
	for (size_t i = 0; i < text.size(); i++) {
		bool replaced = false;
		for (const auto& entity : entities) {
			size_t length = strlen(entity.entity);
			if (text.compare(i, length, entity.entity) == 0) {
				out += entity.c;
				// The loop adds the last step itself: "&lt;" at 0 moves i to 3, then to 4.
				i += length - 1;
				replaced = true;
				break;
			}
		}
		if (!replaced)
			out += text[i];
	}
	return out;
}

// Names of the subfolders, or of everything else, depending on folders. A folder that can't be
// opened gives an empty list, so callers needn't check that it exists. Sorting is needed because
// readdir() promises no order.
std::vector<std::string> sorted_names(const std::string& folder, bool folders)
{
	std::vector<std::string> names;
	DIR* dir = opendir(folder.c_str());
	if (dir == NULL)
		return names;
	while (dirent* entry = readdir(dir)) {
		std::string name = entry->d_name;
		if (name[0] == '.')
			continue;
		std::string path = folder + "/" + name;
		struct stat st;
		// stat() follows links, so a link to a folder counts as a folder; a dangling link is
		// skipped.
		if (stat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode) != folders)
			continue;
		names.push_back(name);
	}
	closedir(dir);
	std::sort(names.begin(), names.end());
	return names;
}

void add_unique(std::vector<std::string>& list, const std::string& item)
{
	if (std::find(list.begin(), list.end(), item) == list.end())
		list.push_back(item);
}

} // namespace

bool shared_mime_has(const char* type)
{
	if (check_database_type(type) != B_OK)
		return false;
	if (strchr(type, '/') != NULL)
		return !description_path(type).empty();
	// A bare supertype is known when one of the mime folders has a subfolder of that name in lower
	// case.
	std::string super = lower(type);
	if (super == "packages")
		return false;
	for (const std::string& folder : mime_folders()) {
		struct stat st;
		if (stat((folder + "/" + super).c_str(), &st) == 0 && S_ISDIR(st.st_mode))
			return true;
	}
	return false;
}

std::string shared_mime_comment(const char* type)
{
	std::string path = description_path(type);
	if (path.empty())
		return std::string();
	// If the file can't be opened, the text stays empty and the search below finds nothing, which
	// gives an empty comment.
	std::ifstream file(path);
	std::stringstream text;
	text << file.rdbuf();
	std::string xml = text.str();
	// Matching the tag with its closing bracket passes over the translations, whose tags carry an
	// attribute, as in <comment xml:lang="de">.
	size_t start = xml.find("<comment>");
	if (start == std::string::npos)
		return std::string();
	start += strlen("<comment>");
	size_t end = xml.find("</comment>", start);
	if (end == std::string::npos)
		return std::string();
	return unescape_xml(xml.substr(start, end - start));
}

std::vector<std::string> shared_mime_extensions(const char* type)
{
	std::vector<std::string> extensions;
	if (check_database_type(type) != B_OK)
		return extensions;
	for (const std::string& folder : mime_folders()) {
		std::ifstream globs(folder + "/globs2");
		std::string line;
		while (std::getline(globs, line)) {
			// weight:type:glob[:flags]
			size_t first = line.find(':');
			if (line.empty() || line[0] == '#' || first == std::string::npos)
				continue;
			// In "50:image/png:*.png" the colons are at 2 and 12, so the type is the 9 characters
			// from 3.
			size_t second = line.find(':', first + 1);
			if (second == std::string::npos)
				continue;
			std::string globType = line.substr(first + 1, second - first - 1);
			if (strcasecmp(globType.c_str(), type) != 0)
				continue;
			std::string glob = line.substr(second + 1);
			// Drops the flags: "*.c:cs" becomes "*.c". Without a second colon, find() gives npos
			// and the glob stays whole.
			glob = glob.substr(0, glob.find(':'));
			// Plain suffixes only: "*.tar.gz" gives "tar.gz", while "*." and globs with a further
			// wildcard are left out.
			if (glob.size() > 2 && glob.compare(0, 2, "*.") == 0 &&
			    glob.find_first_of("*?[", 2) == std::string::npos)
				add_unique(extensions, glob.substr(2));
		}
	}
	return extensions;
}

std::vector<std::string> shared_mime_supertypes()
{
	std::vector<std::string> supertypes;
	// Names are sorted within a folder only; those a later folder adds come after all the earlier
	// ones.
	for (const std::string& folder : mime_folders()) {
		for (const std::string& name : sorted_names(folder, true)) {
			// "packages" holds the sources of the database.
			if (name != "packages" && check_database_type(name.c_str()) == B_OK)
				add_unique(supertypes, name);
		}
	}
	return supertypes;
}

std::vector<std::string> shared_mime_subtypes(const char* supertype)
{
	std::vector<std::string> types;
	if (check_database_type(supertype) != B_OK || strchr(supertype, '/') != NULL)
		return types;
	for (const std::string& folder : mime_folders()) {
		for (const std::string& name : sorted_names(folder + "/" + lower(supertype), false)) {
			// The length test leaves out a bare ".xml" and keeps size() - 4 from wrapping around.
			// "png.xml" in "image" gives "image/png".
			if (name.size() <= 4 || name.compare(name.size() - 4, 4, ".xml") != 0)
				continue;
			std::string type = lower(supertype) + "/" + name.substr(0, name.size() - 4);
			if (check_database_type(type.c_str()) == B_OK)
				add_unique(types, type);
		}
	}
	return types;
}

} // namespace kit
