// Layout and painting: where positions lie, which position a point hits, the
// display text, and what a paint leaves in a surface.
#include "editor/ViewBase.h"

#include "core/Buff.h"
#include "support/EditorDocs.h"
#include "syntax/Hash.h"
#include "syntax/SMap.h"
#include "syntax/Schemes.h"

#include <Application.h>
#include <View.h>

#include "platform/display/headless/TestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using editortest::CloseDoc;
using editortest::NewDoc;

class ViewBaseTest : public ::testing::Test {
protected:
	void SetUp() override
	{
		kit::test::UseHeadless();
		app = new BApplication("application/x-vnd.Vorn4-layout-test");
		MakeSchemes();
		layout.scheme = schemetab;
		font = *be_fixed_font;
		font.SetSize(14);
		editortest::Metrics(font, &lh, &fh);
		view = new BView(BRect(0, 0, 599, 399), "measure", 0, 0);
		view->SetFont(&font);
	}

	void TearDown() override
	{
		delete view;
		if (doc != NULL)
			CloseDoc(doc);
		delete app;
	}

	void Open(const std::string& text)
	{
		doc = NewDoc(text);
		layout.Target(view, lh, fh, doc);
	}

	float Width(const std::string& display) { return view->StringWidth(display.c_str()); }

	BApplication* app = NULL;
	BFont font;
	float lh = 0, fh = 0;
	BView* view = NULL;
	Buff* doc = NULL;
	ViewBase layout{NULL};
};

TEST_F(ViewBaseTest, MassageTxtExpandsTabsAndDropsControlBytes)
{
	struct Case {
		const char* name;
		std::string source;
		std::string display;
	} cases[] = {
	    {"plain", "int x;", "int x;"},
	    {"tab at the start", "\tx", "    x"},
	    {"tab after three characters", "abc\tx", "abc    x"},
	    {"carriage return and line feed", "ab\r\n", "ab"},
	    {"other control bytes", std::string("a\x01\x1f") + '\0' + "b", "ab"},
	    {"UTF-8 kept whole", "\xc3\xa9t\xc3\xa9", "\xc3\xa9t\xc3\xa9"},
	    {"empty", "", ""},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		char dest[64];
		long n = ViewBase::MassageTxt(c.source.data(), (long)c.source.size(), dest);
		EXPECT_EQ(std::string(dest, n), c.display);
	}
}

// Text: line 1 "abc", line 2 tab x, line 3 "abc" tab y, line 4 "ab" CR,
// line 5 "cd".
TEST_F(ViewBaseTest, LocateGivesTheTopLeftOfACharacter)
{
	Open("abc\n\tx\nabc\ty\nab\rcd");
	struct Case {
		const char* name;
		long pos;
		std::string before; // display text before it on its line
		int line;           // 1-based
	} cases[] = {
	    {"first character", 1, "", 1},
	    {"after two characters", 3, "ab", 1},
	    {"line end", 4, "abc", 1},
	    {"start of the next line", 5, "", 2},
	    {"after a leading tab", 6, "    ", 2},
	    {"tab after three characters", 12, "abc    ", 3},
	    {"before a carriage return", 16, "ab", 4},
	    {"after a carriage return", 17, "", 5},
	    {"end of the text", 19, "cd", 5},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		float x, y;
		layout.Locate(c.pos, x, y);
		EXPECT_FLOAT_EQ(x, 4 + Width(c.before));
		EXPECT_FLOAT_EQ(y, (c.line - 1) * lh);
	}
	float x, y;
	layout.Locate(0, x, y);
	EXPECT_EQ(x, 4);
	EXPECT_EQ(y, -lh);
}

