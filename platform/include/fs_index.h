#ifndef _FS_INDEX_H
#define _FS_INDEX_H
#include <KitHeaderBegin.h>

#include <SupportDefs.h>

#include <dirent.h>
#include <sys/types.h>
#include <time.h>

typedef struct index_info {
	uint32 type;
	off_t size;
	time_t modification_time;
	time_t creation_time;
	uid_t uid;
	gid_t gid;
} index_info;

// The attribute indices of a volume. Queries walk the volume's folders, so an
// index only records what a program asked for; "name" is always there, as
// queries by name work on every volume. The calls answer -1 and set errno to
// the error, as the platform's do.
int fs_create_index(dev_t device, const char* name, uint32 type, uint32 flags);
int fs_remove_index(dev_t device, const char* name);
int fs_stat_index(dev_t device, const char* name, struct index_info* indexInfo);

DIR* fs_open_index_dir(dev_t device);
struct dirent* fs_read_index_dir(DIR* indexDirectory);
void fs_rewind_index_dir(DIR* indexDirectory);
int fs_close_index_dir(DIR* indexDirectory);

#include <KitHeaderEnd.h>
#endif
