/*
 * Checks how a newly started program passes its file arguments to one already running, over a Unix
 * socket. One InstanceLink listens and turns the paths it receives into a refs message for a
 * looper; others connect with HandOff and report B_ENTRY_NOT_FOUND when nobody answers.
 * RefsCatcher is that looper, collecting paths on its own thread while the test waits for them.
 * The links are locals of each test, so they are gone before the fixture quits the catcher they
 * deliver to.
 */
#include "app/InstanceLink.h"

#include <Entry.h>
#include <Looper.h>
#include <Message.h>
#include <Path.h>

#include <gtest/gtest.h>

#include <climits>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// A looper that keeps the paths of every refs message it gets.
class RefsCatcher : public BLooper {
public:
	RefsCatcher() : BLooper("refs catcher") {}

	void MessageReceived(BMessage* message) override
	{
		if (message->what != B_REFS_RECEIVED)
			return BLooper::MessageReceived(message);
		std::lock_guard<std::mutex> hold(fLock);
		entry_ref ref;
		for (int32 i = 0; message->FindRef("refs", i, &ref) == B_OK; i++)
			fPaths.push_back(BPath(&ref).Path());
		fChanged.notify_all();
	}

	// Returns once count paths have arrived in total, or after five seconds with whatever is
	// there, so callers must check the result. Paths are never cleared between calls.
	std::vector<std::string> WaitFor(size_t count)
	{
		std::unique_lock<std::mutex> hold(fLock);
		fChanged.wait_for(hold, std::chrono::seconds(5), [&] { return fPaths.size() >= count; });
		return fPaths;
	}

private:
	std::mutex fLock;
	std::condition_variable fChanged;
	std::vector<std::string> fPaths;
};

class InstanceLinkTest : public testing::Test {
protected:
	void SetUp() override
	{
		// mkdtemp writes the final name over the X letters, so this has to be a writable array.
		char folder[] = "/tmp/vorn-instanceXXXXXX";
		ASSERT_NE(mkdtemp(folder), nullptr);
		fFolder = folder;
		fSocket = fFolder + "/vorn.socket";
		fCatcher = new RefsCatcher;
		fCatcher->Run();
	}

	void TearDown() override
	{
		// Quit must be called with the looper locked, and it deletes the looper.
		fCatcher->Lock();
		fCatcher->Quit();
		std::filesystem::remove_all(fFolder);
	}

	std::string fFolder, fSocket;
	RefsCatcher* fCatcher = nullptr;
};

TEST_F(InstanceLinkTest, ASecondStartHandsItsFilesToTheFirst)
{
	// The space in the name shows that a path is not split at blanks.
	std::string file = fFolder + "/a b.cpp";
	std::string folder = fFolder + "/project";
	std::filesystem::create_directory(folder);
	{
		std::ofstream(file) << "x";
	}
	InstanceLink first(fSocket);
	ASSERT_EQ(first.Listen(fCatcher), B_OK);

	struct stat info;
	ASSERT_EQ(stat(fSocket.c_str(), &info), 0);
	// Mode 0600 keeps other users from connecting.
	EXPECT_EQ(info.st_mode & 0777, 0600u);

	InstanceLink second(fSocket);
	EXPECT_EQ(second.HandOff({file, folder}), B_OK);
	std::vector<std::string> got = fCatcher->WaitFor(2);
	ASSERT_EQ(got.size(), 2u);
	EXPECT_EQ(got[0], file);
	EXPECT_EQ(got[1], folder);

	// A second listener while the first lives does not take the socket over.
	InstanceLink third(fSocket);
	EXPECT_NE(third.Listen(fCatcher), B_OK);
	EXPECT_EQ(InstanceLink(fSocket).HandOff({file}), B_OK);
	// The count is cumulative: two paths from the first hand-off and one from this.
	EXPECT_EQ(fCatcher->WaitFor(3).size(), 3u);
}

