// The 256-colour map of B_CMAP8 pixels.
#ifndef KIT_COLOR_MAP_H
#define KIT_COLOR_MAP_H

#include <GraphicsDefs.h>

namespace kit {

// Indexes 0-31 are a grey ramp from black to white, 32-245 a 6 x 6 x 6 colour
// cube without black and white (red slowest), 246-254 the greys of the
// interface, and 255 (B_TRANSPARENT_MAGIC_CMAP8) is transparent; no colour
// appears twice.
const color_map& SystemColorMap();

rgb_color ColorForIndex(uint8 index);
// The closest colour of the map; colours with alpha below 128 give the
// transparent index.
uint8 IndexForColor(uint8 red, uint8 green, uint8 blue, uint8 alpha = 255);
inline uint8 IndexForColor(rgb_color color)
{
	return IndexForColor(color.red, color.green, color.blue, color.alpha);
}

} // namespace kit

#endif
