// The editor view on the off-screen display: from a posted key to the end of
// the render pass that shows it in a 10 MB document, a Page Down repaint of
// a 1200 x 800 view, wheel scrolls, and hit testing in a 100 MB document.
#include "core/Buff.h"
#include "core/BuffCodes.h"
#include "editor/BMapView.h"
#include "editor/ViewBase.h"
#include "syntax/Schemes.h"
#include "tests/editor/support/EditorTestWindow.h"

#include <Application.h>
#include <InterfaceDefs.h>
#include <View.h>

#include <benchmark/benchmark.h>

#include <math.h>
#include <stdio.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

BApplication* App()
{
	static BApplication* app = [] {
		kit::test::UseHeadless();
		return new BApplication("application/x-vnd.Vorn4-editor-bench");
	}();
	return app;
}

// A document of C++-looking lines, about size bytes.
Buff* BigDoc(size_t size)
{
	const char* lines[] = {
	    "int main(int argc, char** argv)\n",
	    "\tBWindow* window = new BWindow(frame, \"Test\", B_TITLED_WINDOW, 0);\n",
	    "\t// comment with some words in it\n",
	    "\treturn B_OK; /* done */\n",
	};
	Buff* doc = new Buff;
	doc->MoveTo(LOAD_CURSOR, 1);
	std::string chunk;
	for (int i = 0; chunk.size() < 65536; i++)
		chunk += lines[i % 4];
	for (size_t done = 0; done < size; done += chunk.size())
		doc->AddCharReal(LOAD_CURSOR, chunk.data(), (long)chunk.size());
	doc->MoveTo(DEFAULT_CURSOR, 1);
	return doc;
}

int32 Column(EditorTestWindow* window)
{
	window->Lock();
	int32 column = window->mapView->reportedColumn;
	window->Unlock();
	return column;
}

void WaitIdle(EditorTestWindow* window)
{
	while (!(window->mapView->waiting && port_count(window->port) == 0))
		snooze(200);
}

// Typing a character and deleting it again, one key at a time.
void BM_KeyToPaintIn10MB(benchmark::State& state)
{
	App();
	Buff* doc = BigDoc(10 << 20);
	doc->Run();
	EditorTestWindow* window = new EditorTestWindow(doc);
	window->Show();
	window->Settle();
	std::vector<double> latencies;
	for (auto _ : state) {
		latencies.clear();
		for (int i = 0; i < 1000; i++) {
			bool type = i % 2 == 0;
			int32 before = Column(window);
			WaitIdle(window);
			bigtime_t start = system_time();
			if (type)
				kit::test::SendKeyDown(window, "a", 0x3c, B_NUM_LOCK);
			else
				kit::test::SendKeyDown(window, "\x08", 0x1e, B_NUM_LOCK);
			while (Column(window) == before)
				snooze(20);
			latencies.push_back((double)(system_time() - start));
		}
		std::sort(latencies.begin(), latencies.end());
		double total = 0;
		for (double l : latencies)
			total += l;
		state.SetIterationTime(total / 1e6);
	}
	state.counters["median_us"] = latencies[latencies.size() / 2];
	state.counters["p99_us"] = latencies[latencies.size() * 99 / 100];
	window->Close();
	doc->Lock();
	doc->Quit();
}
BENCHMARK(BM_KeyToPaintIn10MB)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// One Page Down in a view of 1200 x 800: the whole view is new.
void BM_PageDownRepaint1200x800(benchmark::State& state)
{
	App();
	Buff* doc = BigDoc(1 << 20);
	doc->Run();
	EditorTestWindow* window = new EditorTestWindow(doc, BRect(50, 50, 1300, 900));
	window->Lock();
	window->mapView->ResizeTo(1200, 800);
	window->mapView->FrameResized(1200, 800);
	window->Unlock();
	window->Show();
	window->Settle();
	for (auto _ : state) {
		window->Lock();
		float before = window->mapView->scroll.y;
		window->Unlock();
		bigtime_t start = system_time();
		kit::test::SendKeyDown(window, "\x0c", 0x36, B_NUM_LOCK);
		for (;;) {
			window->Lock();
			bool moved =
			    window->mapView->scroll.y != before && window->mapView->update.CountRects() == 0;
			window->Unlock();
			if (moved)
				break;
			snooze(20);
		}
		state.SetIterationTime((system_time() - start) / 1e6);
		WaitIdle(window);
	}
	window->Close();
	doc->Lock();
	doc->Quit();
}
BENCHMARK(BM_PageDownRepaint1200x800)
    ->UseManualTime()
    ->Iterations(50)
    ->Unit(benchmark::kMillisecond);

// 100 wheel steps of three lines (60 pixels), each shown before the next.
void BM_100WheelScrolls(benchmark::State& state)
{
	App();
	Buff* doc = BigDoc(1 << 20);
	doc->Unlock();
	EditorTestWindow* window = new EditorTestWindow(doc);
	window->Show();
	window->Settle();
	for (auto _ : state) {
		bigtime_t start = system_time();
		for (int i = 0; i < 100; i++) {
			window->Lock();
			BMapView* view = window->mapView;
			float target = view->scroll.y + 60;
			view->FlickTo(view->scroll.x, target);
			window->Unlock();
			for (;;) {
				window->Lock();
				bool shown = view->scroll.y == target;
				window->Unlock();
				if (shown)
					break;
				snooze(20);
			}
		}
		state.SetIterationTime((system_time() - start) / 1e6);
		window->Lock();
		window->mapView->FlickTo(0, 0);
		window->Unlock();
		window->Settle();
	}
	window->Close();
	doc->Lock();
	doc->Quit();
}
BENCHMARK(BM_100WheelScrolls)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// Hit testing at random points of a 100 MB document.
void BM_PlaceIn100MB(benchmark::State& state)
{
	App();
	static Buff* doc = BigDoc(100 << 20);
	MakeSchemes();
	BView view(BRect(0, 0, 1199, 799), "measure", 0, 0);
	view.SetFont(be_fixed_font);
	font_height height;
	be_fixed_font->GetHeight(&height);
	float lh = floorf(height.ascent) + 2, fh = ceilf(height.ascent) + ceilf(height.descent);
	ViewBase layout(schemetab);
	layout.Target(&view, lh, fh, doc);
	float x, bottom;
	layout.Locate(doc->Size() - 1, x, bottom);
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
