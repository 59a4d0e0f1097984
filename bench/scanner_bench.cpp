// Scanning and segmenting display lines of real C++ (the sources of this
// tree): one screen of 60 lines of 120 bytes, and a 1 MB file line by line,
// the latter next to a trivial tokenizer over the same lines.
#include "bench/BenchCorpus.h"
#include "syntax/LineScanner.h"
#include "syntax/Scanner.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The display lines of the tree's C++ sources, tabs shown as four spaces, in
// a fixed order, until at least size bytes are gathered.
std::vector<std::string> SourceLines(size_t size)
{
	std::vector<std::filesystem::path> files;
	for (const char* dir : {"syntax", "core", "platform"}) {
		const std::filesystem::path root = bench::SourceRoot() / dir;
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
			const std::string text = bench::ReadFile(file);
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
	bench::LoadTables();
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
	bench::LoadTables();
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

// The kinds of tokens of a plain C++ tokenizer.
enum { BLANK, IDENTIFIER, NUMBER, LITERAL, COMMENT, PUNCTUATION };

constexpr std::array<uint8, 256> MakeTokenKinds()
{
	std::array<uint8, 256> kinds{};
	for (int c = 0; c < 256; c++) {
		if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_')
			kinds[c] = IDENTIFIER;
		else if (c >= '0' && c <= '9')
			kinds[c] = NUMBER;
		else if (c == ' ' || c == '\t')
			kinds[c] = BLANK;
		else if (c == '"' || c == '\'')
			kinds[c] = LITERAL;
		else
			kinds[c] = PUNCTUATION;
	}
	return kinds;
}

constexpr std::array<uint8, 256> kTokenKinds = MakeTokenKinds();

// Identifiers, numbers, string and character literals with their escapes,
// line and block comments, single punctuation bytes and rows of blanks, each
// a token of its kind: what any tokenizer of C++ lines does, done simply.
int64_t TrivialTokens(const std::vector<std::string>& lines)
{
	int64_t tokens = 0;
	for (const std::string& line : lines) {
		const uchar* first = (const uchar*)line.data();
		const uchar* end = first + line.size();
		const uchar* p = first;
		while (p < end) {
			const uchar* start = p;
			uint8 kind = kTokenKinds[*p];
			switch (kind) {
				case BLANK:
					do
						p++;
					while (p < end && kTokenKinds[*p] == BLANK);
					break;
				case IDENTIFIER:
				case NUMBER:
					// A number takes its points, suffixes and exponent along.
					do
						p++;
					while (p < end && (kTokenKinds[*p] == IDENTIFIER || kTokenKinds[*p] == NUMBER ||
					                   (kind == NUMBER && *p == '.')));
					break;
				case LITERAL:
					for (p++; p < end && *p != *start; p++) {
						if (*p == '\\' && p + 1 < end)
							p++;
					}
					p = p < end ? p + 1 : end;
					break;
				default:
					if (*p == '/' && p + 1 < end && p[1] == '/') {
						kind = COMMENT;
						p = end;
					} else if (*p == '/' && p + 1 < end && p[1] == '*') {
						kind = COMMENT;
						for (p += 2; p + 1 < end && !(p[0] == '*' && p[1] == '/'); p++) {
						}
						p = p + 1 < end ? p + 2 : end;
					} else
						p++;
			}
			ColourRun run = {int32(start - first), int32(p - first), kind};
			benchmark::DoNotOptimize(run);
			tokens++;
		}
	}
	return tokens;
}

// Both over the same lines, in alternating rounds.
void BM_SegmentFileAgainstTokenizer(benchmark::State& state)
{
	bench::LoadTables();
	const std::vector<std::string> lines = SourceLines(4 << 20);
	int64_t bytes = 0;
	for (const std::string& line : lines)
		bytes += line.size() + 1;
	std::vector<double> ours, peer;
	for (auto _ : state) {
		bigtime_t start = system_time();
		benchmark::DoNotOptimize(SegmentLines(lines));
		ours.push_back((system_time() - start) / 1e6);
		state.SetIterationTime(ours.back());
		start = system_time();
		benchmark::DoNotOptimize(TrivialTokens(lines));
		peer.push_back((system_time() - start) / 1e6);
	}
	state.counters["ours_MBps"] = bytes / 1e6 / bench::Median(ours);
	state.counters["tokenizer_MBps"] = bytes / 1e6 / bench::Median(peer);
	state.counters["ratio"] = bench::Median(peer) / bench::Median(ours);
}
BENCHMARK(BM_SegmentFileAgainstTokenizer)
    ->UseManualTime()
    ->Iterations(15)
    ->Unit(benchmark::kMillisecond);

} // namespace
