/*
 * Starts children with posix_spawnp and turns their wait status into one number. StartProcess
 * assembles the pipe, file actions and attributes, then leaves its caller two things to release:
 * the pid, to be waited for, and the pipe's reading end, to be closed. RunProcess does both for
 * its callers, draining the pipe before it calls WaitProcess.
 */
#include "project/Process.h"

#include <cerrno>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

struct FileActions {
	posix_spawn_file_actions_t actions;
	FileActions() { posix_spawn_file_actions_init(&actions); }
	~FileActions() { posix_spawn_file_actions_destroy(&actions); }
};

struct SpawnAttributes {
	posix_spawnattr_t attributes;
	SpawnAttributes() { posix_spawnattr_init(&attributes); }
	~SpawnAttributes() { posix_spawnattr_destroy(&attributes); }
};

} // namespace

pid_t StartProcess(const std::vector<std::string>& argv, const ProcessOptions& options,
                   int* outputFd)
{
	if (argv.empty()) {
		errno = EINVAL;
		return -1;
	}
	// The pointers borrow argv's strings, which stay alive through the spawn; the list must end in
	// a null pointer.
	std::vector<char*> args;
	for (const std::string& arg : argv)
		args.push_back(const_cast<char*>(arg.c_str()));
	args.push_back(nullptr);

	// O_CLOEXEC keeps both pipe ends out of the child. The copies that dup2 makes on 1 and 2 lack
	// that flag, so they survive the exec.
	int pipeFds[2] = {-1, -1};
	if (outputFd != nullptr && pipe2(pipeFds, O_CLOEXEC) != 0)
		return -1;

	FileActions files;
	posix_spawn_file_actions_addopen(&files.actions, 0, "/dev/null", O_RDONLY, 0);
	if (outputFd != nullptr) {
		posix_spawn_file_actions_adddup2(&files.actions, pipeFds[1], 1);
		if (options.joinErrors)
			posix_spawn_file_actions_adddup2(&files.actions, pipeFds[1], 2);
	} else {
		posix_spawn_file_actions_addopen(&files.actions, 1, "/dev/null", O_WRONLY, 0);
		if (options.joinErrors)
			posix_spawn_file_actions_addopen(&files.actions, 2, "/dev/null", O_WRONLY, 0);
	}
	if (options.directory != nullptr)
		posix_spawn_file_actions_addchdir_np(&files.actions, options.directory);

	SpawnAttributes attributes;
	// Blocked and ignored signals would otherwise be inherited; with both reset, SIGTERM ends a
	// child that does not handle it.
	short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
	sigset_t none, all;
	sigemptyset(&none);
	sigfillset(&all);
	posix_spawnattr_setsigmask(&attributes.attributes, &none);
	posix_spawnattr_setsigdefault(&attributes.attributes, &all);
	if (options.ownGroup) {
		flags |= POSIX_SPAWN_SETPGROUP;
		// Group 0 means the child's own pid becomes the group id, so kill(-pid) reaches the group.
		posix_spawnattr_setpgroup(&attributes.attributes, 0);
	}
	posix_spawnattr_setflags(&attributes.attributes, flags);

	pid_t pid = -1;
	int error =
	    posix_spawnp(&pid, args[0], &files.actions, &attributes.attributes, args.data(), environ);
	// While the parent holds this end open, a reader would never see end of file.
	if (outputFd != nullptr)
		close(pipeFds[1]);
	if (error != 0) {
		if (outputFd != nullptr)
			close(pipeFds[0]);
		// posix_spawnp returns its error instead of setting errno; it is stored after close(),
		// which may change errno.
		errno = error;
		return -1;
	}
	if (outputFd != nullptr)
		*outputFd = pipeFds[0];
	return pid;
}

int WaitProcess(pid_t pid)
{
	int status = 0;
	while (waitpid(pid, &status, 0) < 0) {
		if (errno != EINTR)
			return -1;
	}
	// A child ended by SIGKILL (9) gives 137.
	if (WIFSIGNALED(status))
		return 128 + WTERMSIG(status);
	return WEXITSTATUS(status);
}

int RunProcess(const std::vector<std::string>& argv, const ProcessOptions& options,
               std::string* output)
{
	int fd = -1;
	pid_t pid = StartProcess(argv, options, output != nullptr ? &fd : nullptr);
	if (pid < 0)
		return -1;
	// Read first, wait second: a child blocked on a full pipe would never exit.
	if (output != nullptr) {
		char buffer[65536];
		for (;;) {
			ssize_t got = read(fd, buffer, sizeof buffer);
			if (got > 0)
				output->append(buffer, (size_t)got);
			else if (got == 0 || errno != EINTR)
				break;
		}
		close(fd);
	}
	return WaitProcess(pid);
}
