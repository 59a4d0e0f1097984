/*
 * Moves files and folders into the freedesktop trash and keeps the .trashinfo record each of them
 * needs. move_to_trash resolves the path, tries names until one is free and hands over to
 * move_into_trash. That writes the record under a pending name, moves the entry by rename, or by
 * copy and delete across volumes, and only then gives the record its final name. The trash
 * location is read from the environment again on each use, so no state is kept between calls.
 */
#include "platform/storage/Trash.h"

#include "platform/storage/StorageUtil.h"

#include <Directory.h>

#include <ctype.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/xattr.h>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace kit {

std::string trash_root()
{
	const char* data = getenv("XDG_DATA_HOME");
	// A relative XDG_DATA_HOME is ignored, as the base directory rules ask, and HOME is used
	// instead.
	if (data != NULL && data[0] == '/')
		return join_path(data, "Trash");
	const char* home = getenv("HOME");
	return join_path(home != NULL ? home : "/", ".local/share/Trash");
}

bool is_trash_files_path(const std::string& folder)
{
	char resolved[PATH_MAX];
	std::string files = join_path(trash_root(), "files");
	// Symbolic links in the trash path are resolved so it can match an already resolved folder.
	// This fails while files/ does not exist, and then no folder counts as the trash.
	if (realpath(files.c_str(), resolved) == NULL)
		return false;
	return folder == resolved;
}

std::string trash_encode_path(const std::string& path)
{
	static const char hex[] = "0123456789ABCDEF";
	std::string out;
	// The unsigned type keeps c >> 4 within the 16 digits for bytes from 0x80 up. A space (0x20)
	// becomes %20 and a percent sign (0x25) becomes %25.
	for (unsigned char c : path) {
		if (isalnum(c) || strchr("/-_.~", c) != NULL) {
			out += (char)c;
		} else {
			out += '%';
			out += hex[c >> 4];
			out += hex[c & 15];
		}
	}
	return out;
}

namespace {

struct Fd {
	int fd;
	explicit Fd(int f) : fd(f) {}
	~Fd()
	{
		// A failed open leaves a negative number here, which must not be closed.
		if (fd >= 0)
			close(fd);
	}
};

// Renames without replacing an existing target (EEXIST). File systems that
// refuse the flag fall back to a check followed by a plain rename.
int rename_noreplace(const char* from, const char* to)
{
#ifdef SYS_renameat2
	if (syscall(SYS_renameat2, AT_FDCWD, from, AT_FDCWD, to, 1 /* RENAME_NOREPLACE */) == 0)
		return 0;
	if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
		return -1;
#endif
	struct stat st;
	// lstat also finds a symbolic link whose target is gone, so such a link is not replaced
	// either.
	if (lstat(to, &st) == 0) {
		errno = EEXIST;
		return -1;
	}
	return rename(from, to);
}

// Copies a regular file with its mode and attributes (for a move to
// another volume); without clobber an existing target is kept.
status_t copy_file(const std::string& from, const std::string& to, bool clobber)
{
	struct stat st;
	if (lstat(from.c_str(), &st) != 0)
		return fs_status(errno);
	// Folders, links and special files are not copied; the caller gets the cross-device error and
	// the entry stays where it was.
	if (!S_ISREG(st.st_mode))
		return B_CROSS_DEVICE_LINK;
	Fd in(open(from.c_str(), O_RDONLY | O_CLOEXEC));
	if (in.fd < 0)
		return fs_status(errno);
	// Without clobber, O_EXCL makes the open fail if the target exists, so the later unlink calls
	// cannot hit a file that was there before.
	Fd out(open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | (clobber ? 0 : O_EXCL),
	            st.st_mode & 07777));
	if (out.fd < 0)
		return fs_status(errno);
	std::vector<char> buffer(64 * 1024);
	for (;;) {
		ssize_t got = read(in.fd, buffer.data(), buffer.size());
		if (got < 0 && errno == EINTR)
			continue;
		status_t status = got < 0 ? fs_status(errno) : write_all(out.fd, buffer.data(), got);
		if (status != B_OK) {
			unlink(to.c_str());
			return status;
		}
		if (got == 0)
			break;
	}
	// Attributes are copied as far as possible: one that cannot be read or set does not fail the
	// copy. The names arrive as packed NUL-terminated strings, hence the step of strlen + 1.
	ssize_t size = flistxattr(in.fd, NULL, 0);
	if (size > 0) {
		std::vector<char> names(size);
		size = flistxattr(in.fd, names.data(), names.size());
		for (ssize_t i = 0; i < size; i += strlen(&names[i]) + 1) {
			ssize_t length = fgetxattr(in.fd, &names[i], NULL, 0);
			if (length < 0)
				continue;
			// The extra byte keeps the size above 0 for an empty value, since size 0 would only
			// ask for the length.
			std::vector<char> value(length + 1);
			length = fgetxattr(in.fd, &names[i], value.data(), value.size());
			if (length >= 0)
				fsetxattr(out.fd, &names[i], value.data(), length, 0);
		}
	}
	// The caller deletes the source after this returns, so the data must have reached the disk
	// first.
	if (fsync(out.fd) != 0) {
		unlink(to.c_str());
		return fs_status(errno);
	}
	return B_OK;
}

