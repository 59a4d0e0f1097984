// The project tools in the real vorn on an X display: the file list's context
// menu and its commands, Build Rules writing the makefile that Make then
// builds with, the project browser opening a folder it found, and the export
// of the built program as a zip with its icon and an extra file. Screenshots
// are kept in the build folder under e2e-artifacts/ as tools_*.png.
#include "project/Process.h"
#include "tests/e2e/Artifacts.h"
#include "tests/e2e/XWindows.h"

#include <Directory.h>
#include <Entry.h>
#include <File.h>
#include <FindDirectory.h>
#include <Node.h>
#include <NodeInfo.h>
#include <Path.h>
#include <Resources.h>

#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using e2e::Session;
using e2e::Shot;
using e2e::WaitUntil;

// Where the context menu's items are, from the click that opened it.
enum MenuItemOffset {
	kMarkAs = 12,
	kOpenWith = 42,
	kGetInfo = 63,
	kEditName = 84,
	kDuplicate = 105,
	kRemove = 126,
	kCopyTo = 156,
	kMoveTo = 177,
	kViewInTracker = 207
};

std::string ReadFile(const std::string& path)
{
	std::ifstream in(path, std::ios::binary);
	std::stringstream text;
	text << in.rdbuf();
	return text.str();
}

void WriteFile(const std::string& path, const std::string& text)
{
	std::filesystem::create_directories(std::filesystem::path(path).parent_path());
	std::ofstream(path, std::ios::binary) << text;
}

