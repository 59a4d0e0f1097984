// Running test code on a window with it locked, and waiting for windows.
#ifndef TESTS_WINDOW_WAITS_H
#define TESTS_WINDOW_WAITS_H

#include <OS.h>
#include <Window.h>

#include "platform/app/AppHooks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

inline void Locked(BWindow* window, const std::function<void()>& code)
{
	ASSERT_TRUE(window->Lock());
	code();
	window->Unlock();
}

// The first of the program's windows with that title, or null.
inline BWindow* FindWindow(const char* title)
{
	const kit::WindowHooks* hooks = kit::GetWindowHooks();
	for (int32 i = 0; hooks != nullptr && i < hooks->countWindows(); i++) {
		BWindow* window = hooks->windowAt(i);
		if (window != nullptr && strcmp(window->Title(), title) == 0)
			return window;
	}
	return nullptr;
}

// Waits (at most about five seconds) until no window has that title.
inline bool WaitUntilGone(const char* title)
{
	for (int i = 0; i < 500 && FindWindow(title) != nullptr; i++)
		snooze(10000);
	return FindWindow(title) == nullptr;
}

#endif
