/*
 * Checks where find_directory and kit::native_path place the well-known folders, and how entries
 * are moved into the trash. The fixtures redirect HOME and the XDG variables into the test folder,
 * so user folders and the trash resolve to paths below it. The trash tests follow an entry from
 * its old path into Trash/files and its record into Trash/info, by way of BEntry::MoveTo or
 * kit::move_to_trash. Harder cases run a second thread against the mover, or move files from
 * another volume, where a rename is not possible.
 */
#include <Directory.h>
#include <Entry.h>
#include <FindDirectory.h>
#include <Path.h>

#include "StorageTestSupport.h"

#include "platform/storage/PlatformPaths.h"
#include "platform/storage/Trash.h"

#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>

// Points HOME and the XDG folders into the test folder.
class FindDirectoryTest : public TempFolderTest {
protected:
	void SetUp() override
	{
		TempFolderTest::SetUp();
		// The old values are kept before anything is changed. They are copied into strings, as a
		// pointer from getenv may not outlive a later setenv.
		for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"}) {
			const char* value = getenv(name);
			fSaved.push_back({name, value != NULL, value != NULL ? value : ""});
		}
		MakeFolder("home");
		setenv("HOME", Path("home").c_str(), 1);
		// Without the XDG variables the lookups fall back to their defaults below HOME.
		unsetenv("XDG_CONFIG_HOME");
		unsetenv("XDG_DATA_HOME");
	}

	void TearDown() override
	{
		// The environment belongs to the whole process; without this, later tests would inherit a
		// HOME inside this test's folder.
		for (const Saved& saved : fSaved) {
			if (saved.set)
				setenv(saved.name, saved.value.c_str(), 1);
			else
				unsetenv(saved.name);
		}
		TempFolderTest::TearDown();
	}

	// A failure becomes the text "<error>", so a test can compare the result with a path directly
	// and a mismatch shows what happened.
	std::string Find(directory_which which, bool create = false)
	{
		BPath path;
		status_t status = find_directory(which, &path, create);
		return status == B_OK ? path.Path() : "<error>";
	}

	// The set flag separates a variable that was missing from one that was empty; value is "" for
	// both.
	struct Saved {
		const char* name;
		bool set;
		std::string value;
	};
	std::vector<Saved> fSaved;
};

TEST_F(FindDirectoryTest, SettingsFollowXdgConfigHome)
{
	EXPECT_EQ(Find(B_USER_SETTINGS_DIRECTORY), Path("home/.config"));
	EXPECT_EQ(Find(B_USER_DIRECTORY), Path("home"));
	MakeFolder("config");
	setenv("XDG_CONFIG_HOME", Path("config").c_str(), 1);
	EXPECT_EQ(Find(B_USER_SETTINGS_DIRECTORY), Path("config"));
	// A relative value is not a base folder.
	setenv("XDG_CONFIG_HOME", "relative", 1);
	EXPECT_EQ(Find(B_USER_SETTINGS_DIRECTORY), Path("home/.config"));

	char buffer[B_PATH_NAME_LENGTH];
	ASSERT_EQ(find_directory(B_USER_SETTINGS_DIRECTORY, -1, false, buffer, sizeof(buffer)), B_OK);
	EXPECT_EQ(std::string(buffer), Path("home/.config"));
	// Four bytes cannot hold the path, and a shortened path would name something else, so an error
	// is expected.
	EXPECT_EQ(find_directory(B_USER_SETTINGS_DIRECTORY, -1, false, buffer, 4), B_NAME_TOO_LONG);
}

TEST_F(FindDirectoryTest, CreateItMakesTheFolder)
{
	// Neither deep nor deep/config exists, so creating the folder has to make its parent as well.
	setenv("XDG_CONFIG_HOME", Path("deep/config").c_str(), 1);
	EXPECT_FALSE(Exists(Path("deep/config")));
	EXPECT_EQ(Find(B_USER_SETTINGS_DIRECTORY, true), Path("deep/config"));
	EXPECT_TRUE(BEntry(Path("deep/config").c_str()).IsDirectory());
}

TEST_F(FindDirectoryTest, TrashIsTheFreedesktopTrash)
{
	EXPECT_EQ(Find(B_TRASH_DIRECTORY), Path("home/.local/share/Trash/files"));
	setenv("XDG_DATA_HOME", Path("data").c_str(), 1);
	EXPECT_EQ(Find(B_TRASH_DIRECTORY, true), Path("data/Trash/files"));
	// Only the files folder was asked for, but the trash also needs info beside it for the
	// records.
	EXPECT_TRUE(Exists(Path("data/Trash/info")));
}

