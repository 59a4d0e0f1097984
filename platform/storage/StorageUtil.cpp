/*
 * Turns paths into a resolved form, maps devices and inodes back to paths, and replaces files as a
 * whole. Resolving works on the folder part first and follows links at the leaf one by one on
 * request. The node table is shared by the process and guarded by its own lock; its paths are
 * hints, checked against the disk before use. Replacing builds a complete temporary file beside
 * the target and renames it at the end, so a failure before the rename leaves the old file as it
 * was.
 */
#include "platform/storage/StorageUtil.h"

#include "platform/storage/OpenNodes.h"
#include "platform/support/ErrnoStatus.h"

#include <StorageDefs.h>

#include <algorithm>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <map>
#include <mutex>
#include <stdlib.h>
#include <string.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace kit {

status_t fs_status(int error)
{
	// The storage kit's own readings; the rest as everywhere in the kits.
	switch (error) {
		case EPERM:
			return B_NOT_ALLOWED;
		case ENOTSUP:
			return B_UNSUPPORTED;
		case ERANGE:
			return B_BUFFER_OVERFLOW;
		case E2BIG:
			return B_DEVICE_FULL;
		case ETXTBSY:
			return B_BUSY;
		default:
			return StatusForErrno(error);
	}
}

std::string join_path(const std::string& dir, const char* leaf)
{
	// An empty leaf adds no slash: "/a" and "" give "/a". With "b", both "/a" and "/a/" give
	// "/a/b".
	if (leaf == NULL || leaf[0] == '\0')
		return dir;
	if (leaf[0] == '/' || dir.empty())
		return leaf;
	if (dir.back() == '/')
		return dir + leaf;
	return dir + "/" + leaf;
}

std::string folder_of(const std::string& path)
{
	size_t slash = path.rfind('/');
	// A bare name lies in the current folder, so "a" gives ".". "/a" needs the case below, as
	// cutting at slash 0 would leave an empty string.
	if (slash == std::string::npos)
		return ".";
	if (slash == 0)
		return "/";
	return path.substr(0, slash);
}

std::string leaf_of(const std::string& path)
{
	size_t slash = path.rfind('/');
	if (slash == std::string::npos)
		return path;
	return path.substr(slash + 1);
}

static status_t real_folder(const std::string& dir, std::string& out)
{
	char resolved[PATH_MAX];
	// A path that runs through a plain file fails with ENOTDIR. It gets the same status as a path
	// that ends at a plain file, tested below.
	if (realpath(dir.c_str(), resolved) == NULL)
		return errno == ENOTDIR ? B_ENTRY_NOT_FOUND : fs_status(errno);
	struct stat st;
	if (stat(resolved, &st) != 0)
		return fs_status(errno);
	if (!S_ISDIR(st.st_mode))
		return B_ENTRY_NOT_FOUND;
	out = resolved;
	return B_OK;
}

// Absolute path with the folder part resolved, links at the leaf kept.
static status_t resolve_once(const std::string& input, std::string& out)
{
	if (input.empty())
		return B_ENTRY_NOT_FOUND;
	std::string path = input;
	if (path[0] != '/') {
		char cwd[PATH_MAX];
		if (getcwd(cwd, sizeof(cwd)) == NULL)
			return fs_status(errno);
		path = join_path(cwd, path.c_str());
	}
	// Without this, "/a/b/" would have an empty leaf. The size test keeps "/" itself.
	while (path.size() > 1 && path.back() == '/')
		path.pop_back();
	if (path.size() >= B_PATH_NAME_LENGTH)
		return B_NAME_TOO_LONG;
	if (path == "/") {
		out = "/";
		return B_OK;
	}
	std::string leaf = leaf_of(path);
	// These name a folder relative to another one and can't be kept as a leaf, so the whole path
	// is resolved and must exist. Other leaves needn't exist; only their folder must.
	if (leaf == "." || leaf == "..")
		return real_folder(path, out);
	if (leaf.size() >= B_FILE_NAME_LENGTH)
		return B_NAME_TOO_LONG;
	std::string dir;
	status_t status = real_folder(folder_of(path), dir);
	if (status != B_OK)
		return status;
	out = join_path(dir, leaf.c_str());
	return B_OK;
}

