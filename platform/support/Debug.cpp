/*
 * Prints formatted debug text to standard error and turns failed assertions into a debugger call.
 */
#include <Debug.h>

#include <stdarg.h>

bool _rtDebugFlag = true;

static int print_to_errors(const char* format, va_list args)
{
	int written = vfprintf(stderr, format, args);
	// Flushing at once gets the text out even if the program crashes right after.
	fflush(stderr);
	return written;
}

int _debugPrintf(const char* format, ...)
{
	va_list args;
	va_start(args, format);
	int written = print_to_errors(format, args);
	va_end(args);
	return written;
}

int _sPrintf(const char* format, ...)
{
	va_list args;
	va_start(args, format);
	int written = print_to_errors(format, args);
	va_end(args);
	return written;
}

int _debuggerAssert(const char* file, int line, const char* message)
{
	char text[1024];
	// Longer messages are cut to 1023 characters plus the terminator.
	snprintf(text, sizeof(text), "Assert failed: File: %s, Line: %d. %s", file, line, message);
	debugger(text);
	return 0;
}
