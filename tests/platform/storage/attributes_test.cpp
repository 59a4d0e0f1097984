/*
 * These tests cover attributes on files and the file types built on them. Values are written and
 * read through BNode, and in places checked with the system's xattr calls, so that what other
 * programs would see is tested too. BNodeInfo returns a stored type if there is one and otherwise
 * works it out from the file's kind, bytes and name, which the table of sample files exercises.
 * The tests also cover nodes that can't keep attributes, special files that must not block on
 * opening, and links whose target must stay untouched.
 */
#include <Entry.h>
#include <File.h>
#include <MimeType.h>
#include <Node.h>
#include <NodeInfo.h>
#include <TypeConstants.h>

#include "StorageTestSupport.h"

#include <chrono>
#include <future>
#include <set>
#include <string.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/xattr.h>

// For tests that need a file system with user attributes. Skipping in SetUp keeps the test body
// from running, so elsewhere these tests are skipped rather than failed.
class AttributeTest : public TempFolderTest {
protected:
	void SetUp() override
	{
		TempFolderTest::SetUp();
		MakeFile("probe");
		if (setxattr(Path("probe").c_str(), "user.probe", "1", 1, 0) != 0)
			GTEST_SKIP() << "the temporary folder's file system keeps no user attributes";
	}
};

TEST_F(AttributeTest, TypedValuesRoundTrip)
{
	MakeFile("f");
	BNode node(Path("f").c_str());
	ASSERT_EQ(node.InitCheck(), B_OK);
	int32 number = 0x12345678;
	EXPECT_EQ(node.WriteAttr("count", B_INT32_TYPE, 0, &number, sizeof(number)), 4);
	EXPECT_EQ(node.WriteAttr("label", B_STRING_TYPE, 0, "hello", 6), 6);
	// An empty value is still an attribute: the write returns 0 bytes, and GetAttrInfo below finds
	// it with size 0.
	EXPECT_EQ(node.WriteAttr("empty", B_RAW_TYPE, 0, NULL, 0), 0);

	int32 back = 0;
	EXPECT_EQ(node.ReadAttr("count", B_INT32_TYPE, 0, &back, sizeof(back)), 4);
	EXPECT_EQ(back, number);
	attr_info info;
	ASSERT_EQ(node.GetAttrInfo("count", &info), B_OK);
	EXPECT_EQ(info.type, (uint32)B_INT32_TYPE);
	EXPECT_EQ(info.size, 4);
	ASSERT_EQ(node.GetAttrInfo("label", &info), B_OK);
	EXPECT_EQ(info.type, (uint32)B_STRING_TYPE);
	EXPECT_EQ(info.size, 6);
	char text[16];
	// The stored value is six bytes, "hello" and its terminator. From offset 2 that leaves "llo"
	// and the terminator, so 4 bytes come back and text is a proper string.
	EXPECT_EQ(node.ReadAttr("label", B_STRING_TYPE, 2, text, sizeof(text)), 4);
	EXPECT_STREQ(text, "llo");
	ASSERT_EQ(node.GetAttrInfo("empty", &info), B_OK);
	EXPECT_EQ(info.size, 0);

	// Seen by another object on the same file.
	BNode other(Path("f").c_str());
	EXPECT_EQ(other.ReadAttr("count", B_INT32_TYPE, 0, &back, sizeof(back)), 4);
}

TEST_F(AttributeTest, WritingAtAnOffsetPatchesTheValue)
{
	MakeFile("f");
	BNode node(Path("f").c_str());
	ASSERT_EQ(node.WriteAttr("a", B_RAW_TYPE, 0, "abcdef", 6), 6);
	// A write past the start keeps the bytes around it: "abcdef" with "XY" at offset 2 becomes
	// "abXYef", still 6 bytes long.
	ASSERT_EQ(node.WriteAttr("a", B_RAW_TYPE, 2, "XY", 2), 2);
	char buffer[16] = {};
	EXPECT_EQ(node.ReadAttr("a", B_RAW_TYPE, 0, buffer, sizeof(buffer)), 6);
	EXPECT_STREQ(buffer, "abXYef");
	// A write at offset 0 replaces the whole value instead of patching it, so one byte remains,
	// not "zbXYef".
	ASSERT_EQ(node.WriteAttr("a", B_RAW_TYPE, 0, "z", 1), 1);
	EXPECT_EQ(node.ReadAttr("a", B_RAW_TYPE, 0, buffer, sizeof(buffer)), 1);
}