status_t resolve_entry(const char* path, bool traverse, std::string& out)
{
	if (path == NULL)
		return B_BAD_VALUE;
	std::string current;
	status_t status = resolve_once(path, current);
	// When the first step fails, current is still empty and out is cleared. Failures in the loop
	// below leave out alone.
	if (status != B_OK || !traverse) {
		out = current;
		return status;
	}
	// Each round follows one link, and the bound ends circular chains. A chain of B_MAX_SYMLINKS
	// links already gives B_LINK_LIMIT, since its end would be recognised only in the next round.
	for (int i = 0; i < B_MAX_SYMLINKS; i++) {
		struct stat st;
		// A failing lstat() also ends the search with B_OK, so a dangling link resolves to the
		// path of its missing target.
		if (lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
			out = current;
			return B_OK;
		}
		char target[PATH_MAX];
		// readlink() doesn't terminate the text; the byte held back is for the terminator.
		ssize_t length = readlink(current.c_str(), target, sizeof(target) - 1);
		if (length < 0)
			return fs_status(errno);
		target[length] = '\0';
		// A relative target counts from the folder of the link: "/a/l" pointing to "../b" gives
		// "/a/../b", which resolves to "/b". An absolute target replaces the path.
		std::string next = join_path(folder_of(current), target);
		status = resolve_once(next, current);
		if (status != B_OK)
			return status;
	}
	return B_LINK_LIMIT;
}

namespace {

// lock guards paths, which holds the path last remembered for each device and inode.
struct FolderTable {
	std::mutex lock;
	std::map<std::pair<dev_t, ino_t>, std::string> paths;
};

FolderTable& folder_table()
{
	// Built on first use, so code running during static initialisation can use the table too.
	static FolderTable table;
	return table;
}

} // namespace

void remember_node(dev_t device, ino_t node, const std::string& path)
{
	FolderTable& table = folder_table();
	std::lock_guard<std::mutex> guard(table.lock);
	table.paths[{device, node}] = path;
}

bool find_node(dev_t device, ino_t node, std::string& path)
{
	FolderTable& table = folder_table();
	std::string candidate;
	{
		// The lock is held only for the lookup, so a slow file system in lstat() below doesn't
		// block other threads.
		std::lock_guard<std::mutex> guard(table.lock);
		auto found = table.paths.find({device, node});
		if (found == table.paths.end())
			return false;
		candidate = found->second;
	}
	struct stat st;
	// The path may have been removed or may name another node by now. Such an entry is dropped,
	// and the node stays unknown until remember_node() is called for it again.
	if (lstat(candidate.c_str(), &st) != 0 || st.st_dev != device || st.st_ino != node) {
		std::lock_guard<std::mutex> guard(table.lock);
		table.paths.erase({device, node});
		return false;
	}
	path = candidate;
	return true;
}

status_t copy_out(const std::string& s, char* buffer, size_t size)
{
	if (buffer == NULL)
		return B_BAD_VALUE;
	// The terminator counts: "abc" needs a size of 4, and a size of 0 always fails.
	if (s.size() + 1 > size)
		return B_NAME_TOO_LONG;
	memcpy(buffer, s.c_str(), s.size() + 1);
	return B_OK;
}

status_t write_all(int fd, const void* data, size_t length)
{
	const char* bytes = static_cast<const char*>(data);
	while (length > 0) {
		ssize_t written = write(fd, bytes, length);
		if (written < 0) {
			if (errno == EINTR)
				continue;
			return fs_status(errno);
		}
		// write() may take fewer bytes than asked, so the next round goes on behind those written.
		bytes += written;
		length -= written;
	}
	return B_OK;
}

