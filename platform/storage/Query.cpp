/*
 * Runs file name queries by walking a folder tree and testing the names found against a predicate.
 * The predicate comes either from pushed postfix terms or from a text, and Fetch turns it into a
 * tree, settles the root folder and device, and opens the walk. After that the setters answer
 * B_NOT_ALLOWED until Clear, and the GetNext methods and Rewind share one position, kept as a
 * stack of open folders in Private. The walk reads the disk as it goes, so results are found when
 * asked for, not collected in Fetch.
 */
#include <Query.h>

#include <Entry.h>
#include <Messenger.h>
#include <String.h>
#include <Volume.h>

#include "platform/storage/Mounts.h"
#include "platform/storage/QueryPredicate.h"
#include "platform/storage/StorageUtil.h"

#include <dirent.h>
#include <fcntl.h>
#include <stddef.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// An open folder of the walk.
struct Level {
	DIR* dir;
	std::string path;
};

} // namespace

struct BQuery::Private {
	kit::QueryBuilder builder;
	std::string text;
	bool hasText = false;
	// -1 stands for no volume chosen; Fetch then takes the device of root.
	dev_t device = -1;
	std::string root;
	bool fetched = false;
	std::unique_ptr<kit::QueryNode> predicate;
	std::vector<Level> levels;

	~Private() { Close(); }

	void Close()
	{
		for (Level& level : levels)
			closedir(level.dir);
		levels.clear();
	}

	bool Open(const std::string& path)
	{
		// O_NOFOLLOW makes the open fail if the last part is a link, even one put there after Next
		// looked at it.
		int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
		if (fd < 0)
			return false;
		DIR* dir = fdopendir(fd);
		if (dir == NULL) {
			// fdopendir takes over the descriptor only on success, so it is still ours to close
			// here.
			close(fd);
			return false;
		}
		levels.push_back({dir, path});
		return true;
	}

	status_t Start()
	{
		Close();
		if (!Open(root))
			return kit::fs_status(errno);
		return B_OK;
	}

