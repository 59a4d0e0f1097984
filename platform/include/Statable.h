/*
 * Declares an abstract base for stat queries: a derived class must supply GetStat, while the
 * remaining queries are non-virtual and shared.
 */
#ifndef _STATABLE_H
#define _STATABLE_H
#include <KitHeaderBegin.h>

#include <SupportDefs.h>

#include <sys/stat.h>
#include <sys/types.h>
#include <time.h>

struct node_ref;
class BVolume;

// Common queries on anything that can be stat'ed (entries and nodes).
class BStatable {
public:
	virtual ~BStatable();

	virtual status_t GetStat(struct stat* st) const = 0;

	// The plain bool leaves no room for an error code; call GetStat when a failure must be told
	// from "no".
	bool IsFile() const;
	bool IsDirectory() const;
	bool IsSymLink() const;

	status_t GetNodeRef(node_ref* ref) const;
	status_t GetOwner(uid_t* owner) const;
	status_t GetGroup(gid_t* group) const;
	status_t GetPermissions(mode_t* perms) const;
	status_t GetSize(off_t* size) const;
	status_t GetModificationTime(time_t* mtime) const;
	status_t GetCreationTime(time_t* ctime) const;
	status_t GetAccessTime(time_t* atime) const;
	status_t GetVolume(BVolume* volume) const;
};

#include <KitHeaderEnd.h>
#endif
