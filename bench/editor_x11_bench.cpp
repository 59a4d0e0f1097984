// The editor view benchmarks of EditorBench.h on a private Xvfb server.
#include "bench/EditorBench.h"
#include "tests/e2e/XvfbSession.h"

namespace {

// Called first in each benchmark, so that the server is up before the editor opens its window. On
// false the state is already marked as skipped and the caller just returns.
bool Session(benchmark::State& state)
{
	if (!e2e::SharedSession().Ok()) {
		state.SkipWithError("Xvfb did not start");
		return false;
	}
	return true;
}

void BM_X11KeyToPaintIn10MB(benchmark::State& state)
{
	if (Session(state))
		bench::KeyToPaint(state);
}
BENCHMARK(BM_X11KeyToPaintIn10MB)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_X11PageDownRepaint1200x800(benchmark::State& state)
{
	if (Session(state))
		bench::PageDown(state);
}
BENCHMARK(BM_X11PageDownRepaint1200x800)
    ->UseManualTime()
    ->Iterations(200)
    ->Unit(benchmark::kMillisecond);

void BM_X11WheelStep(benchmark::State& state)
{
	if (Session(state))
		bench::WheelStep(state);
}
// Of 300 samples the 99th percentile is index 297, the third slowest.
BENCHMARK(BM_X11WheelStep)->UseManualTime()->Iterations(300)->Unit(benchmark::kMillisecond);

} // namespace
