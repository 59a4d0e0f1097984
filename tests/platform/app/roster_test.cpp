/*
 * Exercises be_roster: finding and launching programs by signature, MIME type or file, and telling
 * which are running. Most launches start a small shell script that notes its arguments in a file,
 * which Recorded then polls, as the script runs in a process of its own. sRuntimeFolder is set up
 * before the tests and points XDG_RUNTIME_DIR at a temporary folder shared with launched copies of
 * this program. Each fixture test also gets a folder for script and output, removed in TearDown.
 */
#include <Application.h>
#include <Entry.h>
#include <Roster.h>

#include "platform/app/RosterPrivate.h"

#include <gtest/gtest.h>

#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// Every test of this program keeps its running marks in a folder of its own.
struct PrivateRuntimeFolder {
	PrivateRuntimeFolder()
	{
		// A copy of this program launched by a test finds the variable set and leaves fFolder
		// empty, so its destructor does not delete the folder its parent still uses.
		if (getenv("VORN_TEST_KEEP_RUNTIME") != NULL)
			return;
		const char* base = getenv("TMPDIR");
		std::string pattern = std::string(base != NULL ? base : "/tmp") + "/vorn-app-test-XXXXXX";
		if (mkdtemp(pattern.data()) == NULL)
			return;
		fFolder = pattern;
		setenv("XDG_RUNTIME_DIR", fFolder.c_str(), 1);
		// Programs started by the tests share it.
		setenv("VORN_TEST_KEEP_RUNTIME", "1", 1);
	}

	~PrivateRuntimeFolder()
	{
		if (!fFolder.empty()) {
			std::error_code error;
			std::filesystem::remove_all(fFolder, error);
		}
	}

	std::string fFolder;
} sRuntimeFolder;

class RosterTest : public testing::Test {
protected:
	void SetUp() override
	{
		const char* base = getenv("TMPDIR");
		std::string pattern = std::string(base != NULL ? base : "/tmp") + "/vorn-roster-XXXXXX";
		ASSERT_NE(mkdtemp(pattern.data()), nullptr);
		fFolder = pattern;
		fOutput = fFolder + "/arguments";
	}

	void TearDown() override
	{
		std::string command = "rm -rf '" + fFolder + "'";
		EXPECT_EQ(system(command.c_str()), 0);
	}

	// A script that writes each of its arguments on a line of the output file.
	std::string WriteRecorder(const char* name)
	{
		std::string path = fFolder + "/" + name;
		std::ofstream script(path);
		// The shell creates an output file on opening it, before a line is written. The script
		// therefore fills a .part file and renames it, so Recorded sees the whole text or no file.
		script << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << fOutput
		       << ".part'\nmv '" << fOutput << ".part' '" << fOutput << "'\n";
		script.close();
		chmod(path.c_str(), 0755);
		return path;
	}

	// What the recorder wrote, once it has (empty after ten seconds).
	std::string Recorded()
	{
		for (int i = 0; i < 1000; i++) {
			std::ifstream in(fOutput);
			if (in) {
				std::stringstream text;
				text << in.rdbuf();
				return text.str();
			}
			snooze(10000);
		}
		return "";
	}

	std::string fFolder;
	std::string fOutput;
};

const char kTestSignature[] = "application/x-vnd.Vorn-TestRecorder";

TEST_F(RosterTest, UnknownSignaturesAreNotFound)
{
	team_id team = -1;
	EXPECT_EQ(be_roster->Launch("application/x-vnd.Nobody-Here"), B_LAUNCH_FAILED_APP_NOT_FOUND);
	EXPECT_EQ(be_roster->Launch("application/x-vnd.Nobody-Here", 0, NULL, &team),
	          B_LAUNCH_FAILED_APP_NOT_FOUND);
	entry_ref ref;
	EXPECT_EQ(be_roster->FindApp("application/x-vnd.Nobody-Here", &ref),
	          B_LAUNCH_FAILED_APP_NOT_FOUND);
	// Without a slash this is no MIME type at all, which gives another error than a well-formed
	// signature that nobody has.
	EXPECT_EQ(be_roster->Launch("not a type"), B_BAD_VALUE);
}

