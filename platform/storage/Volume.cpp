/*
 * Describes a mounted volume by its device number alone and looks up the rest when asked. SetTo
 * accepts a device only if it is in the mount list; later calls search that list again for the
 * mount point or the file system type. Sizes and the read-only flag come from opening the root
 * folder and calling fstatvfs on it.
 */
#include <Volume.h>

#include <Directory.h>

#include "platform/storage/Mounts.h"
#include "platform/storage/StorageUtil.h"

#include <string.h>
#include <sys/statvfs.h>
#include <unistd.h>

BVolume::BVolume() : fDevice(-1), fStatus(B_NO_INIT) {}

BVolume::BVolume(dev_t device) : fDevice(-1), fStatus(B_NO_INIT)
{
	SetTo(device);
}

BVolume::BVolume(const BVolume& volume) : fDevice(volume.fDevice), fStatus(volume.fStatus) {}

BVolume::~BVolume() {}

status_t BVolume::InitCheck() const
{
	return fStatus;
}

status_t BVolume::SetTo(dev_t device)
{
	Unset();
	// Unset has already cleared the object, so a device that is not mounted leaves fDevice at -1
	// with B_BAD_VALUE as the status.
	for (const kit::Mount& mount : kit::list_mounts()) {
		if (mount.device == device) {
			fDevice = device;
			return fStatus = B_OK;
		}
	}
	return fStatus = B_BAD_VALUE;
}

void BVolume::Unset()
{
	fDevice = -1;
	fStatus = B_NO_INIT;
}

dev_t BVolume::Device() const
{
	return fDevice;
}

// Needs room for B_PATH_NAME_LENGTH bytes in path. The first mount of the device wins, and one
// unmounted since SetTo gives B_ENTRY_NOT_FOUND.
status_t BVolume::_MountPoint(char* path) const
{
	if (fStatus != B_OK)
		return fStatus;
	for (const kit::Mount& mount : kit::list_mounts()) {
		if (mount.device == fDevice)
			return kit::copy_out(mount.folder, path, B_PATH_NAME_LENGTH);
	}
	return B_ENTRY_NOT_FOUND;
}

status_t BVolume::GetRootDirectory(BDirectory* directory) const
{
	if (directory == NULL)
		return B_BAD_VALUE;
	char path[B_PATH_NAME_LENGTH];
	status_t status = _MountPoint(path);
	if (status != B_OK)
		return status;
	return directory->SetTo(path);
}

status_t BVolume::GetName(char* name) const
{
	if (name == NULL)
		return B_BAD_VALUE;
	char path[B_PATH_NAME_LENGTH];
	status_t status = _MountPoint(path);
	if (status != B_OK)
		return status;
	// The root folder has no last path component to use as a name, so it is called boot.
	std::string leaf = strcmp(path, "/") == 0 ? "boot" : kit::leaf_of(path);
	return kit::copy_out(leaf, name, B_FILE_NAME_LENGTH);
}

// Statistics of the volume's file system, or false.
static bool volume_stats(const BVolume& volume, struct statvfs* stats)
{
	BDirectory root;
	if (volume.GetRootDirectory(&root) != B_OK)
		return false;
	// Dup hands out a descriptor of our own, which has to be closed here apart from the one root
	// holds.
	int fd = root.Dup();
	if (fd < 0)
		return false;
	bool ok = fstatvfs(fd, stats) == 0;
	close(fd);
	return ok;
}

off_t BVolume::Capacity() const
{
	struct statvfs stats;
	if (!volume_stats(*this, &stats))
		return B_BAD_VALUE;
	// f_blocks counts units of f_frsize, not of f_bsize: 1000 blocks with a fragment size of 4096
	// give 4096000 bytes.
	return (off_t)stats.f_blocks * stats.f_frsize;
}

off_t BVolume::FreeBytes() const
{
	struct statvfs stats;
	if (!volume_stats(*this, &stats))
		return B_BAD_VALUE;
	// f_bavail leaves out blocks reserved for the superuser, so this is what ordinary programs can
	// still use.
	return (off_t)stats.f_bavail * stats.f_frsize;
}

off_t BVolume::BlockSize() const
{
	struct statvfs stats;
	if (!volume_stats(*this, &stats))
		return B_BAD_VALUE;
	return (off_t)stats.f_bsize;
}

bool BVolume::IsRemovable() const
{
	return false;
}

bool BVolume::IsReadOnly() const
{
	struct statvfs stats;
	// A volume whose statistics cannot be read also answers false.
	return volume_stats(*this, &stats) && (stats.f_flag & ST_RDONLY) != 0;
}

// File system type of the device, or an empty string.
static std::string fs_type(dev_t device)
{
	for (const kit::Mount& mount : kit::list_mounts()) {
		if (mount.device == device)
			return mount.type;
	}
	return std::string();
}

bool BVolume::IsPersistent() const
{
	std::string type = fs_type(fDevice);
	// An empty type means the device is not mounted, and that does not count as persistent.
	return !type.empty() && type != "tmpfs" && type != "ramfs" && type != "proc" && type != "sysfs";
}

bool BVolume::IsShared() const
{
	std::string type = fs_type(fDevice);
	return type == "nfs" || type == "nfs4" || type == "cifs" || type == "smb3" || type == "9p";
}

bool BVolume::KnowsMime() const
{
	// This and the next two answers depend only on a successful SetTo, not on the file system
	// type.
	return fStatus == B_OK;
}

bool BVolume::KnowsAttr() const
{
	return fStatus == B_OK;
}

bool BVolume::KnowsQuery() const
{
	return fStatus == B_OK;
}

bool BVolume::operator==(const BVolume& volume) const
{
	// Two volumes that were never set are equal, but one whose SetTo failed differs from them by
	// its status.
	return fStatus == volume.fStatus && fDevice == volume.fDevice;
}

bool BVolume::operator!=(const BVolume& volume) const
{
	return !(*this == volume);
}

BVolume& BVolume::operator=(const BVolume& volume)
{
	fDevice = volume.fDevice;
	fStatus = volume.fStatus;
	return *this;
}
