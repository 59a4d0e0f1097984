// The project tools in the real vorn on an X display: the file list's context
// menu and its commands, Build Rules writing the makefile that Make then
// builds with, the project browser opening a folder it found, and the export
// of the built program as a zip with its icon and an extra file. Screenshots
// are kept in the build folder under e2e-artifacts/ as tools_*.png.
#include "project/Process.h"
#include "tests/e2e/Artifacts.h"
#include "tests/e2e/VornDesktop.h"
#include "tests/e2e/Windows.h"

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

using e2e::ReadFile;
using e2e::Session;
using e2e::Shot;
using e2e::WaitUntil;

// Where the context menu's items are, from its top.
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

// Behind the selected text of a field being edited.
const unsigned int kSelectedText = 0xbad1e8;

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

	// Starts vorn on the project and waits for its window to show the files.
	void Start()
	{
		ProcessOptions options;
		options.directory = root.c_str();
		vorn = StartProcess({std::string(VORN_BINARY_DIR) + "/vorn", project}, options, nullptr);
		ASSERT_GT(vorn, 0);
		window = e2e::WaitForWindow("Vorn -  " + project);
		ASSERT_FALSE(window.empty()) << "no project window";
		e2e::Geometry geometry = e2e::GeometryOf(window);
		left = geometry.x;
		top = geometry.y;
		ASSERT_TRUE(e2e::WaitForFocus(window));
		ASSERT_TRUE(WaitForList());
	}

	// The file list's rows, laid out as the list does: "Source files:", the
	// sources, a blank row, "Resources:" and the resources, in folder order.
	// Each row is its name and the window's point of its middle.
	std::vector<std::pair<std::string, int>> Rows()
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
		std::vector<std::pair<std::string, int>> rows = {{"Source files:", top + 44}};
		int y = top + 33 + 21 + 10;
		for (const std::string& source : sources) {
			rows.push_back({source, y});
			y += 20;
		}
		rows.push_back({"", y});
		rows.push_back({"Resources:", y + 22});
		y += 42;
		for (const std::string& resource : resources) {
			rows.push_back({resource, y});
			y += 20;
		}
		rows.push_back({"", y});
		return rows;
	}

	int RowY(const std::string& name)
	{
		for (const auto& [row, y] : Rows()) {
			if (row == name)
				return y;
		}
		ADD_FAILURE() << "no row " << name;
		return 0;
	}

	// Waits until the list shows the folder's files: text in every row of a
	// name and none in the blank rows.
	bool WaitForList()
	{
		return WaitUntil([&] {
			e2e::Screenshot shot;
			if (!Session().TakeScreenshot(&shot))
				return false;
			for (const auto& [name, y] : Rows()) {
				if ((e2e::DarkPixels(shot, left + 30, y - 5, left + 150, y + 5) > 0) !=
				    !name.empty())
					return false;
			}
			return true;
		});
	}

	// Right-clicks the file's row and answers its context menu.
	e2e::Geometry OpenContextMenu(const std::string& file)
	{
		Click(left + 60, RowY(file), 3);
		return e2e::WaitForMenus(1);
	}

	// Right-clicks the file's row and picks the context menu's item.
	void Command(const std::string& file, int item)
	{
		e2e::Geometry menu = OpenContextMenu(file);
		Click(menu.x + 50, menu.y + item);
		e2e::WaitForMenus(0);
	}

	// Waits for text in the rectangle of the screen, edges included.
	static bool WaitForText(int left, int top, int right, int bottom)
	{
		return WaitUntil([&] {
			e2e::Screenshot shot;
			return Session().TakeScreenshot(&shot) &&
			       e2e::DarkPixels(shot, left, top, right, bottom) > 0;
		});
	}

	// Waits for a window of the title to have the keyboard focus.
	static std::string WaitForFocusedWindow(const std::string& title)
	{
		std::string found = e2e::WaitForWindow(title);
		EXPECT_FALSE(found.empty()) << "no window " << title;
		EXPECT_TRUE(e2e::WaitForFocus(found)) << title;
		return found;
	}

	static void Click(int x, int y, int button = 1)
	{
		Session().XDoTool({"mousemove", std::to_string(x), std::to_string(y)});
		Session().XDoTool({"click", std::to_string(button)});
	}

	static void Key(const char* key) { Session().XDoTool({"key", key}); }
	static void Type(const std::string& text) { Session().XDoTool({"type", text}); }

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

	e2e::Geometry menu = OpenContextMenu("notes.txt");
	Shot("tools_context_menu.png");
	Session().XDoTool({"mousemove", std::to_string(menu.x + 50), std::to_string(menu.y + kMarkAs)});
	e2e::Geometry submenu = e2e::WaitForMenus(2);
	Shot("tools_mark_as.png");
	// Sourcecode, the submenu's first item.
	Click(submenu.x + 40, submenu.y + 12);
	ASSERT_TRUE(
	    WaitUntil([&] { return FileType(project + "/notes.txt") == "text/x-source-code"; }));
	e2e::WaitForMenus(0);
	ASSERT_TRUE(WaitForList());
	Shot("tools_marked_source.png");

	Command("notes.txt", kGetInfo);
	WaitForFocusedWindow("Vorn file info");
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
		ASSERT_TRUE(WaitForList());
		Command("main.cpp_copy", kRemove);
		ASSERT_TRUE(WaitUntil([&] { return Exists(trash + "/files/" + trashed); })) << trashed;
		EXPECT_TRUE(Exists(trash + "/info/" + std::string(trashed) + ".trashinfo"));
		EXPECT_FALSE(Exists(project + "/main.cpp_copy"));
		ASSERT_TRUE(WaitForList());
		if (std::string(trashed) == "main.cpp_copy")
			Command("main.cpp", kDuplicate);
	}
	Shot("tools_after_remove.png");

	// The name is edited in place, its text selected.
	int renamedRow = RowY("notes.txt");
	Command("notes.txt", kEditName);
	ASSERT_TRUE(WaitUntil([&] {
		e2e::Screenshot shot;
		return Session().TakeScreenshot(&shot) && shot.At(left + 40, renamedRow) == kSelectedText;
	}));
	Shot("tools_edit_name.png");
	Key("alt+a");
	Type("renamed.txt");
	Key("Return");
	ASSERT_TRUE(WaitUntil([&] { return Exists(project + "/renamed.txt"); }));
	EXPECT_FALSE(Exists(project + "/notes.txt"));
	ASSERT_TRUE(WaitForList());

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
		Command("renamed.txt", t.item);
		WaitForFocusedWindow("Save");
		Key("alt+a");
		Type(t.name);
		Shot(t.kept ? "tools_copy_panel.png" : "tools_move_panel.png");
		Key("Return");
		ASSERT_TRUE(WaitUntil([&] { return Exists(home + "/" + t.name); }));
		EXPECT_EQ(ReadFile(home + "/" + t.name), "notes\n");
		EXPECT_TRUE(WaitUntil([&] { return Exists(project + "/renamed.txt") == t.kept; }));
		if (!t.kept)
			continue;
		ASSERT_TRUE(WaitUntil([&] { return e2e::WindowsNamed("Save").empty(); }));
		ASSERT_TRUE(WaitForList());
	}
}

