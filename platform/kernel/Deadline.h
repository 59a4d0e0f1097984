#ifndef KIT_DEADLINE_H
#define KIT_DEADLINE_H

#include <OS.h>

#include "platform/kernel/KillPoint.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace kit {

// The point in time a kernel call with (flags, timeout) gives up at.
class Deadline {
public:
	// No timeout flag means wait forever.
	Deadline(uint32 flags, bigtime_t timeout)
	{
		if ((flags & B_ABSOLUTE_TIMEOUT) != 0) {
			fForever = timeout == B_INFINITE_TIMEOUT;
			fAt = timeout;
		} else if ((flags & B_RELATIVE_TIMEOUT) != 0 && timeout != B_INFINITE_TIMEOUT) {
			fForever = false;
			fAt = timeout <= 0 ? system_time() : system_time() + timeout;
		}
	}

	static Deadline Forever() { return Deadline(0, 0); }

	bool IsForever() const { return fForever; }
	bool IsImmediate(uint32 flags, bigtime_t timeout) const
	{
		return !fForever && (flags & B_RELATIVE_TIMEOUT) != 0 && timeout <= 0;
	}

	// Waits on the condition until the predicate holds; false on timeout.
	template <typename Predicate>
	bool Wait(std::condition_variable& condition, std::unique_lock<std::mutex>& lock,
	          Predicate predicate) const
	{
		if (fForever) {
			condition.wait(lock, predicate);
			return true;
		}
		while (!predicate()) {
			bigtime_t left = fAt - system_time();
			if (left <= 0)
				return predicate();
			condition.wait_for(lock, std::chrono::microseconds(left));
		}
		return true;
	}

	// As above, also ending early (false) once the calling thread is killed.
	template <typename Predicate>
	bool Wait(std::condition_variable_any& condition, std::unique_lock<std::mutex>& lock,
	          Predicate predicate) const
	{
		std::stop_token token = current_stop_token();
		if (fForever)
			return condition.wait(lock, token, predicate);
		std::chrono::steady_clock::time_point at{std::chrono::microseconds(fAt)};
		return condition.wait_until(lock, token, at, predicate);
	}

private:
	bool fForever = true;
	bigtime_t fAt = 0;
};

} // namespace kit

#endif
