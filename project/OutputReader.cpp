#include "project/OutputReader.h"

#include "project/OutputPieces.h"
#include "project/Process.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// How long the reader waits for output before it looks whether the shell
// has ended (a program the line left running may hold the pipe open).
const int kPollMilliseconds = 100;

} // namespace

OutputReader::OutputReader(PieceSink piece, EndSink end)
    : pieceSink(piece), endSink(end), pid(-1), fd(-1), thread(-1)
{
}

OutputReader::~OutputReader()
{
	if (thread >= 0) {
		Stop(true);
		Join();
	}
}

status_t OutputReader::Start(const char* commandLine)
{
	if (thread >= 0)
		return B_BUSY;
	ProcessOptions options;
	options.ownGroup = true;
	pid = StartProcess({"/bin/sh", "-c", commandLine}, options, &fd);
	if (pid < 0)
		return B_ERROR;
	thread = spawn_thread(ReadLoop, "output reader", B_NORMAL_PRIORITY, this);
	if (thread < 0 || resume_thread(thread) != B_OK) {
		thread = -1;
		kill(-pid, SIGKILL);
		bool exited;
		Reap(&exited, true);
		close(fd);
		fd = -1;
		return B_ERROR;
	}
	return B_OK;
}

void OutputReader::Stop(bool force)
{
	if (thread >= 0 && pid > 0)
		kill(-pid, force ? SIGKILL : SIGTERM);
}

void OutputReader::Join()
{
	if (thread < 0)
		return;
	status_t result;
	wait_for_thread(thread, &result);
	thread = -1;
}

int32 OutputReader::ReadLoop(void* reader)
{
	static_cast<OutputReader*>(reader)->Read();
	return 0;
}

// The wait status, or -1; with wait false it answers at once and says in
// exited whether the shell has ended.
int32 OutputReader::Reap(bool* exited, bool wait)
{
	int status = 0;
	for (;;) {
		pid_t done = waitpid(pid, &status, wait ? 0 : WNOHANG);
		if (done == pid) {
			*exited = true;
			return status;
		}
		if (done == 0) {
			*exited = false;
			return 0;
		}
		if (errno != EINTR) {
			*exited = true;
			return -1;
		}
	}
}

// Hands on the pieces that are complete, those of one read together.
void OutputReader::Deliver(OutputPieces& pieces, bool atEnd)
{
	std::string piece, text;
	while (pieces.Next(&piece, atEnd))
		text += piece;
	if (!text.empty())
		pieceSink(text);
}

void OutputReader::Read()
{
	OutputPieces pieces;
	char buffer[4096];
	bool exited = false;
	int32 status = 0;
	for (;;) {
		pollfd wait = {fd, POLLIN, 0};
		int ready = poll(&wait, 1, exited ? 0 : kPollMilliseconds);
		if (ready < 0 && errno == EINTR)
			continue;
		if (ready == 0) {
			// Quiet: once the shell has ended, what is left was read.
			if (exited)
				break;
			status = Reap(&exited, false);
			continue;
		}
		ssize_t got = read(fd, buffer, sizeof buffer);
		if (got < 0 && errno == EINTR)
			continue;
		if (got <= 0)
			break;
		pieces.Add(buffer, (size_t)got);
		Deliver(pieces, false);
	}
	Deliver(pieces, true);
	close(fd);
	fd = -1;
	if (!exited)
		status = Reap(&exited, true);
	endSink(status);
}
