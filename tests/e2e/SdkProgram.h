// A program written for the platform, copied from the repository into the
// session folder, built there with the SDK's make command and run on the
// test server; it is stopped when the object goes.
#ifndef VORN_TESTS_E2E_SDK_PROGRAM_H
#define VORN_TESTS_E2E_SDK_PROGRAM_H

#include "project/Process.h"
#include "tests/e2e/Artifacts.h"
#include "tests/e2e/Windows.h"

#include <signal.h>
#include <sys/wait.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

namespace e2e {

class SdkProgram {
public:
	SdkProgram()
	{
		unsetenv("MAKEFLAGS");
		unsetenv("MAKELEVEL");
	}

	~SdkProgram()
	{
		if (fPid > 0) {
			kill(fPid, SIGTERM);
			WaitProcess(fPid);
		}
	}

	SdkProgram(const SdkProgram&) = delete;
	SdkProgram& operator=(const SdkProgram&) = delete;

	// Copies the folder (relative to the repository) into the session
	// folder and runs bemake there; answers whether make succeeded.
	bool Build(const std::string& source, const std::string& name)
	{
		fName = name;
		fFolder = Session().Folder() + "/" + name;
		std::filesystem::remove_all(fFolder);
		std::filesystem::copy(std::string(VORN_SOURCE_DIR) + "/" + source, fFolder,
		                      std::filesystem::copy_options::recursive |
		                          std::filesystem::copy_options::copy_symlinks);
		ProcessOptions inFolder;
		inFolder.directory = fFolder.c_str();
		fOutput.clear();
		return RunProcess({std::string(VORN_BINARY_DIR) + "/sdk/bin/bemake"}, inFolder, &fOutput) ==
		       0;
	}

	const std::string& Output() const { return fOutput; }
	const std::string& Folder() const { return fFolder; }

	// The executable the build left in its objects folder, or "".
	std::string Executable() const
	{
		for (const auto& entry : std::filesystem::directory_iterator(fFolder)) {
			std::string candidate = entry.path().string() + "/" + fName;
			if (entry.path().filename().string().rfind("objects.", 0) == 0 &&
			    std::filesystem::is_regular_file(candidate))
				return candidate;
		}
		return std::string();
	}

	// Starts the executable in the program's folder.
	bool Start(const std::string& executable)
	{
		ProcessOptions inFolder;
		inFolder.directory = fFolder.c_str();
		fPid = StartProcess({executable}, inFolder, nullptr);
		return fPid > 0;
	}

	// Waits for exactly one visible window whose title matches the pattern
	// and answers its id, or "".
	std::string WaitForWindow(const std::string& pattern, int milliseconds = 10000)
	{
		std::vector<std::string> windows;
		WaitUntil(
		    [&] {
			    windows = WindowsMatching(pattern);
			    return windows.size() == 1;
		    },
		    milliseconds);
		return windows.size() == 1 ? windows[0] : std::string();
	}

	// Whether the program has ended within the time; its exit status then
	// goes to *status (-1 when a signal ended it).
	bool WaitForExit(int milliseconds, int* status)
	{
		bool ended = WaitUntil(
		    [&] {
			    int raw;
			    pid_t done = waitpid(fPid, &raw, WNOHANG);
			    if (done == fPid || (done < 0 && errno == ECHILD)) {
				    *status = done == fPid && WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
				    return true;
			    }
			    return false;
		    },
		    milliseconds);
		if (ended)
			fPid = -1;
		return ended;
	}

private:
	std::string fName;
	std::string fFolder;
	std::string fOutput;
	pid_t fPid = -1;
};

} // namespace e2e

#endif
