/*
 * Draws small icons from pictures kept as text. icon_kind_for_type() sorts a MIME type into a
 * kind, and tracker_icon() turns the kind into pixels. In between, picture_for() picks a base
 * picture and paints details onto a copy, one character per pixel. A picture is indexed by row,
 * then column, without bounds checks, so its 16 rows must keep 16 characters each.
 */
#include "platform/storage/TrackerIcons.h"

#include <string.h>
#include <string>

namespace kit {

namespace {

typedef std::vector<std::string> Picture;

// 16 x 16 pictures, one character per pixel: '.' is transparent.
const Picture kFolder = {
    "................", "................", "..kkkkk.........", ".kyyyyyk........",
    ".kyyyyyykkkkkkk.", ".kooooooooooook.", ".kyyyyyyyyyyyyk.", ".kyyyyyyyyyyyyk.",
    ".kyyyyyyyyyyyyk.", ".kyyyyyyyyyyyyk.", ".kyyyyyyyyyyyyk.", ".kyyyyyyyyyyyyk.",
    ".kooooooooooook.", ".kkkkkkkkkkkkkk.", "................", "................",
};

const Picture kDocument = {
    "..kkkkkkkkk.....", "..kpppppppkk....", "..kpppppppkpk...", "..kpppppppkppk..",
    "..kpppppppkkkkk.", "..kpppppppppppk.", "..kpppppppppppk.", "..kpppppppppppk.",
    "..kpppppppppppk.", "..kpppppppppppk.", "..kpppppppppppk.", "..kpppppppppppk.",
    "..kpppppppppppk.", "..kpppppppppppk.", "..kpppppppppppk.", "..kkkkkkkkkkkkk.",
};

const Picture kProgram = {
    "................", "................", ".kkkkkkkkkkkkkk.", ".kbbbbbbbbbbwbk.",
    ".kkkkkkkkkkkkkk.", ".kwwwwwwwwwwwwk.", ".kwwwGwwwwwwwwk.", ".kwwwGGwwwwwwwk.",
    ".kwwwGGGwwwwwwk.", ".kwwwGGGGwwwwwk.", ".kwwwGGGwwwwwwk.", ".kwwwGGwwwwwwwk.",
    ".kwwwGwwwwwwwwk.", ".kkkkkkkkkkkkkk.", "................", "................",
};

struct Color {
	char key;
	uint8 red, green, blue;
};

// Keys must be unique, as the drawing loop doesn't stop at the first match. A character without an
// entry stays transparent.
const Color kColors[] = {
    {'k', 0, 0, 0},       {'w', 255, 255, 255}, {'p', 250, 250, 240}, {'y', 255, 203, 0},
    {'o', 204, 153, 0},   {'b', 51, 102, 204},  {'G', 40, 160, 60},   {'r', 204, 40, 40},
    {'g', 150, 150, 150}, {'t', 110, 110, 110}, {'v', 130, 60, 170},
};

// Lines of "text" in a colour inside a document.
void lines(Picture& picture, char color)
{
	// The lines go on rows 6, 8, 10, 12 and 14, from column 4. The longest, 9, ends at column 12,
	// inside the page's right border at 14.
	static const int lengths[] = {8, 6, 9, 5, 8};
	for (int i = 0; i < 5; i++) {
		for (int x = 4; x < 4 + lengths[i] && x < 13; x++)
			picture[6 + 2 * i][x] = color;
	}
}

Picture picture_for(IconKind kind)
{
	// A copy, so the details below don't reach the shared constant.
	Picture picture = kDocument;
	switch (kind) {
		case IconKind::kFolder:
			return kFolder;
		case IconKind::kExecutable:
			return kProgram;
		case IconKind::kSource:
			lines(picture, 'b');
			picture[2][4] = picture[3][4] = 'b';
			picture[2][5] = picture[3][5] = 'b';
			break;
		case IconKind::kMakefile:
			lines(picture, 'G');
			// Two uprights in columns 4 and 8, with the three pixels below joining them into an M.
			for (int y = 1; y <= 3; y++)
				picture[y][4] = picture[y][8] = 'r';
			picture[2][5] = picture[2][7] = picture[3][6] = 'r';
			break;
		case IconKind::kText:
			lines(picture, 't');
			break;
		case IconKind::kImage:
			for (int y = 6; y <= 13; y++) {
				// Rows 6 to 9 become blue and 10 to 13 green; a yellow square of four pixels
				// follows on the blue.
				for (int x = 4; x <= 12; x++)
					picture[y][x] = y < 10 ? 'b' : 'G';
			}
			picture[7][10] = picture[7][11] = picture[8][10] = picture[8][11] = 'y';
			break;
		case IconKind::kArchive:
			for (int y = 1; y <= 14; y++)
				picture[y][8] = (y % 2) ? 'k' : 'g';
			break;
		case IconKind::kResource:
			for (int y = 7; y <= 12; y++) {
				// The half width runs 0, 1, 2, 2, 1, 0 over the rows, which gives a diamond around
				// column 8. Row 9 fills columns 6 to 10.
				int half = y <= 9 ? y - 7 : 12 - y;
				for (int x = 8 - half; x <= 8 + half; x++)
					picture[y][x] = 'v';
			}
			break;
		case IconKind::kGeneric:
			break;
	}
	return picture;
}

} // namespace

IconKind icon_kind_for_type(const char* type)
{
	if (type == NULL || type[0] == '\0')
		return IconKind::kGeneric;
	static const struct {
		const char* type;
		IconKind kind;
	} exact[] = {
	    {"application/x-vnd.Be-directory", IconKind::kFolder},
	    {"application/x-vnd.Be-volume", IconKind::kFolder},
	    {"application/x-vnd.Be-elfexecutable", IconKind::kExecutable},
	    {"text/x-source-code", IconKind::kSource},
	    {"text/x-makefile", IconKind::kMakefile},
	    {"application/zip", IconKind::kArchive},
	    {"application/x-be-resource", IconKind::kResource},
	};
	// Exact names go before the prefixes: "text/x-makefile" would otherwise end as plain text. The
	// comparison is case-sensitive.
	for (const auto& rule : exact) {
		if (strcmp(type, rule.type) == 0)
			return rule.kind;
	}
	if (strncmp(type, "image/", 6) == 0)
		return IconKind::kImage;
	if (strncmp(type, "text/", 5) == 0)
		return IconKind::kText;
	return IconKind::kGeneric;
}

std::vector<uint8> tracker_icon(IconKind kind, int size)
{
	// Other sizes give an empty vector, which callers can test for.
	if (size != 16 && size != 32)
		return std::vector<uint8>();
	Picture picture = picture_for(kind);
	int scale = size / 16;
	// Four bytes per pixel, 1024 or 4096 in all. Starting at zero makes each pixel transparent
	// until a colour is found.
	std::vector<uint8> pixels((size_t)size * size * 4, 0);
	for (int y = 0; y < size; y++) {
		for (int x = 0; x < size; x++) {
			// At size 32 each character covers 2 x 2 pixels: x = 5, y = 7 reads row 3, column 2.
			char key = picture[y / scale][x / scale];
			uint8* pixel = &pixels[((size_t)y * size + x) * 4];
			for (const Color& color : kColors) {
				if (color.key != key)
					continue;
				// Bytes are stored as blue, green, red, alpha, not in the order of Color's fields.
				pixel[0] = color.blue;
				pixel[1] = color.green;
				pixel[2] = color.red;
				pixel[3] = 255;
			}
		}
	}
	return pixels;
}

} // namespace kit
