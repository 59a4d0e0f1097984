// The snippet manager, Tresk, the documentation and the about window in the
// real vorn under Xvfb, opened from the editor window's menus.
#include "tests/e2e/VornDesktop.h"

#include <File.h>
#include <Message.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace {

using namespace e2e;

const char* const kStoryTitle = "Vorn - The amazing story of the hike to the sea";

void WriteFile(const std::string& path, const std::string& text)
{
	std::filesystem::create_directories(std::filesystem::path(path).parent_path());
	std::ofstream(path, std::ios::binary) << text;
}

class ToolsE2ETest : public VornTest {
protected:
	std::string OpenTool(int itemY, const char* title)
	{
		PickFromMenuBar(editor, {245, 10}, {290, itemY});
		std::string window = WaitForWindow(title);
		EXPECT_FALSE(window.empty()) << "no window " << title;
		Pause();
		return window;
	}

	std::string OpenAppItem(int itemY, const char* title)
	{
		PickFromMenuBar(editor, {12, 10}, {60, itemY});
		std::string window = WaitForWindow(title);
		EXPECT_FALSE(window.empty()) << "no window " << title;
		Pause();
		return window;
	}

	// An alert titled "Vorn" besides the editor window, or "".
	std::string VornAlert()
	{
		std::string found;
		WaitUntil([&] {
			for (const std::string& id : Windows("Vorn")) {
				if (id != editor)
					found = id;
			}
			return !found.empty();
		});
		return found;
	}

	// Answers an alert by a key typed with the pointer over it.
	void Answer(const std::string& alert, const std::string& key)
	{
		MoveTo(Origin(alert) + Point{20, 20});
		Pause();
		Key(key);
	}
};

