#ifndef VORN_CORE_UTF_WIDTH_H
#define VORN_CORE_UTF_WIDTH_H

// Display widths of document bytes: a tab is 4 columns, a UTF-8 continuation
// byte and any other control byte 0, everything else 1.
long UTFWidth(const char* bytes, long n);
// Walks bytes while width stays positive, subtracting each byte's width; stops
// after the byte that brings it to 0 or below (at most n + 1 bytes). Returns
// the bytes walked; width keeps the overshoot.
long WidthUTF(const char* bytes, long& width, long n);
// The width of the leading spaces and tabs among the first n bytes.
long CountWhite(const char* bytes, long n);

#endif
