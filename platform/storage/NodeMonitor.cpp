/*
 * Turns inotify events into node monitor messages for BMessenger targets. watch_node and
 * stop_watching check their arguments and call the single NodeWatcher, which starts its descriptor
 * and thread at the first new watch. The thread polls for events, and under fLock _Handle matches
 * them to watches and collects deliveries, which are sent once the lock is released. Moves between
 * folders arrive as two events, so the first half is held in fMoves until its partner comes or a
 * short quiet spell passes.
 */
#include <NodeMonitor.h>

#include <AppDefs.h>
#include <Handler.h>
#include <Looper.h>
#include <Message.h>
#include <Messenger.h>

#include "platform/storage/StorageUtil.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <poll.h>
#include <set>
#include <string.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

// Node monitoring on inotify: one descriptor and one thread for the
// process. Each watched node has one inotify watch whose mask is the union
// of what its targets asked for; events become B_NODE_MONITOR messages.

namespace {

// One watched node, stored under its inotify descriptor. mask is what the kernel was last given,
// while targets holds the flags each target asked for; the mask may be the wider of the two.
struct Watch {
	node_ref node;
	// Where the node was when the watch began. Holding the node open
	// instead would keep the kernel from telling its removal.
	std::string path;
	uint32 mask = 0;
	std::map<BMessenger, uint32> targets;
	// The entries of a watched folder, to tell the node of a removed one.
	std::map<std::string, ino_t> names;
};

// A message with its receiver, collected under the lock and sent after it.
struct Delivery {
	BMessenger target;
	BMessage message;
};

// A move out of a folder waiting for its arrival.
struct PendingMove {
	// The watch of the folder that was left. Only the descriptor is kept, as the watch may end
	// before the move is settled.
	int wd;
	uint32 cookie;
	std::string name;
	ino_t node;
};

// Whether the watch's path still names its node (not after a move).
bool names_node(const Watch& watch)
{
	struct stat st;
	// lstat, so that a watched link is compared itself and not its target. Device and node number
	// must both match, since numbers repeat across devices.
	return lstat(watch.path.c_str(), &st) == 0 && st.st_dev == watch.node.device &&
	       st.st_ino == watch.node.node;
}

// Stat and attribute watching share IN_ATTRIB because the kernel reports both kinds of change with
// that event. Flags without a case here add nothing, so the result can be 0.
uint32 inotify_mask(uint32 flags)
{
	uint32 mask = 0;
	if (flags & B_WATCH_DIRECTORY)
		mask |= IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO;
	if (flags & B_WATCH_NAME)
		mask |= IN_MOVE_SELF | IN_DELETE_SELF;
	if (flags & B_WATCH_STAT)
		mask |= IN_ATTRIB | IN_MODIFY;
	if (flags & B_WATCH_ATTR)
		mask |= IN_ATTRIB;
	return mask;
}

// Owns the inotify descriptor, the eventfd that ends the thread, and the tables of watches. Watch
// and StopWatching take fLock themselves; the private helpers apart from _Run expect it to be held
// already, and taking it again there would deadlock.
class NodeWatcher {
public:
	static NodeWatcher& Default()
	{
		static NodeWatcher watcher;
		return watcher;
	}

	status_t Watch(const node_ref& node, uint32 flags, const BMessenger& target);
	status_t StopWatching(const BMessenger& target);

private:
	NodeWatcher();
	~NodeWatcher();

	status_t _Start();
	status_t _Update(int wd);
	void _Run();
	void _Handle(const inotify_event& event, std::vector<Delivery>& out);
	void _FlushMoves(std::vector<Delivery>& out);
	void _Deliver(int wd, uint32 flag, const BMessage& message, std::vector<Delivery>& out);
	void _Targets(int wd, uint32 flag, std::set<BMessenger>& into);
	static void _Scan(::Watch& watch);

