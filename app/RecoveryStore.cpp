/*
 * Stores each recovery copy as a file with a short text header followed by the raw document text.
 * A store names its records after its process and holds a lock file while it lives; Orphans tests
 * those locks to find records whose owner has ended, and Discard clears them away. Write goes
 * through a temporary file, so a reader finds a complete record under the final name. Write and
 * Remove return the constructor's error if the folder or lock could not be set up.
 */
#include "app/RecoveryStore.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char kMagic[] = "VORN-RECOVERY 1\n";

status_t MakeFolders(const std::string& folder)
{
	// Makes each parent in turn: "/a/b" gives "/a", then "/a/b". The search starts at 1 to skip
	// the leading slash, and the last round, with no slash left, takes the whole path.
	for (size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
		std::string part = folder.substr(0, slash);
		if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
			return B_ERROR;
		if (slash == std::string::npos)
			break;
	}
	// mkdir leaves the mode of an existing folder alone, so it is set here in either case.
	return chmod(folder.c_str(), 0700) == 0 ? B_OK : B_ERROR;
}

bool WriteAll(int fd, const std::string& data)
{
	// write may take only part of the data, so the loop goes on from what was accepted. An
	// interrupted call is repeated; a result of zero counts as failure, or the loop might never
	// end.
	size_t done = 0;
	while (done < data.size()) {
		ssize_t wrote = write(fd, data.data() + done, data.size() - done);
		if (wrote < 0 && errno == EINTR)
			continue;
		if (wrote <= 0)
			return false;
		done += (size_t)wrote;
	}
	return true;
}

bool ReadFile(const std::string& path, std::string* data)
{
	int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
	if (fd < 0)
		return false;
	char buffer[65536];
	ssize_t got;
	while ((got = read(fd, buffer, sizeof buffer)) > 0)
		data->append(buffer, (size_t)got);
	close(fd);
	// Zero means the end of the file was reached; a negative result is a read error, and what was
	// read so far must not be used.
	return got == 0;
}

// Splits off the next line of a record's header.
bool TakeLine(const std::string& data, size_t* at, std::string* line)
{
	size_t end = data.find('\n', *at);
	if (end == std::string::npos)
		return false;
	*line = data.substr(*at, end - *at);
	*at = end + 1;
	return true;
}

// Paths and names may hold any byte but NUL; newlines are written as \n and
// backslashes as \\.
std::string Escape(const std::string& text)
{
	std::string out;
	for (char c : text) {
		if (c == '\\')
			out += "\\\\";
		else if (c == '\n')
			out += "\\n";
		else
			out += c;
	}
	return out;
}

std::string Unescape(const std::string& text)
{
	std::string out;
	// Reads escapes as pairs from the left. A backslash followed by the letter n in a name is
	// stored as two backslashes and n; the first pair gives the backslash and the n stays a
	// letter.
	for (size_t i = 0; i < text.size(); i++) {
		if (text[i] == '\\' && i + 1 < text.size()) {
			out += text[i + 1] == 'n' ? '\n' : text[i + 1];
			i++;
		} else {
			out += text[i];
		}
	}
	return out;
}

// Expects the magic line, then path, name, time and size on a line each, then the text. On failure
// the record may be partly filled and is to be dropped.
bool ParseRecord(const std::string& data, RecoveryRecord* record)
{
	if (data.compare(0, strlen(kMagic), kMagic) != 0)
		return false;
	size_t at = strlen(kMagic);
	std::string time, size;
	if (!TakeLine(data, &at, &record->path) || !TakeLine(data, &at, &record->name) ||
	    !TakeLine(data, &at, &time) || !TakeLine(data, &at, &size))
		return false;
	char* end;
	unsigned long long length = strtoull(size.c_str(), &end, 10);
	// The size must match the bytes left exactly: a size of 5 with 4 bytes remaining is refused as
	// cut short. The empty test is needed because strtoull accepts an empty line as 0.
	if (size.empty() || *end != '\0' || length != data.size() - at)
		return false;
	// Unescaped only after the lines are split, since a restored newline would look like the end
	// of a line.
	record->path = Unescape(record->path);
	record->name = Unescape(record->name);
	record->time = strtoll(time.c_str(), nullptr, 10);
	record->text = data.substr(at);
	return true;
}

// Records are named OWNER-ID.record, where OWNER names the program's lock.
std::string OwnerOf(const std::string& recordName)
{
	// "812.5000-3.record" gives "812.5000"; a name without a dash gives an empty owner, which
	// Orphans skips.
	size_t dash = recordName.rfind('-');
	return dash == std::string::npos ? std::string() : recordName.substr(0, dash);
}

bool EndsWith(const std::string& text, const char* end)
{
	size_t length = strlen(end);
	return text.size() >= length && text.compare(text.size() - length, length, end) == 0;
}

} // namespace

std::string RecoveryStore::DefaultFolder()
{
	const char* state = getenv("XDG_STATE_HOME");
	std::string base;
	// A relative path is ignored, as it would depend on the working directory.
	if (state != nullptr && state[0] == '/')
		base = state;
	else
		base = std::string(getenv("HOME") != nullptr ? getenv("HOME") : "/tmp") + "/.local/state";
	return base + "/Vorn/recovery";
}

