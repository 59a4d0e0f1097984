// The windows on the test server, found and measured with xdotool.
#ifndef VORN_TESTS_E2E_XWINDOWS_H
#define VORN_TESTS_E2E_XWINDOWS_H

#include "project/Process.h"

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace e2e {

// A window's place and size in pixels; fields that xdotool does not report stay 0.
struct Geometry {
	int x = 0, y = 0, width = 0, height = 0;
};

// The visible windows whose title matches the regular expression.
inline std::vector<std::string> WindowsMatching(const std::string& pattern)
{
	std::string output;
	// The pattern may match any part of a title unless it is anchored. Ids come one to a line, and
	// no match gives an empty list.
	RunProcess({"xdotool", "search", "--onlyvisible", "--name", pattern},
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
	// With --shell the output is KEY=value lines: "WIDTH=640" splits at the equals sign into WIDTH
	// and 640. Keys not compared below are ignored.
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

// The window that has the keyboard focus.
inline std::string FocusedWindow()
{
	std::string output;
	RunProcess({"xdotool", "getwindowfocus"}, ProcessOptions{nullptr, false, false}, &output);
	// Without the line end the id compares equal to those from WindowsMatching().
	while (!output.empty() && (output.back() == '\n' || output.back() == ' '))
		output.pop_back();
	return output;
}

} // namespace e2e

#endif
