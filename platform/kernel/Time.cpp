/*
 * Reads the monotonic and the wall clock as plain counts and puts the calling thread to sleep. A
 * sleep for an amount is first turned into an absolute time on the monotonic clock, so both kinds
 * of sleep end in SleepUntil. There a thread with a stop token waits on a condition variable, and
 * another thread waits in clock_nanosleep.
 */
#include <OS.h>

#include "platform/kernel/KillPoint.h"

#include <errno.h>
#include <time.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace {

bigtime_t ClockMicroseconds(clockid_t clock)
{
	timespec now;
	clock_gettime(clock, &now);
	return bigtime_t(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

timespec ToTimespec(bigtime_t microseconds)
{
	timespec result;
	result.tv_sec = microseconds / 1000000;
	result.tv_nsec = (microseconds % 1000000) * 1000;
	return result;
}

} // namespace

bigtime_t system_time(void)
{
	return ClockMicroseconds(CLOCK_MONOTONIC);
}

nanotime_t system_time_nsecs(void)
{
	timespec now;
	clock_gettime(CLOCK_MONOTONIC, &now);
	return nanotime_t(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// Sleeps until the time; a kit thread wakes early when it is killed.
static status_t SleepUntil(bigtime_t time, bool canInterrupt)
{
	kit::kill_point();
	std::stop_token token = kit::current_stop_token();
	if (token.stop_possible()) {
		std::mutex mutex;
		std::condition_variable_any never;
		std::unique_lock<std::mutex> lock(mutex);
		std::chrono::steady_clock::time_point at{std::chrono::microseconds(time)};
		// The predicate stays false, so a stray wakeup goes back to waiting; the deadline or a
		// stop request ends it.
		never.wait_until(lock, token, at, [] { return false; });
		lock.unlock();
		kit::kill_point();
		return token.stop_requested() ? B_INTERRUPTED : B_OK;
	}
	// A negative time is raised to 0, since -1 would become a tv_nsec of -1000, which
	// clock_nanosleep rejects.
	timespec until = ToTimespec(time < 0 ? 0 : time);
	// The deadline is absolute, so starting again after a signal does not lengthen the sleep.
	while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, NULL) == EINTR) {
		if (canInterrupt)
			return B_INTERRUPTED;
	}
	return B_OK;
}

status_t snooze_until(bigtime_t time, int timeBase)
{
	if (timeBase != B_SYSTEM_TIMEBASE)
		return B_BAD_VALUE;
	return SleepUntil(time, false);
}

status_t snooze_etc(bigtime_t amount, int timeBase, uint32 flags)
{
	if (timeBase != B_SYSTEM_TIMEBASE)
		return B_BAD_VALUE;
	if (amount <= 0)
		return B_OK;
	return SleepUntil(system_time() + amount, (flags & B_CAN_INTERRUPT) != 0);
}

status_t snooze(bigtime_t amount)
{
	return snooze_etc(amount, B_SYSTEM_TIMEBASE, 0);
}

uint32 real_time_clock(void)
{
	return uint32(ClockMicroseconds(CLOCK_REALTIME) / 1000000);
}

bigtime_t real_time_clock_usecs(void)
{
	return ClockMicroseconds(CLOCK_REALTIME);
}
