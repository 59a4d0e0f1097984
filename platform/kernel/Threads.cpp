// Kernel threads on pthreads. Thread ids are Linux thread ids, so they can be
// signalled; a spawned thread waits for resume_thread before it runs. Killing
// and suspending are kept by the thread itself at its kill points.
#include <OS.h>

#include "platform/kernel/Deadline.h"
#include "platform/kernel/KillPoint.h"

#include <errno.h>
#include <pthread.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <deque>
#include <exception>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

enum class ThreadState { kCreated, kRunning, kFinished };

// Shared by the thread itself, the table and the callers acting on it. The lock guards the state,
// name, priority and exit value; killed and suspended are atomic so that a kill point can look at
// them without locking.
struct Thread {
	std::mutex lock;
	// Signals every change of id, resumed, suspended, killed and state, so its waiters test their
	// own condition and wakers use notify_all.
	std::condition_variable_any changed;
	ThreadState state = ThreadState::kCreated;
	bool resumed = false;
	thread_id id = -1;
	std::string name;
	int32 priority = B_NORMAL_PRIORITY;
	thread_func function = nullptr;
	void* data = nullptr;
	status_t exitValue = B_OK;
	pthread_t handle{};
	std::atomic<bool> killed{false};
	std::atomic<bool> suspended{false};
	// Set by the thread itself once its function is done: the exit
	// callbacks run to their end even when it was killed.
	bool ending = false;
	// Wakes the thread from a kernel wait when it is killed; the killed flag alone would not be
	// noticed there.
	std::stop_source stop;
};

thread_local thread_id sCurrentID = -1;
// Stays null on threads that spawn_thread did not start. ThreadEntry holds a shared pointer while
// the thread runs, so a plain pointer will do.
thread_local Thread* sCurrentThread = nullptr;

// What on_exit_thread asked to run as the thread ends, last added first.
class ExitCallbacks {
public:
	// Serves threads that have no FinishGuard, such as the main thread: their callbacks run when
	// the thread's local storage is destroyed.
	~ExitCallbacks() { Run(); }

	void Add(void (*callback)(void*), void* data) { fCallbacks.emplace_back(callback, data); }

	void Run()
	{
		// An entry is removed before it is called, so a callback may add another one, which then
		// runs next.
		while (!fCallbacks.empty()) {
			auto [callback, data] = fCallbacks.back();
			fCallbacks.pop_back();
			callback(data);
		}
	}

private:
	std::vector<std::pair<void (*)(void*), void*>> fCallbacks;
};

thread_local ExitCallbacks sExitCallbacks;

class ThreadTable {
public:
	void Add(const std::shared_ptr<Thread>& thread, thread_id id)
	{
		std::lock_guard<std::mutex> guard(fLock);
		fThreads[id] = thread;
	}

	std::shared_ptr<Thread> Get(thread_id id)
	{
		std::lock_guard<std::mutex> guard(fLock);
		auto found = fThreads.find(id);
		return found == fThreads.end() ? nullptr : found->second;
	}

	void Remove(thread_id id)
	{
		std::lock_guard<std::mutex> guard(fLock);
		fThreads.erase(id);
	}

	// Finished threads are kept for wait_for_thread; the oldest ones that
	// nobody waited for are forgotten after a while.
	void Finished(thread_id id)
	{
		std::lock_guard<std::mutex> guard(fLock);
		fFinished.push_back(id);
		// With 4097 ids listed, the first one is dropped and can no longer be waited for.
		while (fFinished.size() > 4096) {
			fThreads.erase(fFinished.front());
			fFinished.pop_front();
		}
	}

	thread_id Find(const char* name)
	{
		std::lock_guard<std::mutex> guard(fLock);
		for (const auto& [id, thread] : fThreads) {
			// Taken while the table's lock is held, which sets the lock order: nobody may enter
			// the table while holding a thread's lock.
			std::lock_guard<std::mutex> threadGuard(thread->lock);
			if (thread->name == name && thread->state != ThreadState::kFinished)
				return id;
		}
		return B_NAME_NOT_FOUND;
	}

private:
	std::mutex fLock;
	std::map<thread_id, std::shared_ptr<Thread>> fThreads;
	std::deque<thread_id> fFinished;
};

ThreadTable& Threads()
{
	static ThreadTable* table = new ThreadTable;
	return *table;
}

