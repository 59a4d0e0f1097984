/*
 * Opens a folder as a node, walks through its entries and creates new ones in it. The SetTo
 * overloads turn their argument into a BEntry and meet in the one that takes an entry, which
 * follows links and opens the folder. The GetNext methods draw their names from _NextName and so
 * share one position in fDir, which Rewind resets. Paths given to the create methods and to
 * Contains go through _Resolve, which takes them relative to this folder.
 */
#include <Directory.h>

#include <Entry.h>
#include <File.h>
#include <Path.h>
#include <SymLink.h>

#include "platform/storage/StorageUtil.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <stddef.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

static DIR* dir_of(void* handle)
{
	return static_cast<DIR*>(handle);
}

static bool is_dot_name(const char* name)
{
	return strcmp(name, ".") == 0 || strcmp(name, "..") == 0;
}

BDirectory::BDirectory() : fDir(NULL) {}

// fDir must be NULL before the assignment, which closes whatever stream it finds there. The copy
// opens the folder anew, so its walk starts at the first entry.
BDirectory::BDirectory(const BDirectory& dir) : BNode(), BEntryList(), fDir(NULL)
{
	*this = dir;
}

BDirectory::BDirectory(const entry_ref* ref) : fDir(NULL)
{
	SetTo(ref);
}

BDirectory::BDirectory(const node_ref* nref) : fDir(NULL)
{
	SetTo(nref);
}

BDirectory::BDirectory(const BEntry* entry) : fDir(NULL)
{
	SetTo(entry);
}

BDirectory::BDirectory(const char* path) : fDir(NULL)
{
	SetTo(path);
}

BDirectory::BDirectory(const BDirectory* dir, const char* path) : fDir(NULL)
{
	SetTo(dir, path);
}

BDirectory::~BDirectory()
{
	Unset();
}

status_t BDirectory::SetTo(const entry_ref* ref)
{
	BEntry entry(ref, true);
	return SetTo(&entry);
}

status_t BDirectory::SetTo(const node_ref* nref)
{
	std::string path;
	if (nref == NULL) {
		// Unset comes before the error is recorded, so a failed call also gives up the folder that
		// was open until then.
		return (Unset(), _Fail(B_BAD_VALUE));
	}
	if (!kit::find_node(nref->device, nref->node, path)) {
		return (Unset(), _Fail(B_ENTRY_NOT_FOUND));
	}
	return SetTo(path.c_str());
}

status_t BDirectory::SetTo(const BEntry* entry)
{
	Unset();
	if (entry == NULL)
		return (Unset(), _Fail(B_BAD_VALUE));
	BEntry target;
	BPath path;
	// The path goes through a second entry with traversal on, so a link to a folder opens the
	// folder it points to.
	status_t status = entry->GetPath(&path);
	if (status == B_OK)
		status = target.SetTo(path.Path(), true);
	if (status == B_OK)
		status = target.GetPath(&path);
	if (status != B_OK)
		return (Unset(), _Fail(status));
	status = _Open(path.Path(), O_RDONLY | O_DIRECTORY);
	// Tells a missing folder from something else in its place: if lstat finds anything at the
	// path, the answer is B_NOT_A_DIRECTORY.
	if (status == B_ENTRY_NOT_FOUND || status == B_NOT_A_DIRECTORY) {
		struct stat st;
		if (lstat(path.Path(), &st) == 0)
			status = B_NOT_A_DIRECTORY;
	}
	if (status != B_OK)
		return (Unset(), _Fail(status));
	return status;
}

status_t BDirectory::SetTo(const char* path)
{
	BEntry entry(path, true);
	if (entry.InitCheck() != B_OK) {
		return (Unset(), _Fail(entry.InitCheck()));
	}
	return SetTo(&entry);
}

status_t BDirectory::SetTo(const BDirectory* dir, const char* path)
{
	if (dir == NULL || path == NULL || dir->InitCheck() != B_OK) {
		return (Unset(), _Fail(B_BAD_VALUE));
	}
	BEntry entry(dir, path, true);
	if (entry.InitCheck() != B_OK) {
		return (Unset(), _Fail(entry.InitCheck()));
	}
	return SetTo(&entry);
}

