/*
 * Sums column widths byte by byte, so a two-byte character such as C3 A9 counts 1 for its lead
 * byte and 0 for the other.
 */
#include "core/UTFWidth.h"

namespace {

inline long ByteWidth(unsigned char c)
{
	if (c >= 0x80 && c <= 0xBF)
		return 0;
	if (c == '\t')
		return 4;
	return c >= 32 ? 1 : 0;
}

} // namespace

long UTFWidth(const char* bytes, long n)
{
	long width = 0;
	for (long i = 0; i < n; i++)
		width += ByteWidth(bytes[i]);
	return width;
}

// Needs n + 1 readable bytes. With width 3, a leading tab leaves width at -1 and returns 1.
long WidthUTF(const char* bytes, long& width, long n)
{
	long walked = 0;
	while (walked <= n) {
		width -= ByteWidth(bytes[walked++]);
		if (width <= 0)
			break;
	}
	return walked;
}

long CountWhite(const char* bytes, long n)
{
	long width = 0;
	for (long i = 0; i < n; i++) {
		if (bytes[i] == ' ')
			width++;
		else if (bytes[i] == '\t')
			width += 4;
		else
			break;
	}
	return width;
}