// Asks the kernel once per thread and caches the answer.
thread_id CurrentID()
{
	if (sCurrentID < 0)
		sCurrentID = thread_id(syscall(SYS_gettid));
	return sCurrentID;
}

// Marks the thread finished however it ends (return or exit_thread).
struct FinishGuard {
	std::shared_ptr<Thread> thread;

	~FinishGuard()
	{
		// From here kill points return at once, so a callback that waits or sleeps is not cut
		// short by an exception.
		thread->ending = true;
		// Run before the state changes, so whoever waits for this thread wakes after its callbacks
		// are done.
		sExitCallbacks.Run();
		{
			std::lock_guard<std::mutex> guard(thread->lock);
			thread->state = ThreadState::kFinished;
		}
		thread->changed.notify_all();
		// Outside the block above, as the thread's lock must be free before the table's is taken.
		Threads().Finished(thread->id);
	}
};

struct StartInfo {
	std::shared_ptr<Thread> thread;
};

// Publishes the thread's id to spawn_thread, then parks until it is resumed or killed. The
// function's result, an exit_thread or a kill all leave through FinishGuard.
void* ThreadEntry(void* argument)
{
	std::shared_ptr<Thread> thread = static_cast<StartInfo*>(argument)->thread;
	delete static_cast<StartInfo*>(argument);
	sCurrentThread = thread.get();
	{
		std::unique_lock<std::mutex> lock(thread->lock);
		thread->id = CurrentID();
		thread->changed.notify_all();
		thread->changed.wait(lock, [&] { return thread->resumed; });
		thread->state = ThreadState::kRunning;
	}
	// Declared before the lock guard below, so that it is destroyed after it. In the other order
	// its destructor would lock a mutex this thread already holds.
	FinishGuard finish{thread};
	// Killed before it ran: it ends at once.
	if (thread->killed)
		return nullptr;
	// Stays in place when a kill ends the function by exception.
	status_t result = B_INTERRUPTED;
	try {
		result = thread->function(thread->data);
	} catch (const kit::ThreadKilled&) {
	}
	std::lock_guard<std::mutex> guard(thread->lock);
	// A kill wins over the function's own result, even if the function returned normally.
	thread->exitValue = thread->killed ? B_INTERRUPTED : result;
	return nullptr;
}

void SetSystemName(pthread_t handle, const std::string& name)
{
	// Linux takes at most 15 characters and a terminator, and refuses longer names outright.
	pthread_setname_np(handle, name.substr(0, 15).c_str());
}

} // namespace

std::stop_token kit::current_stop_token()
{
	return sCurrentThread != nullptr ? sCurrentThread->stop.get_token() : std::stop_token();
}

// Does nothing on threads the kit did not start or on those already ending. A suspended thread
// sleeps here until it is resumed or killed, and a killed one then throws, which ThreadEntry
// catches.
void kit::kill_point()
{
	Thread* thread = sCurrentThread;
	if (thread == nullptr || thread->ending)
		return;
	if (thread->suspended) {
		std::unique_lock<std::mutex> lock(thread->lock);
		thread->changed.wait(lock, [&] { return !thread->suspended || thread->killed; });
	}
	// Throwing while another exception unwinds the stack could terminate the process, so a
	// destructor that reaches a kill point just carries on.
	if (thread->killed && std::uncaught_exceptions() == 0)
		throw ThreadKilled();
}

// Starts a detached pthread that parks itself, and returns once its id is known. The function does
// not run until resume_thread, wait_for_thread or kill_thread releases it, and in the last case
// not at all.
thread_id spawn_thread(thread_func function, const char* name, int32 priority, void* data)
{
	if (function == NULL)
		return B_BAD_VALUE;
	auto thread = std::make_shared<Thread>();
	thread->function = function;
	thread->data = data;
	thread->priority = priority;
	thread->name =
	    name != NULL ? std::string(name, strnlen(name, B_OS_NAME_LENGTH - 1)) : "unnamed thread";

	pthread_attr_t attributes;
	pthread_attr_init(&attributes);
	pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
	pthread_t handle;
	auto* start = new StartInfo{thread};
	int error = pthread_create(&handle, &attributes, ThreadEntry, start);
	pthread_attr_destroy(&attributes);
	if (error != 0) {
		// No thread took over the start data, so it is freed here; otherwise ThreadEntry deletes
		// it.
		delete start;
		return B_NO_MORE_THREADS;
	}
	// The handle is still valid although the thread is detached: it cannot be resumed, and so
	// cannot end, before its id is in the table.
	SetSystemName(handle, thread->name);
	thread_id id;
	{
		std::unique_lock<std::mutex> lock(thread->lock);
		thread->handle = handle;
		thread->changed.wait(lock, [&] { return thread->id >= 0; });
		id = thread->id;
	}
	// The table's lock comes before a thread's lock.
	Threads().Add(thread, id);
	return id;
}

