/*
 * Exercises BList, BLocker and the memory-backed data streams through their public calls. List
 * items are small integers dressed as pointers, so order can be checked without allocating
 * anything. The lock tests need real threads, because ownership belongs to a thread, and they
 * report back through atomics or thread results.
 */
#include <DataIO.h>
#include <List.h>
#include <Locker.h>
#include <OS.h>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

void* Item(intptr_t value)
{
	return reinterpret_cast<void*>(value);
}

TEST(List, AddRemoveAndMoveKeepOrder)
{
	BList list(2);
	for (intptr_t i = 1; i <= 5; i++)
		ASSERT_TRUE(list.AddItem(Item(i)));
	EXPECT_TRUE(list.AddItem(Item(0), 0));
	// With six items, index 6 would append; 7 would leave a gap and is refused.
	EXPECT_FALSE(list.AddItem(Item(9), 7));
	EXPECT_EQ(list.CountItems(), 6);
	EXPECT_EQ(list.ItemAt(0), Item(0));
	EXPECT_EQ(list.LastItem(), Item(5));
	EXPECT_EQ(list.ItemAt(6), nullptr);
	EXPECT_EQ(list.ItemAt(-1), nullptr);

	// The int32 cast picks the overload that removes by index and returns the item; the pointer
	// overload removes by value and returns a bool.
	EXPECT_EQ(list.RemoveItem(int32(1)), Item(1));
	EXPECT_TRUE(list.RemoveItem(Item(3)));
	EXPECT_FALSE(list.RemoveItem(Item(3)));
	// 0 2 4 5
	EXPECT_TRUE(list.MoveItem(0, 3));
	// The target index counts after the removal: 0 2 4 5 becomes 2 4 5 0.
	EXPECT_EQ(list.IndexOf(Item(0)), 3);
	EXPECT_EQ(list.ItemAt(0), Item(2));
	EXPECT_TRUE(list.SwapItems(0, 1));
	EXPECT_EQ(list.ItemAt(0), Item(4));
	// The list is 4 2 5 0 here; the oversized count is clipped at the end, leaving just 4.
	EXPECT_TRUE(list.RemoveItems(1, 100));
	EXPECT_EQ(list.CountItems(), 1);
}

TEST(List, AddListIntoItself)
{
	BList list;
	list.AddItem(Item(1));
	list.AddItem(Item(2));
	// Source and destination are the same list, so the insertion must not read slots it has
	// already shifted: 1 2 becomes 1 1 2 2.
	ASSERT_TRUE(list.AddList(&list, 1));
	ASSERT_EQ(list.CountItems(), 4);
	EXPECT_EQ(list.ItemAt(0), Item(1));
	EXPECT_EQ(list.ItemAt(1), Item(1));
	EXPECT_EQ(list.ItemAt(2), Item(2));
	EXPECT_EQ(list.ItemAt(3), Item(2));
}

TEST(List, SortAndCopy)
{
	BList list;
	for (intptr_t value : {3, 1, 2})
		list.AddItem(Item(value));
	// The comparator receives pointers to the slots, not the items, hence the extra dereference.
	list.SortItems([](const void* a, const void* b) {
		intptr_t x = reinterpret_cast<intptr_t>(*static_cast<void* const*>(a));
		intptr_t y = reinterpret_cast<intptr_t>(*static_cast<void* const*>(b));
		return int(x - y);
	});
	EXPECT_EQ(list.ItemAt(0), Item(1));
	EXPECT_EQ(list.ItemAt(2), Item(3));
	BList copy(list);
	EXPECT_TRUE(copy == list);
	copy.MakeEmpty();
	EXPECT_TRUE(copy.IsEmpty());
	EXPECT_EQ(list.CountItems(), 3);
}

TEST(Locker, NestedLocksByTheOwner)
{
	BLocker locker("nested");
	EXPECT_FALSE(locker.IsLocked());
	ASSERT_TRUE(locker.Lock());
	ASSERT_TRUE(locker.Lock());
	EXPECT_EQ(locker.CountLocks(), 2);
	EXPECT_EQ(locker.LockingThread(), find_thread(NULL));
	locker.Unlock();
	EXPECT_TRUE(locker.IsLocked());
	locker.Unlock();
	EXPECT_FALSE(locker.IsLocked());
	EXPECT_EQ(locker.LockingThread(), -1);
}

