/*
 * Builds one colour table for the whole program on the first call to MakeSchemes and publishes it
 * through schemetab, which must not be indexed before that call has returned.
 */
#include "syntax/Schemes.h"

#include "syntax/Scanner.h"

#include <mutex>

rgb_color* schemetab = NULL;

namespace {

std::once_flag sSchemesOnce;

} // namespace

rgb_color col(int red, int green, int blue)
{
	rgb_color colour;
	colour.red = (uint8)red;
	colour.green = (uint8)green;
	colour.blue = (uint8)blue;
	colour.alpha = 255;
	return colour;
}

void MakeSchemes()
{
	std::call_once(sSchemesOnce, [] {
		rgb_color* scheme = new rgb_color[SCHEME_COLOURS];
		scheme[PLAIN_COLOUR] = col(10, 10, 10);
		// Classes given no colour below, such as INTEGER_COLOUR, keep the plain one.
		for (int32 i = 1; i < SCHEME_COLOURS; i++)
			scheme[i] = scheme[PLAIN_COLOUR];
		scheme[STRING_COLOUR] = col(63, 72, 132);
		scheme[COMMENT_COLOUR] = col(161, 90, 14);
		scheme[CPP_COLOUR] = col(57, 116, 121);
		scheme[BE_COLOUR] = col(68, 138, 0);
		scheme[CONST_COLOUR] = col(170, 0, 0);
		scheme[SCHEME_BACKGROUND] = col(255, 255, 255);
		scheme[SCHEME_SELECTION] = col(255, 236, 124);
		// Set only after the table is filled; call_once holds concurrent callers until then.
		schemetab = scheme;
	});
}