status_t resume_thread(thread_id id)
{
	std::shared_ptr<Thread> thread = Threads().Get(id);
	if (thread == nullptr)
		return B_BAD_THREAD_ID;
	{
		std::lock_guard<std::mutex> guard(thread->lock);
		if (thread->state == ThreadState::kFinished)
			return B_BAD_THREAD_ID;
		// Covers two cases, a first start and the end of a suspension. A thread in neither gets
		// B_BAD_THREAD_STATE.
		if (thread->resumed && !thread->suspended)
			return B_BAD_THREAD_STATE;
		thread->resumed = true;
		thread->suspended = false;
	}
	thread->changed.notify_all();
	return B_OK;
}

// Sets a flag that the target acts on at its next kill point, so another thread may still be
// running when this returns. A thread suspending itself stops in here.
status_t suspend_thread(thread_id id)
{
	std::shared_ptr<Thread> thread = Threads().Get(id);
	if (thread == nullptr)
		return B_BAD_THREAD_ID;
	{
		std::lock_guard<std::mutex> guard(thread->lock);
		if (thread->state == ThreadState::kFinished)
			return B_BAD_THREAD_ID;
		// A thread that has not been resumed yet is suspended already.
		if (thread->resumed)
			thread->suspended = true;
	}
	if (id == CurrentID())
		kit::kill_point();
	return B_OK;
}

// Collects a thread's exit value and forgets the thread, so a later wait for the same id gives
// B_BAD_THREAD_ID.
status_t wait_for_thread(thread_id id, status_t* returnValue)
{
	std::shared_ptr<Thread> thread = Threads().Get(id);
	if (thread == nullptr)
		return B_BAD_THREAD_ID;
	// A thread waiting for its own end would wait forever.
	if (id == CurrentID())
		return B_BAD_THREAD_ID;
	kit::kill_point();
	std::unique_lock<std::mutex> lock(thread->lock);
	// A parked or suspended thread would not reach its end, so waiting for it also sets it going.
	if (!thread->resumed || thread->suspended) {
		thread->resumed = true;
		thread->suspended = false;
		thread->changed.notify_all();
	}
	// The token is the caller's, so the wait also ends, with false, when the caller itself is
	// killed.
	bool finished = thread->changed.wait(lock, kit::current_stop_token(),
	                                     [&] { return thread->state == ThreadState::kFinished; });
	if (!finished) {
		lock.unlock();
		kit::kill_point();
		return B_INTERRUPTED;
	}
	if (returnValue != NULL)
		*returnValue = thread->exitValue;
	// Released before entering the table, to keep the lock order.
	lock.unlock();
	Threads().Remove(id);
	return B_OK;
}

void exit_thread(status_t status)
{
	if (sCurrentThread == nullptr) {
		// Not a kit thread: end it the pthread way.
		pthread_exit(nullptr);
	}
	{
		// Stored now because pthread_exit unwinds past the end of ThreadEntry, where a returned
		// result would be saved. FinishGuard still runs on the way out.
		std::lock_guard<std::mutex> guard(sCurrentThread->lock);
		sCurrentThread->exitValue = status;
	}
	pthread_exit(nullptr);
}

// A running thread ends at its next kill point (sleeping, reading a port,
// waiting for a semaphore, a thread or a BLocker, or while suspended); its
// destructors run as it unwinds. A thread that makes no such call runs on.
status_t kill_thread(thread_id id)
{
	// A thread the kit did not start has no kill point to stop at, so it ends directly.
	if (id == CurrentID() && sCurrentThread == nullptr)
		exit_thread(B_INTERRUPTED);
	std::shared_ptr<Thread> thread = Threads().Get(id);
	if (thread == nullptr)
		return B_BAD_THREAD_ID;
	{
		std::lock_guard<std::mutex> guard(thread->lock);
		if (thread->state == ThreadState::kFinished)
			return B_BAD_THREAD_ID;
		thread->killed = true;
		// Needed for a thread killed before it ran, as ThreadEntry then returns without setting a
		// value.
		thread->exitValue = B_INTERRUPTED;
		// Lets a thread that was never started past its first wait, so that it can end.
		thread->resumed = true;
	}
	thread->changed.notify_all();
	// Comes after killed is set, so a thread woken by the stop finds the flag at its kill point.
	thread->stop.request_stop();
	if (id == CurrentID())
		kit::kill_point();
	return B_OK;
}

