/*
 * Runs shell lines through an OutputReader and shows what they print in a read-only text view.
 * DisplayShellProcess keeps the calling thread and drains a shared queue itself; StartShellProcess
 * returns at once, and its callbacks send messages that MessageReceived appends or hands to
 * Finish. A non-null reader marks a background command as running, and neither way starts another
 * meanwhile. Once a command has ended, both go through Report.
 */
#include "project/outputview.h"

#include "project/BuildOutputText.h"
#include "project/OutputReader.h"

#include <Alert.h>
#include <Font.h>
#include <Message.h>
#include <Messenger.h>
#include <ScrollView.h>
#include <TextView.h>
#include <Window.h>

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <sys/wait.h>

namespace {

const rgb_color kBlack = {0, 0, 0, 255};

// How often the window repaints while DisplayShellProcess waits for output.
const std::chrono::milliseconds kRepaintInterval(40);

void Warn(const char* text)
{
	(new BAlert("Vorn", text, "Ok", NULL, NULL, B_WIDTH_AS_USUAL, B_WARNING_ALERT))->Go();
}

// What the reader thread of DisplayShellProcess hands to the window thread.
struct Handover {
	std::mutex lock;
	std::condition_variable changed;
	std::deque<std::string> pieces;
	bool ended = false;
	int32 status = 0;
};

} // namespace

outputview::outputview(BRect frame, const char* name)
    : BView(frame, name, B_FOLLOW_LEFT_RIGHT | B_FOLLOW_BOTTOM, B_WILL_DRAW | B_FRAME_EVENTS),
      reader(NULL), doneMessage(NULL)
{
	float width = frame.Width();
	float height = frame.Height();
	outputText =
	    new BuildOutputText(BRect(0, 0, width - 15, height), "tview", BRect(4, 2, width - 15, 1));
	outputText->SetFontAndColor(be_plain_font, B_FONT_ALL, &kBlack);
	outputText->SetViewColor(235, 235, 235);
	outputText->MakeEditable(false);
	outputText->SetWordWrap(true);
	outputScroller =
	    new BScrollView("scroll_view", outputText, B_FOLLOW_ALL, 0, false, true, B_FANCY_BORDER);
	AddChild(outputScroller);
}

outputview::~outputview()
{
	delete reader;
	delete doneMessage;
}

void outputview::FrameResized(float width, float height)
{
	// Lines wrap at the text rect, so it is renewed with the pane's width: at 400 it runs from 4
	// to 385.
	outputText->SetTextRect(BRect(4, 3, Bounds().Width() - 15, 1));
}

void outputview::ClearText()
{
	outputText->SelectAll();
	outputText->Clear();
	outputText->StartOutput(NULL);
}

void outputview::AppendOutput(const char* text, size_t length)
{
	outputText->AppendOutput(text, length);
	outputText->ScrollToOffset(outputText->TextLength());
}

void outputview::Report(int32 status)
{
	// The shell exits with 127 when it finds no such command. Other exit codes, such as 1, raise
	// no alert here.
	if (status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 127)
		Warn("Error: program not found, exec failed.");
	else if (status == -1)
		Warn("Error: got -1, couldn't create program process, fork failed.");
	else if (WIFSIGNALED(status))
		Warn("Serious Error: program terminated because it received a signal that was not "
		     "handled.");
	else if (WIFSTOPPED(status))
		Warn("Serious Error: program was stopped.");
	// Stands apart from the chain above, so a killed command that printed nothing raises two
	// alerts. Text left from an earlier run counts as output.
	if (outputText->TextLength() == 0)
		Warn("Error: there is no output at all");
}

