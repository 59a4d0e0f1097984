/*
 * Keeps a message file for each recorded MIME type below the user's data folder, and a list of
 * messengers to tell about changes. A supertype has a file such as text.msg beside a folder text,
 * which holds subtypes such as plain.msg. Changes run under a lock file: change_mime_record reads
 * a record, lets the caller's function edit it and writes it back, and change_mime_type then
 * notifies the watchers. Reads take no lock. The watcher list lives in this process's memory and
 * is not stored.
 */
#include "platform/storage/MimeDatabase.h"

#include <AppDefs.h>
#include <MimeType.h>

#include "platform/storage/MessageFile.h"
#include "platform/storage/PlatformPaths.h"
#include "platform/storage/StorageUtil.h"

#include <ctype.h>
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <mutex>

namespace kit {

namespace {

const char kRecordSuffix[] = ".msg";

std::string lower(const char* text)
{
	std::string out(text);
	// tolower is undefined for negative values, hence the cast to unsigned char.
	for (char& c : out)
		c = (char)tolower((unsigned char)c);
	return out;
}

// For a checked type.
std::string record_path(const char* type)
{
	// Lower case makes one record serve all spellings: Text/Plain and text/plain both lead to
	// text/plain.msg.
	return mime_database_folder() + "/" + lower(type) + kRecordSuffix;
}

std::string supertype_of(const char* type)
{
	const char* slash = strchr(type, '/');
	return slash == NULL ? std::string(type) : std::string(type, slash - type);
}

status_t make_folder(const std::string& path)
{
	if (mkdir(path.c_str(), 0755) == 0 || errno == EEXIST)
		return B_OK;
	return fs_status(errno);
}

status_t make_folders(const std::string& path)
{
	// The search starts at 1 to skip the leading slash. For /a/b/c the loop makes /a and /a/b, and
	// the last call makes /a/b/c.
	size_t slash = path.find('/', 1);
	while (slash != std::string::npos) {
		status_t status = make_folder(path.substr(0, slash));
		if (status != B_OK)
			return status;
		slash = path.find('/', slash + 1);
	}
	return make_folder(path);
}

// Holds the database's lock file while changes are made.
class DatabaseLock {
public:
	DatabaseLock()
	{
		std::string folder = mime_database_folder();
		// The folder must exist before the lock file can be created in it.
		fStatus = make_folders(folder);
		if (fStatus != B_OK)
			return;
		fFD = open((folder + "/.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
		if (fFD < 0) {
			fStatus = fs_status(errno);
			return;
		}
		// Waits until another holder lets go, and starts waiting again when a signal interrupts
		// it.
		while (flock(fFD, LOCK_EX) != 0 && errno == EINTR) {
		}
	}

	~DatabaseLock()
	{
		// Closing the descriptor also releases the lock; it is -1 when the constructor stopped
		// early.
		if (fFD >= 0)
			close(fFD);
	}

	status_t InitCheck() const { return fStatus; }

private:
	int fFD = -1;
	status_t fStatus = B_OK;
};

// The names of the records in a folder, without the suffix, sorted.
std::vector<std::string> record_names(const std::string& folder)
{
	std::vector<std::string> names;
	DIR* dir = opendir(folder.c_str());
	// A folder that cannot be opened counts as one without records.
	if (dir == NULL)
		return names;
	size_t suffix = strlen(kRecordSuffix);
	while (dirent* entry = readdir(dir)) {
		std::string name = entry->d_name;
		// Drops the .lock file, subfolders such as text, and a name that is nothing but the
		// suffix.
		if (name.size() <= suffix || name.compare(name.size() - suffix, suffix, kRecordSuffix) != 0)
			continue;
		name.resize(name.size() - suffix);
		if (check_database_type(name.c_str()) == B_OK && name.find('/') == std::string::npos)
			names.push_back(name);
	}
	closedir(dir);
	std::sort(names.begin(), names.end());
	return names;
}

// Holds the messengers behind a mutex. A messenger added twice gets each note twice, and Remove
// takes out one of its entries.
class Watchers {
public:
	void Add(const BMessenger& target)
	{
		std::lock_guard<std::mutex> guard(fLock);
		fTargets.push_back(target);
	}

	bool Remove(const BMessenger& target)
	{
		std::lock_guard<std::mutex> guard(fLock);
		auto found = std::find(fTargets.begin(), fTargets.end(), target);
		if (found == fTargets.end())
			return false;
		fTargets.erase(found);
		return true;
	}

	void Send(BMessage* note)
	{
		std::vector<BMessenger> targets;
		{
			std::lock_guard<std::mutex> guard(fLock);
			// Sending works on a copy, so the lock is not held while messages go out and other
			// threads can add or remove targets meanwhile. A target removed during that time may
			// still get this note.
			targets = fTargets;
		}
		for (const BMessenger& target : targets)
			target.SendMessage(note);
	}

private:
	std::mutex fLock;
	std::vector<BMessenger> fTargets;
};

Watchers& TheWatchers()
{
	// Allocated once and not deleted, so the list stays usable while static objects are destroyed
	// at exit.
	static Watchers* watchers = new Watchers;
	return *watchers;
}

} // namespace

std::string mime_database_folder()
{
	return join_path(xdg_data_home(), "vorn-mime");
}

status_t check_database_type(const char* type)
{
	if (!BMimeType::IsValid(type))
		return B_BAD_VALUE;
	const char* slash = strchr(type, '/');
	std::string parts[2] = {supertype_of(type), slash != NULL ? slash + 1 : ""};
	for (const std::string& part : parts) {
		// Both parts become path components, where these two names would lead to another folder
		// instead of a record.
		if (part == "." || part == "..")
			return B_BAD_VALUE;
	}
	return B_OK;
}

status_t read_mime_record(const char* type, BMessage* record)
{
	status_t status = check_database_type(type);
	if (status != B_OK)
		return status;
	return read_message_file(record_path(type), record);
}

bool has_mime_record(const char* type)
{
	struct stat st;
	return check_database_type(type) == B_OK && stat(record_path(type).c_str(), &st) == 0 &&
	       S_ISREG(st.st_mode);
}

// edit runs while the lock is held, so it must not call change_mime_record or remove_mime_record:
// they open the lock file anew and would wait for this very lock. When edit fails, the type's
// record is not written, though a missing supertype may already have been added.
status_t change_mime_record(const char* type, const std::function<status_t(BMessage&)>& edit,
                            bool* created)
{
	status_t status = check_database_type(type);
	if (status != B_OK)
		return status;
	DatabaseLock lock;
	if (lock.InitCheck() != B_OK)
		return lock.InitCheck();
	std::string super = supertype_of(type);
	if (strchr(type, '/') != NULL) {
		status = make_folder(mime_database_folder() + "/" + lower(super.c_str()));
		if (status != B_OK)
			return status;
		std::string superPath = record_path(super.c_str());
		BMessage superRecord;
		// A subtype's supertype gets a record too, so it appears among the supertypes. Only a
		// missing record is made; one that exists but cannot be read is left alone.
		if (read_message_file(superPath, &superRecord) == B_ENTRY_NOT_FOUND) {
			superRecord.AddString("type", super.c_str());
			status = write_message_file(superPath, superRecord);
			if (status != B_OK)
				return status;
		}
	}
	std::string path = record_path(type);
	BMessage record;
	status = read_message_file(path, &record);
	bool isNew = status == B_ENTRY_NOT_FOUND;
	if (isNew) {
		record.MakeEmpty();
		// The field keeps the caller's spelling, while the file name is in lower case.
		record.AddString("type", type);
	} else if (status != B_OK) {
		return status;
	}
	status = edit(record);
	if (status == B_OK)
		status = write_message_file(path, record);
	// created is written only on success, so the caller must give it a starting value.
	if (status == B_OK && created != NULL)
		*created = isNew;
	return status;
}

status_t remove_mime_record(const char* type)
{
	status_t status = check_database_type(type);
	if (status != B_OK)
		return status;
	DatabaseLock lock;
	if (lock.InitCheck() != B_OK)
		return lock.InitCheck();
	bool isSupertype = strchr(type, '/') == NULL;
	// A supertype can go only after its subtypes. Listing them takes no lock, so it can be done
	// while this one is held.
	if (isSupertype && !mime_record_subtypes(type).empty())
		return B_DIRECTORY_NOT_EMPTY;
	if (unlink(record_path(type).c_str()) != 0)
		return errno == ENOENT || errno == ENOTDIR ? B_ENTRY_NOT_FOUND : fs_status(errno);
	// rmdir removes just an empty folder. Its result is ignored, as the record is already gone and
	// the folder may not exist.
	if (isSupertype)
		rmdir((mime_database_folder() + "/" + lower(type)).c_str());
	return B_OK;
}

std::vector<std::string> mime_record_supertypes()
{
	return record_names(mime_database_folder());
}

std::vector<std::string> mime_record_subtypes(const char* supertype)
{
	std::vector<std::string> types;
	if (check_database_type(supertype) != B_OK || strchr(supertype, '/') != NULL)
		return types;
	std::string super = lower(supertype);
	// Puts the supertype back in front: the record plain in the folder text is returned as
	// text/plain.
	for (const std::string& name : record_names(mime_database_folder() + "/" + super))
		types.push_back(super + "/" + name);
	return types;
}

status_t change_mime_type(const char* type, int32 which,
                          const std::function<status_t(BMessage&)>& edit, const char* extraType,
                          int largeIcon)
{
	bool created = false;
	status_t status = change_mime_record(type, edit, &created);
	// The database lock was released when change_mime_record returned, so a slow watcher does not
	// hold up other changes.
	if (status == B_OK)
		notify_mime_change(type, which, created, extraType, largeIcon);
	return status;
}

void notify_mime_change(const char* type, int32 which, bool created, const char* extraType,
                        int largeIcon)
{
	BMessage note(B_META_MIME_CHANGED);
	note.AddString("be:type", type);
	note.AddInt32("be:which", created ? (which | B_MIME_TYPE_CREATED) : which);
	note.AddInt32("be:action",
	              which == B_MIME_TYPE_DELETED ? B_META_MIME_DELETED : B_META_MIME_MODIFIED);
	if (extraType != NULL)
		note.AddString("be:extra_type", extraType);
	// A negative largeIcon leaves the field out; 0 adds false and 1 adds true.
	if (largeIcon >= 0)
		note.AddBool("be:large_icon", largeIcon == 1);
	TheWatchers().Send(&note);
}

void add_mime_watcher(const BMessenger& target)
{
	TheWatchers().Add(target);
}

bool remove_mime_watcher(const BMessenger& target)
{
	return TheWatchers().Remove(target);
}

status_t find_mime_bytes(const char* type, const std::string& field, type_code code,
                         std::string* bytes)
{
	BMessage record;
	status_t status = read_mime_record(type, &record);
	if (status != B_OK)
		return status;
	const void* data = NULL;
	ssize_t size = 0;
	if (record.FindData(field.c_str(), code, &data, &size) != B_OK)
		return B_ENTRY_NOT_FOUND;
	// data points into the local record, so the bytes are copied before it goes away.
	bytes->assign(static_cast<const char*>(data), size);
	return B_OK;
}

status_t set_mime_bytes(BMessage& record, const std::string& field, type_code code,
                        const void* data, size_t size)
{
	// Removing first makes this a replacement; AddData alone would append a second value under the
	// same name. NULL data therefore just deletes the field.
	record.RemoveName(field.c_str());
	if (data == NULL)
		return B_OK;
	return record.AddData(field.c_str(), code, data, (ssize_t)size, false);
}

const char* bitmap_icon_kind(int size)
{
	return size == 16 ? "icon:mini" : "icon:large";
}

std::string mime_icon_field(const char* kind, const char* forType)
{
	// For example, icon:mini with the type Text/Plain gives icon:mini:text/plain; without a type
	// the kind is the whole name.
	std::string name = kind;
	if (forType != NULL)
		name += ":" + lower(forType);
	return name;
}

} // namespace kit
