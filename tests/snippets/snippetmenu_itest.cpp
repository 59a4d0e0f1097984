// The built-in snippets compile where a user inserts them: the interface
// elements inside a window's member function, the loops and statements in
// any function, against the SDK's headers.
#include "snippets/NSnipMenuItem.h"
#include "snippets/snippetmenu.h"

#include "project/Process.h"

#include <Application.h>
#include <Menu.h>

#include "platform/display/headless/TestSupport.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Each snippet gets a block of its own, so two that declare the same name do not clash. Separators
// fail the cast and are skipped.
std::string Codes(BMenu* group)
{
	std::string text;
	for (int32 i = 0; i < group->CountItems(); i++) {
		NSnipMenuItem* item = dynamic_cast<NSnipMenuItem*>(group->ItemAt(i));
		if (item != NULL)
			text += std::string("{\n") + item->code.String() + "}\n";
	}
	return text;
}

TEST(BuiltInSnippets, CompileInAWindow)
{
	kit::test::UseHeadless();
	BApplication app("application/x-vnd.Vorn4-snippet-compile-test");
	std::string source;
	{
		snippetmenu menu("mnuSnip");
		// X is declared for the statements because snippets such as "For" count up to it without
		// declaring it. The common group is left out: its "Include local" names XXX.h, which does
		// not exist here.
		source = "#include <InterfaceKit.h>\n#include <StorageKit.h>\n"
		         "class W : public BWindow {\npublic:\n"
		         "\tW() : BWindow(BRect(0, 0, 10, 10), \"w\", B_TITLED_WINDOW, 0) {}\n"
		         "\tvoid Elements() {\n" +
		         Codes(menu.interface) + "\t}\n\tvoid Statements() {\n\t\tint X = 3;\n" +
		         Codes(menu.loops) + "\t}\n};\n";
	}
	char pattern[] = "/tmp/vorn-snippet-compile-XXXXXX";
	ASSERT_NE(mkdtemp(pattern), nullptr);
	std::string folder = pattern;
	std::string file = folder + "/snippets.cpp";
	std::ofstream(file) << source;
	std::string output;
	// With -fsyntax-only the compiler checks the code and writes no object file. The warning about
	// constants of several characters is turned off, as message codes are written that way.
	int status = RunProcess({"c++", "-std=c++17", "-fsyntax-only", "-Wno-multichar",
	                         "-I" + std::string(VORN_SOURCE_DIR) + "/platform/include", file},
	                        {}, &output);
	// Both the compiler's output and the whole source are printed, since the folder is removed
	// next.
	EXPECT_EQ(status, 0) << output << "\n" << source;
	std::filesystem::remove_all(folder);
}

} // namespace
