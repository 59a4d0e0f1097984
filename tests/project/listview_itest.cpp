// The project file list's file commands: marking a type, information, names,
// duplicates, the trash, copying and moving, and what the desktop is asked
// to open; names that mean something to a shell stay names.
#include "ProjectFixture.h"

#include "project/Process.h"
#include "project/RocketView.h"
#include "project/TListItem.h"
#include "project/listview.h"
#include "project/renamewindow.h"

#include <Application.h>
#include <Menu.h>
#include <MenuItem.h>
#include <Node.h>
#include <NodeInfo.h>
#include <PopUpMenu.h>

#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// All of these are valid file names, since only a slash is barred, but a shell would split them at
// spaces or newlines, take "-n" for an option, or run the text inside $( ).
const char* kHostile[] = {"a'b;rm -rf x", "-n", "$(touch pwned)", "with space", "new\nline"};

// The lines of a file in sorted order: openers started one after another
// may write in either order.
std::vector<std::string> SortedLines(const std::string& text)
{
	// Only text ended by a newline counts as a line, so "a\nb" gives just "a" and an entry still
	// being written is left out. Empty text gives an empty vector.
	std::vector<std::string> lines;
	for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos;
	     start = end + 1)
		lines.push_back(text.substr(start, end - start));
	std::sort(lines.begin(), lines.end());
	return lines;
}

// Each test gets a shown window whose list holds one source and one text file. The BApplication is
// shared by the whole suite, because a process may hold only one, so tests must not leave windows
// of their own behind.
class FileCommandsTest : public ProjectFixture {
protected:
	static void SetUpTestSuite()
	{
		ProjectFixture::SetUpTestSuite();
		// Not run: the list's selections post to it.
		application = new BApplication("application/x-vnd.Vorn-FileCommandsTest");
	}

	static void TearDownTestSuite()
	{
		delete application;
		application = nullptr;
	}

	void SetUp() override
	{
		ProjectFixture::SetUp();
		project = root + "/Project";
		WriteFile(project + "/main.cpp", "int main() {}\n");
		// The type, not the file extension, decides the group: main.cpp lands under "Source
		// files:" and a.txt under "Resources:".
		SetType(project + "/main.cpp", "text/x-source-code");
		// The length is fixed because the information alert is later checked for "Size: 1234
		// bytes".
		WriteFile(project + "/a.txt", std::string(1234, 'x'));
		SetType(project + "/a.txt", "text/plain");
		// The sentinel lies beside the project folder, so a command that strays out of the project
		// can show up in it.
		WriteFile(root + "/sentinel", "still here\n");
		window = new BWindow(BRect(100, 100, 400, 600), "list", B_TITLED_WINDOW, 0);
		messenger = BMessenger(window);
		pane = new listview(BRect(0, 20, 200, 480), "vwList");
		window->AddChild(pane);
		Show(window);
		Rebuild();
	}

	void TearDown() override
	{
		Quit(window, messenger);
		ProjectFixture::TearDown();
	}

	static void SetType(const std::string& path, const char* type)
	{
		BNode node(path.c_str());
		// A failed ASSERT leaves only this helper. The calling test carries on with the failure
		// recorded, and the same holds for the other helpers here.
		ASSERT_EQ(BNodeInfo(&node).SetType(type), B_OK);
	}

	static std::string Type(const std::string& path)
	{
		BNode node(path.c_str());
		// The buffer starts as an empty string, so there is terminated text to return whatever
		// GetType reports.
		char type[B_MIME_TYPE_LENGTH] = "";
		BNodeInfo(&node).GetType(type);
		return type;
	}

	// Reads the folder anew. Tests call this after writing files directly, since Select can only
	// find names that already have a row. It also clears the selection.
	void Rebuild()
	{
		entry_ref folder;
		ASSERT_EQ(get_ref_for_path(project.c_str(), &folder), B_OK);
		ASSERT_TRUE(window->Lock());
		pane->BuildList(folder);
		window->Unlock();
	}

	// The rows as shown, headers included.
	std::vector<std::string> Rows()
	{
		// The names are copied into strings under the lock, so the result stays valid after a
		// later rebuild replaces the rows.
		std::vector<std::string> rows;
		window->Lock();
		for (int32 i = 0; i < pane->fileRows->CountItems(); i++)
			rows.push_back(static_cast<TListItem*>(pane->fileRows->ItemAt(i))->name);
		window->Unlock();
		return rows;
	}

