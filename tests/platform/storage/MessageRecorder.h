// A running looper that keeps the messages of one kind it gets.
#ifndef VORN_TESTS_STORAGE_MESSAGE_RECORDER_H
#define VORN_TESTS_STORAGE_MESSAGE_RECORDER_H

#include <Looper.h>
#include <Message.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

class Recorder : public BLooper {
public:
	explicit Recorder(uint32 what) : BLooper("recorder"), fWhat(what) {}

	void MessageReceived(BMessage* message) override
	{
		if (message->what != fWhat) {
			BLooper::MessageReceived(message);
			return;
		}
		std::lock_guard<std::mutex> guard(fLock);
		fMessages.push_back(*message);
		fChanged.notify_all();
	}

	// Waits (at most a generous while, so a lost message fails instead of
	// hanging) until count messages came; returns them.
	std::vector<BMessage> WaitFor(size_t count)
	{
		std::unique_lock<std::mutex> guard(fLock);
		fChanged.wait_for(guard, std::chrono::seconds(20),
		                  [&] { return fMessages.size() >= count; });
		return fMessages;
	}

	// Waits in the same way until a message with the int32 field's value came.
	std::vector<BMessage> WaitForValue(const char* field, int32 value)
	{
		std::unique_lock<std::mutex> guard(fLock);
		fChanged.wait_for(guard, std::chrono::seconds(20), [&] {
			for (const BMessage& message : fMessages) {
				if (message.FindInt32(field) == value)
					return true;
			}
			return false;
		});
		return fMessages;
	}

private:
	uint32 fWhat;
	std::mutex fLock;
	std::condition_variable fChanged;
	std::vector<BMessage> fMessages;
};

#endif
