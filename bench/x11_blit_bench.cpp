// Blitting a whole 1200 x 800 window to a private Xvfb server, in frames a
// second; the repaint is a fill of the backing store.
#include <Message.h>

#include <benchmark/benchmark.h>

#include <cstring>

#include "platform/display/Backend.h"
#include "tests/e2e/XvfbSession.h"

namespace {

// Takes ownership of each delivered message and frees it, so window events do not pile up during
// the run.
class DiscardingSink : public kit::EventSink {
public:
	void Deliver(BMessage* message) override { delete message; }
};

void BM_RepaintAndBlit1200x800(benchmark::State& state)
{
	e2e::XvfbSession& session = e2e::SharedSession();
	if (!session.Ok()) {
		// SkipWithError just records the failure; the return keeps the code below from running
		// without a server.
		state.SkipWithError("Xvfb did not start");
		return;
	}
	kit::WindowSpec request;
	request.width = 1200;
	request.height = 800;
	request.title = "blit benchmark";
	std::unique_ptr<kit::DisplayWindow> window =
	    kit::Display().CreateWindow(request, std::make_shared<DiscardingSink>());
	auto store = std::make_shared<kit::Surface>(1200, 800);
	window->SetBackingStore(store);
	window->Show();
	uint32 color = 0;
	for (auto _ : state) {
		{
			std::lock_guard<std::mutex> lock(store->Mutex());
			cairo_t* cr = cairo_create(store->Cairo());
			// Red is the low byte of color, which steps by 7: 0, 7, up to 252, then 259 & 0xff
			// gives 3.
			cairo_set_source_rgb(cr, (color & 0xff) / 255.0, 0.5, 0.5);
			cairo_paint(cr);
			cairo_destroy(cr);
		}
		color += 7;
		window->Blit(0, 0, 1199, 799);
		window->Flush();
	}
	state.counters["frames/s"] =
	    benchmark::Counter((double)state.iterations(), benchmark::Counter::kIsRate);
}
// The rate is taken from real time, so time spent waiting counts as well as this thread's CPU
// time.
BENCHMARK(BM_RepaintAndBlit1200x800)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
