#ifndef SYNTAX_LINE_SCANNER_H
#define SYNTAX_LINE_SCANNER_H

#include <SupportDefs.h>

// A run of a display line, [start, end), and its colour class.
struct ColourRun {
	int32 start;
	int32 end;
	int32 colour;
};

// Cuts one display line into coloured runs, in order, from the normal state.
// A line beginning with '#' whose first token is not a C++ word is one
// preprocessor run; a line beginning with '>' is one quoted run.
class LineScanner {
public:
	LineScanner(const char* text, int32 length);

	// The next run; false when the line is used up. Each call scans at most
	// once (FindString), so a painter may stop between calls.
	bool Next(ColourRun* run);

private:
	const char* fText;
	int32 fLength;
	int32 fPosition;
	bool fHasToken;
	ColourRun fToken;
};

#endif
