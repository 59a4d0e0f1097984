// Programs written the way the platform's public sample programs are
// (tests/e2e/platform_programs: one folder each, with its own makefile), built
// unmodified with the SDK's bemake and run on the test server. Each window is
// kept as e2e-artifacts/programs_<Name>.png and read back: its title, ink
// where the program draws, and the colours of known content. The outcome of
// each program is also left as e2e-artifacts/programs/<Name>.built and
// <Name>.shown for `make sdk-programs`.
#include "tests/e2e/SdkProgram.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

using e2e::Geometry;
using e2e::Screenshot;
using e2e::Session;

// Packs a colour as 0xRRGGBB: Rgb(255, 140, 0) is 0xFF8C00. Each part has to be 0 to 255, or it
// spills into its neighbour.
unsigned int Rgb(int red, int green, int blue)
{
	return (unsigned int)(red << 16 | green << 8 | blue);
}

// Compares blue, green and red in turn, each on its own, so one channel too far off is enough to
// fail. With tolerance 8, a red of 247 passes for 255 and 246 does not.
bool Near(unsigned int pixel, unsigned int colour, int tolerance)
{
	for (int shift = 0; shift <= 16; shift += 8) {
		int a = (pixel >> shift) & 0xFF, b = (colour >> shift) & 0xFF;
		if (abs(a - b) > tolerance)
			return false;
	}
	// All ones is refused as a pixel, though its low 24 bits would pass for white; white from Rgb
	// is 0x00FFFFFF.
	return pixel != 0xffffffffu;
}

// What one part of a window must show; rectangles are in the window's
// coordinates, edges included.
struct Check {
	// The kind tells Expect how to measure. kInk and kText ignore rgb and tolerance; kColour reads
	// the one pixel at left, top and ignores minimum.
	enum Kind { kInk, kText, kColour, kColourCount };
	Kind kind;
	int left, top, right, bottom;
	int minimum;      // pixels (kInk, kText, kColourCount)
	unsigned int rgb; // kColour, kColourCount
	int tolerance;    // per channel
	const char* what;
};

// At least `minimum` pixels differ from the colour most of the area has.
Check Ink(int left, int top, int right, int bottom, int minimum, const char* what)
{
	return {Check::kInk, left, top, right, bottom, minimum, 0, 0, what};
}

// At least `minimum` dark pixels (text).
Check Text(int left, int top, int right, int bottom, int minimum, const char* what)
{
	return {Check::kText, left, top, right, bottom, minimum, 0, 0, what};
}

Check ColourAt(int x, int y, unsigned int rgb, const char* what, int tolerance = 8)
{
	return {Check::kColour, x, y, x, y, 1, rgb, tolerance, what};
}

Check ColourCount(int left, int top, int right, int bottom, unsigned int rgb, int minimum,
                  const char* what, int tolerance = 8)
{
	return {Check::kColourCount, left, top, right, bottom, minimum, rgb, tolerance, what};
}

// Counts how often each colour occurs and takes the most frequent one for the background. In 100
// pixels with 90 grey, 6 black and 4 red the ink is 10. The background need not be known, but
// drawing that covers more than half of the area with one colour would be taken for it.
int InkPixels(const Screenshot& shot, int left, int top, int right, int bottom)
{
	std::map<unsigned int, int> counts;
	for (int y = top; y <= bottom; y++) {
		for (int x = left; x <= right; x++)
			counts[shot.At(x, y)]++;
	}
	int most = 0, total = 0;
	for (const auto& entry : counts) {
		most = std::max(most, entry.second);
		total += entry.second;
	}
	return total - most;
}

int ColourPixels(const Screenshot& shot, const Check& check)
{
	int count = 0;
	for (int y = check.top; y <= check.bottom; y++) {
		for (int x = check.left; x <= check.right; x++)
			count += Near(shot.At(x, y), check.rgb, check.tolerance) ? 1 : 0;
	}
	return count;
}

std::string Hex(unsigned int rgb)
{
	char text[16];
	snprintf(text, sizeof(text), "#%06X", rgb & 0xFFFFFF);
	return text;
}

