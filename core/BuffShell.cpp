#include "core/Buff.h"

#include "core/DocAlerts.h"
#include "core/ntree.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace {

const long kCommandSize = 0x8000;
const long kCommandLimit = 32760;
const long kReadSize = 32768;
const long kShellLineLimit = 200;
// A free slot for text put into a shell document at a given place.
const long kNoteSlot = 256;
const char kBusy[] = "  Busy: wait for the running command to end.\n";
const char kNoPipe[] = "  No pipe: the command was not run.\n";
const char kNoStart[] = "  The command could not be started.\n";
const char kTooLong[] = "  Line too long: the command was not run.\n";
const char kHoldsNul[] = "  Line holds a NUL byte: the command was not run.\n";

// Waits for a child to end and answers its wait status.
int Reap(pid_t pid)
{
	int status = 0;
	while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
	}
	return status;
}

} // namespace

// Enter on a line beginning with '$' runs the rest of the line; any other line
// gets its newline.
void Buff::RunShellLine(long& from, long& to, const char*& text)
{
	printf("Executing");
	long caret = Pos(curSlot);
	nplace* start = root->FindPrev(LINE_MARKER, caret - 1);
	if (start == NULL) {
		printf("no start line\n");
		return;
	}
	long s = start->found;
	nplace* stop = root->FindNext(LINE_MARKER, caret, 1);
	if (stop == NULL) {
		printf("no stop line\n");
		return;
	}
	long e = stop->found;
	long length = e - s - 1;
	long n = length < kShellLineLimit ? length : kShellLineLimit;
	std::string line(n > 0 ? n : 0, '\0');
	n = n > 0 ? Fetch(&line[0], n, s + 1) : 0;
	if (n == 0 || line[0] != '$')
		return;
	text = NULL;
	if (child != 0) {
		// One command at a time: the running one keeps its pipe and its mark.
		Note(e + 1, kBusy);
		return;
	}
	// A command is run whole or not at all: cut short it could do something
	// else than what was typed.
	if (length - 1 > kCommandLimit) {
		Note(e + 1, kTooLong);
		return;
	}
	if (length > n) {
		line.resize(length);
		line.resize(Fetch(&line[0], length, s + 1));
	}
	// The shell would see the line only up to the NUL.
	if (line.find('\0') != std::string::npos) {
		Note(e + 1, kHoldsNul);
		return;
	}
	// The last line has no line end: it gets one, so that the output starts
	// below the command instead of running on from its text.
	if (e >= Size() - 1) {
		MoveTo(SHELL_OUTPUT_MARK, e);
		InsertOutput(SHELL_OUTPUT_MARK, "\n", 1);
		MoveTo(curSlot, e);
	} else {
		MoveTo(SHELL_OUTPUT_MARK, e + 1);
	}
	MyExec(curStats != NULL ? curStats->window : NULL, SHELL_OUTPUT_MARK, line.c_str() + 1);
}

// Beeps and puts a short line into the document at pos.
void Buff::Note(long pos, const char* line)
{
	DocAlerts::Beep();
	MoveTo(kNoteSlot, pos);
	InsertOutput(kNoteSlot, line, strlen(line));
	MoveTo(kNoteSlot, -1);
}

void Buff::InsertOutput(long slot, const char* bytes, long n)
{
	Capture();
	PushMarker(10);
	AddChar(slot, bytes, n, 0);
	TX(LINES_CHANGED_NOTICE, 0, -1);
}

