// The editor view benchmarks, run on whichever display the program chose
// before the first window: from a posted key to the end of the render pass
// that shows it, a Page Down repaint of a 1200 x 800 view next to a plain
// fill and blit of the same size, and wheel steps; all in a 10 MB C++
// document with the keyword tables loaded.
#ifndef VORN_BENCH_EDITOR_BENCH_H
#define VORN_BENCH_EDITOR_BENCH_H

#include "bench/BenchCorpus.h"
#include "core/Buff.h"
#include "core/BuffCodes.h"
#include "editor/BMapView.h"
#include "platform/display/Backend.h"
#include "tests/editor/support/EditorTestWindow.h"

#include <Application.h>
#include <InterfaceDefs.h>
#include <Message.h>

#include <benchmark/benchmark.h>

#include <string.h>

#include <memory>
#include <string>
#include <vector>

namespace bench {

inline BApplication* App()
{
	static BApplication* app = new BApplication("application/x-vnd.Vorn4-editor-bench");
	return app;
}

// A document holding size bytes of the tree's C++, the caret at the start of
// a line in its middle.
inline Buff* CppDocument(size_t size)
{
	LoadTables();
	const std::string text = CppCorpus(size);
	Buff* doc = new Buff;
	doc->MoveTo(LOAD_CURSOR, 1);
	for (size_t done = 0; done < text.size(); done += 65536) {
		long n = (long)std::min<size_t>(65536, text.size() - done);
		doc->AddCharReal(LOAD_CURSOR, text.data() + done, n);
	}
	size_t middle = text.find('\n', text.size() / 2);
	doc->MoveTo(DEFAULT_CURSOR, (long)middle + 2);
	return doc;
}

inline int32 Column(EditorTestWindow* window)
{
	window->Lock();
	int32 column = window->mapView->reportedColumn;
	window->Unlock();
	return column;
}

inline void WaitIdle(EditorTestWindow* window)
{
	while (!(window->mapView->waiting && port_count(window->port) == 0))
		snooze(100);
}

// Polls, under the window's lock, until the condition holds.
template <typename Condition>
void WaitFor(BWindow* window, Condition condition)
{
	for (;;) {
		window->Lock();
		bool done = condition();
		window->Unlock();
		if (done)
			return;
		snooze(10);
	}
}

// A key as the display delivers it to the window.
inline void PostKey(BWindow* window, const char* bytes, int32 key)
{
	BMessage message(B_KEY_DOWN);
	message.AddInt64("when", system_time());
	message.AddInt32("key", key);
	message.AddInt32("modifiers", B_NUM_LOCK);
	message.AddInt32("raw_char", (uint8)bytes[0]);
	for (size_t i = 0; i < strlen(bytes); i++)
		message.AddInt8("byte", (int8)bytes[i]);
	message.AddString("bytes", bytes);
	window->PostMessage(&message);
}

struct Editor {
	explicit Editor(BRect frame = BRect(100, 100, 900, 620), float width = 0, float height = 0)
	{
		App();
		doc = CppDocument(10 << 20);
		doc->Run();
		window = new EditorTestWindow(doc, frame);
		if (width > 0) {
			window->Lock();
			window->mapView->ResizeTo(width, height);
			window->mapView->FrameResized(width, height);
			window->Unlock();
		}
		window->Show();
		window->Settle();
	}
	~Editor()
	{
		window->Close();
		doc->Lock();
		doc->Quit();
	}
	Buff* doc;
	EditorTestWindow* window;
};

// Typing a character and deleting it again, one key at a time; the window's
// lock is held for the whole pass, so the new column shows once it is over.
inline void KeyToPaint(benchmark::State& state)
{
	Editor editor;
	EditorTestWindow* window = editor.window;
	std::vector<double> latencies;
	for (auto _ : state) {
		latencies.clear();
		for (int i = 0; i < 2000; i++) {
			int32 before = Column(window);
			WaitIdle(window);
			bigtime_t start = system_time();
			if (i % 2 == 0)
				PostKey(window, "a", 0x3c);
			else
				PostKey(window, "\x08", 0x1e);
			while (Column(window) == before)
				snooze(10);
			latencies.push_back((double)(system_time() - start));
		}
		double total = 0;
		for (double l : latencies)
			total += l;
		state.SetIterationTime(total / 1e6);
	}
	Spread spread = SpreadOf(latencies);
	state.counters["median_ms"] = spread.median / 1000;
	state.counters["p99_ms"] = spread.p99 / 1000;
}

class DiscardingSink : public kit::EventSink {
public:
	void Deliver(BMessage* message) override { delete message; }
};

// The peer of a repaint: one cairo fill of a 1200 x 800 surface, blitted to
// a window of that size and flushed.
class PlainWindow {
public:
	PlainWindow()
	{
		kit::WindowSpec request;
		request.width = 1200;
		request.height = 800;
		request.title = "plain fill";
		fWindow = kit::Display().CreateWindow(request, std::make_shared<DiscardingSink>());
		fStore = std::make_shared<kit::Surface>(1200, 800);
		fWindow->SetBackingStore(fStore);
		fWindow->Show();
	}