TEST_F(ToolsE2ETest, SnippetManagerAddsRenamesSavesAndTheMenuInsertsIt)
{
	std::string manager = OpenTool(55, "Vorn Snippet Manager");
	ASSERT_FALSE(manager.empty());
	Point m = Origin(manager);
	Point newButton = m + Point{325, 280}, saveButton = m + Point{435, 280},
	      closeButton = m + Point{545, 280};

	Click(newButton);
	Shot("snippets_new.png");
	// The new row is selected: a click on its name edits it in place.
	Click(m + Point{50, 30});
	Type("hdr");
	Key("Return");
	Click(m + Point{250, 30});
	Key("alt+a");
	Type("int snipped = 42;");
	Key("Return");

	// A second snippet may not take the name.
	Click(newButton);
	Click(m + Point{50, 50});
	Type("hdr");
	Key("Return");
	std::string alert = VornAlert();
	ASSERT_FALSE(alert.empty()) << "no alert for the duplicate name";
	Shot("snippets_duplicate_alert.png");
	Answer(alert, "Return");
	EXPECT_TRUE(WaitUntil([&] { return Windows("Vorn").size() == 1; }));
	Shot("snippets_list.png");

	// Closing with changes asks; Cancel keeps the window and writes nothing.
	std::string file = home + "/.config/Vorn/vorn_snippets";
	Click(closeButton);
	std::string quitting = WaitForWindow("Quitting Alert");
	ASSERT_FALSE(quitting.empty()) << "no Quitting Alert";
	Shot("snippets_quitting_alert.png");
	Answer(quitting, "Escape");
	EXPECT_TRUE(WaitUntil([&] { return Windows("Quitting Alert").empty(); }));
	EXPECT_FALSE(Windows("Vorn Snippet Manager").empty());
	EXPECT_FALSE(std::filesystem::exists(file));

	Click(saveButton);
	EXPECT_TRUE(WaitUntil([&] { return std::filesystem::exists(file); }));
	BFile snippets(file.c_str(), B_READ_ONLY);
	BMessage saved;
	ASSERT_EQ(saved.Unflatten(&snippets), B_OK);
	EXPECT_STREQ(saved.GetString("hdr", ""), "int snipped = 42;");
	EXPECT_STREQ(saved.GetString("Snippet2", ""), "code");
	Click(closeButton);
	EXPECT_TRUE(WaitUntil([&] { return Windows("Vorn Snippet Manager").empty(); }));

	// Right click, Insert Snippet, User Snippets, hdr.
	Point at = Origin(editor) + Point{400, 150};
	Click(at, 3);
	Click(at + Point{60, 12});
	Click(at + Point{200, 84});
	Shot("snippets_menu.png");
	Click(at + Point{335, 112});
	Shot("snippets_inserted.png");
	EXPECT_EQ(CopyFromFocus(), "int snipped = 42;");

	// Quitting the program with unsaved snippets asks once; Cancel keeps it
	// running, "Save and Close" saves them and lets it quit.
	manager = OpenTool(55, "Vorn Snippet Manager");
	ASSERT_FALSE(manager.empty());
	Click(Origin(manager) + Point{325, 280});
	// The editor takes the keys after a click where the manager does not
	// cover it.
	Click(Origin(editor) + Point{750, 450});
	Key("alt+q");
	quitting = WaitForWindow("Quitting Alert");
	ASSERT_FALSE(quitting.empty()) << "quitting did not ask";
	Shot("snippets_quit_program.png");
	Answer(quitting, "Escape");
	EXPECT_TRUE(WaitUntil([&] { return Windows("Quitting Alert").empty(); }));
	Pause();
	EXPECT_FALSE(Windows("Vorn").empty());
	EXPECT_FALSE(Windows("Vorn Snippet Manager").empty());

	// The editor takes the keys after a click where the manager does not
	// cover it.
	Click(Origin(editor) + Point{750, 450});
	Key("alt+q");
	quitting = WaitForWindow("Quitting Alert");
	ASSERT_FALSE(quitting.empty()) << "quitting did not ask again";
	Answer(quitting, "Return");
	EXPECT_TRUE(WaitUntil([&] { return Windows("Vorn").empty(); }));
	EXPECT_EQ(WaitProcess(vorn), 0);
	vorn = -1;
	BFile again(file.c_str(), B_READ_ONLY);
	BMessage all;
	ASSERT_EQ(all.Unflatten(&again), B_OK);
	EXPECT_STREQ(all.GetString("Snippet3", ""), "code");
}

class TreskE2ETest : public ToolsE2ETest {
protected:
	void SetFolder(const std::string& folder)
	{
		Click(t + Point{560, 52});
		Key("alt+a");
		Type(folder);
	}

	// Types the query, starts the search and answers the listed text.
	std::string Search(const std::string& query)
	{
		Click(t + Point{300, 17});
		Key("alt+a");
		Type(query);
		Key("Return");
		Pause();
		Click(t + Point{300, 300});
		return CopyFromFocus();
	}

	std::string tresk;
	Point t;
};

