// Export: the archive holds the built program under the chosen name, its icon
// resources and the additional files; names that mean something to a shell
// stay names; an existing entry of that name is never touched.
#include "ProjectFixture.h"

#include "project/Process.h"
#include "project/TDirFilter.h"
#include "project/exportwindow.h"

#include "platform/app/RosterPrivate.h"

#include <Button.h>
#include <CheckBox.h>
#include <File.h>
#include <ListView.h>
#include <Node.h>
#include <Resources.h>

#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char* kSvg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"16\">"
                   "<rect width=\"16\" height=\"16\" fill=\"#00ba39\"/></svg>\n";

// Builds a small real project, lets an exportwindow work on it and then unpacks the result. The
// helpers send the window the messages its controls and file panels would send, so the tests need
// no panel. A window that has finished an export quits by itself, so tests wait with Gone; where
// it is expected to stay open they use Sync.
class ExportWindowTest : public ProjectFixture {
protected:
	void SetUp() override
	{
		ProjectFixture::SetUp();
		project = root + "/Hello";
		target = root + "/out";
		std::filesystem::create_directories(target);
		WriteFile(project + "/makefile", "##Vorn makefile v1\n\nNAME := Hello\nTYPE := APP\n");
		WriteFile(
		    project + "/main.c",
		    "#include <stdio.h>\nint main(void) { puts(\"hello from export\"); return 0; }\n");
		// The makefile sets neither TARGET_DIR nor OBJ_DIR, so the program is looked for in a
		// folder named after processor and compiler.
		std::string objects = project + "/objects.x86_64-cc-release";
		std::filesystem::create_directories(objects);
		ASSERT_EQ(RunProcess({"cc", "-o", objects + "/Hello", project + "/main.c"}), 0);
		// Decoys beside the program, one of them even marked executable below. Tests that run the
		// exported program expect its greeting, so taking one of these instead would be noticed.
		for (const char* other : {"a", "main.o", "x.od", "Other"})
			WriteFile(objects + "/" + other, "not the program\n");
		chmod((objects + "/Other").c_str(), 0755);
		WriteFile(root + "/extra/readme.txt", "read me\n");
		WriteFile(root + "/extra/install me.sh", "#!/bin/sh\n");
		WriteFile(root + "/icon.svg", kSvg);
		WriteFile(root + "/sentinel", "still here\n");
	}

	exportwindow* Open()
	{
		exportwindow* window = new exportwindow(BEntry(project.c_str()));
		Show(window);
		return window;
	}

	static void Check(exportwindow* window, const char* name, uint32 what)
	{
		ASSERT_TRUE(window->Lock());
		// Setting the value from code does not send the control's message, so it is posted
		// separately, as a click would do.
		static_cast<BCheckBox*>(window->FindView(name))->SetValue(B_CONTROL_ON);
		window->Unlock();
		Post(window, BMessage(what));
	}

	static void Choose(exportwindow* window, uint32 what, const std::vector<std::string>& paths)
	{
		// Chosen files arrive as entry refs under "refs", the way a file panel delivers them.
		BMessage chosen(what);
		for (const std::string& path : paths) {
			entry_ref ref;
			ASSERT_EQ(get_ref_for_path(path.c_str(), &ref), B_OK);
			chosen.AddRef("refs", &ref);
		}
		Post(window, chosen);
	}

	void AddExtras(exportwindow* window)
	{
		// The box is switched on before the files arrive, in the order a user would do it.
		Check(window, "chkAdd", exportwindow::FILES_CHECK_MSG);
		Choose(window, exportwindow::FILES_CHOSEN_MSG,
		       {root + "/extra/readme.txt", root + "/extra/install me.sh"});
	}

	// As the save panel answers.
	void ExportAs(exportwindow* window, const std::string& name)
	{
		BMessage answer(exportwindow::EXPORT_TARGET_MSG);
		entry_ref folder;
		ASSERT_EQ(get_ref_for_path(target.c_str(), &folder), B_OK);
		answer.AddRef("directory", &folder);
		answer.AddString("name", name.c_str());
		Post(window, answer);
	}

	// Unpacks the archive into a folder of its own, control characters in
	// names kept; answers the names in it.
	std::set<std::string> Unpack(const std::string& archive, const std::string& into)
	{
		std::filesystem::create_directories(into);
		std::string output;
		EXPECT_EQ(RunProcess({"unzip", "-q", "-^", archive, "-d", into}, {}, &output), 0) << output;
		std::set<std::string> names;
		for (const auto& entry : std::filesystem::directory_iterator(into))
			names.insert(entry.path().filename().string());
		return names;
	}

