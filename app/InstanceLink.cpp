/*
 * Passes file paths from a newly started program to one already running, over a Unix socket.
 * HandOff sends the paths and waits for a one-byte answer. Listen binds the socket and starts a
 * thread in Serve, which gives each connection to TakeConnection, and that posts the refs to the
 * target. The destructor wakes the thread through a pipe and joins it before it closes the
 * descriptors the thread uses.
 */
#include "app/InstanceLink.h"

#include <Entry.h>
#include <Looper.h>
#include <Message.h>
#include <Messenger.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// A hand-off: "VORN1\n", then each absolute path followed by a NUL byte.
const char kGreeting[] = "VORN1\n";
// 1 << 20 is 1,048,576 bytes; TakeConnection drops a hand-off that grows beyond it.
const size_t kMostBytes = 1 << 20;

bool FillAddress(const std::string& path, sockaddr_un* address)
{
	memset(address, 0, sizeof *address);
	address->sun_family = AF_UNIX;
	// A path as long as the array is refused too, because one byte must remain for the ending zero
	// set by memset.
	if (path.size() >= sizeof address->sun_path)
		return false;
	memcpy(address->sun_path, path.c_str(), path.size());
	return true;
}

bool WriteAll(int fd, const char* data, size_t size)
{
	while (size > 0) {
		// A send may take only part: if 4 of 10 bytes go, the loop continues with the other 6.
		// MSG_NOSIGNAL turns a closed peer into an error instead of a signal that would end the
		// program.
		ssize_t sent = send(fd, data, size, MSG_NOSIGNAL);
		if (sent < 0 && errno == EINTR)
			continue;
		if (sent <= 0)
			return false;
		data += sent;
		size -= (size_t)sent;
	}
	return true;
}

std::string Absolute(const std::string& path)
{
	// The running instance has its own working folder, so "a.cpp" sent from /src must travel as
	// "/src/a.cpp".
	if (!path.empty() && path[0] == '/')
		return path;
	char folder[PATH_MAX];
	if (getcwd(folder, sizeof folder) == nullptr)
		return path;
	return std::string(folder) + "/" + path;
}

