#include "syntax/LineScanner.h"

#include "syntax/Scanner.h"

void LineScanner::FillWhole()
{
	const char* text = fText;
	const int32 length = fLength;
	// The first token decides whether the line is one run.
	fCount = CutRuns(text, length, 0, fRuns, 2);
	if (fRuns[fCount - 1].colour != CPP_COLOUR) {
		int32 quotes = 0;
		while (quotes < length && text[quotes] == '>')
			quotes++;
		int32 colour = quotes % 2 == 0 ? EVEN_QUOTE_COLOUR : ODD_QUOTE_COLOUR;
		if (text[0] == '#')
			colour = PREPROCESSOR_COLOUR;
		fRuns[0] = {0, length, colour};
		fCount = 1;
	}
}
