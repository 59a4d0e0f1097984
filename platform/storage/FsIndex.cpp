// Attribute indices, kept per volume in a record of ours:
// $XDG_DATA_HOME/vorn-indices/<the volume's mount folder, escaped>.msg.
#include <fs_index.h>

#include <Message.h>
#include <StorageDefs.h>
#include <TypeConstants.h>

#include "platform/storage/MessageFile.h"
#include "platform/storage/Mounts.h"
#include "platform/storage/PlatformPaths.h"
#include "platform/storage/StorageUtil.h"

#include <ctype.h>
#include <errno.h>
#include <stddef.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <new>
#include <string>
#include <vector>

namespace {

// Queries by name need no index of their own.
const char kNameIndex[] = "name";

// Lets the calls that return int report a failure in one step: the status goes to errno and the
// result is -1.
int fail(status_t status)
{
	errno = status;
	return -1;
}

// The record of the device's volume; empty when the device is not mounted.
std::string record_path(dev_t device)
{
	for (const kit::Mount& mount : kit::list_mounts()) {
		// The first mount listed for the device decides the record's name, so a device mounted
		// twice still has one record.
		if (mount.device != device)
			continue;
		std::string name;
		for (char c : mount.folder) {
			// Everything else is escaped, so a whole mount path becomes one file name: /mnt/my
			// disk gives %2Fmnt%2Fmy%20disk. The percent sign is escaped too, as %25, which keeps
			// different folders from sharing a name. The cast matters because isalnum is undefined
			// for negative characters.
			if (isalnum((unsigned char)c) || c == '-' || c == '_' || c == '.') {
				name += c;
			} else {
				// Holds the percent sign, two hex digits and the terminator.
				char escaped[4];
				snprintf(escaped, sizeof(escaped), "%%%02X", (unsigned char)c);
				name += escaped;
			}
		}
		return kit::join_path(kit::xdg_data_home(), "vorn-indices") + "/" + name + ".msg";
	}
	return std::string();
}

// One index in memory. The record keeps the name, type, creation time and owner; other parts of
// info read as 0.
struct Index {
	std::string name;
	index_info info;
};

status_t read_indices(const std::string& path, std::vector<Index>* indices)
{
	BMessage record;
	status_t status = kit::read_message_file(path, &record);
	// A volume without a record has no indices yet, which is a success with nothing added.
	if (status == B_ENTRY_NOT_FOUND)
		return B_OK;
	if (status != B_OK)
		return status;
	BMessage index;
	for (int32 i = 0; record.FindMessage("index", i, &index) == B_OK; i++) {
		Index entry;
		memset(&entry.info, 0, sizeof(entry.info));
		const char* name;
		// The name is the one required field; the others fall back to 0. Entries read before a bad
		// one stay in indices, so callers must not use the list after an error.
		if (index.FindString("name", &name) != B_OK)
			return B_BAD_DATA;
		entry.name = name;
		entry.info.type = (uint32)index.GetInt32("type", 0);
		entry.info.creation_time = (time_t)index.GetInt64("created", 0);
		// The creation time is the only one stored, so it serves for both.
		entry.info.modification_time = entry.info.creation_time;
		entry.info.uid = (uid_t)index.GetInt32("uid", 0);
		entry.info.gid = (gid_t)index.GetInt32("gid", 0);
		indices->push_back(entry);
	}
	return B_OK;
}

status_t write_indices(const std::string& path, const std::vector<Index>& indices)
{
	std::string folder = kit::folder_of(path);
	// mkdir makes one level at a time, so the data folder comes before the vorn-indices folder
	// inside it. A folder that already exists is no error.
	if (mkdir(kit::folder_of(folder).c_str(), 0755) != 0 && errno != EEXIST)
		return kit::fs_status(errno);
	if (mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST)
		return kit::fs_status(errno);
	// The record is built anew from the full list, so an index missing from indices is gone after
	// the write.
	BMessage record;
	for (const Index& entry : indices) {
		BMessage index;
		index.AddString("name", entry.name.c_str());
		index.AddInt32("type", (int32)entry.info.type);
		index.AddInt64("created", (int64)entry.info.creation_time);
		index.AddInt32("uid", (int32)entry.info.uid);
		index.AddInt32("gid", (int32)entry.info.gid);
		record.AddMessage("index", &index);
	}
	return kit::write_message_file(path, record);
}

// The indices programs made on the device; B_BAD_VALUE for a device that is
// not mounted.
status_t volume_indices(dev_t device, std::string* path, std::vector<Index>* indices)
{
	*path = record_path(device);
	// The empty path has to stop here: passed on, it would look like a record that does not exist
	// yet, and an unmounted device would seem to have no indices.
	if (path->empty())
		return B_BAD_VALUE;
	return read_indices(*path, indices);
}

// The result points into the vector and is valid only until the vector changes. Names are compared
// with case.
Index* find_index(std::vector<Index>& indices, const char* name)
{
	for (Index& index : indices) {
		if (index.name == name)
			return &index;
	}
	return NULL;
}

status_t check_name(const char* name)
{
	if (name == NULL || name[0] == '\0')
		return B_BAD_VALUE;
	// strlen leaves out the terminator, so the longest accepted name has B_FILE_NAME_LENGTH - 1
	// characters.
	return strlen(name) >= B_FILE_NAME_LENGTH ? B_NAME_TOO_LONG : B_OK;
}

// What an index folder's DIR* points at.
struct IndexDir {
	std::vector<std::string> names;
	size_t next = 0;
	// room extends the space behind entry, so that a name may run past the end of the declared
	// struct.
	union {
		struct dirent entry;
		char room[sizeof(struct dirent) + B_FILE_NAME_LENGTH];
	};
};

} // namespace