TEST_F(RosterTest, RegisteredSignatureRunsWithEachArgumentIntact)
{
	std::string recorder = WriteRecorder("recorder");
	kit::RegisterApplication(kTestSignature, recorder.c_str(), B_MULTIPLE_LAUNCH);
	// A shell would split the first argument, run the command in the second and strip the quotes
	// from the third; the recording must match them letter for letter.
	const char* args[] = {"two words", "$(touch injected); echo", "'quoted'"};
	team_id team = -1;
	ASSERT_EQ(be_roster->Launch(kTestSignature, 3, args, &team), B_OK);
	EXPECT_GT(team, 0);
	EXPECT_EQ(Recorded(), "two words\n$(touch injected); echo\n'quoted'\n");
	EXPECT_NE(access((fFolder + "/injected").c_str(), F_OK), 0);
	entry_ref app;
	ASSERT_EQ(be_roster->FindApp(kTestSignature, &app), B_OK);
	EXPECT_STREQ(app.path(), recorder.c_str());
	kit::UnregisterApplication(kTestSignature);
}

TEST_F(RosterTest, LaunchMessageRefsBecomeArguments)
{
	std::string recorder = WriteRecorder("recorder");
	kit::RegisterApplication(kTestSignature, recorder.c_str(), B_MULTIPLE_LAUNCH);
	BMessage refs(B_REFS_RECEIVED);
	entry_ref ref;
	ASSERT_EQ(get_ref_for_path(recorder.c_str(), &ref), B_OK);
	refs.AddRef("refs", &ref);
	ASSERT_EQ(be_roster->Launch(kTestSignature, &refs), B_OK);
	EXPECT_EQ(Recorded(), recorder + "\n");
	kit::UnregisterApplication(kTestSignature);
}

TEST_F(RosterTest, SingleLaunchSignatureAlreadyRunning)
{
	std::string recorder = WriteRecorder("recorder");
	kit::RegisterApplication(kTestSignature, recorder.c_str(), B_SINGLE_LAUNCH);
	EXPECT_FALSE(be_roster->IsRunning(kTestSignature));
	{
		// The signature counts as running only while this object lives, so the end of the block is
		// what makes the IsRunning check after it false.
		BApplication app(kTestSignature);
		EXPECT_TRUE(be_roster->IsRunning(kTestSignature));
		EXPECT_EQ(be_roster->TeamFor(kTestSignature), getpid());
		team_id team = -1;
		// The running program is this test itself, so the refused launch still reports its process
		// id in team.
		EXPECT_EQ(be_roster->Launch(kTestSignature, 0, NULL, &team), B_ALREADY_RUNNING);
		EXPECT_EQ(team, getpid());
		app_info info;
		ASSERT_EQ(be_roster->GetAppInfo(kTestSignature, &info), B_OK);
		EXPECT_EQ(info.team, getpid());
		EXPECT_EQ(info.flags, uint32(B_SINGLE_LAUNCH));
		BList teams;
		be_roster->GetAppList(kTestSignature, &teams);
		EXPECT_EQ(teams.CountItems(), 1);
	}
	EXPECT_FALSE(be_roster->IsRunning(kTestSignature));
	// Once it is gone it starts again.
	EXPECT_EQ(be_roster->Launch(kTestSignature), B_OK);
	EXPECT_EQ(Recorded(), "");
	kit::UnregisterApplication(kTestSignature);
}

// The desktop opener, replaced by the recorder through PATH.
class DesktopTest : public RosterTest {
protected:
	void SetUp() override
	{
		// The base comes first, as it makes fFolder. That folder then goes ahead of the old PATH,
		// so that its xdg-open is found before an installed one.
		RosterTest::SetUp();
		WriteRecorder("xdg-open");
		const char* path = getenv("PATH");
		fOldPath = path != NULL ? path : "";
		setenv("PATH", (fFolder + ":" + fOldPath).c_str(), 1);
	}

