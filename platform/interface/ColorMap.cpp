/*
 * Builds one fixed palette with its lookup tables and answers colour-to-index and index-to-colour
 * questions from it. BuildMap fills the colour list first, because both tables are computed by
 * searching that list with Nearest. The map is made on first use and then shared, also by
 * system_colors(), which hands out its address.
 */
#include "platform/interface/ColorMap.h"

#include <InterfaceDefs.h>

#include <climits>
#include <memory>

namespace kit {

namespace {

const uint8 kInterfaceGreys[9] = {96, 128, 152, 168, 184, 200, 216, 232, 240};

// Finds the entry with the smallest weighted squared distance, green counting most and blue least.
// The transparent entry 255 is left out of the search, and on a tie the lowest index wins.
uint8 Nearest(const color_map& map, int red, int green, int blue)
{
	int best = 0;
	int bestDistance = INT_MAX;
	for (int i = 0; i < 255; i++) {
		const rgb_color& c = map.color_list[i];
		int dr = c.red - red, dg = c.green - green, db = c.blue - blue;
		int distance = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
		if (distance < bestDistance) {
			bestDistance = distance;
			best = i;
			if (distance == 0)
				break;
		}
	}
	return (uint8)best;
}

std::unique_ptr<color_map> BuildMap()
{
	auto map = std::make_unique<color_map>();
	map->id = 0;
	int index = 0;
	for (int i = 0; i < 32; i++, index++) {
		// Adding 15, about half of 31, rounds to the nearest level: step 1 gives 8, step 16 gives
		// 132 and step 31 gives 255.
		uint8 v = (uint8)((i * 255 + 15) / 31);
		map->color_list[index] = make_color(v, v, v);
	}
	for (int r = 0; r < 6; r++) {
		for (int g = 0; g < 6; g++) {
			for (int b = 0; b < 6; b++) {
				// Black and white are in the ramp already.
				if ((r == 0 && g == 0 && b == 0) || (r == 5 && g == 5 && b == 5))
					continue;
				map->color_list[index++] = make_color(r * 51, g * 51, b * 51);
			}
		}
	}
	// The ramp's 32 and the cube's 214 entries put these at 246 to 254, just below the transparent
	// index.
	for (uint8 grey : kInterfaceGreys)
		map->color_list[index++] = make_color(grey, grey, grey);
	map->color_list[B_TRANSPARENT_MAGIC_CMAP8] = B_TRANSPARENT_COLOR;

	for (int i = 0; i < 32768; i++) {
		// Expand the 5-bit channels to 8 bits.
		int r = (i >> 10) & 31, g = (i >> 5) & 31, b = i & 31;
		map->index_map[i] =
		    Nearest(*map, (r << 3) | (r >> 2), (g << 3) | (g >> 2), (b << 3) | (b >> 2));
	}
	for (int i = 0; i < 256; i++) {
		const rgb_color& c = map->color_list[i];
		map->inversion_map[i] = i == B_TRANSPARENT_MAGIC_CMAP8
		                            ? (uint8)B_TRANSPARENT_MAGIC_CMAP8
		                            : Nearest(*map, 255 - c.red, 255 - c.green, 255 - c.blue);
	}
	return map;
}

} // namespace

const color_map& SystemColorMap()
{
	// A function-local static is built once, even when several threads make the first call
	// together.
	static const std::unique_ptr<color_map> sMap = BuildMap();
	return *sMap;
}

rgb_color ColorForIndex(uint8 index)
{
	return SystemColorMap().color_list[index];
}

uint8 IndexForColor(uint8 red, uint8 green, uint8 blue, uint8 alpha)
{
	if (alpha < 128)
		return B_TRANSPARENT_MAGIC_CMAP8;
	const color_map& map = SystemColorMap();
	// Exact colours of the map first, then the nearest by the 15-bit table.
	uint8 guess = map.index_map[((red >> 3) << 10) | ((green >> 3) << 5) | (blue >> 3)];
	const rgb_color& c = map.color_list[guess];
	if (c.red == red && c.green == green && c.blue == blue)
		return guess;
	// The table sees only the top five bits of each channel. Grey 96 is looked up as 99 and yields
	// ramp index 12, although 96 itself stands at 246; this search finds it.
	for (int i = 0; i < 255; i++) {
		const rgb_color& e = map.color_list[i];
		if (e.red == red && e.green == green && e.blue == blue)
			return (uint8)i;
	}
	return guess;
}

} // namespace kit

const color_map* system_colors()
{
	return &kit::SystemColorMap();
}