int fs_create_index(dev_t device, const char* name, uint32 type, uint32 flags)
{
	status_t status = check_name(name);
	if (status != B_OK)
		return fail(status);
	std::string path;
	std::vector<Index> indices;
	status = volume_indices(device, &path, &indices);
	if (status != B_OK)
		return fail(status);
	// The name index is not in the record, so it needs its own test to count as existing.
	if (strcmp(name, kNameIndex) == 0 || find_index(indices, name) != NULL)
		return fail(B_FILE_EXISTS);
	Index index;
	// Only info is cleared; running memset over the whole Index would destroy its std::string.
	memset(&index.info, 0, sizeof(index.info));
	index.name = name;
	index.info.type = type;
	index.info.creation_time = time(NULL);
	index.info.modification_time = index.info.creation_time;
	index.info.uid = getuid();
	index.info.gid = getgid();
	indices.push_back(index);
	status = write_indices(path, indices);
	return status == B_OK ? 0 : fail(status);
}

int fs_remove_index(dev_t device, const char* name)
{
	status_t status = check_name(name);
	if (status != B_OK)
		return fail(status);
	if (strcmp(name, kNameIndex) == 0)
		return fail(B_NOT_ALLOWED);
	std::string path;
	std::vector<Index> indices;
	status = volume_indices(device, &path, &indices);
	if (status != B_OK)
		return fail(status);
	Index* index = find_index(indices, name);
	if (index == NULL)
		return fail(B_ENTRY_NOT_FOUND);
	// Turns the pointer back into an iterator: for the third index the difference is 2.
	indices.erase(indices.begin() + (index - indices.data()));
	status = write_indices(path, indices);
	return status == B_OK ? 0 : fail(status);
}

int fs_stat_index(dev_t device, const char* name, struct index_info* indexInfo)
{
	status_t status = check_name(name);
	if (status != B_OK || indexInfo == NULL)
		return fail(status != B_OK ? status : B_BAD_VALUE);
	std::string path;
	std::vector<Index> indices;
	status = volume_indices(device, &path, &indices);
	if (status != B_OK)
		return fail(status);
	// The built-in index is answered without a record, yet only after volume_indices has confirmed
	// that the device is mounted. Apart from the type, its fields are 0.
	if (strcmp(name, kNameIndex) == 0) {
		memset(indexInfo, 0, sizeof(*indexInfo));
		indexInfo->type = B_STRING_TYPE;
		return 0;
	}
	Index* index = find_index(indices, name);
	if (index == NULL)
		return fail(B_ENTRY_NOT_FOUND);
	*indexInfo = index->info;
	return 0;
}

// The names are copied on opening, so indices made or removed later do not show in this listing.
// The result is an IndexDir and not a real DIR, so it may go only to the read, rewind and close
// calls below, not to readdir or closedir.
DIR* fs_open_index_dir(dev_t device)
{
	std::string path;
	std::vector<Index> indices;
	status_t status = volume_indices(device, &path, &indices);
	if (status != B_OK) {
		errno = status;
		return NULL;
	}
	IndexDir* dir = new (std::nothrow) IndexDir;
	if (dir == NULL) {
		errno = B_NO_MEMORY;
		return NULL;
	}
	// The built-in index comes first, even on a volume without a record.
	dir->names.push_back(kNameIndex);
	for (const Index& index : indices)
		dir->names.push_back(index.name);
	return reinterpret_cast<DIR*>(dir);
}

struct dirent* fs_read_index_dir(DIR* indexDirectory)
{
	if (indexDirectory == NULL) {
		errno = B_BAD_VALUE;
		return NULL;
	}
	IndexDir* dir = reinterpret_cast<IndexDir*>(indexDirectory);
	// The end of the list returns NULL with errno untouched, unlike a NULL argument; a caller that
	// must tell them apart clears errno first.
	if (dir->next >= dir->names.size())
		return NULL;
	// The entry lives inside the handle: the next read overwrites it and closing frees it.
	const std::string& name = dir->names[dir->next++];
	memset(&dir->entry, 0, offsetof(struct dirent, d_name));
	// Counts the fields before d_name, the name and its terminator, not the full size of the
	// struct.
	dir->entry.d_reclen = (unsigned short)(offsetof(struct dirent, d_name) + name.size() + 1);
	memcpy(dir->entry.d_name, name.c_str(), name.size() + 1);
	return &dir->entry;
}

void fs_rewind_index_dir(DIR* indexDirectory)
{
	if (indexDirectory != NULL)
		reinterpret_cast<IndexDir*>(indexDirectory)->next = 0;
}

int fs_close_index_dir(DIR* indexDirectory)
{
	if (indexDirectory == NULL)
		return fail(B_BAD_VALUE);
	delete reinterpret_cast<IndexDir*>(indexDirectory);
	return 0;
}
