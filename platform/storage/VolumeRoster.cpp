/*
 * Steps through the mount list by index, and takes the volume that holds the home folder as the
 * boot volume.
 */
#include <VolumeRoster.h>

#include "platform/storage/Mounts.h"
#include "platform/storage/PlatformPaths.h"

#include <sys/stat.h>

BVolumeRoster::BVolumeRoster() : fIndex(0) {}

BVolumeRoster::~BVolumeRoster() {}

status_t BVolumeRoster::GetNextVolume(BVolume* volume)
{
	if (volume == NULL)
		return B_BAD_VALUE;
	std::vector<kit::Mount> mounts = kit::list_mounts();
	if (fIndex < 0 || (size_t)fIndex >= mounts.size())
		return B_BAD_VALUE;
	// The index moves on even when SetTo fails, so the next call tries the following mount.
	return volume->SetTo(mounts[fIndex++].device);
}

void BVolumeRoster::Rewind()
{
	fIndex = 0;
}

status_t BVolumeRoster::GetBootVolume(BVolume* volume)
{
	if (volume == NULL)
		return B_BAD_VALUE;
	struct stat st;
	// The root folder stands in when the home folder cannot be examined.
	if (stat(kit::home_folder().c_str(), &st) != 0 && stat("/", &st) != 0)
		return B_ERROR;
	return volume->SetTo(st.st_dev);
}