TEST_F(ProjectTools, BuildRulesMakeAndExport)
{
	WriteFile(project + "/main.cpp",
	          "#include <stdio.h>\nint main() { puts(\"exported and running\"); return 0; }\n");
	Start();

	Key("alt+y");
	e2e::Geometry rules = e2e::GeometryOf(WaitForFocusedWindow("Vorn - Build Rules"));
	Shot("tools_build_rules.png");
	// Save, at (345, 380) of the window.
	Click(rules.x + 345, rules.y + 380);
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
	Shot("tools_make_output.png");

	// Export with an SVG icon and an extra file from home.
	WriteFile(home + "/icon.svg",
	          "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"16\">"
	          "<rect width=\"16\" height=\"16\" fill=\"#00aa44\"/></svg>\n");
	WriteFile(home + "/README.txt", "read me\n");
	std::filesystem::create_directories(home + "/Taken");
	WriteFile(home + "/Taken/mine.txt", "my own\n");
	Key("alt+e");
	e2e::Geometry geometry = e2e::GeometryOf(WaitForFocusedWindow("Vorn - Export"));
	int x = geometry.x, y = geometry.y;
	Click(x + 17, y + 82);
	Click(x + 200, y + 112);
	Key("alt+a");
	Type(home + "/icon.svg");
	Click(x + 17, y + 152);
	Click(x + 357, y + 152);
	e2e::Geometry panel = e2e::GeometryOf(WaitForFocusedWindow("Open"));
	// The panel lists home, its rows 20 high from 68 under its top: Proj,
	// Taken, icon.svg, README.txt.
	int readme = panel.y + 68 + 3 * 20;
	ASSERT_TRUE(WaitForText(panel.x + 30, readme - 5, panel.x + 100, readme + 5));
	Shot("tools_export_files_panel.png");
	Session().XDoTool({"mousemove", std::to_string(panel.x + 70), std::to_string(readme)});
	Session().XDoTool({"click", "--repeat", "2", "--delay", "80", "1"});
	ASSERT_TRUE(WaitUntil([&] { return e2e::WindowsNamed("Open").empty(); }));
	// The file shows in the list of extra files, from (10, 172) of the window.
	ASSERT_TRUE(WaitForText(x + 15, y + 176, x + 200, y + 190));
	Shot("tools_export_window.png");

	Click(x + 345, y + 380);
	WaitForFocusedWindow("Save");
	Key("alt+a");
	Type("My App;$(touch pwned)");
	Key("Return");
	std::string archive = home + "/My App;$(touch pwned).zip";
	ASSERT_TRUE(WaitUntil([&] { return Exists(archive); }, 20000));
	// The folder the archive was made of goes once the archive is in place.
	EXPECT_TRUE(WaitUntil([&] { return !Exists(home + "/My App;$(touch pwned)"); }));
	EXPECT_TRUE(WaitUntil([&] { return e2e::WindowsNamed("Vorn - Export").empty(); }));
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
	geometry = e2e::GeometryOf(WaitForFocusedWindow("Vorn - Export"));
	Click(geometry.x + 345, geometry.y + 380);
	WaitForFocusedWindow("Save");
	Key("alt+a");
	Type("README.txt");
	// The panel asks whether to replace the file; Return answers Replace.
	Key("Return");
	ASSERT_TRUE(WaitUntil([&] { return e2e::WindowsNamed("Save").size() == 2; }));
	ASSERT_TRUE(WaitUntil([&] { return e2e::FocusedWindow() != ""; }));
	Key("Return");
	// The export refuses the taken name.
	WaitForFocusedWindow("Vorn");
	EXPECT_TRUE(e2e::WindowsNamed("Save").empty());
	Shot("tools_export_existing.png");
	Key("Return");
	ASSERT_TRUE(WaitUntil([&] { return e2e::WindowsNamed("Vorn").empty(); }));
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
	e2e::Geometry browser = e2e::GeometryOf(WaitForFocusedWindow("Vorn - Browse projects"));
	Shot("tools_browser.png");
	// Search and Open of the window; its rows are 20 high from 35 under its top.
	int x = browser.x, y = browser.y;
	Click(x + 262, y + 15);
	for (int row = 0; row < 2; row++)
		ASSERT_TRUE(WaitForText(x + 20, y + 40 + row * 20, x + 200, y + 50 + row * 20)) << row;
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
	ASSERT_FALSE(e2e::WaitForWindow("Vorn -  " + second).empty());
	EXPECT_TRUE(WaitUntil([&] { return e2e::WindowsNamed("Vorn - Browse projects").empty(); }));
	Shot("tools_browser_opened.png");
	EXPECT_NE(ReadFile(home + "/.config/Vorn/vorn_prefs.browse").find(home), std::string::npos);
}

} // namespace
