/*
 * Holds one absolute path as a heap string together with the status of the last attempt to set it.
 * The SetTo overloads narrow towards each other: a ref becomes an entry, and a directory becomes a
 * folder path for the string overload, which joins, makes absolute, resolves and length-checks
 * before _Set stores a copy. Constructors cannot return an error, so callers read it from
 * InitCheck. A rejected argument drops the previous path rather than keeping it.
 */
#include <Path.h>

#include <Directory.h>
#include <Entry.h>

#include "platform/storage/StorageUtil.h"

#include <errno.h>
#include <limits.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

// Whether path has ".", ".." or doubled or trailing slashes.
static bool needs_normalizing(const std::string& path)
{
	if (path.find("//") != std::string::npos)
		return true;
	if (path.size() > 1 && path.back() == '/')
		return true;
	size_t start = 0;
	// The <= lets the part after the last slash be tested too: "/a/.." splits into "", "a" and
	// "..", and the last one matches. "/" gives only empty parts.
	while (start <= path.size()) {
		size_t end = path.find('/', start);
		if (end == std::string::npos)
			end = path.size();
		std::string part = path.substr(start, end - start);
		if (part == "." || part == "..")
			return true;
		start = end + 1;
	}
	return false;
}

BPath::BPath() : fName(NULL), fStatus(B_NO_INIT) {}

BPath::BPath(const BPath& path)
    : fName(path.fName != NULL ? strdup(path.fName) : NULL), fStatus(path.fStatus)
{
}

BPath::BPath(const entry_ref* ref) : fName(NULL), fStatus(B_NO_INIT)
{
	SetTo(ref);
}

BPath::BPath(const BEntry* entry) : fName(NULL), fStatus(B_NO_INIT)
{
	SetTo(entry);
}

BPath::BPath(const char* dir, const char* leaf, bool normalize) : fName(NULL), fStatus(B_NO_INIT)
{
	SetTo(dir, leaf, normalize);
}

BPath::BPath(const BDirectory* dir, const char* leaf, bool normalize)
    : fName(NULL), fStatus(B_NO_INIT)
{
	SetTo(dir, leaf, normalize);
}

BPath::~BPath()
{
	free(fName);
}

status_t BPath::InitCheck() const
{
	return fStatus;
}

status_t BPath::_Set(const char* path)
{
	// Copied before the old string is freed, so path may point into fName itself.
	char* copy = strdup(path);
	if (copy == NULL) {
		Unset();
		return fStatus = B_NO_MEMORY;
	}
	free(fName);
	fName = copy;
	return fStatus = B_OK;
}

status_t BPath::SetTo(const entry_ref* ref)
{
	if (ref == NULL) {
		Unset();
		return fStatus = B_BAD_VALUE;
	}
	BEntry entry(ref);
	return SetTo(&entry);
}

status_t BPath::SetTo(const BEntry* entry)
{
	if (entry == NULL) {
		Unset();
		return fStatus = B_BAD_VALUE;
	}
	status_t status = entry->InitCheck();
	if (status != B_OK) {
		Unset();
		return fStatus = status;
	}
	return entry->GetPath(this);
}

status_t BPath::SetTo(const char* path, const char* leaf, bool normalize)
{
	if (path == NULL || (leaf != NULL && leaf[0] == '/')) {
		// Unset resets the status to B_NO_INIT, so the real error has to be stored after it.
		Unset();
		return fStatus = B_BAD_VALUE;
	}
	std::string full = path;
	if (leaf != NULL && leaf[0] != '\0')
		full = kit::join_path(full, leaf);
	if (full.empty()) {
		Unset();
		return fStatus = B_BAD_VALUE;
	}
	// A relative path is anchored before the check below: "../a" in "/work" becomes "/work/../a",
	// whose ".." then forces resolving.
	if (full[0] != '/') {
		char cwd[PATH_MAX];
		if (getcwd(cwd, sizeof(cwd)) == NULL) {
			Unset();
			return fStatus = kit::fs_status(errno);
		}
		full = kit::join_path(cwd, full.c_str());
	}
	if (normalize || needs_normalizing(full)) {
		std::string resolved;
		status_t status = kit::resolve_entry(full.c_str(), false, resolved);
		if (status != B_OK) {
			Unset();
			return fStatus = status;
		}
		full = resolved;
	}
	// Equal is already too long, because the terminating null needs a place.
	if (full.size() >= B_PATH_NAME_LENGTH) {
		Unset();
		return fStatus = B_NAME_TOO_LONG;
	}
	return _Set(full.c_str());
}

status_t BPath::SetTo(const BDirectory* dir, const char* leaf, bool normalize)
{
	if (dir == NULL || (leaf != NULL && leaf[0] == '/')) {
		Unset();
		return fStatus = B_BAD_VALUE;
	}
	BEntry entry;
	status_t status = dir->GetEntry(&entry);
	BPath folder;
	if (status == B_OK)
		status = entry.GetPath(&folder);
	if (status != B_OK) {
		Unset();
		return fStatus = status;
	}
	return SetTo(folder.Path(), leaf, normalize);
}

void BPath::Unset()
{
	free(fName);
	fName = NULL;
	fStatus = B_NO_INIT;
}

status_t BPath::Append(const char* path, bool normalize)
{
	// A path that was never set keeps its status, and nothing is appended.
	if (fStatus != B_OK)
		return fStatus;
	std::string current = fName;
	return SetTo(current.c_str(), path, normalize);
}

const char* BPath::Path() const
{
	return fName;
}

const char* BPath::Leaf() const
{
	if (fName == NULL)
		return NULL;
	const char* slash = strrchr(fName, '/');
	return slash != NULL ? slash + 1 : fName;
}

status_t BPath::GetParent(BPath* path) const
{
	if (path == NULL)
		return B_BAD_VALUE;
	if (fStatus != B_OK)
		return fStatus;
	// The root has no parent; in this and the earlier error cases the caller's path is left
	// untouched.
	if (strcmp(fName, "/") == 0)
		return B_ENTRY_NOT_FOUND;
	std::string parent = kit::folder_of(fName);
	return path->_Set(parent.c_str());
}

bool BPath::operator==(const BPath& item) const
{
	return *this == item.Path();
}

bool BPath::operator==(const char* path) const
{
	// Two paths without a string are equal, whatever their statuses.
	if (fName == NULL || path == NULL)
		return fName == NULL && path == NULL;
	return strcmp(fName, path) == 0;
}

bool BPath::operator!=(const BPath& item) const
{
	return !(*this == item);
}

bool BPath::operator!=(const char* path) const
{
	return !(*this == path);
}

BPath& BPath::operator=(const BPath& item)
{
	if (this == &item)
		return *this;
	// Keeps the source's error, which Unset alone would turn into B_NO_INIT.
	if (item.fName == NULL) {
		Unset();
		fStatus = item.fStatus;
	} else {
		_Set(item.fName);
	}
	return *this;
}

BPath& BPath::operator=(const char* path)
{
	if (path == NULL)
		Unset();
	else
		SetTo(path);
	return *this;
}
