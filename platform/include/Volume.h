/*
 * Pairs a device number with a status code, so that a volume can be copied, compared and queried
 * as a small value. SetTo() and Unset() change which volume an object stands for.
 */
#ifndef _VOLUME_H
#define _VOLUME_H
#include <KitHeaderBegin.h>

#include <StorageDefs.h>
#include <SupportDefs.h>

#include <sys/types.h>

class BDirectory;

// A mounted file system, named by its device number.
class BVolume {
public:
	BVolume();
	BVolume(dev_t device);
	BVolume(const BVolume& volume);
	virtual ~BVolume();

	status_t InitCheck() const;
	status_t SetTo(dev_t device);
	void Unset();

	dev_t Device() const;
	status_t GetRootDirectory(BDirectory* directory) const;
	// The call takes no length, so the caller's buffer must have room for the longest volume name.
	status_t GetName(char* name) const;

	off_t Capacity() const;
	off_t FreeBytes() const;
	off_t BlockSize() const;

	bool IsRemovable() const;
	bool IsReadOnly() const;
	bool IsPersistent() const;
	bool IsShared() const;
	bool KnowsMime() const;
	bool KnowsAttr() const;
	bool KnowsQuery() const;

	bool operator==(const BVolume& volume) const;
	bool operator!=(const BVolume& volume) const;
	BVolume& operator=(const BVolume& volume);

private:
	// Folder where the volume is mounted.
	status_t _MountPoint(char* path) const;

	dev_t fDevice;
	status_t fStatus;
};

#include <KitHeaderEnd.h>
#endif
