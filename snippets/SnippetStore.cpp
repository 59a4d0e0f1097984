/*
 * Loads and saves the snippet list as one flattened message. Read turns the message's string
 * fields back into pairs, while Write packs the list in memory before touching the disk, fills a
 * temporary file and then renames it into place. The first error in Write skips the remaining
 * steps and becomes the reason.
 */
#include "snippets/SnippetStore.h"

#include "app/SettingsFolder.h"

#include <Directory.h>
#include <File.h>
#include <Message.h>
#include <Path.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

status_t SnippetStore::Path(BPath* path)
{
	return SettingsPath("vorn_snippets", path);
}

status_t SnippetStore::Read(List* snippets)
{
	// Cleared first, so a failed read leaves an empty list instead of old entries.
	snippets->clear();
	BPath path;
	status_t status = Path(&path);
	if (status != B_OK)
		return status;
	BFile file(path.Path(), B_READ_ONLY);
	if ((status = file.InitCheck()) != B_OK)
		return status;
	BMessage message;
	if ((status = message.Unflatten(&file)) != B_OK)
		return status;
	const char* name;
	type_code type;
	for (int32 i = 0; message.GetInfo(B_STRING_TYPE, i, &name, &type) == B_OK; i++) {
		const char* code;
		if (message.FindString(name, &code) == B_OK)
			snippets->push_back({name, code});
	}
	return B_OK;
}

status_t SnippetStore::Write(const List& snippets, BString* reason)
{
	BMessage message(SNIPPET_FILE_CODE);
	for (const auto& snippet : snippets)
		message.AddString(snippet.first.String(), snippet.second);
	ssize_t size = message.FlattenedSize();
	std::string bytes(size > 0 ? (size_t)size : 0, '\0');
	if (size <= 0 || message.Flatten(bytes.data(), size) != B_OK) {
		*reason = "the snippets could not be packed";
		return B_ERROR;
	}

	BPath path, folder;
	if (Path(&path) != B_OK || path.GetParent(&folder) != B_OK) {
		*reason = "there is no settings folder";
		return B_ERROR;
	}
	create_directory(folder.Path(), 0755);
	// In the same folder as the target, because a rename can't cross file systems.
	std::string temporary = std::string(path.Path()) + ".XXXXXX";
	int fd = mkstemp(temporary.data());
	if (fd < 0) {
		*reason = strerror(errno);
		return B_ERROR;
	}
	// mkstemp makes the file accessible to its owner only; this lets others read it.
	int error = fchmod(fd, 0644) != 0 ? errno : 0;
	// A write may take only part of the bytes, so the loop goes on from where it stopped and
	// retries after a signal.
	for (size_t done = 0; error == 0 && done < bytes.size();) {
		ssize_t wrote = write(fd, bytes.data() + done, bytes.size() - done);
		if (wrote > 0)
			done += (size_t)wrote;
		else if (wrote == 0)
			error = EIO;
		else if (errno != EINTR)
			error = errno;
	}
	// Flushed before the rename, so the new name doesn't end up on data that never reached the
	// disk.
	if (error == 0 && fsync(fd) != 0)
		error = errno;
	if (close(fd) != 0 && error == 0)
		error = errno;
	if (error == 0 && rename(temporary.c_str(), path.Path()) != 0)
		error = errno;
	if (error == 0)
		return B_OK;
	unlink(temporary.c_str());
	*reason = strerror(error);
	return B_ERROR;
}
