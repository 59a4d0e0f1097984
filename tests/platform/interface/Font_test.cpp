/*
 * Checks how BFont picks a family and style, measures text, compares, clamps its attributes and
 * truncates strings, and how the installed families are listed. Measured widths are held against
 * two references: cairo's own result for the scaled font that FontCache returns, and sums of other
 * BFont results. The expected names need the DejaVu families to be installed. Tests that change a
 * font do so on a local BFont, so the shared system fonts stay as they are for the next test.
 */
#include <Font.h>
#include <String.h>

#include <gtest/gtest.h>

#include <cairo.h>

#include <cstring>
#include <string>

#include "platform/interface/FontCache.h"

namespace {

// Returning a std::string copies the name out of the local buffer, and lets EXPECT_EQ compare
// characters rather than pointers.
std::string FamilyOf(const BFont& font)
{
	font_family family;
	font_style style;
	font.GetFamilyAndStyle(&family, &style);
	return family;
}

std::string StyleOf(const BFont& font)
{
	font_family family;
	font_style style;
	font.GetFamilyAndStyle(&family, &style);
	return style;
}

// What cairo itself measures for the text with the font's scaled font.
double CairoAdvance(const BFont& font, const char* text)
{
	// Nothing is drawn here. The tiny surface exists because cairo measures text through a
	// context, and the size of the surface has no effect on the advance.
	cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 4, 4);
	cairo_t* cr = cairo_create(surface);
	cairo_set_scaled_font(cr, kit::FontCache::ScaledFont(font));
	cairo_text_extents_t extents;
	cairo_text_extents(cr, text, &extents);
	cairo_destroy(cr);
	cairo_surface_destroy(surface);
	// The advance counts blanks as well, while the width field covers just the ink and would be
	// zero for the text of a single space.
	return extents.x_advance;
}

TEST(FontTest, SystemFonts)
{
	EXPECT_EQ("DejaVu Sans", FamilyOf(*be_plain_font));
	EXPECT_EQ("DejaVu Sans", FamilyOf(*be_bold_font));
	EXPECT_EQ("DejaVu Sans Mono", FamilyOf(*be_fixed_font));
	EXPECT_EQ(12.0f, be_plain_font->Size());
	EXPECT_EQ(12.0f, be_bold_font->Size());
	EXPECT_EQ(12.0f, be_fixed_font->Size());
	EXPECT_TRUE(be_bold_font->Face() & B_BOLD_FACE);
	EXPECT_FALSE(be_plain_font->Face() & B_BOLD_FACE);
	EXPECT_TRUE(be_fixed_font->IsFixed());
	EXPECT_FALSE(be_plain_font->IsFixed());
	EXPECT_TRUE(BFont() == *be_plain_font);
}

TEST(FontTest, WidthsMatchCairo)
{
	// The third text mixes characters of one, two and three UTF-8 bytes, so a measurement that
	// went byte by byte would not agree with cairo.
	const char* texts[] = {"Hello, world", "iiiiWWWW", "a\xc3\xa4\xe2\x82\xac z", " ",
	                       "int main(int argc, char** argv) { return 0; }"};
	const BFont* fonts[] = {be_plain_font, be_bold_font, be_fixed_font};
	for (const BFont* font : fonts) {
		for (const char* text : texts) {
			EXPECT_FLOAT_EQ((float)CairoAdvance(*font, text), font->StringWidth(text))
			    << FamilyOf(*font) << " '" << text << "'";
		}
	}
}

TEST(FontTest, WidthsAddUpAndRespectLength)
{
	BFont font(be_plain_font);
	const char* text = "Some text \xc3\xa4 more";
	float whole = font.StringWidth(text);
	EXPECT_GT(whole, 0.0f);
	// The parts add up to the whole because the advances are simply summed: nothing may depend on
	// the characters to either side of the split.
	EXPECT_FLOAT_EQ(whole, font.StringWidth("Some text ") + font.StringWidth("\xc3\xa4 more"));
	// The length counts bytes, not characters: 4 covers "Some", and 0 gives no width although the
	// text is not empty.
	EXPECT_FLOAT_EQ(font.StringWidth("Some"), font.StringWidth(text, 4));
	EXPECT_EQ(0.0f, font.StringWidth(text, 0));
	EXPECT_EQ(0.0f, font.StringWidth(nullptr));
	// A character cut in half measures as a replacement, never past the length.
	EXPECT_GT(font.StringWidth("\xc3", 1), 0.0f);

	font.SetSize(24);
	// Doubling the size from 12 to 24 need not double each advance exactly. For a whole of 100,
	// results from 185 to 215 pass.
	EXPECT_NEAR(whole * 2, font.StringWidth(text), whole * 0.15f);

	float widths[2];
	const char* strings[] = {"ab", "abc"};
	const int32 lengths[] = {2, 3};
	font.GetStringWidths(strings, lengths, 2, widths);
	EXPECT_FLOAT_EQ(font.StringWidth("ab"), widths[0]);
	EXPECT_FLOAT_EQ(font.StringWidth("abc"), widths[1]);
}

TEST(FontTest, MonospaceWidthsAreEqual)
{
	BFont font(be_fixed_font);
	float i = font.StringWidth("i"), w = font.StringWidth("W"), dot = font.StringWidth(".");
	EXPECT_GT(i, 0.0f);
	EXPECT_EQ(i, w);
	EXPECT_EQ(i, dot);
	// This comparison has no float tolerance, so ten different digits must advance by exactly ten
	// times the width of one letter.
	EXPECT_EQ(10 * i, font.StringWidth("0123456789"));
}

TEST(FontTest, Height)
{
	font_height height;
	be_plain_font->GetHeight(&height);
	EXPECT_GT(height.ascent, 0.0f);
	EXPECT_GT(height.descent, 0.0f);
	EXPECT_GE(height.leading, 0.0f);
	EXPECT_GT(height.ascent, height.descent);
	// At size 12 the limit is 19.2, which catches metrics that are not scaled to the font size.
	EXPECT_LT(height.ascent + height.descent, 12.0f * 1.6f);

	BFont big(be_plain_font);
	big.SetSize(36);
	font_height bigHeight;
	big.GetHeight(&bigHeight);
	EXPECT_NEAR(3 * (height.ascent + height.descent), bigHeight.ascent + bigHeight.descent, 4);
}

TEST(FontTest, EqualityCoversEveryAttribute)
{
	BFont base(be_plain_font);
	// Lambdas without captures convert to plain function pointers. Each one changes a single
	// attribute to a value that differs from the plain font's, so an attribute left out of the
	// comparison makes its own entry fail.
	void (*changes[])(BFont&) = {
	    [](BFont& f) { f.SetSize(13); },
	    [](BFont& f) { f.SetShear(60); },
	    [](BFont& f) { f.SetRotation(90); },
	    [](BFont& f) { f.SetSpacing(B_FIXED_SPACING); },
	    [](BFont& f) { f.SetEncoding(B_ISO_8859_1); },
	    [](BFont& f) { f.SetFace(B_BOLD_FACE); },
	    [](BFont& f) { f.SetFlags(B_DISABLE_ANTIALIASING); },
	    [](BFont& f) { f.SetFamilyAndStyle("DejaVu Serif", NULL); },
	};
	for (auto change : changes) {
		BFont changed(base);
		EXPECT_TRUE(changed == base);
		change(changed);
		EXPECT_TRUE(changed != base);
		// Assignment is checked on an already constructed font, separately from the copy
		// constructor used for changed above.
		BFont copy;
		copy = changed;
		EXPECT_TRUE(copy == changed);
	}
}

TEST(FontTest, FamiliesAndStyles)
{
	int32 count = count_font_families();
	ASSERT_GT(count, 0);
	bool found = false;
	for (int32 i = 0; i < count; i++) {
		font_family family;
		ASSERT_EQ(B_OK, get_font_family(i, &family));
		found = found || strcmp(family, "DejaVu Sans") == 0;
	}
	EXPECT_TRUE(found);
	font_family missing;
	// Valid indexes run from 0 to count - 1, so count itself is the first one that must be
	// refused.
	EXPECT_NE(B_OK, get_font_family(count, &missing));

	font_family family = "DejaVu Sans";
	int32 styles = count_font_styles(family);
	ASSERT_GE(styles, 2);
	bool bold = false;
	for (int32 i = 0; i < styles; i++) {
		font_style style;
		uint16 face = 0;
		ASSERT_EQ(B_OK, get_font_style(family, i, &style, &face));
		if (strcmp(style, "Bold") == 0) {
			bold = true;
			EXPECT_TRUE(face & B_BOLD_FACE);
			EXPECT_FALSE(face & B_ITALIC_FACE);
		}
	}
	EXPECT_TRUE(bold);

	font_family mono = "DejaVu Sans Mono";
	uint32 flags = 0;
	for (int32 i = 0; i < count; i++) {
		font_family name;
		get_font_family(i, &name, &flags);
		// Each call overwrites flags, so leaving the loop at the match is what makes the check
		// below speak of the monospaced family.
		if (strcmp(name, mono) == 0)
			break;
	}
	EXPECT_TRUE(flags & B_IS_FIXED);
}

TEST(FontTest, SetFamilyAndStyleAndFace)
{
	BFont font;
	ASSERT_EQ(B_OK, font.SetFamilyAndStyle("DejaVu Sans Mono", "Bold"));
	EXPECT_EQ("DejaVu Sans Mono", FamilyOf(font));
	EXPECT_EQ("Bold", StyleOf(font));
	EXPECT_TRUE(font.Face() & B_BOLD_FACE);

	// The face is matched to a style of the family, and the slanted style of DejaVu Sans is called
	// "Oblique", not "Italic".
	ASSERT_EQ(B_OK, font.SetFamilyAndFace("DejaVu Sans", B_ITALIC_FACE));
	EXPECT_EQ("DejaVu Sans", FamilyOf(font));
	EXPECT_EQ("Oblique", StyleOf(font));

	// Changing the face keeps the family and looks up the style anew; the regular face leads to
	// "Book".
	font.SetFace(B_BOLD_FACE);
	EXPECT_EQ("Bold", StyleOf(font));
	font.SetFace(B_REGULAR_FACE);
	EXPECT_EQ("Book", StyleOf(font));

	BFont again;
	again.SetFamilyAndStyle(font.FamilyAndStyle());
	EXPECT_EQ(font.FamilyAndStyle(), again.FamilyAndStyle());
	EXPECT_EQ("DejaVu Sans", FamilyOf(again));
}

TEST(FontTest, UnknownFamilyIsKeptByName)
{
	BFont font;
	// Setting a family that is not installed still succeeds. The font keeps the requested names
	// and the bold face, and text still measures wider than zero.
	ASSERT_EQ(B_OK, font.SetFamilyAndStyle("Courier", "Bold"));
	EXPECT_EQ("Courier", FamilyOf(font));
	EXPECT_EQ("Bold", StyleOf(font));
	EXPECT_TRUE(font.Face() & B_BOLD_FACE);
	EXPECT_GT(font.StringWidth("abc"), 0.0f);
	for (int32 i = 0; i < count_font_families(); i++) {
		font_family name;
		get_font_family(i, &name);
		EXPECT_STRNE("Courier", name) << "only installed families are listed";
	}
}

TEST(FontTest, SizeShearAndRotationLimits)
{
	BFont font;
	font.SetSize(-3);
	EXPECT_EQ(0.0f, font.Size());
	EXPECT_EQ(0.0f, font.StringWidth("abc"));
	// Shear is held between 45 and 135 degrees, so 10 becomes 45 and 200 becomes 135.
	font.SetShear(10);
	EXPECT_EQ(45.0f, font.Shear());
	font.SetShear(200);
	EXPECT_EQ(135.0f, font.Shear());
}

TEST(FontTest, TruncateString)
{
	BFont font(be_plain_font);
	const char* text = "A rather long file name.cpp";
	float full = font.StringWidth(text);
	struct Case {
		uint32 mode;
		bool keepsStart, keepsEnd;
	} cases[] = {
	    {B_TRUNCATE_END, true, false},
	    {B_TRUNCATE_BEGINNING, false, true},
	    {B_TRUNCATE_MIDDLE, true, true},
	};
	for (const Case& c : cases) {
		BString s(text);
		// The limit applies to the result with its ellipsis, as the width check below measures the
		// whole truncated string.
		font.TruncateString(&s, c.mode, full / 2);
		std::string result = s.String();
		EXPECT_LE(font.StringWidth(result.c_str()), full / 2) << result;
		EXPECT_NE(std::string::npos, result.find(B_UTF8_ELLIPSIS)) << result;
		// The text starts with 'A' and ends with 'p'. Where an end is cut, the ellipsis bytes
		// stand there instead, so one byte tells which end survived.
		EXPECT_EQ(c.keepsStart, result[0] == 'A') << result;
		EXPECT_EQ(c.keepsEnd, result.back() == 'p') << result;
	}
	BString fits(text);
	font.TruncateString(&fits, B_TRUNCATE_END, full);
	EXPECT_STREQ(text, fits.String());
}

TEST(FontTest, GlyphsAdvanceAsStringWidth)
{
	BFont font(be_plain_font);
	// Ten characters in eleven bytes. The space yields a glyph and the tab does not, which leaves
	// nine, yet the tab's advance still counts towards the end position.
	const char* text = "Tab\there \xc3\xa4";
	std::vector<cairo_glyph_t> glyphs;
	BPoint end = kit::FontCache::Glyphs(font, text, (int32)strlen(text), BPoint(10, 20), &glyphs);
	EXPECT_FLOAT_EQ(10 + font.StringWidth(text), end.x);
	EXPECT_EQ(20.0f, end.y);
	// The tab draws nothing; 'ä' is one glyph.
	EXPECT_EQ(9u, glyphs.size());
	EXPECT_EQ(10.0, glyphs[0].x);
	EXPECT_EQ(20.0, glyphs[0].y);

	float escapements[3];
	// The count is in characters: three here, in four bytes. Escapements are relative to the font
	// size, so a width of 6 at size 12 is 0.5.
	font.GetEscapements("ab\xc3\xa4", 3, escapements);
	EXPECT_FLOAT_EQ(font.StringWidth("b") / font.Size(), escapements[1]);
	EXPECT_FLOAT_EQ(font.StringWidth("\xc3\xa4") / font.Size(), escapements[2]);
}

} // namespace
