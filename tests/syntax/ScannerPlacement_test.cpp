// The runs of a line do not depend on where its bytes lie in memory, on the
// bytes around it, or on the width of the loads that classify them: lines of
// the corpus at every offset from a 64-byte boundary, between bytes of each
// class, cut from the start and from offsets inside; and a line that ends
// right before a page that cannot be read is read only up to its end.
#include "tests/syntax/ScannerCorpus.h"

#include <gtest/gtest.h>

#include <string.h>
#include <sys/mman.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

using Cut = int32 (*)(const char*, int32, int32, ColourRun*, int32);

std::string Runs(Cut cut, const char* text, int32 length, int32 from)
{
	std::vector<ColourRun> runs(length + 2);
	const int32 count = cut(text, length, from, runs.data(), runs.size());
	std::string out;
	for (int32 i = 0; i < count; i++) {
		out += std::to_string(runs[i].start) + "-" + std::to_string(runs[i].end) + ":" +
		       std::to_string(runs[i].colour) + " ";
	}
	return out;
}

std::vector<std::string> Lines()
{
	std::vector<std::string> lines =
	    scanner_corpus::SplitLines(scanner_corpus::ReadCorpusFile("scanner_corpus.txt"));
	const std::vector<std::string> mixed = scanner_corpus::MixedLines(1200);
	lines.insert(lines.end(), mixed.begin(), mixed.end());
	// Lines long enough to take several blocks, words and strings across
	// their edges.
	for (size_t i = 0; i + 4 < mixed.size(); i += 40)
		lines.push_back(mixed[i] + mixed[i + 1] + mixed[i + 2] + mixed[i + 3] + mixed[i + 4]);
	lines.push_back(std::string(150, 'w') + " x");
	lines.push_back(std::string(130, '=') + "y");
	return lines;
}

TEST(ScannerPlacementTest, RunsDoNotDependOnAddressNeighboursOrLoadWidth)
{
	ASSERT_TRUE(token_lists::Load());
	const std::vector<std::string> lines = Lines();
	size_t longest = 0;
	for (const std::string& line : lines)
		longest = std::max(longest, line.size());
	std::vector<char> memory(longest + 4 * 64);
	char* const boundary = (char*)(((uintptr_t)memory.data() + 63) & ~uintptr_t(63));
	int failures = 0;
	for (const std::string& line : lines) {
		const int32 length = line.size();
		std::vector<int32> froms = {0};
		for (int32 from = 1; from < length; from += 1 + length / 5)
			froms.push_back(from);
		std::vector<std::string> expected;
		for (int32 from : froms)
			expected.push_back(Runs(CutRuns, line.data(), length, from));
		for (int32 offset = 0; offset < 64 && failures < 10; offset++) {
			for (char neighbour : {'a', '/', '"', '\0', ' '}) {
				memset(memory.data(), neighbour, memory.size());
				char* text = boundary + 64 + offset;
				memcpy(text, line.data(), length);
				for (size_t k = 0; k < froms.size(); k++) {
					for (Cut cut : {CutRuns, CutRunsNarrow}) {
						const std::string runs = Runs(cut, text, length, froms[k]);
						if (runs == expected[k])
							continue;
						failures++;
						ADD_FAILURE() << "[" << line << "] from " << froms[k] << " at offset "
						              << offset << " between '" << neighbour << "' bytes, "
						              << (cut == CutRuns ? "wide" : "narrow") << ":\n  " << runs
						              << "\nnot\n  " << expected[k];
					}
				}
			}
		}
	}
}

TEST(ScannerPlacementTest, LineEndingBeforeAnUnreadablePageIsReadOnlyToItsEnd)
{
	ASSERT_TRUE(token_lists::Load());
	const long page = sysconf(_SC_PAGESIZE);
	char* const pages =
	    (char*)mmap(NULL, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
	ASSERT_NE(pages, MAP_FAILED);
	ASSERT_EQ(mprotect(pages + page, page, PROT_NONE), 0);
	char* const boundary = pages + page;
	for (const std::string& line : Lines()) {
		const int32 length = line.size();
		if (length >= page)
			continue;
		const std::string expected = Runs(CutRuns, line.data(), length, 0);
		// The end of the line from 0 to 95 bytes before the page boundary.
		for (int32 gap = 0; gap < 96 && gap + length <= page; gap++) {
			char* text = boundary - gap - length;
			memcpy(text, line.data(), length);
			for (Cut cut : {CutRuns, CutRunsNarrow})
				ASSERT_EQ(Runs(cut, text, length, 0), expected) << "[" << line << "] gap " << gap;
		}
	}
	munmap(pages, 2 * page);
}

} // namespace
