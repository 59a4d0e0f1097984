/*
 * These tests drive the kernel kit's threads, semaphores, clock, atomic operations and thread
 * messages through its C calls and compare the returned codes and values. Most thread tests spawn
 * a thread with a pointer to a local variable, start it by resuming it or by waiting for it, and
 * then check what it returned or stored. Waiting before the local goes out of scope is part of the
 * pattern, since the thread reads that variable. Short pauses give another thread time to reach a
 * state, while joins and waits provide the firm ordering.
 */
#include <OS.h>

#include <gtest/gtest.h>

#include <signal.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <thread>

namespace {

// Counts runs of CountAndReturn across the whole process, so a test that checks it must first set
// it to zero.
std::atomic<int32> sRuns{0};

int32 CountAndReturn(void* data)
{
	sRuns++;
	return *static_cast<int32*>(data);
}

TEST(Thread, SpawnedThreadWaitsForResume)
{
	sRuns = 0;
	int32 value = 42;
	thread_id thread = spawn_thread(CountAndReturn, "waiter", B_NORMAL_PRIORITY, &value);
	ASSERT_GE(thread, 0);
	// A thread that started too early would raise the counter during these 20 ms. Without the
	// pause, the zero below could merely mean that it had not been scheduled yet.
	snooze(20000);
	EXPECT_EQ(sRuns.load(), 0);

	thread_info info;
	ASSERT_EQ(get_thread_info(thread, &info), B_OK);
	EXPECT_STREQ(info.name, "waiter");
	EXPECT_EQ(info.state, B_THREAD_SUSPENDED);

	ASSERT_EQ(resume_thread(thread), B_OK);
	status_t result = 0;
	ASSERT_EQ(wait_for_thread(thread, &result), B_OK);
	EXPECT_EQ(result, 42);
	EXPECT_EQ(sRuns.load(), 1);
	// The wait has already collected the thread, so its id no longer names anything that could be
	// resumed.
	EXPECT_EQ(resume_thread(thread), B_BAD_THREAD_ID);
}

TEST(Thread, WaitForThreadStartsASuspendedThread)
{
	int32 value = 7;
	thread_id thread = spawn_thread(CountAndReturn, "never resumed", B_LOW_PRIORITY, &value);
	status_t result = 0;
	// There is no resume_thread before this on purpose: the wait itself has to start the suspended
	// thread, or it would block forever.
	ASSERT_EQ(wait_for_thread(thread, &result), B_OK);
	EXPECT_EQ(result, 7);
}

TEST(Thread, ExitThreadGivesItsStatus)
{
	thread_id thread = spawn_thread(
	    [](void*) -> int32 {
		    // The status passed here must reach the waiter; a result of 1 would mean that the
		    // function had gone on to its return.
		    exit_thread(-77);
		    return 1;
	    },
	    "exiting", B_NORMAL_PRIORITY, NULL);
	resume_thread(thread);
	status_t result = 0;
	ASSERT_EQ(wait_for_thread(thread, &result), B_OK);
	EXPECT_EQ(result, -77);
}

TEST(Thread, IdsAreLinuxThreadIds)
{
	EXPECT_EQ(find_thread(NULL), thread_id(gettid()));
	std::atomic<thread_id> seen{-1};
	thread_id thread = spawn_thread(
	    [](void* data) -> int32 {
		    static_cast<std::atomic<thread_id>*>(data)->store(find_thread(NULL));
		    return 0;
	    },
	    "self", B_NORMAL_PRIORITY, &seen);
	// Starts the thread, which was not resumed, and returns after it ended, so seen is set before
	// it is read and outlives its use.
	wait_for_thread(thread, NULL);
	EXPECT_EQ(seen.load(), thread);
	EXPECT_NE(thread, find_thread(NULL));
}

TEST(Thread, FindThreadByName)
{
	// With a count of 0 the thread blocks in acquire_sem and stays alive, so the lookup by name
	// has something to find until release_sem lets it end.
	sem_id gate = create_sem(0, "gate");
	thread_id thread =
	    spawn_thread([](void* data) -> int32 { return acquire_sem(*static_cast<sem_id*>(data)); },
	                 "findable thread", B_NORMAL_PRIORITY, &gate);
	resume_thread(thread);
	EXPECT_EQ(find_thread("findable thread"), thread);
	release_sem(gate);
	wait_for_thread(thread, NULL);
	EXPECT_EQ(find_thread("findable thread"), B_NAME_NOT_FOUND);
	delete_sem(gate);
}

TEST(Thread, SendSignalReachesAProcess)
{
	pid_t child = fork();
	// The child only waits for the signal. _exit keeps it from running the rest of the test
	// program if pause ever returns.
	if (child == 0) {
		pause();
		_exit(0);
	}
	ASSERT_GT(child, 0);
	EXPECT_EQ(send_signal(child, SIGTERM), B_OK);
	int status = 0;
	ASSERT_EQ(waitpid(child, &status, 0), child);
	EXPECT_TRUE(WIFSIGNALED(status));
	EXPECT_EQ(WTERMSIG(status), SIGTERM);
	// waitpid has reaped the child, so its id is unknown by now; before that it would still exist
	// as a zombie.
	EXPECT_EQ(send_signal(child, SIGTERM), B_BAD_THREAD_ID);
}

TEST(Thread, UnknownThreads)
{
	EXPECT_EQ(resume_thread(999999999), B_BAD_THREAD_ID);
	EXPECT_EQ(wait_for_thread(999999999, NULL), B_BAD_THREAD_ID);
	EXPECT_EQ(spawn_thread(NULL, "x", B_NORMAL_PRIORITY, NULL), B_BAD_VALUE);
}

TEST(Semaphore, CountsAndTimeouts)
{
	sem_id sem = create_sem(1, "counter");
	ASSERT_GE(sem, 0);
	EXPECT_EQ(acquire_sem(sem), B_OK);
	// The count is 0 here. A timeout of 0 reports that it would block, while 1000 microseconds of
	// waiting ends as timed out.
	EXPECT_EQ(acquire_sem_etc(sem, 1, B_RELATIVE_TIMEOUT, 0), B_WOULD_BLOCK);
	EXPECT_EQ(acquire_sem_etc(sem, 1, B_RELATIVE_TIMEOUT, 1000), B_TIMED_OUT);
	EXPECT_EQ(release_sem_etc(sem, 3, 0), B_OK);
	int32 count = 0;
	EXPECT_EQ(get_sem_count(sem, &count), B_OK);
	EXPECT_EQ(count, 3);
	EXPECT_EQ(acquire_sem_etc(sem, 3, 0, 0), B_OK);
	EXPECT_EQ(delete_sem(sem), B_OK);
	EXPECT_EQ(acquire_sem(sem), B_BAD_SEM_ID);
}

TEST(Semaphore, DeletingWakesWaiters)
{
	sem_id sem = create_sem(0, "deleted");
	std::atomic<status_t> result{B_OK};
	std::thread waiter([&] { result = acquire_sem(sem); });
	// Lets the waiter block first. If it is slower than that, acquire_sem meets a deleted
	// semaphore and gives the same error, so the result doesn't depend on timing.
	snooze(10000);
	delete_sem(sem);
	waiter.join();
	EXPECT_EQ(result.load(), B_BAD_SEM_ID);
}

TEST(Time, SystemTimeAdvancesAcrossSnooze)
{
	bigtime_t start = system_time();
	EXPECT_EQ(snooze(5000), B_OK);
	EXPECT_GE(system_time() - start, 5000);
}

TEST(Atomic, ReturnsThePreviousValue)
{
	// The value goes 5, 8 (+3), 9 (|1), 1 (&1), and each call returns the one before.
	// atomic_test_and_set stores 10 only when the value equals its last argument: not for 2, but
	// for 1.
	int32 value = 5;
	EXPECT_EQ(atomic_add(&value, 3), 5);
	EXPECT_EQ(value, 8);
	EXPECT_EQ(atomic_or(&value, 1), 8);
	EXPECT_EQ(atomic_and(&value, 1), 9);
	EXPECT_EQ(atomic_get(&value), 1);
	EXPECT_EQ(atomic_test_and_set(&value, 10, 2), 1);
	EXPECT_EQ(value, 1);
	EXPECT_EQ(atomic_test_and_set(&value, 10, 1), 1);
	EXPECT_EQ(value, 10);
	int64 big = 1LL << 40;
	EXPECT_EQ(atomic_add64(&big, 1), 1LL << 40);
	EXPECT_EQ(atomic_get64(&big), (1LL << 40) + 1);
}

TEST(Atomic, ConcurrentAddsAllCount)
{
	int32 counter = 0;
	std::vector<std::thread> threads;
	for (int t = 0; t < 8; t++) {
		threads.emplace_back([&] {
			for (int i = 0; i < 10000; i++)
				atomic_add(&counter, 1);
		});
	}
	for (std::thread& thread : threads)
		thread.join();
	EXPECT_EQ(counter, 80000);
}

TEST(ThreadData, SendAndReceive)
{
	// Has to be looked up here and captured: inside the lambda, find_thread(NULL) would give the
	// sender's own id.
	thread_id self = find_thread(NULL);
	std::thread sender([self] { send_data(self, 99, "hello", 6); });
	thread_id from = -1;
	char buffer[16] = {};
	EXPECT_EQ(receive_data(&from, buffer, sizeof(buffer)), 99);
	EXPECT_STREQ(buffer, "hello");
	sender.join();
	EXPECT_GT(from, 0);
	EXPECT_FALSE(has_data(self));
}

} // namespace
