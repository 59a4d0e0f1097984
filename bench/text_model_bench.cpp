// The text model: typing at a cursor, locating a cursor, searching, undoing,
// and loading and saving files, the last against vim doing the same work.
#include "bench/BenchCorpus.h"
#include "core/Buff.h"
#include "core/ntree.h"

#include <Entry.h>
#include <Message.h>
#include <OS.h>

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

const char kLoadVariable[] = "VORN_BENCH_LOAD";
const char kSaveVariable[] = "VORN_BENCH_SAVE";

// Registered first, so that the benchmark process is still small when it
// starts the runs (a started process counts its parent's memory until exec):
// in a process started to open (and save) a file, that is all it does.
struct LoadSaveChild {
	LoadSaveChild()
	{
		const char* load = getenv(kLoadVariable);
		const char* save = getenv(kSaveVariable);
		const char* path = load != NULL && load[0] != '\0' ? load : save;
		if (path == NULL || path[0] == '\0')
			return;
		Buff* buff = new Buff;
		entry_ref ref;
		if (get_ref_for_path(path, &ref) != B_OK || !buff->GetFromEnt(&ref))
			_exit(2);
		if (path == save)
			buff->PutToEnt();
		_exit(buff->modified == 0 ? 0 : 2);
	}
} sLoadSaveChild;

struct Corpus {
	explicit Corpus(size_t megabytes)
	{
		if (mkdtemp(folder) == NULL)
			return;
		path = std::string(folder) + "/file.cpp";
		std::string text = bench::CppCorpus(megabytes << 20);
		FILE* file = fopen(path.c_str(), "wb");
		fwrite(text.data(), 1, text.size(), file);
		fclose(file);
	}
	~Corpus() { std::filesystem::remove_all(folder); }
	char folder[32] = "/tmp/vorn-bench-XXXXXX";
	std::string path;
};

// Opens (and with save, writes back) a C++ file, against vim -u NONE -es
// doing the same, in alternating runs; medians of both and their ratios.
void LoadAgainstVim(benchmark::State& state, bool save)
{
	Corpus corpus(state.range(0));
	std::vector<double> ours, vim, oursMB, vimMB;
	bool failed = false;
	for (auto _ : state) {
		std::string variable =
		    std::string(save ? kSaveVariable : kLoadVariable) + "=" + corpus.path;
		bench::Run run = bench::Spawn({"/proc/self/exe"}, {variable});
		bench::Run peer = bench::Spawn(
		    {"/usr/bin/vim", "-u", "NONE", "-es", "-c", save ? "wq" : "q!", corpus.path}, {});
		failed = failed || run.seconds < 0 || peer.seconds < 0;
		ours.push_back(run.seconds);
		vim.push_back(peer.seconds);
		oursMB.push_back(run.megabytes);
		vimMB.push_back(peer.megabytes);
		state.SetIterationTime(run.seconds);
	}
	if (failed) {
		state.SkipWithError("a run failed (is vim installed?)");
		return;
	}
	state.counters["ours_s"] = bench::Median(ours);
	state.counters["vim_s"] = bench::Median(vim);
	state.counters["time_ratio"] = bench::Median(ours) / bench::Median(vim);
	state.counters["ours_MiB"] = bench::Median(oursMB);
	state.counters["vim_MiB"] = bench::Median(vimMB);
	state.counters["memory_ratio"] = bench::Median(oursMB) / bench::Median(vimMB);
}

void BM_OpenAgainstVim(benchmark::State& state)
{
	LoadAgainstVim(state, false);
}
BENCHMARK(BM_OpenAgainstVim)
    ->Arg(100)
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_OpenAndSaveAgainstVim(benchmark::State& state)
{
	LoadAgainstVim(state, true);
}
BENCHMARK(BM_OpenAndSaveAgainstVim)
    ->Arg(1)
    ->Arg(10)
    ->Arg(100)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Documents are built once and kept: building the large ones takes seconds.
// A typed document is built by inserting the text at the load cursor, a
// loaded one is read from a file as the program opens files.
Buff* Document(size_t size, bool loaded = false)
{
	static std::map<std::pair<size_t, bool>, Buff*> documents;
	Buff*& buff = documents[{size, loaded}];
	if (buff == NULL) {
		buff = new Buff;
		std::string text = bench::CppCorpus(size);
		if (loaded) {
			char folder[] = "/tmp/vorn-bench-XXXXXX";
			if (mkdtemp(folder) == NULL)
				return buff;
			std::string path = std::string(folder) + "/file.cpp";
			FILE* file = fopen(path.c_str(), "wb");
			fwrite(text.data(), 1, text.size(), file);
			fclose(file);
			entry_ref ref;
			if (get_ref_for_path(path.c_str(), &ref) == B_OK)
				buff->GetFromEnt(&ref);
			std::filesystem::remove_all(folder);
		} else {
			buff->recording = 0;
			buff->AddChar(LOAD_CURSOR, text.data(), text.size(), 0);
			buff->recording = 1;
		}
		buff->MoveTo(DEFAULT_CURSOR, buff->Size() / 2);
	}
	return buff;
}

