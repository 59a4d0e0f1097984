/*
 * Provides printing, tracing and assertion macros in two sets, chosen at compile time by DEBUG. In
 * the debug set they call the functions declared here or the system debugger, some only while a
 * run-time flag is on. In the other set their arguments are dropped without being evaluated, so an
 * argument must not do work the program relies on.
 */
#ifndef _DEBUG_H
#define _DEBUG_H
#include <KitHeaderBegin.h>

#include <OS.h>

#include <stdio.h>

// Debugging aids that cost nothing unless DEBUG is defined non-zero.

#ifdef __cplusplus
extern "C" {
#endif

// Checked by PRINT_OBJECT, DEBUGGER and TRESPASS; PRINT, TRACE and the assertions call their
// functions without testing it here.
extern bool _rtDebugFlag;

// printf-like output to standard error (the platform's serial port too).
int _debugPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
int _sPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Reports a failed assertion and stops in the debugger.
int _debuggerAssert(const char* file, int line, const char* message);

#ifdef __cplusplus
}
#endif

#if defined(DEBUG) && DEBUG
#define SET_DEBUG_ENABLED(flag) (_rtDebugFlag = (flag))
#define IS_DEBUG_ENABLED() _rtDebugFlag
// The argument brings its own parentheses: PRINT(("x=%d\n", x)) becomes _debugPrintf ("x=%d\n",
// x), so one macro parameter carries a whole argument list.
#define SERIAL_PRINT(args) _sPrintf args
#define PRINT(args) _debugPrintf args
// The do-while wrapper makes this a single statement, so it works in an if without braces that is
// followed by else.
#define PRINT_OBJECT(object)                                                                       \
	do {                                                                                           \
		if (_rtDebugFlag) {                                                                        \
			PRINT(("%s\t", #object));                                                              \
			(object).PrintToStream();                                                              \
		}                                                                                          \
	} while (0)
#define TRACE() _debugPrintf("%s:%d:%s\n", __FILE__, __LINE__, __PRETTY_FUNCTION__)
#define SERIAL_TRACE() _sPrintf("%s:%d:%s\n", __FILE__, __LINE__, __PRETTY_FUNCTION__)
#define DEBUGGER(message)                                                                          \
	do {                                                                                           \
		if (_rtDebugFlag)                                                                          \
			debugger(message);                                                                     \
	} while (0)
// An expression of type int rather than a statement, so it can also stand inside a larger
// expression; the condition is evaluated once.
#define ASSERT(expression)                                                                         \
	(!(expression) ? _debuggerAssert(__FILE__, __LINE__, #expression) : (int)0)
#define ASSERT_WITH_MESSAGE(expression, message)                                                   \
	(!(expression) ? _debuggerAssert(__FILE__, __LINE__, message) : (int)0)
#define TRESPASS() DEBUGGER("Should not be here")
#define DEBUG_ONLY(arg) arg
#else
#define SET_DEBUG_ENABLED(flag) (void)0
#define IS_DEBUG_ENABLED() 0
#define SERIAL_PRINT(args) (void)0
#define PRINT(args) (void)0
#define PRINT_OBJECT(object) (void)0
#define TRACE() (void)0
#define SERIAL_TRACE() (void)0
#define DEBUGGER(message) (void)0
#define ASSERT(expression) (void)0
#define ASSERT_WITH_MESSAGE(expression, message) (void)0
#define TRESPASS() (void)0
// Empty rather than (void)0, so that it can also wrap a declaration.
#define DEBUG_ONLY(arg)
#endif

// Checked by the compiler whether or not DEBUG is set. A condition with a comma outside
// parentheses needs an extra pair, or it counts as two macro arguments.
#define STATIC_ASSERT(expression) static_assert(expression, #expression)

#include <KitHeaderEnd.h>
#endif
