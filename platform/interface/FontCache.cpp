/*
 * Numbers font families and styles as fontconfig reports them, and measures glyphs through cairo
 * for text layout and drawing. The process-wide Registry is built by a scan on first use; names
 * asked for later are appended, so an id once given out keeps its meaning. Measuring starts in
 * EntryFor, which turns a BFont into a key and finds or creates a cached Entry; Glyph then
 * supplies metrics from it, measuring characters beyond ASCII on first use. Layout works on
 * upright, unrotated entries, and only ScaledFont asks for one with shear and rotation applied.
 * Entries and faces are never freed, so pointers to them can be held without a lock.
 */
#include "platform/interface/FontCache.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <strings.h>
#include <unordered_map>

namespace kit {

namespace {

const char* kPlainFamily = "DejaVu Sans";
const char* kFixedFamily = "DejaVu Sans Mono";

// Both ids may be out of range: FaceLocked caches the substitute it finds for such a pair as well.
struct FaceKey {
	int32 family;
	int32 style;
	bool operator<(const FaceKey& o) const
	{
		return family != o.family ? family < o.family : style < o.style;
	}
};

// Picks the name of the entry of an object in English, or the last one.
int PickNameIndex(FcPattern* font, const char* langObject, const char* nameObject)
{
	// Stays 0 if no entry qualifies. An entry without a language tag counts like an English one,
	// and a later hit replaces an earlier one.
	int best = 0;
	FcChar8* value;
	for (int i = 0; FcPatternGetString(font, nameObject, i, &value) == FcResultMatch; i++) {
		FcChar8* lang;
		if (FcPatternGetString(font, langObject, i, &lang) != FcResultMatch ||
		    strcmp((const char*)lang, "en") == 0)
			best = i;
	}
	return best;
}

// Maps fontconfig numbers to face bits. Bold and heavy add up, so an extra bold font carries both.
// Regular only means neither bold nor italic, so a light upright font is light and regular at
// once.
uint16 FaceOf(int weight, int slant, int width)
{
	uint16 face = 0;
	if (weight >= FC_WEIGHT_DEMIBOLD)
		face |= B_BOLD_FACE;
	if (weight >= FC_WEIGHT_EXTRABOLD)
		face |= B_HEAVY_FACE;
	if (weight <= FC_WEIGHT_LIGHT)
		face |= B_LIGHT_FACE;
	if (slant != FC_SLANT_ROMAN)
		face |= B_ITALIC_FACE;
	if (width < FC_WIDTH_NORMAL)
		face |= B_CONDENSED_FACE;
	if ((face & (B_BOLD_FACE | B_ITALIC_FACE)) == 0)
		face |= B_REGULAR_FACE;
	return face;
}

// Sort key that puts the plain styles of a family first: regular 0, italic 1, bold 2, bold italic
// 3. Condensed, light or heavy adds 4 once, however many of them apply, so a heavy bold style gets
// 6.
int StyleRank(const FontStyleInfo& style)
{
	uint16 f = style.face;
	int rank = 0;
	if (f & B_BOLD_FACE)
		rank += 2;
	if (f & B_ITALIC_FACE)
		rank += 1;
	if (f & (B_CONDENSED_FACE | B_LIGHT_FACE | B_HEAVY_FACE))
		rank += 4;
	return rank;
}

// Methods ending in Locked expect the caller to hold the lock. The constructor calls them without
// it, which works because no other thread can reach the object until construction ends.
class Registry {
public:
	Registry() { _Scan(); }

	std::mutex lock;
	std::vector<FontFamilyInfo> families;
	// Number of families found by the scan. They fill the ids from 0 to installed - 1; names added
	// later come after them.
	int32 installed = 0;
	// Holds one reference to each face for the life of the process; callers get borrowed pointers.
	std::map<FaceKey, cairo_font_face_t*> faces;
	// Written only while the registry is constructed, so they can be read without the lock.
	int32 plainFamily = 0, plainStyle = 0, boldFamily = 0, boldStyle = 0, fixedFamily = 0,
	      fixedStyle = 0;

	// Returns the id of a family, adding the name if it is unknown, so that a font which is not
	// installed still gets a stable id. Gives -1 for a null or empty name or when the table is
	// full.
	int32 FamilyLocked(const char* name)
	{
		if (name == nullptr || name[0] == '\0')
			return -1;
		// Cut to the same length as the names stored by the scan, or a long name would never match
		// its own entry.
		std::string wanted(name, strnlen(name, B_FONT_FAMILY_LENGTH));
		for (size_t i = 0; i < families.size(); i++) {
			if (families[i].name == wanted)
				return (int32)i;
		}
		// An id has to fit the 16 bits that KeyFor unpacks, so the highest one handed out is
		// 0xfffe.
		if (families.size() >= 0xffff)
			return -1;
		FontFamilyInfo family;
		family.name = wanted;
		families.push_back(family);
		return (int32)families.size() - 1;
	}