// fFolder is declared before fStatus, so it is already set when MakeFolders reads it; the members
// must keep that order.
RecoveryStore::RecoveryStore(std::string folder)
    : fFolder(std::move(folder)), fStatus(MakeFolders(fFolder))
{
	if (fStatus != B_OK)
		return;
	fOwner = std::to_string(getpid()) + "." + std::to_string((long long)time(nullptr));
	std::string lock = fFolder + "/" + fOwner + ".lock";
	// The system drops the lock when the process ends, even by a crash, and Orphans relies on
	// this. Close-on-exec keeps a started program from holding it longer.
	fLockFd = open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
	if (fLockFd < 0 || flock(fLockFd, LOCK_EX | LOCK_NB) != 0)
		fStatus = B_ERROR;
}

RecoveryStore::~RecoveryStore()
{
	if (fLockFd < 0)
		return;
	// A program that ends cleanly leaves no lock; its records were removed.
	unlink((fFolder + "/" + fOwner + ".lock").c_str());
	close(fLockFd);
}

std::string RecoveryStore::RecordName(int32 id) const
{
	return fOwner + "-" + std::to_string(id) + ".record";
}

status_t RecoveryStore::Write(int32 id, const std::string& path, const std::string& name,
                              const std::string& text)
{
	if (fStatus != B_OK)
		return fStatus;
	std::string data = kMagic;
	data += Escape(path) + "\n" + Escape(name) + "\n";
	data += std::to_string((long long)time(nullptr)) + "\n";
	data += std::to_string(text.size()) + "\n";
	data += text;

	std::string final = fFolder + "/" + RecordName(id);
	// This name doesn't end in ".record", so Orphans passes over a half-written file.
	std::string temporary = final + ".tmp";
	int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
	if (fd < 0)
		return B_ERROR;
	// The data must reach the disk before the rename, or a system crash could leave the final name
	// on incomplete contents.
	bool written = WriteAll(fd, data) && fsync(fd) == 0;
	// close comes first in the condition so that it runs even after a failed write.
	written = close(fd) == 0 && written;
	// Until the rename succeeds, the previous copy of the document stays in place.
	if (!written || rename(temporary.c_str(), final.c_str()) != 0) {
		unlink(temporary.c_str());
		return B_ERROR;
	}
	return B_OK;
}

status_t RecoveryStore::Remove(int32 id)
{
	if (fStatus != B_OK)
		return fStatus;
	// A record that isn't there counts as removed, for instance when its write had failed.
	if (unlink((fFolder + "/" + RecordName(id)).c_str()) != 0 && errno != ENOENT)
		return B_ERROR;
	return B_OK;
}

std::vector<RecoveryRecord> RecoveryStore::Orphans() const
{
	std::vector<RecoveryRecord> records;
	DIR* folder = opendir(fFolder.c_str());
	if (folder == nullptr)
		return records;
	std::vector<std::string> names;
	while (dirent* entry = readdir(folder))
		names.push_back(entry->d_name);
	closedir(folder);

	for (const std::string& name : names) {
		if (!EndsWith(name, ".record"))
			continue;
		std::string owner = OwnerOf(name);
		if (owner.empty() || owner == fOwner)
			continue;
		// The owner runs as long as it holds its lock.
		std::string lock = fFolder + "/" + owner + ".lock";
		int fd = open(lock.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
		if (fd >= 0) {
			// Failing to get the lock means the owner still holds it. If the probe does get it,
			// close gives it up again. A missing lock file also means that the owner is gone.
			bool alive = flock(fd, LOCK_EX | LOCK_NB) != 0;
			close(fd);
			if (alive)
				continue;
		}
		RecoveryRecord record;
		std::string data;
		// A record that can't be read or parsed is left on the disk and not offered.
		if (ReadFile(fFolder + "/" + name, &data) && ParseRecord(data, &record)) {
			record.key = name;
			records.push_back(record);
		}
	}
	std::sort(records.begin(), records.end(), [](const RecoveryRecord& a, const RecoveryRecord& b) {
		return a.time != b.time ? a.time < b.time : a.key < b.key;
	});
	return records;
}

status_t RecoveryStore::Discard(const RecoveryRecord& record)
{
	// The key must be a plain file name, so that nothing outside the folder is deleted.
	if (record.key.empty() || record.key.find('/') != std::string::npos)
		return B_BAD_VALUE;
	if (unlink((fFolder + "/" + record.key).c_str()) != 0 && errno != ENOENT)
		return B_ERROR;
	// The dead owner's lock goes with its last record.
	std::string owner = OwnerOf(record.key);
	// The record itself is already deleted, so only the owner's other records keep the lock file.
	bool more = false;
	if (DIR* folder = opendir(fFolder.c_str())) {
		while (dirent* entry = readdir(folder)) {
			std::string name = entry->d_name;
			if (EndsWith(name, ".record") && OwnerOf(name) == owner)
				more = true;
		}
		closedir(folder);
	}
	if (!more)
		unlink((fFolder + "/" + owner + ".lock").c_str());
	return B_OK;
}
