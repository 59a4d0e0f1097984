/*
 * Replaces files by way of a temporary neighbour and reads whole files into strings.
 * WriteFileSafely creates the temporary, fills and syncs it, closes it and only then renames it
 * over the target; a failure on the way removes the temporary.
 */
#include "project/SafeFile.h"

#include <File.h>
#include <NodeInfo.h>
#include <Path.h>

#include <atomic>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

// Shared by all threads: with the process id it keeps temporary names apart.
static std::atomic<int> sTemporaries{0};

// Creates a new, empty temporary file next to path.
static status_t CreateTemporary(const BPath& path, BFile* file, std::string* temporary)
{
	BPath folder;
	status_t status = path.GetParent(&folder);
	if (status != B_OK)
		return status;
	for (int attempt = 0; attempt < 100; attempt++) {
		char leaf[B_FILE_NAME_LENGTH + 32];
		// The leaf is cut to 200 bytes so that process id and counter still fit.
		snprintf(leaf, sizeof(leaf), ".%.200s.%d-%d.new", path.Leaf(), int(getpid()),
		         sTemporaries.fetch_add(1));
		*temporary = std::string(folder.Path()) + "/" + leaf;
		status = file->SetTo(temporary->c_str(), B_WRITE_ONLY | B_CREATE_FILE | B_FAIL_IF_EXISTS);
		// Only a name already taken is worth another try; success and other errors return at once.
		if (status != B_FILE_EXISTS)
			return status;
	}
	return B_FILE_EXISTS;
}

static status_t FillTemporary(BFile* file, const std::string& bytes, const char* mimeType)
{
	ssize_t written = file->Write(bytes.data(), bytes.size());
	if (written < 0)
		return status_t(written);
	// A short write is reported as a full disk.
	if (size_t(written) != bytes.size())
		return B_DEVICE_FULL;
	if (mimeType != nullptr) {
		// The type is stored on the temporary, so it arrives together with the rename.
		BNodeInfo info(file);
		status_t status = info.SetType(mimeType);
		if (status != B_OK)
			return status;
	}
	// Synced before the rename, so that path does not come to name data still unwritten.
	return file->Sync();
}

status_t WriteFileSafely(const char* path, const std::string& bytes, const char* mimeType)
{
	BPath target(path);
	if (target.InitCheck() != B_OK)
		return B_BAD_VALUE;
	BFile file;
	std::string temporary;
	status_t status = CreateTemporary(target, &file, &temporary);
	if (status != B_OK)
		return status;
	struct stat old;
	// The mask drops the file type bits: 0100644 becomes 0644. With no old file, the creation mode
	// stays.
	if (stat(path, &old) == 0)
		chmod(temporary.c_str(), old.st_mode & 07777);
	status = FillTemporary(&file, bytes, mimeType);
	file.Unset();
	if (status == B_OK && rename(temporary.c_str(), path) != 0)
		status = B_FILE_ERROR;
	if (status != B_OK)
		unlink(temporary.c_str());
	return status;
}

status_t ReadWholeFile(const char* path, std::string* bytes)
{
	BFile file(path, B_READ_ONLY);
	status_t status = file.InitCheck();
	if (status != B_OK)
		return status;
	// A failed open leaves bytes untouched; a failed read leaves what was read so far.
	bytes->clear();
	char buffer[65536];
	for (;;) {
		ssize_t got = file.Read(buffer, sizeof(buffer));
		if (got < 0)
			return status_t(got);
		if (got == 0)
			return B_OK;
		bytes->append(buffer, size_t(got));
	}
}
