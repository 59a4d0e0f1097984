// A layout with every kind of element becomes a project view that compiles
// against the kits, and the program built from it shows the elements where
// they were designed.
#include "designer/visualwindow.h"

#include <Entry.h>
#include <FilePanel.h>

#include "designer/DesignText.h"
#include "designer/DesignerCodes.h"
#include "designer/velementsview.h"
#include "designer/vpropsview.h"
#include "project/Process.h"
#include "tests/designer/DesignerFixture.h"

#include <ftw.h>
#include <stdio.h>
#include <stdlib.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The part of the skeleton's window source the designer changes.
const char* const kWindowSource = "/*\n"
                                  "\tyourappwindow.cpp\n"
                                  "*/\n"
                                  "\n"
                                  "#include \"yourappwindow.h\"\n"
                                  "\n"
                                  "\tBRect rect(100,100,300,200);\n"
                                  "\tnext_line();\n";

// Called by nftw for each entry. A nonzero result from remove ends the walk.
int RemoveOne(const char* path, const struct stat*, int, struct FTW*)
{
	return remove(path);
}

class GeneratedProjectTest : public DesignerFixture {
protected:
	void SetUp() override
	{
		// The base class comes first, since it creates the application and window the tests use.
		// The three files then stand in for a project's skeleton, which WriteProject overwrites or
		// edits.
		DesignerFixture::SetUp();
		char pattern[] = "/tmp/vorn-designed-XXXXXX";
		ASSERT_NE(mkdtemp(pattern), nullptr);
		folder = pattern;
		Write("yourappview.cpp", "skeleton view\n");
		Write("yourappview.h", "skeleton header\n");
		Write("yourappwindow.cpp", kWindowSource);
	}

	void TearDown() override
	{
		// FTW_DEPTH visits a folder after its contents, so it is empty when removed. FTW_PHYS
		// keeps the walk from following symbolic links out of the folder.
		nftw(folder.c_str(), RemoveOne, 16, FTW_DEPTH | FTW_PHYS);
		DesignerFixture::TearDown();
	}

	void Write(const std::string& name, const std::string& text)
	{
		// A failed assertion leaves just this helper, not the test that called it.
		ASSERT_EQ(ReplaceWholeFile((folder + "/" + name).c_str(), BString(text.c_str())), B_OK);
	}

	std::string Read(const std::string& name)
	{
		BString text;
		EXPECT_EQ(ReadWholeFile((folder + "/" + name).c_str(), text), B_OK) << name;
		return text.String();
	}

	bool WriteProject()
	{
		bool written = false;
		// The layout belongs to the window, so the call is made under its lock. If locking fails,
		// the result stays false.
		Locked([&] { written = window->WriteProject(folder.c_str()); });
		return written;
	}

	int Run(const std::vector<std::string>& argv, std::string* output)
	{
		ProcessOptions options;
		// The program starts in the project folder, so relative names such as yourappview.cpp are
		// found there.
		options.directory = folder.c_str();
		return RunProcess(argv, options, output);
	}

	// One of each kind, two list views, and a label with a quote and a
	// backslash.
	void PlaceEveryKind()
	{
		// The points leave room for the default sizes: the box reaches from 10 to 210, so the
		// buttons beside it start at 230. The order here is also the order of the children in the
		// built program.
		const struct {
			const char* kind;
			BPoint where;
		} places[] = {
		    {"BOX", BPoint(10, 10)},
		    {"BUTTON", BPoint(230, 10)},
		    {"PICTUREBUTTON", BPoint(230, 40)},
		    {"RADIOBUTTON", BPoint(10, 130)},
		    {"CHECKBOX", BPoint(130, 130)},
		    {"STRINGVIEW", BPoint(250, 130)},
		    {"TEXTCONTROL", BPoint(10, 160)},
		    {"TEXTVIEW", BPoint(10, 190)},
		    {"LISTVIEW", BPoint(270, 190)},
		    {"LISTVIEW", BPoint(10, 350)},
		};
		for (const auto& place : places)
			Place(place.kind, place.where);
		// The label field acts on the selected element, so the row must be selected before the
		// text is confirmed.
		SelectRow("strStringView1");
		Confirm(window->vwProps->txtLabel, "He said \"go\\stop\"");
	}

