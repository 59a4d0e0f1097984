#ifndef SHELL_QUOTE_H
#define SHELL_QUOTE_H

#include <String.h>

// The one way a path or name enters a shell line: 'text' with every ' written
// as '\'' so that no character of it can change the command.
BString ShellQuote(const char* text);

#endif
