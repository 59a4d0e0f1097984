#ifndef KIT_TOKEN_SPACE_H
#define KIT_TOKEN_SPACE_H

#include <Locker.h>
#include <SupportDefs.h>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

class BHandler;
class BLooper;

namespace kit {

// Target tokens carried by messages and messengers.
const int32 kNullToken = -1;
const int32 kPreferredToken = -2;

// The lock of a looper; it outlives the looper so that a thread waiting for
// it wakes up and fails when the looper is deleted.
struct LooperLock {
	BLocker locker{"looper lock"};
	std::atomic<bool> dead{false};

	// Locks unless the looper is gone (B_BAD_VALUE then).
	status_t Acquire(bigtime_t timeout)
	{
		status_t status = locker.LockWithTimeout(timeout);
		if (status != B_OK)
			return status;
		if (dead) {
			locker.Unlock();
			return B_BAD_VALUE;
		}
		return B_OK;
	}
};

// Every handler has a token; loopers are listed with their lock. Lock order:
// a looper's lock, then this table, then a message queue.
class TokenSpace {
public:
	static TokenSpace& Default();

	int32 NewToken(BHandler* handler);
	void RemoveToken(int32 token);
	// The looper token a handler belongs to (kNullToken when none).
	void SetLooperOf(int32 handlerToken, int32 looperToken);

	void AddLooper(int32 token, BLooper* looper, std::shared_ptr<LooperLock> lock);
	void RemoveLooper(int32 token);

	// Calls the function with the looper while the table is locked, so the
	// looper cannot go away meanwhile; false when there is no such looper or
	// the handler is not (any more) one of its handlers.
	template <typename Function>
	bool WithLooper(int32 looperToken, int32 handlerToken, Function function)
	{
		std::lock_guard<std::mutex> guard(fLock);
		auto looper = fLoopers.find(looperToken);
		if (looper == fLoopers.end())
			return false;
		if (handlerToken >= 0) {
			auto handler = fHandlers.find(handlerToken);
			if (handler == fHandlers.end() || handler->second.looperToken != looperToken)
				return false;
		}
		function(looper->second.looper);
		return true;
	}

	std::shared_ptr<LooperLock> LockOf(int32 looperToken);
	BHandler* HandlerFor(int32 token);
	BLooper* LooperFor(int32 token);
	BLooper* LooperForThread(thread_id thread);
	// The thread of a looper that is still there (false when it is gone).
	bool ThreadOf(int32 looperToken, thread_id* thread);
	void SetLooperThread(int32 token, thread_id thread);
	std::vector<BLooper*> Loopers();

private:
	struct HandlerEntry {
		BHandler* handler;
		int32 looperToken;
	};
	struct LooperEntry {
		BLooper* looper;
		std::shared_ptr<LooperLock> lock;
		thread_id thread;
		int64 order;
	};

	std::mutex fLock;
	int32 fNextToken = 1;
	int64 fNextOrder = 0;
	std::map<int32, HandlerEntry> fHandlers;
	std::map<int32, LooperEntry> fLoopers;
};

} // namespace kit

#endif
