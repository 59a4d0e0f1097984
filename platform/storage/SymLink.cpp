/*
 * Reads the target of a symbolic link and builds paths from it. ReadLink() does the system calls
 * on the node's path, and the other methods work on the text it returns. Results are lengths when
 * positive and status codes when negative, so callers test for less than zero.
 */
#include <SymLink.h>

#include <Directory.h>
#include <Entry.h>
#include <Path.h>

#include "platform/storage/StorageUtil.h"

#include <errno.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

BSymLink::BSymLink() {}

BSymLink::BSymLink(const BSymLink& link) : BNode(link) {}

BSymLink::BSymLink(const entry_ref* ref) : BNode(ref) {}

BSymLink::BSymLink(const BEntry* entry) : BNode(entry) {}

BSymLink::BSymLink(const char* path) : BNode(path) {}

BSymLink::BSymLink(const BDirectory* dir, const char* path) : BNode(dir, path) {}

BSymLink::~BSymLink() {}

ssize_t BSymLink::ReadLink(char* buffer, size_t size)
{
	if (InitCheck() != B_OK)
		return InitCheck();
	if (buffer == NULL)
		return B_BAD_VALUE;
	// lstat() looks at the link itself, where stat() would report on its target.
	struct stat st;
	if (lstat(_Path(), &st) != 0)
		return kit::fs_status(errno);
	if (!S_ISLNK(st.st_mode))
		return B_BAD_VALUE;
	char contents[B_PATH_NAME_LENGTH];
	ssize_t length = readlink(_Path(), contents, sizeof(contents));
	if (length < 0)
		return kit::fs_status(errno);
	if (size > 0) {
		// Returns the full length even when the buffer is too small: a target of 10 characters
		// with a size of 4 stores 3 and a terminator, and gives 10. With a size of 0 nothing is
		// written.
		size_t copied = (size_t)length < size ? (size_t)length : size - 1;
		memcpy(buffer, contents, copied);
		buffer[copied] = '\0';
	}
	return length;
}

ssize_t BSymLink::MakeLinkedPath(const char* dirPath, BPath* path)
{
	if (dirPath == NULL || path == NULL)
		return B_BAD_VALUE;
	char contents[B_PATH_NAME_LENGTH];
	ssize_t length = ReadLink(contents, sizeof(contents));
	if (length < 0)
		return length;
	// Only a relative target uses dirPath: "../b" is joined to it, "/b" stands alone.
	status_t status = contents[0] == '/' ? path->SetTo(contents) : path->SetTo(dirPath, contents);
	if (status != B_OK)
		return status;
	return strlen(path->Path());
}

ssize_t BSymLink::MakeLinkedPath(const BDirectory* dir, BPath* path)
{
	if (dir == NULL || path == NULL)
		return B_BAD_VALUE;
	BEntry entry;
	BPath folder;
	// Turns the folder into a path, by way of its entry, for the overload above.
	status_t status = dir->GetEntry(&entry);
	if (status == B_OK)
		status = entry.GetPath(&folder);
	if (status != B_OK)
		return status;
	return MakeLinkedPath(folder.Path(), path);
}

bool BSymLink::IsAbsolute()
{
	char contents[B_PATH_NAME_LENGTH];
	// The length is tested first, as contents is unset after a failure; an unreadable link
	// therefore counts as not absolute.
	return ReadLink(contents, sizeof(contents)) > 0 && contents[0] == '/';
}

BSymLink& BSymLink::operator=(const BSymLink& link)
{
	BNode::operator=(link);
	return *this;
}
