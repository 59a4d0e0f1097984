// The C calls of queries, over BQuery.
#include <fs_query.h>

#include <Query.h>
#include <StorageDefs.h>
#include <Volume.h>

#include <errno.h>
#include <stddef.h>

#include <new>

namespace {

// What a query's DIR* points at.
struct QueryHandle {
	BQuery query;
	// room gives entry space for a name longer than the declared struct may hold.
	union {
		struct dirent entry;
		char room[sizeof(struct dirent) + B_FILE_NAME_LENGTH];
	};
};

DIR* fail(status_t status)
{
	errno = status;
	return NULL;
}

} // namespace

// The result is a QueryHandle behind a DIR pointer, so only fs_read_query and fs_close_query may
// take it. Volume and predicate must be set before Fetch; the first step that fails skips the
// rest, and the handle is deleted.
DIR* fs_open_query(dev_t device, const char* query, uint32 flags)
{
	if (query == NULL)
		return fail(B_BAD_VALUE);
	if ((flags & B_LIVE_QUERY) != 0)
		return fail(B_UNSUPPORTED);
	BVolume volume(device);
	if (volume.InitCheck() != B_OK)
		return fail(B_BAD_VALUE);
	QueryHandle* handle = new (std::nothrow) QueryHandle;
	if (handle == NULL)
		return fail(B_NO_MEMORY);
	status_t status = handle->query.SetVolume(&volume);
	if (status == B_OK)
		status = handle->query.SetPredicate(query);
	if (status == B_OK)
		status = handle->query.Fetch();
	if (status != B_OK) {
		delete handle;
		return fail(status);
	}
	return reinterpret_cast<DIR*>(handle);
}

DIR* fs_open_live_query(dev_t device, const char* query, uint32 flags, port_id port, int32 token)
{
	return fail(B_UNSUPPORTED);
}

struct dirent* fs_read_query(DIR* query)
{
	if (query == NULL) {
		errno = B_BAD_VALUE;
		return NULL;
	}
	QueryHandle* handle = reinterpret_cast<QueryHandle*>(query);
	// Asks for one entry and offers the whole room for it. A result of 1 returns the entry, which
	// the next read overwrites; 0 returns NULL with errno untouched, and a negative result goes to
	// errno.
	int32 count = handle->query.GetNextDirents(&handle->entry, sizeof(handle->room), 1);
	if (count < 0)
		errno = count;
	return count == 1 ? &handle->entry : NULL;
}

int fs_close_query(DIR* query)
{
	if (query == NULL) {
		errno = B_BAD_VALUE;
		return -1;
	}
	delete reinterpret_cast<QueryHandle*>(query);
	return 0;
}
