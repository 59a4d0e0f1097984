// An editor window stand-in for tests: it keeps the messages its views send
// it and the cursor reports, and gives the status bar an editor view to
// return the focus to.
#ifndef VORN_TESTS_EDITOR_RECORDING_WINDOW_H
#define VORN_TESTS_EDITOR_RECORDING_WINDOW_H

#include "editor/EditorWindow.h"

#include <ListView.h>
#include <Message.h>
#include <View.h>

#include "platform/display/headless/TestSupport.h"

#include <mutex>
#include <utility>
#include <vector>

class RecordingWindow : public EditorWindow {
public:
	explicit RecordingWindow(BRect frame) : EditorWindow(frame, "Vorn", B_DOCUMENT_WINDOW, 0) {}

	void MessageReceived(BMessage* message) override
	{
		{
			std::lock_guard<std::mutex> lock(fLock);
			fMessages.push_back(*message);
		}
		BWindow::MessageReceived(message);
	}

	void MoveCurs(long column, long line) override
	{
		std::lock_guard<std::mutex> lock(fLock);
		fCursorReports.push_back({column, line});
		CursorMoved(column, line);
	}

	BListView* HintList() override { return hintList; }
	BView* EditorView() override { return editorView; }

	// What the window received so far, after what is queued is handled.
	std::vector<BMessage> Messages()
	{
		kit::test::Sync(this);
		std::lock_guard<std::mutex> lock(fLock);
		return fMessages;
	}

	std::vector<BMessage> Messages(uint32 what)
	{
		std::vector<BMessage> found;
		for (const BMessage& message : Messages())
			if (message.what == what)
				found.push_back(message);
		return found;
	}

	void ClearMessages()
	{
		kit::test::Sync(this);
		std::lock_guard<std::mutex> lock(fLock);
		fMessages.clear();
	}

	std::vector<std::pair<long, long>> CursorReports()
	{
		std::lock_guard<std::mutex> lock(fLock);
		return fCursorReports;
	}

	BListView* hintList = nullptr;
	BView* editorView = nullptr;

protected:
	virtual void CursorMoved(long column, long line) {}

private:
	std::mutex fLock;
	std::vector<BMessage> fMessages;
	std::vector<std::pair<long, long>> fCursorReports;
};

#endif
