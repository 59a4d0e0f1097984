// Pieces of the text the designer writes: string literals, element names,
// and the files of a new project.
#ifndef VORN_DESIGNER_DESIGNTEXT_H
#define VORN_DESIGNER_DESIGNTEXT_H

#include <String.h>

// text as the inside of a C++ string literal: quotes, backslashes and
// control characters escaped.
BString EscapeLiteral(const char* text);

// Why name cannot be an element's name in generated code (empty, not an
// identifier, a keyword), or NULL when it can.
const char* NameProblem(const char* name);

// The whole view source and header of a new project around the
// construction and declaration blocks.
BString ViewSource(const BString& constructors);
BString ViewHeader(const BString& headers);

// Replaces the line of text that reads "BRect rect(100,100,300,200);" (with
// its indentation) by the window rectangle for a canvas of width x height.
// False when text has no such line.
bool ReplaceWindowRect(BString& text, int32 width, int32 height);

// Reads or replaces a whole file; replacing writes a temporary file in the
// same folder and renames it over path, so a failed write leaves the old
// file as it was. B_OK or the error.
status_t ReadWholeFile(const char* path, BString& text);
status_t ReplaceWholeFile(const char* path, const BString& text);

#endif
