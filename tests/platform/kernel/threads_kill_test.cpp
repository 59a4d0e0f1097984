/*
 * Checks how threads are killed, suspended and ended, using thread functions that block in
 * different calls. They report through file-level atomics, which the tests reset before starting
 * threads and poll or read afterwards. A killed thread is expected to unwind its stack, run its
 * exit callbacks and hand B_INTERRUPTED to wait_for_thread. Spawned threads do not run until
 * resume_thread, and a successful wait uses up the thread id.
 */
#include <OS.h>

#include <gtest/gtest.h>

#include <atomic>

namespace {

std::atomic<int> sRan{0};
std::atomic<int> sUnwound{0};

// Counts the stacks a kill unwinds.
struct Unwinds {
	~Unwinds() { sUnwound++; }
};

struct Blocker {
	const char* name;
	thread_func function;
};

// What the blocking functions wait on: a semaphore nobody releases, a port nobody writes to and a
// thread that sleeps for a minute. The fixture creates them anew for each case.
sem_id sNever = -1;
port_id sSilent = -1;
thread_id sSleeping = -1;

int32 sleeper(void*)
{
	// Constructed before sRan is raised, so whoever sees the new count knows a destructor is
	// pending. The 7 returned below would show up as the exit status if the sleep ended without a
	// kill.
	Unwinds unwinds;
	sRan++;
	snooze(60000000);
	return 7;
}

int32 semaphoreWaiter(void*)
{
	Unwinds unwinds;
	sRan++;
	acquire_sem(sNever);
	return 7;
}

int32 portReader(void*)
{
	Unwinds unwinds;
	sRan++;
	int32 code;
	char byte;
	read_port(sSilent, &code, &byte, 1);
	return 7;
}

int32 threadWaiter(void*)
{
	Unwinds unwinds;
	sRan++;
	wait_for_thread(sSleeping, NULL);
	return 7;
}

int32 mailboxReader(void*)
{
	Unwinds unwinds;
	sRan++;
	char byte;
	receive_data(NULL, &byte, 1);
	return 7;
}

// Kills the thread and waits for it to end with B_INTERRUPTED.
void ExpectKilled(thread_id thread)
{
	EXPECT_EQ(kill_thread(thread), B_OK);
	status_t result = 0;
	EXPECT_EQ(wait_for_thread(thread, &result), B_OK);
	EXPECT_EQ(result, B_INTERRUPTED);
}

// The thread functions raise sRan just before they block, so the extra 20 ms gives them time to
// enter the blocking call.
void WaitUntilRan(int count)
{
	while (sRan < count)
		snooze(1000);
	snooze(20000);
}

class KillThread : public testing::TestWithParam<Blocker> {
protected:
	void SetUp() override
	{
		sRan = 0;
		sUnwound = 0;
		sNever = create_sem(0, "never");
		sSilent = create_port(4, "silent");
		// This thread runs sleeper too and so adds 1 to sRan in every case.
		sSleeping = spawn_thread(sleeper, "waited for", B_NORMAL_PRIORITY, NULL);
		ASSERT_EQ(resume_thread(sSleeping), B_OK);
	}

	void TearDown() override
	{
		kill_thread(sSleeping);
		// Waiting lets the sleeper raise sUnwound before the next SetUp zeroes it.
		wait_for_thread(sSleeping, NULL);
		delete_sem(sNever);
		delete_port(sSilent);
	}
};

} // namespace

TEST_P(KillThread, ARunningThreadEndsWhereItWaitsAndUnwinds)
{
	thread_id thread = spawn_thread(GetParam().function, GetParam().name, B_NORMAL_PRIORITY, NULL);
	ASSERT_EQ(resume_thread(thread), B_OK);
	// One count comes from the fixture's sleeper, the other from the thread under test.
	WaitUntilRan(2);
	ExpectKilled(thread);
	// The killed thread's destructor ran, the other thread still sleeps.
	EXPECT_EQ(sUnwound.load(), 1);
	// ExpectKilled has already waited for the thread, so its id is no longer valid.
	EXPECT_EQ(kill_thread(thread), B_BAD_THREAD_ID);
	EXPECT_EQ(wait_for_thread(thread, NULL), B_BAD_THREAD_ID);
}

// Runs the test once per blocking call; the lambda turns the Blocker name into the suffix of the
// test name.
INSTANTIATE_TEST_SUITE_P(
    BlockingCalls, KillThread,
    testing::Values(Blocker{"snooze", sleeper}, Blocker{"acquire_sem", semaphoreWaiter},
                    Blocker{"read_port", portReader}, Blocker{"wait_for_thread", threadWaiter},
                    Blocker{"receive_data", mailboxReader}),
    [](const testing::TestParamInfo<Blocker>& info) { return std::string(info.param.name); });

TEST(KillThreadAlone, AThreadKilledBeforeItRunsNeverRuns)
{
	sRan = 0;
	thread_id thread = spawn_thread(sleeper, "never run", B_NORMAL_PRIORITY, NULL);
	ASSERT_GT(thread, 0);
	// The thread was never resumed, yet the kill must still let the wait finish.
	ExpectKilled(thread);
	EXPECT_EQ(sRan, 0);
}

TEST(KillThreadAlone, AThreadCanKillItself)
{
	sUnwound = 0;
	thread_id thread = spawn_thread(
	    [](void*) -> int32 {
		    Unwinds unwinds;
		    // The call must not return here: the checks below want B_INTERRUPTED instead of 7 and
		    // one unwound stack.
		    kill_thread(find_thread(NULL));
		    return 7;
	    },
	    "suicide", B_NORMAL_PRIORITY, NULL);
	ASSERT_EQ(resume_thread(thread), B_OK);
	status_t result = 0;
	EXPECT_EQ(wait_for_thread(thread, &result), B_OK);
	EXPECT_EQ(result, B_INTERRUPTED);
	EXPECT_EQ(sUnwound.load(), 1);
}

