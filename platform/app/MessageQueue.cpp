/*
 * A first-in, first-out message queue guarded by one mutex and one condition. The mutex is held
 * only briefly; a lock that lasts between calls is recorded as an owning thread and a nesting
 * count. Most calls go through Access, which waits until no other thread is the owner, while
 * adding a message skips that wait.
 */
#include <MessageQueue.h>

#include "platform/app/MessageQueuePrivate.h"
#include "platform/kernel/Deadline.h"

#include <algorithm>

namespace {

// Holds the queue's mutex once the calling thread may use the queue: when no
// other thread has it locked.
class Access {
public:
	explicit Access(BMessageQueue::Data& data) : fData(data), fLock(data.lock)
	{
		thread_id self = find_thread(NULL);
		// The wait gives up the mutex while sleeping, so the owner can still get in to unlock. An
		// owner passes at once, which makes nested use possible.
		fData.changed.wait(fLock, [&] { return fData.owner == -1 || fData.owner == self; });
	}

	std::unique_lock<std::mutex>& Lock() { return fLock; }

private:
	BMessageQueue::Data& fData;
	std::unique_lock<std::mutex> fLock;
};

} // namespace

BMessageQueue::BMessageQueue() : fData(new Data) {}

BMessageQueue::~BMessageQueue()
{
	// Messages still queued belong to the queue; those taken out earlier are no longer its
	// concern.
	for (BMessage* message : fData->messages)
		delete message;
	delete fData;
}

void BMessageQueue::AddMessage(BMessage* message)
{
	if (message == NULL)
		return;
	{
		// Appending never waits for a thread that holds the queue locked:
		// what it sees at its indexes stays as it was.
		std::lock_guard<std::mutex> guard(fData->lock);
		fData->messages.push_back(message);
	}
	// Threads wait on this condition for different reasons, so waking just one could pick a thread
	// that cannot proceed.
	fData->changed.notify_all();
}

// Only unlinks the message, without deleting it; an unknown pointer is ignored.
void BMessageQueue::RemoveMessage(BMessage* message)
{
	Access access(*fData);
	auto found = std::find(fData->messages.begin(), fData->messages.end(), message);
	if (found != fData->messages.end())
		fData->messages.erase(found);
}

int32 BMessageQueue::CountMessages() const
{
	Access access(*fData);
	return int32(fData->messages.size());
}

bool BMessageQueue::IsEmpty() const
{
	return CountMessages() == 0;
}

BMessage* BMessageQueue::FindMessage(int32 index) const
{
	Access access(*fData);
	if (index < 0 || size_t(index) >= fData->messages.size())
		return NULL;
	return fData->messages[size_t(index)];
}

BMessage* BMessageQueue::FindMessage(uint32 what, int32 index) const
{
	Access access(*fData);
	if (index < 0)
		return NULL;
	for (BMessage* message : fData->messages) {
		// The index counts matches only, as it drops just when what is equal. With index 1 and
		// whats A, B, A, the first A lowers it to 0 and the second is returned.
		if (message->what == what && index-- == 0)
			return message;
	}
	return NULL;
}

bool BMessageQueue::Lock()
{
	Access access(*fData);
	// The mutex is released on return; owner and count keep other threads out.
	fData->owner = find_thread(NULL);
	fData->count++;
	return true;
}

void BMessageQueue::Unlock()
{
	{
		std::lock_guard<std::mutex> guard(fData->lock);
		if (fData->owner != find_thread(NULL))
			return;
		// After two Lock calls, the first Unlock leaves count at 1 and the queue stays owned.
		if (--fData->count > 0)
			return;
		fData->owner = -1;
	}
	fData->changed.notify_all();
}

bool BMessageQueue::IsLocked() const
{
	std::lock_guard<std::mutex> guard(fData->lock);
	return fData->owner == find_thread(NULL);
}

BMessage* BMessageQueue::NextMessage()
{
	Access access(*fData);
	if (fData->messages.empty())
		return NULL;
	BMessage* message = fData->messages.front();
	fData->messages.pop_front();
	return message;
}

bool BMessageQueue::IsNextMessage(const BMessage* message) const
{
	Access access(*fData);
	return !fData->messages.empty() && fData->messages.front() == message;
}

BMessage* BMessageQueue::Private::WaitForNext(bigtime_t timeout)
{
	std::unique_lock<std::mutex> lock(fData.lock);
	thread_id self = find_thread(NULL);
	kit::Deadline deadline(timeout == B_INFINITE_TIMEOUT ? 0 : B_RELATIVE_TIMEOUT, timeout);
	// Both conditions are tested under the mutex, which stays held through the removal, so no
	// other thread can take the front message in between.
	bool ready = deadline.Wait(fData.changed, lock, [&] {
		return (fData.owner == -1 || fData.owner == self) && !fData.messages.empty();
	});
	if (!ready)
		return NULL;
	BMessage* message = fData.messages.front();
	fData.messages.pop_front();
	return message;
}

void BMessageQueue::Private::WaitUntilNotEmpty()
{
	std::unique_lock<std::mutex> lock(fData.lock);
	fData.changed.wait(lock, [&] { return !fData.messages.empty(); });
}

void BMessageQueue::Private::Wake()
{
	fData.changed.notify_all();
}