TEST_F(AttributeTest, NamesAreListedAndRemoved)
{
	MakeFile("f");
	BNode node(Path("f").c_str());
	node.WriteAttr("one", B_RAW_TYPE, 0, "1", 1);
	node.WriteAttr("two", B_RAW_TYPE, 0, "2", 1);
	BNodeInfo(&node).SetType("text/plain");
	std::set<std::string> names;
	char name[B_ATTR_NAME_LENGTH];
	while (node.GetNextAttrName(name) == B_OK)
		names.insert(name);
	// Compared as a set, since file systems promise no order for attribute names. The type set
	// through BNodeInfo is listed under its BEOS:TYPE name.
	EXPECT_EQ(names, (std::set<std::string>{"one", "two", "BEOS:TYPE"}));

	EXPECT_EQ(node.RemoveAttr("one"), B_OK);
	EXPECT_EQ(node.RemoveAttr("one"), B_ENTRY_NOT_FOUND);
	char buffer[4];
	EXPECT_EQ(node.ReadAttr("one", B_RAW_TYPE, 0, buffer, sizeof(buffer)), B_ENTRY_NOT_FOUND);
	// Renaming carries the value along: the new name reads one byte and the old one is gone.
	ASSERT_EQ(node.RenameAttr("two", "three"), B_OK);
	EXPECT_EQ(node.ReadAttr("three", B_RAW_TYPE, 0, buffer, sizeof(buffer)), 1);
	attr_info info;
	EXPECT_EQ(node.GetAttrInfo("two", &info), B_ENTRY_NOT_FOUND);

	// The first walk ended at the last name, so without a rewind this one would find nothing.
	node.RewindAttrs();
	names.clear();
	while (node.GetNextAttrName(name) == B_OK)
		names.insert(name);
	EXPECT_EQ(names, (std::set<std::string>{"three", "BEOS:TYPE"}));
}

TEST_F(AttributeTest, TypeIsTheDesktopsMimeTypeAttribute)
{
	MakeFile("f.cpp", "int x;");
	BNode node(Path("f.cpp").c_str());
	BNodeInfo info(&node);
	char type[B_MIME_TYPE_LENGTH];
	// No type is stored yet, so this one is derived from the file itself.
	ASSERT_EQ(info.GetType(type), B_OK);
	EXPECT_STREQ(type, "text/x-source-code");

	ASSERT_EQ(info.SetType("application/x-vnd.test"), B_OK);
	char raw[64] = {};
	ssize_t length = getxattr(Path("f.cpp").c_str(), "user.mime_type", raw, sizeof(raw));
	// The raw attribute is stored without a terminator, so the string is built from the returned
	// length; a failed read gives an empty string and a plain mismatch.
	EXPECT_EQ(std::string(raw, length > 0 ? length : 0), "application/x-vnd.test");
	ASSERT_EQ(info.GetType(type), B_OK);
	EXPECT_STREQ(type, "application/x-vnd.test");
	EXPECT_EQ(info.SetType("not a type"), B_BAD_VALUE);

	// A type set by another program.
	setxattr(Path("f.cpp").c_str(), "user.mime_type", "text/x-csrc", 11, 0);
	// The value set above is 11 bytes without a terminator, and GetType has to add one. It also
	// shows that the stored type isn't remembered from the earlier call.
	ASSERT_EQ(info.GetType(type), B_OK);
	EXPECT_STREQ(type, "text/x-csrc");

	// NULL removes the stored type, after which the type derived from the file shows again.
	ASSERT_EQ(info.SetType(NULL), B_OK);
	ASSERT_EQ(info.GetType(type), B_OK);
	EXPECT_STREQ(type, "text/x-source-code");
}

TEST(AttributeFailure, RefusingFileSystemFailsCleanly)
{
	// A file in /proc opens normally but can't hold user attributes, so a valid node meets
	// failures in the calls that follow.
	BNode node("/proc/self/comm");
	ASSERT_EQ(node.InitCheck(), B_OK);
	EXPECT_LT(node.WriteAttr("x", B_RAW_TYPE, 0, "1", 1), 0);
	char buffer[4];
	EXPECT_LT(node.ReadAttr("x", B_RAW_TYPE, 0, buffer, sizeof(buffer)), 0);
	attr_info info;
	EXPECT_NE(node.GetAttrInfo("x", &info), B_OK);
	char name[B_ATTR_NAME_LENGTH];
	EXPECT_NE(node.GetNextAttrName(name), B_OK);
	EXPECT_NE(BNodeInfo(&node).SetType("text/plain"), B_OK);
}

TEST(AttributeFailure, UninitialisedNodeFails)
{
	BNode node;
	char buffer[4];
	EXPECT_EQ(node.WriteAttr("x", B_RAW_TYPE, 0, "1", 1), B_NO_INIT);
	EXPECT_EQ(node.ReadAttr("x", B_RAW_TYPE, 0, buffer, 4), B_NO_INIT);
	// A failed open keeps its own reason in InitCheck, unlike a node that was never set. A
	// BNodeInfo built on it must not report success.
	BNode missing("/nonexistent-vorn-path/x");
	EXPECT_EQ(missing.InitCheck(), B_ENTRY_NOT_FOUND);
	BNodeInfo info(&missing);
	EXPECT_NE(info.InitCheck(), B_OK);
}

