/*
 * Implements a lock that its owner can take repeatedly, with optional timeouts. Waiting threads
 * sleep on a condition variable until owner is -1, and the one that gets the lock stores its
 * thread id there. count holds the nesting depth, so each successful Lock needs its own Unlock.
 */
#include <Locker.h>

#include "platform/kernel/Deadline.h"

#include <atomic>
#include <string>

struct BLocker::Data {
	std::mutex lock;
	std::condition_variable_any released;
	// These two are atomic because the owner's quick paths and the query methods read them without
	// the mutex.
	std::atomic<thread_id> owner{-1};
	std::atomic<int32> count{0};
	int32 requests = 0;
	std::string name;
};

BLocker::BLocker() : BLocker("some BLocker", true) {}

BLocker::BLocker(const char* name) : BLocker(name, true) {}

BLocker::BLocker(bool benaphoreStyle) : BLocker("some BLocker", benaphoreStyle) {}

BLocker::BLocker(const char* name, bool benaphoreStyle) : fData(new Data)
{
	fData->name = name != NULL ? name : "";
}

BLocker::~BLocker()
{
	delete fData;
}

status_t BLocker::InitCheck() const
{
	return B_OK;
}

bool BLocker::Lock()
{
	return LockWithTimeout(B_INFINITE_TIMEOUT) == B_OK;
}

status_t BLocker::LockWithTimeout(bigtime_t timeout)
{
	thread_id self = find_thread(NULL);
	// Only the owner can see its own id here, so this needs no mutex.
	if (fData->owner.load(std::memory_order_relaxed) == self) {
		fData->count++;
		return B_OK;
	}
	std::unique_lock<std::mutex> lock(fData->lock);
	fData->requests++;
	kit::Deadline deadline(timeout == B_INFINITE_TIMEOUT ? 0 : B_RELATIVE_TIMEOUT, timeout);
	bool acquired = deadline.Wait(fData->released, lock, [&] { return fData->owner == -1; });
	fData->requests--;
	if (!acquired) {
		// A killed thread may have taken the wakeup meant for another.
		bool killed = kit::current_stop_token().stop_requested();
		lock.unlock();
		if (killed) {
			fData->released.notify_one();
			kit::kill_point();
			return B_INTERRUPTED;
		}
		// A timeout of 0 or less means just a try, so failing is reported as would-block.
		return timeout <= 0 ? B_WOULD_BLOCK : B_TIMED_OUT;
	}
	fData->owner = self;
	fData->count = 1;
	return B_OK;
}

void BLocker::Unlock()
{
	// A call from a thread that does not hold the lock is ignored.
	if (fData->owner.load(std::memory_order_relaxed) != find_thread(NULL))
		return;
	if (--fData->count > 0)
		return;
	{
		// Clearing the owner under the mutex keeps a waiter from missing the change between its
		// check and its sleep.
		std::lock_guard<std::mutex> guard(fData->lock);
		fData->owner = -1;
	}
	fData->released.notify_one();
}

thread_id BLocker::LockingThread() const
{
	return fData->owner;
}

bool BLocker::IsLocked() const
{
	return fData->owner == find_thread(NULL);
}

int32 BLocker::CountLocks() const
{
	return fData->owner != -1 ? fData->count.load() : 0;
}

int32 BLocker::CountLockRequests() const
{
	std::lock_guard<std::mutex> guard(fData->lock);
	// The holder counts as one request: one owner and two waiting threads give 3.
	return fData->requests + (fData->owner != -1 ? 1 : 0);
}

sem_id BLocker::Sem() const
{
	return B_ERROR;
}

const char* BLocker::Name() const
{
	return fData->name.c_str();
}
