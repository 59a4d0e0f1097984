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
	    : fText(text), fLength(text != NULL && length > 0 ? length : 0), fPosition(0), fNext(0),
	      fCount(0)
	{
	}

	// The next run; false when the line is used up. Runs are cut a few dozen
	// at a time, so a painter may stop between calls.
	bool Next(ColourRun* run)
	{
		if (fNext == fCount) {
			if (fPosition >= fLength)
				return false;
			Fill();
		}
		// Field by field, as the runs were written: each load then takes its
		// bytes from one store.
		const ColourRun& next = fRuns[fNext++];
		run->start = next.start;
		run->end = next.end;
		run->colour = next.colour;
		return true;
	}

private:
	enum { BATCH = 32 };

	// Cuts the next runs from fPosition, which is before the end.
	void Fill()
	{
		fNext = 0;
		if (fPosition == 0 && (fText[0] == '#' || fText[0] == '>'))
			FillWhole();
		else
			fCount = CutRuns(fText, fLength, fPosition, fRuns, BATCH);
		fPosition = fRuns[fCount - 1].end;
	}

	// The first runs of a line that may be one run.
	void FillWhole();

	const char* fText;
	int32 fLength;
	int32 fPosition;
	int32 fNext;
	int32 fCount;
	ColourRun fRuns[BATCH];
};

#endif
