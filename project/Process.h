#ifndef PROCESS_H
#define PROCESS_H

#include <string>
#include <sys/types.h>
#include <vector>

// Starting external programs: an argument vector, no shell, standard input
// from /dev/null, and every child reaped by whoever started it.
struct ProcessOptions {
	const char* directory = nullptr; // working folder of the child, or the caller's
	bool joinErrors = true;          // standard error goes where standard output goes
	bool ownGroup = false;           // the child leads a process group of its own
};

// Starts argv[0] (looked up on PATH) with its output on a pipe whose reading
// end is stored in *outputFd (pass nullptr to let the output go to /dev/null).
// Answers the child's pid, or -1 with errno set when it could not start.
pid_t StartProcess(const std::vector<std::string>& argv, const ProcessOptions& options,
                   int* outputFd);

// Waits for the child and answers its exit status, 128 + signal when a signal
// ended it, or -1 when it cannot be waited for.
int WaitProcess(pid_t pid);

// Runs argv to its end; the output (joined with errors unless asked otherwise)
// is appended to *output when it is given. Answers what WaitProcess answers,
// or -1 when the program could not start.
int RunProcess(const std::vector<std::string>& argv, const ProcessOptions& options = {},
               std::string* output = nullptr);

#endif
