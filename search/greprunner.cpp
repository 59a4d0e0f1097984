#include "search/greprunner.h"

#include "project/Process.h"
#include "search/SearchCodes.h"

#include <Message.h>

#include <cerrno>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Results are handed over in pieces of about this size, or as often as this.
const int32 kPieceBytes = 64 * 1024;
const bigtime_t kPieceInterval = 40000;

} // namespace

greprunner::greprunner(const Query& query, const BMessenger& target, int32 search)
    : fQuery(query), fTarget(target), fSearch(search), fThread(-1), fStopped(false), fDone(false),
      fChild(-1), fPendingMatches(0), fLastFlush(0)
{
}

greprunner::~greprunner()
{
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
	fStopped = true;
	{
		std::lock_guard<std::mutex> lock(fChildLock);
		if (fChild > 0)
			kill(fChild, SIGTERM);
	}
	if (fThread >= 0) {
		status_t result;
		wait_for_thread(fThread, &result);
		fThread = -1;
	}
}

std::vector<std::string> greprunner::Arguments(const Query& query, const char* path)
{
	std::vector<std::string> argv = {"grep", "-h", "-n"};
	if (query.ignoreCase)
		argv.push_back("-i");
	if (query.entireWord)
		argv.push_back("-w");
	argv.push_back("--line-buffered");
	argv.push_back("-e");
	argv.push_back(query.text.String());
	argv.push_back("--");
	argv.push_back(path);
	return argv;
}

int32 greprunner::Run(void* data)
{
	greprunner* runner = static_cast<greprunner*>(data);
	runner->SearchFolder(runner->fQuery.folder.String(), true);
	runner->Flush(true);
	BMessage done(GREP_DONE_MSG);
	done.AddInt32("search", runner->fSearch);
	done.AddBool("stopped", runner->fStopped);
	runner->fTarget.SendMessage(&done);
	runner->fDone = true;
	return 0;
}

void greprunner::SearchFolder(const std::string& folder, bool descend)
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
		if (S_ISREG(st.st_mode))
			SearchFile(path, name);
		else if (S_ISDIR(st.st_mode) && descend && fQuery.subfolders)
			SearchFolder(path, false);
	}
	closedir(dir);
}

void greprunner::SearchFile(const std::string& path, const char* name)
{
	fPending << name << "\n";
	Flush(false);

	int fd = -1;
	pid_t pid;
	{
		std::lock_guard<std::mutex> lock(fChildLock);
		if (fStopped)
			return;
		ProcessOptions options;
		options.joinErrors = false;
		pid = StartProcess(Arguments(fQuery, path.c_str()), options, &fd);
		fChild = pid;
	}
	if (pid < 0)
		return;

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
			if (newline == nullptr) {
				partial.append(start, end - start);
				break;
			}
			if (partial.empty()) {
				AddLine(start, newline - start);
			} else {
				partial.append(start, newline - start);
				AddLine(partial.data(), partial.size());
				partial.clear();
			}
			start = newline + 1;
		}
	}
	if (!partial.empty())
		AddLine(partial.data(), partial.size());
	close(fd);
	{
		std::lock_guard<std::mutex> lock(fChildLock);
		fChild = -1;
	}
	WaitProcess(pid);
}

void greprunner::AddLine(const char* line, size_t length)
{
	if (length == 0)
		return;
	fPending << "\t";
	fPending.Append(line, (int32)length);
	fPending << "\n";
	fPendingMatches++;
	Flush(false);
}

void greprunner::Flush(bool always)
{
	if (fPending.Length() == 0)
		return;
	bigtime_t now = system_time();
	if (!always && fPending.Length() < kPieceBytes && now - fLastFlush < kPieceInterval)
		return;
	BMessage piece(GREP_RESULTS_MSG);
	piece.AddInt32("search", fSearch);
	piece.AddString("text", fPending.String());
	piece.AddInt32("matches", fPendingMatches);
	fTarget.SendMessage(&piece);
	fPending = "";
	fPendingMatches = 0;
	fLastFlush = now;
}
