// Private helpers of the storage kit.
#ifndef VORN_STORAGE_UTIL_H
#define VORN_STORAGE_UTIL_H

#include <SupportDefs.h>

#include <string>
#include <sys/stat.h>
#include <sys/types.h>

namespace kit {

// Status for a failed system call's errno.
status_t fs_status(int error);

// The absolute path of path (relative to the current folder), with trailing
// slashes removed and, when the leaf is "." or "..", that leaf resolved.
// The folder part is resolved (links, "." and "..") and must exist. With
// traverse, links at the leaf are followed.
status_t resolve_entry(const char* path, bool traverse, std::string& out);

// path joined with leaf; leaf may be absolute, then it is the result.
std::string join_path(const std::string& dir, const char* leaf);

// Folder part and leaf of an absolute path ("/" has the folder "/" and the
// leaf "").
std::string folder_of(const std::string& path);
std::string leaf_of(const std::string& path);

// Remembers the path of a node (folders above all) so refs and node refs
// built from (device, inode) can be opened; looks one up again, checking
// that it still names that node.
void remember_node(dev_t device, ino_t node, const std::string& path);
bool find_node(dev_t device, ino_t node, std::string& path);

// Copies len bytes of s into a buffer of size bytes, terminated; B_NAME_TOO_LONG
// (and nothing copied) when it does not fit.
status_t copy_out(const std::string& s, char* buffer, size_t size);

// Writes all the bytes, again after interruptions.
status_t write_all(int fd, const void* data, size_t length);

// Replaces the file at path with the given bytes without risking it: writes
// a temporary file in the same folder, gives it the old mode and extended
// attributes, syncs it and renames it over path. Open nodes of the process on
// the old file are moved to the new one.
status_t replace_file(const std::string& path, const void* data, size_t length);
// The same with the first keep bytes of the old file (read from fd) in front.
status_t replace_file_tail(const std::string& path, int fd, off_t keep, const void* data,
                           size_t length);

} // namespace kit

#endif
