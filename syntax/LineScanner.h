#ifndef SYNTAX_LINE_SCANNER_H
#define SYNTAX_LINE_SCANNER_H

#include <SupportDefs.h>

#include "syntax/Scanner.h"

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
	LineScanner(const char* text, int32 length)
	    : fText(text), fLength(text != NULL && length > 0 ? length : 0), fPosition(0), fNext(fRuns),
	      fEnd(fRuns)
	{
	}

	// It points into its own runs.
	LineScanner(const LineScanner&) = delete;
	LineScanner& operator=(const LineScanner&) = delete;

	// The next run; false when the line is used up. Runs are cut a few dozen
	// at a time, so a painter may stop between calls.
	bool Next(ColourRun* run)
	{
		if (fNext == fEnd) {
			if (fPosition >= fLength)
				return false;
			Fill();
		}
		*run = *fNext++;
		return true;
	}

private:
	enum { BATCH = 32 };

	// Cuts the next runs from fPosition, which is before the end.
	void Fill()
	{
		int32 count;
		if (fPosition == 0 && (fText[0] == '#' || fText[0] == '>'))
			count = FillWhole();
		else
			count = CutRuns(fText, fLength, fPosition, fRuns, BATCH);
		fNext = fRuns;
		fEnd = fRuns + count;
		fPosition = fRuns[count - 1].end;
	}

	// The first runs of a line that may be one run; returns their count.
	int32 FillWhole();

	const char* fText;
	int32 fLength;
	int32 fPosition;
	// The runs cut and not yet handed on.
	const ColourRun* fNext;
	const ColourRun* fEnd;
	ColourRun fRuns[BATCH];
};

#endif
