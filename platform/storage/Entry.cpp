/*
 * Names file system entries in two ways and converts between them. An entry_ref holds the device
 * and inode of the folder plus a leaf name, with a path as a hint; a BEntry holds a resolved
 * absolute path. ref_for_resolved leads from path to ref and path_for_ref leads back, helped by
 * the nodes that kit::remember_node has recorded. The SetTo overloads of BEntry pass a usable
 * argument on to _SetAbsolute, and so do Rename and MoveTo after a move, so the object follows its
 * entry.
 */
#include <Entry.h>

#include <Directory.h>
#include <Path.h>

#include "platform/storage/StorageUtil.h"
#include "platform/storage/Trash.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

static char* duplicate(const char* s)
{
	return s != NULL ? strdup(s) : NULL;
}

// The ref of an absolute, resolved entry path; remembers its folder.
static status_t ref_for_resolved(const std::string& path, entry_ref* ref)
{
	// The root has no folder above it, so its ref is the name \".\" inside \"/\".
	std::string folder = path == "/" ? "/" : kit::folder_of(path);
	std::string leaf = path == "/" ? "." : kit::leaf_of(path);
	struct stat st;
	if (stat(folder.c_str(), &st) != 0)
		return kit::fs_status(errno);
	kit::remember_node(st.st_dev, st.st_ino, folder);
	entry_ref result(st.st_dev, st.st_ino, leaf.c_str());
	result.set_path(kit::join_path(folder, leaf.c_str()).c_str());
	*ref = result;
	return B_OK;
}

// The path of a ref's entry: its folder (checked against the ref's device
// and folder inode) joined with its name.
static status_t path_for_ref(const entry_ref* ref, std::string& out)
{
	if (ref == NULL || ref->name == NULL || ref->name[0] == '\0')
		return B_BAD_VALUE;
	// The name must be a single leaf; a slash in it would lead to some other folder than the one
	// the ref gives.
	if (strchr(ref->name, '/') != NULL)
		return B_BAD_VALUE;
	std::string folder;
	bool found = false;
	if (ref->path() != NULL) {
		folder = kit::folder_of(ref->path());
		struct stat st;
		found = stat(folder.c_str(), &st) == 0 && st.st_dev == ref->device &&
		        st.st_ino == ref->directory;
	}
	// With no path hint, or when the hinted folder is gone or is now a different one, the folder
	// is looked up by device and inode.
	if (!found && !kit::find_node(ref->device, ref->directory, folder))
		return B_ENTRY_NOT_FOUND;
	out = kit::join_path(folder, ref->name);
	return B_OK;
}

// entry_ref

entry_ref::entry_ref() : device(-1), directory(-1), name(NULL), fPath(NULL) {}

// The path hint is filled in only if the folder is already known; otherwise it stays NULL and the
// ref still works by its numbers.
entry_ref::entry_ref(dev_t dev, ino_t dir, const char* leaf)
    : device(dev), directory(dir), name(duplicate(leaf)), fPath(NULL)
{
	std::string folder;
	if (leaf != NULL && kit::find_node(dev, dir, folder))
		fPath = strdup(kit::join_path(folder, leaf).c_str());
}

entry_ref::entry_ref(const entry_ref& ref)
    : device(ref.device), directory(ref.directory), name(duplicate(ref.name)),
      fPath(duplicate(ref.fPath))
{
}

entry_ref::~entry_ref()
{
	free(name);
	free(fPath);
}

status_t entry_ref::set_name(const char* leaf)
{
	// The copy is made before the old name is freed, so leaf may point to that name and running
	// out of memory leaves the ref unchanged.
	char* copy = duplicate(leaf);
	if (leaf != NULL && copy == NULL)
		return B_NO_MEMORY;
	free(name);
	name = copy;
	// The hint has to follow the name: \"/a/old\" with the new leaf \"new\" becomes \"/a/new\".
	if (fPath != NULL) {
		std::string path = kit::folder_of(fPath);
		free(fPath);
		fPath = leaf != NULL ? strdup(kit::join_path(path, leaf).c_str()) : NULL;
	}
	return B_OK;
}

