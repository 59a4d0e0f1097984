// Windows of programs started by e2e tests, by title, and reading them from
// screenshots.
#ifndef VORN_TESTS_E2E_WINDOWS_H
#define VORN_TESTS_E2E_WINDOWS_H

#include "tests/e2e/XWindows.h"
#include "tests/e2e/XvfbSession.h"

#include <string>
#include <vector>

namespace e2e {

// The visible windows whose title is exactly the name.
inline std::vector<std::string> WindowsNamed(const std::string& name)
{
	return WindowsMatching("^" + name + "$");
}

// Dark pixels (text) in a rectangle of the shot, edges included.
inline int DarkPixels(const Screenshot& shot, int left, int top, int right, int bottom)
{
	int count = 0;
	for (int y = top; y <= bottom; y++) {
		for (int x = left; x <= right; x++) {
			unsigned int pixel = shot.At(x, y);
			if (pixel != 0xffffffffu && ((pixel >> 16) & 0xFF) < 80 && ((pixel >> 8) & 0xFF) < 80 &&
			    (pixel & 0xFF) < 80)
				count++;
		}
	}
	return count;
}

} // namespace e2e

#endif
