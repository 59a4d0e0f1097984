// The visual designer in the real vorn under Xvfb: opened from the Tools
// menu, elements placed, dragged and aligned, the generated text, and Start
// Project through Make and Run to the designed window; hostile project names.
#include "project/Process.h"
#include "tests/designer/OneButton.h"
#include "tests/e2e/VornDesktop.h"

#include <gtest/gtest.h>

#include <fstream>
#include <signal.h>
#include <sstream>
#include <string.h>
#include <sys/stat.h>

namespace {

using namespace e2e;

const char* const kSavePanel = "Vorn: Select a location to save your project folder";
const unsigned int kGreen = 0x55a032; // a selected element's handles
const unsigned int kRed = 0xe90a0a;   // the others'

bool IsFile(const std::string& path)
{
	struct stat st;
	return lstat(path.c_str(), &st) == 0;
}

void Drag(Point from, Point to)
{
	Session().XDoTool({"mousemove", std::to_string(from.x), std::to_string(from.y)});
	Session().XDoTool({"mousedown", "1"});
	Pause();
	Point middle = {(from.x + to.x) / 2, (from.y + to.y) / 2};
	for (Point step : {middle, to}) {
		Session().XDoTool({"mousemove", std::to_string(step.x), std::to_string(step.y)});
		Pause();
	}
	Session().XDoTool({"mouseup", "1"});
	Pause();
}

// vorn with a home folder of its own; the designed program it ran, if any.
class DesignerE2ETest : public VornTest {
protected:
	void TearDown() override
	{
		if (program > 0)
			kill(-program, SIGTERM);
		VornTest::TearDown();
	}

	// Tools > Visual Designer; the designer's top left corner.
	Point OpenDesigner()
	{
		PickFromMenuBar(editor, {245, 10}, {290, 34});
		std::string designer = WaitForWindow("Vorn Visual Designer");
		EXPECT_FALSE(designer.empty()) << "no designer window";
		Pause();
		designerOrigin = Origin(designer);
		return designerOrigin;
	}

	Point D(int x, int y) const { return designerOrigin + Point{x, y}; }
	// A point of the canvas, centred in the design area: at (4, 3) for its
	// first size.
	Point C(int x, int y) const { return D(157 + canvasLeft + x, 3 + y); }

	void Palette(int row) { Click(D(657 + 70, 15 + 25 * row)); }
	void AlignToGrid() { Click(D(727, 509)); }
	void RemoveSelected() { Click(D(727, 544)); }
	void RemoveAll() { Click(D(727, 569)); }
	void GenerateCode() { Click(D(75, 555)); }
	void StartProject() { Click(D(75, 580)); }

	// The Name field's text.
	std::string ShownName()
	{
		Click(D(70, 245));
		return CopyFromFocus();
	}

	// Types a project name into the save panel and confirms it.
	void SaveAs(const std::string& name)
	{
		std::string panel = WaitForWindow(kSavePanel);
		ASSERT_FALSE(panel.empty()) << "no save panel";
		Pause();
		// The field starts with its text selected.
		Type(name);
		Key("Return");
		Pause();
	}

