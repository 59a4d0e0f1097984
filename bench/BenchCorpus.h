// Text for the benchmarks: the C++ sources of this tree, the keyword tables,
// the timing of peer programs and the medians and tails of samples.
#ifndef VORN_BENCH_BENCH_CORPUS_H
#define VORN_BENCH_BENCH_CORPUS_H

#include "syntax/Hash.h"

#include <OS.h>

#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace bench {

// The tree whose files make the corpus: VORN_BENCH_SOURCES when set (so that
// runs before and after a change read the same text), else this tree.
inline std::filesystem::path SourceRoot()
{
	const char* root = getenv("VORN_BENCH_SOURCES");
	return root != NULL && root[0] != '\0' ? root : VORN_SOURCE_DIR;
}

inline std::string ReadFile(const std::filesystem::path& path)
{
	std::ifstream in(path, std::ios::binary);
	return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The keyword tables of the program, loaded once as the program loads them.
inline void LoadTables()
{
	static std::string texts[3];
	static const bool loaded = [] {
		const char* names[3] = {"tokens_cpp.txt", "tokens_be.txt", "tokens_const.txt"};
		char* buffers[3];
		size_t sizes[3];
		for (int i = 0; i < 3; i++) {
			texts[i] = ReadFile(SourceRoot() / "resources" / names[i]);
			buffers[i] = texts[i].data();
			sizes[i] = texts[i].size();
		}
		return InitHashTableFrom(buffers, sizes);
	}();
	(void)loaded;
}

// The tree's C++ sources and headers, in a fixed order.
inline const std::vector<std::string>& SourceFiles()
{
	static const std::vector<std::string> texts = [] {
		std::vector<std::filesystem::path> files;
		for (const char* dir : {"syntax", "core", "editor", "platform"}) {
			const std::filesystem::path root = SourceRoot() / dir;
			std::error_code error;
			for (auto it = std::filesystem::recursive_directory_iterator(root, error);
			     !error && it != std::filesystem::recursive_directory_iterator();
			     it.increment(error)) {
				const std::string extension = it->path().extension().string();
				if (it->is_regular_file() && (extension == ".cpp" || extension == ".h"))
					files.push_back(it->path());
			}
		}
		std::sort(files.begin(), files.end());
		std::vector<std::string> result;
		for (const auto& file : files)
			result.push_back(ReadFile(file));
		return result;
	}();
	return texts;
}

// At least size bytes of real C++, the sources repeated as often as needed.
inline std::string CppCorpus(size_t size)
{
	std::string text;
	text.reserve(size + (1 << 16));
	while (text.size() < size) {
		for (const std::string& file : SourceFiles()) {
			text += file;
			if (text.size() >= size)
				break;
		}
	}
	return text;
}

struct Run {
	double seconds;
	double megabytes;
};

// Runs a program in a fresh process with the given environment: its wall
// time and peak memory; seconds is negative when it failed.
inline Run Spawn(const std::vector<std::string>& arguments, const std::vector<std::string>& env)
{
	std::vector<char*> argv, envp;
	for (const std::string& argument : arguments)
		argv.push_back(const_cast<char*>(argument.c_str()));
	argv.push_back(NULL);
	for (const std::string& variable : env)
		envp.push_back(const_cast<char*>(variable.c_str()));
	envp.push_back(NULL);
	bigtime_t start = system_time();
	pid_t pid;
	if (posix_spawn(&pid, argv[0], NULL, NULL, argv.data(), envp.data()) != 0)
		return {-1, 0};
	int status;
	struct rusage usage;
	wait4(pid, &status, 0, &usage);
	Run run = {(system_time() - start) / 1e6, usage.ru_maxrss / 1024.0};
	if (!WIFEXITED(status) || WEXITSTATUS(status) > 1)
		run.seconds = -1;
	return run;
}

// The median and 99th percentile of samples (which it sorts).
struct Spread {
	double median;
	double p99;
};

inline Spread SpreadOf(std::vector<double>& samples)
{
	if (samples.empty())
		return {0, 0};
	std::sort(samples.begin(), samples.end());
	return {samples[samples.size() / 2], samples[samples.size() * 99 / 100]};
}

inline double Median(std::vector<double> samples)
{
	return SpreadOf(samples).median;
}

} // namespace bench

#endif