	void Select(const std::string& name)
	{
		ASSERT_TRUE(window->Lock());
		pane->SelectByName(name.c_str());
		// FindItem is null while nothing is selected, so a name missing from a freshly built list
		// is noticed here.
		bool found = pane->FindItem() != nullptr;
		window->Unlock();
		// Checked only after unlocking, because a failed ASSERT returns at once and would leave
		// the window locked.
		ASSERT_TRUE(found) << name;
	}

	void Command(BMessage message)
	{
		// The message goes through the window's own queue, as a menu choice would. Sync then waits
		// for the window to handle it, so callers can check the results straight away.
		ASSERT_EQ(BMessenger(pane).SendMessage(&message), B_OK);
		ASSERT_TRUE(kit::test::Sync(window));
	}

	void ExpectNothingElseTouched()
	{
		EXPECT_EQ(ReadFile(root + "/sentinel"), "still here\n");
		// A shell that ran "$(touch pwned)" would create the file relative to its working
		// directory, so the current directory is searched as well as the two test folders.
		for (const std::string& folder : {root, project, std::string(".")})
			EXPECT_FALSE(Exists(folder + "/pwned")) << folder;
	}

	static BApplication* application;
	std::string project;
	BWindow* window = nullptr;
	BMessenger messenger;
	listview* pane = nullptr;
};

BApplication* FileCommandsTest::application = nullptr;

TEST_F(FileCommandsTest, ContextMenuHoldsTheCommands)
{
	window->Lock();
	BPopUpMenu* menu = pane->fileRows->contextMenu;
	ASSERT_NE(menu, nullptr);
	// An item without a label is recorded as an empty string, so dividers keep their place in the
	// expected order.
	std::vector<std::string> items;
	for (int32 i = 0; i < menu->CountItems(); i++)
		items.push_back(menu->ItemAt(i)->Label() != nullptr ? menu->ItemAt(i)->Label() : "");
	std::vector<std::string> marks;
	for (int32 i = 0; i < pane->fileRows->markMenu->CountItems(); i++)
		marks.push_back(pane->fileRows->markMenu->ItemAt(i)->Label());
	uint32 copyCode = menu->FindItem("Copy to...")->Command();
	window->Unlock();
	EXPECT_EQ(items, (std::vector<std::string>{"Mark as...", "", "Open with Tracker", "Get info",
	                                           "Edit name", "Duplicate", "Remove from project", "",
	                                           "Copy to...", "Move to...", "", "View in tracker"}));
	EXPECT_EQ(marks,
	          (std::vector<std::string>{"Sourcecode", "Makefile", "Resource", "", "Text", "Image",
	                                    "Audio", "Video", "Application", "Archive"}));
	EXPECT_EQ(copyCode, uint32(COPY_TO_MSG));
}

TEST_F(FileCommandsTest, MarkAsMovesTheRowAndSetsTheType)
{
	EXPECT_EQ(Rows(),
	          (std::vector<std::string>{"Source files:", "main.cpp", " ", "Resources:", "a.txt"}));
	Select("a.txt");
	Command(BMessage(MARK_SOURCE_MSG));
	EXPECT_EQ(Type(project + "/a.txt"), "text/x-source-code");
	// Both files are sources now. Their order is not pinned down, so only the two ends are
	// checked: with "Resources:" as the last row, nothing is left below it and a.txt must have
	// moved up.
	std::vector<std::string> rows = Rows();
	EXPECT_EQ(std::vector<std::string>(rows.begin(), rows.begin() + 1),
	          std::vector<std::string>{"Source files:"});
	EXPECT_EQ(std::vector<std::string>(rows.end() - 2, rows.end()),
	          (std::vector<std::string>{" ", "Resources:"}));

	struct Case {
		uint32 what;
		const char* type;
	};
	// None of these types is the source type, so each one puts main.cpp among the resources. As
	// a.txt was made a source above, main.cpp is the only resource and therefore the last row.
	const Case cases[] = {{MARK_MAKEFILE_MSG, "text/x-makefile"},
	                      {MARK_RESOURCE_MSG, "application/x-be-resource"},
	                      {MARK_TEXT_MSG, "text/plain"},
	                      {MARK_IMAGE_MSG, "image"},
	                      {MARK_AUDIO_MSG, "audio"},
	                      {MARK_VIDEO_MSG, "video"},
	                      {MARK_APPLICATION_MSG, "application/x-vnd.Be-elfexecutable"},
	                      {MARK_ARCHIVE_MSG, "application/zip"}};
	for (const Case& c : cases) {
		// Marking regroups the rows, so the file is selected again by name for every case instead
		// of relying on its old position.
		Select("main.cpp");
		Command(BMessage(c.what));
		EXPECT_EQ(Type(project + "/main.cpp"), c.type);
		EXPECT_EQ(Rows().back(), "main.cpp") << c.type;
	}
}