	// The next matching entry of the walk, depth first in folder order;
	// folders of other volumes and links are not entered.
	bool Next(std::string& path)
	{
		while (!levels.empty()) {
			// Open below can grow the vector and invalidate this reference, so level must not be
			// used after it.
			Level& level = levels.back();
			struct dirent* entry = readdir(level.dir);
			if (entry == NULL) {
				closedir(level.dir);
				levels.pop_back();
				continue;
			}
			const char* name = entry->d_name;
			if (strcmp(name, ".") == 0 || strcmp(name, "..") == 0)
				continue;
			std::string full = kit::join_path(level.path, name);
			bool matches = kit::query_matches(*predicate, name);
			bool folder = entry->d_type == DT_DIR;
			// Some file systems leave the type out of the directory entry; lstat then decides, and
			// a link does not count as a folder.
			if (entry->d_type == DT_UNKNOWN) {
				struct stat st;
				folder = lstat(full.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
			}
			if (folder) {
				struct stat st;
				// A folder that cannot be opened is passed over, but its own name can still match.
				// One that opens goes on top of the stack, so its contents follow it before its
				// siblings.
				if (lstat(full.c_str(), &st) == 0 && st.st_dev == device)
					Open(full);
			}
			if (matches) {
				path = full;
				return true;
			}
		}
		return false;
	}
};

BQuery::BQuery() : fPrivate(new Private) {}

BQuery::~BQuery()
{
	delete fPrivate;
}

status_t BQuery::Clear()
{
	// The old Private closes its folders as it goes; the new one has fetched false, so terms can
	// be pushed again.
	delete fPrivate;
	fPrivate = new Private;
	return B_OK;
}

// Pushing and setting are only allowed before Fetch.
#define CHECK_NOT_FETCHED()                                                                        \
	if (fPrivate->fetched)                                                                         \
		return B_NOT_ALLOWED;

status_t BQuery::PushAttr(const char* attrName)
{
	CHECK_NOT_FETCHED();
	if (attrName == NULL)
		return B_BAD_VALUE;
	fPrivate->builder.PushAttr(attrName);
	return B_OK;
}

status_t BQuery::PushOp(query_op op)
{
	CHECK_NOT_FETCHED();
	return fPrivate->builder.PushOp(op);
}

// Numbers are kept as their text; only names can be compared (see Fetch).
static status_t push_number(bool fetched, kit::QueryBuilder& builder, const std::string& text)
{
	if (fetched)
		return B_NOT_ALLOWED;
	builder.PushValue(text, false);
	return B_OK;
}

static std::string float_text(double value)
{
	char text[64];
	snprintf(text, sizeof(text), "%g", value);
	return text;
}

status_t BQuery::PushUInt32(uint32 value)
{
	return push_number(fPrivate->fetched, fPrivate->builder, std::to_string(value));
}

status_t BQuery::PushInt32(int32 value)
{
	return push_number(fPrivate->fetched, fPrivate->builder, std::to_string(value));
}

status_t BQuery::PushUInt64(uint64 value)
{
	return push_number(fPrivate->fetched, fPrivate->builder, std::to_string(value));
}

status_t BQuery::PushInt64(int64 value)
{
	return push_number(fPrivate->fetched, fPrivate->builder, std::to_string(value));
}

status_t BQuery::PushFloat(float value)
{
	return push_number(fPrivate->fetched, fPrivate->builder, float_text(value));
}

status_t BQuery::PushDouble(double value)
{
	return push_number(fPrivate->fetched, fPrivate->builder, float_text(value));
}

status_t BQuery::PushString(const char* value, bool caseInsensitive)
{
	CHECK_NOT_FETCHED();
	if (value == NULL)
		return B_BAD_VALUE;
	std::string text = value;
	if (caseInsensitive) {
		// Each letter matches both cases.
		std::string pattern;
		// "Ab1" becomes "[aA][bB]1", which an equality later matches as a shell pattern.
		for (char c : text) {
			if (isalpha((unsigned char)c)) {
				pattern += '[';
				pattern += (char)tolower((unsigned char)c);
				pattern += (char)toupper((unsigned char)c);
				pattern += ']';
			} else {
				pattern += c;
			}
		}
		text = pattern;
	}
	fPrivate->builder.PushValue(text, true);
	return B_OK;
}

status_t BQuery::PushDate(const char* date)
{
	CHECK_NOT_FETCHED();
	if (date == NULL)
		return B_BAD_VALUE;
	fPrivate->builder.PushValue(date, false);
	return B_OK;
}

status_t BQuery::SetVolume(const BVolume* volume)
{
	CHECK_NOT_FETCHED();
	if (volume == NULL || volume->InitCheck() != B_OK)
		return B_BAD_VALUE;
	fPrivate->device = volume->Device();
	return B_OK;
}

status_t BQuery::SetPredicate(const char* expression)
{
	CHECK_NOT_FETCHED();
	if (expression == NULL)
		return B_BAD_VALUE;
	fPrivate->text = expression;
	fPrivate->hasText = true;
	// The text replaces terms pushed so far, and Fetch prefers it over terms pushed later.
	fPrivate->builder.Clear();
	return B_OK;
}

status_t BQuery::SetTarget(BMessenger messenger)
{
	CHECK_NOT_FETCHED();
	// Live queries (updates sent after Fetch) are not kept.
	return B_UNSUPPORTED;
}

status_t BQuery::SetSearchRoot(const char* path)
{
	CHECK_NOT_FETCHED();
	if (path == NULL)
		return B_BAD_VALUE;
	// Resolved into a local first, so a failure keeps the earlier root.
	std::string resolved;
	status_t status = kit::resolve_entry(path, true, resolved);
	if (status != B_OK)
		return status;
	fPrivate->root = resolved;
	return B_OK;
}

bool BQuery::IsLive() const
{
	return false;
}

status_t BQuery::GetPredicate(char* buffer, size_t length)
{
	if (buffer == NULL)
		return B_BAD_VALUE;
	std::string text;
	// The given text comes first. After Fetch the builder is empty, so the tree has to be tried
	// before the builder.
	if (fPrivate->hasText)
		text = fPrivate->text;
	else if (fPrivate->predicate)
		text = kit::query_text(*fPrivate->predicate);
	else if (fPrivate->builder.Text(text) != B_OK)
		return B_NO_INIT;
	if (text.size() + 1 > length)
		return B_BAD_VALUE;
	memcpy(buffer, text.c_str(), text.size() + 1);
	return B_OK;
}

status_t BQuery::GetPredicate(BString* predicate)
{
	if (predicate == NULL)
		return B_BAD_VALUE;
	size_t length = PredicateLength();
	if (length == 0)
		return B_NO_INIT;
	std::vector<char> buffer(length);
	status_t status = GetPredicate(buffer.data(), buffer.size());
	if (status == B_OK)
		predicate->SetTo(buffer.data());
	return status;
}

// Counts the terminating null: name=="a" is 9 characters and gives 10. 0 means there is no
// complete predicate.
size_t BQuery::PredicateLength()
{
	std::string text;
	if (fPrivate->hasText)
		return fPrivate->text.size() + 1;
	if (fPrivate->predicate)
		return kit::query_text(*fPrivate->predicate).size() + 1;
	if (fPrivate->builder.Text(text) != B_OK)
		return 0;
	return text.size() + 1;
}

dev_t BQuery::TargetDevice() const
{
	return fPrivate->device;
}

status_t BQuery::Fetch()
{
	Private& p = *fPrivate;
	if (p.fetched)
		return B_NOT_ALLOWED;
	status_t status;
	if (p.hasText)
		status = kit::parse_query(p.text, p.predicate);
	else
		status = p.builder.Take(p.predicate);
	if (status != B_OK)
		return B_BAD_VALUE;
	status = kit::check_query(*p.predicate);
	if (status != B_OK)
		return status;

	if (p.root.empty()) {
		if (p.device == (dev_t)-1)
			return B_NO_INIT;
		// Without a search root the whole volume is walked from its mount folder; if several
		// mounts have the device, the last listed wins.
		for (const kit::Mount& mount : kit::list_mounts()) {
			if (mount.device == p.device)
				p.root = mount.folder;
		}
		if (p.root.empty())
			return B_ENTRY_NOT_FOUND;
	}
	struct stat st;
	if (stat(p.root.c_str(), &st) != 0)
		return kit::fs_status(errno);
	// Next compares folders with device, so it must be known before the walk; a root on another
	// volume than the chosen one is refused.
	if (p.device == (dev_t)-1)
		p.device = st.st_dev;
	else if (st.st_dev != p.device)
		return B_BAD_VALUE;
	status = p.Start();
	if (status != B_OK)
		return status;
	// Set last, so that after an error the setters still work.
	p.fetched = true;
	return B_OK;
}

status_t BQuery::GetNextEntry(BEntry* entry, bool traverse)
{
	if (entry == NULL)
		return B_BAD_VALUE;
	if (!fPrivate->fetched)
		return B_FILE_ERROR;
	std::string path;
	if (!fPrivate->Next(path)) {
		entry->Unset();
		return B_ENTRY_NOT_FOUND;
	}
	return entry->SetTo(path.c_str(), traverse);
}

status_t BQuery::GetNextRef(entry_ref* ref)
{
	if (ref == NULL)
		return B_BAD_VALUE;
	if (!fPrivate->fetched)
		return B_FILE_ERROR;
	std::string path;
	// An entry that gives no ref is skipped instead of ending the results.
	while (fPrivate->Next(path)) {
		if (get_ref_for_path(path.c_str(), ref) == B_OK)
			return B_OK;
	}
	return B_ENTRY_NOT_FOUND;
}

int32 BQuery::GetNextDirents(struct dirent* buffer, size_t length, int32 count)
{
	if (buffer == NULL)
		return B_BAD_VALUE;
	if (!fPrivate->fetched)
		return B_FILE_ERROR;
	if (count <= 0)
		return 0;
	// At most one entry is returned per call, however large count is.
	std::string path;
	if (!fPrivate->Next(path))
		return 0;
	std::string name = kit::leaf_of(path);
	size_t size = offsetof(struct dirent, d_name) + name.size() + 1;
	if (size > length)
		return B_BUFFER_OVERFLOW;
	struct stat st;
	buffer->d_ino = lstat(path.c_str(), &st) == 0 ? st.st_ino : 0;
	buffer->d_off = 0;
	// Rounded up to a multiple of 8: with d_name at offset 19, "a.txt" needs 19 + 5 + 1 = 25 bytes
	// and gives 32.
	buffer->d_reclen = (unsigned short)((size + 7) & ~(size_t)7);
	buffer->d_type = DT_UNKNOWN;
	memcpy(buffer->d_name, name.c_str(), name.size() + 1);
	return 1;
}

status_t BQuery::Rewind()
{
	if (!fPrivate->fetched)
		return B_FILE_ERROR;
	// Start closes the open folders and begins again at root with the same predicate.
	return fPrivate->Start();
}

int32 BQuery::CountEntries()
{
	if (!fPrivate->fetched)
		return B_FILE_ERROR;
	// Counted by a walk of its own, so the results still to come are kept.
	Private counter;
	counter.device = fPrivate->device;
	counter.root = fPrivate->root;
	// The tree has a single owner, so the counter gets its own by writing it as text and parsing
	// that.
	std::string text = kit::query_text(*fPrivate->predicate);
	if (kit::parse_query(text, counter.predicate) != B_OK || counter.Start() != B_OK)
		return B_ERROR;
	int32 count = 0;
	std::string path;
	while (counter.Next(path))
		count++;
	return count;
}
