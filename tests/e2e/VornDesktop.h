// Driving the real vorn under Xvfb: windows found by title, their places,
// clicks, keys and typing through xdotool, the clipboard read as another
// program would, and a vorn started with a home folder of its own.
#ifndef VORN_TESTS_E2E_VORN_DESKTOP_H
#define VORN_TESTS_E2E_VORN_DESKTOP_H

#include "project/Process.h"
#include "tests/e2e/Artifacts.h"
#include "tests/e2e/OtherClient.h"
#include "tests/e2e/XWindows.h"

#include <gtest/gtest.h>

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

inline std::string ReadFile(const std::string& path)
{
	std::ifstream file(path, std::ios::binary);
	std::stringstream text;
	text << file.rdbuf();
	return text.str();
}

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
	Key("alt+a");
	Key("alt+c");
	std::string text;
	OtherClient other;
	EXPECT_TRUE(other.ReadClipboard(&text));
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