status_t entry_ref::set_path(const char* path)
{
	// Only absolute paths are accepted, as a relative one would change its meaning with the
	// working directory.
	if (path != NULL && path[0] != '/')
		return B_BAD_VALUE;
	char* copy = duplicate(path);
	if (path != NULL && copy == NULL)
		return B_NO_MEMORY;
	free(fPath);
	fPath = copy;
	return B_OK;
}

bool entry_ref::operator==(const entry_ref& ref) const
{
	// The path hint takes no part in the comparison, so refs to the same entry are equal even if
	// just one has a path.
	if (device != ref.device || directory != ref.directory)
		return false;
	// If a name is missing, the refs are equal only when both are.
	if (name == NULL || ref.name == NULL)
		return name == ref.name;
	return strcmp(name, ref.name) == 0;
}

bool entry_ref::operator!=(const entry_ref& ref) const
{
	return !(*this == ref);
}

entry_ref& entry_ref::operator=(const entry_ref& ref)
{
	if (this == &ref)
		return *this;
	char* newName = duplicate(ref.name);
	char* newPath = duplicate(ref.fPath);
	free(name);
	free(fPath);
	device = ref.device;
	directory = ref.directory;
	name = newName;
	fPath = newPath;
	return *this;
}

// Orders by device, then folder, then name, with a missing name first. It looks at the same fields
// as operator==, so sorted containers agree with equality.
bool operator<(const entry_ref& a, const entry_ref& b)
{
	if (a.device != b.device)
		return a.device < b.device;
	if (a.directory != b.directory)
		return a.directory < b.directory;
	if (a.name == NULL || b.name == NULL)
		return a.name == NULL && b.name != NULL;
	return strcmp(a.name, b.name) < 0;
}

status_t get_ref_for_path(const char* path, entry_ref* ref)
{
	if (path == NULL || ref == NULL)
		return B_BAD_VALUE;
	std::string resolved;
	// A link at the end of the path is not followed; the ref names the link.
	status_t status = kit::resolve_entry(path, false, resolved);
	if (status != B_OK)
		return status;
	return ref_for_resolved(resolved, ref);
}

// BEntry

BEntry::BEntry() : fPath(NULL), fStatus(B_NO_INIT) {}

BEntry::BEntry(const BDirectory* dir, const char* path, bool traverse)
    : fPath(NULL), fStatus(B_NO_INIT)
{
	SetTo(dir, path, traverse);
}

BEntry::BEntry(const entry_ref* ref, bool traverse) : fPath(NULL), fStatus(B_NO_INIT)
{
	SetTo(ref, traverse);
}

BEntry::BEntry(const char* path, bool traverse) : fPath(NULL), fStatus(B_NO_INIT)
{
	SetTo(path, traverse);
}

BEntry::BEntry(const BEntry& entry)
    : BStatable(), fPath(duplicate(entry.fPath)), fStatus(entry.fStatus)
{
}

BEntry::~BEntry()
{
	free(fPath);
}

status_t BEntry::InitCheck() const
{
	return fStatus;
}

// An entry can be B_OK and still not exist, for example before a file is created. Since lstat does
// not follow links, a link with a missing target does exist.
bool BEntry::Exists() const
{
	struct stat st;
	return fStatus == B_OK && lstat(fPath, &st) == 0;
}

status_t BEntry::GetStat(struct stat* st) const
{
	if (st == NULL)
		return B_BAD_VALUE;
	if (fStatus != B_OK)
		return fStatus;
	if (lstat(fPath, st) != 0)
		return kit::fs_status(errno);
	// So that node refs taken from entries can be watched and opened.
	kit::remember_node(st->st_dev, st->st_ino, fPath);
	return B_OK;
}

