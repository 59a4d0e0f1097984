// Finding the windows of programs started by e2e tests, and reading them
// from screenshots.
#ifndef VORN_TESTS_E2E_WINDOWS_H
#define VORN_TESTS_E2E_WINDOWS_H

#include "project/Process.h"
#include "tests/e2e/XvfbSession.h"

#include <stdlib.h>

#include <sstream>
#include <string>
#include <vector>

namespace e2e {

struct Geometry {
	int x = 0, y = 0, width = 0, height = 0;
};

// The visible windows whose title is exactly the name.
inline std::vector<std::string> WindowsNamed(const std::string& name)
{
	std::string output;
	RunProcess({"xdotool", "search", "--onlyvisible", "--name", "^" + name + "$"},
	           ProcessOptions{nullptr, false, false}, &output);
	std::vector<std::string> ids;
	std::istringstream lines(output);
	for (std::string line; std::getline(lines, line);) {
		if (!line.empty())
			ids.push_back(line);
	}
	return ids;
}

inline Geometry GeometryOf(const std::string& window)
{
	std::string output;
	RunProcess({"xdotool", "getwindowgeometry", "--shell", window}, {}, &output);
	Geometry geometry;
	std::istringstream lines(output);
	for (std::string line; std::getline(lines, line);) {
		size_t equals = line.find('=');
		if (equals == std::string::npos)
			continue;
		int value = atoi(line.c_str() + equals + 1);
		std::string key = line.substr(0, equals);
		if (key == "X")
			geometry.x = value;
		else if (key == "Y")
			geometry.y = value;
		else if (key == "WIDTH")
			geometry.width = value;
		else if (key == "HEIGHT")
			geometry.height = value;
	}
	return geometry;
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