	std::string folder;
};

TEST_F(GeneratedProjectTest, TheProjectFilesAreTheDesignedLayout)
{
	Place("BUTTON", BPoint(10, 20));
	ASSERT_TRUE(WriteProject());
	EXPECT_TRUE(kit::RecordedAlerts().empty());
	std::string constructors, headers;
	// Both texts are copied under one lock, so they describe the same layout as the files just
	// written.
	Locked([&] {
		constructors = window->GetConstructors().String();
		headers = window->GetHeaders().String();
	});
	EXPECT_EQ(Read("yourappview.cpp"), "/*\n\tyourappview.cpp\n*/\n\n#include \"yourappview.h\"\n\n"
	                                   "yourappview::yourappview(BRect rect, char *name)\n"
	                                   " : BView(rect, name, B_FOLLOW_ALL_SIDES, B_WILL_DRAW)\n"
	                                   "{\n" +
	                                       constructors + "}\n");
	EXPECT_EQ(Read("yourappview.h"), "/*\n\tyourappview.h\n*/\n\n#ifndef\tYOURAPPVIEW_H\n"
	                                 "#define\tYOURAPPVIEW_H\n\n#include <Application.h>\n"
	                                 "#include <InterfaceKit.h>\n\n"
	                                 "#define\tBUTTON_ONE_MSG\t'BTN1'\n\n"
	                                 "class yourappview : public BView\n{\n\tpublic:\n"
	                                 "\t\tyourappview(BRect frame, char *name);\n\n"
	                                 "\tprivate:\n" +
	                                     headers + "};\n\n#endif\n");
	// From here the name means this string and hides the fixture's window pointer.
	std::string window = kWindowSource;
	window.replace(window.find("300,200"), 7, "570,680");
	EXPECT_EQ(Read("yourappwindow.cpp"), window);
}

TEST_F(GeneratedProjectTest, AWiderCanvasKeepsTheNextLine)
{
	Locked([&] { window->vwElements->txtCanvasWidth->SetText("1000"); });
	// Setting the field's text does not resize the canvas by itself; this message applies it.
	Post(CANVAS_WIDTH_MSG);
	ASSERT_TRUE(WriteProject());
	std::string expected = kWindowSource;
	// The right edge is the left edge of 100 plus the width of 1000. The line grows by one
	// character, which must not eat into the line after it.
	expected.replace(expected.find("300,200"), 7, "1100,680");
	EXPECT_EQ(Read("yourappwindow.cpp"), expected);
}

TEST_F(GeneratedProjectTest, MissingFilesAndFailedWritesAreReported)
{
	struct Case {
		const char* name;
		std::function<void(const std::string&)> spoil;
	};
	// Each entry breaks one thing that writing depends on: a source that must be there, the
	// rectangle line to be replaced, or a header path that can be written.
	const Case cases[] = {
	    {"no view source", [](const std::string& f) { unlink((f + "/yourappview.cpp").c_str()); }},
	    {"no window source",
	     [](const std::string& f) { unlink((f + "/yourappwindow.cpp").c_str()); }},
	    {"no rectangle line",
	     [this](const std::string&) { Write("yourappwindow.cpp", "\tBRect rect(0,0,9,9);\n"); }},
	    {"header cannot be written",
	     [](const std::string& f) {
		     unlink((f + "/yourappview.h").c_str());
		     // A folder under the header's name makes replacing the file fail.
		     mkdir((f + "/yourappview.h").c_str(), 0755);
	     }},
	};
	Place("BUTTON", BPoint(10, 20));
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		Write("yourappview.cpp", "skeleton view\n");
		Write("yourappwindow.cpp", kWindowSource);
		// Clears away a folder left by the header case so that the file can be written again. On a
		// plain file rmdir fails and changes nothing, so the cases may stand in any order.
		rmdir((folder + "/yourappview.h").c_str());
		Write("yourappview.h", "skeleton header\n");
		c.spoil(folder);
		// Alerts from earlier cases would otherwise add to the count of one expected below.
		kit::ClearRecordedAlerts();
		EXPECT_FALSE(WriteProject());
		std::vector<kit::AlertRecord> alerts = kit::RecordedAlerts();
		// Stops the test before the first record is read from an empty list.
		ASSERT_EQ(alerts.size(), 1u);
		EXPECT_EQ(alerts[0].title, "Vorn");
		EXPECT_EQ(alerts[0].text, "There were errors while writing to your project");
		EXPECT_EQ(alerts[0].type, B_WARNING_ALERT);
		// The designer stays open with its layout.
		EXPECT_EQ(ListNames(), (std::vector<std::string>{"btnButton1"}));
		EXPECT_TRUE(Settle());
	}
}

