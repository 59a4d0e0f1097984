#ifndef VORN_PROJECT_OUTPUT_READER_H
#define VORN_PROJECT_OUTPUT_READER_H

#include <OS.h>

#include <functional>
#include <string>
#include <sys/types.h>

class OutputPieces;

// Runs a shell line in a process group of its own and reads its output on a
// thread, handing on what each read brings as whole pieces (OutputPieces)
// and, at the end, the command's wait status.
class OutputReader {
public:
	typedef std::function<void(const std::string& text)> PieceSink;
	typedef std::function<void(int32 status)> EndSink;

	OutputReader(PieceSink piece, EndSink end);
	// Kills a command still running and waits for the thread.
	~OutputReader();

	// Starts /bin/sh -c commandLine; an error when it could not start.
	status_t Start(const char* commandLine);
	// Asks the whole process group to end (SIGTERM), or forces it (SIGKILL).
	void Stop(bool force = false);
	// Waits until the thread has delivered the end.
	void Join();
	bool Running() const { return thread >= 0; }

private:
	static int32 ReadLoop(void* reader);
	void Read();
	void Deliver(OutputPieces& pieces, bool atEnd);
	int32 Reap(bool* exited, bool wait);

	PieceSink pieceSink;
	EndSink endSink;
	pid_t pid;
	int fd;
	thread_id thread;
};

#endif
