/*
 * Declares an interface for walking entries one at a time, as BEntry or entry_ref, or in batches
 * as raw dirent records; its five pure virtuals leave storage and position to the derived class.
 */
#ifndef _ENTRY_LIST_H
#define _ENTRY_LIST_H
#include <KitHeaderBegin.h>

#include <SupportDefs.h>

#include <dirent.h>

class BEntry;
struct entry_ref;

// A sequence of entries: a folder's contents or a query's results.
class BEntryList {
public:
	BEntryList();
	virtual ~BEntryList();

	virtual status_t GetNextEntry(BEntry* entry, bool traverse = false) = 0;
	virtual status_t GetNextRef(entry_ref* ref) = 0;
	virtual int32 GetNextDirents(struct dirent* direntBuffer, size_t length,
	                             int32 count = INT32_MAX) = 0;
	virtual status_t Rewind() = 0;
	virtual int32 CountEntries() = 0;
};

#include <KitHeaderEnd.h>
#endif
