// The skeleton project that vorn carries: unpacked from the built program's
// resources, built with the SDK's makefile engine and run on a real X
// display, where its window "YourApp" shows its text and "Button label".
// Screenshots are kept in the build folder under e2e-artifacts/ as
// skeleton_*.png.
#include "project/Process.h"
#include "tests/e2e/Artifacts.h"
#include "tests/e2e/Windows.h"

#include <File.h>
#include <Resources.h>

#include <gtest/gtest.h>

#include <signal.h>
#include <stdio.h>
#include <sys/wait.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

using e2e::Session;
using e2e::Shot;
using e2e::WaitUntil;

using e2e::Geometry;
using e2e::GeometryOf;

using e2e::DarkPixels;
using e2e::WindowsNamed;

class SkeletonProject : public ::testing::Test {
protected:
	void SetUp() override
	{
		ASSERT_TRUE(Session().Ok()) << Session().Problem();
		folder = Session().Folder() + "/skeleton-test";
		std::filesystem::remove_all(folder);
		std::filesystem::create_directories(folder);
	}

	void TearDown() override
	{
		if (program > 0) {
			kill(program, SIGTERM);
			WaitProcess(program);
		}
	}

	// Writes the 'SKEL' 9 resource of the built vorn to a zip file.
	bool ExtractSkeleton(const std::string& zip)
	{
		BFile file((std::string(VORN_BINARY_DIR) + "/vorn").c_str(), B_READ_ONLY);
		BResources resources(&file);
		size_t size = 0;
		const void* data = resources.LoadResource('SKEL', 9, &size);
		if (data == nullptr || size == 0)
			return false;
		FILE* out = fopen(zip.c_str(), "wb");
		if (out == nullptr)
			return false;
		bool written = fwrite(data, 1, size, out) == size;
		return fclose(out) == 0 && written;
	}

	std::string folder;
	pid_t program = -1;
};

TEST_F(SkeletonProject, BuildsWithTheEngineAndShowsItsWindow)
{
	std::string zip = folder + "/vorn_temp.zip";
	ASSERT_TRUE(ExtractSkeleton(zip));
	ProcessOptions inFolder;
	inFolder.directory = folder.c_str();
	std::string output;
	ASSERT_EQ(RunProcess({"unzip", "-n", zip}, inFolder, &output), 0) << output;
	std::string project = folder + "/Skeleton";
	for (const char* name :
	     {"makefile", "yourapp.h", "yourapp.cpp", "yourappwindow.h", "yourappwindow.cpp",
	      "yourappview.h", "yourappview.cpp", "yourapp.rsrc"})
		EXPECT_TRUE(std::filesystem::is_regular_file(project + "/" + name)) << name;

	ProcessOptions inProject;
	inProject.directory = project.c_str();
	output.clear();
	std::string bemake = std::string(VORN_BINARY_DIR) + "/sdk/bin/bemake";
	ASSERT_EQ(RunProcess({bemake}, inProject, &output), 0) << output;
	// The program lands in the project folder itself, the objects in _objects.
	std::string executable = project + "/YourApp";
	ASSERT_TRUE(std::filesystem::is_regular_file(executable)) << output;
	EXPECT_TRUE(std::filesystem::is_directory(project + "/_objects"));
	EXPECT_FALSE(std::filesystem::exists(project + "/obj.x86"));

	// Its resources carry the skeleton's signature.
	{
		BFile file(executable.c_str(), B_READ_ONLY);
		BResources resources(&file);
		size_t size = 0;
		const char* signature =
		    static_cast<const char*>(resources.LoadResource('MIMS', "BEOS:APP_SIG", &size));
		ASSERT_NE(signature, nullptr);
		EXPECT_STREQ(signature, "application/x-vnd.Vorn-skeleton");
	}

	program = StartProcess({executable}, inProject, nullptr);
	ASSERT_GT(program, 0);
	std::vector<std::string> windows;
	ASSERT_TRUE(WaitUntil(
	    [&] {
		    windows = WindowsNamed("YourApp");
		    return windows.size() == 1;
	    },
	    10000));
	Geometry frame = GeometryOf(windows[0]);
	EXPECT_EQ(frame.width, 201);
	EXPECT_EQ(frame.height, 101);
	e2e::Pause();
	e2e::Screenshot shot = Shot("skeleton_window.png");
	// "Vorn skeleton application" across the top, "Button label" at the bottom.
	int right = frame.x + frame.width - 1;
	EXPECT_GT(DarkPixels(shot, frame.x, frame.y + 10, right, frame.y + 30), 40);
	EXPECT_GT(DarkPixels(shot, frame.x + 10, frame.y + frame.height - 35, right - 10,
	                     frame.y + frame.height - 10),
	          40);

	// The button opens the information alert, a second window of that title.
	Session().XDoTool({"mousemove", std::to_string(frame.x + frame.width / 2),
	                   std::to_string(frame.y + frame.height - 22)});
	Session().XDoTool({"click", "1"});
	EXPECT_TRUE(WaitUntil([&] { return WindowsNamed("YourApp").size() == 2; }, 5000));
	e2e::Pause();
	Shot("skeleton_alert.png");
}

} // namespace
