// Symbolic links: made in a folder, read as links, their targets' paths.
#include <Directory.h>
#include <Entry.h>
#include <File.h>
#include <Path.h>
#include <SymLink.h>

#include "StorageTestSupport.h"

#include <string.h>

namespace {

// Each test starts with a folder "docs" that holds notes.txt; folder is open on it and serves as
// the base for making and resolving links.
class SymLinkTest : public TempFolderTest {
protected:
	void SetUp() override
	{
		// The base class goes first, since the calls below create their files in its folder.
		TempFolderTest::SetUp();
		MakeFolder("docs");
		MakeFile("docs/notes.txt", "notes\n");
		folder.SetTo(Path("docs").c_str());
		ASSERT_EQ(folder.InitCheck(), B_OK);
	}

	BDirectory folder;
};

TEST_F(SymLinkTest, RelativeAndAbsoluteLinksReadAsWritten)
{
	BSymLink relative;
	ASSERT_EQ(folder.CreateSymLink("near", "notes.txt", &relative), B_OK);
	ASSERT_EQ(relative.InitCheck(), B_OK);
	char buffer[B_PATH_NAME_LENGTH];
	// The length of "notes.txt", without the terminating zero.
	EXPECT_EQ(relative.ReadLink(buffer, sizeof(buffer)), 9);
	EXPECT_STREQ(buffer, "notes.txt");
	EXPECT_FALSE(relative.IsAbsolute());
	BPath target;
	EXPECT_EQ(relative.MakeLinkedPath(&folder, &target), (ssize_t)Path("docs/notes.txt").size());
	EXPECT_EQ(std::string(target.Path()), Path("docs/notes.txt"));
	// The base is only joined to the link's text, so it need not exist.
	EXPECT_GT(relative.MakeLinkedPath("/elsewhere", &target), 0);
	EXPECT_STREQ(target.Path(), "/elsewhere/notes.txt");

	ASSERT_EQ(folder.CreateSymLink("far", Path("docs/notes.txt").c_str(), NULL), B_OK);
	BSymLink absolute(&folder, "far");
	EXPECT_TRUE(absolute.IsAbsolute());
	// An absolute target ignores the base.
	EXPECT_GT(absolute.MakeLinkedPath("/elsewhere", &target), 0);
	EXPECT_EQ(std::string(target.Path()), Path("docs/notes.txt"));

	// A short buffer gets what fits; the answer is the whole length.
	char shortBuffer[4];
	// Three characters and the zero fit into 4 bytes. The result 9 tells the caller that the text
	// was cut.
	EXPECT_EQ(relative.ReadLink(shortBuffer, sizeof(shortBuffer)), 9);
	EXPECT_STREQ(shortBuffer, "not");
}

TEST_F(SymLinkTest, DanglingLinksAndOtherNodes)
{
	ASSERT_EQ(folder.CreateSymLink("gone", "missing.txt", NULL), B_OK);
	BEntry entry(&folder, "gone");
	// The entry stands for the link itself, so a missing target does not matter.
	BSymLink dangling(&entry);
	ASSERT_EQ(dangling.InitCheck(), B_OK);
	char buffer[B_PATH_NAME_LENGTH];
	EXPECT_EQ(dangling.ReadLink(buffer, sizeof(buffer)), 11);
	EXPECT_STREQ(buffer, "missing.txt");

	// The link's own name is taken, even though its target does not exist.
	EXPECT_EQ(folder.CreateSymLink("gone", "other", NULL), B_FILE_EXISTS);
	BSymLink file(Path("docs/notes.txt").c_str());
	EXPECT_EQ(file.ReadLink(buffer, sizeof(buffer)), B_BAD_VALUE);
	EXPECT_FALSE(file.IsAbsolute());
}

} // namespace