	void ExpectNothingElseTouched()
	{
		EXPECT_EQ(ReadFile(root + "/sentinel"), "still here\n");
		// "." is the test's own working folder. A substitution run by a shell that was not started
		// in one of the other folders would leave its file there.
		for (const std::string& folder : {root, project, target, std::string(".")})
			EXPECT_FALSE(Exists(folder + "/pwned")) << folder;
	}

	std::string project;
	std::string target;
};

TEST_F(ExportWindowTest, ArchiveHoldsTheProgramAndTheExtraFiles)
{
	// "My.App" shows that a dot in the name is not taken for an extension: the archive is
	// My.App.zip. The later names would act on a shell or pass for an option.
	const char* names[] = {"MyApp",          "My.App",     "a'b;rm -rf x", "-n",
	                       "$(touch pwned)", "with space", "new\nline"};
	int unpacks = 0;
	for (const char* name : names) {
		SCOPED_TRACE(name);
		exportwindow* window = Open();
		BMessenger messenger(window);
		AddExtras(window);
		ExportAs(window, name);
		// The window quits when the export is finished, so this also waits for zip. The archive
		// can't be checked earlier.
		ASSERT_TRUE(Gone(messenger));
		EXPECT_TRUE(AlertTexts().empty());

		std::string archive = target + "/" + name + ".zip";
		ASSERT_TRUE(Exists(archive));
		// The export is gathered in a folder of the chosen name, which has to be removed once it
		// is zipped.
		EXPECT_FALSE(Exists(target + "/" + name));
		// A number instead of the name keeps the path plain, and a new folder per round keeps
		// files of earlier rounds out of the set.
		std::string unpacked = root + "/unpacked/" + std::to_string(unpacks++);
		// The program was built as Hello but is stored under the chosen name.
		EXPECT_EQ(Unpack(archive, unpacked),
		          (std::set<std::string>{name, "readme.txt", "install me.sh"}));
		EXPECT_EQ(ReadFile(unpacked + "/readme.txt"), "read me\n");
		std::string output;
		EXPECT_EQ(RunProcess({unpacked + "/" + name}, {}, &output), 0);
		EXPECT_EQ(output, "hello from export\n");
		ExpectNothingElseTouched();
	}
	for (const auto& entry : std::filesystem::directory_iterator(target))
		EXPECT_EQ(entry.path().extension(), ".zip") << entry.path();
}

// Where the makefile puts the program, as the skeleton's does.
TEST_F(ExportWindowTest, ProgramComesFromTheMakefilesTargetFolder)
{
	WriteFile(project + "/makefile", "NAME= Hello\nOBJ_DIR= _objects\nTARGET_DIR= .\n");
	// With TARGET_DIR= . the program belongs in the project folder itself. Moving it leaves only
	// the decoys in the objects folder, so an export that looked there would not find it.
	std::filesystem::rename(project + "/objects.x86_64-cc-release/Hello", project + "/Hello");
	exportwindow* window = Open();
	BMessenger messenger(window);
	ExportAs(window, "Skeletal");
	ASSERT_TRUE(Gone(messenger));
	EXPECT_TRUE(AlertTexts().empty());
	std::string unpacked = root + "/unpacked";
	EXPECT_EQ(Unpack(target + "/Skeletal.zip", unpacked), std::set<std::string>{"Skeletal"});
	std::string output;
	EXPECT_EQ(RunProcess({unpacked + "/Skeletal"}, {}, &output), 0);
	EXPECT_EQ(output, "hello from export\n");
}

TEST_F(ExportWindowTest, AnExistingEntryOfThatNameIsLeftAlone)
{
	// One taken name is a folder and the other a plain file, and both must be refused.
	WriteFile(target + "/Taken/mine.txt", "my own file\n");
	WriteFile(target + "/File", "a file\n");
	for (const char* name : {"Taken", "File"}) {
		SCOPED_TRACE(name);
		kit::ClearRecordedAlerts();
		exportwindow* window = Open();
		BMessenger messenger(window);
		ExportAs(window, name);
		// A refused name leaves the window open for another try, so the test waits for the message
		// to be handled and not for the window to go.
		ASSERT_TRUE(kit::test::Sync(window));
		std::vector<kit::AlertRecord> alerts = kit::RecordedAlerts();
		ASSERT_EQ(alerts.size(), 1u);
		EXPECT_NE(alerts[0].text.find("already"), std::string::npos) << alerts[0].text;
		EXPECT_EQ(alerts[0].type, B_WARNING_ALERT);
		EXPECT_TRUE(messenger.IsValid());
		EXPECT_FALSE(Exists(target + "/" + name + ".zip"));
		Quit(window, messenger);
	}
	EXPECT_EQ(ReadFile(target + "/Taken/mine.txt"), "my own file\n");
	// Counts the entries from the first to the end iterator that {} makes; 1 means nothing was
	// added beside mine.txt.
	EXPECT_EQ(std::distance(std::filesystem::directory_iterator(target + "/Taken"), {}), 1);
	EXPECT_EQ(ReadFile(target + "/File"), "a file\n");
}

