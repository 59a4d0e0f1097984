/*
 * Drives loopers, handlers, filters, queues, runners and messengers from several threads and
 * checks order, locking and lifetime. RecordingLooper notes what it handles under a mutex of its
 * own, so tests can read the results without the looper lock. The usual path is to post messages,
 * call Sync, which waits for a reply queued behind them, and then compare the recorded values.
 * Loopers are created with new because Quit deletes them; once the loop runs, Quit is called with
 * the lock held and no Unlock may follow.
 */
#include <Autolock.h>
#include <Handler.h>
#include <Looper.h>
#include <Message.h>
#include <MessageFilter.h>
#include <MessageQueue.h>
#include <MessageRunner.h>
#include <Messenger.h>

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace {

enum { kRecord = 'RCRD', kBatch = 'BTCH', kBlock = 'BLCK', kPing = 'PING', kSilent = 'SLNT' };

// Records what it handles; its destructor reports to the test.
class RecordingLooper : public BLooper {
public:
	RecordingLooper(std::atomic<bool>* deleted = NULL) : BLooper("recorder"), fDeleted(deleted) {}

	~RecordingLooper() override
	{
		if (fDeleted != NULL)
			*fDeleted = true;
	}

	void MessageReceived(BMessage* message) override
	{
		switch (message->what) {
			case kRecord: {
				std::lock_guard<std::mutex> guard(fLock);
				fValues.push_back(message->GetInt32("value", -1));
				fSenders.push_back(message->GetInt32("sender", -1));
				// Once false it stays false, so one wrong CurrentMessage is still seen at the end
				// of a long run.
				fCurrentWasThis = fCurrentWasThis && CurrentMessage() == message;
				break;
			}
			case kBatch: {
				// Take the waiting messages of the same kind along.
				int32 count = 1;
				// The message being handled has already left the queue and is counted by the
				// initial 1; with ten waiting together, nine are found here and the batch is 10.
				while (BMessage* next = MessageQueue()->FindMessage(kBatch, 0)) {
					// Removing hands the message over, so it must be deleted here; the one passed
					// in stays with the looper.
					MessageQueue()->RemoveMessage(next);
					delete next;
					count++;
				}
				std::lock_guard<std::mutex> guard(fLock);
				fBatches.push_back(count);
				break;
			}
			case kBlock:
				// Blocks the looper thread, with the looper locked, until the test releases fGate.
				acquire_sem(fGate);
				break;
			case kPing: {
				BMessage reply('PONG');
				reply.AddInt32("value", message->GetInt32("value", 0) + 1);
				message->SendReply(&reply);
				break;
			}
			// Sends nothing back, so a sender waiting for an answer gets B_NO_REPLY instead.
			case kSilent:
				break;
			default:
				BLooper::MessageReceived(message);
		}
	}

	bool QuitRequested() override { return fAllowQuit; }

	std::vector<int32> Values()
	{
		std::lock_guard<std::mutex> guard(fLock);
		return fValues;
	}

	std::vector<int32> Senders()
	{
		std::lock_guard<std::mutex> guard(fLock);
		return fSenders;
	}

	std::vector<int32> Batches()
	{
		std::lock_guard<std::mutex> guard(fLock);
		return fBatches;
	}

	// Reads without fLock; call it after Sync, when the posted records have been handled.
	bool CurrentWasThis() const { return fCurrentWasThis; }

	std::atomic<bool> fAllowQuit{true};
	sem_id fGate = create_sem(0, "gate");

private:
	std::atomic<bool>* fDeleted;
	std::mutex fLock;
	std::vector<int32> fValues;
	std::vector<int32> fSenders;
	std::vector<int32> fBatches;
	bool fCurrentWasThis = true;
};

// Waits until the looper handled everything posted before.
void Sync(BLooper* looper)
{
	// The ping queues behind earlier messages, and SendMessage returns only once it is answered,
	// so those are done by then. Don't call this with the looper locked: the looper could not
	// answer and the wait would not end. A failed ASSERT leaves only this function, not the
	// calling test.
	BMessage ping(kPing);
	BMessage reply;
	ASSERT_EQ(BMessenger(looper).SendMessage(&ping, &reply), B_OK);
	ASSERT_EQ(reply.what, uint32('PONG'));
}

BMessage Record(int32 value, int32 sender = 0)
{
	BMessage message(kRecord);
	message.AddInt32("value", value);
	message.AddInt32("sender", sender);
	return message;
}

class LooperTest : public testing::Test {
protected:
	void SetUp() override
	{
		fLooper = new RecordingLooper(&fDeleted);
		fThread = fLooper->Run();
		ASSERT_GE(fThread, 0);
	}

	void TearDown() override
	{
		// The test may have ended the looper itself, and fLooper then points to a deleted object.
		if (fDeleted)
			return;
		fLooper->fAllowQuit = true;
		// Quit needs the lock and returns after the loop has ended and the looper is deleted, so
		// the flag can be read at once.
		ASSERT_TRUE(fLooper->Lock());
		fLooper->Quit();
		EXPECT_TRUE(fDeleted);
	}

	RecordingLooper* fLooper = NULL;
	thread_id fThread = -1;
	std::atomic<bool> fDeleted{false};
};

TEST_F(LooperTest, HandlesMessagesInPostingOrder)
{
	for (int32 i = 0; i < 500; i++) {
		BMessage message = Record(i);
		ASSERT_EQ(fLooper->PostMessage(&message), B_OK);
	}
	Sync(fLooper);
	std::vector<int32> values = fLooper->Values();
	ASSERT_EQ(values.size(), 500u);
	for (int32 i = 0; i < 500; i++)
		ASSERT_EQ(values[size_t(i)], i);
	EXPECT_TRUE(fLooper->CurrentWasThis());
}

TEST_F(LooperTest, HandlerTakesWaitingMessagesFromTheQueue)
{
	// While we hold the lock the looper cannot handle, so all of them wait.
	ASSERT_TRUE(fLooper->Lock());
	for (int i = 0; i < 10; i++)
		fLooper->PostMessage(kBatch);
	BMessage other = Record(99);
	fLooper->PostMessage(&other);
	EXPECT_EQ(fLooper->MessageQueue()->CountMessages(), 11);
	// Index 9 is the tenth and last kBatch; the index counts matches only, so the record behind
	// them does not make index 10 valid.
	EXPECT_NE(fLooper->MessageQueue()->FindMessage(kBatch, 9), nullptr);
	EXPECT_EQ(fLooper->MessageQueue()->FindMessage(kBatch, 10), nullptr);
	// The cast picks the lookup by message code; an int32 argument would select by position in the
	// queue.
	EXPECT_EQ(fLooper->MessageQueue()->FindMessage(uint32(kRecord))->GetInt32("value", 0), 99);
	fLooper->Unlock();
	Sync(fLooper);
	EXPECT_EQ(fLooper->Batches(), std::vector<int32>{10});
	EXPECT_EQ(fLooper->Values(), std::vector<int32>{99});
}

TEST_F(LooperTest, NestedLocking)
{
	ASSERT_TRUE(fLooper->Lock());
	ASSERT_TRUE(fLooper->Lock());
	EXPECT_TRUE(fLooper->IsLocked());
	EXPECT_EQ(fLooper->CountLocks(), 2);
	EXPECT_EQ(fLooper->LockingThread(), find_thread(NULL));
	fLooper->Unlock();
	EXPECT_TRUE(fLooper->IsLocked());
	fLooper->Unlock();
	EXPECT_FALSE(fLooper->IsLocked());
}

TEST_F(LooperTest, LockFromAnotherThreadWaitsForTheHolder)
{
	ASSERT_TRUE(fLooper->Lock());
	std::atomic<status_t> tried{B_OK};
	std::atomic<bool> locked{false};
	std::thread other([&] {
		// Has to run while the test still holds the lock, or the zero timeout would succeed; the
		// snooze below gives the thread time to get here.
		tried = fLooper->LockWithTimeout(0);
		if (fLooper->Lock()) {
			locked = true;
			fLooper->Unlock();
		}
	});
	snooze(20000);
	EXPECT_FALSE(locked.load());
	fLooper->Unlock();
	other.join();
	EXPECT_EQ(tried.load(), B_WOULD_BLOCK);
	EXPECT_TRUE(locked.load());
}

TEST_F(LooperTest, PostingDoesNotWaitForABusyLooper)
{
	fLooper->PostMessage(kBlock);
	// The looper is now (or soon) stuck in a handler with its lock held;
	// posting must still return.
	for (int32 i = 0; i < 5; i++) {
		BMessage message = Record(i);
		EXPECT_EQ(fLooper->PostMessage(&message), B_OK);
	}
	// Zero whether or not the looper has reached kBlock yet, because the records wait behind it in
	// the queue. Values takes only fLock, so it does not wait for the blocked looper.
	EXPECT_EQ(fLooper->Values().size(), 0u);
	release_sem(fLooper->fGate);
	Sync(fLooper);
	EXPECT_EQ(fLooper->Values().size(), 5u);
}

TEST_F(LooperTest, ManySendersLoseNothingAndKeepTheirOrder)
{
	const int kSenders = 8;
	const int32 kEach = 1000;
	std::vector<std::thread> senders;
	for (int s = 0; s < kSenders; s++) {
		senders.emplace_back([this, s] {
			BMessenger messenger(fLooper);
			for (int32 i = 0; i < kEach; i++) {
				BMessage message = Record(i, s);
				ASSERT_EQ(messenger.SendMessage(&message), B_OK);
			}
		});
	}
	for (std::thread& sender : senders)
		sender.join();
	Sync(fLooper);
	std::vector<int32> values = fLooper->Values();
	std::vector<int32> from = fLooper->Senders();
	ASSERT_EQ(values.size(), size_t(kSenders * kEach));
	std::map<int32, int32> next;
	for (size_t i = 0; i < values.size(); i++) {
		// Messages of different senders may interleave, but those of one sender must count up from
		// 0, the value a new map entry starts with. Values 0 and 1 from sender 2 with a 0 from
		// sender 5 between them pass; 0 followed by 2 from one sender fails.
		ASSERT_EQ(values[i], next[from[i]]) << "sender " << from[i];
		next[from[i]]++;
	}
}

TEST_F(LooperTest, QuitRequestedFalseKeepsItRunning)
{
	fLooper->fAllowQuit = false;
	fLooper->PostMessage(B_QUIT_REQUESTED);
	// An answer to this ping proves that the loop went on after the refused request.
	Sync(fLooper);
	EXPECT_FALSE(fDeleted);
	BMessage ask(B_QUIT_REQUESTED);
	BMessage reply;
	ASSERT_EQ(BMessenger(fLooper).SendMessage(&ask, &reply), B_OK);
	// The default is true, so a reply without the field fails as well.
	EXPECT_FALSE(reply.GetBool("result", true));
	EXPECT_FALSE(fDeleted);
}

TEST_F(LooperTest, QuitRequestedTrueEndsTheThreadAndDeletesTheLooper)
{
	BMessenger messenger(fLooper);
	ASSERT_TRUE(messenger.IsValid());
	fLooper->PostMessage(B_QUIT_REQUESTED);
	status_t result;
	// The looper is deleted on its own thread, so the test waits for that thread before it reads
	// fDeleted.
	ASSERT_EQ(wait_for_thread(fThread, &result), B_OK);
	EXPECT_TRUE(fDeleted);
	EXPECT_FALSE(messenger.IsValid());
	EXPECT_EQ(messenger.SendMessage(kRecord), B_BAD_PORT_ID);
	EXPECT_FALSE(messenger.LockTarget());
}

TEST_F(LooperTest, QuitFromAnotherThreadWaitsForTheLoop)
{
	for (int32 i = 0; i < 50; i++) {
		BMessage message = Record(i);
		fLooper->PostMessage(&message);
	}
	ASSERT_TRUE(fLooper->Lock());
	// Called from outside the looper's thread, Quit has to block until the loop is over; nothing
	// else waits before fDeleted is checked. How many of the 50 records were handled is left open.
	fLooper->Quit();
	EXPECT_TRUE(fDeleted);
}

TEST_F(LooperTest, SynchronousReplyAndNoReply)
{
	BMessenger messenger(fLooper);
	BMessage ping(kPing);
	ping.AddInt32("value", 41);
	BMessage reply;
	ASSERT_EQ(messenger.SendMessage(&ping, &reply), B_OK);
	EXPECT_EQ(reply.GetInt32("value", 0), 42);
	EXPECT_TRUE(reply.IsReply());

	BMessage silent(kSilent);
	ASSERT_EQ(messenger.SendMessage(&silent, &reply), B_OK);
	EXPECT_EQ(reply.what, uint32(B_NO_REPLY));
}

TEST(Looper, SynchronousSendsToAQuittingLooperEndCleanly)
{
	// Senders keep asking while the looper goes away: every answer is a
	// reply, "no reply" or "gone", never a look at the deleted looper.
	for (int round = 0; round < 100; round++) {
		RecordingLooper* looper = new RecordingLooper;
		looper->Run();
		BMessenger messenger(looper);
		std::atomic<int> unexpected{0};
		std::vector<std::thread> senders;
		for (int i = 0; i < 4; i++) {
			senders.emplace_back([&] {
				// B_BAD_PORT_ID is the only way out, so a send that never reports the looper gone
				// would leave the join below waiting.
				for (;;) {
					BMessage ping(kPing);
					BMessage reply;
					status_t status = messenger.SendMessage(&ping, &reply);
					if (status == B_BAD_PORT_ID)
						return;
					if (status != B_OK ||
					    (reply.what != uint32('PONG') && reply.what != uint32(B_NO_REPLY)))
						unexpected++;
				}
			});
		}
		ASSERT_TRUE(looper->Lock());
		looper->Quit();
		for (std::thread& sender : senders)
			sender.join();
		EXPECT_EQ(unexpected, 0);
	}
}

// A handler of its own, added to the looper.
class CountingHandler : public BHandler {
public:
	CountingHandler() : BHandler("counter") {}
	void MessageReceived(BMessage* message) override
	{
		if (message->what == kRecord)
			count++;
		else
			BHandler::MessageReceived(message);
	}
	std::atomic<int> count{0};
};

TEST_F(LooperTest, MessagesReachTheTargetedHandler)
{
	CountingHandler handler;
	ASSERT_TRUE(fLooper->Lock());
	fLooper->AddHandler(&handler);
	EXPECT_EQ(handler.Looper(), fLooper);
	EXPECT_EQ(handler.NextHandler(), fLooper);
	fLooper->Unlock();

	BMessage message = Record(1);
	ASSERT_EQ(fLooper->PostMessage(&message, &handler), B_OK);
	ASSERT_EQ(BMessenger(&handler).SendMessage(&message), B_OK);
	// Not a handler of this looper.
	CountingHandler stranger;
	EXPECT_EQ(fLooper->PostMessage(&message, &stranger), B_MISMATCHED_VALUES);
	// The preferred handler gets messages sent to no handler in particular.
	ASSERT_TRUE(fLooper->Lock());
	fLooper->SetPreferredHandler(&handler);
	fLooper->Unlock();
	ASSERT_EQ(fLooper->PostMessage(&message, NULL), B_OK);
	Sync(fLooper);
	// One direct post, one through a messenger and one by way of the preferred handler; the
	// refused post to stranger does not count.
	EXPECT_EQ(handler.count.load(), 3);
	EXPECT_EQ(fLooper->Values().size(), 0u);

	// The handler is on the stack and must leave the looper before the test returns and destroys
	// it.
	ASSERT_TRUE(fLooper->Lock());
	EXPECT_TRUE(fLooper->RemoveHandler(&handler));
	fLooper->Unlock();
	EXPECT_FALSE(BMessenger(&handler).IsValid());
}

TEST_F(LooperTest, FilterCanSkipMessages)
{
	ASSERT_TRUE(fLooper->Lock());
	// Applies to kRecord alone, so the ping of Sync still passes. Of the values 0 to 5 the odd
	// ones are skipped.
	fLooper->AddCommonFilter(
	    new BMessageFilter(kRecord, [](BMessage* message, BHandler**, BMessageFilter*) {
		    return message->GetInt32("value", 0) % 2 == 0 ? B_DISPATCH_MESSAGE : B_SKIP_MESSAGE;
	    }));
	fLooper->Unlock();
	for (int32 i = 0; i < 6; i++) {
		BMessage message = Record(i);
		fLooper->PostMessage(&message);
	}
	Sync(fLooper);
	EXPECT_EQ(fLooper->Values(), (std::vector<int32>{0, 2, 4}));
}

TEST(Looper, PostingBeforeRunQueuesTheMessages)
{
	std::atomic<bool> deleted{false};
	RecordingLooper* looper = new RecordingLooper(&deleted);
	for (int32 i = 0; i < 3; i++) {
		BMessage message = Record(i);
		ASSERT_EQ(looper->PostMessage(&message), B_OK);
	}
	looper->PostMessage(kBatch);
	BMessageQueue* queue = looper->MessageQueue();
	EXPECT_EQ(queue->CountMessages(), 4);
	EXPECT_EQ(queue->FindMessage(uint32(kRecord), 2)->GetInt32("value", -1), 2);
	EXPECT_EQ(queue->FindMessage(uint32(kRecord), 3), nullptr);
	// Position 3 counts over the whole queue, where the batch follows three records; the lookups
	// above count only records.
	EXPECT_EQ(queue->FindMessage(int32(3))->what, uint32(kBatch));
	EXPECT_EQ(looper->Values().size(), 0u);

	looper->Run();
	Sync(looper);
	EXPECT_EQ(looper->Values(), (std::vector<int32>{0, 1, 2}));
	ASSERT_TRUE(looper->Lock());
	looper->Quit();
	EXPECT_TRUE(deleted);
}

TEST(Looper, QuitBeforeRunDeletesAtOnce)
{
	std::atomic<bool> deleted{false};
	RecordingLooper* looper = new RecordingLooper(&deleted);
	BMessage message = Record(1);
	looper->PostMessage(&message);
	// No thread exists yet, so there is no loop to wait for: the looper goes at once, with its
	// message still queued.
	looper->Quit();
	EXPECT_TRUE(deleted);
}

TEST(Looper, LooperForThreadAndMessengerTargets)
{
	RecordingLooper* looper = new RecordingLooper;
	thread_id thread = looper->Run();
	EXPECT_EQ(BLooper::LooperForThread(thread), looper);
	EXPECT_EQ(looper->Thread(), thread);
	BLooper* target = NULL;
	BMessenger messenger(looper);
	EXPECT_TRUE(messenger.IsTargetLocal());
	EXPECT_EQ(messenger.Target(&target), looper);
	EXPECT_EQ(target, looper);
	// Takes the looper's lock through the messenger, which is what allows the Quit below.
	ASSERT_TRUE(messenger.LockTarget());
	looper->Quit();
	EXPECT_EQ(BLooper::LooperForThread(thread), nullptr);
}

// Counts ticks and opens a gate at the expected number.
class TickLooper : public BLooper {
public:
	TickLooper(int32 expected) : BLooper("ticks"), fExpected(expected) {}
	~TickLooper() override { delete_sem(fGate); }
	void MessageReceived(BMessage* message) override
	{
		// Testing for equality releases the gate once, however many ticks follow.
		if (message->what == 'TICK' && ++fTicks == fExpected)
			release_sem(fGate);
	}
	std::atomic<int32> fTicks{0};
	int32 fExpected;
	sem_id fGate = create_sem(0, "ticks");
};

TEST(MessageRunner, SendsCountCopiesThenStops)
{
	TickLooper* looper = new TickLooper(3);
	looper->Run();
	BMessage tick('TICK');
	{
		BMessageRunner runner(BMessenger(looper), &tick, 1000, 3);
		ASSERT_EQ(runner.InitCheck(), B_OK);
		ASSERT_EQ(acquire_sem(looper->fGate), B_OK);
		int32 left = -1;
		ASSERT_EQ(runner.GetInfo(NULL, &left), B_OK);
		EXPECT_EQ(left, 0);
	}
	EXPECT_EQ(looper->fTicks.load(), 3);
	EXPECT_EQ(BMessageRunner(BMessenger(), &tick, 1000).InitCheck(), B_BAD_VALUE);
	EXPECT_EQ(BMessageRunner::StartSending(BMessenger(looper), &tick, 1000, 0), B_BAD_VALUE);
	ASSERT_TRUE(looper->Lock());
	looper->Quit();
}

TEST(Autolock, LocksLockersAndLoopersForItsScope)
{
	BLocker locker;
	{
		BAutolock lock(locker);
		EXPECT_TRUE(lock.IsLocked());
		EXPECT_TRUE(locker.IsLocked());
	}
	EXPECT_FALSE(locker.IsLocked());

	RecordingLooper* looper = new RecordingLooper;
	looper->Run();
	{
		BAutolock lock(looper);
		EXPECT_TRUE(looper->IsLocked());
		// The autolock must remember this, or its destructor would unlock a second time.
		lock.Unlock();
		EXPECT_FALSE(looper->IsLocked());
	}
	EXPECT_FALSE(looper->IsLocked());
	ASSERT_TRUE(looper->Lock());
	looper->Quit();
}

TEST(MessageQueue, AddingDoesNotWaitForALockedQueue)
{
	BMessageQueue queue;
	ASSERT_TRUE(queue.Lock());
	std::thread adder([&] { queue.AddMessage(new BMessage('LATE')); });
	// Joining while the queue is locked would hang if AddMessage needed that lock.
	adder.join();
	EXPECT_EQ(queue.FindMessage(int32(0))->what, uint32('LATE'));
	queue.Unlock();
	std::atomic<bool> found{false};
	ASSERT_TRUE(queue.Lock());
	// Searching does need the lock, so the finder stays blocked until the Unlock below.
	std::thread finder([&] { found = queue.FindMessage('LATE', 0) != NULL; });
	snooze(10000);
	EXPECT_FALSE(found.load());
	queue.Unlock();
	finder.join();
	EXPECT_TRUE(found.load());
}

TEST(MessageQueue, RemoveMessageIsExactUnderConcurrentAdds)
{
	BMessageQueue queue;
	std::vector<std::thread> adders;
	for (int t = 0; t < 4; t++) {
		adders.emplace_back([&queue, t] {
			for (int i = 0; i < 500; i++)
				queue.AddMessage(new BMessage(uint32('A' + t)));
		});
	}
	int removed = 0;
	while (removed < 500) {
		BMessage* message = queue.FindMessage(uint32('A'), 0);
		// Not added yet rather than lost: the adders may still be running, so the loop looks
		// again.
		if (message == NULL)
			continue;
		queue.RemoveMessage(message);
		delete message;
		removed++;
	}
	for (std::thread& adder : adders)
		adder.join();
	// Four adders put in 2000 messages and 500 with the code 'A' were taken out, which leaves
	// 1500. The last 'D' has index 499.
	EXPECT_EQ(queue.CountMessages(), 1500);
	EXPECT_EQ(queue.FindMessage(uint32('A'), 0), nullptr);
	EXPECT_NE(queue.FindMessage(uint32('D'), 499), nullptr);
	EXPECT_EQ(queue.FindMessage(uint32('D'), 500), nullptr);
}

} // namespace