TEST_F(GeneratedProjectTest, StartProjectAsksWhereAndKeepsTheLayoutWhenItFails)
{
	Place("BUTTON", BPoint(10, 20));
	Post(START_PROJECT_MSG);
	// An assertion inside the lambda returns from the lambda alone, so Locked still unlocks the
	// designer window.
	Locked([&] {
		ASSERT_NE(window->savePanel, nullptr);
		BWindow* panel = window->savePanel->Window();
		ASSERT_NE(panel, nullptr);
		// The panel is a window of its own and needs its own lock before its title is read.
		ASSERT_TRUE(panel->Lock());
		EXPECT_STREQ(panel->Title(), "Vorn: Select a location to save your project folder");
		panel->Unlock();
	});
	// This program carries no skeleton: the folder operations say so, nothing
	// is made and the designer stays with its layout.
	entry_ref directory;
	ASSERT_EQ(get_ref_for_path(folder.c_str(), &directory), B_OK);
	// Built by hand with the folder and name a save panel reports, so no one has to operate the
	// panel.
	BMessage reply(NEW_PROJECT_MSG);
	reply.AddRef("directory", &directory);
	// The name holds a space, while the folder looked for below is myapp without it.
	reply.AddString("name", "my app");
	kit::ClearRecordedAlerts();
	window->PostMessage(&reply);
	ASSERT_TRUE(Settle());
	std::vector<kit::AlertRecord> alerts = kit::RecordedAlerts();
	ASSERT_EQ(alerts.size(), 1u);
	EXPECT_EQ(alerts[0].text, "Can't find the resource");
	EXPECT_FALSE(BEntry((folder + "/myapp").c_str()).Exists());
	EXPECT_EQ(ListNames(), (std::vector<std::string>{"btnButton1"}));
	EXPECT_EQ(Read("yourappview.cpp"), "skeleton view\n");
}

TEST_F(GeneratedProjectTest, EveryKindCompilesAgainstTheKits)
{
	PlaceEveryKind();
	ASSERT_TRUE(WriteProject());
	std::string source = Read("yourappview.cpp");
	// In the source the label stands as an escaped literal: each quote and the backslash have a
	// backslash in front.
	EXPECT_NE(source.find("\"He said \\\"go\\\\stop\\\"\""), std::string::npos);
	// A list view joins the view through its scroll view, so the scroll view is the child to look
	// for.
	EXPECT_NE(source.find("AddChild(scrlstListView1);"), std::string::npos);
	EXPECT_NE(source.find("AddChild(scrlstListView2);"), std::string::npos);
	std::string output;
	// This parses and type-checks without producing an object file. Warnings appear in the output
	// but do not change the exit status, so just errors fail the test.
	int status = Run({"g++", "-std=gnu++17", "-fsyntax-only", "-Wall", "-I", folder, "-I",
	                  std::string(VORN_SOURCE_DIR) + "/platform/include", "yourappview.cpp"},
	                 &output);
	EXPECT_EQ(status, 0) << output;
}