void BM_TypeAtCursor(benchmark::State& state)
{
	Buff* buff = Document(state.range(0) << 20);
	buff->recording = 0;
	for (auto _ : state)
		buff->AddChar(DEFAULT_CURSOR, "x", 1, 0);
	buff->recording = 1;
	state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TypeAtCursor)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

// One character typed and removed again at the caret of a 100 MB document,
// typed (0) or loaded (1), in a new place of the text every 4096 rounds.
void BM_TypeAndRemoveAtCursor(benchmark::State& state)
{
	Buff* buff = Document(100 << 20, state.range(0) != 0);
	buff->recording = 0;
	long round = 0;
	for (auto _ : state) {
		if (++round % 4096 == 0)
			buff->MoveTo(DEFAULT_CURSOR, (round * 7919) % (buff->Size() - 2) + 1);
		long p = buff->Pos(DEFAULT_CURSOR);
		buff->AddChar(DEFAULT_CURSOR, "x", 1, 0);
		buff->Remove(p, p + 1);
	}
	buff->recording = 1;
	state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TypeAndRemoveAtCursor)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_CursorPlace(benchmark::State& state)
{
	Buff* buff = Document(state.range(0) << 20);
	for (auto _ : state)
		benchmark::DoNotOptimize(buff->Pos(DEFAULT_CURSOR));
}
BENCHMARK(BM_CursorPlace)->Arg(1)->Arg(100);

void BM_MoveDownALine(benchmark::State& state)
{
	Buff* buff = Document(state.range(0) << 20);
	for (auto _ : state) {
		buff->MoveBy(DEFAULT_CURSOR, 0, 1);
		buff->MoveBy(DEFAULT_CURSOR, 0, -1);
	}
}
BENCHMARK(BM_MoveDownALine)->Arg(100);

// One forward search for a text that is not there: the whole document is
// scanned, in a typed (0) and a loaded (1) document. Peers: memmem over the
// same bytes in one block, and grep -F (and -i, since the document's search
// ignores case) over the same file.
void BM_FindForwardScan(benchmark::State& state)
{
	const char kPattern[] = "no such text";
	Buff* buff = Document(state.range(0) << 20, state.range(1) != 0);
	std::string flat(buff->Size(), '\0');
	buff->Fetch(flat.data(), buff->Size(), 0);
	Corpus corpus(0);
	{
		FILE* file = fopen(corpus.path.c_str(), "wb");
		fwrite(flat.data(), 1, flat.size(), file);
		fclose(file);
	}
	std::vector<double> ours, memmems, grep, grepi;
	for (auto _ : state) {
		bigtime_t start = system_time();
		BMessage find(FIND_FORWARD_MSG);
		find.AddString("Text", kPattern);
		buff->MessageReceived2(&find);
		ours.push_back((system_time() - start) / 1e6);
		state.SetIterationTime(ours.back());
		start = system_time();
		benchmark::DoNotOptimize(memmem(flat.data(), flat.size(), kPattern, strlen(kPattern)));
		memmems.push_back((system_time() - start) / 1e6);
		grep.push_back(
		    bench::Spawn({"/usr/bin/grep", "-c", "-F", kPattern, corpus.path}, {}).seconds);
		grepi.push_back(
		    bench::Spawn({"/usr/bin/grep", "-c", "-i", "-F", kPattern, corpus.path}, {}).seconds);
	}
	double size = buff->Size() / 1e9;
	state.counters["ours_GBps"] = size / bench::Median(ours);
	state.counters["memmem_GBps"] = size / bench::Median(memmems);
	state.counters["grepF_GBps"] = size / bench::Median(grep);
	state.counters["grepFi_GBps"] = size / bench::Median(grepi);
	state.counters["vs_memmem"] = bench::Median(memmems) / bench::Median(ours);
	state.counters["vs_grepF"] = bench::Median(grep) / bench::Median(ours);
	state.counters["vs_grepFi"] = bench::Median(grepi) / bench::Median(ours);
}
BENCHMARK(BM_FindForwardScan)
    ->Args({100, 0})
    ->Args({100, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(7);

void BM_UndoHistory(benchmark::State& state)
{
	for (auto _ : state) {
		state.PauseTiming();
		Buff* buff = new Buff;
		for (int i = 0; i < state.range(0); i++) {
			BMessage type(TYPE_TEXT_MSG);
			type.AddString("Text", i % 40 == 39 ? "\n" : "a");
			buff->MessageReceived2(&type);
		}
		state.ResumeTiming();
		for (int i = 0; i < state.range(0); i++) {
			BMessage undo(UNDO_MSG);
			buff->MessageReceived2(&undo);
		}
		state.PauseTiming();
		if (buff->Size() != 2)
			state.SkipWithError("the history was not undone");
		buff->Quit();
		state.ResumeTiming();
	}
}
BENCHMARK(BM_UndoHistory)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