void BDirectory::Unset()
{
	// The stream has a descriptor of its own, which closedir closes with it; the node's descriptor
	// is separate.
	if (fDir != NULL)
		closedir(dir_of(fDir));
	fDir = NULL;
	BNode::Unset();
}

status_t BDirectory::GetEntry(BEntry* entry) const
{
	if (entry == NULL)
		return B_BAD_VALUE;
	if (InitCheck() != B_OK)
		return InitCheck();
	return entry->SetTo(_Path());
}

bool BDirectory::IsRootDirectory() const
{
	if (InitCheck() != B_OK)
		return false;
	struct stat self, parent;
	if (fstat(_Fd(), &self) != 0 || fstatat(_Fd(), "..", &parent, 0) != 0)
		return false;
	// The root of a mounted volume has a parent on another device, and the parent of \"/\" is
	// \"/\" itself. Both count as root directories.
	return self.st_dev != parent.st_dev || self.st_ino == parent.st_ino;
}

status_t BDirectory::_Resolve(const char* path, char* out) const
{
	if (InitCheck() != B_OK)
		return InitCheck();
	if (path == NULL)
		return B_BAD_VALUE;
	std::string resolved;
	// A link in the last part of the path is not followed, so the create methods and Contains deal
	// with the link itself. The out buffer must hold B_PATH_NAME_LENGTH bytes.
	status_t status = kit::resolve_entry(kit::join_path(_Path(), path).c_str(), false, resolved);
	if (status != B_OK)
		return status;
	return kit::copy_out(resolved, out, B_PATH_NAME_LENGTH);
}

status_t BDirectory::FindEntry(const char* path, BEntry* entry, bool traverse) const
{
	if (path == NULL || entry == NULL)
		return B_BAD_VALUE;
	status_t status = entry->SetTo(this, path, traverse);
	if (status != B_OK)
		return status;
	// An entry can be set to a name that does not exist yet, so success above is not enough.
	if (!entry->Exists()) {
		entry->Unset();
		return B_ENTRY_NOT_FOUND;
	}
	return B_OK;
}

static bool matches_flavor(const char* path, int32 nodeFlags)
{
	struct stat st;
	if (lstat(path, &st) != 0)
		return false;
	// Whatever is neither a folder nor a link, such as a socket or a device, counts as a file.
	int32 flavor = S_ISDIR(st.st_mode)   ? B_DIRECTORY_NODE
	               : S_ISLNK(st.st_mode) ? B_SYMLINK_NODE
	                                     : B_FILE_NODE;
	return (flavor & nodeFlags) != 0;
}

// Whether path is this folder or lies below it.
static bool is_below(const char* folder, const char* path)
{
	size_t length = strlen(folder);
	// The root needs its own case: for \"/home\" the character after the prefix \"/\" is 'h',
	// which the test below would reject.
	if (strcmp(folder, "/") == 0)
		return path[0] == '/';
	// The prefix has to end at a whole name: \"/a/b\" contains \"/a/b/c\" but not \"/a/bc\".
	return strncmp(folder, path, length) == 0 && (path[length] == '/' || path[length] == '\0');
}

bool BDirectory::Contains(const char* path, int32 nodeFlags) const
{
	char resolved[B_PATH_NAME_LENGTH];
	if (_Resolve(path, resolved) != B_OK)
		return false;
	return is_below(_Path(), resolved) && matches_flavor(resolved, nodeFlags);
}

bool BDirectory::Contains(const BEntry* entry, int32 nodeFlags) const
{
	BPath path;
	if (entry == NULL || InitCheck() != B_OK || entry->GetPath(&path) != B_OK)
		return false;
	return is_below(_Path(), path.Path()) && matches_flavor(path.Path(), nodeFlags);
}

