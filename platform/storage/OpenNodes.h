// The process's open nodes, so that a file replaced by a new one (written
// aside and renamed over it) stays open under every object that had it.
#ifndef VORN_STORAGE_OPEN_NODES_H
#define VORN_STORAGE_OPEN_NODES_H

#include <string>
#include <sys/types.h>

namespace kit {

void register_node(int* fd);
void unregister_node(int* fd);

// Points every registered descriptor open on (device, node) at the file now
// at path, keeping its access mode and position.
void redirect_open_nodes(dev_t device, ino_t node, const std::string& path);

} // namespace kit

#endif