TEST(Locker, AnotherThreadWaitsUntilTheLastUnlock)
{
	BLocker locker;
	locker.Lock();
	locker.Lock();
	std::atomic<bool> acquired{false};
	std::atomic<bool> tried{false};
	std::atomic<status_t> tryResult{B_OK};
	std::thread other([&] {
		tryResult = locker.LockWithTimeout(0);
		// IsLocked() asks about the calling thread, so it is false although the main thread holds
		// the lock.
		EXPECT_FALSE(locker.IsLocked());
		tried = true;
		locker.Lock();
		acquired = true;
		locker.Unlock();
	});
	// On a loaded machine the thread may start late: its try must come first.
	while (!tried.load())
		snooze(1000);
	snooze(20000);
	EXPECT_FALSE(acquired.load());
	locker.Unlock();
	snooze(20000);
	EXPECT_FALSE(acquired.load());
	locker.Unlock();
	other.join();
	EXPECT_TRUE(acquired.load());
	EXPECT_EQ(tryResult.load(), B_WOULD_BLOCK);
}

TEST(Locker, AKilledWaiterLeavesTheLockToTheOthers)
{
	// Static, because a lambda converted to a plain thread_func cannot capture.
	static BLocker sLocker("contended");
	static std::atomic<int> sWaiting{0}, sAcquired{0};
	sWaiting = 0;
	sAcquired = 0;
	thread_func waiter = [](void*) -> int32 {
		sWaiting++;
		if (!sLocker.Lock())
			return B_ERROR;
		sAcquired++;
		sLocker.Unlock();
		return B_OK;
	};
	sLocker.Lock();
	thread_id killed = spawn_thread(waiter, "killed waiter", B_NORMAL_PRIORITY, NULL);
	thread_id patient = spawn_thread(waiter, "patient waiter", B_NORMAL_PRIORITY, NULL);
	ASSERT_EQ(resume_thread(killed), B_OK);
	ASSERT_EQ(resume_thread(patient), B_OK);
	while (sWaiting < 2)
		snooze(1000);
	// sWaiting rises before Lock() is called, so this pause gives both threads time to block in
	// it.
	snooze(20000);
	ASSERT_EQ(kill_thread(killed), B_OK);
	status_t result = B_OK;
	EXPECT_EQ(wait_for_thread(killed, &result), B_OK);
	EXPECT_EQ(result, B_INTERRUPTED);
	sLocker.Unlock();
	EXPECT_EQ(wait_for_thread(patient, &result), B_OK);
	EXPECT_EQ(result, B_OK);
	EXPECT_EQ(sAcquired.load(), 1);
	EXPECT_FALSE(sLocker.IsLocked());
}

TEST(Locker, UnlockByAStrangerIsIgnored)
{
	BLocker locker;
	locker.Lock();
	std::thread([&] { locker.Unlock(); }).join();
	EXPECT_TRUE(locker.IsLocked());
	locker.Unlock();
}

TEST(DataIO, MallocIOGrowsAndMemoryIOStopsAtItsEnd)
{
	BMallocIO grow;
	// The gap before offset 10 is zeroed. WriteAt() leaves the position alone, so the Write()
	// below starts at 0.
	ASSERT_EQ(grow.WriteAt(10, "x", 1), 1);
	EXPECT_EQ(grow.BufferLength(), 11u);
	EXPECT_EQ(static_cast<const char*>(grow.Buffer())[0], '\0');
	EXPECT_EQ(grow.Write("ab", 2), 2);
	EXPECT_EQ(grow.Position(), 2);

	char buffer[4] = {};
	BMemoryIO fixed(buffer, sizeof(buffer));
	EXPECT_EQ(fixed.Write("abcdef", 6), 4);
	EXPECT_EQ(fixed.Write("x", 1), 0);
	EXPECT_EQ(fixed.Seek(-2, SEEK_END), 2);
	char out[8] = {};
	EXPECT_EQ(fixed.Read(out, sizeof(out)), 2);
	EXPECT_STREQ(out, "cd");
	EXPECT_EQ(fixed.Seek(-1, SEEK_SET), B_BAD_VALUE);

	const char text[] = "read only";
	BMemoryIO readOnly(static_cast<const void*>(text), sizeof(text));
	EXPECT_EQ(readOnly.WriteAt(0, "X", 1), B_NOT_ALLOWED);
	size_t read = 0;
	char small[32];
	// The text is 10 bytes with its terminator, so asking for 20 fails but still reports the 10
	// read.
	EXPECT_EQ(readOnly.ReadExactly(small, 20, &read), B_IO_ERROR);
	EXPECT_EQ(read, sizeof(text));
}

} // namespace