namespace {

// Counts the stepper's rounds in the suspend tests; the exit tests reuse it as a record of which
// callbacks ran.
std::atomic<int> sSteps{0};
std::atomic<bool> sStop{false};

int32 stepper(void*)
{
	while (!sStop) {
		sSteps++;
		snooze(1000);
	}
	return 3;
}

// Appends a decimal digit to sSteps, so the final number shows the order of calls: 2 then 1 gives
// 0 * 10 + 2 = 2, then 2 * 10 + 1 = 21. The opposite order would give 12.
void AddDigit(void* digit)
{
	std::atomic<int>* order = &sSteps;
	*order = *order * 10 + int(reinterpret_cast<intptr_t>(digit));
}

} // namespace

TEST(SuspendThread, ASuspendedThreadStopsUntilResumed)
{
	sSteps = 0;
	sStop = false;
	thread_id thread = spawn_thread(stepper, "stepper", B_NORMAL_PRIORITY, NULL);
	EXPECT_EQ(resume_thread(thread), B_OK);
	// The thread is already running, so there is nothing to resume.
	EXPECT_EQ(resume_thread(thread), B_BAD_THREAD_STATE);
	while (sSteps < 3)
		snooze(1000);
	ASSERT_EQ(suspend_thread(thread), B_OK);
	thread_info info;
	ASSERT_EQ(get_thread_info(thread, &info), B_OK);
	EXPECT_EQ(info.state, B_THREAD_SUSPENDED);
	// Lets a step that was under way settle before the count is sampled.
	snooze(20000);
	int stopped = sSteps;
	snooze(50000);
	EXPECT_EQ(sSteps.load(), stopped);

	ASSERT_EQ(resume_thread(thread), B_OK);
	// Three more steps prove that the loop carries on from where it stopped.
	while (sSteps < stopped + 3)
		snooze(1000);
	sStop = true;
	status_t result = 0;
	EXPECT_EQ(wait_for_thread(thread, &result), B_OK);
	EXPECT_EQ(result, 3);
	EXPECT_EQ(suspend_thread(thread), B_BAD_THREAD_ID);
}

TEST(SuspendThread, KillingASuspendedThreadEndsIt)
{
	sSteps = 0;
	sStop = false;
	thread_id thread = spawn_thread(stepper, "stepper", B_NORMAL_PRIORITY, NULL);
	ASSERT_EQ(resume_thread(thread), B_OK);
	while (sSteps < 1)
		snooze(1000);
	ASSERT_EQ(suspend_thread(thread), B_OK);
	snooze(10000);
	ExpectKilled(thread);
}

TEST(OnExitThread, CallbacksRunLastFirstHoweverTheThreadEnds)
{
	// Each case registers the same two callbacks and differs only in how the thread ends and which
	// status the waiter gets.
	struct Ending {
		const char* name;
		thread_func function;
		status_t result;
	};
	const Ending endings[] = {
	    {"return",
	     [](void*) -> int32 {
		     on_exit_thread(AddDigit, reinterpret_cast<void*>(1));
		     on_exit_thread(AddDigit, reinterpret_cast<void*>(2));
		     return 5;
	     },
	     5},
	    {"exit_thread",
	     [](void*) -> int32 {
		     on_exit_thread(AddDigit, reinterpret_cast<void*>(1));
		     on_exit_thread(AddDigit, reinterpret_cast<void*>(2));
		     exit_thread(6);
		     return 5;
	     },
	     6},
	    {"kill_thread",
	     [](void*) -> int32 {
		     on_exit_thread(AddDigit, reinterpret_cast<void*>(1));
		     on_exit_thread(AddDigit, reinterpret_cast<void*>(2));
		     snooze(60000000);
		     return 5;
	     },
	     B_INTERRUPTED},
	};
	for (const Ending& ending : endings) {
		SCOPED_TRACE(ending.name);
		sSteps = 0;
		thread_id thread = spawn_thread(ending.function, ending.name, B_NORMAL_PRIORITY, NULL);
		ASSERT_EQ(resume_thread(thread), B_OK);
		// Only the kill case expects B_INTERRUPTED. The pause gives its thread time to register
		// both callbacks and fall asleep.
		if (ending.result == B_INTERRUPTED) {
			snooze(20000);
			EXPECT_EQ(kill_thread(thread), B_OK);
		}
		status_t result = 0;
		EXPECT_EQ(wait_for_thread(thread, &result), B_OK);
		EXPECT_EQ(result, ending.result);
		EXPECT_EQ(sSteps.load(), 21);
	}
	EXPECT_EQ(on_exit_thread(NULL, NULL), B_BAD_VALUE);
}

TEST(OnExitThread, ACallbackOfAKilledThreadMayWait)
{
	sSteps = 0;
	thread_id thread = spawn_thread(
	    [](void*) -> int32 {
		    on_exit_thread(
		        [](void*) {
			        // These calls run while the thread is already being killed, so they must wait
			        // normally instead of being interrupted again. The store of 42 is reached only
			        // if the callback gets through all of them.
			        snooze(1000);
			        sem_id sem = create_sem(0, "after kill");
			        acquire_sem_etc(sem, 1, B_RELATIVE_TIMEOUT, 1000);
			        delete_sem(sem);
			        sSteps = 42;
		        },
		        NULL);
		    snooze(60000000);
		    return 5;
	    },
	    "waits at exit", B_NORMAL_PRIORITY, NULL);
	ASSERT_EQ(resume_thread(thread), B_OK);
	snooze(20000);
	ExpectKilled(thread);
	EXPECT_EQ(sSteps.load(), 42);
}
