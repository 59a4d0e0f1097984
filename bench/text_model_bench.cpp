// The text model: typing at a cursor, locating a cursor, searching, undoing,
// and loading and saving files, the last against vim doing the same work.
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

// C++-like text of about the given size.
std::string SourceText(size_t size)
{
	static const char* kWords[] = {"int",         "return", "for",   "while", "if",
	                               "std::string", "value",  "count", "(",     ")",
	                               "{",           "}",      ";",     "=",     "+",
	                               "0",           "1",      "x",     "name",  "BMessage*"};
	std::mt19937 random(42);
	std::string text;
	text.reserve(size + 200);
	while (text.size() < size) {
		text.append(random() % 4, '\t');
		int words = 2 + random() % 9;
		for (int i = 0; i < words; i++) {
			text += kWords[random() % 20];
			text += i + 1 < words ? " " : "\n";
		}
	}
	return text;
}

// Registered first, so that the benchmark process is still small when it
// starts the runs (a started process counts its parent's memory until exec).
struct Run {
	double seconds;
	double megabytes;
};

const char kLoadSaveVariable[] = "VORN_BENCH_LOAD_SAVE";

// Runs a program in a fresh process: its wall time and peak memory.
Run Spawn(const char* program, const std::vector<std::string>& arguments, const char* file)
{
	std::vector<char*> argv;
	for (const std::string& argument : arguments)
		argv.push_back(const_cast<char*>(argument.c_str()));
	argv.push_back(NULL);
	std::string variable = std::string(kLoadSaveVariable) + "=" + file;
	char* envp[] = {const_cast<char*>(variable.c_str()), NULL};
	// vim gets an empty variable and no other environment.
	bigtime_t start = system_time();
	pid_t pid;
	if (posix_spawn(&pid, program, NULL, NULL, argv.data(), envp) != 0)
		return {-1, 0};
	int status;
	struct rusage usage;
	wait4(pid, &status, 0, &usage);
	Run run = {(system_time() - start) / 1e6, usage.ru_maxrss / 1024.0};
	if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
		run.seconds = -1;
	return run;
}

// In the process started for a load and save, that is all it does.
struct LoadSaveChild {
	LoadSaveChild()
	{
		const char* path = getenv(kLoadSaveVariable);
		if (path == NULL || path[0] == '\0')
			return;
		Buff* buff = new Buff;
		entry_ref ref;
		if (get_ref_for_path(path, &ref) != B_OK || !buff->GetFromEnt(&ref))
			_exit(1);
		buff->PutToEnt();
		_exit(buff->modified == 0 ? 0 : 1);
	}
} sLoadSaveChild;

// Opens and writes back a C++ file; vim -u NONE -es does the same.
void BM_LoadSaveAgainstVim(benchmark::State& state)
{
	char folder[] = "/tmp/vorn-bench-XXXXXX";
	if (mkdtemp(folder) == NULL) {
		state.SkipWithError("no temporary folder");
		return;
	}
	std::string path = std::string(folder) + "/file.cpp";
	{
		std::string text = SourceText(state.range(0) << 20);
		FILE* file = fopen(path.c_str(), "wb");
		fwrite(text.data(), 1, text.size(), file);
		fclose(file);
	}
	Run ours = {}, vim = {};
	for (auto _ : state) {
		ours = Spawn("/proc/self/exe", {"text_model_bench"}, path.c_str());
		vim = Spawn("/usr/bin/vim", {"vim", "-u", "NONE", "-es", "-c", "wq", path}, "");
	}
	std::filesystem::remove_all(folder);
	if (ours.seconds < 0 || vim.seconds < 0) {
		state.SkipWithError("a run failed (is vim installed?)");
		return;
	}
	state.counters["ours_s"] = ours.seconds;
	state.counters["vim_s"] = vim.seconds;
	state.counters["time_ratio"] = ours.seconds / vim.seconds;
	state.counters["ours_MB"] = ours.megabytes;
	state.counters["vim_MB"] = vim.megabytes;
	state.counters["memory_ratio"] = ours.megabytes / vim.megabytes;
}
BENCHMARK(BM_LoadSaveAgainstVim)
    ->Arg(1)
    ->Arg(10)
    ->Arg(100)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// Documents are built once and kept: building the large ones takes seconds.
Buff* Document(size_t size)
{
	static std::map<size_t, Buff*> documents;
	Buff*& buff = documents[size];
	if (buff == NULL) {
		buff = new Buff;
		std::string text = SourceText(size);
		buff->recording = 0;
		buff->AddChar(LOAD_CURSOR, text.data(), text.size(), 0);
		buff->recording = 1;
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
// scanned.
void BM_FindForwardScan(benchmark::State& state)
{
	Buff* buff = Document(state.range(0) << 20);
	for (auto _ : state) {
		BMessage find(FIND_FORWARD_MSG);
		find.AddString("Text", "no such text");
		buff->MessageReceived2(&find);
	}
	state.SetBytesProcessed(state.iterations() * buff->Size());
}
BENCHMARK(BM_FindForwardScan)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(3);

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