TEST_F(FileCommandsTest, GetInfoShowsNameSizeKindAndPath)
{
	Select("a.txt");
	Command(BMessage(GET_INFO_MSG));
	std::vector<kit::AlertRecord> alerts = kit::RecordedAlerts();
	// ASSERT rather than EXPECT, since the lines below index the first alert and must not run on
	// an empty record.
	ASSERT_EQ(alerts.size(), 1u);
	EXPECT_EQ(alerts[0].title, "Vorn file info");
	EXPECT_EQ(alerts[0].text,
	          "\na.txt\n\nSize: 1234 bytes\n\nKind: text/plain\n\nPath: " + project + "/a.txt\n\n");
	EXPECT_EQ(alerts[0].buttons, std::vector<std::string>{"Close"});
	EXPECT_EQ(alerts[0].type, B_INFO_ALERT);
}

TEST_F(FileCommandsTest, HeaderRowsTakeNoCommand)
{
	ASSERT_TRUE(window->Lock());
	// Row 0 is the "Source files:" header, which stands for no file.
	pane->fileRows->Select(0);
	window->Unlock();
	for (uint32 what : {GET_INFO_MSG, DUPLICATE_MSG, REMOVE_FILE_MSG, EDIT_NAME_MSG, OPEN_WITH_MSG})
		Command(BMessage(what));
	EXPECT_TRUE(kit::RecordedAlerts().empty());
	// The two entries are main.cpp and a.txt: a duplicate would make three, a removal one.
	EXPECT_EQ(std::distance(std::filesystem::directory_iterator(project), {}), 2);
	EXPECT_FALSE(Exists(root + "/.local/share/Trash/files"));
}

TEST_F(FileCommandsTest, DuplicateCopiesBesideTheFile)
{
	std::vector<std::string> names(std::begin(kHostile), std::end(kHostile));
	names.push_back("main.cpp");
	// Each file holds its own name as text, so a command that picked the wrong file is caught by
	// the contents.
	for (const std::string& name : names)
		WriteFile(project + "/" + name, "text of " + name);
	Rebuild();
	for (const std::string& name : names) {
		SCOPED_TRACE(name);
		Select(name);
		Command(BMessage(DUPLICATE_MSG));
		EXPECT_EQ(ReadFile(project + "/" + name + "_copy"), "text of " + name);
		EXPECT_EQ(ReadFile(project + "/" + name), "text of " + name);
	}
	// main.cpp_copy already exists from the loop, holding "text of main.cpp". Duplicating again
	// must replace that copy, not pick another name as the trash does.
	WriteFile(project + "/main.cpp", "second");
	Select("main.cpp");
	Command(BMessage(DUPLICATE_MSG));
	EXPECT_EQ(ReadFile(project + "/main.cpp_copy"), "second");
	ExpectNothingElseTouched();
}

// Each removal keeps what the trash already holds of that name.
TEST_F(FileCommandsTest, RemoveMovesToTheTrashUnderAFreeName)
{
	std::string trash = root + "/.local/share/Trash";
	for (int round = 1; round <= 3; round++) {
		// The previous round moved the file away, so it is created again with new text, and the
		// rebuild gives it a row to select.
		WriteFile(project + "/main.cpp", "round " + std::to_string(round));
		Rebuild();
		Select("main.cpp");
		Command(BMessage(REMOVE_FILE_MSG));
		EXPECT_FALSE(Exists(project + "/main.cpp"));
	}
	for (const char* name : {"main.cpp", "main.cpp.2", "main.cpp.3"}) {
		SCOPED_TRACE(name);
		EXPECT_TRUE(Exists(trash + "/files/" + name));
		// The record shares the name of the trashed file, for instance main.cpp.2.trashinfo, while
		// its Path line keeps the original location without the number.
		std::string info = ReadFile(trash + "/info/" + name + ".trashinfo");
		EXPECT_EQ(info.rfind("[Trash Info]\n", 0), 0u) << info;
		EXPECT_NE(info.find("Path=" + project + "/main.cpp\n"), std::string::npos) << info;
	}
	// The oldest file keeps the plain name and the third removal gets ".3", which shows that no
	// earlier file was overwritten.
	EXPECT_EQ(ReadFile(trash + "/files/main.cpp"), "round 1");
	EXPECT_EQ(ReadFile(trash + "/files/main.cpp.3"), "round 3");
}