TEST_F(ExportWindowTest, IconGoesIntoTheProgramsResources)
{
	std::string built = project + "/objects.x86_64-cc-release/Hello";
	{
		BFile file(built.c_str(), B_READ_WRITE);
		BResources resources(&file);
		// An icon under the same type and id is there already, so the export has to replace it and
		// not merely add one.
		ASSERT_EQ(resources.AddResource('zICO', 101, "old", 3, "BEOS:V:STD_ICON"), B_OK);
	}
	exportwindow* window = Open();
	BMessenger messenger(window);
	Check(window, "chkName", exportwindow::SVG_CHECK_MSG);
	Choose(window, exportwindow::SVG_CHOSEN_MSG, {root + "/icon.svg"});
	ASSERT_TRUE(kit::test::Sync(window));
	// The chosen path is shown in the field once the message has been handled.
	EXPECT_EQ(FieldText(window, "txtSvg"), root + "/icon.svg");
	ExportAs(window, "Iconic");
	ASSERT_TRUE(Gone(messenger));
	EXPECT_TRUE(AlertTexts().empty());

	std::string unpacked = root + "/unpacked";
	EXPECT_EQ(Unpack(target + "/Iconic.zip", unpacked), std::set<std::string>{"Iconic"});
	BFile file((unpacked + "/Iconic").c_str(), B_READ_ONLY);
	BResources resources(&file);
	size_t size = 0;
	const char* name = nullptr;
	const void* descriptor = resources.LoadResource('iICO', 101, &size);
	ASSERT_NE(descriptor, nullptr);
	// The length is given because the text ends in a zero byte, at which a plain string would
	// stop: four letters, the byte 5, an S and the zero make 7. The escape ends before S, which is
	// no hex digit.
	EXPECT_EQ(std::string(static_cast<const char*>(descriptor), size),
	          std::string("IDXZ\x05S\0", 7));
	ASSERT_TRUE(resources.GetResourceInfo('iICO', 101, &name, &size));
	EXPECT_STREQ(name, "BEOS:D:STD_ICON");
	const void* svg = resources.LoadResource('zICO', 101, &size);
	ASSERT_NE(svg, nullptr);
	EXPECT_EQ(std::string(static_cast<const char*>(svg), size), kSvg);
	// Writing resources changes the program file, so it is run again to show that it still works.
	std::string output;
	EXPECT_EQ(RunProcess({unpacked + "/Iconic"}, {}, &output), 0);
	EXPECT_EQ(output, "hello from export\n");
}

TEST_F(ExportWindowTest, IconAttributesAreWrittenInFull)
{
	std::string program = root + "/program";
	std::filesystem::copy_file(project + "/objects.x86_64-cc-release/Hello", program);
	// Works on a file directly, without a window. An empty answer means that nothing went wrong.
	EXPECT_TRUE(exportwindow::AttachIcon(program.c_str(), kSvg).empty());
	BNode node(program.c_str());
	attr_info info;
	ASSERT_EQ(node.GetAttrInfo("BEOS:D:STD_ICON", &info), B_OK);
	EXPECT_EQ(info.type, type_code('iICO'));
	EXPECT_EQ(info.size, 7);
	char bytes[16] = {};
	// The buffer has room for 16 bytes, so an answer of 7 shows that the attribute ends there and
	// wasn't cut by the buffer.
	EXPECT_EQ(node.ReadAttr("BEOS:D:STD_ICON", 'iICO', 0, bytes, sizeof(bytes)), 7);
	EXPECT_EQ(std::string(bytes, 7), std::string("IDXZ\x05S\0", 7));
	ASSERT_EQ(node.GetAttrInfo("BEOS:V:STD_ICON", &info), B_OK);
	EXPECT_EQ(info.type, type_code('zICO'));
	// The whole SVG text is stored, without a terminating zero.
	EXPECT_EQ(info.size, off_t(strlen(kSvg)));
}