TEST_F(TreskE2ETest, SearchesLiterallyListsAndRemembersItsOptions)
{
	WriteFile(home + "/three/f.txt", "one ab\nnothing\nab two\nthree ab\n");
	const char* hostile[] = {"-e x; rm -rf ~", "-v", "$(id)", "it's \"q\""};
	std::string lines = "plain\n";
	for (const char* query : hostile)
		lines += std::string(query) + "\n";
	WriteFile(home + "/hostile/h.txt", lines);
	ASSERT_EQ(mkfifo((home + "/hostile/fifo").c_str(), 0600), 0);
	WriteFile(home + "/sentinel", "still here\n");
	WriteFile(home + "/tree/top.txt", "hit\n");
	WriteFile(home + "/tree/one/mid.txt", "hit\n");
	WriteFile(home + "/tree/one/two/deep.txt", "hit\n");

	tresk = OpenTool(76, "Vorn Tresk");
	ASSERT_FALSE(tresk.empty());
	t = Origin(tresk);
	// Without a project it starts on the home folder.
	Click(t + Point{560, 52});
	EXPECT_EQ(CopyFromFocus(), home);
	Shot("tresk_open.png");

	Click(t + Point{300, 17});
	Type("a");
	Key("Return");
	std::string alert = VornAlert();
	ASSERT_FALSE(alert.empty()) << "no alert for a short query";
	Shot("tresk_short_query.png");
	Answer(alert, "Return");

	SetFolder(home + "/three");
	EXPECT_EQ(Search("ab"), "f.txt\n\t1:one ab\n\t3:ab two\n\t4:three ab\n");
	Shot("tresk_three_matches.png");

	SetFolder(home + "/hostile");
	for (size_t i = 0; i < sizeof hostile / sizeof hostile[0]; i++) {
		std::string expected = "h.txt\n\t" + std::to_string(i + 2) + ":" + hostile[i] + "\n";
		EXPECT_EQ(Search(hostile[i]), expected) << hostile[i];
	}
	Shot("tresk_hostile.png");
	EXPECT_EQ(ReadFile(home + "/sentinel"), "still here\n");

	SetFolder(home + "/tree");
	std::string flat = Search("hit");
	EXPECT_EQ(flat, "top.txt\n\t1:hit\n");
	Click(t + Point{240, 48});
	std::string nested = Search("hit");
	EXPECT_NE(nested.find("top.txt\n\t1:hit\n"), std::string::npos) << nested;
	EXPECT_NE(nested.find("mid.txt\n\t1:hit\n"), std::string::npos) << nested;
	EXPECT_EQ(nested.find("deep.txt"), std::string::npos) << nested;
	Shot("tresk_subfolders.png");

	// Closed, it keeps its options; opened again, they are back.
	{
		OtherClient other;
		other.Close(std::stoul(tresk));
	}
	EXPECT_TRUE(WaitUntil([&] { return Windows("Vorn Tresk").empty(); }));
	BFile prefsFile((home + "/.config/Vorn/vorn_prefs.tresk").c_str(), B_READ_ONLY);
	BMessage prefs;
	ASSERT_EQ(prefs.Unflatten(&prefsFile), B_OK);
	EXPECT_TRUE(prefs.GetBool("l_subdir", false));
	EXPECT_FALSE(prefs.GetBool("i_case", true));
	tresk = OpenTool(76, "Vorn Tresk");
	ASSERT_FALSE(tresk.empty());
	t = Origin(tresk);
	Shot("tresk_reopened.png");
	SetFolder(home + "/tree");
	EXPECT_NE(Search("hit").find("mid.txt"), std::string::npos);
}

TEST_F(ToolsE2ETest, DocumentationListsThePagesInNameOrder)
{
	std::string docs = home + "/.config/Vorn/Docs";
	ASSERT_TRUE(WaitUntil([&] { return std::filesystem::exists(docs); }));
	std::vector<std::string> pages;
	for (auto& entry : std::filesystem::directory_iterator(docs))
		pages.push_back(entry.path().filename());
	std::sort(pages.begin(), pages.end());
	ASSERT_GE(pages.size(), 3u);

	std::string window = OpenAppItem(76, "Vorn Documentation");
	ASSERT_FALSE(window.empty());
	Point d = Origin(window);
	Shot("docs_open.png");
	Click(d + Point{500, 200});
	EXPECT_EQ(CopyFromFocus(), ReadFile(docs + "/" + pages[0]));

	// Rows are 16 pixels high from the top of the list.
	Click(d + Point{40, 11 + 16 * 2 + 8});
	Click(d + Point{500, 200});
	EXPECT_EQ(CopyFromFocus(), ReadFile(docs + "/" + pages[2]));
	Shot("docs_third_page.png");

	std::filesystem::remove(docs + "/" + pages[1]);
	Click(d + Point{40, 11 + 16 + 8});
	Click(d + Point{500, 200});
	EXPECT_EQ(CopyFromFocus(), "Couldn't read the contents of the documentation file!");
	Shot("docs_unreadable.png");
}

