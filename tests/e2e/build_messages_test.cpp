// Build messages as links: a project with a warning in one file and an error
// in another is made; Alt+. and Alt+Shift+. open each file at its place.
#include "tests/e2e/VornDesktop.h"

#include <gtest/gtest.h>

#include <chrono>
#include <sys/stat.h>
#include <thread>

namespace {

using namespace e2e;

class BuildMessagesE2ETest : public VornTest {
protected:
	void Write(const std::string& path, const std::string& text)
	{
		ASSERT_EQ(RunProcess({"sh", "-c", "printf '%s' \"$1\" > \"$2\"", "sh", text, path}), 0);
	}

	// Types a mark where the caret is and saves the file shown.
	void MarkAndSave(const std::string& mark)
	{
		Type(mark);
		Key("alt+s");
	}
};

TEST_F(BuildMessagesE2ETest, StepsOpenEachMessageAtItsLineAndColumn)
{
	std::string project = home + "/broken";
	ASSERT_EQ(RunProcess({"mkdir", "-p", project}), 0);
	Write(project + "/makefile", "NAME = Broken\nTYPE = APP\nSRCS = warn.cpp fail.cpp\n"
	                             "WARNINGS = ALL\ninclude /boot/develop/etc/makefile-engine\n");
	Write(project + "/warn.cpp", "int helper()\n{\n\tint unused = 1;\n\treturn 0;\n}\n");
	Write(project + "/fail.cpp", "int main()\n{\n\treturn missing;\n}\n");
	ASSERT_EQ(RunProcess({std::string(VORN_BINARY_DIR) + "/vorn", project}), 0);
	Pause();

	Click(Origin(editor) + Point{96, 530}); // Make
	// The warning's file compiles; the error's does not.
	ASSERT_TRUE(WaitUntil(
	    [&] {
		    return Capture({"sh", "-c", "ls \"$1\"/objects.*/warn.o 2>/dev/null", "sh", project})
		               .size() > 0;
	    },
	    30000));
	std::this_thread::sleep_for(std::chrono::seconds(2));
	Shot("build_messages_links.png");

	// First the warning, at the variable's name; then the error.
	Key("alt+period");
	Pause();
	MarkAndSave("W");
	EXPECT_TRUE(WaitUntil([&] {
		return ReadFile(project + "/warn.cpp").find("int Wunused") != std::string::npos;
	})) << ReadFile(project + "/warn.cpp");
	Key("alt+period");
	Pause();
	MarkAndSave("E");
	EXPECT_TRUE(WaitUntil([&] {
		return ReadFile(project + "/fail.cpp").find("return Emissing") != std::string::npos;
	})) << ReadFile(project + "/fail.cpp");
	Shot("build_messages_error_opened.png");

	// Back to the warning.
	Key("alt+shift+period");
	Pause();
	MarkAndSave("B");
	EXPECT_TRUE(WaitUntil([&] {
		return ReadFile(project + "/warn.cpp").find("\tint BWunused") != std::string::npos;
	})) << ReadFile(project + "/warn.cpp");
}

} // namespace