TEST_F(ExportWindowTest, WhatGoesWrongIsSaid)
{
	// The archive member tells two kinds of trouble apart. A bad icon is reported but the export
	// goes on and the window quits; without a program there is no archive and the window stays.
	struct Case {
		const char* what;
		std::function<void(exportwindow*)> prepare;
		std::vector<std::string> alerts;
		bool archive;
	};
	const Case cases[] = {
	    {"unreadable icon",
	     [](exportwindow* window) { Check(window, "chkName", exportwindow::SVG_CHECK_MSG); },
	     {"The provided icon can not read."},
	     true},
	    {"nothing built",
	     [this](exportwindow*) {
		     // Removed after the window has opened, so the program must be looked for when
		     // exporting, not only at the start.
		     std::filesystem::remove_all(project + "/objects.x86_64-cc-release");
	     },
	     {"There is no built program to export. Build the project with Make first."},
	     false},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.what);
		kit::ClearRecordedAlerts();
		exportwindow* window = Open();
		BMessenger messenger(window);
		c.prepare(window);
		ExportAs(window, c.what);
		if (c.archive)
			ASSERT_TRUE(Gone(messenger));
		else
			ASSERT_TRUE(kit::test::Sync(window));
		EXPECT_EQ(AlertTexts(), c.alerts);
		EXPECT_EQ(Exists(target + "/" + c.what + ".zip"), c.archive);
		// In both cases no export folder may remain, whether it was zipped or never filled.
		EXPECT_FALSE(Exists(target + "/" + c.what));
		if (!c.archive) {
			EXPECT_TRUE(messenger.IsValid());
			Quit(window, messenger);
		}
	}
}

// A failing zip reports it; the export folder stays for the user.
TEST_F(ExportWindowTest, FailedZipKeepsTheExportFolder)
{
	// PATH holds nothing but the real cp and a zip that fails with status 12, so copying works and
	// only the last step goes wrong.
	std::string tools = root + "/tools";
	std::filesystem::create_directories(tools);
	std::filesystem::create_symlink("/bin/cp", tools + "/cp");
	WriteFile(tools + "/zip", "#!/bin/sh\nexit 12\n");
	chmod((tools + "/zip").c_str(), 0755);
	std::string path = getenv("PATH");
	setenv("PATH", tools.c_str(), 1);
	exportwindow* window = Open();
	BMessenger messenger(window);
	ExportAs(window, "Zipless");
	// The answer is kept and checked after PATH is restored. An assertion here would leave the
	// test early and pass the changed PATH on to later tests.
	bool gone = Gone(messenger);
	setenv("PATH", path.c_str(), 1);
	ASSERT_TRUE(gone);
	EXPECT_EQ(AlertTexts(),
	          std::vector<std::string>{"There was an error while zipping-up your application"});
	// The window quits in spite of the error, but the gathered program stays, under its chosen
	// name, where the user can still get at it.
	EXPECT_TRUE(Exists(target + "/Zipless/Zipless"));
	EXPECT_FALSE(Exists(target + "/Zipless.zip"));
	for (const auto& entry : std::filesystem::directory_iterator(target))
		EXPECT_EQ(entry.path().filename(), "Zipless");
}

TEST_F(ExportWindowTest, EmptyNameAndInitialState)
{
	exportwindow* window = Open();
	BMessenger messenger(window);
	EXPECT_EQ(FieldText(window, "txtName"), "Hello");
	ASSERT_TRUE(window->Lock());
	EXPECT_STREQ(window->Title(), "Vorn - Export");
	EXPECT_STREQ(window->DefaultButton()->Name(), "btnClose");
	// These buttons and the path field belong to the two check boxes, which are off at first.
	for (const char* name : {"btnNewIcon", "btnSvg", "btnAdd"})
		EXPECT_FALSE(static_cast<BButton*>(window->FindView(name))->IsEnabled()) << name;
	EXPECT_FALSE(static_cast<BTextControl*>(window->FindView("txtSvg"))->IsEnabled());
	window->Unlock();
	SetFieldText(window, "txtName", "");
	// The name is checked before anything is exported: the alert comes at once and the window
	// stays open.
	Post(window, BMessage(exportwindow::EXPORT_MSG));
	ASSERT_TRUE(kit::test::Sync(window));
	EXPECT_EQ(AlertTexts(),
	          std::vector<std::string>{"Please fill in a name for your appllication."});
	EXPECT_TRUE(messenger.IsValid());
	Post(window, BMessage(exportwindow::CLOSE_EXPORT_MSG));
	ASSERT_TRUE(Gone(messenger));
}

