// Crash recovery: a document with unsaved changes is copied aside within a
// few seconds; after the program is killed, the next start offers it back
// once, and a clean quit leaves no copy.
#include "tests/e2e/VornDesktop.h"

#include <gtest/gtest.h>

#include <dirent.h>

namespace {

using namespace e2e;

class RecoveryE2ETest : public VornTest {
protected:
	std::string Folder() const { return home + "/.state/Vorn/recovery"; }

	// The records in the recovery folder.
	int Records() const
	{
		int count = 0;
		if (DIR* folder = opendir(Folder().c_str())) {
			while (dirent* entry = readdir(folder)) {
				std::string name = entry->d_name;
				count += name.size() > 7 && name.compare(name.size() - 7, 7, ".record") == 0;
			}
			closedir(folder);
		}
		return count;
	}

	void StartAgain()
	{
		ProcessOptions options;
		options.directory = home.c_str();
		options.ownGroup = true;
		vorn = StartProcess({std::string(VORN_BINARY_DIR) + "/vorn"}, options, nullptr);
		ASSERT_GT(vorn, 0);
	}
};

TEST_F(RecoveryE2ETest, AKilledVornsChangesAreOfferedBackOnce)
{
	std::string path = home + "/draft.cpp";
	ASSERT_EQ(RunProcess({"sh", "-c", "printf 'int saved;\\n' > \"$1\"", "sh", path}), 0);
	ASSERT_EQ(RunProcess({std::string(VORN_BINARY_DIR) + "/vorn", path}), 0);
	Pause();
	Click(Origin(editor) + Point{400, 60});
	Type("int unsaved;");
	ASSERT_TRUE(WaitUntil([&] { return Records() == 1; }, 12000)) << "no recovery copy";
	struct stat info;
	ASSERT_EQ(stat(Folder().c_str(), &info), 0);
	EXPECT_EQ(info.st_mode & 0777, 0700u);

	kill(-vorn, SIGKILL);
	WaitProcess(vorn);
	vorn = -1;
	ASSERT_TRUE(WaitUntil([] { return Windows("Vorn").empty(); }));

	// The next start asks; Enter restores into the file's document.
	StartAgain();
	ASSERT_TRUE(WaitUntil([] { return Windows("Vorn").size() >= 2; }, 10000)) << "no question";
	Shot("recovery_question.png");
	Key("Return");
	ASSERT_TRUE(WaitUntil([] { return Windows("Vorn").size() == 1; }));
	editor = Windows("Vorn")[0];
	EXPECT_EQ(Records(), 0) << "offered twice";
	Pause();
	Shot("recovery_restored.png");
	Click(Origin(editor) + Point{400, 60});
	Key("alt+s");
	EXPECT_TRUE(WaitUntil([&] { return ReadFile(path).find("int unsaved;") != std::string::npos; }))
	    << ReadFile(path);

	// Saved and quit cleanly: nothing is left to offer.
	Key("alt+q");
	EXPECT_EQ(WaitProcess(vorn), 0);
	vorn = -1;
	EXPECT_EQ(Records(), 0);
}

} // namespace
