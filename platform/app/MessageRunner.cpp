/*
 * Sends copies of a message at intervals from a thread of its own. Start checks the arguments,
 * fills a shared state and launches RunLoop, which waits, sends and counts down until the count is
 * 0 or a stop is asked for. A runner object keeps the state to adjust or end the thread, while
 * StartSending detaches it and keeps nothing.
 */
#include <MessageRunner.h>

#include <Message.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

// Shared by the runner and its thread; the thread keeps it alive.
struct BMessageRunner::State {
	std::mutex lock;
	std::condition_variable changed;
	BMessenger target;
	BMessenger replyTo;
	BMessage message;
	bigtime_t interval = 0;
	int32 count = 0;
	bool stop = false;
	status_t status = B_NO_INIT;
	std::thread thread;
	// A deliberate cycle: it keeps the state alive for the runner's plain pointer, even after the
	// thread has ended, until the destructor moves it out.
	std::shared_ptr<State> self;
};

namespace {

void RunLoop(std::shared_ptr<BMessageRunner::State> state)
{
	std::unique_lock<std::mutex> lock(state->lock);
	while (!state->stop && state->count != 0) {
		auto wait = std::chrono::microseconds(state->interval);
		// The full interval passes before the first send. With interval 1000 and count 3, sends
		// come after about 1000, 2000 and 3000 microseconds, plus the time sending takes. A stop
		// ends the wait early.
		if (state->changed.wait_for(lock, wait, [&] { return state->stop; }))
			break;
		BMessage copy(state->message);
		BMessenger target = state->target;
		BMessenger replyTo = state->replyTo;
		// A negative count is never lowered, so the loop runs until stopped.
		if (state->count > 0)
			state->count--;
		// Sending works on local copies with the mutex free, so a slow send does not block the
		// runner's other methods.
		lock.unlock();
		target.SendMessage(&copy, replyTo);
		lock.lock();
	}
}

BMessageRunner::State* Start(BMessenger target, const BMessage* message, bigtime_t interval,
                             int32 count, BMessenger replyTo, bool detached)
{
	auto state = std::make_shared<BMessageRunner::State>();
	// A detached thread could not be stopped later, so it needs a positive count.
	if (message == NULL || interval <= 0 || !target.IsValid() || (detached && count <= 0)) {
		state->status = B_BAD_VALUE;
	} else {
		state->target = target;
		state->replyTo = replyTo;
		state->message = *message;
		state->interval = interval;
		state->count = count;
		state->status = B_OK;
		// The fields above are set before the thread exists and so need no lock. The thread gets
		// its own reference, which is all that keeps a detached state alive.
		state->thread = std::thread(RunLoop, state);
		if (detached) {
			state->thread.detach();
			return NULL;
		}
	}
	// The runner object holds one reference through the state itself.
	state->self = state;
	return state.get();
}

} // namespace

BMessageRunner::BMessageRunner(BMessenger target, const BMessage* message, bigtime_t interval,
                               int32 count)
    : fState(Start(target, message, interval, count, BMessenger(), false))
{
}

BMessageRunner::BMessageRunner(BMessenger target, const BMessage& message, bigtime_t interval,
                               int32 count)
    : fState(Start(target, &message, interval, count, BMessenger(), false))
{
}

BMessageRunner::BMessageRunner(BMessenger target, const BMessage* message, bigtime_t interval,
                               int32 count, BMessenger replyTo)
    : fState(Start(target, message, interval, count, replyTo, false))
{
}

BMessageRunner::BMessageRunner(BMessenger target, const BMessage& message, bigtime_t interval,
                               int32 count, BMessenger replyTo)
    : fState(Start(target, &message, interval, count, replyTo, false))
{
}

BMessageRunner::~BMessageRunner()
{
	// Breaks the cycle; the local reference keeps the state valid until the join is over.
	std::shared_ptr<State> state = std::move(fState->self);
	{
		std::lock_guard<std::mutex> guard(state->lock);
		state->stop = true;
	}
	state->changed.notify_all();
	// The mutex must be free by now, since RunLoop has to retake it to finish. A runner that
	// failed to start has no thread to join.
	if (state->thread.joinable())
		state->thread.join();
}

status_t BMessageRunner::InitCheck() const
{
	return fState->status;
}

status_t BMessageRunner::SetInterval(bigtime_t interval)
{
	if (fState->status != B_OK)
		return fState->status;
	if (interval <= 0)
		return B_BAD_VALUE;
	{
		std::lock_guard<std::mutex> guard(fState->lock);
		// RunLoop reads this when it begins its next wait.
		fState->interval = interval;
	}
	fState->changed.notify_all();
	return B_OK;
}

status_t BMessageRunner::SetCount(int32 count)
{
	if (fState->status != B_OK)
		return fState->status;
	std::lock_guard<std::mutex> guard(fState->lock);
	fState->count = count;
	return B_OK;
}

status_t BMessageRunner::GetInfo(bigtime_t* interval, int32* count) const
{
	if (fState->status != B_OK)
		return fState->status;
	std::lock_guard<std::mutex> guard(fState->lock);
	if (interval != NULL)
		*interval = fState->interval;
	// This is the number of sends left, not the number first asked for.
	if (count != NULL)
		*count = fState->count;
	return B_OK;
}

status_t BMessageRunner::StartSending(BMessenger target, const BMessage* message,
                                      bigtime_t interval, int32 count)
{
	return StartSending(target, message, interval, count, BMessenger());
}

status_t BMessageRunner::StartSending(BMessenger target, const BMessage* message,
                                      bigtime_t interval, int32 count, BMessenger replyTo)
{
	// Checked here because Start's result, and any error status in it, is not looked at below.
	if (message == NULL || interval <= 0 || count <= 0 || !target.IsValid())
		return B_BAD_VALUE;
	Start(target, message, interval, count, replyTo, true);
	return B_OK;
}