namespace {

// Closes a descriptor and removes a temporary file unless released.
struct TempFile {
	// A negative fd and an empty path mean that there is nothing to clean up.
	int fd = -1;
	std::string path;
	~TempFile()
	{
		if (fd >= 0)
			close(fd);
		if (!path.empty())
			unlink(path.c_str());
	}
};

status_t copy_range(int from, int to, off_t length)
{
	std::vector<char> buffer(64 * 1024);
	off_t position = 0;
	while (position < length) {
		size_t chunk = (size_t)std::min<off_t>(buffer.size(), length - position);
		// pread() leaves the file offset of the caller's descriptor alone. For a length of 100000
		// the chunks are at most 65536 and then 34464 bytes.
		ssize_t got = pread(from, buffer.data(), chunk, position);
		if (got < 0) {
			if (errno == EINTR)
				continue;
			return fs_status(errno);
		}
		// The source ended before length bytes; failing here keeps a shortened copy from replacing
		// the file.
		if (got == 0)
			return B_IO_ERROR;
		status_t status = write_all(to, buffer.data(), got);
		if (status != B_OK)
			return status;
		position += got;
	}
	return B_OK;
}

void copy_attributes(const char* from, int to)
{
	ssize_t size = llistxattr(from, NULL, 0);
	if (size <= 0)
		return;
	std::vector<char> names(size);
	size = llistxattr(from, names.data(), names.size());
	if (size <= 0)
		return;
	// The names lie back to back, each with its terminator: after "user.a" the index moves on by
	// 7.
	for (ssize_t i = 0; i < size; i += strlen(&names[i]) + 1) {
		const char* name = &names[i];
		if (strncmp(name, "user.", 5) != 0)
			continue;
		ssize_t length = lgetxattr(from, name, NULL, 0);
		if (length < 0)
			continue;
		// The extra byte keeps the buffer from being empty for an empty value, as a size of 0
		// would only ask for the length. Attributes that can't be read or set are skipped without
		// an error.
		std::vector<char> value(length + 1);
		length = lgetxattr(from, name, value.data(), value.size());
		if (length >= 0)
			fsetxattr(to, name, value.data(), length, 0);
	}
}

} // namespace

status_t replace_file_tail(const std::string& path, int fd, off_t keep, const void* data,
                           size_t length)
{
	struct stat old;
	bool existed = stat(path.c_str(), &old) == 0;
	if (existed && !S_ISREG(old.st_mode))
		return B_BAD_VALUE;

	TempFile temp;
	// The same folder means the same file system, which rename() needs to replace the target in
	// one step.
	std::string pattern = folder_of(path) + "/." + leaf_of(path) + ".XXXXXX";
	// mkostemp() writes the chosen name over the X's, so it needs a writable, terminated copy.
	std::vector<char> name(pattern.begin(), pattern.end());
	name.push_back('\0');
	temp.fd = mkostemp(name.data(), O_CLOEXEC);
	if (temp.fd < 0)
		return fs_status(errno);
	temp.path = name.data();

	status_t status = B_OK;
	if (keep > 0)
		status = copy_range(fd, temp.fd, keep);
	if (status == B_OK)
		status = write_all(temp.fd, data, length);
	if (status != B_OK)
		return status;
	if (existed) {
		// The owner can only be kept by a privileged process; the mode is
		// set after it, as a change of owner clears set-id bits.
		if (fchown(temp.fd, old.st_uid, old.st_gid) != 0 && errno != EPERM)
			return fs_status(errno);
		if (fchmod(temp.fd, old.st_mode & 07777) != 0)
			return fs_status(errno);
		copy_attributes(path.c_str(), temp.fd);
	} else {
		// umask() can only be read by setting it, hence the second call. A mask of 022 gives a new
		// file the mode 0644.
		mode_t mask = umask(0);
		umask(mask);
		fchmod(temp.fd, 0666 & ~mask);
	}
	// The contents must reach the disk before the name points to them, or a crash could leave an
	// incomplete file under the final name.
	if (fsync(temp.fd) != 0)
		return fs_status(errno);
	if (rename(temp.path.c_str(), path.c_str()) != 0)
		return fs_status(errno);
	// The temporary name is gone now, so the destructor must not unlink it; it still closes the
	// descriptor.
	temp.path.clear();
	// The rename itself reaches the disk with its folder.
	int folder = open(folder_of(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
	if (folder >= 0) {
		fsync(folder);
		close(folder);
	}
	// path now names a new inode, so the open nodes are looked up by the old device and inode,
	// saved before the change.
	if (existed)
		redirect_open_nodes(old.st_dev, old.st_ino, path);
	return B_OK;
}

status_t replace_file(const std::string& path, const void* data, size_t length)
{
	// With nothing to keep, the descriptor is never read and -1 will do.
	return replace_file_tail(path, -1, 0, data, length);
}

} // namespace kit
