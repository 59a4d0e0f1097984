/*
 * Checks node monitoring against real files: a looper that records B_NODE_MONITOR messages becomes
 * the target of a watch, files are created, renamed or removed, and the recorded opcodes, names
 * and node numbers are compared. The fixture supplies a folder, its node_ref and a running
 * recorder. Recorded messages accumulate, so a later wait asks for the total so far and finds the
 * earlier messages at the same indexes. Setup files are made before the watch starts, so their
 * creation is not counted.
 */
#include <AppDefs.h>
#include <Entry.h>
#include <Looper.h>
#include <Message.h>
#include <Messenger.h>
#include <NodeMonitor.h>

#include "MessageRecorder.h"
#include "StorageTestSupport.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdio.h>
#include <vector>

class NodeMonitorTest : public TempFolderTest {
protected:
	void SetUp() override
	{
		TempFolderTest::SetUp();
		MakeFolder("project");
		fRecorder = new Recorder(B_NODE_MONITOR);
		fRecorder->Run();
		BEntry folder(Path("project").c_str());
		ASSERT_EQ(folder.GetNodeRef(&fFolder), B_OK);
	}

	// Watches are dropped before the recorder goes, so none is left with a dead target. Quit()
	// needs the looper locked and also deletes it, which is why there is no delete here.
	void TearDown() override
	{
		stop_watching(fRecorder);
		if (fRecorder->Lock())
			fRecorder->Quit();
		TempFolderTest::TearDown();
	}

	Recorder* fRecorder = nullptr;
	// Identifies the folder by device and node, not by path, so it still means the same folder
	// after a rename.
	node_ref fFolder;
};

TEST_F(NodeMonitorTest, CreateRemoveAndRenameInAWatchedFolder)
{
	ASSERT_EQ(watch_node(&fFolder, B_WATCH_DIRECTORY, fRecorder), B_OK);

	MakeFile("project/new.cpp", "x");
	std::vector<BMessage> got = fRecorder->WaitFor(1);
	ASSERT_EQ(got.size(), 1u);
	EXPECT_EQ(got[0].what, (uint32)B_NODE_MONITOR);
	EXPECT_EQ(got[0].FindInt32("opcode"), B_ENTRY_CREATED);
	EXPECT_STREQ(got[0].FindString("name"), "new.cpp");
	EXPECT_EQ(got[0].FindInt64("directory"), (int64)fFolder.node);
	// Taken while the file exists: the node number survives the rename and is still needed after
	// the unlink, when the path can no longer be looked up.
	struct stat st;
	ASSERT_EQ(stat(Path("project/new.cpp").c_str(), &st), 0);
	EXPECT_EQ(got[0].FindInt64("node"), (int64)st.st_ino);
	EXPECT_EQ(got[0].FindInt32("device"), (int32)fFolder.device);

	// A rename inside one watched folder is a single B_ENTRY_MOVED with equal source and target
	// directories, not a removal plus a creation; the total of two messages below depends on that.
	ASSERT_EQ(rename(Path("project/new.cpp").c_str(), Path("project/moved.cpp").c_str()), 0);
	got = fRecorder->WaitFor(2);
	ASSERT_EQ(got.size(), 2u);
	EXPECT_EQ(got[1].FindInt32("opcode"), B_ENTRY_MOVED);
	EXPECT_STREQ(got[1].FindString("name"), "moved.cpp");
	EXPECT_EQ(got[1].FindInt64("from directory"), (int64)fFolder.node);
	EXPECT_EQ(got[1].FindInt64("to directory"), (int64)fFolder.node);
	EXPECT_EQ(got[1].FindInt64("node"), (int64)st.st_ino);

	ASSERT_EQ(unlink(Path("project/moved.cpp").c_str()), 0);
	got = fRecorder->WaitFor(3);
	ASSERT_EQ(got.size(), 3u);
	EXPECT_EQ(got[2].FindInt32("opcode"), B_ENTRY_REMOVED);
	EXPECT_STREQ(got[2].FindString("name"), "moved.cpp");
	EXPECT_EQ(got[2].FindInt64("node"), (int64)st.st_ino);
}

// Just one side of each move is watched, so a file coming in is reported as created and a file
// going out as removed.
TEST_F(NodeMonitorTest, MovesInAndOutOfTheFolder)
{
	MakeFolder("elsewhere");
	MakeFile("elsewhere/in.txt");
	MakeFile("project/out.txt");
	ASSERT_EQ(watch_node(&fFolder, B_WATCH_DIRECTORY, fRecorder), B_OK);

	ASSERT_EQ(rename(Path("elsewhere/in.txt").c_str(), Path("project/in.txt").c_str()), 0);
	std::vector<BMessage> got = fRecorder->WaitFor(1);
	ASSERT_EQ(got.size(), 1u);
	EXPECT_EQ(got[0].FindInt32("opcode"), B_ENTRY_CREATED);
	EXPECT_STREQ(got[0].FindString("name"), "in.txt");

	ASSERT_EQ(rename(Path("project/out.txt").c_str(), Path("elsewhere/out.txt").c_str()), 0);
	got = fRecorder->WaitFor(2);
	ASSERT_EQ(got.size(), 2u);
	EXPECT_EQ(got[1].FindInt32("opcode"), B_ENTRY_REMOVED);
	EXPECT_STREQ(got[1].FindString("name"), "out.txt");
}

