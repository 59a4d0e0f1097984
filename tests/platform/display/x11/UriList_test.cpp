/*
 * Feeds a table of uri-list texts to PathsFromUriList and compares the local paths it gives back,
 * with "box" standing as the machine's own host name.
 */
#include <gtest/gtest.h>

#include "platform/display/x11/UriList.h"

namespace {

using kit::x11::PathsFromUriList;

struct UriCase {
	const char* name;
	const char* list;
	std::vector<std::string> paths;
};

TEST(UriListTest, LocalFilesOnly)
{
	// An empty path list means the entry must be dropped, while a malformed escape such as %zz
	// stays in the path as written.
	const UriCase cases[] = {
	    {"three slashes", "file:///home/me/a.cpp\r\n", {"/home/me/a.cpp"}},
	    {"one slash", "file:/tmp/b.h", {"/tmp/b.h"}},
	    {"localhost and own host", "file://localhost/x\r\nfile://box/y\r\n", {"/x", "/y"}},
	    {"other host", "file://elsewhere/z\r\n", {}},
	    {"escapes", "file:///my%20folder/%C3%A4.txt", {"/my folder/\xc3\xa4.txt"}},
	    {"bad escape kept", "file:///100%zz", {"/100%zz"}},
	    {"escape cut short", "file:///a%2", {"/a%2"}},
	    {"escaped NUL refused", "file:///a%00b\n", {}},
	    {"comments and other schemes", "# comment\nhttp://x/y\nfile:///ok\n", {"/ok"}},
	    {"no path", "file://host\n", {}},
	    {"relative", "file:relative\n", {}},
	    {"blank lines", "\r\n\r\nfile:///p\r\n\r\n", {"/p"}},
	    {"empty", "", {}},
	};
	// The row's name is printed on failure, since one loop runs the table.
	for (const UriCase& c : cases)
		EXPECT_EQ(c.paths, PathsFromUriList(c.list, "box")) << c.name;
}

} // namespace
