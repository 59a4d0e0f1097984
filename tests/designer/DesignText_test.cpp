// Literals, element names, the window rectangle line and whole-file writes.
#include "designer/DesignText.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

TEST(DesignTextTest, LiteralsAreEscaped)
{
	struct Case {
		const char* text;
		const char* literal;
	};
	// Quotes and backslashes get a backslash, and control characters a three-digit octal escape:
	// tab is 9, so \011. C++ reads at most three octal digits, so a digit following in the text
	// cannot join the escape. UTF-8 bytes pass unchanged.
	const Case cases[] = {
	    {"Button", "Button"},
	    {"say \"hi\"", "say \\\"hi\\\""},
	    {"C:\\dir\\", "C:\\\\dir\\\\"},
	    {"tab\there", "tab\\011here"},
	    {"line\n", "line\\012"},
	    {"caf\xc3\xa9", "caf\xc3\xa9"},
	    {"", ""},
	};
	for (const Case& c : cases)
		EXPECT_STREQ(EscapeLiteral(c.text).String(), c.literal) << c.text;
}

TEST(DesignTextTest, NamesMustBeIdentifiersAndNoKeywords)
{
	// Keywords are matched whole and by case, so classic, Rect and names are allowed.
	const char* const good[] = {"btnButton1", "_x", "A", "classic", "x_9", "Rect", "names"};
	for (const char* name : good)
		EXPECT_EQ(NameProblem(name), nullptr) << name;
	// Besides keywords, including the operator word and, this refuses rect and name, which are
	// parameters of the generated constructor and would clash with a member.
	const char* const bad[] = {"",    "1st",   "a b", "a-b",  "a.b",  "class",
	                           "new", "while", "and", "rect", "name", "\xc3\xa9t\xc3\xa9",
	                           "x;"};
	for (const char* name : bad)
		EXPECT_NE(NameProblem(name), nullptr) << name;
	EXPECT_NE(NameProblem(nullptr), nullptr);
}

TEST(DesignTextTest, TheWindowRectangleLineIsReplacedAsALine)
{
	struct Case {
		const char* before;
		int32 width, height;
		const char* after; // NULL: no such line
	};
	// The line must match apart from its indentation and line ending, which are both kept. A
	// trailing comment or other coordinates mean no match. The two numbers replace the right and
	// bottom edges, while the left and top stay 100.
	const Case cases[] = {
	    {"a\n\tBRect rect(100,100,300,200);\n\tnext();\n", 570, 680,
	     "a\n\tBRect rect(100,100,570,680);\n\tnext();\n"},
	    {"a\n\tBRect rect(100,100,300,200);\n\tnext();\n", 1100, 680,
	     "a\n\tBRect rect(100,100,1100,680);\n\tnext();\n"},
	    {"a\n\tBRect rect(100,100,300,200);\n\tnext();\n", 101, 101,
	     "a\n\tBRect rect(100,100,101,101);\n\tnext();\n"},
	    {"BRect rect(100,100,300,200);", 570, 680, "BRect rect(100,100,570,680);"},
	    {"x\r\n  BRect rect(100,100,300,200);\r\ny\r\n", 570, 680,
	     "x\r\n  BRect rect(100,100,570,680);\r\ny\r\n"},
	    {"\tBRect rect(100,100,300,200); // frame\n", 570, 680, nullptr},
	    {"\tBRect rect(100,100,400,300);\n", 570, 680, nullptr},
	    {"", 570, 680, nullptr},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.before);
		BString text(c.before);
		bool replaced = ReplaceWindowRect(text, c.width, c.height);
		EXPECT_EQ(replaced, c.after != nullptr);
		// When no line matches, the text must come back unchanged.
		EXPECT_STREQ(text.String(), c.after != nullptr ? c.after : c.before);
	}
}

class FileTest : public ::testing::Test {
protected:
	void SetUp() override
	{
		// mkdtemp writes the chosen name over the X characters, so this has to be a writable
		// array.
		char pattern[] = "/tmp/vorn-designtext-XXXXXX";
		ASSERT_NE(mkdtemp(pattern), nullptr);
		folder = pattern;
	}

	void TearDown() override { system(("rm -rf -- '" + folder + "'").c_str()); }

	std::string folder;
};

TEST_F(FileTest, ReplacingKeepsTheModeAndLeavesNoTemporary)
{
	std::string path = folder + "/view.cpp";
	BString text("old\n");
	ASSERT_EQ(ReplaceWholeFile(path.c_str(), text), B_OK);
	// A mode set by hand, so the second write has to carry it over from the existing file.
	chmod(path.c_str(), 0640);
	ASSERT_EQ(ReplaceWholeFile(path.c_str(), BString("new text\n")), B_OK);
	BString read;
	ASSERT_EQ(ReadWholeFile(path.c_str(), read), B_OK);
	EXPECT_STREQ(read.String(), "new text\n");
	struct stat st;
	ASSERT_EQ(stat(path.c_str(), &st), 0);
	EXPECT_EQ(st.st_mode & 0777, 0640u);
	// ls -A also lists hidden names, so a temporary file left behind would raise the count above
	// one.
	EXPECT_EQ(system(("test $(ls -A '" + folder + "' | wc -l) -eq 1").c_str()), 0);
}

TEST_F(FileTest, FailuresAreReported)
{
	BString read;
	EXPECT_NE(ReadWholeFile((folder + "/missing").c_str(), read), B_OK);
	// The parent folder does not exist, so there is nowhere to create the file.
	EXPECT_NE(ReplaceWholeFile((folder + "/no/such/folder").c_str(), BString("x")), B_OK);
	// A folder where the file should be stays a folder.
	std::string dir = folder + "/yourappview.h";
	ASSERT_EQ(mkdir(dir.c_str(), 0755), 0);
	EXPECT_NE(ReplaceWholeFile(dir.c_str(), BString("x")), B_OK);
	struct stat st;
	ASSERT_EQ(stat(dir.c_str(), &st), 0);
	EXPECT_TRUE(S_ISDIR(st.st_mode));
	// The one entry is the folder itself; the failed write must have removed whatever it made
	// beside it.
	EXPECT_EQ(system(("test $(ls -A '" + folder + "' | wc -l) -eq 1").c_str()), 0);
}

} // namespace