	// Guards the tables and pending moves below, which the thread and the callers share.
	std::mutex fLock;
	int fInotify = -1;
	int fWake = -1;
	std::thread fThread;
	std::map<int, ::Watch> fWatches;
	// The reverse of fWatches, from node to descriptor. Both must gain and lose entries together.
	std::map<node_ref, int> fByNode;
	std::vector<PendingMove> fMoves;
};

NodeWatcher::NodeWatcher() {}

// Wakes the thread through the eventfd and waits for it before closing the descriptors, because it
// polls both of them.
NodeWatcher::~NodeWatcher()
{
	if (fThread.joinable()) {
		uint64_t one = 1;
		if (write(fWake, &one, sizeof(one)) == sizeof(one))
			fThread.join();
		else
			fThread.detach();
	}
	if (fInotify >= 0)
		close(fInotify);
	if (fWake >= 0)
		close(fWake);
}

// Does its work once: an open fInotify marks the watcher as started. If the eventfd fails,
// fInotify goes back to -1 so that a later call can try again.
status_t NodeWatcher::_Start()
{
	if (fInotify >= 0)
		return B_OK;
	fInotify = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
	if (fInotify < 0)
		return kit::fs_status(errno);
	fWake = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
	if (fWake < 0) {
		status_t status = kit::fs_status(errno);
		close(fInotify);
		fInotify = -1;
		return status;
	}
	fThread = std::thread([this] { _Run(); });
	return B_OK;
}

// Records the node number of each entry while it still exists; once a removal is reported, the
// entry can no longer be asked. The list stays empty if the path names another node by now or is
// not a folder.
void NodeWatcher::_Scan(::Watch& watch)
{
	watch.names.clear();
	if (!names_node(watch))
		return;
	DIR* dir = opendir(watch.path.c_str());
	if (dir == NULL)
		return;
	while (struct dirent* entry = readdir(dir)) {
		if (strcmp(entry->d_name, ".") != 0 && strcmp(entry->d_name, "..") != 0)
			watch.names[entry->d_name] = entry->d_ino;
	}
	closedir(dir);
}

// Sets the watch's mask from its targets, or ends it when none is left.
status_t NodeWatcher::_Update(int wd)
{
	::Watch& watch = fWatches[wd];
	uint32 flags = 0;
	for (const auto& target : watch.targets)
		flags |= target.second;
	if (watch.targets.empty() || inotify_mask(flags) == 0) {
		// The kernel answers with an IN_IGNORED event, which _Handle drops because the record is
		// gone by then.
		inotify_rm_watch(fInotify, wd);
		// Must come before the next line, since watch refers into fWatches and dies with its
		// entry.
		fByNode.erase(watch.node);
		fWatches.erase(wd);
		return B_OK;
	}
	uint32 mask = inotify_mask(flags);
	if (mask != watch.mask) {
		// The path may name another node by now; only this one may change.
		// A wider mask than asked for does no harm: targets are filtered.
		if (!names_node(watch))
			return (mask & ~watch.mask) == 0 ? status_t(B_OK) : status_t(B_ENTRY_NOT_FOUND);
		// For a node already watched, this replaces the mask and returns the same descriptor.
		int again = inotify_add_watch(fInotify, watch.path.c_str(), mask | IN_DONT_FOLLOW);
		if (again < 0)
			return kit::fs_status(errno);
		// Another descriptor means the path changed hands after the check above. The watch just
		// made is removed unless it is one already recorded.
		if (again != wd) {
			if (fWatches.count(again) == 0)
				inotify_rm_watch(fInotify, again);
			return B_ENTRY_NOT_FOUND;
		}
		watch.mask = mask;
	}
	if ((flags & B_WATCH_DIRECTORY) && watch.names.empty())
		_Scan(watch);
	return B_OK;
}

// Adds flags for a target, or with B_STOP_WATCHING takes the target off the node. The first target
// of a node creates the inotify watch; later ones share it through _Update.
status_t NodeWatcher::Watch(const node_ref& node, uint32 flags, const BMessenger& target)
{
	std::lock_guard<std::mutex> guard(fLock);
	auto known = fByNode.find(node);
	if (flags == B_STOP_WATCHING) {
		if (known == fByNode.end())
			return B_BAD_VALUE;
		int wd = known->second;
		if (fWatches[wd].targets.erase(target) == 0)
			return B_BAD_VALUE;
		return _Update(wd);
	}
	if (known != fByNode.end()) {
		::Watch& watch = fWatches[known->second];
		auto previous = watch.targets.find(target);
		uint32 had = previous != watch.targets.end() ? previous->second : 0;
		// Flags add up over calls: asking for B_WATCH_NAME after B_WATCH_STAT leaves the target
		// with both.
		watch.targets[target] = had | flags;
		status_t status = _Update(known->second);
		if (status != B_OK) {
			// Nothing changes when the watch cannot follow.
			if (had != 0)
				watch.targets[target] = had;
			else
				watch.targets.erase(target);
		}
		return status;
	}

	status_t status = _Start();
	if (status != B_OK)
		return status;
	std::string path;
	// inotify takes paths, not node numbers, so the node must first be found by name.
	if (!kit::find_node(node.device, node.node, path))
		return B_ENTRY_NOT_FOUND;
	// An event may be queued at once, but the thread reads only under fLock and so finds the
	// record below complete.
	int wd = inotify_add_watch(fInotify, path.c_str(), inotify_mask(flags) | IN_DONT_FOLLOW);
	if (wd < 0)
		return kit::fs_status(errno);
	::Watch& watch = fWatches[wd];
	watch.node = node;
	watch.path = path;
	watch.mask = inotify_mask(flags);
	watch.targets[target] = flags;
	fByNode[node] = wd;
	if (flags & B_WATCH_DIRECTORY)
		_Scan(watch);
	return B_OK;
}

// Takes the target off every node it watches; B_BAD_VALUE means it watched none. The descriptors
// are gathered first because _Update may erase from fWatches, which would break the loop over it.
status_t NodeWatcher::StopWatching(const BMessenger& target)
{
	std::lock_guard<std::mutex> guard(fLock);
	std::vector<int> touched;
	for (auto& entry : fWatches) {
		if (entry.second.targets.erase(target) > 0)
			touched.push_back(entry.first);
	}
	for (int wd : touched)
		_Update(wd);
	return touched.empty() ? B_BAD_VALUE : B_OK;
}

// Queues the message for every target of the watch that asked for flag.
void NodeWatcher::_Deliver(int wd, uint32 flag, const BMessage& message, std::vector<Delivery>& out)
{
	std::set<BMessenger> targets;
	_Targets(wd, flag, targets);
	for (const BMessenger& target : targets)
		out.push_back({target, message});
}

// Filters by each target's own flags, as the shared mask also lets through what only others asked
// for. A set lets callers merge two watches without naming a target twice.
void NodeWatcher::_Targets(int wd, uint32 flag, std::set<BMessenger>& into)
{
	auto found = fWatches.find(wd);
	if (found == fWatches.end())
		return;
	for (const auto& target : found->second.targets) {
		if ((target.second & flag) != 0)
			into.insert(target.first);
	}
}

// Builds the message for an entry that came or went. The folder's device stands for the entry as
// well, and a node of 0 means unknown.
static BMessage entry_message(int32 opcode, const node_ref& folder, ino_t node,
                              const std::string& name)
{
	BMessage message(B_NODE_MONITOR);
	message.AddInt32("opcode", opcode);
	message.AddInt32("device", (int32)folder.device);
	message.AddInt64("directory", (int64)folder.node);
	message.AddInt64("node", (int64)node);
	message.AddString("name", name.c_str());
	return message;
}

void NodeWatcher::_FlushMoves(std::vector<Delivery>& out)
{
	// Moves out to folders nobody watches: the entry is gone from here.
	for (const PendingMove& move : fMoves) {
		// If the watch has ended since, nobody is left to tell and the move is dropped.
		auto found = fWatches.find(move.wd);
		if (found == fWatches.end())
			continue;
		BMessage message = entry_message(B_ENTRY_REMOVED, found->second.node, move.node, move.name);
		_Deliver(move.wd, B_WATCH_DIRECTORY, message, out);
	}
	fMoves.clear();
}

void NodeWatcher::_Handle(const inotify_event& event, std::vector<Delivery>& out)
{
	// Events already queued when a watch ended still arrive and are ignored.
	auto found = fWatches.find(event.wd);
	if (found == fWatches.end())
		return;
	::Watch& watch = found->second;
	// The kernel pads the name with NULs and counts them in len, so the string is taken up to the
	// first NUL.
	std::string name = event.len > 0 ? event.name : "";

	// The kernel has ended the watch, for instance because the node was deleted. Forgetting it in
	// both tables lets the node number be watched afresh.
	if (event.mask & IN_IGNORED) {
		fByNode.erase(watch.node);
		fWatches.erase(found);
		return;
	}
	// A named event concerns an entry of a watched folder, an unnamed one the watched node itself.
	// Stat and attribute changes of entries come with a name too, match no branch here and send
	// nothing.
	if (!name.empty()) {
		// The node of an entry, unknown (0) once the folder moved away.
		auto nodeOf = [&](const std::string& entry) -> ino_t {
			struct stat st;
			std::string path = kit::join_path(watch.path, entry.c_str());
			if (!names_node(watch) || lstat(path.c_str(), &st) != 0)
				return 0;
			return st.st_ino;
		};
		if (event.mask & IN_CREATE) {
			ino_t node = nodeOf(name);
			watch.names[name] = node;
			_Deliver(event.wd, B_WATCH_DIRECTORY,
			         entry_message(B_ENTRY_CREATED, watch.node, node, name), out);
		} else if (event.mask & IN_DELETE) {
			// The entry is already gone, so its number comes from the recorded names, or is 0 if
			// it was never seen.
			ino_t node = watch.names.count(name) ? watch.names[name] : 0;
			watch.names.erase(name);
			_Deliver(event.wd, B_WATCH_DIRECTORY,
			         entry_message(B_ENTRY_REMOVED, watch.node, node, name), out);
		} else if (event.mask & IN_MOVED_FROM) {
			ino_t node = watch.names.count(name) ? watch.names[name] : 0;
			watch.names.erase(name);
			// Nothing is sent yet: the matching IN_MOVED_TO makes this a move, and _FlushMoves
			// makes it a removal.
			fMoves.push_back({event.wd, event.cookie, name, node});
		} else if (event.mask & IN_MOVED_TO) {
			ino_t node = nodeOf(name);
			watch.names[name] = node;
			for (size_t i = 0; i < fMoves.size(); i++) {
				// Both halves of one rename carry the same cookie, which also keeps apart several
				// moves under way at once.
				if (fMoves[i].cookie != event.cookie)
					continue;
				PendingMove move = fMoves[i];
				fMoves.erase(fMoves.begin() + i);
				auto from = fWatches.find(move.wd);
				node_ref fromFolder = from != fWatches.end() ? from->second.node : node_ref();
				BMessage message(B_NODE_MONITOR);
				message.AddInt32("opcode", B_ENTRY_MOVED);
				// A rename never crosses file systems, so one device serves for both folders.
				message.AddInt32("device", (int32)watch.node.device);
				message.AddInt64("from directory", (int64)fromFolder.node);
				message.AddInt64("to directory", (int64)watch.node.node);
				message.AddInt64("node", (int64)node);
				message.AddString("name", name.c_str());
				message.AddString("from name", move.name.c_str());
				// Once to each target, whichever of the two folders it watches.
				std::set<BMessenger> targets;
				_Targets(move.wd, B_WATCH_DIRECTORY, targets);
				_Targets(event.wd, B_WATCH_DIRECTORY, targets);
				for (const BMessenger& target : targets)
					out.push_back({target, message});
				return;
			}
			// Moved in from a folder nobody watches: new here.
			_Deliver(event.wd, B_WATCH_DIRECTORY,
			         entry_message(B_ENTRY_CREATED, watch.node, node, name), out);
		}
		return;
	}

	if (event.mask & (IN_DELETE_SELF | IN_MOVE_SELF)) {
		std::string folder = kit::folder_of(watch.path);
		struct stat st;
		// The parent is looked up through the path recorded when the watch began; its number is 0
		// if that folder is gone.
		node_ref parent(watch.node.device, stat(folder.c_str(), &st) == 0 ? st.st_ino : 0);
		int32 opcode = (event.mask & IN_DELETE_SELF) ? B_ENTRY_REMOVED : B_ENTRY_MOVED;
		BMessage message = entry_message(opcode, parent, watch.node.node, kit::leaf_of(watch.path));
		_Deliver(event.wd, B_WATCH_NAME, message, out);
	}
	// An IN_ATTRIB event yields both a stat message here and an attribute message below, because
	// the kernel does not say which of the two changed. IN_MODIFY yields the stat message alone.
	if (event.mask & (IN_ATTRIB | IN_MODIFY)) {
		BMessage message(B_NODE_MONITOR);
		message.AddInt32("opcode", B_STAT_CHANGED);
		message.AddInt32("device", (int32)watch.node.device);
		message.AddInt64("node", (int64)watch.node.node);
		_Deliver(event.wd, B_WATCH_STAT, message, out);
	}
	if (event.mask & IN_ATTRIB) {
		BMessage message(B_NODE_MONITOR);
		message.AddInt32("opcode", B_ATTR_CHANGED);
		message.AddInt32("device", (int32)watch.node.device);
		message.AddInt64("node", (int64)watch.node.node);
		_Deliver(event.wd, B_WATCH_ATTR, message, out);
	}
}

// The thread's loop: wait, turn events into deliveries under the lock, then send them. It ends
// when the destructor writes to fWake or when poll fails for a reason other than a signal.
void NodeWatcher::_Run()
{
	// Aligned because events are read in place through a cast pointer.
	alignas(inotify_event) char buffer[16 * 1024];
	for (;;) {
		pollfd fds[2] = {{fInotify, POLLIN, 0}, {fWake, POLLIN, 0}};
		// A move out waits briefly for its arrival, which may come in the next read.
		int timeout;
		{
			std::lock_guard<std::mutex> guard(fLock);
			// With no move pending the thread sleeps until something happens; otherwise it wakes
			// after 20 ms without events.
			timeout = fMoves.empty() ? -1 : 20;
		}
		int ready = poll(fds, 2, timeout);
		if (ready < 0 && errno != EINTR)
			return;
		if (fds[1].revents & POLLIN)
			return;
		std::vector<Delivery> deliveries;
		{
			std::lock_guard<std::mutex> guard(fLock);
			// Only a timeout settles pending moves, so a steady stream of events puts it off.
			if (ready == 0) {
				_FlushMoves(deliveries);
			} else {
				// The descriptor is non-blocking, so after an interrupted poll this returns -1 at
				// once instead of waiting with the lock held, and the loop below does nothing.
				ssize_t length = read(fInotify, buffer, sizeof(buffer));
				for (ssize_t at = 0; length > 0 && at < length;) {
					const inotify_event* event = reinterpret_cast<inotify_event*>(buffer + at);
					_Handle(*event, deliveries);
					// Events vary in length: a 16-byte header with a name padded to 16 bytes moves
					// on by 32.
					at += sizeof(inotify_event) + event->len;
				}
			}
		}
		// Sending without the lock lets others call watch_node or stop_watching meanwhile. A
		// target that has just stopped may therefore still receive a message collected earlier.
		for (Delivery& delivery : deliveries)
			delivery.target.SendMessage(&delivery.message);
	}
}

} // namespace

