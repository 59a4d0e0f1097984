// Message post-to-handler throughput, port round-trip latency and the cost of
// flattening a typical message.
#include <Looper.h>
#include <Message.h>
#include <OS.h>

#include <benchmark/benchmark.h>

#include <atomic>
#include <vector>

namespace {

// Times three steps of messaging with Google Benchmark: posting to a looper, a round trip over two
// kernel ports, and flattening with unflattening. In the first, the benchmark thread sets a
// target, posts that many messages and sleeps on a semaphore until the looper's thread has counted
// them. In the second, a helper thread sends back what it reads until its request port is deleted.
// The third runs in one thread on one buffer.
const uint32 kWork = 'WORK';

// Counts handled messages and wakes the benchmark when a batch is done.
class CountingLooper : public BLooper {
public:
	CountingLooper() : BLooper("bench looper"), fDone(create_sem(0, "batch done")) {}
	~CountingLooper() override { delete_sem(fDone); }

	void MessageReceived(BMessage* message) override
	{
		if (message->what != kWork) {
			BLooper::MessageReceived(message);
			return;
		}
		// Runs on the looper's thread. Equality holds once per batch, so with a batch of 64 only
		// the 64th message releases the semaphore.
		if (++fHandled == fTarget)
			release_sem(fDone);
	}

	// Must come before the batch's first post, or messages handled early would be lost from the
	// count. Resetting is sound here because WaitForBatch has returned, so the previous batch is
	// fully counted.
	void Expect(int64 count)
	{
		fHandled = 0;
		fTarget = count;
	}

	void WaitForBatch() { acquire_sem(fDone); }

private:
	sem_id fDone;
	std::atomic<int64> fHandled{0};
	std::atomic<int64> fTarget{-1};
};

void BM_PostToHandler(benchmark::State& state)
{
	const int64 batch = state.range(0);
	CountingLooper* looper = new CountingLooper;
	looper->Run();
	BMessage message(kWork);
	message.AddInt32("Pos", 12);
	message.AddPointer("JWin", looper);
	for (auto _ : state) {
		looper->Expect(batch);
		for (int64 i = 0; i < batch; i++)
			looper->PostMessage(&message);
		looper->WaitForBatch();
	}
	state.SetItemsProcessed(state.iterations() * batch);
	// Quit needs the looper locked and deletes it, which is why it is made with new and not
	// touched afterwards.
	looper->Lock();
	looper->Quit();
}
BENCHMARK(BM_PostToHandler)->Arg(1)->Arg(64)->Arg(1024)->UseRealTime();

int32 Echo(void* data)
{
	port_id* ports = static_cast<port_id*>(data);
	char buffer[256];
	int32 code;
	ssize_t size;
	// A deleted request port makes read_port return a negative error, which ends the loop and the
	// thread.
	while ((size = read_port(ports[0], &code, buffer, sizeof(buffer))) >= 0)
		write_port(ports[1], code, buffer, size_t(size));
	return 0;
}

void BM_PortRoundTrip(benchmark::State& state)
{
	port_id ports[2] = {create_port(32, "request"), create_port(32, "answer")};
	thread_id echo = spawn_thread(Echo, "echo", B_NORMAL_PRIORITY, ports);
	resume_thread(echo);
	std::vector<char> payload(size_t(state.range(0)), 'x');
	char buffer[256];
	int32 code;
	for (auto _ : state) {
		write_port(ports[0], 1024, payload.data(), payload.size());
		benchmark::DoNotOptimize(read_port(ports[1], &code, buffer, sizeof(buffer)));
	}
	// Deleting the request port ends Echo. The wait must come before this function returns, since
	// Echo reads the ports array on this stack.
	delete_port(ports[0]);
	wait_for_thread(echo, NULL);
	delete_port(ports[1]);
}
BENCHMARK(BM_PortRoundTrip)->Arg(8)->Arg(200)->UseRealTime();

void BM_FlattenRoundTrip(benchmark::State& state)
{
	BMessage message('pref');
	message.AddString("font", "DejaVu Sans Mono");
	message.AddInt32("size", 12);
	message.AddBool("hints", true);
	for (int i = 0; i < 10; i++)
		message.AddString("recent", "/home/user/project/source_file.cpp");
	std::vector<char> bytes(static_cast<size_t>(message.FlattenedSize()));
	for (auto _ : state) {
		message.Flatten(bytes.data(), ssize_t(bytes.size()));
		BMessage copy;
		benchmark::DoNotOptimize(copy.Unflatten(bytes.data()));
	}
	state.SetBytesProcessed(state.iterations() * int64(bytes.size()));
}
BENCHMARK(BM_FlattenRoundTrip);

} // namespace
