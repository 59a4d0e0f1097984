// The whole program on a private Xvfb server: from start to the first painted
// window, and opening a 100 MB file to its first painted text against vim -u
// NONE showing the same file in a terminal, with the resident memory of both
// once idle.
#include "tests/e2e/XvfbSession.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

const char kBinary[] = VORN_BINARY_DIR "/vorn";

// Takes a copy, so sorting leaves the caller's order alone. Seven values give the fourth smallest,
// an even count gives the upper of the two middle ones, and none gives 0.
double Median(std::vector<double> values)
{
	std::sort(values.begin(), values.end());
	return values.empty() ? 0 : values[values.size() / 2];
}

std::string Folder()
{
	// The static initialiser runs once, so later calls return the same path without touching the
	// disk.
	static std::string folder = [] {
		std::string path = e2e::SharedSession().Folder() + "/bench";
		std::filesystem::create_directories(path + "/config");
		return path;
	}();
	return folder;
}

pid_t StartVorn(const std::vector<std::string>& arguments)
{
	pid_t pid = fork();
	if (pid == 0) {
		// Set after the fork, so only the child sees the changed environment and the benchmark
		// process keeps its own.
		setenv("HOME", Folder().c_str(), 1);
		setenv("XDG_CONFIG_HOME", (Folder() + "/config").c_str(), 1);
		int null = open("/dev/null", O_WRONLY);
		dup2(null, 1);
		dup2(null, 2);
		// argv only borrows the strings' memory. They live until execv replaces the process, and
		// the closing null pointer marks the end of the list for it.
		std::vector<char*> argv = {const_cast<char*>(kBinary)};
		for (const std::string& argument : arguments)
			argv.push_back(const_cast<char*>(argument.c_str()));
		argv.push_back(nullptr);
		execv(kBinary, argv.data());
		// Reached only if execv fails. _exit skips the exit handlers and stdio buffers inherited
		// from the benchmark process, which exit would run and flush a second time.
		_exit(127);
	}
	return pid;
}

void Stop(pid_t pid)
{
	// After a failed fork pid is -1, and kill would take that as every process it may signal; 0
	// would mean the own process group.
	if (pid <= 0)
		return;
	kill(pid, SIGKILL);
	int status;
	// Reaps the child, which would otherwise stay behind as a zombie.
	waitpid(pid, &status, 0);
}

double MegabytesResident(pid_t pid)
{
	std::ifstream status("/proc/" + std::to_string(pid) + "/status");
	for (std::string line; std::getline(status, line);) {
		// The kernel gives this value in kB; atof skips the blanks before the number and stops at
		// the unit. 204800 kB becomes 200. With no such line the result is 0.
		if (line.compare(0, 6, "VmRSS:") == 0)
			return atof(line.c_str() + 6) / 1024.0;
	}
	return 0;
}

// The screen pixels that show the first paint: the menu bar and the status
// bar of a window at the default frame, or dark text at the editor's start.
class Screen {
public:
	// The session sets DISPLAY for this process.
	Screen() : fDisplay(e2e::SharedSession().Ok() ? XOpenDisplay(nullptr) : nullptr) {}
	~Screen()
	{
		if (fDisplay != nullptr)
			XCloseDisplay(fDisplay);
	}

	bool Ok() const { return fDisplay != nullptr; }

	// Black is the bare root window.
	void Clear()
	{
		// Needed before each timed start: pixels left from the previous window could otherwise
		// pass for a new paint. XSync waits until the server has carried out the clearing.
		XSetWindowBackground(fDisplay, DefaultRootWindow(fDisplay),
		                     BlackPixel(fDisplay, DefaultScreen(fDisplay)));
		XClearWindow(fDisplay, DefaultRootWindow(fDisplay));
		XSync(fDisplay, False);
	}

	// Samples the points (500, 108) and (500, 490). Both must differ from black, so a window
	// painted only at the top does not count yet.
	bool WindowPainted() { return Lit(100 + 400, 100 + 8) && Lit(100 + 400, 100 + 390); }

	bool TextPainted()
	{
		// Covers 120 x 14 = 1680 pixels. The cleared root fails for lack of white and an empty
		// white pane for lack of dark pixels, so only text on white passes. Blue is not tested for
		// dark pixels, so dark blue text counts as well.
		XImage* image =
		    XGetImage(fDisplay, DefaultRootWindow(fDisplay), 300, 122, 120, 14, AllPlanes, ZPixmap);
		if (image == nullptr)
			return false;
		int dark = 0, light = 0;
		for (int y = 0; y < 14; y++) {
			for (int x = 0; x < 120; x++) {
				unsigned long pixel = XGetPixel(image, x, y);
				if ((pixel & 0xFFFFFF) == 0xFFFFFF)
					light++;
				else if (((pixel >> 16) & 0xFF) < 80 && ((pixel >> 8) & 0xFF) < 80)
					dark++;
			}
		}
		XDestroyImage(image);
		return light > 100 && dark > 20;
	}

private:
	bool Lit(int x, int y)
	{
		XImage* image =
		    XGetImage(fDisplay, DefaultRootWindow(fDisplay), x, y, 1, 1, AllPlanes, ZPixmap);
		if (image == nullptr)
			return false;
		bool lit = (XGetPixel(image, 0, 0) & 0xFFFFFF) != 0;
		XDestroyImage(image);
		return lit;
	}

	::Display* fDisplay;
};

// Tests before the first sleep and then about every half millisecond, which bounds how finely a
// paint is timed. Returns false once the time is up.
template <typename Condition>
bool PollUntil(Condition condition, double seconds)
{
	Clock::time_point end = Clock::now() + std::chrono::duration_cast<Clock::duration>(
	                                           std::chrono::duration<double>(seconds));
	while (Clock::now() < end) {
		if (condition())
			return true;
		std::this_thread::sleep_for(std::chrono::microseconds(500));
	}
	return false;
}

