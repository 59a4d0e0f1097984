// Build Rules: the form filled from the project folder and the settings, the
// makefile written byte for byte with the old one kept, and the settings file.
#include "ProjectFixture.h"

#include "app/SettingsFolder.h"
#include "project/SettingsFile.h"
#include "project/makefilewindow.h"

#include <Alert.h>
#include <Directory.h>
#include <FindDirectory.h>
#include <Node.h>
#include <NodeInfo.h>
#include <Path.h>

#include <string.h>

namespace {

// Drives the Build Rules window on a small project built under root and checks its form, the
// makefile it writes and the settings it keeps. A test opens the window on a folder, reads or sets
// fields by view name, posts the message of a button, then waits for the window to go or to settle
// before it reads the disk. A save that works closes the window, while a refused or failed one
// leaves it open with an alert; the messenger tells the two apart.
class MakefileWindowTest : public ProjectFixture {
protected:
	void SetUp() override
	{
		// Comes before the first use of root, which belongs to the base class.
		ProjectFixture::SetUp();
		project = root + "/demo";
		// Several names are near misses for the form: x.CPP differs in case, c.cc in its ending,
		// and rsrc has no dot. Only a.cpp, b.cpp and app.rsrc end up in the fields.
		for (const char* name : {"a.cpp", "b.cpp", "b.h", "app.rsrc", "x.CPP", "rsrc", "c.cc"})
			WriteFile(project + "/" + name, "// x\n");
		// This text tells an untouched makefile, or its backup, from a newly written one.
		WriteFile(project + "/makefile", "old makefile\n");
	}

	// The window comes back shown and running, so the caller has to end it, by Quit or by a
	// message that closes it.
	makefilewindow* Open(const std::string& folder)
	{
		makefilewindow* window = new makefilewindow(BEntry(folder.c_str()));
		Show(window);
		return window;
	}

	// What the folder lists, in its own order, for names the form takes.
	std::string Listed(const char* tail)
	{
		// The names come in the order the directory gives them, unsorted, because the form is
		// expected to keep that same order. Each name is followed by a space, also the last.
		std::string listed;
		BDirectory directory(project.c_str());
		char name[B_FILE_NAME_LENGTH];
		BEntry entry;
		while (directory.GetNextEntry(&entry) == B_OK) {
			entry.GetName(name);
			size_t length = strlen(name);
			// tail must be four bytes long. For "a.cpp" the length is 5 and the compare starts at
			// byte 1; a file called just ".cpp" is left out by the length test, and "x.CPP" by the
			// case.
			if (length > 4 && strcmp(name + length - 4, tail) == 0)
				listed += std::string(name) + " ";
		}
		return listed;
	}

	// The SDK's engine where the kits find it, else the platform's path.
	static std::string EngineLine()
	{
		BPath develop;
		if (find_directory(B_SYSTEM_DEVELOP_DIRECTORY, &develop) != B_OK)
			return "include /boot/develop/etc/makefile-engine\n";
		return std::string("include ") + develop.Path() + "/etc/makefile-engine\n";
	}

