/*
 * Defines the value types for colours, patterns and pixel layouts, with the constants that choose
 * how drawing combines them. The structs are plain data; their operators and helper functions
 * compile only as C++. A color_space value names a pixel layout, and get_pixel_size_for turns it
 * into the sizes needed for buffer arithmetic. For B_CMAP8 a pixel is an index, which color_map
 * ties to real colours.
 */
#ifndef _GRAPHICS_DEFS_H
#define _GRAPHICS_DEFS_H
#include <KitHeaderBegin.h>

#include <SupportDefs.h>

// An 8 x 8 one-bit pattern: a set bit takes the high colour, a clear bit the low.
typedef struct pattern {
	uint8 data[8];
} pattern;

#ifdef __cplusplus
// Compares row by row, so two patterns that tile alike but start one row apart are unequal.
inline bool operator==(const pattern& a, const pattern& b)
{
	for (int i = 0; i < 8; i++) {
		if (a.data[i] != b.data[i])
			return false;
	}
	return true;
}
inline bool operator!=(const pattern& a, const pattern& b)
{
	return !(a == b);
}
#endif

extern const pattern B_SOLID_HIGH;
extern const pattern B_MIXED_COLORS;
extern const pattern B_SOLID_LOW;

typedef struct rgb_color {
	uint8 red;
	uint8 green;
	uint8 blue;
	uint8 alpha;

#ifdef __cplusplus
	// Returns the object itself so that calls can be chained; leaving out the last argument gives
	// an opaque colour.
	rgb_color& set_to(uint8 r, uint8 g, uint8 b, uint8 a = 255)
	{
		red = r;
		green = g;
		blue = b;
		alpha = a;
		return *this;
	}
	// Alpha counts too: the same red, green and blue with alpha 255 and alpha 0 are different
	// colours.
	bool operator==(const rgb_color& other) const
	{
		return red == other.red && green == other.green && blue == other.blue &&
		       alpha == other.alpha;
	}
	bool operator!=(const rgb_color& other) const
	{
		return !(*this == other);
	}
	// Perceived brightness, 0 to 255.
	int32 Brightness() const
	{
		// The weights 41, 187 and 28 add up to 256, so the shift by 8 divides by their sum and the
		// result stays within 0 to 255. White gives 255 * 256 >> 8 = 255; pure green gives 47685
		// >> 8 = 186. Alpha has no part in it.
		return ((int32)red * 41 + (int32)green * 187 + (int32)blue * 28) >> 8;
	}
#endif
} rgb_color;

#ifdef __cplusplus
inline rgb_color make_color(uint8 red, uint8 green, uint8 blue, uint8 alpha = 255)
{
	// The values are matched to the fields by position, so reordering rgb_color would silently
	// swap channels here.
	rgb_color color = {red, green, blue, alpha};
	return color;
}
#endif

extern const rgb_color B_TRANSPARENT_COLOR;
extern const uint8 B_TRANSPARENT_MAGIC_CMAP8;
extern const uint16 B_TRANSPARENT_MAGIC_RGBA15;
extern const uint16 B_TRANSPARENT_MAGIC_RGBA15_BIG;
extern const uint32 B_TRANSPARENT_MAGIC_RGBA32;
extern const uint32 B_TRANSPARENT_MAGIC_RGBA32_BIG;
extern const uint8 B_TRANSPARENT_8_BIT;
extern const rgb_color B_TRANSPARENT_32_BIT;

// The 256-colour map of B_CMAP8 data.
typedef struct color_map {
	int32 id;
	rgb_color color_list[256];
	uint8 inversion_map[256];
	// Has 32768 entries, one for each 15-bit colour with five bits per channel; a byte is enough
	// for the result because color_list has 256 entries.
	uint8 index_map[32768];
} color_map;

typedef struct overlay_rect_limits {
	uint16 horizontal_alignment;
	uint16 vertical_alignment;
	uint16 width_alignment;
	uint16 height_alignment;
	uint16 min_width;
	uint16 max_width;
	uint16 min_height;
	uint16 max_height;
	uint32 reserved[8];
} overlay_rect_limits;