// Sets the resolved path and the status together, leaving fPath NULL on failure. The argument must
// not point into this object's fPath, because Unset frees that first.
status_t BEntry::_SetAbsolute(const char* path, bool traverse)
{
	Unset();
	std::string resolved;
	fStatus = kit::resolve_entry(path, traverse, resolved);
	if (fStatus == B_OK) {
		fPath = strdup(resolved.c_str());
		if (fPath == NULL)
			fStatus = B_NO_MEMORY;
	}
	return fStatus;
}

status_t BEntry::SetTo(const BDirectory* dir, const char* path, bool traverse)
{
	if (dir == NULL || dir->InitCheck() != B_OK) {
		Unset();
		return fStatus = B_BAD_VALUE;
	}
	BEntry folder;
	status_t status = dir->GetEntry(&folder);
	if (status != B_OK) {
		Unset();
		return fStatus = status;
	}
	// Without a path the entry is the folder itself.
	if (path == NULL)
		return _SetAbsolute(folder.fPath, traverse);
	return _SetAbsolute(kit::join_path(folder.fPath, path).c_str(), traverse);
}

status_t BEntry::SetTo(const entry_ref* ref, bool traverse)
{
	std::string path;
	status_t status = path_for_ref(ref, path);
	if (status != B_OK) {
		Unset();
		return fStatus = status;
	}
	return _SetAbsolute(path.c_str(), traverse);
}

status_t BEntry::SetTo(const char* path, bool traverse)
{
	if (path == NULL) {
		Unset();
		return fStatus = B_BAD_VALUE;
	}
	return _SetAbsolute(path, traverse);
}

void BEntry::Unset()
{
	free(fPath);
	fPath = NULL;
	fStatus = B_NO_INIT;
}

status_t BEntry::GetRef(entry_ref* ref) const
{
	if (ref == NULL)
		return B_BAD_VALUE;
	if (fStatus != B_OK)
		return fStatus;
	return ref_for_resolved(fPath, ref);
}

status_t BEntry::GetPath(BPath* path) const
{
	if (path == NULL)
		return B_BAD_VALUE;
	if (fStatus != B_OK)
		return fStatus;
	return path->SetTo(fPath);
}

status_t BEntry::GetParent(BEntry* entry) const
{
	if (entry == NULL)
		return B_BAD_VALUE;
	if (fStatus != B_OK)
		return fStatus;
	if (strcmp(fPath, "/") == 0)
		return B_ENTRY_NOT_FOUND;
	return entry->SetTo(kit::folder_of(fPath).c_str());
}

status_t BEntry::GetParent(BDirectory* dir) const
{
	if (dir == NULL)
		return B_BAD_VALUE;
	if (fStatus != B_OK)
		return fStatus;
	if (strcmp(fPath, "/") == 0)
		return B_ENTRY_NOT_FOUND;
	return dir->SetTo(kit::folder_of(fPath).c_str());
}

status_t BEntry::GetName(char* buffer) const
{
	if (buffer == NULL)
		return B_BAD_VALUE;
	if (fStatus != B_OK)
		return fStatus;
	// The root gives its name as \"/\" here, while its ref uses \".\". The buffer must hold
	// B_FILE_NAME_LENGTH bytes.
	std::string leaf = strcmp(fPath, "/") == 0 ? "/" : kit::leaf_of(fPath);
	return kit::copy_out(leaf, buffer, B_FILE_NAME_LENGTH);
}

