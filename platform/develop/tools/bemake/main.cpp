// bemake: runs GNU make on a makefile written for the platform, so that it
// builds against this SDK. The SDK's bin folder comes first on PATH (findpaths,
// finddir, ...), BUILDHOME names the SDK, and a makefile naming the platform's
// fixed folders ("/boot/develop/etc/makefile-engine", "/boot/system/develop/...",
// "/boot/home/...") is read from a copy where those paths name this system's
// folders. Nothing is written outside a temporary folder.

#include <FindDirectory.h>
#include <Path.h>

#include "platform/develop/tools/ToolSupport.h"
#include "platform/storage/PlatformPaths.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

const char* kProgram = "bemake";

bool is_file(const std::string& path)
{
	struct stat st;
	return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string joined(const std::string& folder, const std::string& path)
{
	if (path.empty() || path[0] == '/')
		return path;
	return folder + "/" + path;
}

bool is_path_char(char c)
{
	return isalnum((unsigned char)c) || strchr("_.-/+~@%", c) != NULL;
}

// The makefile's text with every path below "/boot/" that means a folder of
// this system written as that folder; false when nothing changed.
bool rewrite_platform_paths(const std::string& text, std::string& out)
{
	out.clear();
	bool changed = false;
	size_t at = 0;
	while (true) {
		size_t found = text.find("/boot/", at);
		if (found == std::string::npos)
			break;
		bool starts = found == 0 || !(is_path_char(text[found - 1]) || text[found - 1] == ')' ||
		                              text[found - 1] == '}');
		size_t end = found;
		while (end < text.size() && is_path_char(text[end]))
			end++;
		out.append(text, at, found - at);
		std::string path = text.substr(found, end - found);
		std::string native = starts ? kit::native_path(path) : path;
		changed = changed || native != path;
		out += native;
		at = end;
	}
	out.append(text, at, std::string::npos);
	return changed;
}

// What bemake needs to know of make's arguments.
struct Arguments {
	std::vector<std::string> passed;    // every argument but the makefiles
	std::vector<std::string> makefiles; // -f files, in order
	std::string folder;                 // where make runs after its -C options
};

// Short options of make that take a value (in the same or the next argument).
bool takes_value(char option)
{
	return strchr("CfIoW", option) != NULL;
}

void note_folder(Arguments& arguments, const std::string& folder)
{
	arguments.folder = folder[0] == '/' ? folder : arguments.folder + "/" + folder;
}

bool parse_arguments(int argc, char** argv, Arguments& arguments)
{
	for (int i = 1; i < argc; i++) {
		std::string arg = argv[i];
		if (arg.compare(0, 2, "--") == 0) {
			static const char* const kFileOptions[] = {"--file", "--makefile"};
			bool file = false;
			for (const char* option : kFileOptions) {
				size_t length = strlen(option);
				if (arg == option) {
					if (i + 1 >= argc)
						return false;
					arguments.makefiles.push_back(argv[++i]);
					file = true;
				} else if (arg.compare(0, length + 1, std::string(option) + "=") == 0) {
					arguments.makefiles.push_back(arg.substr(length + 1));
					file = true;
				}
			}
			if (file)
				continue;
			if (arg == "--directory") {
				if (i + 1 >= argc)
					return false;
				note_folder(arguments, argv[i + 1]);
				arguments.passed.push_back(arg);
				arguments.passed.push_back(argv[++i]);
				continue;
			}
			if (arg.compare(0, 12, "--directory=") == 0)
				note_folder(arguments, arg.substr(12));
			arguments.passed.push_back(arg);
			continue;
		}
		if (arg.size() < 2 || arg[0] != '-') {
			arguments.passed.push_back(arg);
			continue;
		}
		// A cluster of short options such as "-kj4" or "-Cdir" or "-f file".
		std::string kept = "-";
		for (size_t k = 1; k < arg.size(); k++) {
			char option = arg[k];
			if (!takes_value(option)) {
				kept += option;
				continue;
			}
			std::string value;
			if (k + 1 < arg.size())
				value = arg.substr(k + 1);
			else if (i + 1 < argc)
				value = argv[++i];
			else
				return false;
			if (option == 'f') {
				arguments.makefiles.push_back(value);
			} else {
				if (option == 'C')
					note_folder(arguments, value);
				if (kept.size() > 1)
					arguments.passed.push_back(kept);
				kept = "-";
				arguments.passed.push_back(std::string("-") + option);
				arguments.passed.push_back(value);
			}
			break;
		}
		if (kept.size() > 1)
			arguments.passed.push_back(kept);
	}
	return true;
}

std::string default_makefile(const std::string& folder)
{
	static const char* const kNames[] = {"GNUmakefile", "makefile", "Makefile"};
	for (const char* name : kNames) {
		std::string path = folder + "/" + name;
		if (is_file(path))
			return path;
	}
	return std::string();
}

// A temporary folder removed with everything written into it.
class ScratchFolder {
public:
	~ScratchFolder()
	{
		for (const std::string& file : fFiles)
			unlink(file.c_str());
		if (!fPath.empty())
			rmdir(fPath.c_str());
	}

	// Writes text as a file named leaf; answers its path or "" on failure.
	std::string Write(const std::string& leaf, const std::string& text)
	{
		if (fPath.empty() && !Create())
			return std::string();
		std::string path = fPath + "/" + std::to_string(fFiles.size()) + "-" + leaf;
		int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
		if (fd < 0)
			return std::string();
		fFiles.push_back(path);
		size_t done = 0;
		while (done < text.size()) {
			ssize_t wrote = write(fd, text.data() + done, text.size() - done);
			if (wrote < 0 && errno == EINTR)
				continue;
			if (wrote <= 0) {
				close(fd);
				return std::string();
			}
			done += (size_t)wrote;
		}
		return close(fd) == 0 ? path : std::string();
	}

private:
	bool Create()
	{
		const char* tmp = getenv("TMPDIR");
		std::string pattern =
		    std::string(tmp != NULL && tmp[0] == '/' ? tmp : "/tmp") + "/bemake-XXXXXX";
		std::vector<char> buffer(pattern.begin(), pattern.end());
		buffer.push_back('\0');
		if (mkdtemp(buffer.data()) == NULL)
			return false;
		fPath = buffer.data();
		return true;
	}

	std::string fPath;
	std::vector<std::string> fFiles;
};

std::string leaf(const std::string& path)
{
	size_t slash = path.rfind('/');
	return slash == std::string::npos ? path : path.substr(slash + 1);
}

pid_t gChild = -1;

void forward_signal(int signal)
{
	if (gChild > 0)
		kill(gChild, signal);
}

int run(const std::vector<std::string>& args)
{
	std::vector<char*> argv;
	for (const std::string& arg : args)
		argv.push_back(const_cast<char*>(arg.c_str()));
	argv.push_back(NULL);

	struct sigaction forward = {};
	forward.sa_handler = forward_signal;
	sigemptyset(&forward.sa_mask);
	for (int signal : {SIGTERM, SIGHUP, SIGINT, SIGQUIT})
		sigaction(signal, &forward, NULL);

	posix_spawnattr_t attributes;
	posix_spawnattr_init(&attributes);
	sigset_t defaults;
	sigemptyset(&defaults);
	for (int signal : {SIGTERM, SIGHUP, SIGINT, SIGQUIT})
		sigaddset(&defaults, signal);
	posix_spawnattr_setsigdefault(&attributes, &defaults);
	posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
	int error = posix_spawnp(&gChild, argv[0], NULL, &attributes, argv.data(), environ);
	posix_spawnattr_destroy(&attributes);
	if (error != 0) {
		fprintf(stderr, "%s: cannot run %s: %s\n", kProgram, argv[0], strerror(error));
		return 127;
	}
	int status = 0;
	while (waitpid(gChild, &status, 0) < 0) {
		if (errno != EINTR) {
			fprintf(stderr, "%s: cannot wait for %s: %s\n", kProgram, argv[0], strerror(errno));
			return 1;
		}
	}
	if (WIFEXITED(status))
		return WEXITSTATUS(status);
	return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : 1;
}

std::string self_path(const char* argv0)
{
	char self[PATH_MAX];
	ssize_t length = readlink("/proc/self/exe", self, sizeof(self) - 1);
	if (length <= 0)
		return argv0;
	self[length] = '\0';
	return self;
}

} // namespace

