// Small programs written the platform's way (tests/e2e/sdk_samples: folder-form
// includes, <Be.h>, an .rdef, makefiles including the engine by each of its
// spellings) built with the SDK's make command and run on a real X display.
// Screenshots are kept in the build folder under e2e-artifacts/ as sdk_*.png.
#include "tests/e2e/SdkProgram.h"

#include <File.h>
#include <Resources.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using e2e::DarkPixels;
using e2e::Geometry;
using e2e::Session;
using e2e::Shot;

class SdkSamples : public ::testing::Test {
protected:
	void SetUp() override { ASSERT_TRUE(Session().Ok()); }

	// Copies the sample, builds it with bemake and answers its executable.
	std::string Build(const std::string& sample)
	{
		EXPECT_TRUE(fProgram.Build("tests/e2e/sdk_samples/" + sample, sample)) << fProgram.Output();
		std::string executable = fProgram.Executable();
		if (executable.empty())
			ADD_FAILURE() << "no objects.*/" << sample << " after the build:\n"
			              << fProgram.Output();
		return executable;
	}

	// Starts the program and answers the frame of its window of that title.
	Geometry Show(const std::string& executable, const std::string& title)
	{
		EXPECT_TRUE(fProgram.Start(executable));
		std::string window = fProgram.WaitForWindow("^" + title + "$");
		EXPECT_FALSE(window.empty()) << title;
		if (window.empty())
			return Geometry();
		e2e::Pause();
		return e2e::GeometryOf(window);
	}

	e2e::SdkProgram fProgram;
};

unsigned int Rgb(int red, int green, int blue)
{
	return (unsigned int)(red << 16 | green << 8 | blue);
}

TEST_F(SdkSamples, FolderFormIncludesAndAResourceScript)
{
	std::string executable = Build("Greeter");
	ASSERT_FALSE(executable.empty());
	{
		BFile file(executable.c_str(), B_READ_ONLY);
		BResources resources(&file);
		size_t size = 0;
		const char* signature =
		    static_cast<const char*>(resources.LoadResource('MIMS', "BEOS:APP_SIG", &size));
		ASSERT_NE(signature, nullptr);
		EXPECT_STREQ(signature, "application/x-vnd.Sample-Greeter");
	}
	Geometry frame = Show(executable, "Greeter");
	ASSERT_EQ(frame.width, 300);
	ASSERT_EQ(frame.height, 120);
	e2e::Screenshot shot = Shot("sdk_greeter.png");
	// "Signature: application/x-vnd.Sample-Greeter" reaches far to the right,
	// as "(none)" would not; the version line and the button have text too.
	EXPECT_GT(DarkPixels(shot, frame.x + 200, frame.y + 12, frame.x + 290, frame.y + 28), 20);
	EXPECT_GT(DarkPixels(shot, frame.x + 10, frame.y + 37, frame.x + 150, frame.y + 53), 40);
	EXPECT_GT(DarkPixels(shot, frame.x + 205, frame.y + 83, frame.x + 285, frame.y + 102), 10);
}

TEST_F(SdkSamples, TheUmbrellaHeaderAndBuildHome)
{
	std::string executable = Build("Palette");
	ASSERT_FALSE(executable.empty());
	Geometry frame = Show(executable, "Palette");
	ASSERT_GT(frame.width, 200);
	e2e::Screenshot shot = Shot("sdk_palette.png");
	EXPECT_EQ(shot.At(frame.x + 30, frame.y + 30), Rgb(255, 0, 0));
	EXPECT_EQ(shot.At(frame.x + 80, frame.y + 30), Rgb(0, 160, 0));
	EXPECT_EQ(shot.At(frame.x + 130, frame.y + 30), Rgb(0, 0, 255));
	// The bitmap made in a colour space of the first releases' name.
	EXPECT_EQ(shot.At(frame.x + 180, frame.y + 30), Rgb(255, 255, 0));
	EXPECT_EQ(shot.At(frame.x + 5, frame.y + 60), Rgb(255, 255, 255));
}

