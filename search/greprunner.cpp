/*
 * Runs one search on background threads and streams its results to a messenger. Run lists the
 * files first, then starts workers that take them by index and each read one grep at a time
 * through a pipe. Run meanwhile waits for the files in list order, gathers their lines and sends
 * them in pieces, with the done message last. The lock guards the set of children and the handover
 * of each finished file; the pending piece belongs to Run's thread alone. Stop sets a flag that is
 * not reset, so an object serves a single search.
 */
#include "search/greprunner.h"

#include "project/Process.h"
#include "search/SearchCodes.h"

#include <Message.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// Results are handed over in pieces of about this size, or as often as this.
const int32 kPieceBytes = 64 * 1024;
const bigtime_t kPieceInterval = 40000;
// Starting grep costs more than most files take to search: a few run at once.
const unsigned kMostGreps = 8;

} // namespace

greprunner::greprunner(const Query& query, const BMessenger& target, int32 search)
    : fQuery(query), fTarget(target), fSearch(search), fThread(-1), fStopped(false), fNextFile(0),
      fPendingMatches(0), fLastFlush(0)
{
}

greprunner::~greprunner()
{
	// The threads use this object, so they must have ended before its members go.
	Stop();
}

status_t greprunner::Start()
{
	if (fThread >= 0)
		return B_ERROR;
	fThread = spawn_thread(Run, "grep runner", B_NORMAL_PRIORITY, this);
	if (fThread < 0)
		return fThread;
	return resume_thread(fThread);
}

void greprunner::Stop()
{
	{
		// Setting the flag and signalling under one lock leaves no gap: Grep either has its child
		// in the set already or sees the flag when it adds it.
		std::lock_guard<std::mutex> lock(fLock);
		fStopped = true;
		for (pid_t child : fChildren)
			kill(child, SIGTERM);
	}
	// Wakes Run if it waits for a file that no worker will finish now.
	fFileDone.notify_all();
	// Waited for without the lock, which the workers still need in order to finish.
	if (fThread >= 0) {
		status_t result;
		wait_for_thread(fThread, &result);
		fThread = -1;
	}
}

std::vector<std::string> greprunner::Arguments(const Query& query, const char* path)
{
	// Without file names and with line numbers, a match reads "12:text", the form the result rows
	// need.
	std::vector<std::string> argv = {"grep", "-h", "-n"};
	if (query.ignoreCase)
		argv.push_back("-i");
	if (query.entireWord)
		argv.push_back("-w");
	argv.push_back("--line-buffered");
	// "-e" keeps a query that starts with a dash from being read as an option, and "--" does the
	// same for the path. The query is still a grep pattern, not plain text.
	argv.push_back("-e");
	argv.push_back(query.text.String());
	argv.push_back("--");
	argv.push_back(path);
	return argv;
}

int32 greprunner::Run(void* data)
{
	greprunner* runner = static_cast<greprunner*>(data);
	// The list is complete before a worker starts and does not grow afterwards, so references to
	// its entries stay valid and its size can be read without the lock.
	runner->ListFolder(runner->fQuery.folder.String(), true);

	// The hardware count may be reported as 0, hence the lower bound. With 16 processors and 3
	// files this gives 8, then 3; with no files, 1.
	unsigned count = std::clamp(std::thread::hardware_concurrency(), 1u, kMostGreps);
	count = std::min(count, (unsigned)std::max(runner->fFiles.size(), (size_t)1));
	std::vector<thread_id> workers;
	for (unsigned i = 0; i < count; i++) {
		thread_id worker = spawn_thread(Work, "grep worker", B_NORMAL_PRIORITY, runner);
		if (worker >= 0 && resume_thread(worker) == B_OK)
			workers.push_back(worker);
	}
	// If no worker could be started, the search is done here, before the results are handed over.
	if (workers.empty())
		Work(runner);

	// The files in their order, each as soon as it and those before it are done.
	for (File& file : runner->fFiles) {
		{
			std::unique_lock<std::mutex> lock(runner->fLock);
			runner->fFileDone.wait(lock, [&] { return file.done || runner->fStopped; });
			// Woken by a stop: this file and those after it are left out.
			if (!file.done)
				break;
		}
		runner->Hand(file);
	}
	// The done message must not go out while a worker still uses the object.
	for (thread_id worker : workers) {
		status_t result;
		wait_for_thread(worker, &result);
	}
	runner->Flush(true);
	BMessage done(GREP_DONE_MSG);
	done.AddInt32("search", runner->fSearch);
	done.AddBool("stopped", runner->fStopped);
	runner->fTarget.SendMessage(&done);
	return 0;
}

int32 greprunner::Work(void* data)
{
	greprunner* runner = static_cast<greprunner*>(data);
	for (;;) {
		// The atomic increment gives each index to one worker only.
		size_t index = runner->fNextFile++;
		if (index >= runner->fFiles.size() || runner->fStopped)
			return 0;
		runner->Grep(runner->fFiles[index]);
	}
}

