// Scanning and segmenting display lines of real C++ (the sources of this
// tree): one screen of 60 lines of 120 bytes, and a 1 MB file line by line.
#include "syntax/Hash.h"
#include "syntax/LineScanner.h"
#include "syntax/Scanner.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::string ReadFile(const std::filesystem::path& path)
{
	std::ifstream in(path, std::ios::binary);
	return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void LoadTables()
{
	static std::string texts[3];
	static const bool loaded = [] {
		const char* names[3] = {"tokens_cpp.txt", "tokens_be.txt", "tokens_const.txt"};
		char* buffers[3];
		size_t sizes[3];
		for (int i = 0; i < 3; i++) {
			texts[i] = ReadFile(std::filesystem::path(VORN_SOURCE_DIR) / "resources" / names[i]);
			buffers[i] = texts[i].data();
			sizes[i] = texts[i].size();
		}
		return InitHashTableFrom(buffers, sizes);
	}();
	(void)loaded;
}

// The display lines of the tree's C++ sources, tabs shown as four spaces, in
// a fixed order, until at least size bytes are gathered.
std::vector<std::string> SourceLines(size_t size)
{
	std::vector<std::filesystem::path> files;
	for (const char* dir : {"syntax", "core", "platform"}) {
		const std::filesystem::path root = std::filesystem::path(VORN_SOURCE_DIR) / dir;
		std::error_code error;
		for (auto it = std::filesystem::recursive_directory_iterator(root, error);
		     !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
			const std::string extension = it->path().extension().string();
			if (it->is_regular_file() && (extension == ".cpp" || extension == ".h"))
				files.push_back(it->path());
		}
	}
	std::sort(files.begin(), files.end());
	std::vector<std::string> lines;
	size_t total = 0;
	while (total < size && !files.empty()) {
		for (const auto& file : files) {
			const std::string text = ReadFile(file);
			std::string line;
			for (char c : text) {
				if (c == '\n') {
					total += line.size() + 1;
					lines.push_back(line);
					line.clear();
				} else if (c == '\t')
					line += "    ";
				else
					line += c;
			}
			if (total >= size)
				break;
		}
	}
	return lines;
}

// Sixty lines of exactly 120 bytes, made of consecutive source lines.
std::vector<std::string> Screen()
{
	const std::vector<std::string> source = SourceLines(64 * 1024);
	std::vector<std::string> screen;
	std::string line;
	for (const std::string& part : source) {
		if (part.empty())
			continue;
		line += line.empty() ? part : " " + part;
		while (line.size() >= 120 && screen.size() < 60) {
			screen.push_back(line.substr(0, 120));
			line.erase(0, 120);
		}
		if (screen.size() == 60)
			break;
	}
	return screen;
}

int64_t SegmentLines(const std::vector<std::string>& lines)
{
	int64_t runs = 0;
	for (const std::string& line : lines) {
		LineScanner scanner(line.data(), line.size());
		ColourRun run;
		while (scanner.Next(&run)) {
			benchmark::DoNotOptimize(run);
			runs++;
		}
	}
	return runs;
}

void BM_SegmentScreen(benchmark::State& state)
{
	LoadTables();
	const std::vector<std::string> screen = Screen();
	int64_t bytes = 0;
	for (const std::string& line : screen)
		bytes += line.size();
	int64_t runs = 0;
	for (auto _ : state)
		runs = SegmentLines(screen);
	state.SetBytesProcessed(state.iterations() * bytes);
	state.counters["lines"] = screen.size();
	state.counters["runs"] = runs;
}
BENCHMARK(BM_SegmentScreen);

void BM_SegmentFile(benchmark::State& state)
{
	LoadTables();
	const std::vector<std::string> lines = SourceLines(1 << 20);
	int64_t bytes = 0;
	for (const std::string& line : lines)
		bytes += line.size() + 1;
	int64_t runs = 0;
	for (auto _ : state)
		runs = SegmentLines(lines);
	state.SetBytesProcessed(state.iterations() * bytes);
	state.counters["lines"] = lines.size();
	state.counters["runs"] = runs;
}
BENCHMARK(BM_SegmentFile)->Unit(benchmark::kMillisecond);

} // namespace
