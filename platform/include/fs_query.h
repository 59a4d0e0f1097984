#ifndef _FS_QUERY_H
#define _FS_QUERY_H
#include <KitHeaderBegin.h>

#include <OS.h>
#include <SupportDefs.h>

#include <dirent.h>
#include <sys/types.h>

// Flags of fs_open_query.
#define B_LIVE_QUERY 0x00000001
#define B_QUERY_NON_INDEXED 0x00000002

// Queries of a volume, as BQuery runs them (by name, walking the volume's
// folders). fs_read_query gives the next entry (d_name its leaf, d_ino its
// node) until NULL. Live queries are not kept: fs_open_live_query and the
// B_LIVE_QUERY flag answer NULL with errno B_UNSUPPORTED.
DIR* fs_open_query(dev_t device, const char* query, uint32 flags);
DIR* fs_open_live_query(dev_t device, const char* query, uint32 flags, port_id port, int32 token);
struct dirent* fs_read_query(DIR* query);
int fs_close_query(DIR* query);

#include <KitHeaderEnd.h>
#endif
