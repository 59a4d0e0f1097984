// The real vorn under Xvfb, driven with xdotool as a user would: the shell
// window at start, files from the command line, saving and undo, code hints,
// going to a line, a new project built and run, a snippet, the quit question,
// settings kept between starts, and names a shell would read as code.
// Screenshots are kept in the build folder under e2e-artifacts/ as vorn_*.png.
#include "project/Process.h"
#include "tests/e2e/Artifacts.h"
#include "tests/e2e/OtherClient.h"
#include "tests/e2e/XWindows.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using e2e::Session;
using e2e::Shot;
using e2e::WaitUntil;

using e2e::Geometry;
using e2e::GeometryOf;

std::vector<std::string> WindowsNamed(const std::string& pattern)
{
	return e2e::WindowsMatching(pattern);
}

// Pixels of a rectangle of the shot for which the test holds.
int Count(const e2e::Screenshot& shot, int left, int top, int right, int bottom,
          bool (*test)(unsigned int))
{
	int count = 0;
	for (int y = top; y <= bottom; y++) {
		for (int x = left; x <= right; x++) {
			unsigned int pixel = shot.At(x, y);
			if (pixel != 0xffffffffu && test(pixel))
				count++;
		}
	}
	return count;
}

bool Dark(unsigned int pixel)
{
	return ((pixel >> 16) & 0xFF) < 90 && ((pixel >> 8) & 0xFF) < 90 && (pixel & 0xFF) < 90;
}

// The hint list's text colour (115, 120, 184) and its antialiased edges.
bool HintBlue(unsigned int pixel)
{
	int r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
	return b > 150 && b - r > 40 && b - g > 30 && r < 200;
}