class FileTypeTest : public TempFolderTest {};

// One sample file: the name and bytes it is created with and the type expected from them.
struct SniffCase {
	const char* name;
	std::string content;
	const char* type; // NULL: no type
};

TEST_F(FileTypeTest, UntypedFilesGetTheTypeTheirNameAndBytesShow)
{
	// The literal is split after \x7f because the E of ELF is a hex digit and would become part of
	// the escape. The explicit lengths keep the zero bytes, at which a string made from a bare
	// literal would end.
	const std::string elfExec = std::string("\x7f"
	                                        "ELF\x02\x01\x01\0\0\0\0\0\0\0\0\0",
	                                        16) +
	                            std::string("\x02\0", 2);
	const std::string elfPie = std::string("\x7f"
	                                       "ELF\x02\x01\x01\0\0\0\0\0\0\0\0\0",
	                                       16) +
	                           std::string("\x03\0", 2);
	// Only the last two bytes differ between the three samples: 2 and 3 are expected to give an
	// executable, 1 an object file.
	const std::string elfObject = std::string("\x7f"
	                                          "ELF\x02\x01\x01\0\0\0\0\0\0\0\0\0",
	                                          16) +
	                              std::string("\x01\0", 2);
	// Bytes win over the name where they are distinctive: odd.cpp with executable contents is an
	// executable. An empty file is typed by its name alone, as with old.c, and one with neither
	// clue has no type.
	const SniffCase cases[] = {
	    {"main.cpp", "int main() {}\n", "text/x-source-code"},
	    {"view.h", "#pragma once\n", "text/x-source-code"},
	    {"old.c", "", "text/x-source-code"},
	    {"x.cc", "", "text/x-source-code"},
	    {"x.hpp", "", "text/x-source-code"},
	    {"makefile", "all:\n", "text/x-makefile"},
	    {"Makefile", "", "text/x-makefile"},
	    {"program", elfExec, "application/x-vnd.Be-elfexecutable"},
	    {"pie", elfPie, "application/x-vnd.Be-elfexecutable"},
	    {"main.o", elfObject, "application/x-object"},
	    {"odd.cpp", elfExec, "application/x-vnd.Be-elfexecutable"},
	    {"archive", std::string("PK\x03\x04\x14\0", 6), "application/zip"},
	    {"picture", std::string("\x89PNG\r\n\x1a\n\0\0", 10), "image/png"},
	    {"icon", "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\"/>",
	     "image/svg+xml"},
	    {"bare", "  <svg width=\"16\"></svg>", "image/svg+xml"},
	    {"icon.svg", "", "image/svg+xml"},
	    {"README", "Just some words.\nÄnd UTF-8.\n", "text/plain"},
	    {"data.bin", std::string("\x01\x02\0\xff\xfe", 5), NULL},
	    {"empty", "", NULL},
	};
	for (const SniffCase& c : cases) {
		MakeFile(c.name, c.content);
		BNode node(Path(c.name).c_str());
		BNodeInfo info(&node);
		char type[B_MIME_TYPE_LENGTH];
		status_t status = info.GetType(type);
		if (c.type == NULL) {
			EXPECT_EQ(status, B_ENTRY_NOT_FOUND) << c.name << " got " << type;
			continue;
		}
		ASSERT_EQ(status, B_OK) << c.name;
		EXPECT_STREQ(type, c.type) << c.name;
	}
}

TEST_F(FileTypeTest, FoldersAndLinksToThem)
{
	MakeFolder("d");
	// The target is relative to the link's own folder. Asking the link for its type must give that
	// of the folder it leads to.
	ASSERT_EQ(symlink("d", Path("l").c_str()), 0);
	for (const char* name : {"d", "l"}) {
		BNode node(Path(name).c_str());
		char type[B_MIME_TYPE_LENGTH];
		ASSERT_EQ(BNodeInfo(&node).GetType(type), B_OK) << name;
		EXPECT_STREQ(type, "application/x-vnd.Be-directory");
	}
}

