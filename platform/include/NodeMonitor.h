#ifndef _NODE_MONITOR_H
#define _NODE_MONITOR_H
#include <KitHeaderBegin.h>

#include <Node.h>
#include <SupportDefs.h>

class BHandler;
class BLooper;
class BMessenger;

// What to watch (flags of watch_node).
enum {
	B_STOP_WATCHING = 0x0000,
	B_WATCH_NAME = 0x0001,
	B_WATCH_STAT = 0x0002,
	B_WATCH_ATTR = 0x0004,
	B_WATCH_DIRECTORY = 0x0008,
	B_WATCH_ALL = 0x000f,
	B_WATCH_MOUNT = 0x0010
};

// "opcode" of a B_NODE_MONITOR message.
enum {
	B_ENTRY_CREATED = 1,
	B_ENTRY_REMOVED,
	B_ENTRY_MOVED,
	B_STAT_CHANGED,
	B_ATTR_CHANGED,
	B_DEVICE_MOUNTED,
	B_DEVICE_UNMOUNTED
};

// Sends B_NODE_MONITOR messages about the node to the target; flags
// B_STOP_WATCHING ends the watch of that node for that target. Messages
// carry "opcode", "device" (int32) and "node" (int64); entry messages add
// "directory" (int64) and "name", moves "from directory", "to directory"
// and "from name". An entry moved in from, or out to, a folder nobody
// watches is reported as created or removed.
status_t watch_node(const node_ref* node, uint32 flags, BMessenger target);
status_t watch_node(const node_ref* node, uint32 flags, const BHandler* handler,
                    const BLooper* looper = NULL);

// Ends every watch of the target.
status_t stop_watching(BMessenger target);
status_t stop_watching(const BHandler* handler, const BLooper* looper = NULL);

#include <KitHeaderEnd.h>
#endif