int main(int argc, char** argv)
{
	BPath sdk;
	if (find_directory(B_SYSTEM_DEVELOP_DIRECTORY, &sdk) != B_OK) {
		fprintf(stderr, "%s: cannot find the SDK (its etc/makefile-engine) beside this program\n",
		        kProgram);
		return 2;
	}

	char cwd[PATH_MAX];
	if (getcwd(cwd, sizeof(cwd)) == NULL) {
		fprintf(stderr, "%s: cannot read the current folder: %s\n", kProgram, strerror(errno));
		return 2;
	}
	Arguments arguments;
	arguments.folder = cwd;
	if (!parse_arguments(argc, argv, arguments)) {
		fprintf(stderr, "%s: an option lacks its value\n", kProgram);
		return 2;
	}

	std::string sdkPath = sdk.Path();
	const char* path = getenv("PATH");
	std::string searchPath = sdkPath + "/bin" + (path != NULL && path[0] != '\0' ? ":" : "") +
	                         (path != NULL ? path : "");
	setenv("PATH", searchPath.c_str(), 1);
	const char* buildHome = getenv("BUILDHOME");
	if (buildHome == NULL || buildHome[0] == '\0' || strncmp(buildHome, "/boot/", 6) == 0)
		setenv("BUILDHOME", sdkPath.c_str(), 1);

	// Without -f, make's own choice stays unless its makefile needs a copy.
	bool named = !arguments.makefiles.empty();
	std::vector<std::string> makefiles = arguments.makefiles;
	if (!named) {
		std::string found = default_makefile(arguments.folder);
		if (!found.empty())
			makefiles.push_back(found);
	}

	ScratchFolder scratch;
	std::vector<std::string> command = {"make", "MAKE=" + self_path(argv[0])};
	for (const std::string& makefile : makefiles) {
		std::string file = joined(arguments.folder, makefile);
		std::string text, rewritten;
		if (read_whole_file(file, text) && rewrite_platform_paths(text, rewritten)) {
			file = scratch.Write(leaf(makefile), rewritten);
			if (file.empty()) {
				fprintf(stderr, "%s: cannot write a copy of %s: %s\n", kProgram, makefile.c_str(),
				        strerror(errno));
				return 2;
			}
		} else if (named) {
			// make reads it as it is (and reports it when it cannot).
			file = makefile;
		} else {
			continue;
		}
		command.push_back("-f");
		command.push_back(file);
	}
	command.insert(command.end(), arguments.passed.begin(), arguments.passed.end());
	return run(command);
}
