// Helpers for end-to-end tests: a private Xvfb server, input through
// xdotool, and screenshots taken with ImageMagick's import.
#ifndef VORN_TESTS_E2E_XVFB_SESSION_H
#define VORN_TESTS_E2E_XVFB_SESSION_H

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "platform/display/Backend.h"

extern char** environ;

namespace e2e {

// Runs a program (no shell) with the environment of this process; answers its
// exit status, or -1 when it could not be started or was killed.
inline int RunProgram(const std::vector<std::string>& argv)
{
	std::vector<char*> args;
	for (const std::string& arg : argv)
		args.push_back(const_cast<char*>(arg.c_str()));
	args.push_back(nullptr);
	pid_t pid;
	if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0)
		return -1;
	int status;
	while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
	}
	return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A screenshot as 0x00RRGGBB pixels.
struct Screenshot {
	int width = 0;
	int height = 0;
	std::vector<unsigned int> pixels;

	unsigned int At(int x, int y) const
	{
		if (x < 0 || y < 0 || x >= width || y >= height)
			return 0xffffffffu;
		return pixels[(size_t)y * width + x];
	}
};

// Reads a binary PPM (P6) with 8 or 16 bits a sample.
inline bool ReadPPM(const std::string& path, Screenshot* shot)
{
	FILE* file = fopen(path.c_str(), "rb");
	if (file == nullptr)
		return false;
	int width = 0, height = 0, max = 0;
	bool ok = fscanf(file, "P6 %d %d %d", &width, &height, &max) == 3 && max > 0 && max <= 65535 &&
	          width > 0 && height > 0 && fgetc(file) != EOF;
	if (ok) {
		size_t sample = max > 255 ? 2 : 1;
		std::vector<unsigned char> bytes((size_t)width * height * 3 * sample);
		ok = fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
		if (ok) {
			shot->width = width;
			shot->height = height;
			shot->pixels.resize((size_t)width * height);
			auto channel = [&](size_t index) -> unsigned int {
				unsigned int value =
				    sample == 2 ? ((unsigned int)bytes[index * 2] << 8) | bytes[index * 2 + 1]
				                : bytes[index];
				return (value * 255 + max / 2) / max;
			};
			for (size_t i = 0; i < shot->pixels.size(); i++) {
				shot->pixels[i] =
				    (channel(i * 3) << 16) | (channel(i * 3 + 1) << 8) | channel(i * 3 + 2);
			}
		}
	}
	fclose(file);
	return ok;
}

// An Xvfb server on a display number it picks itself, stopped on destruction.
// The constructor sets DISPLAY for this process and the programs it runs.
class XvfbSession {
public:
	explicit XvfbSession(int width = 1280, int height = 1024)
	{
		RemoveFoldersOfEndedSessions();
		std::string pattern = "/tmp/vorn-e2e-" + std::to_string(getpid()) + "-XXXXXX";
		std::vector<char> folder(pattern.begin(), pattern.end());
		folder.push_back('\0');
		if (mkdtemp(folder.data()) == nullptr) {
			fProblem = std::string("no session folder: ") + strerror(errno);
			return;
		}
		fFolder = folder.data();
		int fds[2];
		if (pipe(fds) != 0) {
			fProblem = std::string("no pipe: ") + strerror(errno);
			return;
		}
		std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
		std::string displayFd = std::to_string(fds[1]);
		const char* argv[] = {"Xvfb",     "-displayfd",   displayFd.c_str(), "-screen",
		                      "0",        screen.c_str(), "-nolisten",       "tcp",
		                      "-noreset", nullptr};
		std::string log = fFolder + "/xvfb.log";
		// Xvfb also ends when this process dies without cleaning up.
		fPid = fork();
		if (fPid == 0) {
			prctl(PR_SET_PDEATHSIG, SIGTERM);
			close(fds[0]);
			int logFd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
			if (logFd >= 0) {
				dup2(logFd, 1);
				dup2(logFd, 2);
			}
			execvp("Xvfb", const_cast<char* const*>(argv));
			_exit(127);
		}
		close(fds[1]);
		if (fPid < 0) {
			close(fds[0]);
			fProblem = std::string("cannot fork: ") + strerror(errno);
			return;
		}
		// Xvfb writes the display number once it accepts connections.
		std::string number;
		pollfd pfd = {fds[0], POLLIN, 0};
		while (poll(&pfd, 1, 10000) > 0) {
			char c;
			if (read(fds[0], &c, 1) != 1 || c == '\n')
				break;
			number += c;
		}
		close(fds[0]);
		if (number.empty()) {
			fProblem = "Xvfb did not start (is it installed?); its log: " + ReadLog(log);
			kill(fPid, SIGTERM);
			waitpid(fPid, nullptr, 0);
			fPid = -1;
			return;
		}
		fDisplay = ":" + number;
		setenv("DISPLAY", fDisplay.c_str(), 1);
	}

