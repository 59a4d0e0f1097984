/*
 * Opens a file by ref, entry, path or name within a folder, then reads, writes, seeks and resizes
 * it through the descriptor kept by BNode. The SetTo overloads lead into the one that takes a
 * path, which resolves the path, refuses folders and opens the rest. fMode is set after a
 * successful open and decides what IsReadable and IsWritable answer. The I/O methods check
 * InitCheck before they touch the descriptor and turn errno into a status.
 */
#include <File.h>

#include <Directory.h>
#include <Entry.h>
#include <Path.h>

#include "platform/storage/StorageUtil.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// The access mode is a value to compare, not a set of bits to test: O_RDONLY is 0 on Linux.
static const uint32 kAccessMask = O_ACCMODE;

// Runs a read or write call again while it is interrupted.
template <typename Call>
static ssize_t io_result(Call call)
{
	for (;;) {
		ssize_t done = call();
		// A short count is passed on as it is, so callers must be ready for fewer bytes than they
		// asked for.
		if (done >= 0)
			return done;
		if (errno != EINTR)
			return kit::fs_status(errno);
	}
}

BFile::BFile() : fMode(0) {}

BFile::BFile(const BFile& file) : BNode(), BPositionIO(), fMode(0)
{
	*this = file;
}

BFile::BFile(const entry_ref* ref, uint32 openMode) : fMode(0)
{
	SetTo(ref, openMode);
}

BFile::BFile(const BEntry* entry, uint32 openMode) : fMode(0)
{
	SetTo(entry, openMode);
}

BFile::BFile(const char* path, uint32 openMode) : fMode(0)
{
	SetTo(path, openMode);
}

BFile::BFile(const BDirectory* dir, const char* path, uint32 openMode) : fMode(0)
{
	SetTo(dir, path, openMode);
}

BFile::~BFile() {}

status_t BFile::SetTo(const entry_ref* ref, uint32 openMode)
{
	// The true argument follows a symbolic link, so the link's target gets opened.
	BEntry entry(ref, true);
	if (entry.InitCheck() != B_OK) {
		// The comma runs Unset before _Fail, and _Fail's value is the one returned.
		return (Unset(), _Fail(entry.InitCheck()));
	}
	return SetTo(&entry, openMode);
}

status_t BFile::SetTo(const BEntry* entry, uint32 openMode)
{
	if (entry == NULL) {
		return (Unset(), _Fail(B_BAD_VALUE));
	}
	BPath path;
	status_t status = entry->GetPath(&path);
	if (status != B_OK) {
		return (Unset(), _Fail(status));
	}
	return SetTo(path.Path(), openMode);
}

status_t BFile::SetTo(const char* path, uint32 openMode)
{
	// The old state goes first, so a failed SetTo does not fall back to the earlier file.
	Unset();
	if (path == NULL)
		return (Unset(), _Fail(B_BAD_VALUE));
	std::string resolved;
	status_t status = kit::resolve_entry(path, true, resolved);
	if (status != B_OK)
		return (Unset(), _Fail(status));
	// Other bits of openMode do not reach the open call, though fMode keeps openMode whole.
	int flags = openMode & (kAccessMask | O_CREAT | O_EXCL | O_TRUNC | O_APPEND);
	// Without creation, a folder or other non-file must not be opened.
	struct stat st;
	if (stat(resolved.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
		// An exclusive create reports that the name is taken; other modes report the folder
		// itself.
		if ((flags & O_CREAT) && (flags & O_EXCL))
			return (Unset(), _Fail(B_FILE_EXISTS));
		return (Unset(), _Fail(B_IS_A_DIRECTORY));
	}
	status = _Open(resolved.c_str(), flags, 0666);
	if (status == B_OK)
		fMode = openMode;
	return status;
}

status_t BFile::SetTo(const BDirectory* dir, const char* path, uint32 openMode)
{
	if (dir == NULL || path == NULL) {
		return (Unset(), _Fail(B_BAD_VALUE));
	}
	BEntry entry(dir, path, true);
	if (entry.InitCheck() != B_OK) {
		return (Unset(), _Fail(entry.InitCheck()));
	}
	return SetTo(&entry, openMode);
}

void BFile::Unset()
{
	BNode::Unset();
	fMode = 0;
}

bool BFile::IsReadable() const
{
	uint32 access = fMode & kAccessMask;
	// An unset object has fMode 0, which equals O_RDONLY, so the mode alone would make it look
	// readable.
	return InitCheck() == B_OK && (access == O_RDONLY || access == O_RDWR);
}

bool BFile::IsWritable() const
{
	uint32 access = fMode & kAccessMask;
	return InitCheck() == B_OK && (access == O_WRONLY || access == O_RDWR);
}

ssize_t BFile::Read(void* buffer, size_t size)
{
	if (InitCheck() != B_OK)
		return InitCheck();
	return io_result([&] { return read(_Fd(), buffer, size); });
}

ssize_t BFile::ReadAt(off_t location, void* buffer, size_t size)
{
	if (InitCheck() != B_OK)
		return InitCheck();
	if (location < 0)
		return B_BAD_VALUE;
	// pread and pwrite take their own offset and leave the position that Read, Write and Seek
	// share unmoved.
	return io_result([&] { return pread(_Fd(), buffer, size, location); });
}

ssize_t BFile::Write(const void* buffer, size_t size)
{
	if (InitCheck() != B_OK)
		return InitCheck();
	return io_result([&] { return write(_Fd(), buffer, size); });
}

ssize_t BFile::WriteAt(off_t location, const void* buffer, size_t size)
{
	if (InitCheck() != B_OK)
		return InitCheck();
	if (location < 0)
		return B_BAD_VALUE;
	return io_result([&] { return pwrite(_Fd(), buffer, size, location); });
}

off_t BFile::Seek(off_t offset, uint32 seekMode)
{
	if (InitCheck() != B_OK)
		return B_FILE_ERROR;
	off_t position = lseek(_Fd(), offset, (int)seekMode);
	if (position < 0)
		return kit::fs_status(errno);
	return position;
}

off_t BFile::Position() const
{
	if (InitCheck() != B_OK)
		return B_FILE_ERROR;
	off_t position = lseek(_Fd(), 0, SEEK_CUR);
	if (position < 0)
		return kit::fs_status(errno);
	return position;
}

status_t BFile::SetSize(off_t size)
{
	if (InitCheck() != B_OK)
		return InitCheck();
	if (size < 0)
		return B_BAD_VALUE;
	// Negative sizes are refused above; ftruncate also gives EINVAL for a descriptor that is not
	// open for writing, hence B_NOT_ALLOWED.
	if (ftruncate(_Fd(), size) != 0)
		return errno == EINVAL ? B_NOT_ALLOWED : kit::fs_status(errno);
	return B_OK;
}

status_t BFile::GetSize(off_t* size) const
{
	return BStatable::GetSize(size);
}

BFile& BFile::operator=(const BFile& file)
{
	if (this == &file)
		return *this;
	BNode::operator=(file);
	fMode = file.fMode;
	return *this;
}