TEST_F(FileTypeTest, PipesAndSocketsOpenWithoutWaiting)
{
	// A folder listing opens every entry as a node; a named pipe must not
	// wait there for a writer, nor a socket fail.
	ASSERT_EQ(mkfifo(Path("pipe").c_str(), 0600), 0);
	int unixSocket = socket(AF_UNIX, SOCK_STREAM, 0);
	ASSERT_GE(unixSocket, 0);
	sockaddr_un address = {};
	address.sun_family = AF_UNIX;
	std::string socketPath = Path("socket");
	// A socket address has a short fixed path field, so a long temporary folder fails here instead
	// of overrunning it in strcpy.
	ASSERT_LT(socketPath.size(), sizeof(address.sun_path));
	strcpy(address.sun_path, socketPath.c_str());
	// Binding is what creates the socket's entry in the folder; nothing needs to listen on it.
	ASSERT_EQ(bind(unixSocket, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);

	for (const char* name : {"pipe", "socket"}) {
		std::string path = Path(name);
		// Runs on another thread so that a blocked open can be noticed. The path is captured by
		// value, and only plain results leave the lambda.
		auto opened = std::async(std::launch::async, [path] {
			BNode node(path.c_str());
			char type[B_MIME_TYPE_LENGTH];
			status_t typeStatus = BNodeInfo(&node).GetType(type);
			struct stat st;
			return std::make_pair(node.InitCheck() == B_OK && node.GetStat(&st) == B_OK,
			                      typeStatus);
		});
		// The future of std::async waits in its destructor, so leaving the test with the open
		// still stuck would hang it. Opening the pipe for writing releases the reader first.
		if (opened.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
			// Let the stuck open go on, so the test ends.
			int writer = open(path.c_str(), O_WRONLY);
			if (writer >= 0)
				close(writer);
			FAIL() << name << ": opening the node waits";
		}
		std::pair<bool, status_t> result = opened.get();
		EXPECT_TRUE(result.first) << name;
		EXPECT_EQ(result.second, B_ENTRY_NOT_FOUND) << name;
	}
	close(unixSocket);
}

TEST(MimeTypeTest, ValidityAndGuesses)
{
	EXPECT_TRUE(BMimeType::IsValid("text/plain"));
	// A supertype alone is valid, but a slash needs text on both sides, and there may be only one.
	EXPECT_TRUE(BMimeType::IsValid("text"));
	EXPECT_FALSE(BMimeType::IsValid("text/"));
	EXPECT_FALSE(BMimeType::IsValid("/plain"));
	EXPECT_FALSE(BMimeType::IsValid("a/b/c"));
	EXPECT_FALSE(BMimeType::IsValid("te xt/plain"));
	EXPECT_FALSE(BMimeType::IsValid(""));

	BMimeType type("application/x-vnd.Be-elfexecutable");
	BMimeType super;
	ASSERT_EQ(type.GetSupertype(&super), B_OK);
	EXPECT_STREQ(super.Type(), "application");
	EXPECT_TRUE(super.IsSupertypeOnly());

	BMimeType guess;
	// The test creates no such file: this overload judges the name, while the one below judges 8
	// bytes of content.
	ASSERT_EQ(BMimeType::GuessMimeType("dir/Window.cpp", &guess), B_OK);
	EXPECT_STREQ(guess.Type(), "text/x-source-code");
	EXPECT_EQ(BMimeType::GuessMimeType("noextension", &guess), B_ENTRY_NOT_FOUND);
	ASSERT_EQ(BMimeType::GuessMimeType("\x89PNG\r\n\x1a\n", 8, &guess), B_OK);
	EXPECT_STREQ(guess.Type(), "image/png");
}

TEST_F(AttributeTest, ANodeOnALinkNeverWritesToTheTarget)
{
	MakeFile("target", "data");
	ASSERT_EQ(symlink("target", Path("link").c_str()), 0);
	BNode node(Path("link").c_str());
	ASSERT_EQ(node.InitCheck(), B_OK);
	struct stat st;
	ASSERT_EQ(node.GetStat(&st), B_OK);
	EXPECT_TRUE(S_ISLNK(st.st_mode));
	// Linux keeps no user attributes on links: the write fails cleanly.
	ssize_t written = node.WriteAttr("note", B_STRING_TYPE, 0, "on link", 8);
	char value[16] = {};
	// getxattr follows the link and lgetxattr does not, so the first checks the target and the
	// second the link itself.
	EXPECT_LT(getxattr(Path("target").c_str(), "user.note", value, sizeof(value)), 0);
	if (written == 8)
		EXPECT_GT(lgetxattr(Path("link").c_str(), "user.note", value, sizeof(value)), 0);
	else
		EXPECT_LT(written, 0);
	// A file opened through the link is the target's.
	BFile file(Path("link").c_str(), B_READ_WRITE);
	// Unlike BNode, BFile opens what the link leads to, so this write must show up on the target.
	ASSERT_EQ(file.WriteAttr("note", B_STRING_TYPE, 0, "on file", 8), 8);
	EXPECT_GT(getxattr(Path("target").c_str(), "user.note", value, sizeof(value)), 0);
}