// Applies the checks to the window at `frame`; a failed one is reported
// with the program's name and what it was about.
void Expect(const Screenshot& shot, const Geometry& frame, const std::vector<Check>& checks,
            const std::string& program)
{
	// Copied, as the rectangle is moved from window to screen coordinates here and the table of
	// programs must keep the original.
	for (Check check : checks) {
		check.left += frame.x;
		check.right += frame.x;
		check.top += frame.y;
		check.bottom += frame.y;
		switch (check.kind) {
			case Check::kInk:
				// EXPECT, not ASSERT, so that one failed check does not hide the ones after it.
				EXPECT_GE(InkPixels(shot, check.left, check.top, check.right, check.bottom),
				          check.minimum)
				    << program << ": " << check.what;
				break;
			case Check::kText:
				EXPECT_GE(e2e::DarkPixels(shot, check.left, check.top, check.right, check.bottom),
				          check.minimum)
				    << program << ": " << check.what;
				break;
			case Check::kColour: {
				unsigned int pixel = shot.At(check.left, check.top);
				EXPECT_TRUE(Near(pixel, check.rgb, check.tolerance))
				    << program << ": " << check.what << ": " << Hex(pixel) << " instead of "
				    << Hex(check.rgb);
				break;
			}
			case Check::kColourCount:
				EXPECT_GE(ColourPixels(shot, check), check.minimum)
				    << program << ": " << check.what << " (" << Hex(check.rgb) << ")";
				break;
		}
	}
}

// Something done to a running program (through xdotool) and what one of its
// windows (0 the main one, n the nth other) must show afterwards.
struct Step {
	// Gets the frames as they were before the first step; others is in the order of otherTitles.
	std::function<void(const Geometry& main, const std::vector<Geometry>& others)> act;
	int window;
	std::vector<Check> checks;
};

struct Program {
	Program(const char* name, const char* title, std::vector<const char*> otherTitles,
	        std::vector<Check> checks, int windowMilliseconds = 10000, std::vector<Step> steps = {})
	    : name(name), title(title), otherTitles(std::move(otherTitles)), checks(std::move(checks)),
	      windowMilliseconds(windowMilliseconds), steps(std::move(steps))
	{
	}

	const char* name;
	const char* title; // pattern of the main window's title
	std::vector<const char*> otherTitles;
	std::vector<Check> checks;
	// How long to wait for the main window's title to match; the other windows get WaitForWindow's
	// default time.
	int windowMilliseconds;
	std::vector<Step> steps;
};

// Names the program in test names and messages.
void PrintTo(const Program& program, std::ostream* out)
{
	*out << program.name;
}

// x and y count from the window's corner; xdotool wants screen positions, so the window's own are
// added.
void Click(const Geometry& window, int x, int y)
{
	Session().XDoTool({"mousemove", std::to_string(window.x + x), std::to_string(window.y + y)});
	Session().XDoTool({"click", "1"});
}

// Moves with the button held from a point of one window to a point of another, which may be the
// same one. The way is cut into ten moves with a pause after each, so that the program sees the
// pointer travel instead of one jump.
void Drag(const Geometry& from, int fromX, int fromY, const Geometry& to, int toX, int toY)
{
	auto move = [](int x, int y) {
		Session().XDoTool({"mousemove", std::to_string(x), std::to_string(y)});
	};
	move(from.x + fromX, from.y + fromY);
	Session().XDoTool({"mousedown", "1"});
	for (int i = 1; i <= 10; i++) {
		// Multiplying before dividing keeps the whole-number steps even and makes the tenth land
		// on the target: a distance of 90 gives 9, 18 and so on to 90, and one of 75 gives 7, 15,
		// 22 up to 75.
		move(from.x + fromX + (to.x + toX - from.x - fromX) * i / 10,
		     from.y + fromY + (to.y + toY - from.y - fromY) * i / 10);
		e2e::Pause();
	}
	Session().XDoTool({"mouseup", "1"});
	e2e::Pause();
}

const unsigned int kWhite = Rgb(255, 255, 255);