TEST_F(FindDirectoryTest, PlatformPathsMapToThisSystem)
{
	EXPECT_EQ(kit::native_path("/boot/home"), Path("home"));
	EXPECT_EQ(kit::native_path("/boot/home/project"), Path("home/project"));
	// "/boot/homework" begins with the same characters as "/boot/home" but is not below it. The
	// prefix has to end at a path separator or at the end of the path.
	EXPECT_EQ(kit::native_path("/boot/homework"), "/boot/homework");
	EXPECT_EQ(kit::native_path("/boot/develop/etc/makefile-engine"),
	          kit::develop_folder() + "/etc/makefile-engine");
	EXPECT_EQ(kit::native_path("/tmp/x"), "/tmp/x");
}

TEST_F(FindDirectoryTest, DevelopFolderIsTheSdkBesideTheProgram)
{
	// The tests run from the build tree, whose SDK is build/sdk.
	std::string sdk = std::string(VORN_BINARY_DIR) + "/sdk";
	EXPECT_EQ(Find(B_SYSTEM_DEVELOP_DIRECTORY), sdk);
	EXPECT_EQ(Find(B_SYSTEM_HEADERS_DIRECTORY), sdk + "/include");
	EXPECT_TRUE(Exists(Find(B_SYSTEM_DEVELOP_DIRECTORY) + "/etc/makefile-engine"));
}

// Adds a data folder of its own. The base SetUp must run first: it saves XDG_DATA_HOME before this
// class changes it, and the inherited TearDown puts it back.
class TrashTest : public FindDirectoryTest {
protected:
	void SetUp() override
	{
		FindDirectoryTest::SetUp();
		setenv("XDG_DATA_HOME", Path("data").c_str(), 1);
	}

	// A record is found by the name the entry has in files/, which may differ from its original
	// name.
	std::string Info(const std::string& name)
	{
		return ReadFile(Path("data/Trash/info/" + name + ".trashinfo"));
	}
};

TEST_F(TrashTest, MovingAnEntryIntoTheTrashRecordsWhereItCameFrom)
{
	MakeFolder("project");
	MakeFile("project/old file.cpp", "code");
	BPath trashPath;
	ASSERT_EQ(find_directory(B_TRASH_DIRECTORY, &trashPath, true), B_OK);
	BDirectory trash(trashPath.Path());
	BEntry entry(Path("project/old file.cpp").c_str());
	// NULL keeps the entry's own name, and true allows replacing an entry that is already there.
	ASSERT_EQ(entry.MoveTo(&trash, NULL, true), B_OK);

	EXPECT_FALSE(Exists(Path("project/old file.cpp")));
	EXPECT_EQ(ReadFile(Path("data/Trash/files/old file.cpp")), "code");
	std::string info = Info("old file.cpp");
	// rfind with position 0 can match at the very start only, so this is a test for a prefix.
	EXPECT_EQ(info.rfind("[Trash Info]\nPath=", 0), 0u) << info;
	// The path inside the record is percent-encoded, while the record's file name keeps the plain
	// space.
	EXPECT_NE(info.find("Path=" + Path("project/old%20file.cpp") + "\n"), std::string::npos)
	    << info;
	// Just the first digit of the year is compared, so the test does not depend on the clock.
	EXPECT_NE(info.find("\nDeletionDate=2"), std::string::npos) << info;

	// Replacing an entry of the same name replaces its record too.
	MakeFile("project/old file.cpp", "newer");
	BEntry again(Path("project/old file.cpp").c_str());
	// The refusal comes first, while "code" is still in the trash; the next call then replaces it.
	EXPECT_EQ(again.MoveTo(&trash, NULL, false), B_FILE_EXISTS);
	ASSERT_EQ(again.MoveTo(&trash, NULL, true), B_OK);
	EXPECT_EQ(ReadFile(Path("data/Trash/files/old file.cpp")), "newer");
	EXPECT_FALSE(Exists(Path("data/Trash/info/old file.cpp.trashinfo.pending")));
}

