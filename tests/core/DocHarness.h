// Documents under test: an application object to receive what documents post
// to it, documents handled directly or running on their own threads, and
// stand-in windows with render ports.
#ifndef VORN_TESTS_CORE_DOC_HARNESS_H
#define VORN_TESTS_CORE_DOC_HARNESS_H

#include <gtest/gtest.h>

#include "core/Buff.h"
#include "core/DocAlerts.h"
#include "platform/display/headless/TestSupport.h"
#include "platform/interface/AlertTesting.h"

#include <Application.h>
#include <Message.h>
#include <MessageQueue.h>
#include <OS.h>

#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace harness {

inline std::string Text(Buff* buff)
{
	buff->Lock();
	std::string text(buff->Size(), '\0');
	long n = buff->Fetch(&text[0], buff->Size(), 0);
	text.resize(n);
	buff->Unlock();
	return text.size() >= 2 ? text.substr(1, text.size() - 2) : text;
}

// Messages of one code waiting in a looper's queue that is not running.
inline std::vector<BMessage*> Waiting(BLooper* looper, uint32 what)
{
	std::vector<BMessage*> found;
	BMessageQueue* queue = looper->MessageQueue();
	queue->Lock();
	for (int32 i = 0; BMessage* message = queue->FindMessage(what, i); i++)
		found.push_back(message);
	queue->Unlock();
	return found;
}

inline void DropWaiting(BLooper* looper)
{
	BMessageQueue* queue = looper->MessageQueue();
	queue->Lock();
	while (BMessage* message = queue->NextMessage())
		delete message;
	queue->Unlock();
}

struct Notice {
	int32 code;
	int32 from, to, slot;
};

// A stand-in editor window: a looper that is never run, so what is posted to
// it waits in its queue, and a render port.
class FakeWindow {
public:
	explicit FakeWindow(int32 caret = DEFAULT_CURSOR, int32 pageLines = 10)
	    : looper(new BLooper("window")), port(create_port(1000, "render"))
	{
		stats.window = looper;
		stats.insertMode = 0;
		stats.pageLines = pageLines;
		stats.layoutMode = 2;
		stats.cursorSlot = caret;
		stats.port = port;
		stats.trackingPair = 0;
		stats.cachedLines = 0;
	}

	~FakeWindow()
	{
		delete_port(port);
		looper->Quit();
	}

	// The notices written so far, waiting at most a few seconds for the first
	// when one is expected.
	std::vector<Notice> Notices(bool wait = false)
	{
		std::vector<Notice> notices;
		for (;;) {
			int32 code;
			uint8 payload[12];
			ssize_t size = read_port_etc(port, &code, payload, sizeof(payload), B_RELATIVE_TIMEOUT,
			                             wait && notices.empty() ? 5000000 : 0);
			if (size < 0)
				break;
			EXPECT_EQ(size, 12);
			int32 values[3];
			for (int v = 0; v < 3; v++) {
				uint32 value = 0;
				for (int b = 0; b < 4; b++)
					value |= uint32(payload[v * 4 + b]) << (8 * b);
				values[v] = int32(value);
			}
			notices.push_back({code, values[0], values[1], values[2]});
		}
		return notices;
	}

	BLooper* looper;
	port_id port;
	WinStats stats;
};

// Makes a message for a document, sent by a window.
inline BMessage Command(uint32 what, BLooper* window = NULL)
{
	BMessage message(what);
	if (window != NULL)
		message.AddPointer("JWin", window);
	return message;
}

inline BMessage TextCommand(uint32 what, const char* text, BLooper* window = NULL)
{
	BMessage message = Command(what, window);
	message.AddString("Text", text);
	return message;
}

// A document running on its own thread, driven by posted messages.
class RunningDoc {
public:
	RunningDoc() : buff(new Buff) { buff->Run(); }

	~RunningDoc()
	{
		buff->Lock();
		buff->Quit();
	}

	void Post(BMessage message) { buff->PostMessage(&message); }

	// Waits until every message posted so far is handled: a code the document
	// does not know goes on to the window named in it.
	bool Sync(BLooper* window)
	{
		BMessage probe('sync');
		probe.AddPointer("JWin", window);
		probe.AddInt32("seq", ++fSeq);
		buff->PostMessage(&probe);
		for (int i = 0; i < 20000; i++) {
			for (BMessage* message : Waiting(window, 'sync')) {
				if (message->FindInt32("seq") == fSeq) {
					window->MessageQueue()->RemoveMessage(message);
					delete message;
					return true;
				}
			}
			snooze(1000);
		}
		ADD_FAILURE() << "the document did not get through its messages";
		return false;
	}

	// Waits until the text satisfies a condition (shell output arrives on
	// the reader thread).
	template <class Condition>
	bool WaitFor(Condition condition)
	{
		for (int i = 0; i < 20000; i++) {
			if (condition(Text(buff)))
				return true;
			snooze(1000);
		}
		ADD_FAILURE() << "gave up waiting; the text is \"" << Text(buff) << "\"";
		return false;
	}

	Buff* buff;

private:
	int32 fSeq = 0;
};

// A folder of its own below the system's temporary folder.
class TempDir {
public:
	TempDir()
	{
		const char* base = getenv("TMPDIR");
		std::string pattern = std::string(base != NULL ? base : "/tmp") + "/vorn-core-XXXXXX";
		std::vector<char> name(pattern.begin(), pattern.end());
		name.push_back('\0');
		if (mkdtemp(name.data()) != NULL)
			path = name.data();
	}

	~TempDir()
	{
		std::error_code ignored;
		if (!path.empty())
			std::filesystem::remove_all(path, ignored);
	}

	std::string File(const std::string& name) const { return path + "/" + name; }

	std::string path;
};

// Every test gets an application object that is not running: what documents
// post to it waits in its queue.
class DocTest : public testing::Test {
protected:
	static void SetUpTestSuite() { kit::test::UseHeadless(); }

	void SetUp() override
	{
		fApp = new BApplication("application/x-vnd.Vorn4-core-test");
		DocAlerts::ClearEvents();
		kit::ClearRecordedAlerts();
	}

	void TearDown() override
	{
		for (Buff* buff : fDocs) {
			buff->Lock();
			buff->Quit();
		}
		delete fApp;
	}

	// A document that is not running: the test thread holds its lock. It is
	// closed after the test.
	Buff* NewBuff()
	{
		Buff* buff = new Buff;
		fDocs.push_back(buff);
		return buff;
	}

	int32 Beeps() { return DocAlerts::CountEvents(DocAlerts::Event::BEEP); }

	BApplication* fApp = NULL;
	std::vector<Buff*> fDocs;
};

} // namespace harness

#endif