int32 outputview::DisplayShellProcess(const char* commandLine)
{
	// Each callback holds its own reference, so the queue lives as long as anyone may still use
	// it.
	auto handover = std::make_shared<Handover>();
	OutputReader run(
	    [handover](const std::string& piece) {
		    std::lock_guard<std::mutex> hold(handover->lock);
		    handover->pieces.push_back(piece);
		    handover->changed.notify_one();
	    },
	    [handover](int32 status) {
		    std::lock_guard<std::mutex> hold(handover->lock);
		    handover->status = status;
		    handover->ended = true;
		    handover->changed.notify_one();
	    });
	if (IsRunning() || run.Start(commandLine) != B_OK) {
		Warn("Internal error opening stdout stream!");
		if (outputText->TextLength() == 0)
			Warn("Error: there is no output at all");
		return -1;
	}

	BWindow* window = Window();
	bool ended = false;
	while (!ended) {
		std::deque<std::string> taken;
		{
			std::unique_lock<std::mutex> hold(handover->lock);
			// The timeout ends the wait even when the command is silent, so the window still gets
			// its repaint below.
			handover->changed.wait_for(hold, kRepaintInterval, [&] {
				return handover->ended || !handover->pieces.empty();
			});
			// Pieces and end flag are read under one lock: pieces queued before the end was
			// flagged are in this last batch. Appending waits until the lock is released, so
			// drawing does not hold up the reader.
			taken.swap(handover->pieces);
			ended = handover->ended;
		}
		for (const std::string& piece : taken)
			AppendOutput(piece.data(), piece.size());
		if (window != NULL)
			window->UpdateIfNeeded();
	}
	run.Join();
	// The status was set before the end flag under the same lock, so it is final here and needs no
	// lock.
	Report(handover->status);
	return handover->status;
}

status_t outputview::StartShellProcess(const char* commandLine, BMessage* done)
{
	if (IsRunning()) {
		// The message is taken over on failure too, so each early return frees it.
		delete done;
		return B_BUSY;
	}
	// A messenger for a view is valid only once the view belongs to a window.
	BMessenger pane(this);
	if (!pane.IsValid()) {
		delete done;
		return B_NO_INIT;
	}
	// The callbacks capture the messenger instead of this and touch no view; the text is changed
	// only when the window handles the message.
	reader = new OutputReader(
	    [pane](const std::string& piece) {
		    BMessage message(OUTPUT_PIECE_MSG);
		    message.AddData("text", B_RAW_TYPE, piece.data(), piece.size());
		    pane.SendMessage(&message);
	    },
	    [pane](int32 status) {
		    BMessage message(OUTPUT_END_MSG);
		    message.AddInt32("status", status);
		    pane.SendMessage(&message);
	    });
	status_t started = reader->Start(commandLine);
	if (started != B_OK) {
		delete reader;
		reader = NULL;
		delete done;
		Warn("Internal error opening stdout stream!");
		if (outputText->TextLength() == 0)
			Warn("Error: there is no output at all");
		return started;
	}
	// When called on the window's thread, even a command that ends at once finds this set, because
	// its end message waits in the queue until the call returns.
	doneMessage = done;
	return B_OK;
}

bool outputview::IsRunning() const
{
	return reader != NULL;
}

void outputview::StopShellProcess()
{
	// The reader stays set, so IsRunning remains true until the end message reaches Finish.
	if (reader != NULL)
		reader->Stop();
}

void outputview::MessageReceived(BMessage* message)
{
	switch (message->what) {
		case OUTPUT_PIECE_MSG: {
			const void* data;
			ssize_t size;
			if (message->FindData("text", B_RAW_TYPE, &data, &size) == B_OK)
				AppendOutput(static_cast<const char*>(data), (size_t)size);
			break;
		}
		case OUTPUT_END_MSG:
			Finish(message->GetInt32("status", -1));
			break;
		default:
			BView::MessageReceived(message);
			break;
	}
}

void outputview::Finish(int32 status)
{
	if (reader == NULL)
		return;
	reader->Join();
	delete reader;
	// Cleared before the message is posted, so the window can start the next command when it
	// handles it.
	reader = NULL;
	Report(status);
	BMessage* done = doneMessage;
	doneMessage = NULL;
	if (done != NULL) {
		done->AddInt32("status", status);
		Window()->PostMessage(done);
		// PostMessage sends a copy, so the original is still ours to free.
		delete done;
	}
}