TEST_F(FileCommandsTest, CopyAndMoveTakeTheSelectedFile)
{
	std::string elsewhere = root + "/elsewhere";
	std::filesystem::create_directories(elsewhere);
	entry_ref folder;
	ASSERT_EQ(get_ref_for_path(elsewhere.c_str(), &folder), B_OK);
	// Builds the message that tells the pane where to put the selected file: a target folder, a
	// name in it, and whether the original stays. True copies, false moves.
	auto reply = [&](const char* name, bool keep) {
		BMessage message(COPY_MOVE_REPLY_MSG);
		message.AddRef("directory", &folder);
		message.AddString("name", name);
		message.AddBool("keepfile", keep);
		return message;
	};
	for (const char* name : kHostile)
		WriteFile(project + "/" + name, std::string("text of ") + name);
	Rebuild();
	for (const char* name : kHostile) {
		SCOPED_TRACE(name);
		Select(name);
		Command(reply(name, true));
		EXPECT_EQ(ReadFile(elsewhere + "/" + name), std::string("text of ") + name);
		EXPECT_TRUE(Exists(project + "/" + name));
		std::string moved = std::string(name) + " moved";
		// The copy leaves the row selected, so the move acts on the same file. It takes a new
		// name, "-n moved" for "-n", and so does not collide with the copy.
		Command(reply(moved.c_str(), false));
		EXPECT_EQ(ReadFile(elsewhere + "/" + moved), std::string("text of ") + name);
		EXPECT_FALSE(Exists(project + "/" + name));
		Rebuild();
	}
	ExpectNothingElseTouched();

	// A rebuilt list has no selection: nothing runs. Names that lead
	// elsewhere are refused.
	Command(reply("main.cpp", true));
	EXPECT_FALSE(Exists(elsewhere + "/main.cpp"));
	Select("main.cpp");
	// Sent as moves, so a wrongly accepted name would also take main.cpp out of the project.
	// "../escaped" seen from elsewhere would land in root, which is where the check looks.
	for (const char* name : {"", ".", "..", "../escaped"})
		Command(reply(name, false));
	EXPECT_TRUE(Exists(project + "/main.cpp"));
	EXPECT_FALSE(Exists(root + "/escaped"));
}