	pid_t program = -1;
	Point designerOrigin = {0, 0};
	int canvasLeft = 4;
};

TEST_F(DesignerE2ETest, PlacesDragsAlignsAndGeneratesCode)
{
	OpenDesigner();
	Screenshot shot = Shot("designer_open.png");
	Point dot = C(10, 10);
	EXPECT_EQ(shot.At(dot.x, dot.y), 0x000000u) << "grid dot";

	// A click with "Button" chosen places btnButton1, selected, green handles.
	Click(C(10, 20));
	Session().XDoTool({"mousemove", "5", "5"});
	Pause();
	shot = Shot("designer_button_placed.png");
	Point corner = C(10 + 66, 20 + 21);
	EXPECT_EQ(shot.At(corner.x, corner.y), kGreen);
	EXPECT_EQ(shot.At(corner.x, corner.y - 6), kGreen) << "move handle";
	EXPECT_EQ(ShownName(), "btnButton1");

	// The lower handle resizes: 40 wider and 30 taller.
	Drag(C(10 + 64, 20 + 19), C(10 + 104, 20 + 49));
	shot = Shot("designer_button_resized.png");
	corner = C(10 + 106, 20 + 51);
	EXPECT_EQ(shot.At(corner.x, corner.y), kGreen);
	EXPECT_NE(shot.At(C(10 + 66, 20 + 21).x, C(10 + 66, 20 + 21).y), kGreen);

	// The upper one moves: the holder's (width, height - 5) follows the pointer.
	Drag(C(10 + 104, 20 + 43), C(300, 300));
	shot = Shot("designer_button_moved.png");
	corner = C(300, 305);
	EXPECT_EQ(shot.At(corner.x, corner.y), kGreen);
	EXPECT_NE(shot.At(C(116, 71).x, C(116, 71).y), kGreen);

	// Align To Grid moves (25, 31) to (20, 40).
	RemoveAll();
	Click(C(25, 31));
	AlignToGrid();
	Session().XDoTool({"mousemove", "5", "5"});
	Pause();
	shot = Shot("designer_aligned.png");
	corner = C(20 + 66, 40 + 21);
	EXPECT_EQ(shot.At(corner.x, corner.y), kGreen);
	EXPECT_NE(shot.At(C(25 + 66, 31 + 21).x, C(25 + 66, 31 + 21).y), kGreen);

	// Numbers never repeat: after removing btnButton2 the next is btnButton3.
	RemoveAll();
	Click(C(10, 20));
	Click(C(10, 60));
	EXPECT_EQ(ShownName(), "btnButton2");
	shot = Shot("designer_two_buttons.png");
	EXPECT_EQ(shot.At(C(76, 41).x, C(76, 41).y), kRed);
	EXPECT_EQ(shot.At(C(76, 81).x, C(76, 81).y), kGreen);
	RemoveSelected();
	Click(C(10, 100));
	EXPECT_EQ(ShownName(), "btnButton3");

	// Generate Code shows the text for one button at (10, 20).
	RemoveAll();
	Click(C(10, 20));
	GenerateCode();
	std::string code = WaitForWindow("Vorn Visual Designer - Generated source");
	ASSERT_FALSE(code.empty()) << "no code window";
	Pause();
	shot = Shot("designer_generated_code.png");
	Point codeOrigin = Origin(code);
	Click(codeOrigin + Point{300, 300});
	EXPECT_EQ(CopyFromFocus(), kOneButton);
}

TEST_F(DesignerE2ETest, StartProjectMakeAndRunShowTheDesignedWindow)
{
	OpenDesigner();
	// A canvas 300 wide.
	Click(D(760, 396));
	Type("300");
	Key("Return");
	canvasLeft = (492 - 314) / 2;
	Click(C(10, 20));
	Palette(3);
	Click(C(100, 60));
	Shot("designer_project_layout.png");
	StartProject();
	SaveAs("demo");
	std::string project = home + "/demo";
	std::string title = "Vorn -  " + project;
	ASSERT_FALSE(WaitForWindow(title).empty()) << "the project was not opened";
	EXPECT_TRUE(Windows("Vorn Visual Designer").empty()) << "the designer stays after success";

	// The view source and header, whole.
	EXPECT_EQ(ReadFile(project + "/yourappview.cpp"),
	          "/*\n\tyourappview.cpp\n*/\n\n#include \"yourappview.h\"\n\n"
	          "yourappview::yourappview(BRect rect, char *name)\n"
	          " : BView(rect, name, B_FOLLOW_ALL_SIDES, B_WILL_DRAW)\n{\n"
	          "\n\n\t//construct elements\n"
	          "\tbtnButton1 = new BButton(BRect(10,20,70,40), \"btnButton1\", \"Button\", new "
	          "BMessage(), B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW | B_NAVIGABLE);\n"
	          "\tchkCheckBox1 = new BCheckBox(BRect(100,60,200,76), \"chkCheckBox1\", \"Check "
	          "Box\", new BMessage(), B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW | B_NAVIGABLE);\n"
	          "\n\t//add elements\n\tAddChild(btnButton1);\n\tAddChild(chkCheckBox1);\n\n}\n");
	EXPECT_EQ(ReadFile(project + "/yourappview.h"),
	          "/*\n\tyourappview.h\n*/\n\n#ifndef\tYOURAPPVIEW_H\n#define\tYOURAPPVIEW_H\n\n"
	          "#include <Application.h>\n#include <InterfaceKit.h>\n\n"
	          "#define\tBUTTON_ONE_MSG\t'BTN1'\n\nclass yourappview : public BView\n{\n"
	          "\tpublic:\n\t\tyourappview(BRect frame, char *name);\n\n\tprivate:\n"
	          "\n\t//header code\n\tBButton*\t\tbtnButton1;\n\tBCheckBox*\t\tchkCheckBox1;\n\n"
	          "};\n\n#endif\n");
	std::string window = ReadFile(project + "/yourappwindow.cpp");
	size_t line = window.find("BRect rect(100,100,400,680);\n}\n\nyourappwindow::");
	EXPECT_NE(line, std::string::npos) << window;
	EXPECT_EQ(window.find("300,200"), std::string::npos);

	// Make, then Run: the program's window has the canvas size and shows the
	// elements at their places.
	Point editorOrigin = Origin(editor);
	Click(editorOrigin + Point{96, 530});
	ASSERT_TRUE(WaitUntil([&] { return IsFile(project + "/YourApp"); }, 120000))
	    << "Make built nothing";
	// Run waits for nothing: pressed while Make still runs, it does nothing.
	std::string app;
	for (int tries = 0; tries < 10 && app.empty(); tries++) {
		Click(editorOrigin + Point{96, 580});
		app = WaitForWindow("YourApp", 15000);
	}
	if (app.empty())
		Shot("designer_project_not_running.png");
	ASSERT_FALSE(app.empty()) << "Run showed no window";
	Pause();
	Pause();
	Point size = Size(app);
	EXPECT_EQ(size.x, 301);
	EXPECT_EQ(size.y, 581);
	Point origin = Origin(app);
	Screenshot shot = Shot("designer_project_running.png");
	auto drawnIn = [&](int left, int top, int right, int bottom) {
		int drawn = 0;
		for (int y = top; y <= bottom; y++) {
			for (int x = left; x <= right; x++)
				drawn += shot.At(origin.x + x, origin.y + y) != 0xffffffu;
		}
		return drawn;
	};
	EXPECT_GT(drawnIn(10, 20, 70, 40), 600) << "the button";
	EXPECT_GT(drawnIn(100, 60, 200, 76), 60) << "the check box";
	EXPECT_EQ(drawnIn(0, 0, 9, 19), 0);
	EXPECT_EQ(drawnIn(10, 100, 290, 570), 0);
	EXPECT_EQ(drawnIn(71, 20, 99, 59), 0);
}

// Names reach the folder operations as one argument each: quotes, shell
// words and options make folders of exactly that name (spaces removed), and
// names that are no folder names or are taken are refused.
TEST_F(DesignerE2ETest, HostileProjectNamesHarmNothing)
{
	ASSERT_EQ(RunProcess({"mkdir", home + "/myapp"}), 0);
	ASSERT_EQ(RunProcess({"touch", home + "/myapp/mine.txt", home + "/sentinel"}), 0);
	struct Case {
		const char* typed;
		const char* folder; // made; NULL: refused
		bool alert;         // refused by the designer, not by the save panel
	};
	// Made ones first: then the editor's title is no longer "Vorn" and an
	// alert is the one window of that title.
	const Case cases[] = {
	    {"a\"b;c", "a\"b;c", false}, {"$(touch pwned)", "$(touchpwned)", false},
	    {"-rf", "-rf", false},       {"`rm sentinel`", "`rmsentinel`", false},
	    {"it's", "it's", false},     {"my app", nullptr, true},
	    {"   ", nullptr, true},      {" . ", nullptr, true},
	    {". .", nullptr, true},      {"..", nullptr, false},
	    {".", nullptr, false},       {"a/../../b", nullptr, false},
	};
	OpenDesigner();
	for (const Case& c : cases) {
		SCOPED_TRACE(c.typed);
		if (Windows("Vorn Visual Designer").empty())
			OpenDesigner();
		Click(C(10, 20));
		StartProject();
		SaveAs(c.typed);
		if (c.folder != nullptr) {
			EXPECT_FALSE(WaitForWindow("Vorn -  " + home + "/" + c.folder).empty())
			    << Capture({"ls", "-A", home});
			EXPECT_NE(ReadFile(home + "/" + c.folder + "/yourappview.cpp").find("btnButton"),
			          std::string::npos);
			continue;
		}
		// Refused by the designer with an alert, or by the save panel, which
		// takes ".." and names with a slash as a way to another folder.
		Pause();
		Shot(std::string("designer_refused_") + std::to_string(&c - cases) + ".png");
		if (c.alert || !Windows("Vorn").empty()) {
			EXPECT_FALSE(WaitForWindow("Vorn").empty()) << "no alert";
			Key("Return");
			EXPECT_TRUE(WaitUntil([&] { return Windows("Vorn").empty(); }));
		} else {
			// The panel's own alert for a name with a slash.
			if (!Windows("Save").empty()) {
				Key("Return");
				EXPECT_TRUE(WaitUntil([&] { return Windows("Save").empty(); }));
			}
			std::vector<std::string> panel = Windows(kSavePanel);
			ASSERT_FALSE(panel.empty()) << "neither an alert nor the panel";
			Click(Origin(panel[0]) + Point{420, 378}); // Cancel
			EXPECT_TRUE(WaitUntil([&] { return Windows(kSavePanel).empty(); }));
		}
		// The designer keeps its layout for another try.
		EXPECT_FALSE(Windows("Vorn Visual Designer").empty());
	}
	EXPECT_TRUE(IsFile(home + "/sentinel"));
	EXPECT_TRUE(IsFile(home + "/myapp/mine.txt"));
	EXPECT_FALSE(IsFile(home + "/myapp/yourappview.cpp"));
	EXPECT_FALSE(IsFile(home + "/pwned"));
	EXPECT_FALSE(IsFile(home + "/b"));
	EXPECT_FALSE(IsFile(Session().Folder() + "/b"));
	std::string listing = Capture({"ls", "-A", home});
	EXPECT_EQ(listing.find("vorn_temp"), std::string::npos) << listing;
	EXPECT_EQ(listing.find(".vorn-project"), std::string::npos) << listing;
}

} // namespace