TEST_F(ViewBaseTest, Locate2CountsDisplayColumnsAndLines)
{
	Open("abc\n\tx\n\xc3\xa9z\nab\rcd");
	struct Case {
		const char* name;
		long pos;
		int32 column, line;
	} cases[] = {
	    {"first character", 1, 0, 0},  {"line end", 4, 3, 0},
	    {"first of line 2", 5, 0, 1},  {"after a tab", 6, 4, 1},
	    {"after tab and x", 7, 5, 1},  {"after a two-byte character", 10, 1, 2},
	    {"before the CR", 14, 2, 3},   {"after the CR", 15, 0, 4},
	    {"end of the text", 17, 2, 4},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		int32 column = -7, line = -7;
		layout.Locate2(column, line, c.pos);
		EXPECT_EQ(column, c.column);
		EXPECT_EQ(line, c.line);
	}
}

// Only 250 bytes before a position are measured and 200 painted.
TEST_F(ViewBaseTest, LongLinesAreMeasuredUpToTheirLimits)
{
	std::string line(300, 'm');
	Open(line + "\nnext");
	float x, y;
	layout.Locate(1 + 260, x, y);
	EXPECT_FLOAT_EQ(x, 4 + Width(std::string(250, 'm')));
	EXPECT_GT(x, 4 + Width(std::string(200, 'm')));
	EXPECT_EQ(y, 0);
	layout.Locate(1 + 100, x, y);
	EXPECT_FLOAT_EQ(x, 4 + Width(std::string(100, 'm')));

	int32 column, row;
	layout.Locate2(column, row, 1 + 260);
	EXPECT_EQ(column, 199); // the line marker's byte and 199 more
	EXPECT_EQ(row, 0);
}

TEST_F(ViewBaseTest, PlaceRoundsToTheNearestCharacterEdge)
{
	Open("abcdef\n\tx\nlast");
	float w = Width("a");
	struct Case {
		const char* name;
		float x, y;
		long pos;
	} cases[] = {
	    {"left of the middle of c", 4 + 2 * w + w * 0.3f, 5, 3},
	    {"right of the middle of c", 4 + 2 * w + w * 0.7f, 5, 4},
	    {"left margin of the first line", 1, lh - 2, 1},
	    {"left margin of the second line", 2, lh + 3, 8},
	    {"on the first character's left edge", 4, 2 * lh + 3, 11},
	    {"right of the line end", 500, 3, 7},
	    {"inside a tab, near its start", 4 + 1.5f * w, lh + 3, 8},
	    {"inside a tab, near its end", 4 + 3.5f * w, lh + 3, 9},
	    {"above the first line", 30, -3, 0},
	    {"far above", 30, -200, 0},
	    {"below the last line", 30, 10 * lh, 15},
	    {"last line, right of its end", 300, 2 * lh + 2, 15},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		EXPECT_EQ(layout.Place(c.x, c.y), c.pos);
	}
}

TEST_F(ViewBaseTest, PlaceAndLocateAgreeOnEveryPosition)
{
	Open("int main()\n{\n\treturn 0;\n}\n\n// done\r\nx");
	long size = doc->Size();
	for (long p = 1; p < size - 1; p++) {
		SCOPED_TRACE("position " + std::to_string(p));
		float x, y;
		layout.Locate(p, x, y);
		EXPECT_EQ(layout.Place(x + 0.25f, y + lh / 2), p);
	}
}

// A point anywhere over a multi-byte character hits one of its edges, never
// a byte inside it.
TEST_F(ViewBaseTest, PlaceNeverSplitsACharacter)
{
	// Line 1: a, two-byte e acute, b; line 2: x, three-byte euro sign, y.
	Open("a\xc3\xa9"
	     "b\nx\xe2\x82\xac"
	     "y");
	struct Case {
		const char* name;
		long start, next; // the character's first byte and the one after it
		float y;
	} cases[] = {
	    {"two-byte character", 2, 4, 3},
	    {"three-byte character", 7, 10, lh + 3},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		float left, right, y;
		layout.Locate(c.start, left, y);
		layout.Locate(c.next, right, y);
		ASSERT_GT(right, left);
		for (float x = left + 0.25f; x < right; x += 0.5f) {
			SCOPED_TRACE("x " + std::to_string(x));
			long pos = layout.Place(x, c.y);
			EXPECT_EQ(pos, x * 2 <= left + right ? c.start : c.next);
		}
	}
}

