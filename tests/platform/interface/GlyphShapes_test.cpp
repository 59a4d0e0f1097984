// Glyph outlines and ink boxes of fonts: shapes of letters, the boxes of
// glyphs alone, placed in a string and of whole strings, matched against
// the ink that drawing the text leaves; edges and escapements.
#include <Font.h>
#include <Shape.h>

#include "WindowFixture.h"

#include <string>
#include <vector>

namespace {

// Counts the contours of a shape and how many of them are closed.
class Contours : public BShapeIterator {
public:
	// Each contour begins with one move, so counting moves counts contours.
	status_t IterateMoveTo(BPoint*) override
	{
		count++;
		return B_OK;
	}
	status_t IterateLineTo(int32 lineCount, BPoint*) override
	{
		// One call can carry several segments, so the number passed in is added rather than one
		// per call.
		segments += lineCount;
		return B_OK;
	}
	status_t IterateBezierTo(int32 bezierCount, BPoint*) override
	{
		segments += bezierCount;
		return B_OK;
	}
	status_t IterateClose() override
	{
		closed++;
		return B_OK;
	}

	// The counters are never reset, so a fresh object is needed for each shape.
	int32 count = 0;
	int32 closed = 0;
	int32 segments = 0;
};

BFont SizedFont(float size)
{
	BFont font(be_plain_font);
	font.SetSize(size);
	return font;
}

TEST(GlyphShapes, LettersHaveOutlinesInsideTheFontHeight)
{
	BFont font = SizedFont(40);
	font_height height;
	font.GetHeight(&height);
	struct Letter {
		const char* text;
		int32 contours;
	};
	// The counts follow the letter forms: "O" has an outer and an inner edge, "B" an outline with
	// two holes, and "i" a stem and a dot.
	const std::vector<Letter> letters = {{"I", 1}, {"O", 2}, {"B", 3}, {"i", 2}};
	for (const Letter& letter : letters) {
		SCOPED_TRACE(letter.text);
		BShape shape;
		// The font fills shapes through an array of pointers with one entry per character, and the
		// caller owns the shapes.
		BShape* shapes[1] = {&shape};
		font.GetGlyphShapes(letter.text, 1, shapes);
		BRect bounds = shape.Bounds();
		ASSERT_TRUE(bounds.IsValid());
		EXPECT_GT(bounds.Width(), 1);
		EXPECT_GT(bounds.Height(), 10);
		EXPECT_GE(bounds.top, -height.ascent) << "above the baseline, y going down";
		EXPECT_LE(bounds.bottom, height.descent);
		EXPECT_LT(bounds.top, -20) << "a capital or tall letter at size 40";
		EXPECT_GE(bounds.left, -1);
		EXPECT_LE(bounds.right, font.StringWidth(letter.text) + 1);
		Contours contours;
		ASSERT_EQ(contours.Iterate(&shape), B_OK);
		EXPECT_EQ(contours.count, letter.contours);
		EXPECT_EQ(contours.closed, letter.contours);
		// A closed contour of straight lines needs three segments to enclose an area, which sets
		// the lower bound: 9 for the "B".
		EXPECT_GE(contours.segments, 3 * letter.contours);
	}
}

TEST(GlyphShapes, SeveralCharactersScaleWithTheSizeAndSpacesAreEmpty)
{
	BFont small = SizedFont(20), large = SizedFont(40);
	BShape s[3], l[3];
	BShape* smallShapes[3] = {&s[0], &s[1], &s[2]};
	BShape* largeShapes[3] = {&l[0], nullptr, &l[2]};
	// The count is 3 characters, though the last one takes two bytes in UTF-8.
	small.GetGlyphShapes("O Ä", 3, smallShapes);
	large.GetGlyphShapes("O Ä", 3, largeShapes);
	EXPECT_FALSE(s[1].Bounds().IsValid()) << "a space has no outline";
	EXPECT_FALSE(l[1].Bounds().IsValid()) << "null entries are skipped";
	for (int i : {0, 2}) {
		ASSERT_TRUE(s[i].Bounds().IsValid());
		ASSERT_TRUE(l[i].Bounds().IsValid());
		// Hinting fits each size to the pixel grid on its own.
		EXPECT_NEAR(l[i].Bounds().Height(), 2 * s[i].Bounds().Height(), 4) << i;
		EXPECT_NEAR(l[i].Bounds().Width(), 2 * s[i].Bounds().Width(), 4) << i;
	}
	// The y axis points down, so the higher letter has the smaller, more negative top.
	EXPECT_LT(s[2].Bounds().top, s[0].Bounds().top) << "the umlaut stands above the O";
}

TEST(GlyphShapes, BoxesOfGlyphsAgreeWithTheirOutlinesAndTheirPlacesInTheString)
{
	BFont font = SizedFont(30);
	const char* text = "IO W";
	BRect glyphs[4], placed[4];
	font.GetBoundingBoxesAsGlyphs(text, 4, B_SCREEN_METRIC, glyphs);
	font.GetBoundingBoxesAsString(text, 4, B_SCREEN_METRIC, NULL, placed);
	EXPECT_FALSE(glyphs[2].IsValid()) << "a space has no ink";
	EXPECT_FALSE(placed[2].IsValid());
	float escapements[4];
	font.GetEscapements(text, 4, escapements);
	float pen = 0;
	for (int32 i = 0; i < 4; i++) {
		SCOPED_TRACE(i);
		// The space at index 2 has no box to compare, but its escapement below must still move the
		// pen, or the "W" would be expected too far left.
		if (i != 2) {
			BShape shape;
			BShape* shapes[1] = {&shape};
			// Stepping by i works because each character of this text is a single byte.
			font.GetGlyphShapes(text + i, 1, shapes);
			BRect outline = shape.Bounds();
			EXPECT_NEAR(glyphs[i].left, outline.left, 1.0);
			EXPECT_NEAR(glyphs[i].right, outline.right, 1.0);
			EXPECT_NEAR(glyphs[i].top, outline.top, 1.0);
			EXPECT_NEAR(glyphs[i].bottom, outline.bottom, 1.0);
			// A placed box is the glyph's own box moved right by the pen. The baseline does not
			// change, so the top stays the same.
			EXPECT_FLOAT_EQ(placed[i].left, glyphs[i].left + pen);
			EXPECT_FLOAT_EQ(placed[i].top, glyphs[i].top);
		}
		pen += escapements[i] * font.Size();
	}
	EXPECT_FLOAT_EQ(pen, font.StringWidth(text));

	// A delta widens the places as it widens the drawing.
	escapement_delta delta = {2, 10};
	BRect wide[4];
	font.GetBoundingBoxesAsString(text, 4, B_SCREEN_METRIC, &delta, wide);
	EXPECT_FLOAT_EQ(wide[1].left, placed[1].left + 2);
	// The delta adds 2 after a visible character and 10 after a space. Before the "W" come "I",
	// "O" and the space, which makes 2 + 2 + 10 = 14.
	EXPECT_FLOAT_EQ(wide[3].left, placed[3].left + 2 + 2 + 10);

	const char* strings[2] = {"IO W", ""};
	BRect whole[2];
	font.GetBoundingBoxesForStrings(strings, 2, B_SCREEN_METRIC, NULL, whole);
	// The box of the whole string is the union of the placed boxes. Index 2 is left out because
	// the space's box is invalid.
	EXPECT_EQ(whole[0], placed[0] | placed[1] | placed[3]);
	EXPECT_FALSE(whole[1].IsValid());
}

TEST(GlyphShapes, EdgesLieInsideTheAdvanceOfUprightLetters)
{
	BFont font = SizedFont(36);
	edge_info edges[3];
	float escapements[3];
	font.GetEdges("lIH", 3, edges);
	font.GetEscapements("lIH", 3, escapements);
	for (int32 i = 0; i < 3; i++) {
		SCOPED_TRACE(i);
		// Edges use the same size-relative units as escapements. The left edge is measured from
		// the origin and the right one from the advance, so with an escapement of 0.6 they must
		// lie in 0 to 0.3 and -0.3 to 0.
		EXPECT_GT(edges[i].left, 0) << "ink starts right of the origin";
		EXPECT_LT(edges[i].left, escapements[i] / 2);
		EXPECT_LT(edges[i].right, 0) << "ink ends before the next character";
		EXPECT_GT(edges[i].right, -escapements[i] / 2);
	}
	edge_info space;
	font.GetEdges(" ", 1, &space);
	EXPECT_EQ(space.left, 0);
	EXPECT_EQ(space.right, 0);
	bool has[2];
	font.GetHasGlyphs("A\xf4\x8f\xbf\xbd", 2, has);
	EXPECT_TRUE(has[0]);
	EXPECT_FALSE(has[1]) << "U+10FFFD is in no font here";
}

class GlyphInkTest : public CanvasFixture {
protected:
	// The box of the pixels that are not white.
	BRect Ink()
	{
		// A default BRect is invalid, so a window without ink returns an invalid box that callers
		// can test for.
		BRect ink;
		BRect bounds = window->Bounds();
		for (int32 y = 0; y <= bounds.bottom; y++) {
			for (int32 x = 0; x <= bounds.right; x++) {
				rgb_color pixel = Pixel(x, y);
				// Faint antialiased pixels count as white: a grey of 210 is skipped, one of 180 is
				// ink. This is part of why the comparison needs a tolerance.
				if (pixel.red > 200 && pixel.green > 200 && pixel.blue > 200)
					continue;
				// The first ink pixel replaces the invalid box, and later ones extend it.
				ink = ink.IsValid() ? ink | BRect(x, y, x, y) : BRect(x, y, x, y);
			}
		}
		return ink;
	}
};

TEST_F(GlyphInkTest, BoundingBoxesMatchTheDrawnInk)
{
	const std::vector<std::string> texts = {"IO", "Wg", "O", "fly"};
	for (const std::string& text : texts) {
		SCOPED_TRACE(text);
		BFont font = SizedFont(32);
		BPoint baseline(30, 70);
		Locked([&] {
			// White is painted first to remove the text of the previous round, since the window is
			// shared by the whole loop.
			view->SetHighColor(255, 255, 255);
			view->FillRect(view->Bounds());
			view->SetHighColor(0, 0, 0);
			view->SetFont(&font);
			view->DrawString(text.c_str(), baseline);
			// The pixels are read back below, so the drawing has to be finished before the lock is
			// released.
			view->Sync();
		});
		const char* strings[1] = {text.c_str()};
		BRect box;
		font.GetBoundingBoxesForStrings(strings, 1, B_SCREEN_METRIC, NULL, &box);
		ASSERT_TRUE(box.IsValid());
		// The font gives the box relative to the pen origin, so it is moved to where the text was
		// drawn.
		box.OffsetBy(baseline);
		BRect ink = Ink();
		ASSERT_TRUE(ink.IsValid());
		// The ink's pixels cover the box, give or take the antialiased edge.
		EXPECT_NEAR(ink.left, box.left, 1.5);
		// Ink names the last covered pixel, while the box names an outer edge: ink up to pixel 49
		// ends at coordinate 50.
		EXPECT_NEAR(ink.right + 1, box.right, 1.5);
		EXPECT_NEAR(ink.top, box.top, 1.5);
		EXPECT_NEAR(ink.bottom + 1, box.bottom, 1.5);
	}
}

} // namespace
