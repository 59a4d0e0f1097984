/*
 * Runs g++ over small sources that include the SDK's headers and expects each to be accepted.
 * Check is the common path: it writes check.cpp into the test's temporary folder, builds the
 * command and hands it to Run, whose status and output the tests look at. Nothing is linked or
 * run, so the tests cover only what the compiler can see. The SDK must already stand in the folder
 * that Sdk names.
 */
#include "SdkTestSupport.h"

#include <dirent.h>

// Compiles snippets written the platform's way against the SDK's headers, as
// the engine compiles a project (the compiler's own language level, the SDK's
// include folder as a system folder).
class HeadersTest : public SdkTest {
protected:
	Result Check(const std::string& source, const std::string& extra = "")
	{
		MakeFile("check.cpp", source);
		// -fsyntax-only stops before any object file, so snippets may call functions that are
		// defined nowhere. Warnings from -Wall do not change the exit status, and -isystem hushes
		// those inside the SDK's headers.
		std::vector<std::string> argv = {"g++",      "-fsyntax-only",   "-Wall", "-Wno-multichar",
		                                 "-isystem", Sdk() + "/include"};
		// An empty argument would reach g++ as a file name, so it is left out.
		if (!extra.empty())
			argv.push_back(extra);
		argv.push_back("check.cpp");
		return Run(argv, "");
	}
};

TEST_F(HeadersTest, EveryHeaderCompilesOnItsOwn)
{
	DIR* dir = opendir((Sdk() + "/include").c_str());
	ASSERT_NE(dir, nullptr);
	std::vector<std::string> headers;
	while (dirent* entry = readdir(dir)) {
		std::string name = entry->d_name;
		// The size test passes over a bare ".h"; subfolders are not entered.
		if (name.size() > 2 && name.compare(name.size() - 2, 2, ".h") == 0)
			headers.push_back(name);
	}
	closedir(dir);
	// An empty or half-filled folder would otherwise let the loop below pass with little or
	// nothing compiled.
	ASSERT_GT(headers.size(), 80u);
	for (const std::string& header : headers) {
		Result r = Check("#include <" + header + ">\n");
		EXPECT_EQ(r.status, 0) << header << ":\n" << r.output;
	}
}

// What programs of the platform's era use after one header alone.
const char* const kUses =
    "void uses(BWindow* window, BView* view)\n"
    "{\n"
    "\tBRect frame(0, 0, 100, 50);\n"
    "\tBPoint where = frame.LeftTop();\n"
    "\tBFile file(\"/tmp/x\", B_READ_ONLY);\n"
    "\tBEntry entry(\"/tmp\");\n"
    "\tBDirectory folder(\"/tmp\");\n"
    "\tview->AddChild(new BTextView(frame, \"t\", frame, 0, 0));\n"
    "\tBMenu* menu = new BMenu(\"File\");\n"
    "\tmenu->AddItem(new BMenuItem(\"Quit\", new BMessage(B_QUIT_REQUESTED)));\n"
    "\tview->AddChild(new BCheckBox(frame, \"c\", \"Check\", NULL));\n"
    "\tview->AddChild(new BTextControl(frame, \"n\", \"Name\", \"\", NULL));\n"
    "\tview->AddChild(new BButton(frame, \"b\", \"OK\", NULL));\n"
    "\tview->AddChild(new BStringView(frame, \"s\", \"Text\"));\n"
    "\tBListItem* item = new BStringItem(\"item\");\n"
    "\tdelete item;\n"
    "\tBLocker locker;\n"
    "\tBScreen screen(window);\n"
    "\tBFilePanel* panel = new BFilePanel(B_OPEN_PANEL);\n"
    "\tdelete panel;\n"
    "\t(void)where;\n"
    "}\n";

TEST_F(HeadersTest, OneHeaderBringsWhatProgramsUseAfterIt)
{
	for (const char* header :
	     {"Application.h", "Window.h", "View.h", "Looper.h", "Path.h", "Mime.h"}) {
		Result r = Check(std::string("#include <") + header + ">\n" + kUses);
		EXPECT_EQ(r.status, 0) << header << ":\n" << r.output;
		// Also behind the program's own header, and after another kit header.
		MakeFile("Own.h", std::string("#include <") + header + ">\n");
		// Include guards skip whatever Button.h has already brought in, and the header under test
		// must still bring the rest. The quotes find Own.h beside check.cpp.
		r = Check(std::string("#include <Button.h>\n#include \"Own.h\"\n") + kUses);
		EXPECT_EQ(r.status, 0) << header << " after Button.h:\n" << r.output;
	}
}

TEST_F(HeadersTest, FolderFormsAndTheUmbrellaHeader)
{
	// One source takes in the kits by several paths, so a header reached twice must not define
	// things twice.
	Result r = Check("#include <be/interface/View.h>\n"
	                 "#include <interface/Window.h>\n"
	                 "#include <app/Application.h>\n"
	                 "#include <support/String.h>\n"
	                 "#include <storage/Path.h>\n"
	                 "#include <kernel/OS.h>\n"
	                 "#include <be/app/Message.h>\n"
	                 "#include <translation/TranslationUtils.h>\n"
	                 "#include <Be.h>\n" +
	                 std::string(kUses));
	EXPECT_EQ(r.status, 0) << r.output;

	// Names of the first releases and the older spellings.
	r = Check(
	    "#include <GraphicsDefs.h>\n#include <ByteOrder.h>\n#include <Debug.h>\n"
	    "#include <StopWatch.h>\n"
	    "class _EXPORT Exported {};\n"
	    "static_assert(B_COLOR_8_BIT == B_CMAP8 && B_RGB_32_BIT == B_RGB32, \"\");\n"
	    "static_assert(B_BIG_RGB_32_BIT == B_RGB32_BIG && B_RGB_16_BIT == B_RGB15, \"\");\n"
	    "static_assert(B_GRAYSCALE_8_BIT == B_GRAY8 && B_MONOCHROME_1_BIT == B_GRAY1, \"\");\n"
	    "int flag() { ASSERT(TRUE); return B_HOST_IS_LENDIAN ? TRUE : FALSE; }\n");
	// The compiler itself works out the static_asserts, so an alias with the wrong value fails
	// here though nothing runs.
	EXPECT_EQ(r.status, 0) << r.output;
}

TEST_F(HeadersTest, ThirtyTwoBitEraCodeCompiles)
{
	// int32 as long-sized on the platform's 32-bit systems: printf with %ld,
	// thread functions returning int32, status_t and int32 mixed.
	Result r = Check("#include <OS.h>\n#include <SupportDefs.h>\n#include <stdio.h>\n"
	                 "int32 worker(void* data) { return 0; }\n"
	                 "void start()\n"
	                 "{\n"
	                 "\tthread_id id = spawn_thread(worker, \"w\", B_NORMAL_PRIORITY, NULL);\n"
	                 "\tint32 result;\n"
	                 "\tstatus_t status = wait_for_thread(id, &result);\n"
	                 "\tint32 value = status;\n"
	                 "\tuint32 flags = 0;\n"
	                 "\t(void)value; (void)flags;\n"
	                 "}\n");
	// C++ converts between integer types but not between pointers to them, so &result is accepted
	// only where wait_for_thread takes a pointer to int32 itself.
	EXPECT_EQ(r.status, 0) << r.output;
}