status_t make_trash_folders()
{
	std::string root = trash_root();
	status_t status = create_directory(join_path(root, "files").c_str(), 0700);
	if (status == B_OK)
		status = create_directory(join_path(root, "info").c_str(), 0700);
	return status;
}

} // namespace

status_t move_into_trash(const std::string& from, const std::string& target, bool clobber)
{
	status_t status = make_trash_folders();
	if (status != B_OK)
		return status;
	struct stat st;
	if (lstat(from.c_str(), &st) != 0)
		return fs_status(errno);
	// This finds a taken name before any record is written; rename_noreplace checks again at the
	// move itself.
	if (!clobber && lstat(target.c_str(), &st) == 0)
		return B_FILE_EXISTS;

	std::string info =
	    join_path(join_path(trash_root(), "info"), leaf_of(target).c_str()) + ".trashinfo";
	char date[32];
	time_t now = time(NULL);
	struct tm local;
	localtime_r(&now, &local);
	strftime(date, sizeof(date), "%Y-%m-%dT%H:%M:%S", &local);
	std::string text =
	    "[Trash Info]\nPath=" + trash_encode_path(from) + "\nDeletionDate=" + date + "\n";

	// While the move is under way the record has a name that does not end in .trashinfo, so a
	// failed move leaves no record for an entry that is not in the trash.
	std::string pending = info + ".pending";
	{
		Fd fd(open(pending.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
		if (fd.fd < 0)
			return fs_status(errno);
		status = write_all(fd.fd, text.data(), text.size());
		if (status != B_OK) {
			unlink(pending.c_str());
			return status;
		}
	}

	int moved = clobber ? rename(from.c_str(), target.c_str())
	                    : rename_noreplace(from.c_str(), target.c_str());
	if (moved != 0) {
		int error = errno;
		if (error == EXDEV)
			status = copy_file(from, target, clobber);
		else
			status = fs_status(error);
		// The status is B_OK here only after a successful copy. If the source cannot be removed,
		// the copy is deleted so the entry does not exist twice.
		if (status == B_OK && unlink(from.c_str()) != 0) {
			status = fs_status(errno);
			unlink(target.c_str());
		}
		if (status != B_OK) {
			unlink(pending.c_str());
			return status;
		}
	}
	if (rename(pending.c_str(), info.c_str()) != 0)
		return fs_status(errno);
	return B_OK;
}

status_t move_to_trash(const char* path, std::string* trashedName)
{
	std::string source;
	status_t status = resolve_entry(path, false, source);
	if (status != B_OK)
		return status;
	status = make_trash_folders();
	if (status != B_OK)
		return status;
	char files[PATH_MAX];
	// realpath needs an existing folder, so make_trash_folders has to come first.
	if (realpath(join_path(trash_root(), "files").c_str(), files) == NULL)
		return fs_status(errno);
	std::string leaf = leaf_of(source);
	// For a.txt the names tried are a.txt, a.txt.2, a.txt.3 and so on up to a.txt.9999. A name is
	// taken if either info/ or files/ has it.
	for (int i = 1; i < 10000; i++) {
		std::string name = i == 1 ? leaf : leaf + "." + std::to_string(i);
		std::string info = join_path(join_path(trash_root(), "info"), name.c_str()) + ".trashinfo";
		struct stat st;
		if (lstat(info.c_str(), &st) == 0)
			continue;
		status = move_into_trash(source, join_path(files, name.c_str()), false);
		if (status == B_FILE_EXISTS)
			continue;
		if (status == B_OK && trashedName != nullptr)
			*trashedName = name;
		return status;
	}
	return B_FILE_EXISTS;
}

} // namespace kit