	std::string project;
};

TEST_F(MakefileWindowTest, FormStartsFromTheFolder)
{
	makefilewindow* window = Open(project);
	BMessenger messenger(window);
	EXPECT_EQ(FieldText(window, "txtName"), "demo");
	EXPECT_EQ(FieldText(window, "txtSources"), Listed(".cpp"));
	// Pins the length at 12 bytes without fixing the order, so a fault shared by Listed and the
	// form would still show.
	EXPECT_EQ(FieldText(window, "txtSources").size(), strlen("a.cpp b.cpp "));
	EXPECT_EQ(FieldText(window, "txtRes"), "app.rsrc ");
	EXPECT_EQ(FieldText(window, "txtLibs"), "be ");
	EXPECT_EQ(FieldText(window, "txtAdv"),
	          "#Additional makerules go here, use '#' to comment out lines");
	// The window runs on its own thread, so its title, bounds and focus are read under its lock.
	ASSERT_TRUE(window->Lock());
	EXPECT_STREQ(window->Title(), "Vorn - Build Rules");
	EXPECT_EQ(window->Bounds(), BRect(0, 0, 400, 400));
	// The focus sits on the text view inside the control, not on the BTextControl itself.
	EXPECT_EQ(window->CurrentFocus(),
	          static_cast<BTextControl*>(window->FindView("txtName"))->TextView());
	window->Unlock();
	Quit(window, messenger);
}

TEST_F(MakefileWindowTest, SaveWritesTheMakefileByteForByte)
{
	makefilewindow* window = Open(project);
	// Made while the window exists: once the save has closed it the pointer is dead, and only the
	// messenger can still be asked.
	BMessenger messenger(window);
	// Read now because the order of the two names depends on the folder and the window is gone
	// after the save.
	std::string sources = FieldText(window, "txtSources");
	SetFieldText(window, "txtLibs", "be tracker");
	SetFieldText(window, "txtAdv", "DEFINES := X=1\n#LOCAL := y");
	// Messages are handled in the order they are posted, so both choices are in place when the
	// save runs.
	Post(window, BMessage(TYPE_SHARED_MSG));
	Post(window, BMessage(OPT_NONE_MSG));
	Post(window, BMessage(RULES_SAVE_MSG));
	ASSERT_TRUE(Gone(messenger));

	// Field texts go in as they stand: the automatic lists keep their trailing space, the typed
	// "be tracker" has none, and the line feed inside the advanced rules survives.
	std::string expected = "##Vorn makefile v1\n"
	                       "\nNAME := demo"
	                       "\nTYPE := SHARED"
	                       "\nSRCS := " +
	                       sources +
	                       "\nLIBS := be tracker"
	                       "\nOPTIMIZE := NONE"
	                       "\nRSRCS := app.rsrc "
	                       "\n\nDEFINES := X=1\n#LOCAL := y"
	                       "\n\n" +
	                       EngineLine();
	EXPECT_EQ(ReadFile(project + "/makefile"), expected);
	EXPECT_EQ(ReadFile(project + "/makefile-backup"), "old makefile\n");
	// The MIME type is an attribute of the file's node, so comparing the contents would not notice
	// it missing.
	BNode node((project + "/makefile").c_str());
	BNodeInfo info(&node);
	char type[B_MIME_TYPE_LENGTH];
	ASSERT_EQ(info.GetType(type), B_OK);
	EXPECT_STREQ(type, "text/x-makefile");
	// A name starting with a dot in the project folder would be a leftover of the save.
	for (const auto& entry : std::filesystem::directory_iterator(project))
		EXPECT_NE(entry.path().filename().string()[0], '.') << "left behind: " << entry.path();

	BMessage settings;
	ASSERT_EQ(ReadSettings("vorn_prefs.make", &settings), B_OK);
	EXPECT_EQ(settings.what, uint32('PREF'));
	EXPECT_STREQ(settings.FindString("demo_libs"), "be tracker");
	EXPECT_STREQ(settings.FindString("demo_adva"), "DEFINES := X=1\n#LOCAL := y");
}

TEST_F(MakefileWindowTest, DefaultsGiveAppAndFull)
{
	// With no makefile to begin with there is nothing to keep, hence no backup at the end.
	std::filesystem::remove(project + "/makefile");
	makefilewindow* window = Open(project);
	BMessenger messenger(window);
	SetFieldText(window, "txtSources", "");
	Post(window, BMessage(RULES_SAVE_MSG));
	ASSERT_TRUE(Gone(messenger));
	std::string text = ReadFile(project + "/makefile");
	// The line feeds on both sides make these match whole lines, so a longer value such as APPX
	// would fail.
	EXPECT_NE(text.find("\nTYPE := APP\n"), std::string::npos) << text;
	EXPECT_NE(text.find("\nSRCS := \n"), std::string::npos) << text;
	EXPECT_NE(text.find("\nOPTIMIZE := FULL\n"), std::string::npos) << text;
	EXPECT_FALSE(Exists(project + "/makefile-backup"));
}

// The settings remember the last saved project only.
TEST_F(MakefileWindowTest, SettingsRememberTheLastSavedProject)
{
	std::string other = root + "/other";
	WriteFile(other + "/main.cpp", "int main() {}\n");
	struct Step {
		std::string folder;
		const char* libs;
		const char* advanced;
	};
	// Both projects are saved in turn through the same settings file; the second save has to
	// replace the first one's entries.
	for (const Step& step : {Step{project, "be game", "#demo rules"}, Step{other, "be", "#x"}}) {
		makefilewindow* window = Open(step.folder);
		BMessenger messenger(window);
		SetFieldText(window, "txtLibs", step.libs);
		SetFieldText(window, "txtAdv", step.advanced);
		Post(window, BMessage(RULES_SAVE_MSG));
		ASSERT_TRUE(Gone(messenger));
	}
	BMessage settings;
	ASSERT_EQ(ReadSettings("vorn_prefs.make", &settings), B_OK);
	// Two names are the libraries and the advanced rules of one project. Four would mean that
	// demo's pair was still there.
	EXPECT_EQ(settings.CountNames(B_ANY_TYPE), 2);
	EXPECT_STREQ(settings.FindString("other_libs"), "be");

	makefilewindow* window = Open(other);
	BMessenger messenger(window);
	EXPECT_EQ(FieldText(window, "txtLibs"), "be");
	EXPECT_EQ(FieldText(window, "txtAdv"), "#x");
	Quit(window, messenger);
	window = Open(project);
	messenger = BMessenger(window);
	// "be " with the trailing space is the form's own default. Demo had saved "be game", so its
	// entry is really gone.
	EXPECT_EQ(FieldText(window, "txtLibs"), "be ");
	Quit(window, messenger);
}

TEST_F(MakefileWindowTest, EmptyNameAlertsAndWritesNothing)
{
	makefilewindow* window = Open(project);
	BMessenger messenger(window);
	SetFieldText(window, "txtName", "");
	Post(window, BMessage(RULES_SAVE_MSG));
	// The window stays open here, so the test waits for the message to be handled, not for the
	// window to go.
	ASSERT_TRUE(kit::test::Sync(window));
	std::vector<kit::AlertRecord> alerts = kit::RecordedAlerts();
	ASSERT_EQ(alerts.size(), 1u);
	EXPECT_EQ(alerts[0].title, "Vorn");
	EXPECT_EQ(alerts[0].text, "Please fill in a name for your appllication.");
	EXPECT_EQ(alerts[0].type, B_INFO_ALERT);
	EXPECT_TRUE(messenger.IsValid());
	EXPECT_EQ(ReadFile(project + "/makefile"), "old makefile\n");
	EXPECT_FALSE(Exists(project + "/makefile-backup"));
	BPath settings;
	SettingsPath("vorn_prefs.make", &settings);
	// The settings file must be missing too: a refused save leaves no trace in either place.
	EXPECT_FALSE(Exists(settings.Path()));
	Quit(window, messenger);
}

// A makefile that cannot be put in place leaves the old one and the window.
TEST_F(MakefileWindowTest, FailedWriteAlertsAndKeepsTheOldMakefile)
{
	// A file cannot be renamed over a directory, and the file inside keeps a plain rmdir from
	// clearing it away, so the backup's name is blocked.
	std::filesystem::create_directory(project + "/makefile-backup");
	WriteFile(project + "/makefile-backup/keep", "kept");
	makefilewindow* window = Open(project);
	BMessenger messenger(window);
	Post(window, BMessage(RULES_SAVE_MSG));
	ASSERT_TRUE(kit::test::Sync(window));
	std::vector<kit::AlertRecord> alerts = kit::RecordedAlerts();
	ASSERT_EQ(alerts.size(), 1u);
	EXPECT_EQ(alerts[0].type, B_WARNING_ALERT);
	EXPECT_NE(alerts[0].text.find("makefile"), std::string::npos);
	EXPECT_TRUE(messenger.IsValid());
	EXPECT_EQ(ReadFile(project + "/makefile"), "old makefile\n");
	EXPECT_EQ(ReadFile(project + "/makefile-backup/keep"), "kept");
	Quit(window, messenger);
}

TEST_F(MakefileWindowTest, HelpAndCancel)
{
	makefilewindow* window = Open(project);
	BMessenger messenger(window);
	Post(window, BMessage(RULES_HELP_MSG));
	ASSERT_TRUE(kit::test::Sync(window));
	std::vector<kit::AlertRecord> alerts = kit::RecordedAlerts();
	ASSERT_EQ(alerts.size(), 1u);
	EXPECT_EQ(alerts[0].title, "Vorn - Build Rules");
	EXPECT_EQ(alerts[0].buttons, std::vector<std::string>{"Close"});
	// With a start position of 0, rfind can match at the very beginning only, which makes this a
	// prefix test.
	EXPECT_EQ(alerts[0].text.rfind("Sources:\n\n", 0), 0u);
	EXPECT_NE(alerts[0].text.find("\n\nLibraries:\n\n"), std::string::npos);
	// The window has to be open still after the help alert, or this message would find no one to
	// close it.
	Post(window, BMessage(RULES_CANCEL_MSG));
	ASSERT_TRUE(Gone(messenger));
	EXPECT_EQ(ReadFile(project + "/makefile"), "old makefile\n");
}

} // namespace