	// Works like FamilyLocked, within one family. An added style has no font data behind it, so
	// its face bits are derived from the words in its name.
	int32 StyleLocked(int32 familyID, const char* name)
	{
		if (familyID < 0 || familyID >= (int32)families.size() || name == nullptr ||
		    name[0] == '\0')
			return -1;
		std::string wanted(name, strnlen(name, B_FONT_STYLE_LENGTH));
		std::vector<FontStyleInfo>& styles = families[familyID].styles;
		for (size_t i = 0; i < styles.size(); i++) {
			if (styles[i].name == wanted)
				return (int32)i;
		}
		if (styles.size() >= 0xffff)
			return -1;
		FontStyleInfo style;
		style.name = wanted;
		style.face = FontRegistry::FaceOfStyleName(name);
		styles.push_back(style);
		return (int32)styles.size() - 1;
	}

	// Finds the closest style without adding one; -1 means a bad family id or a family with no
	// styles. For plain bold, an installed Bold scores 8 + 4 + 1 = 13. If it is missing, Bold
	// Italic with 2 + 4 + 1 = 7 still beats Regular with 0 + 4 + 1 = 5.
	int32 StyleForFaceLocked(int32 familyID, uint16 face)
	{
		if (familyID < 0 || familyID >= (int32)families.size())
			return -1;
		const std::vector<FontStyleInfo>& styles = families[familyID].styles;
		uint16 wanted = face & (B_BOLD_FACE | B_ITALIC_FACE);
		int32 best = -1;
		int bestScore = -1;
		for (size_t i = 0; i < styles.size(); i++) {
			uint16 has = styles[i].face & (B_BOLD_FACE | B_ITALIC_FACE);
			int score = 0;
			if (has == wanted)
				score += 8;
			else if ((has & wanted) != 0)
				score += 2;
			if ((styles[i].face & (B_CONDENSED_FACE | B_LIGHT_FACE | B_HEAVY_FACE)) ==
			    (face & (B_CONDENSED_FACE | B_LIGHT_FACE | B_HEAVY_FACE)))
				score += 4;
			if (styles[i].installed)
				score += 1;
			// Strictly greater, so on a tie the earlier style wins, which for scanned families is
			// the one with the lower StyleRank.
			if (score > bestScore) {
				bestScore = score;
				best = (int32)i;
			}
		}
		return best;
	}

