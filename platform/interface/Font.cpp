/*
 * Describes a font by registry numbers for family and style plus size, shear, rotation and other
 * settings, and measures text with it. FontRegistry turns names and faces into numbers, while
 * widths, glyphs and heights come from FontCache, which is given the whole font. Calls that work
 * on characters decode UTF-8 and fill one array entry per character, not per byte; entries beyond
 * the end of the text get an empty or zero result. The global functions at the end list the
 * installed families and styles.
 */
#include <Font.h>
#include <Shape.h>
#include <String.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/interface/FontCache.h"

using kit::FontCache;
using kit::FontRegistry;

namespace {

const float kDefaultSize = 12.0f;
const float kMaxSize = 10000.0f;

BFont MakeSystemFont(void (*pick)(int32*, int32*))
{
	int32 family, style;
	pick(&family, &style);
	BFont font;
	// The code has the family in the upper 16 bits and the style in the lower: family 3 with style
	// 2 is 0x00030002.
	font.SetFamilyAndStyle(((uint32)family << 16) | (uint32)style);
	font.SetSize(kDefaultSize);
	return font;
}

const BFont sPlainFont = MakeSystemFont(&FontRegistry::PlainFont);
const BFont sBoldFont = MakeSystemFont(&FontRegistry::BoldFont);
const BFont sFixedFont = MakeSystemFont(&FontRegistry::FixedFont);

const char* StyleNameForFace(uint16 face)
{
	bool bold = (face & B_BOLD_FACE) != 0, italic = (face & B_ITALIC_FACE) != 0;
	if (bold && italic)
		return "Bold Italic";
	if (bold)
		return "Bold";
	if (italic)
		return "Italic";
	return "Regular";
}

} // namespace

// The pointers are valid from the start, but the fonts behind them are built during static
// initialisation, so static objects elsewhere must not read them.
const BFont* be_plain_font = &sPlainFont;
const BFont* be_bold_font = &sBoldFont;
const BFont* be_fixed_font = &sFixedFont;

// A shear of 90 degrees is upright. The IDs of 0 are placeholders that stay only if the registry
// does not know the plain font's style.
BFont::BFont()
    : fFamilyID(0), fStyleID(0), fSize(kDefaultSize), fShear(90.0f), fRotation(0.0f),
      fFalseBoldWidth(0.0f), fSpacing(B_CHAR_SPACING), fEncoding(B_UNICODE_UTF8), fFace(0),
      fFlags(0)
{
	int32 family, style;
	FontRegistry::PlainFont(&family, &style);
	SetFamilyAndStyle(((uint32)family << 16) | (uint32)style);
}

BFont::BFont(const BFont& font)
{
	*this = font;
}

// Delegating first means that a null pointer gives the plain font.
BFont::BFont(const BFont* font) : BFont()
{
	if (font != nullptr)
		*this = *font;
}

BFont& BFont::operator=(const BFont& font)
{
	fFamilyID = font.fFamilyID;
	fStyleID = font.fStyleID;
	fSize = font.fSize;
	fShear = font.fShear;
	fRotation = font.fRotation;
	fFalseBoldWidth = font.fFalseBoldWidth;
	fSpacing = font.fSpacing;
	fEncoding = font.fEncoding;
	fFace = font.fFace;
	fFlags = font.fFlags;
	return *this;
}

// A null or empty family keeps the current one, and a null or empty style asks for the regular
// face. Members change only at the very end, so a failed call leaves the font as it was.
status_t BFont::SetFamilyAndStyle(const font_family family, const font_style style)
{
	int32 familyID = fFamilyID;
	if (family != nullptr && family[0] != '\0') {
		familyID = FontRegistry::FamilyID(family);
		if (familyID < 0)
			return B_NAME_NOT_FOUND;
	}
	int32 styleID;
	if (style != nullptr && style[0] != '\0')
		styleID = FontRegistry::StyleID(familyID, style);
	else
		styleID = FontRegistry::StyleForFace(familyID, B_REGULAR_FACE);
	// Reached by an unknown style name as well as by a family without a match for the regular
	// face.
	if (styleID < 0)
		styleID = FontRegistry::StyleID(familyID, "Regular");
	if (styleID < 0)
		return B_NAME_NOT_FOUND;
	SetFamilyAndStyle(((uint32)familyID << 16) | (uint32)styleID);
	return B_OK;
}