TEST_F(NodeMonitorTest, StoppedWatchesSendNothingMore)
{
	ASSERT_EQ(watch_node(&fFolder, B_WATCH_DIRECTORY, fRecorder), B_OK);
	MakeFile("project/one");
	ASSERT_EQ(fRecorder->WaitFor(1).size(), 1u);
	ASSERT_EQ(watch_node(&fFolder, B_STOP_WATCHING, fRecorder), B_OK);
	// If the stopped watch still reported this file, "two" would arrive before "three" and take
	// index 1 below.
	MakeFile("project/two");
	// A second watch on another folder shows that events still flow, and
	// that none of the stopped watch came before it.
	MakeFolder("other");
	node_ref other;
	ASSERT_EQ(BEntry(Path("other").c_str()).GetNodeRef(&other), B_OK);
	ASSERT_EQ(watch_node(&other, B_WATCH_DIRECTORY, fRecorder), B_OK);
	MakeFile("other/three");
	std::vector<BMessage> got = fRecorder->WaitFor(2);
	ASSERT_EQ(got.size(), 2u);
	EXPECT_STREQ(got[1].FindString("name"), "three");
	// The target has no watch on this folder any more, so stopping it a second time is an error.
	EXPECT_EQ(watch_node(&fFolder, B_STOP_WATCHING, fRecorder), B_BAD_VALUE);
}

TEST_F(NodeMonitorTest, WatchingTheNodeItself)
{
	MakeFile("project/file", "x");
	node_ref file;
	ASSERT_EQ(BEntry(Path("project/file").c_str()).GetNodeRef(&file), B_OK);
	ASSERT_EQ(watch_node(&file, B_WATCH_STAT | B_WATCH_NAME, BMessenger(fRecorder)), B_OK);
	ASSERT_EQ(chmod(Path("project/file").c_str(), 0600), 0);
	std::vector<BMessage> got = fRecorder->WaitFor(1);
	// At least one, not exactly one: a single chmod may be reported in more than one message.
	ASSERT_GE(got.size(), 1u);
	EXPECT_EQ(got[0].FindInt32("opcode"), B_STAT_CHANGED);
	EXPECT_EQ(got[0].FindInt64("node"), (int64)file.node);

	// The unlink first changes the link count (a stat change), then removes
	// the node; wait for the removal itself, not for any next message.
	ASSERT_EQ(unlink(Path("project/file").c_str()), 0);
	got = fRecorder->WaitForValue("opcode", B_ENTRY_REMOVED);
	bool removed = false;
	for (const BMessage& message : got)
		removed = removed || message.FindInt32("opcode") == B_ENTRY_REMOVED;
	EXPECT_TRUE(removed);
}

TEST_F(NodeMonitorTest, AWatchedFolderThatWasRenamedStillTellsTheNodes)
{
	ASSERT_EQ(watch_node(&fFolder, B_WATCH_DIRECTORY, fRecorder), B_OK);
	ASSERT_EQ(rename(Path("project").c_str(), Path("renamed").c_str()), 0);
	// Something else now has the old name.
	MakeFolder("project");
	// Same leaf name as the file made next in the watched folder, so looking up the node through
	// the old path would find this file and give a wrong number.
	MakeFile("project/new.cpp");

	MakeFile("renamed/new.cpp", "x");
	std::vector<BMessage> got = fRecorder->WaitFor(1);
	ASSERT_EQ(got.size(), 1u);
	EXPECT_EQ(got[0].FindInt32("opcode"), B_ENTRY_CREATED);
	// The node is the right one or unknown, never the one at the old name.
	struct stat st;
	ASSERT_EQ(stat(Path("renamed/new.cpp").c_str(), &st), 0);
	// Kept because the removal further down must report the same value, whether that is the real
	// node or 0 for unknown.
	int64 node = got[0].FindInt64("node");
	EXPECT_TRUE(node == (int64)st.st_ino || node == 0) << node;

	// A second target of the same folder, after the rename.
	Recorder* second = new Recorder(B_NODE_MONITOR);
	second->Run();
	EXPECT_EQ(watch_node(&fFolder, B_WATCH_DIRECTORY, second), B_OK);
	ASSERT_EQ(unlink(Path("renamed/new.cpp").c_str()), 0);
	got = fRecorder->WaitFor(2);
	ASSERT_EQ(got.size(), 2u);
	EXPECT_EQ(got[1].FindInt32("opcode"), B_ENTRY_REMOVED);
	EXPECT_EQ(got[1].FindInt64("node"), node);
	EXPECT_EQ(second->WaitFor(1).size(), 1u);
	// A watch asking for more than the folder's watch gives fails cleanly.
	EXPECT_EQ(watch_node(&fFolder, B_WATCH_DIRECTORY | B_WATCH_STAT, second), B_ENTRY_NOT_FOUND);
	// The fixture knows nothing of this recorder, so the test stops its watches and quits it
	// itself, in the same order as TearDown().
	stop_watching(second);
	if (second->Lock())
		second->Quit();
}

TEST(NodeMonitorArguments, BadTargetsAndNodesAreRefused)
{
	// A device and node pair expected not to exist. With an invalid target the answer is
	// B_BAD_VALUE, with a good one B_ENTRY_NOT_FOUND, so the target is judged before the node.
	node_ref nowhere(12345, 67890);
	BMessenger invalid;
	EXPECT_EQ(watch_node(&nowhere, B_WATCH_DIRECTORY, invalid), B_BAD_VALUE);
	Recorder* recorder = new Recorder(B_NODE_MONITOR);
	recorder->Run();
	EXPECT_EQ(watch_node(&nowhere, B_WATCH_DIRECTORY, recorder), B_ENTRY_NOT_FOUND);
	EXPECT_EQ(watch_node(NULL, B_WATCH_DIRECTORY, recorder), B_BAD_VALUE);
	if (recorder->Lock())
		recorder->Quit();
}