// Marks the benchmark as skipped on failure, but that does not leave the function, so the caller
// must return on false before using the display.
bool Ready(benchmark::State& state, Screen& screen)
{
	if (!screen.Ok()) {
		state.SkipWithError("Xvfb did not start");
		return false;
	}
	if (access(kBinary, X_OK) != 0) {
		state.SkipWithError("the vorn program is not built");
		return false;
	}
	return true;
}

void BM_StartToFirstPaintedWindow(benchmark::State& state)
{
	Screen screen;
	if (!Ready(state, screen))
		return;
	// One start beforehand does the first run (settings folder, documentation).
	pid_t first = StartVorn({});
	PollUntil([&] { return screen.WindowPainted(); }, 20);
	Stop(first);
	std::vector<double> times;
	for (auto _ : state) {
		screen.Clear();
		Clock::time_point start = Clock::now();
		pid_t pid = StartVorn({});
		bool painted = PollUntil([&] { return screen.WindowPainted(); }, 20);
		// Taken before Stop, so killing and reaping the program is not part of the time.
		double seconds = std::chrono::duration<double>(Clock::now() - start).count();
		Stop(pid);
		// Checked after Stop, so the early return leaves no program running.
		if (!painted) {
			state.SkipWithError("no window was painted");
			return;
		}
		state.SetIterationTime(seconds);
		times.push_back(seconds);
	}
	state.counters["median_ms"] = Median(times) * 1000;
}
BENCHMARK(BM_StartToFirstPaintedWindow)
    ->UseManualTime()
    ->Iterations(7)
    ->Unit(benchmark::kMillisecond);

const std::string& BigFile()
{
	// Written once per process. Each line is 40 bytes long, so 2621440 lines make exactly 100 MiB.
	static std::string path = [] {
		std::string file = Folder() + "/big.txt";
		FILE* out = fopen(file.c_str(), "w");
		char line[64];
		for (long i = 1, written = 0; written < 100L * 1024 * 1024; i++) {
			int n = snprintf(line, sizeof(line), "line %09ld of a big plain text file\n", i);
			fwrite(line, 1, n, out);
			written += n;
		}
		fclose(out);
		return file;
	}();
	return path;
}

// vim in a terminal of 80 x 24: the time until the first line's text has
// been written to the terminal.
double VimToFirstPaint(const std::string& file, double* megabytes)
{
	int master;
	winsize size = {24, 80, 0, 0};
	Clock::time_point start = Clock::now();
	// The child gets the new terminal as its standard input, output and error, and what it draws
	// is read from master.
	pid_t pid = forkpty(&master, nullptr, nullptr, &size);
	if (pid == 0) {
		setenv("TERM", "xterm", 1);
		execl("/usr/bin/vim", "vim", "-u", "NONE", "-N", "-n", file.c_str(), (char*)nullptr);
		_exit(127);
	}
	if (pid < 0)
		return -1;
	std::string seen;
	double seconds = -1;
	char buffer[65536];
	Clock::time_point end = start + std::chrono::seconds(60);
	while (Clock::now() < end) {
		ssize_t n = read(master, buffer, sizeof(buffer));
		if (n <= 0)
			break;
		// Output arrives in pieces of any length, so the text is searched in everything seen so
		// far; it may be split between two reads.
		seen.append(buffer, n);
		if (seen.find("line 000000001 of a big") != std::string::npos) {
			seconds = std::chrono::duration<double>(Clock::now() - start).count();
			break;
		}
	}
	// The clock has already stopped. vim gets a second to settle, and its memory is read while it
	// still runs.
	std::this_thread::sleep_for(std::chrono::seconds(1));
	*megabytes = MegabytesResident(pid);
	kill(pid, SIGKILL);
	int status;
	waitpid(pid, &status, 0);
	close(master);
	return seconds;
}

void BM_Open100MBToFirstPaint(benchmark::State& state)
{
	Screen screen;
	if (!Ready(state, screen))
		return;
	// Fetched before the loop, so writing the file falls outside the timed runs.
	const std::string& file = BigFile();
	std::vector<double> ours, vim, oursMB, vimMB;
	for (auto _ : state) {
		screen.Clear();
		Clock::time_point start = Clock::now();
		pid_t pid = StartVorn({file});
		bool painted = PollUntil([&] { return screen.TextPainted(); }, 60);
		double seconds = std::chrono::duration<double>(Clock::now() - start).count();
		// Idle with the file open.
		std::this_thread::sleep_for(std::chrono::seconds(2));
		// Has to come before Stop, since a process that is gone has no status left to read.
		oursMB.push_back(MegabytesResident(pid));
		Stop(pid);
		double megabytes = 0;
		double peer = VimToFirstPaint(file, &megabytes);
		if (!painted || peer < 0) {
			state.SkipWithError("no first paint (is vim installed?)");
			return;
		}
		state.SetIterationTime(seconds);
		ours.push_back(seconds);
		vim.push_back(peer);
		vimMB.push_back(megabytes);
	}
	state.counters["vorn_ms"] = Median(ours) * 1000;
	state.counters["vim_ms"] = Median(vim) * 1000;
	// Below 1 vorn is faster: 300 ms against 600 ms gives 0.5.
	state.counters["time_ratio"] = Median(ours) / Median(vim);
	state.counters["vorn_idle_MiB"] = Median(oursMB);
	state.counters["vim_idle_MiB"] = Median(vimMB);
}
BENCHMARK(BM_Open100MBToFirstPaint)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace
