// Fonts behind BFont: the process-wide registry of families and styles and
// the cache of cairo scaled fonts with their glyph advances.
#ifndef KIT_FONT_CACHE_H
#define KIT_FONT_CACHE_H

#include <Font.h>

#include <cairo.h>

#include <string>
#include <vector>

namespace kit {

struct FontStyleInfo {
	std::string name;
	uint16 face = 0;
	bool installed = false;
	bool fixed = false;
};

struct FontFamilyInfo {
	std::string name;
	bool installed = false;
	std::vector<FontStyleInfo> styles;
};

// Families and styles by ID. Installed families have IDs 0 .. count - 1 in
// name order; names asked for that fontconfig does not know get later IDs.
class FontRegistry {
public:
	static int32 CountInstalledFamilies();
	static bool GetFamily(int32 id, FontFamilyInfo* info);
	static bool GetStyle(int32 familyID, int32 styleID, FontStyleInfo* info);
	// IDs of a family and a style, registered when not known; -1 for empty names.
	static int32 FamilyID(const char* family);
	static int32 StyleID(int32 familyID, const char* style);
	// The style of the family that best shows the face bits; -1 when it has no styles.
	static int32 StyleForFace(int32 familyID, uint16 face);
	static uint16 FaceOfStyleName(const char* style);

	// Defaults: plain, bold and fixed fonts (family ID, style ID).
	static void PlainFont(int32* family, int32* style);
	static void BoldFont(int32* family, int32* style);
	static void FixedFont(int32* family, int32* style);
};

// Metrics and glyphs of fonts. Scaled fonts stay valid for the whole process.
class FontCache {
public:
	// The font to draw with: size, shear, rotation and antialiasing applied.
	static cairo_scaled_font_t* ScaledFont(const BFont& font);
	// Whether text of this font is drawn antialiased.
	static bool Antialiased(const BFont& font);

	// Glyphs of a UTF-8 run with their positions, the first on the baseline at
	// (x, y), advancing as StringWidth() counts; delta widens spaces and other
	// characters (may be null). Answers the pen position after the run.
	static BPoint Glyphs(const BFont& font, const char* text, int32 length, BPoint start,
	                     std::vector<cairo_glyph_t>* glyphs,
	                     const escapement_delta* delta = nullptr);

	static float StringWidth(const BFont& font, const char* text, int32 length);
	// Advance of each character (not byte) of the text, in pixels; answers the count.
	static int32 Advances(const BFont& font, const char* text, int32 length,
	                      std::vector<float>* advances);
	static void GetHeight(const BFont& font, font_height* height);
	static bool IsFixed(const BFont& font);
	static BRect BoundingBox(const BFont& font);
	static bool HasGlyph(const BFont& font, uint32 codePoint);

	// One glyph per character (not byte) of the first numChars characters:
	// its index in the font (drawn: control characters are not) and its
	// advance in pixels.
	struct CharGlyph {
		unsigned long index;
		bool drawn;
		float advance;
		bool space;
	};
	static void CharGlyphs(const BFont& font, const char* text, int32 numChars,
	                       std::vector<CharGlyph>* glyphs);
};

// Decodes one UTF-8 character at text[*index] and advances *index; invalid
// bytes decode as U+FFFD one byte at a time.
uint32 DecodeUTF8(const char* text, int32 length, int32* index);

} // namespace kit

#endif
