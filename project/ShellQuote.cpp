/*
 * Wraps text in single quotes for a shell: it's becomes 'it'\''s', and null becomes ''.
 */
#include "project/ShellQuote.h"

BString ShellQuote(const char* text)
{
	BString quoted("'");
	for (const char* p = text != nullptr ? text : ""; *p != '\0'; p++) {
		if (*p == '\'')
			quoted << "'\\''";
		else
			quoted << *p;
	}
	quoted << "'";
	return quoted;
}
