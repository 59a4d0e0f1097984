/*
 * Checks the colour map in both directions, from index to colour and from colour to index. Indexes
 * 0 to 254 must round trip, while the last one is kept for transparency. A grid of colours is
 * compared with a full search of the map, and BScreen must give the same answers as the kit
 * functions.
 */
#include <GraphicsDefs.h>
#include <InterfaceDefs.h>
#include <Screen.h>

#include <gtest/gtest.h>

#include <cmath>

#include "platform/interface/ColorMap.h"

namespace {

TEST(ColorMapTest, EveryIndexRoundTrips)
{
	for (int i = 0; i < 255; i++) {
		// The round trip also shows that no two entries share a colour, since one of them would
		// come back as the other's index.
		rgb_color color = kit::ColorForIndex((uint8)i);
		EXPECT_EQ(255, color.alpha);
		EXPECT_EQ(i, kit::IndexForColor(color)) << "index " << i;
	}
	EXPECT_EQ(B_TRANSPARENT_MAGIC_CMAP8, kit::IndexForColor(B_TRANSPARENT_COLOR));
	EXPECT_EQ(B_TRANSPARENT_32_BIT, kit::ColorForIndex(B_TRANSPARENT_MAGIC_CMAP8));
}

double Distance(const rgb_color& c, int r, int g, int b)
{
	return std::sqrt(double((c.red - r) * (c.red - r) + (c.green - g) * (c.green - g) +
	                        (c.blue - b) * (c.blue - b)));
}

TEST(ColorMapTest, NearestColourIsClose)
{
	// Within a little of the best the map has, allowing for the 5-bit lookup
	// table and the weighting of the channels.
	for (int r = 0; r < 256; r += 17) {
		for (int g = 0; g < 256; g += 15) {
			for (int b = 0; b < 256; b += 13) {
				double best = 1e9;
				for (int i = 0; i < 255; i++)
					best = std::min(best, Distance(kit::ColorForIndex((uint8)i), r, g, b));
				rgb_color c = kit::ColorForIndex(kit::IndexForColor(r, g, b));
				// The factor covers the weighting and the added 8 keeps the limit usable where the
				// map has the exact colour: a best distance of 0 allows 8, one of 10 allows 23.
				EXPECT_LE(Distance(c, r, g, b), best * 1.5 + 8) << r << "," << g << "," << b;
			}
		}
	}
}

TEST(ColorMapTest, InterfaceColoursAreExact)
{
	const color_which named[] = {B_PANEL_BACKGROUND_COLOR, B_MENU_SELECTED_BACKGROUND_COLOR,
	                             B_DOCUMENT_BACKGROUND_COLOR, B_PANEL_TEXT_COLOR};
	for (color_which which : named) {
		rgb_color color = ui_color(which);
		EXPECT_EQ(color, kit::ColorForIndex(kit::IndexForColor(color))) << which;
	}
}

TEST(ColorMapTest, InversionAndScreenAccess)
{
	const color_map* map = system_colors();
	uint8 black = kit::IndexForColor(0, 0, 0), white = kit::IndexForColor(255, 255, 255);
	EXPECT_EQ(white, map->inversion_map[black]);
	EXPECT_EQ(black, map->inversion_map[white]);
	BScreen screen;
	// The pointers are compared, so the screen must hand out the very same map and not an equal
	// copy.
	EXPECT_EQ(map, screen.ColorMap());
	EXPECT_EQ(black, screen.IndexForColor(0, 0, 0));
	EXPECT_EQ(make_color(255, 255, 255), screen.ColorForIndex(white));
	// Alpha plays no part: a colour left with alpha 0 keeps its own index.
	EXPECT_EQ(screen.IndexForColor(10, 20, 30, 255), screen.IndexForColor(10, 20, 30, 0));
	EXPECT_NE(B_TRANSPARENT_MAGIC_CMAP8, screen.IndexForColor(10, 20, 30, 0));
	EXPECT_EQ(B_TRANSPARENT_MAGIC_CMAP8, screen.IndexForColor(B_TRANSPARENT_COLOR));
	rgb_color unset = {0, 0, 255};
	unset.alpha = 0;
	EXPECT_EQ(screen.IndexForColor(unset), kit::IndexForColor(0, 0, 255));
	int distinct = 0;
	// Counts the greys that do not share black's index. Of the 16 steps the first is black itself,
	// so 15 is the highest possible count, and treating alpha 0 as transparent would give 0.
	for (int gray = 0; gray < 256; gray += 16)
		distinct += screen.IndexForColor(gray, gray, gray, 0) != screen.IndexForColor(0, 0, 0, 0);
	EXPECT_GE(distinct, 12);
}

} // namespace