// Paints a document into a surface and reads its pixels.
class PaintTest : public ViewBaseTest {
protected:
	void SetUp() override
	{
		ViewBaseTest::SetUp();
		surface = new SMap(B_RGB32, 400, 200);
		ASSERT_TRUE(surface->Lock());
		surface->view->SetFont(&font);
	}

	void TearDown() override
	{
		surface->Unlock();
		delete surface;
		ViewBaseTest::TearDown();
	}

	void Paint(const std::string& text, long selectFrom = -1, long selectTo = -1)
	{
		Open(text);
		if (selectFrom >= 0) {
			doc->MoveTo(SELECTION_START, selectFrom);
			doc->MoveTo(SELECTION_END, selectTo);
		}
		layout.Target(surface->view, lh, fh, doc);
		layout.Draw(surface->Bounds(), 0, 0);
		surface->view->Sync();
	}

	rgb_color Pixel(float x, float y) { return kit::test::PixelAt(surface, (int32)x, (int32)y); }

	bool IsColour(rgb_color pixel, int index)
	{
		rgb_color want = schemetab[index];
		return pixel.red == want.red && pixel.green == want.green && pixel.blue == want.blue;
	}

	// Top row of line k's band, clear of glyphs.
	float BandTop(int k) { return (k - 1) * lh; }
	// A row of line k's band below the part that the band above it covers
	// (selection bands are fh high, lines lh apart), still above the glyphs.
	float BandRow(int k) { return (k - 1) * lh + (fh > lh ? fh - lh : 0) + 1; }

	SMap* surface = NULL;
};

TEST_F(PaintTest, WithoutASelectionEverythingIsBackground)
{
	Paint("one\ntwo\nthree");
	for (int k = 1; k <= 5; k++)
		for (float x : {0.f, 2.f, 200.f, 399.f})
			EXPECT_TRUE(IsColour(Pixel(x, BandTop(k)), SCHEME_BACKGROUND)) << k << " " << x;
	// And the text is there.
	bool ink = false;
	for (float x = 4; x < 4 + Width("three"); x++)
		for (float y = 2 * lh + 2; y < 3 * lh; y++)
			ink |= !IsColour(Pixel(x, y), SCHEME_BACKGROUND);
	EXPECT_TRUE(ink);
}

TEST_F(PaintTest, SelectionInOneLineLiesBetweenItsEdges)
{
	Paint("abcdefgh\nnext", 3, 6);
	float x1, y1, x2, y2;
	layout.Locate(3, x1, y1);
	layout.Locate(6, x2, y2);
	float top = BandTop(1);
	EXPECT_TRUE(IsColour(Pixel(x1 - 1, top), SCHEME_BACKGROUND));
	EXPECT_TRUE(IsColour(Pixel(x1, top), SCHEME_SELECTION));
	EXPECT_TRUE(IsColour(Pixel((x1 + x2) / 2, top), SCHEME_SELECTION));
	EXPECT_TRUE(IsColour(Pixel(x2, top), SCHEME_SELECTION));
	EXPECT_TRUE(IsColour(Pixel(x2 + 1, top), SCHEME_BACKGROUND));
	EXPECT_TRUE(IsColour(Pixel(300, top), SCHEME_BACKGROUND));
	EXPECT_TRUE(IsColour(Pixel(x1 + 1, BandTop(2) + fh + 1), SCHEME_BACKGROUND));
}