typedef enum {
	B_NO_COLOR_SPACE = 0x0000,
	B_RGB24 = 0x0003,
	B_RGB32 = 0x0008,
	B_RGBA32 = 0x2008,
	B_RGB16 = 0x0005,
	B_RGB15 = 0x0010,
	B_RGBA15 = 0x2010,
	B_CMAP8 = 0x0004,
	B_GRAY8 = 0x0002,
	B_GRAY1 = 0x0001,

	// Each big-endian space is its counterpart above with 0x1000 added: B_RGB32 is 0x0008 and
	// becomes 0x1008, B_RGBA32 is 0x2008 and becomes 0x3008.
	B_RGB24_BIG = 0x1003,
	B_RGB32_BIG = 0x1008,
	B_RGBA32_BIG = 0x3008,
	B_RGB16_BIG = 0x1005,
	B_RGB15_BIG = 0x1010,
	B_RGBA15_BIG = 0x3010,

	// These equal the names without a suffix, so one switch can't have cases for both.
	B_RGB32_LITTLE = B_RGB32,
	B_RGBA32_LITTLE = B_RGBA32,
	B_RGB24_LITTLE = B_RGB24,
	B_RGB16_LITTLE = B_RGB16,
	B_RGB15_LITTLE = B_RGB15,
	B_RGBA15_LITTLE = B_RGBA15,

	B_CMY24 = 0xC001,
	B_CMY32 = 0xC002,
	B_CMYA32 = 0xE002,
	B_CMYK32 = 0xC003,
	B_UVL24 = 0xA001,
	B_UVL32 = 0xA002,
	// The extra 0x0100 keeps this value distinct from B_CMYA32, which is 0xE002.
	B_UVLA32 = 0xE102,
	B_LAB24 = 0xA003,
	B_LAB32 = 0xA004,
	B_LABA32 = 0xE004,
	B_HSI24 = 0xA005,
	B_HSI32 = 0xA006,
	B_HSIA32 = 0xE006,
	B_HSV24 = 0xA007,
	B_HSV32 = 0xA008,
	B_HSVA32 = 0xE008,
	B_HLS24 = 0xA009,
	B_HLS32 = 0xA00A,
	B_HLSA32 = 0xE00A,

	B_YCbCr422 = 0x4000,
	B_YCbCr411 = 0x4001,
	B_YCbCr444 = 0x4003,
	B_YCbCr420 = 0x4004,
	B_YUV422 = 0x4021,
	B_YUV411 = 0x4022,
	B_YUV444 = 0x4023,
	B_YUV420 = 0x4024,
	B_YUV9 = 0x402C,
	B_YUV12 = 0x402D,

	// The first releases' names.
	B_MONOCHROME_1_BIT = B_GRAY1,
	B_GRAYSCALE_8_BIT = B_GRAY8,
	B_COLOR_8_BIT = B_CMAP8,
	B_RGB_32_BIT = B_RGB32,
	// Stands for the 15-bit space, not for B_RGB16, whatever the name suggests.
	B_RGB_16_BIT = B_RGB15,
	B_BIG_RGB_32_BIT = B_RGB32_BIG,
	B_BIG_RGB_16_BIT = B_RGB15_BIG,
} color_space;

// Bytes per pixel and per row group; returns B_BAD_VALUE for unknown spaces.
status_t get_pixel_size_for(color_space space, size_t* pixelChunk, size_t* rowAlignment,
                            size_t* pixelsPerChunk);

enum buffer_orientation { B_BUFFER_TOP_TO_BOTTOM, B_BUFFER_BOTTOM_TO_TOP };

enum buffer_layout { B_BUFFER_NONINTERLEAVED = 1 };

enum drawing_mode {
	B_OP_COPY,
	B_OP_OVER,
	B_OP_ERASE,
	B_OP_INVERT,
	B_OP_ADD,
	B_OP_SUBTRACT,
	B_OP_BLEND,
	B_OP_MIN,
	B_OP_MAX,
	B_OP_SELECT,
	B_OP_ALPHA
};

enum source_alpha { B_PIXEL_ALPHA = 0, B_CONSTANT_ALPHA };

enum alpha_function {
	B_ALPHA_OVERLAY = 0,
	B_ALPHA_COMPOSITE,
	// Shares the value 1 with B_ALPHA_COMPOSITE, so the next name continues at 2.
	B_ALPHA_COMPOSITE_SOURCE_OVER = B_ALPHA_COMPOSITE,
	B_ALPHA_COMPOSITE_SOURCE_IN,
	B_ALPHA_COMPOSITE_SOURCE_OUT,
	B_ALPHA_COMPOSITE_SOURCE_ATOP,
	B_ALPHA_COMPOSITE_DESTINATION_OVER,
	B_ALPHA_COMPOSITE_DESTINATION_IN,
	B_ALPHA_COMPOSITE_DESTINATION_OUT,
	B_ALPHA_COMPOSITE_DESTINATION_ATOP,
	B_ALPHA_COMPOSITE_XOR,
	B_ALPHA_COMPOSITE_CLEAR,
	B_ALPHA_COMPOSITE_DIFFERENCE,
	B_ALPHA_COMPOSITE_LIGHTEN,
	B_ALPHA_COMPOSITE_DARKEN
};

// Screen modes, one bit each.
enum {
	B_8_BIT_640x480 = 0x00000001,
	B_8_BIT_800x600 = 0x00000002,
	B_8_BIT_1024x768 = 0x00000004,
	B_8_BIT_1280x1024 = 0x00000008,
	B_8_BIT_1600x1200 = 0x00000010,
	B_16_BIT_640x480 = 0x00000020,
	B_16_BIT_800x600 = 0x00000040,
	B_16_BIT_1024x768 = 0x00000080,
	B_16_BIT_1280x1024 = 0x00000100,
	B_16_BIT_1600x1200 = 0x00000200,
	B_32_BIT_640x480 = 0x00000400,
	B_32_BIT_800x600 = 0x00000800,
	B_32_BIT_1024x768 = 0x00001000,
	B_32_BIT_1280x1024 = 0x00002000,
	B_32_BIT_1600x1200 = 0x00004000,
	// From here on the bits no longer follow depth and size, so a larger value doesn't mean a
	// larger mode: B_8_BIT_640x400 has the highest bit.
	B_8_BIT_1152x900 = 0x00008000,
	B_16_BIT_1152x900 = 0x00010000,
	B_32_BIT_1152x900 = 0x00020000,
	B_15_BIT_640x480 = 0x00040000,
	B_15_BIT_800x600 = 0x00080000,
	B_15_BIT_1024x768 = 0x00100000,
	B_15_BIT_1280x1024 = 0x00200000,
	B_15_BIT_1600x1200 = 0x00400000,
	B_15_BIT_1152x900 = 0x00800000,
	B_8_BIT_640x400 = 0x01000000,
};

#include <KitHeaderEnd.h>
#endif
