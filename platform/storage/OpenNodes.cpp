/*
 * Keeps a locked, process-wide set of pointers to descriptor variables and swaps the file behind
 * those open on a given inode, without changing their numbers.
 */
#include "platform/storage/OpenNodes.h"

#include <fcntl.h>
#include <mutex>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace kit {

namespace {

struct NodeTable {
	std::mutex lock;
	std::set<int*> fds;
};

NodeTable& node_table()
{
	static NodeTable table;
	return table;
}

} // namespace

void register_node(int* fd)
{
	NodeTable& table = node_table();
	std::lock_guard<std::mutex> guard(table.lock);
	table.fds.insert(fd);
}

void unregister_node(int* fd)
{
	NodeTable& table = node_table();
	std::lock_guard<std::mutex> guard(table.lock);
	table.fds.erase(fd);
}

void redirect_open_nodes(dev_t device, ino_t node, const std::string& path)
{
	NodeTable& table = node_table();
	std::lock_guard<std::mutex> guard(table.lock);
	for (int* fd : table.fds) {
		struct stat st;
		// A negative value marks a variable with no open file; fstat then picks the descriptors on
		// the replaced inode.
		if (*fd < 0 || fstat(*fd, &st) != 0 || st.st_dev != device || st.st_ino != node)
			continue;
		int flags = fcntl(*fd, F_GETFL);
		if (flags < 0)
			continue;
		int keep = flags & (O_ACCMODE | O_APPEND);
#ifdef O_PATH
		keep |= flags & O_PATH;
#endif
		int fresh = open(path.c_str(), keep | O_CLOEXEC);
		if (fresh < 0)
			continue;
		off_t position = lseek(*fd, 0, SEEK_CUR);
		if (position > 0)
			lseek(fresh, position, SEEK_SET);
		// dup3 puts the new file on the old number, so the variable needs no update and the spare
		// can be closed.
		dup3(fresh, *fd, O_CLOEXEC);
		close(fresh);
	}
}

} // namespace kit