	// The server must outlive every connection of this process: threads of
	// the kit may still talk to it while static objects are destroyed, and a
	// connection that loses its server ends the process with a failure. Once
	// the display is open the server is therefore left to end with this
	// process (its parent-death signal), after the process's connections
	// are closed.
	~XvfbSession()
	{
		if (fPid > 0 && !kit::DisplayOpen()) {
			kill(fPid, SIGTERM);
			int status;
			waitpid(fPid, &status, 0);
		}
		if (!fFolder.empty())
			RunProgram({"rm", "-rf", fFolder});
	}

	XvfbSession(const XvfbSession&) = delete;
	XvfbSession& operator=(const XvfbSession&) = delete;

	bool Ok() const { return !fDisplay.empty(); }
	// Why the server is not there, for the failure message.
	const std::string& Problem() const { return fProblem; }
	const std::string& DisplayName() const { return fDisplay; }
	// A private folder for files of this session.
	const std::string& Folder() const { return fFolder; }

	// xdotool with the given arguments, e.g. {"mousemove", "10", "20"}.
	bool XDoTool(const std::vector<std::string>& arguments) const
	{
		std::vector<std::string> argv = {"xdotool"};
		argv.insert(argv.end(), arguments.begin(), arguments.end());
		return RunProgram(argv) == 0;
	}

	// The whole screen, through `import -window root`; also kept as a PNG in
	// the session folder under the given name when one is given.
	bool TakeScreenshot(Screenshot* shot, const std::string& keepAs = "") const
	{
		std::string path = fFolder + "/screen.ppm";
		if (RunProgram({"import", "-window", "root", "-depth", "8", "ppm:" + path}) != 0)
			return false;
		if (!keepAs.empty())
			RunProgram({"convert", path, fFolder + "/" + keepAs});
		return ReadPPM(path, shot);
	}

private:
	static std::string ReadLog(const std::string& path)
	{
		std::string text;
		if (FILE* file = fopen(path.c_str(), "r")) {
			char buffer[512];
			size_t n = fread(buffer, 1, sizeof(buffer), file);
			text.assign(buffer, n);
			fclose(file);
		}
		return text.empty() ? "(empty)" : text;
	}

	// Folders of test programs that ended without cleaning up (killed, or
	// gone through _exit): their process id is in the name.
	static void RemoveFoldersOfEndedSessions()
	{
		DIR* tmp = opendir("/tmp");
		if (tmp == nullptr)
			return;
		const std::string prefix = "vorn-e2e-";
		while (dirent* entry = readdir(tmp)) {
			std::string name = entry->d_name;
			if (name.compare(0, prefix.size(), prefix) != 0)
				continue;
			long pid = strtol(name.c_str() + prefix.size(), nullptr, 10);
			if (pid > 0 && kill((pid_t)pid, 0) != 0 && errno == ESRCH)
				RunProgram({"rm", "-rf", "/tmp/" + name});
		}
		closedir(tmp);
	}

	pid_t fPid = -1;
	std::string fProblem = "Xvfb did not start";
	std::string fDisplay;
	std::string fFolder;
};

// The one server of a test program, started at the first call.
inline XvfbSession& SharedSession()
{
	static XvfbSession session;
	return session;
}

} // namespace e2e

#endif
