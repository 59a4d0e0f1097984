#include "syntax/LineScanner.h"

#include "syntax/Hash.h"
#include "syntax/Scanner.h"

LineScanner::LineScanner(const char* text, int32 length)
    : fText(text), fLength(text != NULL && length > 0 ? length : 0), fPosition(0), fHasToken(false)
{
	InitHashTable();
}

bool LineScanner::Next(ColourRun* run)
{
	if (fHasToken) {
		fHasToken = false;
		*run = fToken;
		return true;
	}
	if (fPosition >= fLength)
		return false;

	const char* rest = fText + fPosition;
	const int32 restLength = fLength - fPosition;
	int32 start;
	int32 end;
	int32 colour = FindLoadedString(rest, restLength, &start, &end);
	if (fPosition == 0 && colour != CPP_COLOUR) {
		if (fText[0] == '#') {
			colour = PREPROCESSOR_COLOUR;
			start = 0;
			end = restLength;
		} else if (fText[0] == '>') {
			int32 quotes = 0;
			while (quotes < fLength && fText[quotes] == '>')
				quotes++;
			colour = quotes % 2 == 0 ? EVEN_QUOTE_COLOUR : ODD_QUOTE_COLOUR;
			start = 0;
			end = restLength;
		}
	}
	if (end <= 0 || end > restLength)
		end = restLength;
	if (start < 0 || start > end)
		start = 0;

	fToken.start = fPosition + start;
	fToken.end = fPosition + end;
	fToken.colour = colour;
	fPosition += end;
	if (start == 0) {
		*run = fToken;
		return true;
	}
	run->start = fToken.start - start;
	run->end = fToken.start;
	run->colour = PLAIN_COLOUR;
	fHasToken = fToken.end > fToken.start;
	return true;
}