	void TearDown() override
	{
		// PATH is put back before the folder it names is deleted.
		setenv("PATH", fOldPath.c_str(), 1);
		RosterTest::TearDown();
	}

	std::string fOldPath;
};

TEST_F(DesktopTest, MimeTypeOpensTheArgumentWithTheDesktop)
{
	const char* url = "http://example.com/?a=1&b=2; rm -rf x";
	ASSERT_EQ(be_roster->Launch("text/html", 1, &url), B_OK);
	EXPECT_EQ(Recorded(), std::string(url) + "\n");
	entry_ref app;
	ASSERT_EQ(be_roster->FindApp("text/html", &app), B_OK);
	EXPECT_STREQ(app.name, "xdg-open");
}

TEST_F(DesktopTest, DocumentRefOpensWithTheDesktop)
{
	std::string document = fFolder + "/a document.txt";
	// The temporary stream closes at the end of the statement, so the file is complete before the
	// launch.
	std::ofstream(document) << "text";
	entry_ref ref;
	ASSERT_EQ(get_ref_for_path(document.c_str(), &ref), B_OK);
	ASSERT_EQ(be_roster->Launch(&ref), B_OK);
	EXPECT_EQ(Recorded(), document + "\n");
}

TEST_F(DesktopTest, DocumentNamedLikeAnOptionIsGivenAsADocument)
{
	// The opener takes every argument starting with '-' for an option.
	const char* document = "-notes.txt";
	// The expected ./-notes.txt names the same file in the current folder but no longer starts
	// with '-'. The test creates no such file, as the recorder only prints its arguments.
	ASSERT_EQ(be_roster->Launch("text/plain", 1, &document), B_OK);
	EXPECT_EQ(Recorded(), "./-notes.txt\n");
}

TEST_F(RosterTest, ExecutableRefRunsItself)
{
	std::string recorder = WriteRecorder("program");
	entry_ref ref;
	ASSERT_EQ(get_ref_for_path(recorder.c_str(), &ref), B_OK);
	const char* args[] = {"--flag", "value with space"};
	ASSERT_EQ(be_roster->Launch(&ref, 2, args), B_OK);
	EXPECT_EQ(Recorded(), "--flag\nvalue with space\n");
	entry_ref app;
	ASSERT_EQ(be_roster->FindApp(&ref, &app), B_OK);
	EXPECT_EQ(app, ref);
}

// Runs in the copy of this program that the next test launches.
TEST(RosterChild, WriteMarker)
{
	const char* marker = getenv("VORN_TEST_ROSTER_MARKER");
	if (marker == NULL)
		GTEST_SKIP() << "runs when launched by Roster.OwnSignatureRunsThisProgramAgain";
	// Written whole under another name first: the launching test reads the
	// marker as soon as it exists.
	std::string part = std::string(marker) + ".part";
	std::ofstream(part) << "ran again\n";
	ASSERT_EQ(rename(part.c_str(), marker), 0);
}

TEST_F(RosterTest, OwnSignatureRunsThisProgramAgain)
{
	setenv("VORN_TEST_ROSTER_MARKER", fOutput.c_str(), 1);
	// The filter keeps the copy to the one test that writes the marker; a full run would reach
	// this test and launch yet another copy.
	const char* args[] = {"--gtest_filter=RosterChild.WriteMarker"};
	team_id team = -1;
	status_t status = be_roster->Launch("application/x-vnd.Vorn4", 1, args, &team);
	// Unset before the assertion, which on failure would leave the function with the variable
	// still set; a later WriteMarker in this process would then not skip.
	unsetenv("VORN_TEST_ROSTER_MARKER");
	ASSERT_EQ(status, B_OK);
	EXPECT_GT(team, 0);
	EXPECT_EQ(Recorded(), "ran again\n");
}

} // namespace