const std::vector<Program>& Programs()
{
	// Built once, at the first call. Each row starts with the name, which is also the program's
	// folder. Coordinates repeat the layout in the programs' sources, so moving a view there means
	// changing its row here. In Replicant, for instance, the copy is moved to x 150, so the point
	// 190, 80 lies in its ellipse, under the label whose baseline is near y 73.
	static const std::vector<Program> programs = {
	    {"AlertDemo",
	     "^Alert Demo$",
	     {"^Welcome$"},
	     {Text(10, 10, 290, 35, 30, "the three buttons"),
	      Text(10, 60, 200, 80, 30, "the answer line")},
	     10000,
	     // The alert is modal: Enter in it answers and closes it.
	     {{[](const Geometry&, const std::vector<Geometry>& others) {
		       // The key goes to whichever window has the focus, so the alert is clicked first.
		       Click(others[0], 20, others[0].height / 2);
		       Session().XDoTool({"key", "Return"});
		       e2e::Pause();
	       },
	       0,
	       {Text(120, 60, 220, 80, 15, "the answer of the alert's button")}}}},
	    {"AttrEditor",
	     "^Attributes$",
	     {},
	     {Text(10, 5, 330, 25, 60, "the file's type and its description"),
	      Text(12, 32, 300, 48, 40, "the first attribute"),
	      Text(12, 48, 300, 64, 40, "the second attribute")}},
	    {"Benchmark",
	     "^Benchmark$",
	     {},
	     {Text(10, 10, 290, 28, 40, "the first timing"), Text(10, 98, 290, 116, 30, "the total"),
	      Text(10, 130, 290, 150, 60, "the status bar's labels"),
	      ColourCount(10, 145, 290, 175, Rgb(50, 150, 255), 2000, "the full status bar")}},
	    {"Bouncer",
	     "^Bouncer$",
	     {},
	     {ColourCount(0, 0, 239, 159, Rgb(0, 0, 0), 20000, "the black field"),
	      ColourCount(0, 0, 239, 159, Rgb(255, 40, 40), 200, "the ball")}},
	    {"ClipCopier",
	     "^Clip Copier$",
	     {},
	     {Text(10, 10, 310, 30, 60, "the text field"),
	      Text(150, 80, 310, 100, 20, "the text read back from the clipboard")}},
	    {"Clock",
	     "^Clock$",
	     {},
	     {ColourCount(40, 40, 160, 160, Rgb(255, 255, 200), 5000, "the face"),
	      ColourCount(15, 15, 185, 185, Rgb(40, 40, 120), 300, "the rim and the hands"),
	      Text(50, 208, 150, 235, 40, "the digital time")}},
	    {"ColorPicker",
	     "^Color Picker$",
	     {},
	     {Ink(10, 10, 250, 80, 2000, "the colour control"),
	      ColourAt(30, 110, Rgb(0, 128, 255), "the swatch of the starting colour"),
	      Text(80, 100, 200, 125, 20, "the colour's value")}},
	    {"DeskbarApp",
	     "^Deskbar Status$",
	     {},
	     {Text(10, 10, 310, 30, 40, "what the Deskbar is"),
	      Text(10, 40, 310, 60, 60, "the answer to adding a tray item"),
	      // "General system error" reaches further than "Unknown error -1".
	      Text(232, 40, 310, 60, 15, "the text of the answer's status code")}},
	    {"DragDrop",
	     "^Colors$",
	     {"^Drop Here$"},
	     {ColourAt(35, 35, Rgb(220, 0, 0), "the red swatch"),
	      ColourAt(165, 35, Rgb(0, 0, 220), "the blue swatch")},
	     10000,
	     {{[](const Geometry& source, const std::vector<Geometry>& others) {
		       Drag(source, 35, 35, others[0], 100, 100);
	       },
	       1,
	       {ColourAt(100, 100, Rgb(220, 0, 0), "the well after the drop"),
	        Text(10, 8, 100, 25, 30, "the count of drops")}}}},
	    {"FileTree",
	     "^File Tree$",
	     {},
	     {Text(5, 2, 200, 18, 20, "the top folder"), Text(20, 18, 200, 50, 30, "its entries")}},
	    {"FilterDemo",
	     "^Filter Demo$",
	     {},
	     {Text(10, 10, 290, 30, 40, "the number field"),
	      Text(10, 85, 290, 105, 60, "the invoker's report")}},
	    {"FolderList",
	     "^Folder List$",
	     {},
	     {Text(5, 2, 200, 60, 80, "the first entries"),
	      Text(60, 80, 150, 93, 30, "the link with its target")}},
	    {"FontViewer",
	     "^Font Viewer$",
	     {},
	     {Text(5, 2, 130, 40, 40, "the font families"),
	      Text(160, 10, 480, 40, 60, "the sample line"),
	      ColourCount(150, 80, 499, 249, Rgb(0, 0, 180), 300, "the glyph outlines")}},
	    {"HelloWorld",
	     "^Hello$",
	     {},
	     {Text(10, 10, 200, 40, 80, "the greeting"),
	      ColourAt(280, 85, kWhite, "the view's colour")}},
	    {"HexView",
	     "^Hex View$",
	     {},
	     {ColourCount(5, 2, 400, 30, Rgb(0, 0, 160), 60, "the magic number and the machine", 60),
	      Text(5, 40, 500, 200, 800, "the bytes"),
	      ColourAt(515, 215, Rgb(255, 255, 240), "the view's colour")}},
	    {"ImageViewer",
	     "^sample\\.png$",
	     {},
	     {Text(3, 2, 30, 18, 10, "the File menu"),
	      ColourAt(20, 40, Rgb(255, 0, 0), "the image's red half"),
	      ColourAt(90, 40, Rgb(0, 0, 255), "the image's blue half")}},
	    {"MultiWindow",
	     "^Document 1$",
	     {"^Document 2$", "^Document 3$"},
	     {Text(10, 10, 200, 30, 40, "the roster's team")}},
	    {"Opener",
	     "^Opener$",
	     {"^Opener: Choose a File$"},
	     {Text(10, 10, 200, 30, 40, "the choice so far")}},
	    {"PicButton",
	     "^Picture Buttons$",
	     {},
	     {ColourAt(34, 34, Rgb(0, 200, 0), "the toggle's off picture"),
	      ColourAt(11, 11, Rgb(0, 100, 0), "the toggle picture's frame"),
	      ColourAt(102, 34, Rgb(0, 0, 220), "the push button's picture"),
	      Text(10, 80, 200, 100, 30, "the status")}},
	    {"PrintDemo",
	     "^Print Demo$",
	     {},
	     {ColourCount(10, 10, 190, 40, Rgb(0, 0, 160), 3000, "the report's heading"),
	      Text(10, 48, 200, 100, 60, "the report's lines"),
	      ColourCount(20, 100, 200, 190, Rgb(0, 140, 0), 500, "the first bar")}},
	    {"QueryFinder",
	     "^Query: [1-9][0-9]* found$",
	     {},
	     {Text(10, 5, 290, 25, 30, "the count"), Text(12, 37, 300, 52, 30, "the first result")},
	     120000},
	    {"Replicant",
	     "^Replicant$",
	     {},
	     {ColourAt(50, 80, Rgb(255, 140, 0), "the badge"),
	      ColourAt(190, 80, Rgb(255, 140, 0), "the badge brought back from its archive"),
	      Ink(120, 120, 129, 129, 5, "the dragger's handle")}},
	    {"ScreenPalette",
	     "^Screen Palette$",
	     {},
	     {Ink(10, 10, 200, 200, 10000, "the palette grid"),
	      Ink(10, 210, 137, 225, 500, "the 8-bit bitmap"),
	      ColourAt(12, 255, Rgb(0, 0, 255), "the blue end of the ramp", 40),
	      ColourAt(199, 255, Rgb(255, 0, 0), "the red end of the ramp", 40)}},
	    {"Sketch",
	     "^Sketch$",
	     {},
	     {ColourAt(70, 90, Rgb(200, 0, 0), "the filled blob"),
	      ColourCount(140, 30, 290, 140, Rgb(0, 0, 200), 300, "the zigzag"),
	      ColourCount(20, 140, 280, 320, Rgb(0, 150, 0), 150, "the Bezier curve"),
	      ColourCount(295, 5, 385, 125, Rgb(255, 160, 0), 500, "the filled Bezier"),
	      Text(10, 275, 250, 295, 40, "the shape's numbers")},
	     10000,
	     {{[](const Geometry& window, const std::vector<Geometry>&) {
		       // The drag stays clear of the shapes, and the check leaves 5 pixels around it: x
		       // 310 to 380 becomes 305 to 385. The program draws as the mouse moves, so the line
		       // is there without a redraw.
		       Drag(window, 310, 160, window, 380, 250);
	       },
	       0,
	       {ColourCount(305, 155, 385, 255, Rgb(0, 0, 0), 60, "the free-hand line")}}}},
	    {"Sliders",
	     "^Sliders$",
	     {},
	     {ColourCount(10, 10, 290, 60, Rgb(0, 160, 0), 50, "the volume's fill"),
	      Text(10, 10, 290, 60, 60, "the volume's labels"),
	      ColourCount(10, 130, 290, 180, Rgb(255, 200, 0), 50, "the speed's bar"),
	      Text(10, 200, 290, 220, 30, "the read-out")}},
	    {"Tabs",
	     "^Tabs$",
	     {},
	     {Text(0, 0, 250, 25, 50, "the tab labels"),
	      Text(10, 30, 280, 100, 80, "the first tab's controls")}},
	    {"TextEditor",
	     "^Untitled$",
	     {},
	     {Text(3, 2, 80, 18, 20, "the File and Edit menus"), Text(3, 22, 300, 60, 60, "the text")},
	     10000,
	     // The File menu opens over the text view, below its two lines.
	     {{[](const Geometry& window, const std::vector<Geometry>&) {
		       // Opens the File menu and leaves it open for the picture; the next step closes it.
		       Click(window, 15, 10);
		       e2e::Pause();
	       },
	       0,
	       {Text(5, 62, 100, 110, 40, "the File menu's Save As and Quit")}},
	      {[](const Geometry&, const std::vector<Geometry>&) {
		       // An open menu could take the keys meant for the window, so it is closed before
		       // Alt+Q is sent at the end. The step checks nothing itself.
		       Session().XDoTool({"key", "Escape"});
		       e2e::Pause();
	       },
	       0,
	       {}}}},
	};
	return programs;
}

