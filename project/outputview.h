#ifndef VORN_PROJECT_OUTPUTVIEW_H
#define VORN_PROJECT_OUTPUTVIEW_H

#include <View.h>

#include <string>

class BScrollView;
class BuildOutputText;
class OutputReader;

// Messages between the reader thread of a background command and its pane.
enum {
	OUTPUT_PIECE_MSG = 'OPIE', // "text": output to append
	OUTPUT_END_MSG = 'OEND',   // "status": the command's wait status
};

// The build output pane: runs a shell line, shows what it prints while it
// runs and reports an abnormal end in alerts.
class outputview : public BView {
public:
	outputview(BRect frame, const char* name);
	virtual ~outputview();

	virtual void FrameResized(float width, float height);
	virtual void MessageReceived(BMessage* message);
	virtual void ClearText();

	// Runs the line with /bin/sh -c and answers its wait status (0 only for a
	// normal exit with code 0, -1 when it could not run). The pane shows each
	// piece of output as it comes; the window only repaints meanwhile.
	int32 DisplayShellProcess(const char* commandLine);

	// Runs the line in the background while the window goes on handling its
	// messages. At the end the pane reports as DisplayShellProcess does and
	// posts done (taken over, may be null) with "status" to the window.
	// Fails with B_BUSY while a command runs.
	status_t StartShellProcess(const char* commandLine, BMessage* done);
	bool IsRunning() const;
	// Ends the background command's whole process group.
	void StopShellProcess();

	// Appends a piece of output and scrolls so that the end shows.
	void AppendOutput(const char* text, size_t length);
	// The alerts for a command's end: its wait status, and whether the pane
	// is still empty.
	void Report(int32 status);

	BScrollView* outputScroller;
	BuildOutputText* outputText;

private:
	void Finish(int32 status);

	OutputReader* reader;
	BMessage* doneMessage;
};

#endif
