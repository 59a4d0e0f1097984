// The build output pane's load: a text view in a scroll view takes lines one
// by one and is scrolled to its end after each, on the off-screen display.
#include <ScrollView.h>
#include <TextView.h>
#include <Window.h>

#include "platform/display/headless/TestSupport.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Fills a read-only text view in a window line by line and times it. OutputPane builds the window
// and keeps plain pointers into it; AppendLines makes all lines first, then in each round empties
// the view, appends every line and scrolls to the end under the window's lock. The three
// benchmarks differ only in word wrap and in whether a Sync with the window is timed too.
struct OutputPane {
	OutputPane(bool wrap)
	{
		kit::test::UseHeadless();
		window = new BWindow(BRect(50, 50, 649, 449), "bench", B_TITLED_WINDOW, 0);
		BRect bounds = window->Bounds();
		// The scroll view grows around its target by the bar's width, so the text view gives up
		// that much for both to fit the window.
		bounds.right -= B_V_SCROLL_BAR_WIDTH;
		text = new BTextView(bounds, "tview", BRect(4, 2, bounds.right - 4, 1), B_FOLLOW_ALL,
		                     B_WILL_DRAW);
		text->MakeEditable(false);
		text->SetWordWrap(wrap);
		window->AddChild(new BScrollView("scroll_view", text, B_FOLLOW_ALL, 0, false, true));
		window->Show();
		kit::test::Sync(window);
	}

	~OutputPane()
	{
		// Quit needs the lock and deletes the window with its attached views, so text must not be
		// deleted separately.
		window->Lock();
		window->Quit();
	}

	BWindow* window;
	BTextView* text;
};

std::string Line(int32 i)
{
	// For i = 40 the line starts with "src/module3.cpp:40:" and ends with "item 280".
	return "src/module" + std::to_string(i % 37) + ".cpp:" + std::to_string(i) +
	       ": warning: unused variable 'value' [-Wunused-variable] in function handling item " +
	       std::to_string(i * 7) + "\n";
}

void AppendLines(benchmark::State& state, bool wrap, bool paint)
{
	OutputPane pane(wrap);
	const int32 count = (int32)state.range(0);
	std::vector<std::string> lines;
	for (int32 i = 0; i < count; i++)
		lines.push_back(Line(i));
	for (auto _ : state) {
		pane.window->Lock();
		pane.text->SetText("");
		for (const std::string& line : lines) {
			// The length is asked for anew each time because every insert moves the end.
			pane.text->Insert(pane.text->TextLength(), line.data(), (int32)line.size());
			pane.text->ScrollToOffset(pane.text->TextLength());
		}
		pane.window->Unlock();
		if (paint)
			kit::test::Sync(pane.window);
		benchmark::DoNotOptimize(pane.text->CountLines());
	}
	state.SetItemsProcessed(state.iterations() * count);
}

void BM_AppendAndScrollWrapped(benchmark::State& state)
{
	AppendLines(state, true, false);
}

void BM_AppendAndScrollUnwrapped(benchmark::State& state)
{
	AppendLines(state, false, false);
}

// The same, with the window painting the result afterwards.
void BM_AppendScrollAndPaint(benchmark::State& state)
{
	AppendLines(state, true, true);
}

BENCHMARK(BM_AppendAndScrollWrapped)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AppendAndScrollUnwrapped)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AppendScrollAndPaint)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
