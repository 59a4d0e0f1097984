// While it lives, "grep" on PATH is a program that never answers.
#ifndef TESTS_SEARCH_HANGING_GREP_H
#define TESTS_SEARCH_HANGING_GREP_H

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

class HangingGrep {
public:
	explicit HangingGrep(const std::string& folder) : fPath(getenv("PATH"))
	{
		std::string bin = folder + "/bin";
		std::filesystem::create_directory(bin);
		// The exec matters: sleep takes over the shell's process, so a kill aimed at the started
		// program ends it whole and leaves no child holding its output open.
		std::ofstream(bin + "/grep") << "#!/bin/sh\nexec sleep 600\n";
		std::filesystem::permissions(bin + "/grep", std::filesystem::perms::owner_all);
		// The old folders stay behind the new one, so the script still finds sleep.
		setenv("PATH", (bin + ":" + fPath).c_str(), 1);
	}

	~HangingGrep() { setenv("PATH", fPath.c_str(), 1); }

private:
	std::string fPath;
};

#endif