TEST_F(ExportWindowTest, AdditionalFilesListAndRemove)
{
	exportwindow* window = Open();
	BMessenger messenger(window);
	AddExtras(window);
	// The same file a second time is not filtered out, so the list has three rows.
	Choose(window, exportwindow::FILES_CHOSEN_MSG, {root + "/extra/readme.txt"});
	ASSERT_TRUE(kit::test::Sync(window));
	// Reads the list under the window's lock. Callers Sync first, so that posted messages have
	// been handled.
	auto count = [&]() {
		window->Lock();
		int32 items = static_cast<BListView*>(window->FindView("list_view"))->CountItems();
		window->Unlock();
		return items;
	};
	EXPECT_EQ(count(), 3);
	// Nothing is selected yet, so removing has to leave the list as it is.
	Post(window, BMessage(exportwindow::REMOVE_FILE_MSG));
	ASSERT_TRUE(kit::test::Sync(window));
	EXPECT_EQ(count(), 3);
	window->Lock();
	static_cast<BListView*>(window->FindView("list_view"))->Select(1);
	window->Unlock();
	Post(window, BMessage(exportwindow::REMOVE_FILE_MSG));
	ASSERT_TRUE(kit::test::Sync(window));
	EXPECT_EQ(count(), 2);
	// Removing a file does not switch the section off; more files can still be added.
	EXPECT_TRUE(static_cast<BButton*>(window->FindView("btnAdd"))->IsEnabled());
	Quit(window, messenger);
}

// New Icon needs an SVG editor on the PATH, which then stands in for the
// icon editor's signature.
TEST_F(ExportWindowTest, NewIconRunsAnSvgEditorFromThePath)
{
	std::string tools = root + "/tools";
	std::filesystem::create_directories(tools);
	std::string path = getenv("PATH");
	// The folder is still empty, so no editor can be found: choosing an existing SVG is possible,
	// making a new icon is not.
	setenv("PATH", tools.c_str(), 1);
	exportwindow* window = Open();
	BMessenger messenger(window);
	Check(window, "chkName", exportwindow::SVG_CHECK_MSG);
	ASSERT_TRUE(kit::test::Sync(window));
	window->Lock();
	EXPECT_FALSE(static_cast<BButton*>(window->FindView("btnNewIcon"))->IsEnabled());
	EXPECT_TRUE(static_cast<BButton*>(window->FindView("btnSvg"))->IsEnabled());
	window->Unlock();

	WriteFile(tools + "/inkscape", "#!/bin/sh\necho started > " + root + "/editor-ran\n");
	chmod((tools + "/inkscape").c_str(), 0755);
	// The box is still on; sending its message again makes the window look for an editor once
	// more.
	Post(window, BMessage(exportwindow::SVG_CHECK_MSG));
	ASSERT_TRUE(kit::test::Sync(window));
	window->Lock();
	EXPECT_TRUE(static_cast<BButton*>(window->FindView("btnNewIcon"))->IsEnabled());
	window->Unlock();
	Post(window, BMessage(exportwindow::NEW_ICON_MSG));
	ASSERT_TRUE(kit::test::Sync(window));
	// The editor runs as a process of its own, and Sync only waits for the window. The file is
	// therefore polled for, up to about five seconds.
	for (int i = 0; i < 500 && !Exists(root + "/editor-ran"); i++)
		snooze(10000);
	setenv("PATH", path.c_str(), 1);
	// The registration under the icon editor's signature isn't tied to the window and would
	// otherwise remain for later tests.
	kit::UnregisterApplication(exportwindow::IconEditorSignature());
	EXPECT_EQ(ReadFile(root + "/editor-ran"), "started\n");
	EXPECT_TRUE(AlertTexts().empty());
	Quit(window, messenger);
}

TEST(TDirFilter, ShowsFoldersVolumesAndSvgFiles)
{
	struct Case {
		const char* type;
		bool shown;
	};
	// Folders and volumes must be shown so that the user can reach the files in them. Both
	// spellings of the SVG type are accepted, and an empty type is not.
	const Case cases[] = {{"application/x-vnd.Be-directory", true},
	                      {"application/x-vnd.Be-volume", true},
	                      {"image/svg+xml", true},
	                      {"image/xml+svg", true},
	                      {"image/png", false},
	                      {"text/plain", false},
	                      {"", false}};
	TDirFilter filter;
	for (const Case& c : cases)
		EXPECT_EQ(filter.Filter(nullptr, nullptr, nullptr, c.type), c.shown) << c.type;
	// A missing type hides the entry. The other arguments are null throughout, so the type alone
	// decides.
	EXPECT_FALSE(filter.Filter(nullptr, nullptr, nullptr, nullptr));
}

} // namespace
