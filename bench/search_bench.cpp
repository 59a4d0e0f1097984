// Tresk over a tree of 10 000 files (100 folders of 100, searched one level
// down) against `grep -rn` on the same tree: the time until the last row is
// in the window's list, and until grep's last line is read.
#include "bench/BenchCorpus.h"
#include "project/Process.h"
#include "search/SearchCodes.h"
#include "search/ResultsText.h"
#include "search/goutputview.h"
#include "search/gqueryview.h"
#include "search/grepwindow.h"

#include "platform/display/headless/TestSupport.h"

#include <CheckBox.h>
#include <TextControl.h>
#include <TextView.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

// 100 folders of 100 files of 40 lines; every tenth file holds three matches.
std::string MakeTree()
{
	// mkdtemp writes the final name over the X's, so this has to be a writable array and not a
	// pointer to a literal.
	char pattern[] = "/tmp/vorn-search-benchXXXXXX";
	std::string root = mkdtemp(pattern);
	std::filesystem::create_directory(root + "/Vorn");
	// Set for the whole process before the window is created. Programs that follow the XDG
	// convention then look for their settings under the temporary folder, which goes away with the
	// tree.
	setenv("XDG_CONFIG_HOME", root.c_str(), 1);
	std::string tree = root + "/tree";
	for (int folder = 0; folder < 100; folder++) {
		std::string dir = tree + "/dir" + std::to_string(folder);
		std::filesystem::create_directories(dir);
		for (int file = 0; file < 100; file++) {
			std::ofstream out(dir + "/file" + std::to_string(file) + ".cpp");
			for (int line = 0; line < 40; line++) {
				if (file % 10 == 0 && line % 13 == 5)
					out << "\tneedle(" << line << ");\n";
				else
					out << "\tint value" << line << " = compute(" << line << ", other);\n";
			}
		}
	}
	return root;
}

void BM_TreskAgainstGrep(benchmark::State& state)
{
	kit::test::UseHeadless();
	std::string root = MakeTree();
	std::string tree = root + "/tree";
	grepwindow* window = new grepwindow(tree.c_str());
	window->Show();
	kit::test::Sync(window);
	// The window's own thread is already running after Show, so its views may be changed only
	// under its lock.
	window->Lock();
	window->QueryView()->query->SetText("needle");
	window->QueryView()->subfolders->SetValue(B_CONTROL_ON);
	window->Unlock();

	std::vector<double> ours, peer;
	int32 matches = 0, grepLines = 0;
	for (auto _ : state) {
		bigtime_t start = system_time();
		window->PostMessage(GREP_SEARCH_MSG);
		for (bool searching = true; searching;) {
			// Sleeping outside the lock lets the window's thread go on working. The poll adds up
			// to about a millisecond to the measured time.
			snooze(1000);
			window->Lock();
			searching = window->IsSearching();
			matches = window->Matches();
			window->Unlock();
		}
		kit::test::Sync(window);
		ours.push_back((system_time() - start) / 1e6);
		// Only the window's search counts as iteration time; grep's time reaches the report
		// through the counters alone.
		state.SetIterationTime(ours.back());

		start = system_time();
		std::string output;
		// "--" ends the options, so the path is taken as a path. The output is collected in a
		// string, so reading it is part of grep's time.
		RunProcess({"grep", "-rn", "-e", "needle", "--", tree}, {}, &output);
		peer.push_back((system_time() - start) / 1e6);
		grepLines = (int32)std::count(output.begin(), output.end(), '\n');
	}
	window->Lock();
	// Read before Quit, which needs the lock held and destroys the window along with its views.
	int32 length = window->OutputView()->text->TextLength();
	window->Quit();
	std::filesystem::remove_all(root);

	state.counters["files"] = 10000;
	state.counters["matches"] = matches;
	state.counters["grep_lines"] = grepLines;
	state.counters["listed_bytes"] = length;
	state.counters["tresk_s"] = bench::Median(ours);
	state.counters["grep_rn_s"] = bench::Median(peer);
	// Above 1 the window is slower: 0.2 s against 0.1 s gives 2.
	state.counters["ratio"] = bench::Median(ours) / bench::Median(peer);
}
BENCHMARK(BM_TreskAgainstGrep)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace
