// One Vorn per display: a second start with a file hands it to the running
// program and exits; after the first one is killed its socket is taken over.
#include "project/Process.h"
#include "tests/e2e/VornDesktop.h"

#include <gtest/gtest.h>

#include <fstream>
#include <signal.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>

namespace {

using e2e::Pause;
using e2e::ReadFile;
using e2e::Session;
using e2e::Shot;
using e2e::WaitUntil;

bool HasWindow(const char* name)
{
	return !e2e::WindowsMatching(name).empty();
}

class InstanceE2ETest : public testing::Test {
protected:
	void SetUp() override
	{
		if (!Session().Ok())
			GTEST_SKIP() << "no Xvfb";
		char folder[] = "/tmp/vorn-instance-e2eXXXXXX";
		ASSERT_NE(mkdtemp(folder), nullptr);
		fHome = folder;
		setenv("HOME", fHome.c_str(), 1);
		setenv("XDG_CONFIG_HOME", (fHome + "/.config").c_str(), 1);
		setenv("XDG_STATE_HOME", (fHome + "/.state").c_str(), 1);
		setenv("XDG_RUNTIME_DIR", (fHome + "/run").c_str(), 1);
		mkdir((fHome + "/run").c_str(), 0700);
		fVorn = std::string(VORN_BINARY_DIR) + "/vorn";
	}

	void TearDown() override
	{
		for (pid_t pid : fStarted) {
			kill(pid, SIGKILL);
			WaitProcess(pid);
		}
		RunProcess({"rm", "-rf", "--", fHome});
	}

	pid_t Start(const std::vector<std::string>& arguments)
	{
		std::vector<std::string> argv = {fVorn};
		argv.insert(argv.end(), arguments.begin(), arguments.end());
		ProcessOptions options;
		options.directory = fHome.c_str();
		pid_t pid = StartProcess(argv, options, nullptr);
		fStarted.push_back(pid);
		return pid;
	}

	// A second start: answers its exit status, or -1 when it did not end.
	int StartAndWait(const std::vector<std::string>& arguments)
	{
		pid_t pid = Start(arguments);
		int status = -1;
		WaitUntil([&] {
			int raw;
			if (waitpid(pid, &raw, WNOHANG) != pid)
				return false;
			status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
			fStarted.pop_back();
			return true;
		});
		return status;
	}

	// Types into the running window and saves: the file shows whether it was
	// open there.
	void TypeAndSave(const std::string& text)
	{
		Session().XDoTool({"mousemove", "300", "200"});
		Session().XDoTool({"click", "1"});
		Pause();
		Session().XDoTool({"key", "ctrl+End"});
		Session().XDoTool({"type", "--delay", "20", text});
		Session().XDoTool({"key", "alt+s"});
		Pause();
	}

	std::string fHome, fVorn;
	std::vector<pid_t> fStarted;
};

TEST_F(InstanceE2ETest, ASecondStartOpensItsFileInTheRunningVorn)
{
	std::string file = fHome + "/handed.cpp";
	std::ofstream(file) << "int handed;\n";

	pid_t first = Start({});
	ASSERT_TRUE(WaitUntil([] { return HasWindow("^Vorn"); }, 10000));
	Pause();
	EXPECT_EQ(StartAndWait({"handed.cpp"}), 0);
	// Still one program, now showing the file.
	EXPECT_EQ(kill(first, 0), 0);
	Pause();
	TypeAndSave("// kept");
	EXPECT_TRUE(WaitUntil([&] { return ReadFile(file).find("// kept") != std::string::npos; }))
	    << ReadFile(file);
	Shot("instance_handed_off.png");

	// The socket is the user's alone.
	std::string socket;
	RunProcess({"sh", "-c", "ls \"$XDG_RUNTIME_DIR\"/vorn-*.socket"}, ProcessOptions(), &socket);
	ASSERT_FALSE(socket.empty());
	socket.pop_back();
	struct stat info;
	ASSERT_EQ(stat(socket.c_str(), &info), 0);
	EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(InstanceE2ETest, ASocketLeftByAKilledVornIsTakenOver)
{
	std::string file = fHome + "/later.cpp";
	std::ofstream(file) << "int later;\n";

	pid_t first = Start({});
	ASSERT_TRUE(WaitUntil([] { return HasWindow("^Vorn"); }, 10000));
	kill(first, SIGKILL);
	WaitProcess(first);
	fStarted.clear();
	ASSERT_TRUE(WaitUntil([] { return !HasWindow("^Vorn"); }));

	// The next start with a file finds nobody listening and runs itself.
	pid_t second = Start({"later.cpp"});
	ASSERT_TRUE(WaitUntil([] { return HasWindow("^Vorn"); }, 10000));
	Pause();
	EXPECT_EQ(kill(second, 0), 0);
	// It listens in turn: a third start hands over and ends.
	EXPECT_EQ(StartAndWait({"later.cpp"}), 0);
	TypeAndSave("// again");
	EXPECT_TRUE(WaitUntil([&] { return ReadFile(file).find("// again") != std::string::npos; }))
	    << ReadFile(file);
	Shot("instance_taken_over.png");
}

} // namespace