class PlatformPrograms : public ::testing::TestWithParam<Program> {
protected:
	// A fatal failure in SetUp makes GoogleTest skip the test body, so nothing runs without a
	// session.
	void SetUp() override { ASSERT_TRUE(Session().Ok()) << Session().Problem(); }

	// Leaves the outcome for the summary of `make sdk-programs`.
	static void Mark(const std::string& name, const char* outcome)
	{
		// The folder is made on demand; making it again changes nothing. The outcome is both the
		// file's extension and its content, as in Sliders.built.
		std::string folder = e2e::ArtifactDir() + "/programs";
		std::filesystem::create_directories(folder);
		std::ofstream(folder + "/" + name + "." + outcome) << outcome << "\n";
	}
};

// Runs one program through its whole life: build, start, wait for its windows, picture and checks,
// then the steps with a picture and checks after each, and at last Alt+Q and the exit status. What
// later parts cannot do without is an ASSERT and ends the test; the rest is an EXPECT and lets it
// go on.
TEST_P(PlatformPrograms, BuildsAndShowsItsWindow)
{
	const Program& program = GetParam();
	e2e::SdkProgram run;
	ASSERT_TRUE(run.Build("tests/e2e/platform_programs/" + std::string(program.name), program.name))
	    << run.Output();
	std::string executable = run.Executable();
	ASSERT_FALSE(executable.empty()) << run.Output();
	// Written before the start, so a program that builds but shows no window still counts as
	// built.
	Mark(program.name, "built");

	ASSERT_TRUE(run.Start(executable));
	// The title can also tell that the work is over: QueryFinder sets the awaited one only after
	// its last result, and so gets 120000 ms.
	std::string window = run.WaitForWindow(program.title, program.windowMilliseconds);
	ASSERT_FALSE(window.empty()) << "no window " << program.title;
	std::vector<Geometry> others;
	for (const char* title : program.otherTitles) {
		std::string other = run.WaitForWindow(title);
		EXPECT_FALSE(other.empty()) << "no window " << title;
		others.push_back(e2e::GeometryOf(other));
	}
	// A window can exist before its views have drawn, so some time passes before the picture.
	e2e::Pause();
	// Read once and used for each later step, so the steps must not move the main window.
	Geometry frame = e2e::GeometryOf(window);
	std::string shotName = "programs_" + std::string(program.name) + ".png";
	Screenshot shot = e2e::Shot(shotName);
	Expect(shot, frame, program.checks, program.name);
	// HasFailure covers the missing other windows as well as the checks. The steps come later, so
	// a failed one does not take the mark back.
	if (!HasFailure())
		Mark(program.name, "shown");

	int stepNumber = 0;
	for (const Step& step : program.steps) {
		if (others.size() < program.otherTitles.size())
			break;
		step.act(frame, others);
		stepNumber++;
		shot = e2e::Shot("programs_" + std::string(program.name) + "_" +
		                 std::to_string(stepNumber) + ".png");
		// others starts at 0 while window 0 is the main one, so window 1 is others[0].
		Expect(shot, step.window == 0 ? frame : others[step.window - 1], step.checks, program.name);
	}

	// Command+Q (left Alt+Q) in its window quits it.
	Session().XDoTool({"windowfocus", "--sync", window});
	Session().XDoTool({"key", "alt+q"});
	// Starts at -1 so that the check for 0 passes only if WaitForExit has stored a status of 0.
	int status = -1;
	EXPECT_TRUE(run.WaitForExit(10000, &status)) << program.name << " did not quit";
	EXPECT_EQ(status, 0) << program.name << " did not end well";
}

INSTANTIATE_TEST_SUITE_P(Corpus, PlatformPrograms, ::testing::ValuesIn(Programs()),
                         [](const ::testing::TestParamInfo<Program>& info) {
	                         // GoogleTest adds this to the test's name. It has to be unique in the
	                         // table and made of letters, digits or underscores only.
	                         return std::string(info.param.name);
                         });

} // namespace
