// Drawing speed of the interface kit on the off-screen display.
#include <Bitmap.h>
#include <View.h>
#include <Window.h>

#include "platform/display/headless/TestSupport.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

const char kLine[] = "\tstatus_t result = fDocument->Insert(position, text, length); // comment "
                     "with some more words to fill the line up";

// Paints what an editor view paints: background, a selection band, text runs.
class ScreenView : public BView {
public:
	explicit ScreenView(BRect frame) : BView(frame, "screen", B_FOLLOW_ALL, B_WILL_DRAW)
	{
		SetViewColor(B_TRANSPARENT_32_BIT);
		SetFont(be_fixed_font);
	}

	void Draw(BRect update) override
	{
		SetLowColor(255, 255, 255);
		FillRect(update, B_SOLID_LOW);
		SetHighColor(255, 236, 124);
		FillRect(BRect(0, 30, update.right, 60));
		PaintText();
	}

	void PaintText()
	{
		font_height height;
		GetFontHeight(&height);
		float lineHeight = floorf(height.ascent) + 2;
		SetHighColor(10, 10, 10);
		SetDrawingMode(B_OP_OVER);
		for (float y = lineHeight; y < Bounds().bottom; y += lineHeight)
			DrawString(kLine, BPoint(4, y));
		SetDrawingMode(B_OP_COPY);
	}
};

struct Screen {
	Screen()
	{
		kit::test::UseHeadless();
		window = new BWindow(BRect(0, 0, 1199, 799), "bench", B_TITLED_WINDOW, 0);
		view = new ScreenView(window->Bounds());
		window->AddChild(view);
		window->Show();
		kit::test::Sync(window);
	}
	~Screen()
	{
		window->Lock();
		window->Quit();
	}
	BWindow* window;
	ScreenView* view;
};

// Invalidate everything, let the window thread repaint and blit it.
void BM_FullRepaintAndBlit(benchmark::State& state)
{
	Screen screen;
	for (auto _ : state) {
		screen.window->Lock();
		screen.view->Invalidate();
		screen.window->Unlock();
		kit::test::Sync(screen.window);
	}
	state.counters["frames/s"] =
	    benchmark::Counter((double)state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FullRepaintAndBlit)->Unit(benchmark::kMillisecond)->UseRealTime();

// Fill and blit the whole window from another thread, without text.
void BM_FillAndBlit(benchmark::State& state)
{
	Screen screen;
	for (auto _ : state) {
		screen.window->Lock();
		screen.view->SetHighColor(255, 255, 255);
		screen.view->FillRect(screen.view->Bounds());
		screen.view->Flush();
		screen.window->Unlock();
	}
	state.counters["frames/s"] =
	    benchmark::Counter((double)state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FillAndBlit)->Unit(benchmark::kMillisecond);

// One screen of text (1200 x 800 pixels of lines of code).
void BM_DrawStringScreen(benchmark::State& state)
{
	Screen screen;
	for (auto _ : state) {
		screen.window->Lock();
		screen.view->PaintText();
		screen.view->Sync();
		screen.window->Unlock();
	}
	state.counters["screens/s"] =
	    benchmark::Counter((double)state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DrawStringScreen)->Unit(benchmark::kMillisecond);

// Copy a whole-window off-screen surface to the window, as the editor view
// does after rendering (over mode).
void BM_DrawBitmapOver(benchmark::State& state)
{
	Screen screen;
	BBitmap surface(BRect(0, 0, 1199, 799), B_RGB32, true);
	BView* text = new ScreenView(surface.Bounds());
	surface.Lock();
	surface.AddChild(text);
	text->Draw(surface.Bounds());
	text->Sync();
	surface.Unlock();
	for (auto _ : state) {
		screen.window->Lock();
		screen.view->SetDrawingMode(B_OP_OVER);
		screen.view->DrawBitmap(&surface, surface.Bounds(), screen.view->Bounds());
		screen.view->SetDrawingMode(B_OP_COPY);
		screen.view->Sync();
		screen.window->Unlock();
	}
	state.counters["frames/s"] =
	    benchmark::Counter((double)state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DrawBitmapOver)->Unit(benchmark::kMillisecond);

} // namespace