bool Exists(const std::string& path)
{
	std::error_code error;
	return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

std::string FileType(const std::string& path)
{
	BNode node(path.c_str());
	char type[B_MIME_TYPE_LENGTH] = "";
	BNodeInfo(&node).GetType(type);
	return type;
}

class ProjectTools : public ::testing::Test {
protected:
	void SetUp() override
	{
		ASSERT_TRUE(Session().Ok());
		static int tests = 0;
		root = Session().Folder() + "/tools-" + std::to_string(++tests);
		home = root + "/home";
		project = home + "/Proj";
		std::filesystem::remove_all(root);
		std::filesystem::create_directories(project);
		std::filesystem::create_directories(root + "/runtime");
		chmod((root + "/runtime").c_str(), 0700);
		WriteFile(root + "/sentinel", "still here\n");
		// The desktop opener notes what it is asked to open.
		WriteFile(root + "/bin/xdg-open",
		          "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + root + "/opened'\n");
		chmod((root + "/bin/xdg-open").c_str(), 0755);
		saved = {{"HOME", ""},
		         {"XDG_CONFIG_HOME", ""},
		         {"XDG_DATA_HOME", ""},
		         {"XDG_RUNTIME_DIR", ""},
		         {"PATH", ""}};
		for (auto& [name, value] : saved)
			value = getenv(name.c_str()) != nullptr ? getenv(name.c_str()) : "";
		setenv("HOME", home.c_str(), 1);
		setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
		setenv("XDG_DATA_HOME", (home + "/.local/share").c_str(), 1);
		setenv("XDG_RUNTIME_DIR", (root + "/runtime").c_str(), 1);
		setenv("PATH", (root + "/bin:" + saved[4].second).c_str(), 1);
	}

	void TearDown() override
	{
		if (vorn > 0) {
			kill(vorn, SIGTERM);
			WaitProcess(vorn);
		}
		for (auto& [name, value] : saved)
			setenv(name.c_str(), value.c_str(), 1);
		EXPECT_EQ(ReadFile(root + "/sentinel"), "still here\n");
		for (const std::string& folder : {root, home, project})
			EXPECT_FALSE(Exists(folder + "/pwned")) << folder;
	}

	// Starts vorn on the project and waits for its window.
	void Start()
	{
		ProcessOptions options;
		options.directory = root.c_str();
		vorn = StartProcess({std::string(VORN_BINARY_DIR) + "/vorn", project}, options, nullptr);
		ASSERT_GT(vorn, 0);
		ASSERT_TRUE(WaitUntil(
		    [&] { return !e2e::WindowsMatching("^Vorn -  " + project + "$").empty(); }, 10000));
		window = e2e::WindowsMatching("^Vorn -  " + project + "$").front();
		std::string output;
		RunProcess({"xdotool", "getwindowgeometry", "--shell", window}, {}, &output);
		std::istringstream lines(output);
		for (std::string line; std::getline(lines, line);) {
			if (line.rfind("X=", 0) == 0)
				left = atoi(line.c_str() + 2);
			else if (line.rfind("Y=", 0) == 0)
				top = atoi(line.c_str() + 2);
		}
		e2e::Pause();
	}

	static void Click(int x, int y, int button = 1)
	{
		Session().XDoTool({"mousemove", std::to_string(x), std::to_string(y)});
		Session().XDoTool({"click", std::to_string(button)});
	}

	static void Key(const char* key) { Session().XDoTool({"key", key}); }
	static void Type(const std::string& text) { Session().XDoTool({"type", text}); }

	// The window's point of a row of the file list, laid out as the list
	// does: sources, a blank row and "Resources:", in folder order.
	int RowY(const std::string& name)
	{
		std::vector<std::string> sources, resources;
		BDirectory folder(project.c_str());
		BEntry entry;
		while (folder.GetNextEntry(&entry, true) == B_OK) {
			char leaf[B_FILE_NAME_LENGTH];
			BPath path;
			if (!entry.IsFile() || entry.GetName(leaf) != B_OK || entry.GetPath(&path) != B_OK)
				continue;
			(FileType(path.Path()) == "text/x-source-code" ? sources : resources).push_back(leaf);
		}
		int y = top + 33 + 21;
		for (const std::string& source : sources) {
			if (source == name)
				return y + 10;
			y += 20;
		}
		y += 42;
		for (const std::string& resource : resources) {
			if (resource == name)
				return y + 10;
			y += 20;
		}
		ADD_FAILURE() << "no row " << name;
		return 0;
	}

	// Right-clicks the file's row and picks the context menu's item.
	void Command(const std::string& file, int item)
	{
		int y = RowY(file);
		Click(left + 60, y, 3);
		e2e::Pause();
		Click(left + 110, y + item);
		e2e::Pause();
	}

	std::vector<std::pair<std::string, std::string>> saved;
	std::string root, home, project, window;
	int left = 0, top = 0;
	pid_t vorn = -1;
};

TEST_F(ProjectTools, ContextMenuCommands)
{
	WriteFile(project + "/main.cpp", "int main() { return 0; }\n");
	WriteFile(project + "/notes.txt", "notes\n");
	WriteFile(project + "/tool.sh", "#!/bin/sh\ntouch '" + root + "/ran'\n");
	chmod((project + "/tool.sh").c_str(), 0755);
	Start();

	int y = RowY("notes.txt");
	Click(left + 60, y, 3);
	e2e::Pause();
	Shot("tools_context_menu.png");
	Session().XDoTool({"mousemove", std::to_string(left + 110), std::to_string(y + kMarkAs)});
	e2e::Pause();
	Shot("tools_mark_as.png");
	Click(left + 280, y + kMarkAs);
	ASSERT_TRUE(
	    WaitUntil([&] { return FileType(project + "/notes.txt") == "text/x-source-code"; }));
	e2e::Pause();
	Shot("tools_marked_source.png");

	Command("notes.txt", kGetInfo);
	ASSERT_TRUE(WaitUntil([&] { return !e2e::WindowsMatching("^Vorn file info$").empty(); }));
	Shot("tools_get_info.png");
	Key("Return");
	ASSERT_TRUE(WaitUntil([&] { return e2e::WindowsMatching("^Vorn file info$").empty(); }));

	Command("main.cpp", kDuplicate);
	ASSERT_TRUE(WaitUntil([&] { return Exists(project + "/main.cpp_copy"); }));
	EXPECT_EQ(ReadFile(project + "/main.cpp_copy"), "int main() { return 0; }\n");

	// Two removals of one name: the trash keeps both.
	std::string trash = home + "/.local/share/Trash";
	for (const char* trashed : {"main.cpp_copy", "main.cpp_copy.2"}) {
		ASSERT_TRUE(WaitUntil([&] { return Exists(project + "/main.cpp_copy"); }));
		e2e::Pause();
		Command("main.cpp_copy", kRemove);
		ASSERT_TRUE(WaitUntil([&] { return Exists(trash + "/files/" + trashed); })) << trashed;
		EXPECT_TRUE(Exists(trash + "/info/" + std::string(trashed) + ".trashinfo"));
		EXPECT_FALSE(Exists(project + "/main.cpp_copy"));
		if (std::string(trashed) == "main.cpp_copy") {
			e2e::Pause();
			Command("main.cpp", kDuplicate);
		}
	}
	e2e::Pause();
	Shot("tools_after_remove.png");

	Command("notes.txt", kEditName);
	e2e::Pause();
	Shot("tools_edit_name.png");
	Key("alt+a");
	Type("renamed.txt");
	Key("Return");
	ASSERT_TRUE(WaitUntil([&] { return Exists(project + "/renamed.txt"); }));
	EXPECT_FALSE(Exists(project + "/notes.txt"));
	e2e::Pause();

	Command("renamed.txt", kOpenWith);
	Command("tool.sh", kOpenWith);
	Command("tool.sh", kViewInTracker);
	std::string opened = project + "/renamed.txt\n" + project + "\n" + project + "\n";
	EXPECT_TRUE(WaitUntil([&] { return ReadFile(root + "/opened") == opened; }));
	EXPECT_EQ(ReadFile(root + "/opened"), opened);
	EXPECT_FALSE(Exists(root + "/ran"));

	// Copy and move through the save panel, which starts at home.
	struct Transfer {
		int item;
		const char* name;
		bool kept;
	};
	for (const Transfer& t :
	     {Transfer{kCopyTo, "a'b;rm -rf x", true}, Transfer{kMoveTo, "$(touch pwned)", false}}) {
		SCOPED_TRACE(t.name);
		e2e::Pause();
		Command("renamed.txt", t.item);
		e2e::Pause();
		Key("alt+a");
		Type(t.name);
		e2e::Pause();
		Shot(t.kept ? "tools_copy_panel.png" : "tools_move_panel.png");
		Key("Return");
		ASSERT_TRUE(WaitUntil([&] { return Exists(home + "/" + t.name); }));
		EXPECT_EQ(ReadFile(home + "/" + t.name), "notes\n");
		EXPECT_TRUE(WaitUntil([&] { return Exists(project + "/renamed.txt") == t.kept; }));
	}
}

TEST_F(ProjectTools, BuildRulesMakeAndExport)
{
	WriteFile(project + "/main.cpp",
	          "#include <stdio.h>\nint main() { puts(\"exported and running\"); return 0; }\n");
	Start();

	Key("alt+y");
	ASSERT_TRUE(WaitUntil([&] { return !e2e::WindowsMatching("^Vorn - Build Rules$").empty(); }));
	e2e::Pause();
	Shot("tools_build_rules.png");
	// Save, at (345, 380) of the centred 400 x 400 window.
	Click(640 - 200 + 345, 512 - 200 + 380);
	ASSERT_TRUE(WaitUntil([&] { return e2e::WindowsMatching("^Vorn - Build Rules$").empty(); }));
	BPath develop;
	find_directory(B_SYSTEM_DEVELOP_DIRECTORY, &develop);
	std::string engine = std::string(develop.Path()) + "/etc/makefile-engine";
	EXPECT_TRUE(Exists(engine)) << engine;
	std::string expected = "##Vorn makefile v1\n"
	                       "\nNAME := Proj"
	                       "\nTYPE := APP"
	                       "\nSRCS := main.cpp "
	                       "\nLIBS := be "
	                       "\nOPTIMIZE := FULL"
	                       "\nRSRCS := "
	                       "\n\n#Additional makerules go here, use '#' to comment out lines"
	                       "\n\ninclude " +
	                       engine + "\n";
	ASSERT_TRUE(WaitUntil([&] { return ReadFile(project + "/makefile") == expected; }));
	EXPECT_EQ(FileType(project + "/makefile"), "text/x-makefile");

	// Make, the first of the buttons under the list.
	Click(left + 88, top + 530);
	std::string built;
	ASSERT_TRUE(WaitUntil(
	    [&] {
		    for (const auto& entry : std::filesystem::directory_iterator(project)) {
			    std::string name = entry.path().filename().string();
			    if (name.rfind("objects.", 0) == 0 && Exists(entry.path() / "Proj"))
				    built = (entry.path() / "Proj").string();
		    }
		    return !built.empty();
	    },
	    60000));
	e2e::Pause();
	Shot("tools_make_output.png");

	// Export with an SVG icon and an extra file from home.
	WriteFile(home + "/icon.svg",
	          "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"16\">"
	          "<rect width=\"16\" height=\"16\" fill=\"#00aa44\"/></svg>\n");
	WriteFile(home + "/README.txt", "read me\n");
	std::filesystem::create_directories(home + "/Taken");
	WriteFile(home + "/Taken/mine.txt", "my own\n");
	Key("alt+e");
	ASSERT_TRUE(WaitUntil([&] { return !e2e::WindowsMatching("^Vorn - Export$").empty(); }));
	int x = 640 - 200, y = 512 - 200;
	Click(x + 17, y + 82);
	e2e::Pause();
	Click(x + 200, y + 112);
	Key("alt+a");
	Type(home + "/icon.svg");
	Click(x + 17, y + 152);
	e2e::Pause();
	Click(x + 357, y + 152);
	e2e::Pause();
	Shot("tools_export_files_panel.png");
	// The panel lists home: Proj, Taken, icon.svg, README.txt.
	Session().XDoTool({"mousemove", "430", std::to_string(311 + 69 + 3 * 20)});
	Session().XDoTool({"click", "--repeat", "2", "--delay", "80", "1"});
	e2e::Pause();
	Shot("tools_export_window.png");

	Click(x + 345, y + 380);
	e2e::Pause();
	Key("alt+a");
	Type("My App;$(touch pwned)");
	Key("Return");
	std::string archive = home + "/My App;$(touch pwned).zip";
	ASSERT_TRUE(WaitUntil([&] { return Exists(archive); }, 20000));
	EXPECT_FALSE(Exists(home + "/My App;$(touch pwned)"));
	EXPECT_EQ(ReadFile(home + "/Taken/mine.txt"), "my own\n");

	std::string unpacked = root + "/unpacked";
	std::filesystem::create_directories(unpacked);
	std::string output;
	ASSERT_EQ(RunProcess({"unzip", "-q", archive, "-d", unpacked}, {}, &output), 0) << output;
	std::set<std::string> names;
	for (const auto& entry : std::filesystem::directory_iterator(unpacked))
		names.insert(entry.path().filename().string());
	EXPECT_EQ(names, (std::set<std::string>{"My App;$(touch pwned)", "README.txt"}));
	std::string program = unpacked + "/My App;$(touch pwned)";
	output.clear();
	EXPECT_EQ(RunProcess({program}, {}, &output), 0);
	EXPECT_EQ(output, "exported and running\n");
	{
		BFile file(program.c_str(), B_READ_ONLY);
		BResources resources(&file);
		size_t size = 0;
		EXPECT_TRUE(resources.HasResource('iICO', 101));
		const void* svg = resources.LoadResource('zICO', 101, &size);
		ASSERT_NE(svg, nullptr);
		EXPECT_EQ(std::string(static_cast<const char*>(svg), size), ReadFile(home + "/icon.svg"));
	}

	// An entry of the chosen name is never touched.
	Key("alt+e");
	ASSERT_TRUE(WaitUntil([&] { return !e2e::WindowsMatching("^Vorn - Export$").empty(); }));
	e2e::Pause();
	Click(x + 345, y + 380);
	e2e::Pause();
	Key("alt+a");
	Type("README.txt");
	Key("Return");
	e2e::Pause();
	Key("Return");
	e2e::Pause();
	Shot("tools_export_existing.png");
	Key("Return");
	e2e::Pause();
	EXPECT_EQ(ReadFile(home + "/README.txt"), "read me\n");
	EXPECT_FALSE(Exists(home + "/README.txt.zip"));
	EXPECT_FALSE(e2e::WindowsMatching("^Vorn - Export$").empty());
}

TEST_F(ProjectTools, BrowserOpensAFolderItFound)
{
	WriteFile(project + "/main.cpp", "int main() { return 0; }\n");
	WriteFile(home + "/projects/first/makefile", "NAME := first\n");
	WriteFile(home + "/projects/second/makefile", "NAME := second\n");
	WriteFile(home + "/projects/second/second.cpp", "int main() { return 0; }\n");
	WriteFile(home + "/projects/not-one/Makefile", "NAME := no\n");
	Start();
	Key("alt+b");
	ASSERT_TRUE(
	    WaitUntil([&] { return !e2e::WindowsMatching("^Vorn - Browse projects$").empty(); }));
	e2e::Pause();
	Shot("tools_browser.png");
	// Search and Open of the centred 301 x 401 window.
	int x = 640 - 150, y = 512 - 200;
	Click(x + 262, y + 15);
	e2e::Pause();
	e2e::Pause();
	Shot("tools_browser_found.png");

	// The rows come in the order the folders are walked.
	std::vector<std::string> order;
	for (const auto& entry : std::filesystem::recursive_directory_iterator(home)) {
		if (entry.path().filename() == "makefile")
			order.push_back(entry.path().parent_path().filename().string());
	}
	ASSERT_EQ(order.size(), 2u);
	int row = order[0] == "second" ? 0 : 1;
	Click(x + 60, y + 45 + row * 20);
	e2e::Pause();
	Shot("tools_browser_selected.png");
	Click(x + 258, y + 380);
	std::string second = home + "/projects/second";
	ASSERT_TRUE(
	    WaitUntil([&] { return !e2e::WindowsMatching("^Vorn -  " + second + "$").empty(); }));
	e2e::Pause();
	Shot("tools_browser_opened.png");
	EXPECT_TRUE(e2e::WindowsMatching("^Vorn - Browse projects$").empty());
	EXPECT_NE(ReadFile(home + "/.config/Vorn/vorn_prefs.browse").find(home), std::string::npos);
}

} // namespace
