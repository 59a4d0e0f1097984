/*
 * Red, green and blue fills that PaletteView::Draw paints left to right.
 */
#ifndef SWATCHES_H
#define SWATCHES_H

#include <GraphicsDefs.h>

const int32 kSwatchCount = 3;
const rgb_color kSwatches[kSwatchCount] = {
	{255, 0, 0, 255},
	{0, 160, 0, 255},
	{0, 0, 255, 255},
};

#endif