// Appends files in the order the directory yields them, with a subfolder's files where the
// subfolder turns up. A folder that can't be opened adds nothing.
void greprunner::ListFolder(const std::string& folder, bool descend)
{
	DIR* dir = opendir(folder.c_str());
	if (dir == nullptr)
		return;
	while (!fStopped) {
		dirent* entry = readdir(dir);
		if (entry == nullptr)
			break;
		const char* name = entry->d_name;
		if (strcmp(name, ".") == 0 || strcmp(name, "..") == 0)
			continue;
		// Links are not followed; only regular files reach grep, so that a
		// FIFO or a device never blocks the search.
		struct stat st;
		if (fstatat(dirfd(dir), name, &st, AT_SYMLINK_NOFOLLOW) != 0)
			continue;
		std::string path = folder;
		if (path.empty() || path.back() != '/')
			path += '/';
		path += name;
		if (S_ISREG(st.st_mode)) {
			File file;
			file.path = path;
			file.name = name;
			fFiles.push_back(std::move(file));
		} else if (S_ISDIR(st.st_mode) && descend && fQuery.subfolders) {
			// Passing false ends the descent after one level: a/b/x is found from a, but a/b/c/x
			// is not.
			ListFolder(path, false);
		}
	}
	closedir(dir);
}

void greprunner::Grep(File& file)
{
	BString lines;
	int32 matches = 0;
	// Empty lines are neither kept nor counted.
	auto add = [&](const char* line, size_t length) {
		if (length == 0)
			return;
		lines << "\t";
		lines.Append(line, (int32)length);
		lines << "\n";
		matches++;
	};

	int fd = -1;
	ProcessOptions options;
	options.joinErrors = false;
	pid_t pid = StartProcess(Arguments(fQuery, file.path.c_str()), options, &fd);
	if (pid > 0) {
		// A stop that came while it started finds it here or ends it now.
		std::lock_guard<std::mutex> lock(fLock);
		fChildren.insert(pid);
		if (fStopped)
			kill(pid, SIGTERM);
	}
	if (pid > 0) {
		// Whole lines, however long.
		std::string partial;
		char buffer[16384];
		for (;;) {
			ssize_t got = read(fd, buffer, sizeof buffer);
			if (got < 0 && errno == EINTR)
				continue;
			if (got <= 0)
				break;
			const char* start = buffer;
			const char* end = buffer + got;
			while (start < end) {
				const char* newline = static_cast<const char*>(memchr(start, '\n', end - start));
				// A line cut by the buffer's end waits in partial: "3:ab" followed by "c\n4:d\n"
				// gives "3:abc" and "4:d".
				if (newline == nullptr) {
					partial.append(start, end - start);
					break;
				}
				if (partial.empty()) {
					add(start, newline - start);
				} else {
					partial.append(start, newline - start);
					add(partial.data(), partial.size());
					partial.clear();
				}
				start = newline + 1;
			}
		}
		if (!partial.empty())
			add(partial.data(), partial.size());
		close(fd);
		{
			// Removed before the process is reaped, because its id may then be reused and Stop
			// would signal a stranger.
			std::lock_guard<std::mutex> lock(fLock);
			fChildren.erase(pid);
		}
		WaitProcess(pid);
	}
	// Reached even when grep didn't start: the file must become done, with no lines, or Run would
	// wait for it until a stop.
	std::lock_guard<std::mutex> lock(fLock);
	file.lines = lines;
	file.matches = matches;
	file.done = true;
	fFileDone.notify_all();
}

// Adds the name line even without matches, and one path with it, so that names and paths pair up
// in the piece.
void greprunner::Hand(File& file)
{
	fPending << file.name.c_str() << "\n" << file.lines;
	fPendingPaths.push_back(file.path);
	fPendingMatches += file.matches;
	file.lines = "";
	Flush(false);
}

void greprunner::Flush(bool always)
{
	if (fPending.Length() == 0)
		return;
	bigtime_t now = system_time();
	// Sends at 64 KB or after 40 ms, checked as each file is handed over. The last flush time
	// starts at 0, so the first file goes out at once; Run's final call sends the remainder.
	if (!always && fPending.Length() < kPieceBytes && now - fLastFlush < kPieceInterval)
		return;
	BMessage piece(GREP_RESULTS_MSG);
	piece.AddInt32("search", fSearch);
	piece.AddString("text", fPending.String());
	piece.AddInt32("matches", fPendingMatches);
	for (const std::string& path : fPendingPaths)
		piece.AddString("path", path.c_str());
	fPendingPaths.clear();
	fTarget.SendMessage(&piece);
	fPending = "";
	fPendingMatches = 0;
	fLastFlush = now;
}
