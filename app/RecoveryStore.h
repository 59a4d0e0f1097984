#ifndef RECOVERY_STORE_H
#define RECOVERY_STORE_H

#include <SupportDefs.h>

#include <string>
#include <vector>

// A copy of a modified document, kept so that a crash loses nothing.
struct RecoveryRecord {
	std::string key;  // file name of the record in the store
	std::string path; // the document's file, empty for an untitled one
	std::string name; // the name shown for it
	int64 time = 0;   // seconds since the epoch when it was written
	std::string text;
};

// The folder of recovery copies: one file per modified document, written
// whole to a temporary and renamed into place, readable by the user only.
// Every program that writes records holds a lock of its own in the folder as
// long as it runs, so records whose program ended are told apart from live ones.
class RecoveryStore {
public:
	// $XDG_STATE_HOME/Vorn/recovery, by default ~/.local/state/Vorn/recovery.
	static std::string DefaultFolder();

	explicit RecoveryStore(std::string folder);
	~RecoveryStore();

	status_t InitCheck() const { return fStatus; }

	// Writes or replaces this program's record for the document numbered id.
	status_t Write(int32 id, const std::string& path, const std::string& name,
	               const std::string& text);
	// Removes this program's record for the document (saved, closed, quit).
	status_t Remove(int32 id);

	// The records left by programs that are no longer running, oldest first.
	std::vector<RecoveryRecord> Orphans() const;
	// Removes a record taken from Orphans (restored or declined).
	status_t Discard(const RecoveryRecord& record);

private:
	std::string RecordName(int32 id) const;

	std::string fFolder;
	status_t fStatus;
	int fLockFd = -1;
	std::string fOwner; // this program's prefix: pid and start time
};

#endif