// A NULL node is accepted only with B_STOP_WATCHING and then means every node the target watches,
// the same as stop_watching.
status_t watch_node(const node_ref* node, uint32 flags, BMessenger target)
{
	if (node == NULL && flags != B_STOP_WATCHING)
		return B_BAD_VALUE;
	if (!target.IsValid())
		return B_BAD_VALUE;
	if (node == NULL)
		return NodeWatcher::Default().StopWatching(target);
	if (flags & B_WATCH_MOUNT)
		flags &= ~(uint32)B_WATCH_MOUNT;
	return NodeWatcher::Default().Watch(*node, flags, target);
}

// Resolves handler and looper to a messenger and returns the messenger's error if that fails,
// before any watch is touched.
status_t watch_node(const node_ref* node, uint32 flags, const BHandler* handler,
                    const BLooper* looper)
{
	status_t status = B_OK;
	BMessenger target(handler, looper, &status);
	if (status != B_OK)
		return status;
	return watch_node(node, flags, target);
}

status_t stop_watching(BMessenger target)
{
	if (!target.IsValid())
		return B_BAD_VALUE;
	return NodeWatcher::Default().StopWatching(target);
}

// The messenger built here must equal the one used for watching, since targets are looked up by
// it.
status_t stop_watching(const BHandler* handler, const BLooper* looper)
{
	status_t status = B_OK;
	BMessenger target(handler, looper, &status);
	if (status != B_OK)
		return status;
	return stop_watching(target);
}
