// Runs a fuzz target without libFuzzer: every file of the corpus folders named
// on the command line, then a fixed number of pseudo-random inputs, some of them
// corpus files with bytes flipped, cut short or extended.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

// Corpus files are loaded into memory once, replayed unchanged, and then used as seeds that are
// copied before being edited, so later runs still start from the original bytes. The target's
// return value is ignored: a failing input shows itself by ending the process, as abort() does.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

std::vector<std::vector<uint8_t>> ReadCorpus(int argc, char** argv)
{
	std::vector<std::vector<uint8_t>> corpus;
	for (int i = 1; i < argc; i++) {
		std::error_code error;
		// The error_code overload returns false for a missing path instead of throwing, so such
		// arguments are skipped like plain files.
		if (!std::filesystem::is_directory(argv[i], error))
			continue;
		for (const auto& entry : std::filesystem::directory_iterator(argv[i])) {
			if (!entry.is_regular_file())
				continue;
			std::ifstream in(entry.path(), std::ios::binary);
			corpus.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
		}
	}
	return corpus;
}

}  // namespace

int main(int argc, char** argv)
{
	std::vector<std::vector<uint8_t>> corpus = ReadCorpus(argc, argv);
	for (const auto& input : corpus)
		LLVMFuzzerTestOneInput(input.data(), input.size());

	const char* runsText = getenv("FUZZ_RUNS");
	const long runs = runsText != nullptr ? atol(runsText) : 20000;
	// The fixed seed repeats the same draws, so a failing run recurs while the corpus and its
	// order stay the same.
	std::mt19937_64 random(0x566f726e);
	for (long run = 0; run < runs; run++) {
		std::vector<uint8_t> input;
		if (!corpus.empty() && run % 2 == 0) {
			input = corpus[random() % corpus.size()];
			const int edits = 1 + random() % 8;
			for (int e = 0; e < edits; e++) {
				switch (random() % 4) {
					case 0:
						// An earlier cut may have emptied the input, and the modulo would then
						// divide by zero.
						if (!input.empty())
							input[random() % input.size()] ^= uint8_t(1u << (random() % 8));
						break;
					case 1:
						// Always shortens: 10 bytes become 0 to 9.
						if (!input.empty())
							input.resize(random() % input.size());
						break;
					case 2:
						input.push_back(uint8_t(random()));
						break;
					case 3:
						if (!input.empty())
							input[random() % input.size()] = uint8_t(random());
						break;
				}
			}
		} else {
			input.resize(random() % 512);
			for (auto& byte : input)
				byte = uint8_t(random());
		}
		LLVMFuzzerTestOneInput(input.data(), input.size());
	}
	printf("%zu corpus inputs and %ld generated inputs ran\n", corpus.size(), runs);
	return 0;
}