// Registers the callback for the calling thread.
status_t on_exit_thread(void (*callback)(void*), void* data)
{
	if (callback == NULL)
		return B_BAD_VALUE;
	sExitCallbacks.Add(callback, data);
	return B_OK;
}

status_t rename_thread(thread_id id, const char* newName)
{
	if (newName == NULL)
		return B_BAD_VALUE;
	std::shared_ptr<Thread> thread = Threads().Get(id);
	if (thread == nullptr)
		return B_BAD_THREAD_ID;
	std::lock_guard<std::mutex> guard(thread->lock);
	thread->name = std::string(newName, strnlen(newName, B_OS_NAME_LENGTH - 1));
	// The system's name is changed just for the calling thread; for others the kit's own record
	// changes.
	if (id == CurrentID())
		SetSystemName(pthread_self(), thread->name);
	return B_OK;
}

// Changes the recorded number and returns the former one, not a status: going from 10 to 15
// returns 10.
status_t set_thread_priority(thread_id id, int32 newPriority)
{
	std::shared_ptr<Thread> thread = Threads().Get(id);
	if (thread == nullptr)
		return B_BAD_THREAD_ID;
	std::lock_guard<std::mutex> guard(thread->lock);
	int32 old = thread->priority;
	thread->priority = newPriority;
	return old;
}

thread_id find_thread(const char* name)
{
	if (name == NULL)
		return CurrentID();
	return Threads().Find(name);
}

// Answers from the table for kit threads and from /proc for other threads of this process. A
// finished thread still kept for wait_for_thread is reported as a bad id.
status_t get_thread_info(thread_id id, thread_info* info)
{
	if (info == NULL)
		return B_BAD_VALUE;
	memset(info, 0, sizeof(*info));
	info->thread = id;
	info->team = getpid();
	info->sem = -1;
	std::shared_ptr<Thread> thread = Threads().Get(id);
	if (thread != nullptr) {
		std::lock_guard<std::mutex> guard(thread->lock);
		if (thread->state == ThreadState::kFinished)
			return B_BAD_THREAD_ID;
		snprintf(info->name, sizeof(info->name), "%s", thread->name.c_str());
		info->priority = thread->priority;
		// Counts as suspended as soon as that is requested, even if the thread has not yet reached
		// a kill point.
		info->state = thread->state == ThreadState::kCreated || thread->suspended
		                  ? B_THREAD_SUSPENDED
		                  : B_THREAD_RUNNING;
		return B_OK;
	}
	// Threads of the process that the kit did not start (the main thread).
	char path[64];
	snprintf(path, sizeof(path), "/proc/self/task/%d/comm", int(id));
	FILE* file = fopen(path, "r");
	if (file == NULL)
		return B_BAD_THREAD_ID;
	// The kernel ends the name with a newline, which is cut off here.
	if (fgets(info->name, sizeof(info->name), file) != NULL)
		info->name[strcspn(info->name, "\n")] = '\0';
	fclose(file);
	info->priority = B_NORMAL_PRIORITY;
	info->state = B_THREAD_RUNNING;
	return B_OK;
}

int send_signal(thread_id id, unsigned int signal)
{
	// kill() takes 0 and negative ids to mean groups of processes, so they are refused.
	if (id <= 0)
		return B_BAD_THREAD_ID;
	int result;
	char path[64];
	snprintf(path, sizeof(path), "/proc/self/task/%d", int(id));
	// An id of this process's other threads goes to that thread alone. The process id is also the
	// main thread's id and is signalled as a process, as are ids found outside this process.
	if (id != getpid() && access(path, F_OK) == 0)
		result = int(syscall(SYS_tgkill, getpid(), id, int(signal)));
	else
		result = kill(id, int(signal));
	if (result == 0)
		return B_OK;
	switch (errno) {
		case ESRCH:
			return B_BAD_THREAD_ID;
		case EPERM:
			return B_PERMISSION_DENIED;
		default:
			return B_BAD_VALUE;
	}
}