void Buff::MyExec(BLooper* window, long slot, const char* line)
{
	if (line == NULL || line[0] == '\0')
		return;
	if (child != 0) {
		DocAlerts::Beep();
		return;
	}
	int ends[2];
	if (pipe2(ends, O_CLOEXEC) != 0) {
		printf("NO PIPE!\n");
		DocAlerts::Beep();
		InsertOutput(slot, kNoPipe, strlen(kNoPipe));
		return;
	}
	pipeRead = ends[0];
	pipeWrite = ends[1];
	if (command == NULL)
		command = new char[kCommandSize];
	strncpy(command, line, kCommandLimit);
	command[kCommandLimit] = '\0';

	fflush(stdout);
	pid_t pid = fork();
	if (pid == 0) {
		// Only async-signal-safe calls from here on.
		// Default actions before unblocking, so that an early interrupt ends
		// the child instead of running a handler it inherited.
		setpgid(0, 0);
		for (int sig : {SIGINT, SIGTERM, SIGPIPE, SIGQUIT, SIGXFSZ, SIGCHLD})
			signal(sig, SIG_DFL);
		sigset_t none;
		sigemptyset(&none);
		sigprocmask(SIG_SETMASK, &none, NULL);
		int input = open("/dev/null", O_RDONLY);
		if (input >= 0)
			dup2(input, 0);
		dup2(ends[1], 1);
		dup2(ends[1], 2);
		execl("/bin/sh", "/bin/sh", "-c", command, (char*)NULL);
		static const char kFailed[] = "ARGH! DON'T RETURN!!\n";
		if (write(1, kFailed, sizeof(kFailed) - 1) < 0)
			_exit(127);
		_exit(127);
	}
	if (pid < 0) {
		close(pipeRead);
		close(pipeWrite);
		pipeRead = pipeWrite = 0;
		DocAlerts::Beep();
		InsertOutput(slot, kNoStart, strlen(kNoStart));
		return;
	}
	setpgid(pid, pid);
	child = pid;

	reader = spawn_thread(ReaderFunc, "Reader", B_NORMAL_PRIORITY, this);
	fLastReader = reader;
	if (reader < 0 || resume_thread(reader) != B_OK) {
		printf("massive failure in %s (%d)!\n", "UBuffer", 732);
		reader = 0;
		fLastReader = 0;
		// Nobody would read the output: stop the command instead.
		kill(-pid, SIGKILL);
		close(pipeRead);
		close(pipeWrite);
		pipeRead = pipeWrite = 0;
		waitpid(pid, NULL, 0);
		child = 0;
	}
}

bool Buff::LockUnlessClosing()
{
	while (!fClosing) {
		if (LockWithTimeout(50000) == B_OK) {
			if (!fClosing)
				return true;
			Unlock();
		}
	}
	return false;
}

int32 Buff::ReaderFunc(void* document)
{
	Buff* buff = static_cast<Buff*>(document);
	// Set before this thread was started; only this thread changes them now.
	int input = buff->pipeRead;
	pid_t pid = buff->child;
	if (!buff->LockUnlessClosing()) {
		// The closing document has killed the command and closes the pipe.
		Reap(pid);
		return 0;
	}
	close(buff->pipeWrite);
	buff->pipeWrite = 0;
	buff->Unlock();

	char* bytes = static_cast<char*>(malloc(kReadSize));
	for (;;) {
		ssize_t n = read(input, bytes, kReadSize);
		if (n < 0 && errno == EINTR)
			continue;
		if (n <= 0)
			break;
		if (!buff->LockUnlessClosing())
			break;
		buff->InsertOutput(SHELL_OUTPUT_MARK, bytes, n);
		buff->Unlock();
	}
	free(bytes);

	int status = Reap(pid);
	int code = WIFEXITED(status)     ? WEXITSTATUS(status)
	           : WIFSIGNALED(status) ? 128 + WTERMSIG(status)
	                                 : 1;
	char line[64];
	if (code == 0)
		snprintf(line, sizeof(line), "  Execution Complete.\n");
	else if (unsigned(code) > 9)
		snprintf(line, sizeof(line), "  Return Code=%d(0x%x)\n", code, unsigned(code));
	else
		snprintf(line, sizeof(line), "  Return Code=%d\n", code);

	// A closing document waits for this thread and closes the pipe itself.
	if (!buff->LockUnlessClosing())
		return 0;
	close(input);
	buff->pipeRead = 0;
	buff->child = 0;
	if (code != 0)
		DocAlerts::Beep();
	buff->InsertOutput(SHELL_OUTPUT_MARK, line, strlen(line));
	buff->reader = 0;
	buff->Unlock();
	return 0;
}

void Buff::CtrlChar(long code)
{
	if (child == 0)
		return;
	if (code == INTERRUPT_MSG)
		kill(-child, SIGINT);
	else if (code == TERMINATE_MSG)
		kill(-child, SIGTERM);
}
