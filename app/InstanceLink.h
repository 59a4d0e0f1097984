#ifndef INSTANCE_LINK_H
#define INSTANCE_LINK_H

#include <SupportDefs.h>

#include <string>
#include <thread>
#include <vector>

class BLooper;

// One running Vorn per user and display. The first start listens on a Unix
// socket that only its user can reach; a later start hands it the files and
// folders of its command line and exits. A socket left behind by a program that
// died is found stale and taken over.
class InstanceLink {
public:
	// The socket for this display, in the runtime folder or, without one, in
	// the given fallback folder.
	static std::string SocketPath(const char* fallbackFolder);

	explicit InstanceLink(std::string socketPath);
	~InstanceLink();

	// Sends the paths (made absolute against the sender's folder) to a running
	// instance. B_OK: it took them; B_ENTRY_NOT_FOUND: nobody listens.
	status_t HandOff(const std::vector<std::string>& paths);

	// Becomes the running instance: each hand-off reaches the target as
	// B_REFS_RECEIVED with "refs", as a drop on the application would.
	status_t Listen(BLooper* target);

	bool Listening() const { return fListenFd >= 0; }

private:
	void Serve();
	void TakeConnection(int fd);

	std::string fPath;
	BLooper* fTarget = nullptr;
	int fListenFd = -1;
	int fWakeFds[2] = {-1, -1};
	std::thread fThread;
};

#endif
