/*
 * Counting semaphores, looked up by id in a shared table. An acquire sleeps until the count covers
 * its whole request and then takes it in one step, while a release adds to the count and wakes the
 * waiters. Deleting one removes it from the table first and then wakes its waiters, whose shared
 * pointers keep it alive until they have left.
 */
#include <OS.h>

#include "platform/kernel/Deadline.h"
#include "platform/kernel/IdTable.h"

#include <map>
#include <memory>
#include <string>

namespace {

struct Semaphore {
	std::mutex lock;
	std::condition_variable_any changed;
	int32 count = 0;
	// Number of callers inside the wait, whatever count they ask for.
	int32 waiting = 0;
	bool deleted = false;
	std::string name;
};

using SemaphoreTable = kit::IdTable<Semaphore>;

SemaphoreTable& Semaphores()
{
	static SemaphoreTable* table = new SemaphoreTable;
	return *table;
}

} // namespace

sem_id create_sem(int32 count, const char* name)
{
	if (count < 0)
		return B_BAD_VALUE;
	auto sem = std::make_shared<Semaphore>();
	sem->count = count;
	if (name != NULL)
		sem->name = name;
	return Semaphores().Add(std::move(sem));
}

status_t delete_sem(sem_id id)
{
	std::shared_ptr<Semaphore> sem = Semaphores().Remove(id);
	if (sem == nullptr)
		return B_BAD_SEM_ID;
	{
		std::lock_guard<std::mutex> guard(sem->lock);
		sem->deleted = true;
	}
	sem->changed.notify_all();
	return B_OK;
}

status_t acquire_sem_etc(sem_id id, int32 count, uint32 flags, bigtime_t timeout)
{
	if (count < 1)
		return B_BAD_VALUE;
	kit::kill_point();
	std::shared_ptr<Semaphore> sem = Semaphores().Get(id);
	if (sem == nullptr)
		return B_BAD_SEM_ID;
	std::unique_lock<std::mutex> lock(sem->lock);
	kit::Deadline deadline(flags, timeout);
	sem->waiting++;
	bool ready =
	    deadline.Wait(sem->changed, lock, [&] { return sem->deleted || sem->count >= count; });
	sem->waiting--;
	// Tested before the timeout, so a waiter on a deleted semaphore gets B_BAD_SEM_ID either way.
	if (sem->deleted)
		return B_BAD_SEM_ID;
	if (!ready) {
		// Unlocked before the kill point, where a suspended thread may stay for long.
		lock.unlock();
		kit::kill_point();
		if (kit::current_stop_token().stop_requested())
			return B_INTERRUPTED;
		return deadline.IsImmediate(flags, timeout) ? B_WOULD_BLOCK : B_TIMED_OUT;
	}
	sem->count -= count;
	return B_OK;
}

status_t acquire_sem(sem_id id)
{
	return acquire_sem_etc(id, 1, 0, 0);
}

status_t release_sem_etc(sem_id id, int32 count, uint32 flags)
{
	if (count < 1)
		return B_BAD_VALUE;
	std::shared_ptr<Semaphore> sem = Semaphores().Get(id);
	if (sem == nullptr)
		return B_BAD_SEM_ID;
	{
		std::lock_guard<std::mutex> guard(sem->lock);
		sem->count += count;
	}
	// Waiters may want different counts, so waking just one could pick a thread that still cannot
	// go on.
	sem->changed.notify_all();
	return B_OK;
}

status_t release_sem(sem_id id)
{
	return release_sem_etc(id, 1, 0);
}

// Gives the count if positive, else the number of waiters negated: two threads waiting at count 0
// give -2.
status_t get_sem_count(sem_id id, int32* threadCount)
{
	if (threadCount == NULL)
		return B_BAD_VALUE;
	std::shared_ptr<Semaphore> sem = Semaphores().Get(id);
	if (sem == nullptr)
		return B_BAD_SEM_ID;
	std::lock_guard<std::mutex> guard(sem->lock);
	*threadCount = sem->count > 0 ? sem->count : -sem->waiting;
	return B_OK;
}