std::string Read(const std::string& path)
{
	std::ifstream in(path, std::ios::binary);
	return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Write(const std::string& path, const std::string& text)
{
	fs::create_directories(fs::path(path).parent_path());
	std::ofstream(path, std::ios::binary) << text;
}

std::string FileUri(const std::string& path)
{
	static const char kHex[] = "0123456789ABCDEF";
	std::string uri = "file://";
	for (unsigned char c : path) {
		if (isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.') {
			uri += char(c);
		} else {
			uri += '%';
			uri += kHex[c >> 4];
			uri += kHex[c & 15];
		}
	}
	return uri;
}

// Window-relative places of the editor window's default layout.
const int kEditorX = 400, kEditorY = 150;
const int kViewMenuX = 303, kMenuY = 10;
const int kCodeCompletionY = 136;

class VornProgram : public ::testing::Test {
protected:
	void SetUp() override
	{
		ASSERT_TRUE(Session().Ok()) << "Xvfb did not start";
		const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
		root = Session().Folder() + "/" + info->name();
		fs::remove_all(root);
		home = root + "/home";
		fs::create_directories(home);
		fs::create_directories(root + "/config");
		Write(root + "/sentinel", "still here\n");
	}

	void TearDown() override
	{
		for (const std::string& window : WindowsNamed("^YourApp$")) {
			std::string pid;
			RunProcess({"xdotool", "getwindowpid", window}, {}, &pid);
			if (atoi(pid.c_str()) > 0)
				kill(atoi(pid.c_str()), SIGTERM);
		}
		Stop();
		EXPECT_EQ(Read(root + "/sentinel"), "still here\n");
		EXPECT_FALSE(fs::exists(home + "/pwned"));
	}

	// Starts vorn in the home folder with its own settings.
	void Start(const std::vector<std::string>& arguments = {})
	{
		std::string program = std::string(VORN_BINARY_DIR) + "/vorn";
		std::string out = root + "/out.txt";
		vorn = fork();
		if (vorn == 0) {
			if (chdir(home.c_str()) != 0)
				_exit(126);
			setenv("HOME", home.c_str(), 1);
			setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
			int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
			dup2(fd, 1);
			dup2(fd, 2);
			std::vector<char*> argv = {const_cast<char*>(program.c_str())};
			for (const std::string& argument : arguments)
				argv.push_back(const_cast<char*>(argument.c_str()));
			argv.push_back(nullptr);
			execv(program.c_str(), argv.data());
			_exit(127);
		}
		ASSERT_GT(vorn, 0);
		ASSERT_TRUE(WaitUntil([&] { return !WindowsNamed("^Vorn").empty(); }, 10000));
		window = WindowsNamed("^Vorn")[0];
		Click(kEditorX, kEditorY);
	}

	bool Exited(int milliseconds)
	{
		int status;
		bool ended =
		    WaitUntil([&] { return waitpid(vorn, &status, WNOHANG) == vorn; }, milliseconds);
		if (ended)
			vorn = -1;
		return ended;
	}

	void Stop()
	{
		if (vorn <= 0)
			return;
		kill(vorn, SIGTERM);
		WaitProcess(vorn);
		vorn = -1;
	}

	void Key(const std::string& keys)
	{
		Session().XDoTool({"key", "--delay", "40", keys});
		usleep(150000);
	}

	void Type(const std::string& text)
	{
		Session().XDoTool({"type", "--delay", "25", text});
		usleep(200000);
	}

	void Click(int x, int y, const char* button = "1")
	{
		Geometry g = GeometryOf(window);
		Session().XDoTool({"mousemove", std::to_string(g.x + x), std::to_string(g.y + y)});
		Session().XDoTool({"click", button});
		usleep(250000);
	}

	// The shown document's text, through Select All, Copy and the clipboard.
	std::string DocText()
	{
		Key("alt+a");
		Key("alt+c");
		Key("alt+shift+a");
		std::string text;
		e2e::OtherClient other;
		other.ReadClipboard(&text);
		return text;
	}

	std::string Printed() { return Read(root + "/out.txt"); }

	// A shot of the editor window alone, kept beside the whole screen's.
	e2e::Screenshot ShotOfWindow(const std::string& name)
	{
		e2e::Screenshot shot = Shot(name + ".png");
		Geometry g = GeometryOf(window);
		std::string crop = std::to_string(g.width) + "x" + std::to_string(g.height) + "+" +
		                   std::to_string(g.x) + "+" + std::to_string(g.y);
		RunProcess({"convert", e2e::ArtifactDir() + "/" + name + ".png", "-crop", crop, "+repage",
		            e2e::ArtifactDir() + "/" + name + "_window.png"});
		return shot;
	}

	std::string root, home, window;
	pid_t vorn = -1;
};

TEST_F(VornProgram, StartsWithOneWindowOnTheShellThatRunsCommands)
{
	Start();
	std::vector<std::string> windows = WindowsNamed("^Vorn$");
	EXPECT_EQ(windows.size(), 1u);
	// The first run unpacked the documentation and asked nothing.
	EXPECT_TRUE(fs::is_directory(root + "/config/Vorn/Docs"));
	EXPECT_FALSE(fs::is_empty(root + "/config/Vorn/Docs"));
	EXPECT_FALSE(fs::exists(root + "/config/Vorn/Docs/vorn_docs_temp.zip"));
	EXPECT_TRUE(WindowsNamed("^Vorn$").size() == 1);
	Type("$ echo hi");
	Key("Return");
	ASSERT_TRUE(
	    WaitUntil([&] { return DocText().find("Execution Complete.") != std::string::npos; }));
	std::string text = DocText();
	EXPECT_NE(text.find("$ echo hi"), std::string::npos) << text;
	EXPECT_NE(text.find("hi\n  Execution Complete.\n"), std::string::npos) << text;
	ShotOfWindow("vorn_shell");
	// Quitting with only the shell's output asks nothing.
	Key("alt+q");
	EXPECT_TRUE(Exited(3000));
}

TEST_F(VornProgram, OpensFilesFromTheCommandLineSavesByteExactAndUndoes)
{
	const std::string original = "first line\r\nsecond\ttabbed \xc3\xa9t\xc3\xa9\nno end";
	Write(home + "/a.cpp", original);
	Write(home + "/b.cpp", "// b\n");
	Start({"a.cpp", "b.cpp", "missing"});
	EXPECT_EQ(WindowsNamed("^Vorn$").size(), 1u);
	EXPECT_TRUE(WaitUntil([&] {
		return Printed().find("Vorn:<sniff> Couldn't open 'missing'\n") != std::string::npos;
	}));
	std::string printed = Printed();
	EXPECT_EQ(printed.find("Try using a more explicit pathname\n"),
	          printed.rfind("Try using a more explicit pathname\n"));
	EXPECT_NE(printed.find("Try using a more explicit pathname\n"), std::string::npos);
	EXPECT_EQ(DocText(), original);

	// The first line's start.
	Click(203, 27);
	Type("X");
	Key("alt+s");
	ASSERT_TRUE(WaitUntil([&] { return Read(home + "/a.cpp") == "X" + original; }))
	    << Read(home + "/a.cpp");
	Key("alt+z");
	EXPECT_TRUE(WaitUntil([&] { return DocText() == original; })) << DocText();
	Key("alt+s");
	EXPECT_TRUE(WaitUntil([&] { return Read(home + "/a.cpp") == original; }));
	EXPECT_EQ(Read(home + "/b.cpp"), "// b\n");
}

TEST_F(VornProgram, TypingListsHintsAndGoToLineMoves)
{
	std::string lines;
	for (int i = 1; i <= 30; i++)
		lines += "line " + std::to_string(i) + "\n";
	Write(home + "/lines.cpp", lines);
	Start({"lines.cpp"});
	Geometry g = GeometryOf(window);
	// The hint pane: right of x = 600 and below y = 407 in an 800 x 600 window.
	e2e::Screenshot before = Shot("vorn_no_hints.png");
	int blueBefore = Count(before, g.x + 600, g.y + 410, g.x + 790, g.y + 590, HintBlue);
	// A word of its own at the start of a new line.
	Key("Return");
	Type("pri");
	ASSERT_TRUE(WaitUntil([&] {
		e2e::Screenshot shot = Shot("vorn_hints.png");
		return Count(shot, g.x + 600, g.y + 410, g.x + 790, g.y + 590, HintBlue) > blueBefore + 30;
	}));
	ShotOfWindow("vorn_hints");
	for (int i = 0; i < 4; i++)
		Key("BackSpace");

	Key("alt+comma");
	Type("12");
	Key("Return");
	Type("X");
	Key("alt+s");
	ASSERT_TRUE(WaitUntil([&] { return Read(home + "/lines.cpp") != lines; }));
	std::istringstream saved(Read(home + "/lines.cpp"));
	std::string line;
	for (int i = 1; i <= 12; i++)
		std::getline(saved, line);
	EXPECT_EQ(line, "Xline 12");
}

TEST_F(VornProgram, NewProjectMakesRunsAndShowsTheSkeletonWindow)
{
	Start();
	Key("alt+shift+n");
	ASSERT_TRUE(
	    WaitUntil([&] { return !WindowsNamed("Select a location to save your project").empty(); }));
	// The panel proposes "project name", selected: typing replaces it.
	Type("My App");
	Key("Return");
	std::string project = home + "/MyApp";
	ASSERT_TRUE(WaitUntil([&] { return fs::exists(project + "/makefile"); }, 10000));
	for (const char* name : {"yourapp.h", "yourapp.cpp", "yourappwindow.h", "yourappwindow.cpp",
	                         "yourappview.h", "yourappview.cpp", "yourapp.rsrc"})
		EXPECT_TRUE(fs::is_regular_file(project + "/" + name)) << name;
	EXPECT_FALSE(fs::exists(home + "/vorn_temp.zip"));
	for (const auto& entry : fs::directory_iterator(home))
		EXPECT_EQ(entry.path().filename().string().find(".vorn-project"), std::string::npos);
	ASSERT_TRUE(WaitUntil([&] { return !WindowsNamed("^Vorn -  " + project + "$").empty(); }));
	window = WindowsNamed("^Vorn -  " + project + "$")[0];
	// The list shows the sources under their header.
	Geometry g = GeometryOf(window);
	e2e::Screenshot listed = ShotOfWindow("vorn_new_project");
	EXPECT_GT(Count(listed, g.x + 5, g.y + 30, g.x + 190, g.y + 200, Dark), 200);

	Key("alt+m");
	ASSERT_TRUE(WaitUntil([&] { return fs::exists(project + "/YourApp"); }, 60000));
	usleep(1500000);
	e2e::Screenshot made;
	ASSERT_TRUE(WaitUntil([&] {
		made = ShotOfWindow("vorn_make");
		return Count(made, g.x + 205, g.y + 410, g.x + 590, g.y + 595, Dark) > 400;
	}));
	// The first source file of the list opens in the editor.
	Key("alt+0");
	ASSERT_TRUE(WaitUntil([&] {
		e2e::Screenshot shot = ShotOfWindow("vorn_project");
		return Count(shot, g.x + 205, g.y + 30, g.x + 780, g.y + 300, Dark) > 300;
	}));
	Click(kEditorX, kEditorY);
	Key("alt+r");
	ASSERT_TRUE(WaitUntil([&] { return !WindowsNamed("^YourApp$").empty(); }, 60000));
	std::string yourApp = WindowsNamed("^YourApp$")[0];
	Geometry app = GeometryOf(yourApp);
	EXPECT_EQ(app.width, 201);
	EXPECT_EQ(app.height, 101);
	usleep(500000);
	e2e::Screenshot running = Shot("vorn_run.png");
	// "Vorn skeleton application" along the top, "Button label" at the bottom.
	EXPECT_GT(Count(running, app.x + 5, app.y + 2, app.x + 195, app.y + 30, Dark), 50);
	EXPECT_GT(Count(running, app.x + 60, app.y + 65, app.x + 140, app.y + 95, Dark), 40);
}

TEST_F(VornProgram, RightClickInsertsALoopSnippet)
{
	Write(home + "/loop.cpp", "");
	Start({"loop.cpp"});
	Click(kEditorX, kEditorY, "3");
	Key("Down");
	Key("Right");
	Key("Down");
	Key("Right");
	ShotOfWindow("vorn_snippet_menu");
	Key("Return");
	EXPECT_TRUE(WaitUntil([&] {
		return DocText() == "\nfor( int i=1; i<X; i++ ) \n{\n\t//action\n}\n";
	})) << DocText();
}

TEST_F(VornProgram, QuitWithAModifiedFileAsks)
{
	Write(home + "/edit.cpp", "text\n");
	Start({"edit.cpp"});
	Type("changed ");
	Key("alt+q");
	ASSERT_TRUE(WaitUntil([&] { return !WindowsNamed("^Quitting Alert$").empty(); }));
	Shot("vorn_quit_question.png");
	// Enter is the default button, Cancel: the program goes on.
	Key("Return");
	EXPECT_TRUE(WaitUntil([&] { return WindowsNamed("^Quitting Alert$").empty(); }));
	EXPECT_FALSE(Exited(500));
	EXPECT_EQ(Read(home + "/edit.cpp"), "text\n");
	Key("alt+q");
	ASSERT_TRUE(WaitUntil([&] { return !WindowsNamed("^Quitting Alert$").empty(); }));
	std::string alert = WindowsNamed("^Quitting Alert$")[0];
	Geometry a = GeometryOf(alert);
	Shot("vorn_quit_question.png");
	// "Don't Save" is the left of the two buttons along the alert's bottom.
	Session().XDoTool({"mousemove", std::to_string(a.x + a.width * 56 / 100),
	                   std::to_string(a.y + a.height - 24)});
	Session().XDoTool({"click", "1"});
	EXPECT_TRUE(Exited(3000));
	EXPECT_EQ(Read(home + "/edit.cpp"), "text\n");
}

TEST_F(VornProgram, ASecondStartRestoresTheFrameAndCodeCompletion)
{
	Start();
	Session().XDoTool({"windowmove", window, "150", "120"});
	Session().XDoTool({"windowsize", window, "900", "650"});
	usleep(500000);
	Click(kViewMenuX, kMenuY);
	Shot("vorn_view_menu.png");
	Click(340, kCodeCompletionY);
	Key("alt+q");
	ASSERT_TRUE(Exited(3000));
	ASSERT_TRUE(fs::exists(root + "/config/Vorn/vorn_prefs"));

	Start();
	Geometry g = GeometryOf(window);
	EXPECT_EQ(g.x, 150);
	EXPECT_EQ(g.y, 120);
	EXPECT_EQ(g.width, 900);
	EXPECT_EQ(g.height, 650);
	Type("pri");
	usleep(500000);
	e2e::Screenshot shot = ShotOfWindow("vorn_restored");
	EXPECT_LT(Count(shot, g.x + 600, g.y + 410, g.x + 890, g.y + 640, HintBlue), 10);
	// The menu item is unmarked: choosing it turns completion on again.
	Key("BackSpace");
	Key("BackSpace");
	Key("BackSpace");
	Click(kViewMenuX, kMenuY);
	Shot("vorn_view_menu_restored.png");
	Click(340, kCodeCompletionY);
	Type("pri");
	EXPECT_TRUE(WaitUntil([&] {
		e2e::Screenshot now = Shot("vorn_hints_again.png");
		return Count(now, g.x + 600, g.y + 410, g.x + 890, g.y + 640, HintBlue) > 30;
	}));
}

TEST_F(VornProgram, DroppedFilesOpenInThisWindow)
{
	Write(home + "/dropped.cpp", "dropped text\n");
	Start();
	Geometry g = GeometryOf(window);
	e2e::OtherClient other;
	EXPECT_TRUE(other.DropUris(std::stoul(window), FileUri(home + "/dropped.cpp") + "\r\n",
	                           g.x + kEditorX, g.y + kEditorY));
	EXPECT_TRUE(WaitUntil([&] { return DocText() == "dropped text\n"; })) << DocText();
	EXPECT_EQ(WindowsNamed("^Vorn$").size(), 1u);
}

// Project folders named like shell code: new project, make, run, backup and
// files added do what they say to that one name.
TEST_F(VornProgram, HostileNamesReachEveryCommandAsOneName)
{
	const std::vector<std::string> names = {"a'b;rm -rf x", "-n", "$(touch pwned)", "with space",
	                                        "new\nline"};
	const std::string makefile = "TARGET_DIR := .\n"
	                             "default:\n"
	                             "\tcc -o prog prog.c\n";
	const std::string program = "#include <stdio.h>\n"
	                            "int main() { FILE* f = fopen(\"ran\", \"w\"); "
	                            "fputs(\"ran\\n\", f); return fclose(f); }\n";
	for (const std::string& name : names) {
		std::string project = home + "/" + name;
		Write(project + "/makefile", makefile);
		Write(project + "/prog.c", program);
		Write(home + "/extra/" + name + ".txt", "added\n");
		Start({project});
		Key("alt+m");
		ASSERT_TRUE(WaitUntil([&] { return fs::exists(project + "/prog"); }, 30000)) << name;
		// Run waits for no build still running.
		usleep(1500000);
		Click(kEditorX, kEditorY);
		Key("alt+r");
		EXPECT_TRUE(WaitUntil([&] { return Read(project + "/ran") == "ran\n"; }, 10000)) << name;

		// Backup through its panel, which proposes "<name>-backup" in the project.
		Key("alt+shift+e");
		ASSERT_TRUE(WaitUntil(
		    [&] { return !WindowsNamed("Select a location to save your backup").empty(); }));
		// Once the panel has the focus, Enter saves under the proposed name.
		usleep(700000);
		Key("Return");
		// A one-line field shows a line feed of the proposed name as a space.
		std::string proposed = name + "-backup";
		std::replace(proposed.begin(), proposed.end(), '\n', ' ');
		std::string backup = project + "/" + proposed + "/" + proposed + ".zip";
		EXPECT_TRUE(WaitUntil([&] { return fs::exists(backup); }, 10000)) << name;

		// A file dropped on the window while the project is open is copied in.
		Geometry g = GeometryOf(window);
		e2e::OtherClient other;
		EXPECT_TRUE(other.DropUris(std::stoul(window),
		                           FileUri(home + "/extra/" + name + ".txt") + "\r\n",
		                           g.x + kEditorX, g.y + kEditorY));
		EXPECT_TRUE(WaitUntil([&] { return Read(project + "/" + name + ".txt") == "added\n"; }))
		    << name;
		Key("alt+q");
		EXPECT_TRUE(Exited(3000));
		Stop();
		EXPECT_EQ(Read(root + "/sentinel"), "still here\n") << name;
		EXPECT_FALSE(fs::exists(home + "/pwned")) << name;
		EXPECT_FALSE(fs::exists(project + "/pwned")) << name;
	}
	// New Project takes the typed name without its spaces, as one name.
	Start();
	Key("alt+shift+n");
	ASSERT_TRUE(
	    WaitUntil([&] { return !WindowsNamed("Select a location to save your project").empty(); }));
	Type("$(touch pwned)'x");
	Key("Return");
	EXPECT_TRUE(WaitUntil([&] { return fs::exists(home + "/$(touchpwned)'x/makefile"); }, 10000));
}

} // namespace