// From the middle of line 3 to the middle of line 6.
TEST_F(PaintTest, SelectionAcrossLinesCoversTheLinesBetween)
{
	std::string text = "l1\nl2\nline3\nl4\nl5\nline6\nl7\nl8";
	long from = text.find("line3") + 1 + 2, to = text.find("line6") + 1 + 2;
	Paint(text, from, to);
	float x1, y1, x2, y2;
	layout.Locate(from, x1, y1);
	layout.Locate(to, x2, y2);
	struct Case {
		const char* name;
		float x;
		int line;
		bool selected;
	} cases[] = {
	    {"line 2", 300, 2, false},           {"line 3 before", x1 - 1, 3, false},
	    {"line 3 from", x1, 3, true},        {"line 3 far right", 399, 3, true},
	    {"line 4 left edge", 0, 4, true},    {"line 4 far right", 399, 4, true},
	    {"line 5 left edge", 0, 5, true},    {"line 6 left edge", 0, 6, true},
	    {"line 6 up to", x2, 6, true},       {"line 6 after", x2 + 1, 6, false},
	    {"line 6 far right", 399, 6, false}, {"line 7", 0, 7, false},
	    {"line 7 far right", 399, 7, false},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		rgb_color pixel = Pixel(c.x, BandRow(c.line));
		EXPECT_TRUE(IsColour(pixel, c.selected ? SCHEME_SELECTION : SCHEME_BACKGROUND))
		    << (int)pixel.red << "," << (int)pixel.green << "," << (int)pixel.blue;
	}
}

TEST_F(PaintTest, OffsetsShiftTheDocumentInTheTarget)
{
	Open("aaaa\nbbbb\ncccc\ndddd");
	doc->MoveTo(SELECTION_START, 11);
	doc->MoveTo(SELECTION_END, 16);
	layout.Target(surface->view, lh, fh, doc);
	// The target's top-left shows the document point (0, 2 lh): line 3 comes first.
	layout.Draw(surface->Bounds(), 0, 2 * lh);
	surface->view->Sync();
	// Line 3 from its first character, line 4 only up to its start.
	EXPECT_TRUE(IsColour(Pixel(1, 0), SCHEME_BACKGROUND));
	EXPECT_TRUE(IsColour(Pixel(300, 0), SCHEME_SELECTION));
	EXPECT_TRUE(IsColour(Pixel(1, BandRow(2)), SCHEME_SELECTION));
	EXPECT_TRUE(IsColour(Pixel(300, BandRow(2)), SCHEME_BACKGROUND));
}

} // namespace

