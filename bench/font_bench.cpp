// Text measuring and glyph drawing: what the editor does for every painted
// run and every hit test.
#include <Font.h>
#include <Region.h>

#include <benchmark/benchmark.h>

#include <cairo.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/interface/FontCache.h"
#include "platform/interface/GlyphPainter.h"

namespace {

const char* kLine = "\tfor (int32 index = 0; index < fList.CountItems(); index++) { "
                    "BStringItem* item = (BStringItem*)fList.ItemAt(index); if (item != NULL) "
                    "sum += font.StringWidth(item->Text()); } // 200";

void BM_StringWidth200Bytes(benchmark::State& state, const BFont* font)
{
	std::string line(kLine);
	// The line is shorter than 200 bytes, so it is padded with x to exactly that length.
	line.resize(200, 'x');
	float width = 0;
	for (auto _ : state) {
		width += font->StringWidth(line.c_str(), (int32)line.size());
		benchmark::DoNotOptimize(width);
	}
	state.SetBytesProcessed(state.iterations() * (int64_t)line.size());
}
BENCHMARK_CAPTURE(BM_StringWidth200Bytes, plain, be_plain_font);
BENCHMARK_CAPTURE(BM_StringWidth200Bytes, fixed, be_fixed_font);

void BM_StringWidthUTF8(benchmark::State& state)
{
	std::string line;
	// Each piece is 11 bytes for 7 characters, mixing sequences of one, two and three bytes.
	// Adding whole pieces never cuts a character, so the text ends at 19 * 11 = 209 bytes, and the
	// byte count below uses that real size.
	while (line.size() < 200)
		line += "gr\xc3\xbc\xc3\x9f \xe2\x82\xac ";
	for (auto _ : state)
		benchmark::DoNotOptimize(be_plain_font->StringWidth(line.c_str(), (int32)line.size()));
	state.SetBytesProcessed(state.iterations() * (int64_t)line.size());
}
BENCHMARK(BM_StringWidthUTF8);

// One 1200 x 800 screen of 12-pixel text: 50 lines of 150 characters in
// runs of state.range(0) characters (as syntax colouring cuts them), drawn by
// cairo or straight onto the pixels as DrawString draws it.
void BM_DrawScreenOfText(benchmark::State& state, bool direct)
{
	// A run of 150 draws each row in one call, 50 for the screen. A run of 6 takes 25 calls a row,
	// 1250 for the screen, which shows the cost of each call.
	const int32 run = (int32)state.range(0);
	cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1200, 800);
	cairo_t* cr = cairo_create(surface);
	std::string line(kLine);
	line.resize(150, 'x');
	BFont font(be_fixed_font);
	font_height height;
	font.GetHeight(&height);
	float lineHeight = height.ascent + height.descent + height.leading;
	cairo_scaled_font_t* scaled = kit::FontCache::ScaledFont(font);
	BRegion clip(BRect(0, 0, 1199, 799));
	const rgb_color black = {0, 0, 0, 255};
	std::vector<cairo_glyph_t> glyphs;
	for (auto _ : state) {
		// The white fill is timed in both variants. Without it, glyphs would be blended over those
		// of the previous pass and their soft edges would grow darker.
		cairo_set_source_rgb(cr, 1, 1, 1);
		cairo_paint(cr);
		cairo_set_source_rgb(cr, 0, 0, 0);
		cairo_set_scaled_font(cr, scaled);
		for (int row = 0; row < 50; row++) {
			// The pen sits on the baseline, hence the ascent added to the top of the row.
			BPoint pen(2, height.ascent + row * lineHeight);
			for (int32 at = 0; at < (int32)line.size(); at += run) {
				int32 length = std::min(run, (int32)line.size() - at);
				// The returned pen is where this run ends and the next one starts, so the pieces
				// join into one line.
				pen = kit::FontCache::Glyphs(font, line.c_str() + at, length, pen, &glyphs);
				if (direct) {
					// This path does not go through cr, so the clip and the colour set up there
					// have to be passed in.
					kit::PaintGlyphs(surface, clip, scaled, glyphs.data(), (int)glyphs.size(),
					                 black);
				} else {
					cairo_show_glyphs(cr, glyphs.data(), (int)glyphs.size());
				}
			}
		}
		// Makes cairo finish any pending drawing inside the timed loop.
		cairo_surface_flush(surface);
	}
	state.counters["screens/s"] =
	    benchmark::Counter((double)state.iterations(), benchmark::Counter::kIsRate);
	cairo_destroy(cr);
	cairo_surface_destroy(surface);
}
BENCHMARK_CAPTURE(BM_DrawScreenOfText, cairo, false)
    ->Arg(150)
    ->Arg(6)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DrawScreenOfText, direct, true)
    ->Arg(150)
    ->Arg(6)
    ->Unit(benchmark::kMillisecond);

} // namespace
