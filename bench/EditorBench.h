// The editor view benchmarks, run on whichever display the program chose
// before the first window: from a posted key to the end of the render pass
// that shows it, a Page Down repaint of a 1200 x 800 view, each next to a
// plain fill and blit of the area it repaints, and wheel steps; all in a
// 10 MB C++ document with the keyword tables loaded.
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

// Waits for render passes until the condition holds after one (checked under
// the window's lock), and answers when that pass ended: the pass's own
// timestamp, so that the benchmark's polling does not count.
template <typename Condition>
bigtime_t PassEndWhen(EditorTestWindow* window, int32 seen, Condition condition)
{
	BMapView* view = window->mapView;
	for (;;) {
		while (view->passes == seen)
			snooze(10);
		seen = view->passes;
		bigtime_t end = view->passEnded;
		window->Lock();
		bool done = condition();
		window->Unlock();
		if (done)
			return end;
	}
}

class DiscardingSink : public kit::EventSink {
public:
	void Deliver(BMessage* message) override { delete message; }
};

// The peer of a repaint: one cairo fill of a surface the size of the
// repainted area, blitted to a window of that size and flushed.
class PlainWindow {
public:
	PlainWindow(int32 width, int32 height) : fWidth(width), fHeight(height)
	{
		kit::WindowSpec request;
		request.width = width;
		request.height = height;
		request.title = "plain fill";
		fWindow = kit::Display().CreateWindow(request, std::make_shared<DiscardingSink>());
		fStore = std::make_shared<kit::Surface>(width, height);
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
		fWindow->Blit(0, 0, fWidth - 1, fHeight - 1);
		fWindow->Flush();
		return (double)(system_time() - start);
	}

private:
	int32 fWidth, fHeight;
	std::unique_ptr<kit::DisplayWindow> fWindow;
	std::shared_ptr<kit::Surface> fStore;
	uint32 fColor = 0;
};

// Medians and tails of ours and of the peer, and their ratios.
inline void Report(benchmark::State& state, std::vector<double>& ours, std::vector<double>& peer)
{
	Spread mine = SpreadOf(ours), theirs = SpreadOf(peer);
	state.counters["median_ms"] = mine.median / 1000;
	state.counters["p99_ms"] = mine.p99 / 1000;
	state.counters["peer_median_ms"] = theirs.median / 1000;
	state.counters["peer_p99_ms"] = theirs.p99 / 1000;
	state.counters["ratio"] = theirs.median > 0 ? mine.median / theirs.median : 0;
	state.counters["p99_ratio"] = theirs.p99 > 0 ? mine.p99 / theirs.p99 : 0;
}

// Typing a character and deleting it again, one key at a time, from the
// posted key to the end of the render pass that shows the new column; each
// key is followed by the peer's fill and blit of one line of the view.
inline void KeyToPaint(benchmark::State& state)
{
	Editor editor;
	EditorTestWindow* window = editor.window;
	BMapView* view = window->mapView;
	window->Lock();
	PlainWindow plain((int32)view->Bounds().Width() + 1, (int32)view->lh);
	window->Unlock();
	std::vector<double> latencies, peer;
	for (auto _ : state) {
		latencies.clear();
		peer.clear();
		for (int i = 0; i < 2000; i++) {
			int32 before = Column(window);
			WaitIdle(window);
			int32 seen = view->passes;
			bigtime_t start = system_time();
			if (i % 2 == 0)
				PostKey(window, "a", 0x3c);
			else
				PostKey(window, "\x08", 0x1e);
			bigtime_t end =
			    PassEndWhen(window, seen, [&] { return view->reportedColumn != before; });
			latencies.push_back((double)(end - start));
			peer.push_back(plain.FillAndBlit());
		}
		double total = 0;
		for (double l : latencies)
			total += l;
		state.SetIterationTime(total / 1e6);
	}
	Report(state, latencies, peer);
}

// Page Down in a 1200 x 800 view, each followed by the peer's fill and blit.
inline void PageDown(benchmark::State& state)
{
	Editor editor(BRect(50, 50, 1300, 900), 1200, 800);
	EditorTestWindow* window = editor.window;
	BMapView* view = window->mapView;
	PlainWindow plain(1200, 800);
	std::vector<double> ours, peer;
	for (auto _ : state) {
		WaitIdle(window);
		window->Lock();
		float before = view->scroll.y;
		window->Unlock();
		int32 seen = view->passes;
		bigtime_t start = system_time();
		PostKey(window, "\x0c", 0x36);
		bigtime_t end = PassEndWhen(window, seen, [&] {
			return view->scroll.y != before && view->update.CountRects() == 0;
		});
		double took = (double)(end - start);
		ours.push_back(took);
		state.SetIterationTime(took / 1e6);
		WaitIdle(window);
		peer.push_back(plain.FillAndBlit());
	}
	Report(state, ours, peer);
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
		WaitIdle(window);
		window->Lock();
		float target = view->scroll.y + 60;
		int32 seen = view->passes;
		bigtime_t start = system_time();
		view->FlickTo(view->scroll.x, target);
		window->Unlock();
		bigtime_t end = PassEndWhen(window, seen, [&] { return view->scroll.y == target; });
		double took = (double)(end - start);
		steps.push_back(took);
		state.SetIterationTime(took / 1e6);
	}
	Spread spread = SpreadOf(steps);
	state.counters["median_ms"] = spread.median / 1000;
	state.counters["p99_ms"] = spread.p99 / 1000;
}

} // namespace bench

#endif