void BFont::SetFamilyAndStyle(uint32 code)
{
	kit::FontStyleInfo style;
	// An unknown code is ignored without notice and the font keeps its old style.
	if (!FontRegistry::GetStyle((int32)(code >> 16), (int32)(code & 0xffff), &style))
		return;
	fFamilyID = (uint16)(code >> 16);
	fStyleID = (uint16)(code & 0xffff);
	// The face follows the style, so a face with further bits has to be set after this call.
	fFace = style.face;
}

status_t BFont::SetFamilyAndFace(const font_family family, uint16 face)
{
	int32 familyID = fFamilyID;
	if (family != nullptr && family[0] != '\0') {
		familyID = FontRegistry::FamilyID(family);
		if (familyID < 0)
			return B_NAME_NOT_FOUND;
	}
	const uint16 shape = B_BOLD_FACE | B_ITALIC_FACE;
	kit::FontStyleInfo info;
	int32 styleID = FontRegistry::StyleForFace(familyID, face);
	// The style must be installed and agree exactly in bold and italic; other bits do not count.
	// Asking for bold where the nearest style is regular fails the test and leads to the name
	// "Bold".
	if (styleID < 0 || !FontRegistry::GetStyle(familyID, styleID, &info) || !info.installed ||
	    (info.face & shape) != (face & shape)) {
		// No installed style shows the face: name one, fontconfig finds the nearest.
		styleID = FontRegistry::StyleID(familyID, StyleNameForFace(face));
	}
	if (styleID < 0)
		return B_NAME_NOT_FOUND;
	SetFamilyAndStyle(((uint32)familyID << 16) | (uint32)styleID);
	// Puts back the face as asked for, including bits such as underscore that no style carries;
	// the call above has replaced it with the style's own.
	fFace = face;
	return B_OK;
}

void BFont::SetSize(float size)
{
	// Written as a negation so that NaN, which fails every comparison, also becomes 0. A size of
	// -5 gives 0 and 20000 gives 10000.
	if (!(size >= 0.0f))
		size = 0.0f;
	fSize = size > kMaxSize ? kMaxSize : size;
}

void BFont::SetShear(float shear)
{
	// The same form sends NaN to 45; the range is 45 to 135 degrees.
	if (!(shear >= 45.0f))
		shear = 45.0f;
	fShear = shear > 135.0f ? 135.0f : shear;
}

void BFont::SetRotation(float rotation)
{
	// The angle goes into sine and cosine later, where an infinity or NaN would spoil every
	// coordinate.
	fRotation = std::isfinite(rotation) ? rotation : 0.0f;
}

void BFont::SetFalseBoldWidth(float width)
{
	fFalseBoldWidth = width;
}

void BFont::SetSpacing(uint8 spacing)
{
	fSpacing = spacing;
}

void BFont::SetEncoding(uint8 encoding)
{
	fEncoding = encoding;
}

void BFont::SetFace(uint16 face)
{
	// A new style is looked up only when bold or italic changes. The face is stored in either
	// case, even when the lookup fails.
	if ((face & (B_BOLD_FACE | B_ITALIC_FACE)) != (fFace & (B_BOLD_FACE | B_ITALIC_FACE)))
		SetFamilyAndFace(nullptr, face);
	fFace = face;
}

void BFont::SetFlags(uint32 flags)
{
	fFlags = flags;
}

void BFont::GetFamilyAndStyle(font_family* family, font_style* style) const
{
	kit::FontFamilyInfo familyInfo;
	kit::FontStyleInfo styleInfo;
	bool haveFamily = FontRegistry::GetFamily(fFamilyID, &familyInfo);
	bool haveStyle = FontRegistry::GetStyle(fFamilyID, fStyleID, &styleInfo);
	if (family != nullptr) {
		// Zeroing the array first guarantees the terminator, which strncpy leaves out when a name
		// fills the whole length. An unknown ID gives an empty name.
		memset(*family, 0, sizeof(font_family));
		if (haveFamily)
			strncpy(*family, familyInfo.name.c_str(), B_FONT_FAMILY_LENGTH);
	}
	if (style != nullptr) {
		memset(*style, 0, sizeof(font_style));
		if (haveStyle)
			strncpy(*style, styleInfo.name.c_str(), B_FONT_STYLE_LENGTH);
	}
}

uint32 BFont::FamilyAndStyle() const
{
	return ((uint32)fFamilyID << 16) | fStyleID;
}

float BFont::Size() const
{
	return fSize;
}

float BFont::Shear() const
{
	return fShear;
}

float BFont::Rotation() const
{
	return fRotation;
}

float BFont::FalseBoldWidth() const
{
	return fFalseBoldWidth;
}

uint8 BFont::Spacing() const
{
	return fSpacing;
}

uint8 BFont::Encoding() const
{
	return fEncoding;
}

uint16 BFont::Face() const
{
	return fFace;
}

uint32 BFont::Flags() const
{
	return fFlags;
}

font_direction BFont::Direction() const
{
	return B_FONT_LEFT_TO_RIGHT;
}

bool BFont::IsFixed() const
{
	return FontCache::IsFixed(*this);
}

bool BFont::IsFullAndHalfFixed() const
{
	return false;
}

BRect BFont::BoundingBox() const
{
	return FontCache::BoundingBox(*this);
}

font_file_format BFont::FileFormat() const
{
	return B_TRUETYPE_WINDOWS;
}

int32 BFont::CountTuned() const
{
	return 0;
}

void BFont::GetTunedInfo(int32 index, tuned_font_info* info) const
{
	if (info != nullptr)
		memset(info, 0, sizeof(*info));
}

namespace {

// The text cut to fit the width with an ellipsis where characters were left out.
std::string Truncated(const BFont& font, const char* text, uint32 mode, float width)
{
	int32 length = (int32)strlen(text);
	if (FontCache::StringWidth(font, text, length) <= width)
		return text;
	const char* ellipsis = B_UTF8_ELLIPSIS;
	float ellipsisWidth = FontCache::StringWidth(font, ellipsis, (int32)strlen(ellipsis));
	// When not even the ellipsis fits, the result is empty rather than too wide.
	if (ellipsisWidth > width)
		return std::string();

	// Byte positions of the characters, so that a cut never falls inside a UTF-8 sequence.
	std::vector<int32> starts;
	for (int32 i = 0; i < length;) {
		starts.push_back(i);
		kit::DecodeUTF8(text, length, &i);
	}
	std::vector<float> advances;
	FontCache::Advances(font, text, length, &advances);
	int32 count = (int32)starts.size();
	// The index one past the last character maps to the end of the text, so keeping all or none at
	// one end needs no special case.
	auto offset = [&](int32 index) { return index < count ? starts[index] : length; };

	// With a width of 50 and an ellipsis of 10, 40 is left: five characters of width 8. Cutting in
	// the middle then keeps three at the start and two at the end.
	float room = width - ellipsisWidth;
	int32 head = 0, tail = 0; // characters kept at the start and at the end
	float used = 0.0f;
	switch (mode) {
		case B_TRUNCATE_BEGINNING:
			// The character is chosen with the old value of tail, which then grows by one.
			while (tail < count && used + advances[count - 1 - tail] <= room)
				used += advances[count - 1 - tail++];
			break;
		case B_TRUNCATE_MIDDLE:
		case B_TRUNCATE_SMART: {
			bool front = true;
			while (head + tail < count) {
				int32 next = front ? head : count - 1 - tail;
				// Stops at the first character that does not fit, even if a narrower one at the
				// other end would, so the two ends stay balanced.
				if (used + advances[next] > room)
					break;
				used += advances[next];
				if (front)
					head++;
				else
					tail++;
				front = !front;
			}
			break;
		}
		case B_TRUNCATE_END:
		default:
			while (head < count && used + advances[head] <= room)
				used += advances[head++];
			break;
	}
	std::string result(text, offset(head));
	result += ellipsis;
	result.append(text + offset(count - tail), length - offset(count - tail));
	return result;
}

} // namespace

void BFont::TruncateString(BString* inOut, uint32 mode, float width) const
{
	if (inOut == nullptr)
		return;
	// The result is built apart because the text being read is the buffer that SetTo replaces.
	std::string result = Truncated(*this, inOut->String(), mode, width);
	inOut->SetTo(result.c_str());
}

void BFont::GetTruncatedStrings(const char* stringArray[], int32 numStrings, uint32 mode,
                                float width, BString resultArray[]) const
{
	for (int32 i = 0; i < numStrings; i++) {
		std::string result = Truncated(*this, stringArray[i], mode, width);
		resultArray[i].SetTo(result.c_str());
	}
}

void BFont::GetTruncatedStrings(const char* stringArray[], int32 numStrings, uint32 mode,
                                float width, char* resultArray[]) const
{
	// Each result buffer holds the whole string plus room for the ellipsis.
	for (int32 i = 0; i < numStrings; i++) {
		std::string result = Truncated(*this, stringArray[i], mode, width);
		// The ellipsis takes three bytes and replaces at least one character, so the result and
		// its terminator fit. For 10 bytes of text room is 13. strncpy pads with zeros up to that
		// size, so the caller's buffer must really be that large.
		size_t room = strlen(stringArray[i]) + 3;
		strncpy(resultArray[i], result.c_str(), room - 1);
		resultArray[i][room - 1] = '\0';
	}
}

float BFont::StringWidth(const char* string) const
{
	if (string == nullptr)
		return 0.0f;
	return FontCache::StringWidth(*this, string, (int32)strlen(string));
}

float BFont::StringWidth(const char* string, int32 length) const
{
	if (string == nullptr || length <= 0)
		return 0.0f;
	return FontCache::StringWidth(*this, string, length);
}

void BFont::GetStringWidths(const char* stringArray[], const int32 lengthArray[], int32 numStrings,
                            float widthArray[]) const
{
	for (int32 i = 0; i < numStrings; i++)
		widthArray[i] = StringWidth(stringArray[i], lengthArray[i]);
}

void BFont::GetEscapements(const char charArray[], int32 numChars, float escapementArray[]) const
{
	GetEscapements(charArray, numChars, nullptr, escapementArray);
}

void BFont::GetEscapements(const char charArray[], int32 numChars, escapement_delta* delta,
                           float escapementArray[]) const
{
	if (charArray == nullptr || escapementArray == nullptr || numChars <= 0)
		return;
	// The whole text is measured even when fewer characters are asked for, so it must end in a
	// zero byte.
	int32 length = (int32)strlen(charArray);
	std::vector<float> advances;
	FontCache::Advances(*this, charArray, length, &advances);
	int32 i = 0;
	for (int32 index = 0; index < numChars; index++) {
		float value = 0.0f;
		// Characters past the end give 0, and so does a font of size 0, which could not be divided
		// by.
		if (index < (int32)advances.size() && fSize > 0.0f) {
			// Results are in units of the font size. An advance of 6 at size 12 gives 0.5; with an
			// extra 3 for nonspace it gives 0.75, as the extra is added before the division.
			value = advances[index];
			if (delta != nullptr)
				value += charArray[i] == ' ' ? delta->space : delta->nonspace;
			value /= fSize;
		}
		escapementArray[index] = value;
		// Moves the byte index in step with the character index, since the test for a space needs
		// the character's first byte.
		if (i < length)
			kit::DecodeUTF8(charArray, length, &i);
	}
}

void BFont::GetEscapements(const char charArray[], int32 numChars, escapement_delta* delta,
                           BPoint escapementArray[]) const
{
	GetEscapements(charArray, numChars, delta, escapementArray, nullptr);
}

void BFont::GetEscapements(const char charArray[], int32 numChars, escapement_delta* delta,
                           BPoint escapementArray[], BPoint offsetArray[]) const
{
	if (escapementArray == nullptr || numChars <= 0)
		return;
	// The vector starts out as zeros, so a null text, for which the call below returns at once,
	// still gives escapements of 0.
	std::vector<float> values(numChars);
	GetEscapements(charArray, numChars, delta, values.data());
	float angle = fRotation * (float)M_PI / 180.0f;
	for (int32 i = 0; i < numChars; i++) {
		// y grows downwards, so a positive rotation goes up: 0.5 at 90 degrees becomes (0, -0.5).
		escapementArray[i] = BPoint(values[i] * std::cos(angle), -values[i] * std::sin(angle));
		if (offsetArray != nullptr)
			offsetArray[i] = BPoint(0, 0);
	}
}

namespace {

// The ink box of a glyph drawn at (0, 0) with the font's transform, or an
// invalid rectangle when it has no ink.
BRect InkBox(cairo_scaled_font_t* scaled, const FontCache::CharGlyph& glyph)
{
	if (!glyph.drawn)
		return BRect();
	cairo_glyph_t one = {glyph.index, 0, 0};
	cairo_text_extents_t extents;
	cairo_scaled_font_glyph_extents(scaled, &one, 1, &extents);
	// Glyphs such as a space have an advance but no extent. The invalid rectangle tells callers to
	// leave them out.
	if (extents.width <= 0 || extents.height <= 0)
		return BRect();
	// The bearings count from the origin on the baseline, so ink above the baseline has negative
	// y.
	return BRect((float)extents.x_bearing, (float)extents.y_bearing,
	             (float)(extents.x_bearing + extents.width),
	             (float)(extents.y_bearing + extents.height));
}

// Moves a glyph's path into a shape. Cairo starts anew after each close;
// a move counts only when something is drawn from it.
void PathToShape(cairo_path_t* path, BShape* shape)
{
	bool moved = false;
	BPoint start;
	// Each element is a header followed by its points, and the header's length counts both. Points
	// therefore begin at index 1.
	for (int i = 0; i < path->num_data; i += path->data[i].header.length) {
		const cairo_path_data_t* data = &path->data[i];
		auto point = [&](int k) { return BPoint((float)data[k].point.x, (float)data[k].point.y); };
		if (moved && data->header.type != CAIRO_PATH_MOVE_TO &&
		    data->header.type != CAIRO_PATH_CLOSE_PATH) {
			// The move is held back until a line or curve needs it, so a trailing move after the
			// last contour adds nothing to the shape.
			shape->MoveTo(start);
			moved = false;
		}
		switch (data->header.type) {
			case CAIRO_PATH_MOVE_TO:
				start = point(1);
				moved = true;
				break;
			case CAIRO_PATH_LINE_TO:
				shape->LineTo(point(1));
				break;
			case CAIRO_PATH_CURVE_TO:
				shape->BezierTo(point(1), point(2), point(3));
				break;
			case CAIRO_PATH_CLOSE_PATH:
				shape->Close();
				break;
		}
	}
}

} // namespace

void BFont::GetEdges(const char charArray[], int32 numChars, edge_info edgeArray[]) const
{
	if (edgeArray == nullptr || numChars <= 0)
		return;
	std::vector<FontCache::CharGlyph> glyphs;
	FontCache::CharGlyphs(*this, charArray, numChars, &glyphs);
	cairo_scaled_font_t* scaled = FontCache::ScaledFont(*this);
	for (int32 i = 0; i < numChars; i++) {
		// Set before any check, so characters without a glyph or ink report 0.
		edgeArray[i].left = edgeArray[i].right = 0.0f;
		if (i >= (int32)glyphs.size() || fSize <= 0.0f)
			continue;
		// Ink left of the origin and right of the advance, in units of the size.
		BRect ink = InkBox(scaled, glyphs[i]);
		if (!ink.IsValid())
			continue;
		// At size 10, ink from -1 to 12 with an advance of 10 gives -0.1 on the left and 0.2 on
		// the right. Ink that stays inside the advance gives a positive left and a negative right
		// value.
		edgeArray[i].left = ink.left / fSize;
		edgeArray[i].right = (ink.right - glyphs[i].advance) / fSize;
	}
}

void BFont::GetGlyphShapes(const char charArray[], int32 numChars, BShape* glyphShapeArray[]) const
{
	if (glyphShapeArray == nullptr || numChars <= 0)
		return;
	std::vector<FontCache::CharGlyph> glyphs;
	FontCache::CharGlyphs(*this, charArray, numChars, &glyphs);
	// Cairo needs a surface to make a context. One pixel is enough, as paths are only built and
	// never painted.
	cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
	cairo_t* cr = cairo_create(surface);
	cairo_set_scaled_font(cr, FontCache::ScaledFont(*this));
	for (int32 i = 0; i < numChars; i++) {
		BShape* shape = glyphShapeArray[i];
		if (shape == nullptr)
			continue;
		// Cleared before the glyph is checked, so a reused shape does not keep an old outline when
		// there is nothing to draw.
		shape->Clear();
		if (i >= (int32)glyphs.size() || !glyphs[i].drawn)
			continue;
		cairo_glyph_t glyph = {glyphs[i].index, 0, 0};
		// cairo_glyph_path adds to the current path, so without this each shape would also hold
		// the glyphs before it.
		cairo_new_path(cr);
		cairo_glyph_path(cr, &glyph, 1);
		cairo_path_t* path = cairo_copy_path(cr);
		if (path->status == CAIRO_STATUS_SUCCESS)
			PathToShape(path, shape);
		cairo_path_destroy(path);
	}
	cairo_destroy(cr);
	cairo_surface_destroy(surface);
}

void BFont::GetBoundingBoxesAsGlyphs(const char charArray[], int32 numChars, font_metric_mode mode,
                                     BRect boundingBoxArray[]) const
{
	if (boundingBoxArray == nullptr || numChars <= 0)
		return;
	std::vector<FontCache::CharGlyph> glyphs;
	FontCache::CharGlyphs(*this, charArray, numChars, &glyphs);
	cairo_scaled_font_t* scaled = FontCache::ScaledFont(*this);
	// Every box is relative to its own glyph's origin; GetBoundingBoxesAsString places them along
	// the text instead.
	for (int32 i = 0; i < numChars; i++)
		boundingBoxArray[i] = i < (int32)glyphs.size() ? InkBox(scaled, glyphs[i]) : BRect();
}

void BFont::GetBoundingBoxesAsString(const char charArray[], int32 numChars, font_metric_mode mode,
                                     escapement_delta* delta, BRect boundingBoxArray[]) const
{
	if (boundingBoxArray == nullptr || numChars <= 0)
		return;
	std::vector<FontCache::CharGlyph> glyphs;
	FontCache::CharGlyphs(*this, charArray, numChars, &glyphs);
	cairo_scaled_font_t* scaled = FontCache::ScaledFont(*this);
	// The pen moves along the baseline as DrawString moves it.
	float angle = fRotation * (float)M_PI / 180.0f;
	// Distance along the baseline before rotation. With an advance of 6 and 1 extra for nonspace,
	// the second glyph's box moves by 7.
	float pen = 0.0f;
	for (int32 i = 0; i < numChars; i++) {
		if (i >= (int32)glyphs.size()) {
			boundingBoxArray[i] = BRect();
			continue;
		}
		BRect box = InkBox(scaled, glyphs[i]);
		// An invalid box stays as it is, but the pen still advances below, so a space shifts what
		// follows.
		if (box.IsValid())
			box.OffsetBy(pen * std::cos(angle), -pen * std::sin(angle));
		boundingBoxArray[i] = box;
		pen += glyphs[i].advance;
		if (delta != nullptr)
			pen += glyphs[i].space ? delta->space : delta->nonspace;
	}
}

void BFont::GetBoundingBoxesForStrings(const char* stringArray[], int32 numStrings,
                                       font_metric_mode mode, escapement_delta deltas[],
                                       BRect boundingBoxArray[]) const
{
	if (stringArray == nullptr || boundingBoxArray == nullptr)
		return;
	for (int32 i = 0; i < numStrings; i++) {
		BRect whole;
		const char* string = stringArray[i];
		int32 count = 0;
		// Counts characters first, because the boxes are per character while strlen gives bytes.
		for (int32 at = 0, length = string != nullptr ? (int32)strlen(string) : 0; at < length;
		     count++)
			kit::DecodeUTF8(string, length, &at);
		std::vector<BRect> boxes(count);
		if (count > 0)
			GetBoundingBoxesAsString(string, count, mode, deltas != nullptr ? &deltas[i] : nullptr,
			                         boxes.data());
		for (const BRect& box : boxes) {
			// The first valid box replaces the start value. Uniting with an invalid rectangle
			// would draw that rectangle's own corners into the result. A text without ink leaves
			// the box invalid.
			if (box.IsValid())
				whole = whole.IsValid() ? whole | box : box;
		}
		boundingBoxArray[i] = whole;
	}
}

void BFont::GetHasGlyphs(const char charArray[], int32 numChars, bool hasArray[]) const
{
	if (charArray == nullptr || hasArray == nullptr)
		return;
	int32 length = (int32)strlen(charArray);
	int32 i = 0;
	for (int32 index = 0; index < numChars; index++) {
		// Decoding stops at the end of the text, and the remaining entries are false.
		if (i >= length) {
			hasArray[index] = false;
			continue;
		}
		uint32 c = kit::DecodeUTF8(charArray, length, &i);
		hasArray[index] = FontCache::HasGlyph(*this, c);
	}
}

