// The editor view on the off-screen display (see EditorBench.h), and hit
// testing at random points of a 100 MB document.
#include "bench/EditorBench.h"
#include "editor/ViewBase.h"
#include "syntax/Schemes.h"

#include <View.h>

#include <math.h>

#include <random>

namespace {

// Initialised before main, and so before a benchmark creates the BApplication. Only the call
// matters; the value is not read.
const bool sHeadless = [] {
	kit::test::UseHeadless();
	return true;
}();

void BM_KeyToPaintIn10MB(benchmark::State& state)
{
	bench::KeyToPaint(state);
}
// One iteration is already 2000 keys, and its time is the sum of their latencies.
BENCHMARK(BM_KeyToPaintIn10MB)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_PageDownRepaint1200x800(benchmark::State& state)
{
	bench::PageDown(state);
}
// With 200 samples the 99th percentile is index 200 * 99 / 100 = 198, the second slowest.
BENCHMARK(BM_PageDownRepaint1200x800)
    ->UseManualTime()
    ->Iterations(200)
    ->Unit(benchmark::kMillisecond);

void BM_WheelStep(benchmark::State& state)
{
	bench::WheelStep(state);
}
BENCHMARK(BM_WheelStep)->UseManualTime()->Iterations(300)->Unit(benchmark::kMillisecond);

// Hit testing at random points of a 100 MB document.
void BM_PlaceIn100MB(benchmark::State& state)
{
	bench::App();
	// Static, because the library may call this function several times while it settles the
	// iteration count.
	static Buff* doc = bench::CppDocument(100 << 20);
	MakeSchemes();
	BView view(BRect(0, 0, 1199, 799), "measure", 0, 0);
	view.SetFont(be_fixed_font);
	font_height height;
	be_fixed_font->GetHeight(&height);
	float lh = floorf(height.ascent) + 2, fh = ceilf(height.ascent) + ceilf(height.descent);
	ViewBase layout(schemetab);
	layout.Target(&view, lh, fh, doc);
	float x, bottom;
	// The bottom found for the last character limits the random heights to the document.
	layout.Locate(doc->Size() - 1, x, bottom);
	// A fixed seed repeats the same sequence of points in every run.
	std::mt19937 random(7);
	std::uniform_real_distribution<float> across(0, 600), down(0, bottom);
	long sum = 0;
	for (auto _ : state)
		sum += layout.Place(across(random), down(random));
	benchmark::DoNotOptimize(sum);
	state.counters["lines"] = bottom / lh;
}
BENCHMARK(BM_PlaceIn100MB)->Unit(benchmark::kMicrosecond);

} // namespace
