#ifndef VORN_SEARCH_GREPRUNNER_H
#define VORN_SEARCH_GREPRUNNER_H

#include <Messenger.h>
#include <OS.h>
#include <String.h>

#include <atomic>
#include <mutex>
#include <string>
#include <sys/types.h>
#include <vector>

// One search of a folder on a thread of its own: grep runs on every regular
// file of the folder (and of its direct subfolders when asked), and the
// output is sent to the target in GREP_RESULTS_MSG pieces as it comes,
// ending with GREP_DONE_MSG. Each file is listed by name, then one line per
// match: a tab, the line number, a colon and the line.
class greprunner {
public:
	struct Query {
		BString text;
		BString folder;
		bool ignoreCase = false;
		bool entireWord = false;
		bool subfolders = false;
	};

	greprunner(const Query& query, const BMessenger& target, int32 search);
	~greprunner();

	status_t Start();
	// Ends the search at once: the running grep is terminated, no later
	// file is searched, and the thread is waited for.
	void Stop();
	bool IsRunning() const { return fThread >= 0 && !fDone; }

	// The argument vector for one file.
	static std::vector<std::string> Arguments(const Query& query, const char* path);

private:
	static int32 Run(void* data);
	void SearchFolder(const std::string& folder, bool descend);
	void SearchFile(const std::string& path, const char* name);
	void AddLine(const char* line, size_t length);
	void Flush(bool always);

	Query fQuery;
	BMessenger fTarget;
	int32 fSearch;
	thread_id fThread;
	std::atomic<bool> fStopped;
	std::atomic<bool> fDone;
	std::mutex fChildLock;
	pid_t fChild;
	BString fPending;
	int32 fPendingMatches;
	bigtime_t fLastFlush;
};

#endif
