#ifndef SYNTAX_SCHEMES_H
#define SYNTAX_SCHEMES_H

#include <GraphicsDefs.h>

// A colour scheme is 32 colours: one per colour class of the scanner, then
// the background and the selection.
enum { SCHEME_COLOURS = 32, SCHEME_BACKGROUND = 30, SCHEME_SELECTION = 31 };

// The colour (red, green, blue), each taken modulo 256, opaque.
rgb_color col(int red, int green, int blue);

// Builds schemetab on the first call; later calls return at once.
void MakeSchemes();

// The scheme every editor view draws with; null until MakeSchemes.
extern rgb_color* schemetab;

#endif