TEST_F(SdkSamples, OneHeaderProgramsOfTheOldDaysAndFindpaths)
{
	std::string executable = Build("OldStyle");
	ASSERT_FALSE(executable.empty());
	Geometry frame = Show(executable, "Old Style");
	ASSERT_EQ(frame.width, 300);
	e2e::Screenshot shot = Shot("sdk_oldstyle.png");
	// The menu bar spans the window: its right end is not the blue view.
	unsigned int blue = Rgb(0, 0, 255);
	EXPECT_NE(shot.At(frame.x + frame.width - 5, frame.y + 5), blue);
	EXPECT_EQ(shot.At(frame.x + frame.width - 5, frame.y + 60), blue);
	EXPECT_GT(DarkPixels(shot, frame.x + 5, frame.y + 2, frame.x + 40, frame.y + 16), 10);
	// "Counted 3" beside the check box, and the text view's text.
	EXPECT_GT(DarkPixels(shot, frame.x + 30, frame.y + 42, frame.x + 120, frame.y + 58), 20);
	EXPECT_GT(DarkPixels(shot, frame.x + 12, frame.y + 72, frame.x + 150, frame.y + 90), 20);

	// Command+Q (left Alt+Q) quits it through its menu.
	Session().XDoTool({"mousemove", std::to_string(frame.x + 150), std::to_string(frame.y + 70)});
	Session().XDoTool({"click", "1"});
	Session().XDoTool({"key", "alt+q"});
	EXPECT_TRUE(e2e::WaitUntil([&] { return e2e::WindowsNamed("Old Style").empty(); }, 5000));
}

TEST_F(SdkSamples, TabsSlidersColourControlsAndShapes)
{
	std::string executable = Build("Gallery");
	ASSERT_FALSE(executable.empty());
	Geometry frame = Show(executable, "Gallery");
	ASSERT_EQ(frame.width, 400);
	e2e::Screenshot shot = Shot("sdk_gallery_controls.png");
	// The colour control's red ramp, full red at its right end.
	unsigned int red = shot.At(frame.x + 260, frame.y + 130);
	EXPECT_GT((red >> 16) & 0xFF, 200u);
	EXPECT_LT((red >> 8) & 0xFF, 60u);
	// The slider's labels.
	EXPECT_GT(DarkPixels(shot, frame.x + 10, frame.y + 35, frame.x + 70, frame.y + 50), 20);
	EXPECT_GT(DarkPixels(shot, frame.x + 10, frame.y + 70, frame.x + 60, frame.y + 85), 20);

	// The second tab shows the filled shape instead.
	Session().XDoTool({"mousemove", std::to_string(frame.x + 105), std::to_string(frame.y + 12)});
	Session().XDoTool({"click", "1"});
	e2e::Pause();
	shot = Shot("sdk_gallery_shape.png");
	EXPECT_EQ(shot.At(frame.x + 70, frame.y + 90), Rgb(200, 0, 0));
	EXPECT_EQ(shot.At(frame.x + 200, frame.y + 200), Rgb(255, 255, 255));
}

// The program's events.log, or "" when there is none yet.
std::string EventsOf(const std::string& folder)
{
	std::string text;
	FILE* log = fopen((folder + "/events.log").c_str(), "r");
	if (log == nullptr)
		return text;
	char line[256];
	while (fgets(line, sizeof(line), log) != nullptr)
		text += line;
	fclose(log);
	return text;
}

// Presses at a point of the screen, moves 3, 3 on and then in steps to
// another and holds on (the caller releases).
void PressAndMove(int fromX, int fromY, int toX, int toY)
{
	Session().XDoTool({"mousemove", std::to_string(fromX), std::to_string(fromY)});
	Session().XDoTool({"mousedown", "1"});
	Session().XDoTool({"mousemove", std::to_string(fromX + 3), std::to_string(fromY + 3)});
	const int steps = 8;
	for (int step = 1; step <= steps; step++) {
		int x = fromX + (toX - fromX) * step / steps;
		int y = fromY + (toY - fromY) * step / steps;
		Session().XDoTool({"mousemove", std::to_string(x), std::to_string(y)});
	}
	e2e::Pause();
}