#if !defined(__SANITIZE_ADDRESS__)
// Built by the SDK's make command and run off screen, the program holds
// every element at its designed place.
TEST_F(GeneratedProjectTest, TheBuiltProgramPlacesTheElements)
{
	PlaceEveryKind();
	ASSERT_TRUE(WriteProject());
	// The program prints one line per child: its name, the name of a scroll view's target or a
	// dash, and its frame. It never shows the window, which still has to be locked before Quit.
	Write("main.cpp", "#include <Application.h>\n"
	                  "#include <ScrollView.h>\n"
	                  "#include <Window.h>\n"
	                  "#include <stdio.h>\n"
	                  "#include \"yourappview.h\"\n"
	                  "int main()\n"
	                  "{\n"
	                  "\tBApplication app(\"application/x-vnd.designed\");\n"
	                  "\tBWindow* window = new BWindow(BRect(100, 100, 570, 680), \"w\",\n"
	                  "\t    B_TITLED_WINDOW, 0);\n"
	                  "\tyourappview* view = new yourappview(window->Bounds(), (char*)\"v\");\n"
	                  "\twindow->AddChild(view);\n"
	                  "\tfor (int32 i = 0; BView* child = view->ChildAt(i); i++) {\n"
	                  "\t\tBRect f = child->Frame();\n"
	                  "\t\tBScrollView* s = dynamic_cast<BScrollView*>(child);\n"
	                  "\t\tprintf(\"%s %s %d,%d,%d,%d\\n\", child->Name(),\n"
	                  "\t\t    s ? s->Target()->Name() : \"-\", (int)f.left, (int)f.top,\n"
	                  "\t\t    (int)f.right, (int)f.bottom);\n"
	                  "\t}\n"
	                  "\twindow->Lock();\n"
	                  "\twindow->Quit();\n"
	                  "\treturn 0;\n"
	                  "}\n");
	Write("makefile", "NAME = Designed\nTYPE = APP\nSRCS = main.cpp yourappview.cpp\n"
	                  "LIBS = be\nOBJ_DIR = objs\nTARGET_DIR = .\n"
	                  "include /boot/develop/etc/makefile-engine\n");
	// When the tests themselves run under make, these variables would pass its flags and level on
	// to the build started here.
	for (const char* name : {"MAKEFLAGS", "MFLAGS", "MAKELEVEL", "LD_LIBRARY_PATH", "BUILDHOME"})
		unsetenv(name);
	std::string output;
	ASSERT_EQ(Run({std::string(VORN_BINARY_DIR) + "/sdk/bin/bemake"}, &output), 0) << output;
	// The child inherits this from the environment. It is unset straight after the run, ahead of
	// the assertion, which could leave the test early.
	setenv("VORN_HEADLESS", "1", 1);
	// The string still holds the build's messages, and the comparison below is exact.
	output.clear();
	int status = Run({folder + "/Designed"}, &output);
	unsetenv("VORN_HEADLESS");
	ASSERT_EQ(status, 0) << output;
	// Children come in the order they were placed. A list placed at 270,190 has its scroll view at
	// 269,189, because the frame around it starts one pixel further out.
	EXPECT_EQ(output, "boxBox1 - 10,10,210,110\n"
	                  "btnButton1 - 230,10,290,30\n"
	                  "pbnPictureButton1 - 230,40,310,60\n"
	                  "radRadioButton1 - 10,130,110,146\n"
	                  "chkCheckBox1 - 130,130,230,146\n"
	                  "strStringView1 - 250,130,330,146\n"
	                  "txtTextControl1 - 10,160,210,176\n"
	                  "txtTextView1 - 10,190,260,340\n"
	                  "scrlstListView1 lstListView1 269,189,422,441\n"
	                  "scrlstListView2 lstListView2 9,349,162,601\n");
}
#endif

} // namespace
