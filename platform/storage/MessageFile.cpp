/*
 * Loads and stores a BMessage as the flattened content of a file, keeping a missing file apart
 * from a damaged one.
 */
#include "platform/storage/MessageFile.h"

#include <DataIO.h>

#include "platform/storage/StorageUtil.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

namespace kit {

status_t read_message_file(const std::string& path, BMessage* record)
{
	int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
	// ENOTDIR means that a parent in the path is no folder, so the file cannot exist either.
	if (fd < 0)
		return errno == ENOENT || errno == ENOTDIR ? B_ENTRY_NOT_FOUND : fs_status(errno);
	std::string bytes;
	char buffer[4096];
	ssize_t length;
	// Leaves length at 0 at the end of the file and negative after an error, which is tested once
	// the descriptor is closed.
	while ((length = read(fd, buffer, sizeof(buffer))) > 0)
		bytes.append(buffer, length);
	close(fd);
	if (length < 0)
		return B_IO_ERROR;
	BMemoryIO stream(bytes.data(), bytes.size());
	return record->Unflatten(&stream) == B_OK ? B_OK : B_BAD_DATA;
}

status_t write_message_file(const std::string& path, const BMessage& record)
{
	ssize_t size = record.FlattenedSize();
	if (size < 0)
		return (status_t)size;
	std::string bytes(size, '\0');
	status_t status = record.Flatten(&bytes[0], size);
	if (status != B_OK)
		return status;
	return replace_file(path, bytes.data(), bytes.size());
}

} // namespace kit
