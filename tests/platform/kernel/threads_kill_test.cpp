#include <OS.h>

#include <gtest/gtest.h>

#include <atomic>

namespace {

std::atomic<int> sRan{0};

int32 sleeper(void*)
{
	sRan++;
	snooze(60000000);
	return 7;
}

int32 waiter(void* data)
{
	sRan++;
	acquire_sem(*(sem_id*)data);
	return 7;
}

} // namespace

TEST(KillThread, RunningThreadsEndWhereTheyWait)
{
#if defined(__SANITIZE_ADDRESS__)
	GTEST_SKIP() << "AddressSanitizer's runtime cannot unwind a cancelled thread";
#endif
	sRan = 0;
	sem_id never = create_sem(0, "never");
	thread_id threads[2] = {spawn_thread(sleeper, "sleeper", B_NORMAL_PRIORITY, NULL),
	                        spawn_thread(waiter, "waiter", B_NORMAL_PRIORITY, &never)};
	for (thread_id thread : threads)
		ASSERT_EQ(resume_thread(thread), B_OK);
	while (sRan < 2)
		snooze(1000);
	snooze(10000);
	for (thread_id thread : threads) {
		EXPECT_EQ(kill_thread(thread), B_OK);
		status_t result = 0;
		EXPECT_EQ(wait_for_thread(thread, &result), B_OK);
		EXPECT_EQ(result, B_INTERRUPTED);
	}
	delete_sem(never);
	EXPECT_EQ(kill_thread(threads[0]), B_BAD_THREAD_ID);
}

TEST(KillThread, AThreadKilledBeforeItRunsNeverRuns)
{
	sRan = 0;
	thread_id thread = spawn_thread(sleeper, "never run", B_NORMAL_PRIORITY, NULL);
	ASSERT_GT(thread, 0);
	EXPECT_EQ(kill_thread(thread), B_OK);
	status_t result = 0;
	EXPECT_EQ(wait_for_thread(thread, &result), B_OK);
	EXPECT_EQ(result, B_INTERRUPTED);
	EXPECT_EQ(sRan, 0);
}
