// The scanner's runs over a corpus of C++ and generated lines, against the
// output recorded in data/scanner_golden.txt: any change of a run, a colour or
// a token found from any offset of a line fails here.
#include "tests/syntax/ScannerCorpus.h"

#include <gtest/gtest.h>

namespace {

TEST(ScannerGoldenTest, RunsMatchTheRecordedOutput)
{
	ASSERT_TRUE(token_lists::Load());
	const std::vector<std::string> expected =
	    scanner_corpus::SplitLines(scanner_corpus::ReadCorpusFile("scanner_golden.txt"));
	const std::vector<scanner_corpus::Record> actual = scanner_corpus::ScannerRecords();
	ASSERT_EQ(actual.size(), expected.size());
	int failures = 0;
	for (size_t i = 0; i < actual.size() && failures < 20; i++) {
		if (actual[i].text == expected[i])
			continue;
		failures++;
		std::string lines;
		for (const std::string& line : actual[i].lines) {
			lines += "\n  [" + line + "] " + scanner_corpus::RunsOf(line.data(), line.size());
		}
		ADD_FAILURE() << "recorded: " << expected[i] << "\nnow:      " << actual[i].text << lines;
	}
}

} // namespace
