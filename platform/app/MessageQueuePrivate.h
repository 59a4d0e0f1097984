#ifndef KIT_MESSAGE_QUEUE_PRIVATE_H
#define KIT_MESSAGE_QUEUE_PRIVATE_H

#include <MessageQueue.h>

#include <condition_variable>
#include <deque>
#include <mutex>

// The queue's own recursive lock is built on one mutex, so that the looper
// can wait for a message and for the lock with one condition.
struct BMessageQueue::Data {
	mutable std::mutex lock;
	mutable std::condition_variable changed;
	std::deque<BMessage*> messages;
	thread_id owner = -1;
	int32 count = 0;
};

class BMessageQueue::Private {
public:
	explicit Private(BMessageQueue* queue) : fData(*queue->fData) {}

	// Waits until a message can be taken out (NULL on timeout).
	BMessage* WaitForNext(bigtime_t timeout);
	// Waits until a message is waiting, leaving it in the queue.
	void WaitUntilNotEmpty();
	// Wakes a thread waiting in WaitForNext.
	void Wake();

private:
	BMessageQueue::Data& fData;
};

#endif