TEST_F(TrashTest, MoveToTrashPicksAFreeName)
{
	MakeFile("a.txt", "1");
	std::string first, second;
	ASSERT_EQ(kit::move_to_trash(Path("a.txt").c_str(), &first), B_OK);
	MakeFile("a.txt", "2");
	ASSERT_EQ(kit::move_to_trash(Path("a.txt").c_str(), &second), B_OK);
	EXPECT_EQ(first, "a.txt");
	// The second name is compared with the first only, and the contents below prove that neither
	// file replaced the other.
	EXPECT_NE(second, first);
	EXPECT_EQ(ReadFile(Path("data/Trash/files/" + first)), "1");
	EXPECT_EQ(ReadFile(Path("data/Trash/files/" + second)), "2");
	EXPECT_NE(Info(second).find("Path=" + Path("a.txt")), std::string::npos);
	// Both files are in the trash by now, so nothing is left at the old path.
	EXPECT_EQ(kit::move_to_trash(Path("a.txt").c_str()), B_ENTRY_NOT_FOUND);
}

// A file that appears in files/ after the mover looked for the name but
// before it moved the entry is kept. The pending record is a full FIFO, so
// the mover stops between the two steps until the intruder is in place.
TEST_F(TrashTest, AnEntryAppearingDuringTheMoveIsNotReplaced)
{
	BPath trashPath;
	ASSERT_EQ(find_directory(B_TRASH_DIRECTORY, &trashPath, true), B_OK);
	std::string pending = Path("data/Trash/info/a.txt.trashinfo.pending");
	ASSERT_EQ(mkfifo(pending.c_str(), 0600), 0);
	// Opening a FIFO with O_RDWR succeeds on Linux without waiting for another side. O_NONBLOCK
	// makes the loop below end once the pipe is full instead of blocking in write.
	int pipe = open(pending.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
	ASSERT_GE(pipe, 0);
	char fill[4096] = {};
	size_t filled = 0;
	// Writes until the pipe takes no more. The total is kept so that the intruder knows how much
	// to drain.
	for (ssize_t wrote; (wrote = write(pipe, fill, sizeof(fill))) > 0;)
		filled += wrote;
	int watch = inotify_init1(IN_CLOEXEC);
	ASSERT_GE(watch, 0);
	// The watch is added after our own open and before the move starts, so the IN_OPEN event it
	// reports is the mover's.
	ASSERT_GE(inotify_add_watch(watch, pending.c_str(), IN_OPEN), 0);
	MakeFile("a.txt", "mine");

	bool sawOpen = false;
	std::thread intruder([&] {
		pollfd event = {watch, POLLIN, 0};
		// The timeout of 30 seconds keeps the test from hanging if the pending record is never
		// opened; sawOpen then stays false and fails the test.
		sawOpen = poll(&event, 1, 30000) == 1;
		// This has to come before the draining. The mover gets on as soon as the pipe has room,
		// and the file must be in place by then.
		MakeFile("data/Trash/files/a.txt", "intruder");
		char buffer[4096];
		for (size_t drained = 0; drained < filled;) {
			ssize_t got = read(pipe, buffer, sizeof(buffer));
			// The descriptor does not block, so EAGAIN just means that nothing is there yet, and
			// the loop tries again.
			if (got > 0)
				drained += got;
			else if (got < 0 && errno != EAGAIN && errno != EINTR)
				break;
		}
	});
	std::string name;
	status_t status = kit::move_to_trash(Path("a.txt").c_str(), &name);
	// The thread uses watch, pipe and sawOpen, so it has to end before the two are closed and the
	// flag is read.
	intruder.join();
	close(watch);
	close(pipe);

	EXPECT_TRUE(sawOpen);
	EXPECT_EQ(status, B_OK);
	EXPECT_EQ(ReadFile(Path("data/Trash/files/a.txt")), "intruder");
	// The intruder holds "a.txt", so the mover has to go on to the next name, whose number is 2.
	ASSERT_EQ(name, "a.txt.2");
	EXPECT_EQ(ReadFile(Path("data/Trash/files/a.txt.2")), "mine");
	// The record carries the new name, but its Path still gives the original place, without the
	// ".2".
	EXPECT_NE(Info("a.txt.2").find("Path=" + Path("a.txt") + "\n"), std::string::npos);
	EXPECT_FALSE(Exists(pending));
}

TEST(TrashEncoding, PathsArePercentEncoded)
{
	// A literal "%" is encoded too, as %25, so that decoding is unambiguous. Slashes stay, and "ü"
	// becomes its two UTF-8 bytes, C3 and BC.
	EXPECT_EQ(kit::trash_encode_path("/a b/c%d/ü"), "/a%20b/c%25d/%C3%BC");
	EXPECT_EQ(kit::trash_encode_path("/plain-name_1.txt~"), "/plain-name_1.txt~");
}

TEST_F(TrashTest, EntriesOfAnotherVolumeAreCopiedIntoTheTrash)
{
	// mkdtemp replaces the six X in place, so this must be a writable array; afterwards it holds
	// the folder's real name.
	char pattern[] = "/dev/shm/vorn-trash-XXXXXX";
	struct stat shm, here;
	// mkdtemp comes last, so no folder is left behind when an earlier condition already skips the
	// test.
	if (stat("/dev/shm", &shm) != 0 || stat(fRoot.c_str(), &here) != 0 ||
	    shm.st_dev == here.st_dev || mkdtemp(pattern) == NULL)
		GTEST_SKIP() << "no second volume at /dev/shm";
	std::string other = std::string(pattern) + "/far.txt";
	FILE* file = fopen(other.c_str(), "wb");
	fputs("far away", file);
	fclose(file);
	// The mode is set explicitly, independent of the umask, so that the copy's mode can be
	// compared with it below.
	chmod(other.c_str(), 0640);

	BPath trashPath;
	ASSERT_EQ(find_directory(B_TRASH_DIRECTORY, &trashPath, true), B_OK);
	BDirectory trash(trashPath.Path());
	BEntry entry(other.c_str());
	// A rename cannot cross volumes, so the move has to copy the data, carry over the mode and
	// then remove the source.
	status_t status = entry.MoveTo(&trash);
	EXPECT_EQ(status, B_OK);
	EXPECT_FALSE(Exists(other));
	EXPECT_EQ(ReadFile(Path("data/Trash/files/far.txt")), "far away");
	struct stat st;
	ASSERT_EQ(stat(Path("data/Trash/files/far.txt").c_str(), &st), 0);
	EXPECT_EQ(st.st_mode & 0777, 0640u);
	EXPECT_NE(Info("far.txt").find("Path=" + other), std::string::npos);
	// After a successful move this finds nothing. After a failed one it removes the file, as rmdir
	// needs an empty folder.
	unlink(other.c_str());
	rmdir(pattern);
}

TEST_F(TrashTest, AFailedCopyFromAnotherVolumeSaysWhyAndKeepsTheEntry)
{
	char pattern[] = "/dev/shm/vorn-trash-XXXXXX";
	struct stat shm, here;
	if (stat("/dev/shm", &shm) != 0 || stat(fRoot.c_str(), &here) != 0 ||
	    shm.st_dev == here.st_dev || mkdtemp(pattern) == NULL)
		GTEST_SKIP() << "no second volume at /dev/shm";
	std::string other = std::string(pattern) + "/big.txt";
	FILE* file = fopen(other.c_str(), "wb");
	ASSERT_NE(file, nullptr);
	// 256 KiB is four times the limit set below, so the copy breaks off with part of the data
	// written.
	std::string content(256 * 1024, 'x');
	fwrite(content.data(), 1, content.size(), file);
	fclose(file);
	BPath trashPath;
	ASSERT_EQ(find_directory(B_TRASH_DIRECTORY, &trashPath, true), B_OK);
	BDirectory trash(trashPath.Path());

	// Files of this process may not grow past 64 KiB for a moment: the copy
	// fails as a full disk would make it fail.
	struct rlimit old;
	ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
	struct rlimit small = old;
	// Only the soft limit is lowered. The hard limit stays, so the old value can be restored
	// without privileges.
	small.rlim_cur = 64 * 1024;
	// Growing a file past the limit raises SIGXFSZ, which ends the process by default. When it is
	// ignored, the write fails with EFBIG instead.
	void (*previous)(int) = signal(SIGXFSZ, SIG_IGN);
	ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
	BEntry entry(other.c_str());
	status_t status = entry.MoveTo(&trash);
	// The limit is lifted before the signal gets its old handling back, and before the checks,
	// whose own output could go to a file.
	setrlimit(RLIMIT_FSIZE, &old);
	signal(SIGXFSZ, previous);

	EXPECT_EQ(status, B_FILE_TOO_LARGE);
	// The source must be complete, and neither the partial copy nor a final or pending record may
	// remain in the trash.
	EXPECT_EQ(ReadFile(other), content);
	EXPECT_FALSE(Exists(Path("data/Trash/files/big.txt")));
	EXPECT_FALSE(Exists(Path("data/Trash/info/big.txt.trashinfo")));
	EXPECT_FALSE(Exists(Path("data/Trash/info/big.txt.trashinfo.pending")));
	unlink(other.c_str());
	rmdir(pattern);
}
