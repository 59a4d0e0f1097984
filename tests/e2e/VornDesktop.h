// Driving the real vorn under Xvfb: windows found by title, their places,
// clicks, keys and typing through xdotool, the clipboard read as another
// program would, and a vorn started with a home folder of its own.
#ifndef VORN_TESTS_E2E_VORN_DESKTOP_H
#define VORN_TESTS_E2E_VORN_DESKTOP_H

#include "project/Process.h"
#include "tests/e2e/Artifacts.h"
#include "tests/e2e/OtherClient.h"
#include "tests/e2e/XWindows.h"
#include "tests/support/FileText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace e2e {

struct Point {
	int x, y;
	Point operator+(Point other) const { return {x + other.x, y + other.y}; }
};

using test_support::ReadFile;

inline std::string Capture(const std::vector<std::string>& argv)
{
	std::string output;
	RunProcess(argv, ProcessOptions(), &output);
	return output;
}

// The shown windows whose title is exactly name.
inline std::vector<std::string> Windows(const std::string& name)
{
	std::string pattern = "^";
	for (char c : name) {
		if (strchr("\\^$.|?*+()[]{}", c) != nullptr)
			pattern += '\\';
		pattern += c;
	}
	std::string ids = Capture({"xdotool", "search", "--onlyvisible", "--name", pattern + "$"});
	std::vector<std::string> found;
	std::istringstream lines(ids);
	for (std::string id; std::getline(lines, id);) {
		if (!id.empty())
			found.push_back(id);
	}
	return found;
}

inline std::string WaitForWindow(const std::string& name, int milliseconds = 20000)
{
	std::vector<std::string> found;
	WaitUntil(
	    [&] {
		    found = Windows(name);
		    return !found.empty();
	    },
	    milliseconds);
	return found.empty() ? "" : found.back();
}

// Waits until the window has the keyboard focus, so that keys reach it.
inline bool WaitForFocus(const std::string& window)
{
	return WaitUntil([&] { return FocusedWindow() == window; });
}

// The popup menus on the screen, from left to right.
inline std::vector<Geometry> Menus()
{
	std::vector<Geometry> menus;
	for (const std::string& menu : Windows("menu"))
		menus.push_back(GeometryOf(menu));
	std::sort(menus.begin(), menus.end(),
	          [](const Geometry& a, const Geometry& b) { return a.x < b.x; });
	return menus;
}

// Waits until count menus are shown and answers the rightmost.
inline Geometry WaitForMenus(size_t count)
{
	std::vector<Geometry> menus;
	EXPECT_TRUE(WaitUntil([&] {
		menus = Menus();
		return menus.size() == count;
	})) << count
	    << " menus wanted, " << menus.size() << " shown";
	return menus.empty() ? Geometry() : menus.back();
}

inline Point Origin(const std::string& window)
{
	e2e::Geometry geometry = GeometryOf(window);
	return {geometry.x, geometry.y};
}

inline Point Size(const std::string& window)
{
	e2e::Geometry geometry = GeometryOf(window);
	return {geometry.width, geometry.height};
}

inline void MoveTo(Point at)
{
	Session().XDoTool({"mousemove", std::to_string(at.x), std::to_string(at.y)});
}

inline void Click(Point at, int button = 1)
{
	MoveTo(at);
	Session().XDoTool({"click", std::to_string(button)});
	Pause();
}

// Opens a menu of the window's menu bar and picks one of its items, both
// given by their place in the window.
inline void PickFromMenuBar(const std::string& window, Point title, Point item)
{
	Point origin = Origin(window);
	Click(origin + title);
	WaitForMenus(1);
	Click(origin + item);
	WaitForMenus(0);
}

inline void Key(const std::string& keys)
{
	Session().XDoTool({"key", keys});
	Pause();
}

inline void Type(const std::string& text)
{
	Session().XDoTool({"type", "--delay", "20", "--", text});
	Pause();
}

// The selection of a text view or field, copied with Command-C and read as
// another program would.
inline std::string CopyFromFocus()
{
	// Another program owns the clipboard first, so the copy is seen when it lands.
	const std::string before = "(nothing copied yet)";
	OtherClient owner;
	owner.ServeClipboard(before);
	Key("alt+a");
	Key("alt+c");
	std::string text;
	EXPECT_TRUE(WaitUntil([&] {
		OtherClient other;
		return other.ReadClipboard(&text) && text != before;
	})) << "nothing was copied";
	return text;
}

// vorn with a home folder of its own; editor is its first window.
class VornTest : public ::testing::Test {
protected:
	void SetUp() override
	{
		ASSERT_TRUE(Session().Ok());
		home = Session().Folder() + "/home-" +
		       ::testing::UnitTest::GetInstance()->current_test_info()->name();
		ASSERT_EQ(RunProcess({"mkdir", "-p", home + "/.config", home + "/run"}), 0);
		chmod((home + "/run").c_str(), 0700);
		setenv("HOME", home.c_str(), 1);
		setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
		setenv("XDG_STATE_HOME", (home + "/.state").c_str(), 1);
		setenv("XDG_DATA_HOME", (home + "/.data").c_str(), 1);
		setenv("XDG_RUNTIME_DIR", (home + "/run").c_str(), 1);
		for (const char* name : {"MAKEFLAGS", "MFLAGS", "MAKELEVEL", "VORN_HEADLESS"})
			unsetenv(name);
		ProcessOptions options;
		options.directory = home.c_str();
		options.ownGroup = true;
		std::vector<std::string> argv = {std::string(VORN_BINARY_DIR) + "/vorn"};
		argv.insert(argv.end(), arguments.begin(), arguments.end());
		vorn = StartProcess(argv, options, nullptr);
		ASSERT_GT(vorn, 0);
		editor = WaitForWindow(editorTitle);
		ASSERT_FALSE(editor.empty()) << "no editor window";
		Pause();
	}

	void TearDown() override
	{
		if (vorn > 0) {
			kill(-vorn, SIGTERM);
			WaitProcess(vorn);
		}
	}

	std::string home;
	// What vorn is started with and its first window's title, set before SetUp.
	std::vector<std::string> arguments;
	std::string editorTitle = "Vorn";
	pid_t vorn = -1;
	std::string editor;
};

} // namespace e2e

#endif