void BFont::GetHeight(font_height* height) const
{
	if (height != nullptr)
		FontCache::GetHeight(*this, height);
}

bool BFont::operator==(const BFont& font) const
{
	// Sizes and angles are compared exactly, so two fonts that differ only by rounding are
	// unequal.
	return fFamilyID == font.fFamilyID && fStyleID == font.fStyleID && fSize == font.fSize &&
	       fShear == font.fShear && fRotation == font.fRotation &&
	       fFalseBoldWidth == font.fFalseBoldWidth && fSpacing == font.fSpacing &&
	       fEncoding == font.fEncoding && fFace == font.fFace && fFlags == font.fFlags;
}

bool BFont::operator!=(const BFont& font) const
{
	return !(*this == font);
}

void BFont::PrintToStream() const
{
	font_family family;
	font_style style;
	GetFamilyAndStyle(&family, &style);
	printf("BFont { %s (%d), %s (%d), 0x%04x, 0x%08x, size %.1f, shear %.1f, rotation %.1f, "
	       "spacing %d, encoding %d }\n",
	       family, (int)fFamilyID, style, (int)fStyleID, (unsigned)fFace, (unsigned)fFlags, fSize,
	       fShear, fRotation, (int)fSpacing, (int)fEncoding);
}

int32 count_font_families()
{
	return FontRegistry::CountInstalledFamilies();
}

status_t get_font_family(int32 index, font_family* name, uint32* flags)
{
	if (name == nullptr)
		return B_BAD_VALUE;
	kit::FontFamilyInfo family;
	// The index doubles as the registry's family ID, which needs the installed families to have
	// the lowest IDs; InstalledStyles relies on the same order.
	if (index < 0 || index >= FontRegistry::CountInstalledFamilies() ||
	    !FontRegistry::GetFamily(index, &family))
		return B_ERROR;
	memset(*name, 0, sizeof(font_family));
	strncpy(*name, family.name.c_str(), B_FONT_FAMILY_LENGTH);
	if (flags != nullptr) {
		// A family counts as fixed only if all its styles are, and one without styles does not.
		bool fixed = !family.styles.empty();
		for (const kit::FontStyleInfo& style : family.styles)
			fixed = fixed && style.fixed;
		*flags = fixed ? B_IS_FIXED : 0;
	}
	return B_OK;
}

namespace {

// Installed styles of an installed family, in order.
bool InstalledStyles(const char* familyName, std::vector<kit::FontStyleInfo>* styles)
{
	if (familyName == nullptr)
		return false;
	int32 count = FontRegistry::CountInstalledFamilies();
	for (int32 id = 0; id < count; id++) {
		kit::FontFamilyInfo family;
		// The name is read up to its full length at most, so an array filled without a terminator
		// is not overrun.
		if (FontRegistry::GetFamily(id, &family) &&
		    family.name == std::string(familyName, strnlen(familyName, B_FONT_FAMILY_LENGTH))) {
			styles->clear();
			// Styles that are not installed are dropped, so an index into this list is not the
			// registry's style ID.
			for (const kit::FontStyleInfo& style : family.styles) {
				if (style.installed)
					styles->push_back(style);
			}
			return true;
		}
	}
	return false;
}

} // namespace

int32 count_font_styles(font_family name)
{
	std::vector<kit::FontStyleInfo> styles;
	return InstalledStyles(name, &styles) ? (int32)styles.size() : 0;
}

status_t get_font_style(font_family family, int32 index, font_style* name, uint32* flags)
{
	return get_font_style(family, index, name, nullptr, flags);
}

status_t get_font_style(font_family family, int32 index, font_style* name, uint16* face,
                        uint32* flags)
{
	if (name == nullptr)
		return B_BAD_VALUE;
	std::vector<kit::FontStyleInfo> styles;
	// An unknown family and an index out of range give the same error, and the caller's buffers
	// stay untouched.
	if (!InstalledStyles(family, &styles) || index < 0 || index >= (int32)styles.size())
		return B_ERROR;
	memset(*name, 0, sizeof(font_style));
	strncpy(*name, styles[index].name.c_str(), B_FONT_STYLE_LENGTH);
	if (face != nullptr)
		*face = styles[index].face;
	if (flags != nullptr)
		*flags = styles[index].fixed ? B_IS_FIXED : 0;
	return B_OK;
}

bool update_font_families(bool checkOnly)
{
	return false;
}