	// Opens the face for an id pair, or returns the cached one. Bad ids are not an error: they
	// leave the pattern without a family or style, and fontconfig picks its default.
	cairo_font_face_t* FaceLocked(int32 familyID, int32 styleID)
	{
		FaceKey key{familyID, styleID};
		auto found = faces.find(key);
		if (found != faces.end())
			return found->second;

		FcPattern* pattern = FcPatternCreate();
		const FontFamilyInfo* family =
		    familyID >= 0 && familyID < (int32)families.size() ? &families[familyID] : nullptr;
		const FontStyleInfo* style =
		    family != nullptr && styleID >= 0 && styleID < (int32)family->styles.size()
		        ? &family->styles[styleID]
		        : nullptr;
		if (family != nullptr)
			FcPatternAddString(pattern, FC_FAMILY, (const FcChar8*)family->name.c_str());
		// An installed style can be asked for by its name. An added one is unknown to fontconfig,
		// so it is described by weight and slant instead.
		if (style != nullptr && style->installed) {
			FcPatternAddString(pattern, FC_STYLE, (const FcChar8*)style->name.c_str());
		} else if (style != nullptr) {
			FcPatternAddInteger(pattern, FC_WEIGHT,
			                    (style->face & B_BOLD_FACE) ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
			FcPatternAddInteger(pattern, FC_SLANT,
			                    (style->face & B_ITALIC_FACE) ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
		}
		// FcFontMatch expects a pattern that has been through both substitutions, in this order.
		FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
		FcDefaultSubstitute(pattern);
		FcResult result;
		FcPattern* matched = FcFontMatch(nullptr, pattern, &result);
		FcPatternDestroy(pattern);
		cairo_font_face_t* face = nullptr;
		if (matched != nullptr) {
			// Rendering is chosen per font (antialiasing flag), not by the configuration.
			const char* rendering[] = {FC_ANTIALIAS, FC_HINTING, FC_HINT_STYLE,
			                           FC_AUTOHINT,  FC_RGBA,    FC_LCD_FILTER};
			for (const char* object : rendering)
				FcPatternDel(matched, object);
			face = cairo_ft_font_face_create_for_pattern(matched);
			FcPatternDestroy(matched);
		}
		// Cairo reports failure through an error object, not just null, so the status is tested
		// too. The toy face takes its place so that callers have something to draw with.
		if (face == nullptr || cairo_font_face_status(face) != CAIRO_STATUS_SUCCESS) {
			if (face != nullptr)
				cairo_font_face_destroy(face);
			face = cairo_toy_font_face_create("sans-serif", CAIRO_FONT_SLANT_NORMAL,
			                                  CAIRO_FONT_WEIGHT_NORMAL);
		}
		// Substitutes are stored as well, so a failed lookup is not repeated.
		faces[key] = face;
		return face;
	}

private:
	// Collects styles by family, sorts both levels and only then picks the defaults. The order
	// matters: ids are positions in the sorted list, and _PickDefault searches the first installed
	// entries.
	void _Scan()
	{
		FcInit();
		FcPattern* all = FcPatternCreate();
		FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_FAMILYLANG, FC_STYLE, FC_STYLELANG,
		                                        FC_WEIGHT, FC_SLANT, FC_WIDTH, FC_SPACING, nullptr);
		FcFontSet* set = FcFontList(nullptr, all, objects);
		FcObjectSetDestroy(objects);
		FcPatternDestroy(all);

		// Each font file yields its own pattern; keying by family name merges them into one
		// family.
		std::map<std::string, std::vector<FontStyleInfo>> found;
		for (int i = 0; set != nullptr && i < set->nfont; i++) {
			FcPattern* font = set->fonts[i];
			FcChar8* familyName;
			int familyIndex = PickNameIndex(font, FC_FAMILYLANG, FC_FAMILY);
			if (FcPatternGetString(font, FC_FAMILY, familyIndex, &familyName) != FcResultMatch)
				continue;
			FcChar8* styleName = nullptr;
			// The style name is first taken from the position of the chosen family name, then, if
			// there is none, by its own language list.
			if (FcPatternGetString(font, FC_STYLE, familyIndex, &styleName) != FcResultMatch)
				FcPatternGetString(font, FC_STYLE, PickNameIndex(font, FC_STYLELANG, FC_STYLE),
				                   &styleName);
			// Normal values that remain in use when the pattern lacks a property.
			int weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN, width = FC_WIDTH_NORMAL,
			    spacing = FC_PROPORTIONAL;
			FcPatternGetInteger(font, FC_WEIGHT, 0, &weight);
			FcPatternGetInteger(font, FC_SLANT, 0, &slant);
			FcPatternGetInteger(font, FC_WIDTH, 0, &width);
			FcPatternGetInteger(font, FC_SPACING, 0, &spacing);

			std::string family((const char*)familyName);
			family.resize(std::min<size_t>(family.size(), B_FONT_FAMILY_LENGTH));
			FontStyleInfo style;
			style.name = styleName != nullptr ? (const char*)styleName : "Regular";
			style.name.resize(std::min<size_t>(style.name.size(), B_FONT_STYLE_LENGTH));
			style.face = FaceOf(weight, slant, width);
			style.installed = true;
			style.fixed = spacing == FC_MONO;
			std::vector<FontStyleInfo>& styles = found[family];
			// A style name must be unique within its family because StyleLocked finds styles by
			// name. Of several fonts with the same name, the first listed is kept.
			bool known = false;
			for (const FontStyleInfo& s : styles)
				known = known || s.name == style.name;
			if (!known)
				styles.push_back(style);
		}
		if (set != nullptr)
			FcFontSetDestroy(set);

		for (auto& [name, styles] : found) {
			std::stable_sort(styles.begin(), styles.end(),
			                 [](const FontStyleInfo& a, const FontStyleInfo& b) {
				                 int ra = StyleRank(a), rb = StyleRank(b);
				                 return ra != rb ? ra < rb : a.name < b.name;
			                 });
			FontFamilyInfo family;
			family.name = name;
			family.installed = true;
			family.styles = std::move(styles);
			families.push_back(std::move(family));
		}
		// Sorted without regard to case. The map delivered the names in byte order, and the stable
		// sort keeps that order for names differing only in case.
		std::stable_sort(families.begin(), families.end(),
		                 [](const FontFamilyInfo& a, const FontFamilyInfo& b) {
			                 return strcasecmp(a.name.c_str(), b.name.c_str()) < 0;
		                 });
		// Taken before the defaults are picked, since those may append families that are not
		// installed.
		installed = (int32)families.size();

		_PickDefault(kPlainFamily, "sans-serif", B_REGULAR_FACE, &plainFamily, &plainStyle);
		_PickDefault(kPlainFamily, "sans-serif", B_BOLD_FACE, &boldFamily, &boldStyle);
		_PickDefault(kFixedFamily, "monospace", B_REGULAR_FACE, &fixedFamily, &fixedStyle);
	}

	// Resolves a default font to ids. Uses the preferred family if the scan found it, otherwise
	// whatever fontconfig matches for the generic name. Without a match the preferred name stays
	// and is added as a family that is not installed.
	void _PickDefault(const char* preferred, const char* generic, uint16 face, int32* familyID,
	                  int32* styleID)
	{
		std::string name = preferred;
		bool have = false;
		for (int32 i = 0; i < installed; i++)
			have = have || families[i].name == name;
		if (!have) {
			FcPattern* pattern = FcNameParse((const FcChar8*)generic);
			FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
			FcDefaultSubstitute(pattern);
			FcResult result;
			FcPattern* matched = FcFontMatch(nullptr, pattern, &result);
			FcChar8* family;
			if (matched != nullptr &&
			    FcPatternGetString(matched, FC_FAMILY,
			                       PickNameIndex(matched, FC_FAMILYLANG, FC_FAMILY),
			                       &family) == FcResultMatch)
				name = (const char*)family;
			if (matched != nullptr)
				FcPatternDestroy(matched);
			FcPatternDestroy(pattern);
		}
		*familyID = FamilyLocked(name.c_str());
		*styleID = StyleForFaceLocked(*familyID, face);
		// Reached when the family has no styles, as happens when it has just been added.
		if (*styleID < 0)
			*styleID = StyleLocked(*familyID, (face & B_BOLD_FACE) ? "Bold" : "Regular");
	}
};

// Lives as long as the process: window threads may measure text while it exits.
Registry& TheRegistry()
{
	// The first caller runs the whole font scan here; other threads arriving meanwhile wait for
	// the static to be initialized.
	static Registry* registry = new Registry;
	return *registry;
}

// One measured font.
struct GlyphInfo {
	unsigned long index = 0;
	float advance = 0.0f;
	// False for control characters and for characters the font maps to glyph 0. The latter still
	// keep the index and advance of that glyph.
	bool present = false;
};

// The scaled font, height, box and ASCII table are filled in by CreateEntry before any other
// thread sees the entry and don't change afterwards, so they need no lock.
struct Entry {
	cairo_scaled_font_t* scaled = nullptr;
	font_height height = {0, 0, 0};
	bool fixed = false;
	BRect box;
	GlyphInfo ascii[128];
	// The rest of the basic plane in pages of 256 measured on first use, read
	// without the lock once published; other planes in the map.
	struct Page {
		// A slot may be read without the lock only after its measured flag has been seen set.
		GlyphInfo glyphs[256];
		std::atomic<bool> measured[256] = {};
	};
	std::atomic<Page*> pages[256] = {};
	// Serializes measuring after creation: it guards the creation of pages, writes to their slots
	// and all access to the map.
	std::mutex lock;
	// References to its elements survive a rehash and nothing is erased, so Glyph can return them
	// after unlocking.
	std::unordered_map<uint32, GlyphInfo> others;
};

// Everything that changes the metrics or the rendering of a font. Sizes and angles are compared
// exactly, so 12 and 12.01 get separate entries.
struct EntryKey {
	int32 family;
	int32 style;
	float size;
	float shear;
	float rotation;
	bool antialias;
	bool operator==(const EntryKey& o) const
	{
		return family == o.family && style == o.style && size == o.size && shear == o.shear &&
		       rotation == o.rotation && antialias == o.antialias;
	}
};

struct EntryKeyHash {
	size_t operator()(const EntryKey& k) const
	{
		size_t h = std::hash<int32>()(k.family) * 31 + std::hash<int32>()(k.style);
		h = h * 31 + std::hash<float>()(k.size);
		h = h * 31 + std::hash<float>()(k.shear);
		h = h * 31 + std::hash<float>()(k.rotation);
		return h * 2 + (k.antialias ? 1 : 0);
	}
};

// Guards the entry map. It is held while CreateEntry takes the registry lock, so code holding the
// registry lock must not ask for an entry.
std::mutex sEntryLock;
std::unordered_map<EntryKey, Entry*, EntryKeyHash>& Entries()
{
	static auto* entries = new std::unordered_map<EntryKey, Entry*, EntryKeyHash>;
	return *entries;
}

// Writes 1 to 4 bytes without a terminator and returns their number. U+20AC, for example, becomes
// e2 82 ac.
int EncodeUTF8(uint32 c, char* out)
{
	if (c < 0x80) {
		out[0] = (char)c;
		return 1;
	}
	if (c < 0x800) {
		out[0] = (char)(0xc0 | (c >> 6));
		out[1] = (char)(0x80 | (c & 0x3f));
		return 2;
	}
	if (c < 0x10000) {
		out[0] = (char)(0xe0 | (c >> 12));
		out[1] = (char)(0x80 | ((c >> 6) & 0x3f));
		out[2] = (char)(0x80 | (c & 0x3f));
		return 3;
	}
	out[0] = (char)(0xf0 | (c >> 18));
	out[1] = (char)(0x80 | ((c >> 12) & 0x3f));
	out[2] = (char)(0x80 | ((c >> 6) & 0x3f));
	out[3] = (char)(0x80 | (c & 0x3f));
	return 4;
}

// Measures one character. If cairo fails or yields anything but a single glyph, the result stays
// at index 0, no advance and not present.
GlyphInfo Measure(cairo_scaled_font_t* scaled, uint32 c)
{
	GlyphInfo info;
	// Control characters take no room and draw nothing.
	if (c < 0x20 || c == 0x7f)
		return info;
	char bytes[4];
	int count = EncodeUTF8(c, bytes);
	cairo_glyph_t* glyphs = nullptr;
	int glyphCount = 0;
	if (cairo_scaled_font_text_to_glyphs(scaled, 0, 0, bytes, count, &glyphs, &glyphCount, nullptr,
	                                     nullptr, nullptr) == CAIRO_STATUS_SUCCESS &&
	    glyphCount == 1) {
		cairo_text_extents_t extents;
		cairo_scaled_font_glyph_extents(scaled, glyphs, 1, &extents);
		info.index = glyphs[0].index;
		info.advance = (float)extents.x_advance;
		info.present = glyphs[0].index != 0;
	}
	cairo_glyph_free(glyphs);
	return info;
}

// Builds the cairo font for a key and measures its ASCII range. EntryFor calls it with sEntryLock
// held, so a key is built only once.
Entry* CreateEntry(const EntryKey& key)
{
	cairo_font_face_t* face;
	{
		Registry& registry = TheRegistry();
		std::lock_guard<std::mutex> lock(registry.lock);
		face = registry.FaceLocked(key.family, key.style);
	}
	auto entry = std::make_unique<Entry>();
	// Cairo can't use a singular matrix, so sizes near zero or below are raised to 0.01. Heights
	// and advances are then forced to zero for sizes of zero or less.
	double size = key.size > 0.01f ? key.size : 0.01;
	cairo_matrix_t matrix;
	cairo_matrix_init_scale(&matrix, size, size);
	if (key.shear != 90.0f) {
		// Lean the glyphs: 90 degrees is upright, less leans to the right.
		double slant = 1.0 / std::tan(key.shear * M_PI / 180.0);
		cairo_matrix_t shear;
		// Y points down, so the negative factor moves points above the baseline to the right. At
		// 45 degrees the slant is 1, and a point 10 above the baseline moves 10 to the right.
		cairo_matrix_init(&shear, 1, 0, -slant, 1, 0, 0);
		// The shear comes before the scale here, and the rotation below comes after both, so the
		// glyphs are slanted along their own baseline.
		cairo_matrix_multiply(&matrix, &shear, &matrix);
	}
	if (key.rotation != 0.0f) {
		cairo_matrix_t rotation;
		// Negated because font angles run counterclockwise while y points down.
		cairo_matrix_init_rotate(&rotation, -key.rotation * M_PI / 180.0);
		cairo_matrix_multiply(&matrix, &matrix, &rotation);
	}
	cairo_matrix_t identity;
	cairo_matrix_init_identity(&identity);
	cairo_font_options_t* options = cairo_font_options_create();
	cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
	cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
	cairo_font_options_set_antialias(options,
	                                 key.antialias ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_NONE);
	entry->scaled = cairo_scaled_font_create(face, &matrix, &identity, options);
	cairo_font_options_destroy(options);

	cairo_font_extents_t extents;
	cairo_scaled_font_extents(entry->scaled, &extents);
	if (key.size > 0.0f) {
		entry->height.ascent = (float)extents.ascent;
		entry->height.descent = (float)extents.descent;
		// Whatever the line height has beyond ascent and descent, never negative: 14 with 11 and 2
		// leaves 1.
		entry->height.leading =
		    (float)std::max(0.0, extents.height - extents.ascent - extents.descent);
	}
	for (uint32 c = 0; c < 128; c++) {
		entry->ascii[c] = Measure(entry->scaled, c);
		if (key.size <= 0.0f)
			entry->ascii[c].advance = 0.0f;
	}
	// Judged by measured widths, independent of the spacing fontconfig reports: a narrow letter, a
	// wide one and the period must advance equally.
	entry->fixed = entry->ascii['i'].advance == entry->ascii['W'].advance &&
	               entry->ascii['i'].advance == entry->ascii['.'].advance;
	// Relative to the baseline origin, with the top negative. The right edge is one less than the
	// widest advance, so an advance of 10 ends at 9.
	entry->box =
	    BRect(0, -entry->height.ascent, (float)extents.max_x_advance - 1, entry->height.descent);
	return entry.release();
}

// With transformed false, shear and rotation are replaced by their neutral values, so all angles
// of a font share one set of metrics.
EntryKey KeyFor(const BFont& font, bool transformed)
{
	uint32 code = font.FamilyAndStyle();
	EntryKey key;
	// Family in the upper 16 bits, style in the lower: 0x00030002 is family 3, style 2.
	key.family = (int32)(code >> 16);
	key.style = (int32)(code & 0xffff);
	key.size = font.Size();
	key.shear = transformed ? font.Shear() : 90.0f;
	key.rotation = transformed ? font.Rotation() : 0.0f;
	key.antialias = (font.Flags() & B_DISABLE_ANTIALIASING) == 0;
	return key;
}

// Looks up or creates the entry for a font. The result stays valid for the life of the process,
// which is what allows each thread to remember its last one without locking.
Entry* EntryFor(const BFont& font, bool transformed)
{
	EntryKey key = KeyFor(font, transformed);
	// Most calls in a row measure the same font.
	thread_local EntryKey lastKey{-1, -1, 0, 0, 0, false};
	thread_local Entry* lastEntry = nullptr;
	if (lastEntry != nullptr && lastKey == key)
		return lastEntry;

	Entry* entry;
	{
		std::lock_guard<std::mutex> lock(sEntryLock);
		auto found = Entries().find(key);
		if (found != Entries().end()) {
			entry = found->second;
		} else {
			entry = CreateEntry(key);
			Entries()[key] = entry;
		}
	}
	lastKey = key;
	lastEntry = entry;
	return entry;
}

// Returns the metrics of a character, measuring it if needed. ASCII comes from the ready table,
// the basic plane from pages, the rest from the map. U+20AC is slot 0xac of page 0x20.
const GlyphInfo& Glyph(Entry* entry, uint32 c)
{
	if (c < 128)
		return entry->ascii[c];
	// The entry doesn't store its size; CreateEntry leaves both values at zero for sizes of zero
	// or less.
	bool zeroSize = entry->height.ascent == 0.0f && entry->height.descent == 0.0f;
	if (c < 0x10000) {
		Entry::Page* page = entry->pages[c >> 8].load(std::memory_order_acquire);
		if (page != nullptr && page->measured[c & 0xff].load(std::memory_order_acquire))
			return page->glyphs[c & 0xff];
		std::lock_guard<std::mutex> lock(entry->lock);
		// Checked again under the lock, since another thread may have added the page or measured
		// the slot in the meantime. Relaxed loads are enough here because the lock orders them.
		page = entry->pages[c >> 8].load(std::memory_order_relaxed);
		if (page == nullptr) {
			page = new Entry::Page;
			entry->pages[c >> 8].store(page, std::memory_order_release);
		}
		if (!page->measured[c & 0xff].load(std::memory_order_relaxed)) {
			page->glyphs[c & 0xff] = Measure(entry->scaled, c);
			if (zeroSize)
				page->glyphs[c & 0xff].advance = 0.0f;
			// Must come after the slot is complete: a reader that sees the flag uses the glyph
			// without locking.
			page->measured[c & 0xff].store(true, std::memory_order_release);
		}
		return page->glyphs[c & 0xff];
	}
	std::lock_guard<std::mutex> lock(entry->lock);
	auto found = entry->others.find(c);
	if (found != entry->others.end())
		return found->second;
	GlyphInfo info = Measure(entry->scaled, c);
	if (zeroSize)
		info.advance = 0.0f;
	return entry->others.emplace(c, info).first->second;
}

} // namespace

// Decodes the character at *index, which must be below length, and moves *index past it. Malformed
// input yields U+FFFD and moves one byte, so loops over the text always progress. The bytes e2 82
// ac give 2, then 0x82, then 0x20ac, and move the index by 3.
uint32 DecodeUTF8(const char* text, int32 length, int32* index)
{
	const uint8* s = (const uint8*)text;
	int32 i = *index;
	uint8 lead = s[i];
	if (lead < 0x80) {
		*index = i + 1;
		return lead;
	}
	int extra;
	uint32 c;
	if ((lead & 0xe0) == 0xc0) {
		extra = 1;
		c = lead & 0x1f;
	} else if ((lead & 0xf0) == 0xe0) {
		extra = 2;
		c = lead & 0x0f;
	} else if ((lead & 0xf8) == 0xf0) {
		extra = 3;
		c = lead & 0x07;
	} else {
		*index = i + 1;
		return 0xfffd;
	}
	// The sequence would run past the end. With length 5, a three-byte lead at 3 would need byte
	// 5, so only the lead is consumed.
	if (i + extra >= length) {
		*index = i + 1;
		return 0xfffd;
	}
	// A byte that doesn't continue the sequence is left unread, so a valid character starting
	// there is still decoded.
	for (int k = 1; k <= extra; k++) {
		if ((s[i + k] & 0xc0) != 0x80) {
			*index = i + 1;
			return 0xfffd;
		}
		c = (c << 6) | (s[i + k] & 0x3f);
	}
	*index = i + 1 + extra;
	return c;
}

// Leaves out families that were added by name; GetFamily accepts their ids too.
int32 FontRegistry::CountInstalledFamilies()
{
	Registry& r = TheRegistry();
	std::lock_guard<std::mutex> lock(r.lock);
	return r.installed;
}

// Hands out a copy, because the table can grow and move once the lock is released.
bool FontRegistry::GetFamily(int32 id, FontFamilyInfo* info)
{
	Registry& r = TheRegistry();
	std::lock_guard<std::mutex> lock(r.lock);
	if (id < 0 || id >= (int32)r.families.size())
		return false;
	*info = r.families[id];
	return true;
}

bool FontRegistry::GetStyle(int32 familyID, int32 styleID, FontStyleInfo* info)
{
	Registry& r = TheRegistry();
	std::lock_guard<std::mutex> lock(r.lock);
	if (familyID < 0 || familyID >= (int32)r.families.size())
		return false;
	const std::vector<FontStyleInfo>& styles = r.families[familyID].styles;
	if (styleID < 0 || styleID >= (int32)styles.size())
		return false;
	*info = styles[styleID];
	return true;
}

// Not a pure lookup: an unknown name is registered and gets a new id.
int32 FontRegistry::FamilyID(const char* family)
{
	Registry& r = TheRegistry();
	std::lock_guard<std::mutex> lock(r.lock);
	return r.FamilyLocked(family);
}

int32 FontRegistry::StyleID(int32 familyID, const char* style)
{
	Registry& r = TheRegistry();
	std::lock_guard<std::mutex> lock(r.lock);
	return r.StyleLocked(familyID, style);
}

int32 FontRegistry::StyleForFace(int32 familyID, uint16 face)
{
	Registry& r = TheRegistry();
	std::lock_guard<std::mutex> lock(r.lock);
	return r.StyleForFaceLocked(familyID, face);
}

// Derives face bits from words anywhere in the name, ignoring case. "Semibold Oblique" gives bold
// and italic, "Light" gives light and regular. Black and heavy count as bold here and don't set
// the heavy bit. Null is treated as an empty name, which is regular.
uint16 FontRegistry::FaceOfStyleName(const char* style)
{
	std::string name = style != nullptr ? style : "";
	for (char& c : name)
		c = (char)tolower((unsigned char)c);
	auto has = [&](const char* word) { return name.find(word) != std::string::npos; };
	uint16 face = 0;
	if (has("bold") || has("black") || has("heavy"))
		face |= B_BOLD_FACE;
	if (has("italic") || has("oblique"))
		face |= B_ITALIC_FACE;
	if (has("light") || has("thin"))
		face |= B_LIGHT_FACE;
	if (has("condensed") || has("narrow"))
		face |= B_CONDENSED_FACE;
	if ((face & (B_BOLD_FACE | B_ITALIC_FACE)) == 0)
		face |= B_REGULAR_FACE;
	return face;
}

// Needs no lock: the defaults are final once TheRegistry returns.
void FontRegistry::PlainFont(int32* family, int32* style)
{
	Registry& r = TheRegistry();
	*family = r.plainFamily;
	*style = r.plainStyle;
}

void FontRegistry::BoldFont(int32* family, int32* style)
{
	Registry& r = TheRegistry();
	*family = r.boldFamily;
	*style = r.boldStyle;
}

void FontRegistry::FixedFont(int32* family, int32* style)
{
	Registry& r = TheRegistry();
	*family = r.fixedFamily;
	*style = r.fixedStyle;
}

// The pointer is borrowed from the cache; a caller that wants to destroy it must take its own
// reference first.
cairo_scaled_font_t* FontCache::ScaledFont(const BFont& font)
{
	return EntryFor(font, true)->scaled;
}

bool FontCache::Antialiased(const BFont& font)
{
	return (font.Flags() & B_DISABLE_ANTIALIASING) == 0;
}

// Places the glyphs of a string along the rotated baseline and returns the pen position after the
// last one. Stops at length bytes or at a null byte. Shear has no influence on the positions.
BPoint FontCache::Glyphs(const BFont& font, const char* text, int32 length, BPoint start,
                         std::vector<cairo_glyph_t>* glyphs, const escapement_delta* delta)
{
	Entry* entry = EntryFor(font, false);
	double angle = font.Rotation() * M_PI / 180.0;
	// Direction of the baseline with y pointing down. At 90 degrees it is (0, -1), so a pen at 10
	// lies 10 above the start.
	double dx = std::cos(angle), dy = -std::sin(angle);
	double pen = 0.0;
	glyphs->clear();
	for (int32 i = 0; i < length && text[i] != '\0';) {
		uint32 c = DecodeUTF8(text, length, &i);
		const GlyphInfo& info = Glyph(entry, c);
		// Control characters get no glyph and have no advance, but the delta below is still added
		// for them.
		if (c >= 0x20 && c != 0x7f) {
			cairo_glyph_t glyph;
			glyph.index = info.index;
			glyph.x = start.x + pen * dx;
			glyph.y = start.y + pen * dy;
			glyphs->push_back(glyph);
		}
		pen += info.advance;
		if (delta != nullptr)
			pen += c == ' ' ? delta->space : delta->nonspace;
	}
	return BPoint(start.x + (float)(pen * dx), start.y + (float)(pen * dy));
}

// Sums the advances along the baseline, whatever the rotation. A null text is 0 wide.
float FontCache::StringWidth(const BFont& font, const char* text, int32 length)
{
	if (text == nullptr)
		return 0.0f;
	Entry* entry = EntryFor(font, false);
	float width = 0.0f;
	const uint8* s = (const uint8*)text;
	for (int32 i = 0; i < length && s[i] != '\0';) {
		// ASCII needs neither decoding nor a lock, so it is read straight from the table.
		if (s[i] < 0x80) {
			width += entry->ascii[s[i]].advance;
			i++;
			continue;
		}
		uint32 c = DecodeUTF8(text, length, &i);
		width += Glyph(entry, c).advance;
	}
	return width;
}

// Yields one advance per decoded character, not per byte, and returns their number. A malformed
// byte counts as one character.
int32 FontCache::Advances(const BFont& font, const char* text, int32 length,
                          std::vector<float>* advances)
{
	advances->clear();
	if (text == nullptr)
		return 0;
	Entry* entry = EntryFor(font, false);
	for (int32 i = 0; i < length && text[i] != '\0';) {
		uint32 c = DecodeUTF8(text, length, &i);
		advances->push_back(Glyph(entry, c).advance);
	}
	return (int32)advances->size();
}

void FontCache::GetHeight(const BFont& font, font_height* height)
{
	*height = EntryFor(font, false)->height;
}

bool FontCache::IsFixed(const BFont& font)
{
	return EntryFor(font, false)->fixed;
}

BRect FontCache::BoundingBox(const BFont& font)
{
	return EntryFor(font, false)->box;
}

// False for control characters too, even if the font has a glyph for them.
bool FontCache::HasGlyph(const BFont& font, uint32 codePoint)
{
	return Glyph(EntryFor(font, false), codePoint).present;
}

// Reads up to numChars characters of a null-terminated text. Unlike Glyphs it keeps control
// characters, flagged as not drawn, so that entry n belongs to character n.
void FontCache::CharGlyphs(const BFont& font, const char* text, int32 numChars,
                           std::vector<CharGlyph>* glyphs)
{
	glyphs->clear();
	if (text == nullptr)
		return;
	Entry* entry = EntryFor(font, false);
	int32 length = (int32)strlen(text);
	for (int32 i = 0; i < length && (int32)glyphs->size() < numChars;) {
		uint32 c = DecodeUTF8(text, length, &i);
		const GlyphInfo& info = Glyph(entry, c);
		glyphs->push_back({info.index, c >= 0x20 && c != 0x7f, info.advance, c == ' '});
	}
}

} // namespace kit