// Gives the next name of the walk, leaving out the dot entries; name must hold B_FILE_NAME_LENGTH
// bytes. False means the end as well as a failure to open or read the folder.
bool BDirectory::_NextName(char* name)
{
	if (InitCheck() != B_OK)
		return false;
	if (fDir == NULL) {
		// Opening \".\" gives the stream a separate descriptor and read position. Handing over the
		// node's own descriptor would let closedir close it.
		int fd = openat(_Fd(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
		if (fd < 0)
			return false;
		fDir = fdopendir(fd);
		// fdopendir takes over the descriptor only when it succeeds, so here it must be closed by
		// hand.
		if (fDir == NULL) {
			close(fd);
			return false;
		}
	}
	for (;;) {
		struct dirent* entry = readdir(dir_of(fDir));
		if (entry == NULL)
			return false;
		if (is_dot_name(entry->d_name))
			continue;
		// A name too long for the buffer is skipped and the walk goes on.
		if (kit::copy_out(entry->d_name, name, B_FILE_NAME_LENGTH) == B_OK)
			return true;
	}
}

status_t BDirectory::GetNextEntry(BEntry* entry, bool traverse)
{
	if (entry == NULL)
		return B_BAD_VALUE;
	if (InitCheck() != B_OK)
		return InitCheck();
	char name[B_FILE_NAME_LENGTH];
	if (!_NextName(name)) {
		entry->Unset();
		return B_ENTRY_NOT_FOUND;
	}
	std::string path = kit::join_path(_Path(), name);
	status_t status = entry->SetTo(path.c_str(), traverse);
	// A link that cannot be followed (a loop) is given as itself, so that
	// one bad link does not end the walk.
	if (status != B_OK && traverse)
		status = entry->SetTo(path.c_str(), false);
	return status;
}

status_t BDirectory::GetNextRef(entry_ref* ref)
{
	if (ref == NULL)
		return B_BAD_VALUE;
	if (InitCheck() != B_OK)
		return InitCheck();
	char name[B_FILE_NAME_LENGTH];
	if (!_NextName(name))
		return B_ENTRY_NOT_FOUND;
	struct stat st;
	if (fstat(_Fd(), &st) != 0)
		return kit::fs_status(errno);
	// Records where the folder is, so that its path can be found again from the device and inode
	// in the ref.
	kit::remember_node(st.st_dev, st.st_ino, _Path());
	entry_ref result(st.st_dev, st.st_ino, name);
	result.set_path(kit::join_path(_Path(), name).c_str());
	*ref = result;
	return B_OK;
}

int32 BDirectory::GetNextDirents(struct dirent* buf, size_t length, int32 count)
{
	if (buf == NULL || InitCheck() != B_OK)
		return B_BAD_VALUE;
	char* out = reinterpret_cast<char*>(buf);
	size_t used = 0;
	int32 done = 0;
	while (done < count) {
		// The position is taken before the name is read, so that an entry which does not fit can
		// be given back and returned by the next call.
		long position = fDir != NULL ? telldir(dir_of(fDir)) : 0;
		char name[B_FILE_NAME_LENGTH];
		if (!_NextName(name))
			break;
		size_t size = offsetof(struct dirent, d_name) + strlen(name) + 1;
		// Rounds up to a multiple of 8 so that the next record starts aligned. If d_name starts at
		// byte 19, a name of 5 letters needs 19 + 5 + 1 = 25 bytes and takes 32.
		size = (size + 7) & ~(size_t)7;
		if (used + size > length) {
			seekdir(dir_of(fDir), position);
			// Too little room is an error only for the first record; later on, the records already
			// stored are returned.
			if (done == 0)
				return B_BUFFER_OVERFLOW;
			break;
		}
		struct dirent* entry = reinterpret_cast<struct dirent*>(out + used);
		struct stat st;
		// A link reports its own inode, and an entry that cannot be examined gets 0.
		entry->d_ino = fstatat(_Fd(), name, &st, AT_SYMLINK_NOFOLLOW) == 0 ? st.st_ino : 0;
		entry->d_off = 0;
		entry->d_reclen = (unsigned short)size;
		entry->d_type = DT_UNKNOWN;
		strcpy(entry->d_name, name);
		used += size;
		done++;
	}
	return done;
}

status_t BDirectory::Rewind()
{
	if (InitCheck() != B_OK)
		return InitCheck();
	// Without a stream there is nothing to reset, since the walk has not begun.
	if (fDir != NULL)
		rewinddir(dir_of(fDir));
	return B_OK;
}

int32 BDirectory::CountEntries()
{
	if (InitCheck() != B_OK)
		return InitCheck();
	// Counts on a stream of its own, so the position of a walk in progress is kept.
	int fd = openat(_Fd(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
	if (fd < 0)
		return kit::fs_status(errno);
	DIR* dir = fdopendir(fd);
	if (dir == NULL) {
		close(fd);
		return kit::fs_status(errno);
	}
	int32 count = 0;
	while (struct dirent* entry = readdir(dir)) {
		if (!is_dot_name(entry->d_name))
			count++;
	}
	closedir(dir);
	return count;
}

status_t BDirectory::CreateDirectory(const char* path, BDirectory* dir)
{
	char resolved[B_PATH_NAME_LENGTH];
	status_t status = _Resolve(path, resolved);
	if (status != B_OK)
		return status;
	if (mkdir(resolved, 0777) != 0)
		return kit::fs_status(errno);
	if (dir != NULL)
		return dir->SetTo(resolved);
	return B_OK;
}

status_t BDirectory::CreateFile(const char* path, BFile* file, bool failIfExists)
{
	char resolved[B_PATH_NAME_LENGTH];
	status_t status = _Resolve(path, resolved);
	if (status != B_OK)
		return status;
	// An existing file is either refused or emptied, depending on failIfExists.
	uint32 mode = B_READ_WRITE | B_CREATE_FILE | (failIfExists ? B_FAIL_IF_EXISTS : B_ERASE_FILE);
	// Stands in when the caller wants no object; the new file is closed again when this goes out
	// of scope.
	BFile created;
	BFile* target = file != NULL ? file : &created;
	return target->SetTo(resolved, mode);
}

status_t BDirectory::CreateSymLink(const char* path, const char* linkToPath, BSymLink* link)
{
	if (linkToPath == NULL)
		return B_BAD_VALUE;
	char resolved[B_PATH_NAME_LENGTH];
	status_t status = _Resolve(path, resolved);
	if (status != B_OK)
		return status;
	// The target text is stored as given. A relative one is therefore read from the link's own
	// folder when the link is followed.
	if (symlink(linkToPath, resolved) != 0)
		return kit::fs_status(errno);
	return link != NULL ? link->SetTo(resolved) : B_OK;
}

BDirectory& BDirectory::operator=(const BDirectory& dir)
{
	if (this == &dir)
		return *this;
	Unset();
	if (dir.InitCheck() == B_OK)
		SetTo(dir._Path());
	return *this;
}

// Creates the folder and any missing ones above it, from the top down. Folders already made stay
// when a later step fails.
status_t create_directory(const char* path, mode_t mode)
{
	if (path == NULL || path[0] == '\0')
		return B_BAD_VALUE;
	std::string full;
	if (path[0] == '/') {
		full = path;
	} else {
		char cwd[B_PATH_NAME_LENGTH];
		if (getcwd(cwd, sizeof(cwd)) == NULL)
			return kit::fs_status(errno);
		full = kit::join_path(cwd, path);
	}
	// Starts behind the leading slash. For \"/a/b\" the search finds the slash at 2 and makes
	// \"/a\", then finds no more and makes \"/a/b\".
	size_t position = 1;
	for (;;) {
		size_t slash = full.find('/', position);
		std::string part = full.substr(0, slash);
		if (!part.empty() && part != "/") {
			// A name that exists is fine so long as it is a folder, which the stat below checks;
			// as stat follows links, a link to a folder passes.
			if (mkdir(part.c_str(), mode) != 0 && errno != EEXIST)
				return kit::fs_status(errno);
			struct stat st;
			if (stat(part.c_str(), &st) != 0)
				return kit::fs_status(errno);
			if (!S_ISDIR(st.st_mode))
				return B_NOT_A_DIRECTORY;
		}
		if (slash == std::string::npos)
			break;
		position = slash + 1;
	}
	return B_OK;
}