namespace {

// Small keyword tables, set up before any test scans a line.
class KeywordTables : public ::testing::Environment {
public:
	void SetUp() override
	{
		static char cpp[] = "int\nreturn\nvoid\n";
		static char be[] = "BView\nprintf\n";
		static char constants[] = "B_OK\nB_FOLLOW_ALL\n";
		char* const texts[3] = {cpp, be, constants};
		const size_t sizes[3] = {sizeof(cpp) - 1, sizeof(be) - 1, sizeof(constants) - 1};
		InitHashTableFrom(texts, sizes);
	}
};

const ::testing::Environment* const kKeywordTables =
    ::testing::AddGlobalTestEnvironment(new KeywordTables);

class ColourTest : public PaintTest {
protected:
	// The pixel of the run [from, to) that is farthest from the background:
	// a pixel of full ink.
	rgb_color Ink(long from, long to)
	{
		float x1, y, x2, y2;
		layout.Locate(from, x1, y);
		layout.Locate(to, x2, y2);
		rgb_color best = schemetab[SCHEME_BACKGROUND];
		int bestDistance = -1;
		for (float x = x1; x < x2; x++) {
			// The lower half of the band, clear of the descenders above.
			for (float row = y + lh / 2; row <= y + lh; row++) {
				rgb_color p = Pixel(x, row);
				int distance = (255 - p.red) + (255 - p.green) + (255 - p.blue);
				if (distance > bestDistance) {
					bestDistance = distance;
					best = p;
				}
			}
		}
		return best;
	}
};

TEST_F(ColourTest, RunsAreDrawnInTheirSchemeColoursWhereLocatePutsThem)
{
	font.SetSize(24);
	view->SetFont(&font);
	surface->view->SetFont(&font);
	editortest::Metrics(font, &lh, &fh);
	std::string text = "int x;\nBView v;\nB_OK\n// note\nprintf(\"s\");";
	Paint(text);
	struct Case {
		const char* word;
		int colour;
	} cases[] = {
	    {"int", 3}, {"BView", 4}, {"B_OK", 5}, {"// note", 2}, {"\"s\"", 1}, {"x", 0}, {"v", 0},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.word);
		long from = (long)text.find(c.word) + 1;
		rgb_color ink = Ink(from, from + (long)strlen(c.word));
		rgb_color want = schemetab[c.colour];
		SCOPED_TRACE("ink " + std::to_string(ink.red) + "," + std::to_string(ink.green) + "," +
		             std::to_string(ink.blue));
		// Antialiasing only ever lightens towards the background.
		EXPECT_NEAR(ink.red, want.red, 12)
		    << (int)ink.red << "," << (int)ink.green << "," << (int)ink.blue;
		EXPECT_NEAR(ink.green, want.green, 12);
		EXPECT_NEAR(ink.blue, want.blue, 12);
	}
	// Nothing is drawn left of the margin or right of a line's text.
	float x, y;
	layout.Locate(text.find(";") + 2, x, y);
	for (float row = 0; row < lh; row++) {
		EXPECT_TRUE(IsColour(Pixel(0, row), SCHEME_BACKGROUND));
		EXPECT_TRUE(IsColour(Pixel(x + 2, row), SCHEME_BACKGROUND));
	}
}

} // namespace

namespace {

// A click anywhere over a line lands on the nearest character edge of that
// line: on every pixel row of the line, after characters of every UTF-8
// width, and at the end of the text below the last line.
TEST_F(ViewBaseTest, PlaceHitsTheCharacterUnderThePoint)
{
	const char* texts[] = {
	    "ab\xe2\x82\xac"
	    "cd\xf0\x9f\x98\x80"
	    "ef\xc3\xa9gh\n\tx\xe2\x82\xac\xe2\x82\xac"
	    "y\r\nlast",
	    "one\ntwo\n",
	};
	for (const char* text : texts) {
		SCOPED_TRACE(text);
		Open(text);
		long end = doc->Size() - 1;
		std::vector<long> edges;
		for (long p = 1; p <= end; p++) {
			char c;
			doc->Fetch(&c, 1, p);
			if ((uint8(c) & 0xC0) != 0x80)
				edges.push_back(p);
		}
		for (size_t i = 0; i < edges.size(); i++) {
			long p = edges[i];
			float x, y;
			layout.Locate(p, x, y);
			for (float row : {0.0f, 1.0f, lh / 2, lh - 0.5f}) {
				SCOPED_TRACE("position " + std::to_string(p) + ", row " + std::to_string(row));
				EXPECT_EQ(layout.Place(x + 0.25f, y + row), p);
				if (i + 1 < edges.size()) {
					float nx, ny;
					layout.Locate(edges[i + 1], nx, ny);
					if (ny == y && nx > x) {
						EXPECT_EQ(layout.Place(x + (nx - x) * 0.3f, y + row), p);
						EXPECT_EQ(layout.Place(x + (nx - x) * 0.7f, y + row), edges[i + 1]);
					}
				}
			}
		}
		float x, y;
		layout.Locate(end, x, y);
		for (float below : {y + lh, y + lh + 1, y + 5 * lh}) {
			for (float bx : {0.0f, 20.0f, 3000.0f}) {
				SCOPED_TRACE("below the last line at " + std::to_string(bx));
				EXPECT_EQ(layout.Place(bx, below), end);
			}
		}
	}
}

} // namespace