	double FillAndBlit()
	{
		bigtime_t start = system_time();
		{
			std::lock_guard<std::mutex> lock(fStore->Mutex());
			cairo_t* cr = cairo_create(fStore->Cairo());
			cairo_set_source_rgb(cr, (fColor++ & 0xff) / 255.0, 0.5, 0.5);
			cairo_paint(cr);
			cairo_destroy(cr);
		}
		fWindow->Blit(0, 0, 1199, 799);
		fWindow->Flush();
		return (double)(system_time() - start);
	}

private:
	std::unique_ptr<kit::DisplayWindow> fWindow;
	std::shared_ptr<kit::Surface> fStore;
	uint32 fColor = 0;
};

// Page Down in a 1200 x 800 view, each followed by the peer's fill and blit.
inline void PageDown(benchmark::State& state)
{
	Editor editor(BRect(50, 50, 1300, 900), 1200, 800);
	EditorTestWindow* window = editor.window;
	PlainWindow plain;
	std::vector<double> ours, peer;
	for (auto _ : state) {
		window->Lock();
		float before = window->mapView->scroll.y;
		window->Unlock();
		bigtime_t start = system_time();
		PostKey(window, "\x0c", 0x36);
		WaitFor(window, [&] {
			return window->mapView->scroll.y != before && window->mapView->update.CountRects() == 0;
		});
		double took = (double)(system_time() - start);
		ours.push_back(took);
		state.SetIterationTime(took / 1e6);
		WaitIdle(window);
		peer.push_back(plain.FillAndBlit());
	}
	state.counters["ours_ms"] = Median(ours) / 1000;
	state.counters["fill_blit_ms"] = Median(peer) / 1000;
	state.counters["ratio"] = Median(ours) / Median(peer);
}

// One wheel step of three lines (60 pixels), shown before the next.
inline void WheelStep(benchmark::State& state)
{
	Editor editor;
	EditorTestWindow* window = editor.window;
	BMapView* view = window->mapView;
	window->Lock();
	view->FlickTo(0, 0);
	window->Unlock();
	window->Settle();
	std::vector<double> steps;
	for (auto _ : state) {
		window->Lock();
		float target = view->scroll.y + 60;
		bigtime_t start = system_time();
		view->FlickTo(view->scroll.x, target);
		window->Unlock();
		WaitFor(window, [&] { return view->scroll.y == target; });
		double took = (double)(system_time() - start);
		steps.push_back(took);
		state.SetIterationTime(took / 1e6);
	}
	Spread spread = SpreadOf(steps);
	state.counters["median_ms"] = spread.median / 1000;
	state.counters["p99_ms"] = spread.p99 / 1000;
}

} // namespace bench

#endif