TEST_F(ToolsE2ETest, AboutShowsThePictureTheStoryAndTheCredits)
{
	std::string about = OpenAppItem(35, "About Vorn");
	ASSERT_FALSE(about.empty());
	Point a = Origin(about);
	Screenshot shot = Shot("about_open.png");
	// The picture lies behind the top of the window.
	EXPECT_NE(shot.At(a.x + 150, a.y + 5), 0xffffffu);

	Click(a + Point{20, 248}, 3);
	std::string story = WaitForWindow(kStoryTitle);
	ASSERT_FALSE(story.empty()) << "no story window";
	Pause();
	Shot("about_story.png");
	Click(Origin(story) + Point{200, 300});
	EXPECT_NE(CopyFromFocus().find("hike"), std::string::npos);
	// It covers the about window; closing it leaves the about window.
	{
		OtherClient other;
		other.Close(std::stoul(story));
	}
	EXPECT_TRUE(WaitUntil([&] { return Windows(kStoryTitle).empty(); }));

	// Two quick clicks: the credits replace the text once.
	MoveTo(a + Point{20, 248});
	Session().XDoTool({"click", "--repeat", "2", "--delay", "30", "1"});
	Pause();
	Shot("about_credits.png");
	Click(a + Point{150, 100});
	std::string text = CopyFromFocus();
	EXPECT_EQ(text.rfind("Credits", 0), 0u) << text;
	EXPECT_FALSE(Windows("About Vorn").empty());
	Click(a + Point{150, 280});
	EXPECT_TRUE(WaitUntil([&] { return Windows("About Vorn").empty(); }));
}

// vorn started on a project folder.
class TreskProjectE2ETest : public TreskE2ETest {
protected:
	void SetUp() override
	{
		char pattern[] = "/tmp/vorn-treskprojXXXXXX";
		ASSERT_NE(mkdtemp(pattern), nullptr);
		project = pattern;
		WriteFile(project + "/main.cpp", "int main() { return 0; }\n");
		arguments = {project};
		// The editor window takes the project's path in its title.
		editorTitle = "Vorn -  " + project;
		TreskE2ETest::SetUp();
	}

	void TearDown() override
	{
		TreskE2ETest::TearDown();
		std::filesystem::remove_all(project);
	}

	std::string project;
};

TEST_F(TreskProjectE2ETest, OpensOnTheProjectFolder)
{
	tresk = OpenTool(76, "Vorn Tresk");
	ASSERT_FALSE(tresk.empty());
	t = Origin(tresk);
	Click(t + Point{560, 52});
	EXPECT_EQ(CopyFromFocus(), project);
	EXPECT_EQ(Search("main"), "main.cpp\n\t1:int main() { return 0; }\n");
	Shot("tresk_project.png");
}

} // namespace

namespace {

// A double click on a result row opens that file at that line in the editor
// window: keys typed there land at the start of the line.
TEST_F(TreskE2ETest, ADoubleClickOnARowOpensTheFileAtThatLine)
{
	std::string file = home + "/hits/f.txt";
	WriteFile(file, "one ab\nnothing\nab two\nthree ab\n");
	tresk = OpenTool(76, "Vorn Tresk");
	ASSERT_FALSE(tresk.empty());
	t = Origin(tresk);
	SetFolder(home + "/hits");
	ASSERT_EQ(Search("ab"), "f.txt\n\t1:one ab\n\t3:ab two\n\t4:three ab\n");

	// The row "3:ab two" is the third below the file's name.
	MoveTo(t + Point{70, 118});
	Session().XDoTool({"click", "--repeat", "2", "--delay", "80", "1"});
	Pause();
	Shot("tresk_opened_hit.png");
	Session().XDoTool({"windowfocus", editor});
	Pause();
	Type("Q");
	Key("alt+s");
	EXPECT_TRUE(WaitUntil([&] { return ReadFile(file) == "one ab\nnothing\nQab two\nthree ab\n"; }))
	    << ReadFile(file);
}

} // namespace