// Renames from to to; without clobber an existing target is kept.
static status_t move_entry(const char* from, const char* to, bool clobber)
{
	if (clobber) {
		if (rename(from, to) != 0)
			return kit::fs_status(errno);
		return B_OK;
	}
	// The kernel checks for the target and renames in one step, so no other process can create the
	// target in between.
	if (renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0)
		return B_OK;
	// These two errors can mean that the file system or the kernel does not know the flag; other
	// errors are final.
	if (errno != EINVAL && errno != ENOSYS)
		return kit::fs_status(errno);
	// The file system cannot refuse to replace by itself: link and unlink
	// for files, check first for everything else.
	struct stat st;
	if (lstat(to, &st) == 0)
		return B_FILE_EXISTS;
	// The file gets its new name before it loses the old one. Folders cannot be hard linked and go
	// on to the plain rename.
	if (link(from, to) == 0) {
		unlink(from);
		return B_OK;
	}
	if (rename(from, to) != 0)
		return kit::fs_status(errno);
	return B_OK;
}

status_t BEntry::Rename(const char* path, bool clobber)
{
	if (path == NULL || path[0] == '\0')
		return B_BAD_VALUE;
	if (fStatus != B_OK)
		return fStatus;
	std::string target;
	// The new name is taken from the folder the entry is in: \"/a/b\" renamed to \"c\" becomes
	// \"/a/c\".
	status_t status =
	    kit::resolve_entry(kit::join_path(kit::folder_of(fPath), path).c_str(), false, target);
	if (status != B_OK)
		return status;
	// Renaming an entry to itself succeeds at once. Without this test and without clobber, it
	// would be refused because the target exists.
	if (target == fPath)
		return B_OK;
	status = move_entry(fPath, target.c_str(), clobber);
	if (status != B_OK)
		return status;
	return _SetAbsolute(target.c_str(), false);
}

status_t BEntry::MoveTo(BDirectory* dir, const char* path, bool clobber)
{
	if (fStatus != B_OK)
		return fStatus;
	// Without a folder this is a rename in place, which needs a path.
	if (dir == NULL)
		return path != NULL ? Rename(path, clobber) : B_BAD_VALUE;
	BEntry folder;
	status_t status = dir->GetEntry(&folder);
	if (status != B_OK)
		return status;
	// Without a path the entry keeps its leaf name in the new folder.
	std::string leaf = path != NULL ? std::string(path) : kit::leaf_of(fPath);
	std::string target;
	status = kit::resolve_entry(kit::join_path(folder.fPath, leaf.c_str()).c_str(), false, target);
	if (status != B_OK)
		return status;
	if (target == fPath)
		return B_OK;
	// A target directly in a trash files folder takes its own route through kit::move_into_trash
	// instead of the plain move.
	if (kit::is_trash_files_path(kit::folder_of(target)))
		status = kit::move_into_trash(fPath, target, clobber);
	else
		status = move_entry(fPath, target.c_str(), clobber);
	if (status != B_OK)
		return status;
	return _SetAbsolute(target.c_str(), false);
}

status_t BEntry::Remove()
{
	if (fStatus != B_OK)
		return fStatus;
	struct stat st;
	if (lstat(fPath, &st) != 0)
		return kit::fs_status(errno);
	// A folder must be empty for rmdir to succeed. A link to a folder is not a folder to lstat, so
	// the link is unlinked and its target stays. The object keeps its path and status afterwards.
	int result = S_ISDIR(st.st_mode) ? rmdir(fPath) : unlink(fPath);
	if (result != 0)
		return kit::fs_status(errno);
	return B_OK;
}

// Compares paths, not inodes, so two hard links to one file differ. Two entries that are both not
// set count as equal, even if their errors differ.
bool BEntry::operator==(const BEntry& item) const
{
	if (fStatus != B_OK || item.fStatus != B_OK)
		return fStatus != B_OK && item.fStatus != B_OK;
	return strcmp(fPath, item.fPath) == 0;
}

bool BEntry::operator!=(const BEntry& item) const
{
	return !(*this == item);
}

BEntry& BEntry::operator=(const BEntry& item)
{
	if (this == &item)
		return *this;
	// Copies the path before freeing the old one and takes over the status too, so a copy of a
	// failed entry reports the same error.
	char* copy = duplicate(item.fPath);
	free(fPath);
	fPath = copy;
	fStatus = item.fStatus;
	return *this;
}