// The desktop opener is asked to open the file, or the folder for a file
// that would run.
TEST_F(FileCommandsTest, OpenWithAndViewInTrackerNeverRunTheFile)
{
	std::string tools = root + "/tools";
	std::string log = root + "/opened";
	WriteFile(tools + "/xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + log + "'\n");
	chmod((tools + "/xdg-open").c_str(), 0755);
	// If this script were ever executed it would leave the file "ran" behind, which is checked at
	// the end.
	WriteFile(project + "/tool.sh", "#!/bin/sh\ntouch '" + root + "/ran'\n");
	chmod((project + "/tool.sh").c_str(), 0755);
	Rebuild();
	// Copied into a string, because the pointer from getenv may no longer hold the old value once
	// setenv has run.
	std::string path = getenv("PATH");
	setenv("PATH", (tools + ":" + path).c_str(), 1);
	Select("a.txt");
	Command(BMessage(OPEN_WITH_MSG));
	Select("tool.sh");
	Command(BMessage(OPEN_WITH_MSG));
	Command(BMessage(SHOW_FOLDER_MSG));
	setenv("PATH", path.c_str(), 1);
	// a.txt is opened itself. The executable tool.sh gives the project folder instead, and viewing
	// in the tracker gives that folder once more.
	const std::vector<std::string> expected =
	    SortedLines(project + "/a.txt\n" + project + "\n" + project + "\n");
	// The openers are separate processes that may finish after the command returns. This polls
	// every 10 ms, for 500 rounds or about 5 seconds at most, and stops as soon as the log
	// matches.
	for (int i = 0; i < 500 && SortedLines(ReadFile(log)) != expected; i++)
		snooze(10000);
	EXPECT_EQ(SortedLines(ReadFile(log)), expected);
	EXPECT_FALSE(Exists(root + "/ran"));
	EXPECT_TRUE(kit::RecordedAlerts().empty());

	// Without a desktop opener the user is told.
	setenv("PATH", "/nonexistent", 1);
	Select("a.txt");
	Command(BMessage(OPEN_WITH_MSG));
	Command(BMessage(SHOW_FOLDER_MSG));
	setenv("PATH", path.c_str(), 1);
	EXPECT_EQ(AlertTexts(),
	          (std::vector<std::string>{
	              "No program could be found to open \"a.txt\".",
	              "The file manager could not be started to show the project folder."}));
}

TEST_F(FileCommandsTest, RenameRefusesNamesThatLeadElsewhere)
{
	struct Case {
		const char* name;
		bool renamed;
	};
	// An existing file that a rename must not replace. Its text is checked again after every case.
	WriteFile(project + "/taken.cpp", "taken\n");
	const Case cases[] = {{"../x", false}, {"", false},           {".", false},
	                      {"..", false},   {"a/b", false},        {"taken.cpp", false},
	                      {"-n", true},    {"a'b;rm -rf x", true}};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		// Cleared for every case, so the count below belongs to this name alone: one alert for a
		// refusal, none for a rename.
		kit::ClearRecordedAlerts();
		WriteFile(project + "/old.cpp", "old\n");
		BEntry entry((project + "/old.cpp").c_str());
		renamewindow* window = new renamewindow(BRect(100, 100, 300, 120), &entry);
		BMessenger rename(window);
		// The window takes over what the entry refers to and leaves the caller's object unset.
		EXPECT_EQ(entry.InitCheck(), B_NO_INIT);
		EXPECT_EQ(FieldText(window, "txtName"), "old.cpp");
		Show(window);
		SetFieldText(window, "txtName", c.name);
		Post(window, BMessage(RENAME_MSG));
		// The window closes itself whether or not the name was accepted, so from here on only its
		// messenger may be used, not the pointer.
		ASSERT_TRUE(Gone(rename));
		EXPECT_EQ(Exists(project + "/old.cpp"), !c.renamed);
		EXPECT_EQ(kit::RecordedAlerts().size(), c.renamed ? 0u : 1u);
		if (c.renamed) {
			EXPECT_EQ(ReadFile(project + "/" + c.name), "old\n");
			std::filesystem::remove(project + "/" + c.name);
		}
		EXPECT_EQ(ReadFile(project + "/taken.cpp"), "taken\n");
		// "../x" seen from the project folder would end up here.
		EXPECT_FALSE(Exists(root + "/x"));
	}
}

TEST_F(FileCommandsTest, EditNameOpensTheFieldOverTheRow)
{
	Select("main.cpp");
	int32 before = application->CountWindows();
	Command(BMessage(EDIT_NAME_MSG));
	renamewindow* rename = nullptr;
	for (int32 i = 0; i < application->CountWindows(); i++) {
		if (renamewindow* found = dynamic_cast<renamewindow*>(application->WindowAt(i)))
			rename = found;
	}
	ASSERT_NE(rename, nullptr);
	EXPECT_EQ(application->CountWindows(), before + 1);
	BMessenger field(rename);
	EXPECT_EQ(FieldText(rename, "txtName"), "main.cpp");
	ASSERT_TRUE(window->Lock());
	// Converted to screen coordinates, since that is what a window's Frame is given in.
	BRect row = pane->fileRows->ConvertToScreen(
	    pane->fileRows->ItemFrame(pane->fileRows->CurrentSelection()));
	window->Unlock();
	rename->Lock();
	BRect frame = rename->Frame();
	rename->Unlock();
	// The field is set in from the row: a row with left 100, top 200 and bottom 215 on screen
	// gives a window with left 128, top 206 and bottom 220.
	EXPECT_EQ(frame.left, row.left + 28);
	EXPECT_EQ(frame.top, row.top + 6);
	EXPECT_EQ(frame.bottom, row.bottom + 5);
	// The application outlives this test, so the window has to be closed here.
	Quit(rename, field);
}

} // namespace