TEST_F(InstanceLinkTest, NobodyListeningAndAStaleSocket)
{
	EXPECT_EQ(InstanceLink(fSocket).HandOff({"/tmp"}), B_ENTRY_NOT_FOUND);

	// A socket file whose program died: bound once, never listened on again.
	int stale = socket(AF_UNIX, SOCK_STREAM, 0);
	sockaddr_un address = {};
	address.sun_family = AF_UNIX;
	strcpy(address.sun_path, fSocket.c_str());
	// bind creates the socket file and close does not remove it. A later connect finds the file
	// but is refused, which must read the same as no file at all.
	ASSERT_EQ(bind(stale, (sockaddr*)&address, sizeof address), 0);
	close(stale);
	EXPECT_EQ(InstanceLink(fSocket).HandOff({"/tmp"}), B_ENTRY_NOT_FOUND);

	InstanceLink fresh(fSocket);
	// Binding to an existing path fails, so Listen has to clear the dead file away first.
	ASSERT_EQ(fresh.Listen(fCatcher), B_OK);
	EXPECT_EQ(InstanceLink(fSocket).HandOff({"/tmp"}), B_OK);
	EXPECT_EQ(fCatcher->WaitFor(1), std::vector<std::string>{"/tmp"});
}

TEST_F(InstanceLinkTest, RelativePathsAndRubbishFromAPeer)
{
	InstanceLink first(fSocket);
	ASSERT_EQ(first.Listen(fCatcher), B_OK);

	// Bytes that are not a hand-off are dropped and the instance goes on.
	int peer = socket(AF_UNIX, SOCK_STREAM, 0);
	sockaddr_un address = {};
	address.sun_family = AF_UNIX;
	strcpy(address.sun_path, fSocket.c_str());
	ASSERT_EQ(connect(peer, (sockaddr*)&address, sizeof address), 0);
	ASSERT_EQ(write(peer, "GET / HTTP/1.0\r\n\r\n", 18), 18);
	// Ends the sending side only, so the instance sees the end of the data while this side can
	// still read. The read of 0 bytes then means that it closed the connection without answering.
	shutdown(peer, SHUT_WR);
	char answer;
	EXPECT_EQ(read(peer, &answer, 1), 0);
	close(peer);

	char here[PATH_MAX];
	ASSERT_NE(getcwd(here, sizeof here), nullptr);
	ASSERT_EQ(chdir(fFolder.c_str()), 0);
	{
		std::ofstream("rel.cpp") << "x";
	}
	EXPECT_EQ(InstanceLink(fSocket).HandOff({"rel.cpp"}), B_OK);
	// The working directory belongs to the whole process, so it is put back for the tests that
	// follow.
	ASSERT_EQ(chdir(here), 0);
	// Exactly one path, made absolute from the sender's folder, also proves that the rubbish above
	// delivered nothing.
	EXPECT_EQ(fCatcher->WaitFor(1), std::vector<std::string>{fFolder + "/rel.cpp"});
}

TEST(InstanceLinkPath, RuntimeFolderOrFallbackPerDisplay)
{
	const char* oldRuntime = getenv("XDG_RUNTIME_DIR");
	// Copied because the setenv calls below may invalidate the pointer from getenv.
	std::string saved = oldRuntime != nullptr ? oldRuntime : "";
	setenv("DISPLAY", ":7", 1);
	setenv("XDG_RUNTIME_DIR", "/tmp", 1);
	std::string inTmp = InstanceLink::SocketPath("/fallback");
	unsetenv("XDG_RUNTIME_DIR");
	std::string fallback = InstanceLink::SocketPath("/fallback");
	if (oldRuntime != nullptr)
		setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
	// /tmp belongs to root: only a folder of the user's own is trusted.
	if (getuid() == 0)
		EXPECT_EQ(inTmp.rfind("/tmp/vorn-", 0), 0u) << inTmp;
	else
		EXPECT_EQ(inTmp.rfind("/fallback/vorn-", 0), 0u) << inTmp;
	EXPECT_EQ(fallback.rfind("/fallback/vorn-", 0), 0u) << fallback;
	// The display ":7" becomes part of the file name with its colon replaced by an underscore.
	EXPECT_NE(fallback.find("_7"), std::string::npos);
	EXPECT_EQ(fallback.find(':'), std::string::npos);
}

} // namespace