// Holds the lock file beside the socket while the socket is checked and bound,
// so that two starts at once never both take it over.
class StartLock {
public:
	explicit StartLock(const std::string& socketPath)
	{
		fFd = open((socketPath + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
		if (fFd >= 0)
			flock(fFd, LOCK_EX);
	}
	~StartLock()
	{
		// Closing the descriptor releases the lock. The lock file stays, since removing it could
		// let two starts lock different files.
		if (fFd >= 0)
			close(fFd);
	}

private:
	int fFd = -1;
};

} // namespace

std::string InstanceLink::SocketPath(const char* fallbackFolder)
{
	std::string display = getenv("DISPLAY") != nullptr ? getenv("DISPLAY") : "";
	// A slash would split the file name into folders. With DISPLAY ":0" and user 1000 the name is
	// "vorn-1000-_0.socket".
	for (char& c : display) {
		if (c == '/' || c == ':')
			c = '_';
	}
	std::string name = "vorn-" + std::to_string(getuid()) + "-" + display + ".socket";
	const char* runtime = getenv("XDG_RUNTIME_DIR");
	struct stat info;
	// The runtime folder is used only if it is an absolute path to an existing folder owned by
	// this user.
	if (runtime != nullptr && runtime[0] == '/' && stat(runtime, &info) == 0 &&
	    S_ISDIR(info.st_mode) && info.st_uid == getuid())
		return std::string(runtime) + "/" + name;
	return std::string(fallbackFolder) + "/" + name;
}

InstanceLink::InstanceLink(std::string socketPath) : fPath(std::move(socketPath)) {}

InstanceLink::~InstanceLink()
{
	if (fThread.joinable()) {
		// The byte ends the poll in Serve, which otherwise waits without limit and would block the
		// join.
		char byte = 0;
		(void)!write(fWakeFds[1], &byte, 1);
		fThread.join();
	}
	// Only the listening instance removes the socket file; one that merely handed off must leave
	// the other's in place.
	if (fListenFd >= 0) {
		close(fListenFd);
		unlink(fPath.c_str());
	}
	for (int fd : fWakeFds) {
		if (fd >= 0)
			close(fd);
	}
}

status_t InstanceLink::HandOff(const std::vector<std::string>& paths)
{
	sockaddr_un address;
	if (!FillAddress(fPath, &address))
		return B_NAME_TOO_LONG;
	int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
	if (fd < 0)
		return B_ERROR;
	if (connect(fd, (sockaddr*)&address, sizeof address) != 0) {
		close(fd);
		return B_ENTRY_NOT_FOUND;
	}
	std::string message = kGreeting;
	for (const std::string& path : paths) {
		message += Absolute(path);
		// Appended as a character, since a zero byte in a string literal would add nothing. "/a"
		// and "/b" give 6 + 3 + 3 = 12 bytes with the greeting.
		message += '\0';
	}
	bool sent = WriteAll(fd, message.data(), message.size());
	// Marks the end of the data. The receiver reads until then, so without it both sides would
	// wait for each other until the receiver's time limit.
	shutdown(fd, SHUT_WR);
	// The instance answers one byte once it has posted the refs.
	char answer = 0;
	bool taken = sent && recv(fd, &answer, 1, 0) == 1 && answer == 'k';
	close(fd);
	return taken ? B_OK : B_ERROR;
}

status_t InstanceLink::Listen(BLooper* target)
{
	sockaddr_un address;
	if (!FillAddress(fPath, &address))
		return B_NAME_TOO_LONG;
	// Held until this method returns, so another start probes the socket only after it is
	// listening.
	StartLock lock(fPath);
	int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
	if (fd < 0)
		return B_ERROR;
	// The socket file is private from the moment it is created. The mask belongs to the whole
	// process, so it is restored right after binding.
	mode_t oldMask = umask(077);
	int bound = bind(fd, (sockaddr*)&address, sizeof address);
	if (bound != 0 && errno == EADDRINUSE) {
		// Somebody's socket file: a live instance answers, a dead one's is stale.
		int probe = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
		// If the probe connects, the other instance keeps its socket, bound stays non-zero and
		// Listen fails.
		bool alive = probe >= 0 && connect(probe, (sockaddr*)&address, sizeof address) == 0;
		if (probe >= 0)
			close(probe);
		if (!alive && unlink(fPath.c_str()) == 0)
			bound = bind(fd, (sockaddr*)&address, sizeof address);
	}
	umask(oldMask);
	if (bound != 0 || chmod(fPath.c_str(), 0600) != 0 || listen(fd, 8) != 0 ||
	    pipe2(fWakeFds, O_CLOEXEC) != 0) {
		close(fd);
		return B_ERROR;
	}
	// Set before the thread starts, because Serve and TakeConnection read these members without a
	// lock.
	fListenFd = fd;
	fTarget = target;
	fThread = std::thread([this] { Serve(); });
	return B_OK;
}

void InstanceLink::Serve()
{
	for (;;) {
		pollfd fds[2] = {{fListenFd, POLLIN, 0}, {fWakeFds[0], POLLIN, 0}};
		if (poll(fds, 2, -1) < 0) {
			if (errno == EINTR)
				continue;
			return;
		}
		// The wake pipe is looked at first, so shutting down wins over a waiting connection.
		if (fds[1].revents != 0)
			return;
		int connection = accept4(fListenFd, nullptr, nullptr, SOCK_CLOEXEC);
		if (connection >= 0) {
			TakeConnection(connection);
			close(connection);
		}
	}
}

void InstanceLink::TakeConnection(int fd)
{
	// Only this user's own programs may hand files over.
	ucred peer;
	socklen_t size = sizeof peer;
	if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || peer.uid != getuid())
		return;
	// Connections are served one at a time, so a silent sender must not hold up the thread: each
	// recv waits at most two seconds.
	timeval limit = {2, 0};
	setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
	std::string data;
	char buffer[4096];
	for (;;) {
		ssize_t got = recv(fd, buffer, sizeof buffer, 0);
		if (got < 0 && errno == EINTR)
			continue;
		if (got <= 0)
			break;
		data.append(buffer, (size_t)got);
		if (data.size() > kMostBytes)
			return;
	}
	if (data.compare(0, strlen(kGreeting), kGreeting) != 0)
		return;
	BMessage refs(B_REFS_RECEIVED);
	size_t start = strlen(kGreeting);
	while (start < data.size()) {
		size_t end = data.find('\0', start);
		// A path without its zero byte was cut off. Nothing is posted or answered, and the
		// sender's HandOff returns B_ERROR.
		if (end == std::string::npos)
			return;
		entry_ref ref;
		// A path that gives no ref is left out; the others still go through.
		if (get_ref_for_path(data.substr(start, end - start).c_str(), &ref) == B_OK)
			refs.AddRef("refs", &ref);
		start = end + 1;
	}
	// A hand-off without usable paths posts nothing but is still answered, so its sender gets
	// B_OK.
	if (refs.HasRef("refs"))
		BMessenger(fTarget).SendMessage(&refs);
	send(fd, "k", 1, MSG_NOSIGNAL);
}
