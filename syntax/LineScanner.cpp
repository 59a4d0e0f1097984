/*
 * Chooses between one colour for a whole line and the ordinary cut into runs.
 */
#include "syntax/LineScanner.h"

#include "syntax/Scanner.h"

int32 LineScanner::FillWhole()
{
	const char* text = fText;
	const int32 length = fLength;
	// The first token decides whether the line is one run.
	const int32 count = CutRuns(text, length, 0, fRuns, 2);
	// With room for two runs, CutRuns stops after the first token, so the last run holds its
	// colour.
	if (fRuns[count - 1].colour != CPP_COLOUR) {
		int32 quotes = 0;
		// ">>> text" counts 3 and is odd; "> > text" counts 1.
		while (quotes < length && text[quotes] == '>')
			quotes++;
		int32 colour = quotes % 2 == 0 ? EVEN_QUOTE_COLOUR : ODD_QUOTE_COLOUR;
		if (text[0] == '#')
			colour = PREPROCESSOR_COLOUR;
		fRuns[0] = {0, length, colour};
		return 1;
	}
	return count;
}
