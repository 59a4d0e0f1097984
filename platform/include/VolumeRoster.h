#ifndef _VOLUME_ROSTER_H
#define _VOLUME_ROSTER_H
#include <KitHeaderBegin.h>

#include <SupportDefs.h>
#include <Volume.h>

// Walks the mounted volumes. The boot volume is the one holding the user's
// home folder.
class BVolumeRoster {
public:
	BVolumeRoster();
	virtual ~BVolumeRoster();

	status_t GetNextVolume(BVolume* volume);
	void Rewind();
	status_t GetBootVolume(BVolume* volume);

private:
	int32 fIndex;
};

#include <KitHeaderEnd.h>
#endif
