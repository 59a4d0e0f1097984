#ifndef VORN_SEARCH_GREPRUNNER_H
#define VORN_SEARCH_GREPRUNNER_H

#include <Messenger.h>
#include <OS.h>
#include <String.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <set>
#include <string>
#include <sys/types.h>
#include <vector>

// One search of a folder on threads of its own: grep runs on every regular
// file of the folder (and of its direct subfolders when asked), a few files
// at a time, and the results are sent to the target in file order as
// GREP_RESULTS_MSG pieces as they come, ending with GREP_DONE_MSG. Each file
// is listed by name, then one line per match: a tab, the line number, a
// colon and the line.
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
	// Ends the search at once: the running greps are terminated, no later
	// file is searched, and the threads are waited for.
	void Stop();

	// The argument vector for one file.
	static std::vector<std::string> Arguments(const Query& query, const char* path);

private:
	struct File {
		std::string path;
		std::string name;
		BString lines;
		int32 matches = 0;
		bool done = false;
	};

	static int32 Run(void* data);
	static int32 Work(void* data);
	void ListFolder(const std::string& folder, bool descend);
	void Grep(File& file);
	void Hand(File& file);
	void Flush(bool always);

	Query fQuery;
	BMessenger fTarget;
	int32 fSearch;
	thread_id fThread;
	std::atomic<bool> fStopped;

	std::vector<File> fFiles;
	std::atomic<size_t> fNextFile;
	std::mutex fLock;
	std::condition_variable fFileDone;
	std::set<pid_t> fChildren;

	BString fPending;
	int32 fPendingMatches;
	// The full path of each file named in fPending, in order.
	std::vector<std::string> fPendingPaths;
	bigtime_t fLastFlush;
};

#endif
