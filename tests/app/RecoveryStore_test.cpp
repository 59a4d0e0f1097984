/*
 * Checks that unsaved text survives a crash: a store writes copies under numeric ids, and a later
 * store offers those whose program has died. Orphans finds them, Discard deletes them, and copies
 * of a living program are left out. A real crash is staged by writing from a forked child that is
 * then killed, since a store in the test's own process counts as running.
 */
#include "app/RecoveryStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class RecoveryStoreTest : public testing::Test {
protected:
	void SetUp() override
	{
		char folder[] = "/tmp/vorn-recoveryXXXXXX";
		ASSERT_NE(mkdtemp(folder), nullptr);
		fBase = folder;
		fFolder = fBase + "/state/Vorn/recovery";
	}
	void TearDown() override { std::filesystem::remove_all(fBase); }

	// Runs the writes in a child that then dies by SIGKILL, as a crash would.
	void CrashAfter(const std::function<void(RecoveryStore&)>& writes)
	{
		// The pipe tells the parent when the writes are done, so the child is not killed halfway
		// through them.
		int ready[2];
		ASSERT_EQ(pipe(ready), 0);
		pid_t child = fork();
		ASSERT_GE(child, 0);
		if (child == 0) {
			RecoveryStore store(fFolder);
			writes(store);
			(void)!write(ready[1], "x", 1);
			// Keeps the child alive with its store still open, so that no destructor can tidy up
			// before the kill.
			pause();
			_exit(0);
		}
		// With the parent's write end closed, a child that dies early makes the read return 0
		// instead of blocking forever.
		close(ready[1]);
		char byte;
		ASSERT_EQ(read(ready[0], &byte, 1), 1);
		close(ready[0]);
		kill(child, SIGKILL);
		// Waits until the child is really gone; before that its copies could still count as those
		// of a running program.
		waitpid(child, nullptr, 0);
	}

	std::string fBase, fFolder;
};

TEST_F(RecoveryStoreTest, ACrashedProgramsCopiesAreOfferedOnceWhole)
{
	// The length is given because the text contains a zero byte, where a plain C string would end:
	// 5 + 1 + 8 + 2 = 16.
	std::string binary("line\n\0with nul\r\n", 16);
	CrashAfter([&](RecoveryStore& store) {
		ASSERT_EQ(store.InitCheck(), B_OK);
		ASSERT_EQ(store.Write(1, "/home/u/odd\nname\\x.cpp", "odd\nname\\x.cpp", binary), B_OK);
		ASSERT_EQ(store.Write(2, "", "Untitled 1", "draft"), B_OK);
		// A second write under id 2 replaces the first. With id 3 removed as well, two of the
		// three copies remain.
		ASSERT_EQ(store.Write(2, "", "Untitled 1", "draft, later"), B_OK);
		ASSERT_EQ(store.Write(3, "/a.cpp", "a.cpp", "saved"), B_OK);
		ASSERT_EQ(store.Remove(3), B_OK);
	});

	struct stat info;
	ASSERT_EQ(stat(fFolder.c_str(), &info), 0);
	EXPECT_EQ(info.st_mode & 0777, 0700u);

	RecoveryStore next(fFolder);
	std::vector<RecoveryRecord> found = next.Orphans();
	ASSERT_EQ(found.size(), 2u);
	// Looked up by name, so the test does not depend on the order in which Orphans lists them.
	std::map<std::string, RecoveryRecord> byName;
	for (const RecoveryRecord& record : found) {
		byName[record.name] = record;
		ASSERT_EQ(stat((fFolder + "/" + record.key).c_str(), &info), 0);
		EXPECT_EQ(info.st_mode & 0777, 0600u);
		EXPECT_GT(record.time, 0);
	}
	EXPECT_EQ(byName["odd\nname\\x.cpp"].path, "/home/u/odd\nname\\x.cpp");
	EXPECT_EQ(byName["odd\nname\\x.cpp"].text, binary);
	EXPECT_EQ(byName["Untitled 1"].path, "");
	EXPECT_EQ(byName["Untitled 1"].text, "draft, later");

	for (const RecoveryRecord& record : found)
		EXPECT_EQ(next.Discard(record), B_OK);
	EXPECT_TRUE(next.Orphans().empty());
	// A new store reads the folder afresh, so this shows that the files are gone and not just
	// forgotten by the first store.
	EXPECT_TRUE(RecoveryStore(fFolder).Orphans().empty());
}

TEST_F(RecoveryStoreTest, ARunningProgramsCopiesAreNotOffered)
{
	RecoveryStore running(fFolder);
	ASSERT_EQ(running.Write(1, "/a.cpp", "a.cpp", "mine"), B_OK);
	// Neither the writer itself nor another program sees them as left behind.
	EXPECT_TRUE(running.Orphans().empty());
	EXPECT_TRUE(RecoveryStore(fFolder).Orphans().empty());
}

TEST_F(RecoveryStoreTest, DamagedRecordsAndBadKeysAreIgnored)
{
	CrashAfter([&](RecoveryStore& store) { ASSERT_EQ(store.Write(1, "/a", "a", "text"), B_OK); });
	RecoveryStore next(fFolder);
	ASSERT_EQ(next.Orphans().size(), 1u);
	std::string key = next.Orphans()[0].key;
	// Cut short: the length no longer agrees.
	std::filesystem::resize_file(fFolder + "/" + key,
	                             std::filesystem::file_size(fFolder + "/" + key) - 1);
	EXPECT_TRUE(next.Orphans().empty());

	RecoveryRecord escape;
	// A key is a file name inside the recovery folder, so one that climbs out of it must be
	// refused.
	escape.key = "../../etc/passwd";
	EXPECT_EQ(next.Discard(escape), B_BAD_VALUE);
}

TEST_F(RecoveryStoreTest, AFolderThatCannotBeMadeFailsCleanly)
{
	// A regular file where a parent folder is needed makes creation fail even for root, which a
	// permission test would not.
	std::ofstream(fBase + "/file") << "x";
	RecoveryStore store(fBase + "/file/recovery");
	EXPECT_NE(store.InitCheck(), B_OK);
	EXPECT_NE(store.Write(1, "/a", "a", "t"), B_OK);
	EXPECT_TRUE(store.Orphans().empty());
}

TEST(RecoveryStoreFolder, StateHomeOrDefault)
{
	// An empty value is treated like an unset one, both here and when it is restored at the end.
	std::string saved = getenv("XDG_STATE_HOME") != nullptr ? getenv("XDG_STATE_HOME") : "";
	setenv("XDG_STATE_HOME", "/s", 1);
	EXPECT_EQ(RecoveryStore::DefaultFolder(), "/s/Vorn/recovery");
	// A relative state folder is ignored in favour of the default under the home folder.
	setenv("XDG_STATE_HOME", "relative", 1);
	EXPECT_EQ(RecoveryStore::DefaultFolder(),
	          std::string(getenv("HOME")) + "/.local/state/Vorn/recovery");
	if (saved.empty())
		unsetenv("XDG_STATE_HOME");
	else
		setenv("XDG_STATE_HOME", saved.c_str(), 1);
}

} // namespace