TEST_F(SdkSamples, DragsAndReplicantsBetweenTheWindowsOfAProgram)
{
	std::string executable = Build("Replicants");
	ASSERT_FALSE(executable.empty());
	Geometry source = Show(executable, "Source");
	std::vector<std::string> targets = e2e::WindowsNamed("Target");
	ASSERT_EQ(targets.size(), 1u);
	Geometry target = e2e::GeometryOf(targets[0]);
	ASSERT_EQ(source.width, 300);
	ASSERT_EQ(target.width, 300);

	// The note onto the box of its own window: blue while over it, then green.
	PressAndMove(source.x + 40, source.y + 140, source.x + 220, source.y + 150);
	e2e::Screenshot shot = Shot("sdk_replicants_drag_over.png");
	EXPECT_EQ(shot.At(source.x + 270, source.y + 115), Rgb(80, 120, 255));
	// The note's outline follows the pointer, 20, 20 from its corner: its
	// top edge crosses the blue box.
	EXPECT_GT(DarkPixels(shot, source.x + 205, source.y + 130, source.x + 275, source.y + 130), 60);
	EXPECT_EQ(DarkPixels(shot, source.x + 205, source.y + 135, source.x + 275, source.y + 135), 0);
	Session().XDoTool({"mouseup", "1"});
	ASSERT_TRUE(e2e::WaitUntil([&] { return !EventsOf(fProgram.Folder()).empty(); }));
	EXPECT_EQ(EventsOf(fProgram.Folder()), "drop Inbox hello at " + std::to_string(source.x + 220) +
	                                           " " + std::to_string(source.y + 150) +
	                                           " offset 20 20\n");
	e2e::Pause();
	EXPECT_EQ(Shot("sdk_replicants_dropped.png").At(source.x + 220, source.y + 150),
	          Rgb(0, 200, 0));

	// The note into the other window.
	PressAndMove(source.x + 30, source.y + 130, target.x + 150, target.y + 170);
	Session().XDoTool({"mouseup", "1"});
	ASSERT_TRUE(e2e::WaitUntil(
	    [&] { return EventsOf(fProgram.Folder()).find("drop Outbox") != std::string::npos; }));
	EXPECT_NE(EventsOf(fProgram.Folder())
	              .find("drop Outbox hello at " + std::to_string(target.x + 150) + " " +
	                    std::to_string(target.y + 170) + " offset 10 10"),
	          std::string::npos);

	// The swatch by its handle onto the shelf: a copy made by the program's
	// own Swatch::Instantiate. The drag starts 3, 3 on, 79, 79 from its
	// corner, which lands at 71, 1 of the shelf.
	PressAndMove(source.x + 96, source.y + 76, target.x + 150, target.y + 80);
	Session().XDoTool({"mouseup", "1"});
	ASSERT_TRUE(e2e::WaitUntil([&] {
		return EventsOf(fProgram.Folder()).find("instantiated Swatch") != std::string::npos;
	}));
	e2e::Pause();
	shot = Shot("sdk_replicants_shelf.png");
	EXPECT_EQ(shot.At(target.x + 100, target.y + 40), Rgb(220, 0, 0));
	EXPECT_EQ(shot.At(target.x + 40, target.y + 40), Rgb(200, 200, 200));
	EXPECT_EQ(shot.At(target.x + 150, target.y + 170), Rgb(0, 200, 0));
	// The original stays in its window.
	EXPECT_EQ(shot.At(source.x + 50, source.y + 50), Rgb(220, 0, 0));
}

TEST_F(SdkSamples, PicturesThroughTheTranslatorsAndAPrintedPage)
{
	std::string executable = Build("Pictures");
	ASSERT_FALSE(executable.empty());
	// The program prints into its home's Documents folder.
	std::string home = fProgram.Folder() + "/home";
	std::filesystem::create_directories(home);
	const char* oldHome = getenv("HOME");
	std::string savedHome = oldHome != nullptr ? oldHome : "";
	setenv("HOME", home.c_str(), 1);
	Geometry frame = Show(executable, "Pictures");
	if (oldHome != nullptr)
		setenv("HOME", savedHome.c_str(), 1);
	else
		unsetenv("HOME");
	ASSERT_EQ(frame.width, 260);
	e2e::Screenshot shot = Shot("sdk_pictures.png");
	// Each file read back: red, blue / yellow, green; JPEG within a few levels.
	const unsigned int squares[4] = {Rgb(255, 0, 0), Rgb(0, 0, 255), Rgb(255, 255, 0),
	                                 Rgb(0, 160, 0)};
	for (int picture = 0; picture < 3; picture++) {
		for (int square = 0; square < 4; square++) {
			SCOPED_TRACE(testing::Message() << "picture " << picture << ", square " << square);
			int x = frame.x + 10 + picture * 80 + (square % 2) * 32 + 16;
			int y = frame.y + 10 + (square / 2) * 32 + 16;
			unsigned int got = shot.At(x, y), want = squares[square];
			for (int shift : {16, 8, 0}) {
				int difference = (int)((got >> shift) & 0xFF) - (int)((want >> shift) & 0xFF);
				EXPECT_LE(std::abs(difference), picture == 1 ? 12 : 0) << std::hex << got;
			}
		}
	}
	EXPECT_GT(DarkPixels(shot, frame.x + 10, frame.y + 88, frame.x + 150, frame.y + 104), 20);

	std::string pdf = home + "/Documents/Pictures.pdf";
	ASSERT_TRUE(e2e::WaitUntil([&] { return std::filesystem::exists(pdf); }, 5000));
	std::ifstream file(pdf, std::ios::binary);
	std::string start(5, '\0');
	file.read(&start[0], 5);
	EXPECT_EQ(start, "%PDF-");
}

} // namespace
