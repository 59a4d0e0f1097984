/*
 * Exercises BFile, BDirectory, BEntry, BNode and create_directory against real files in the test
 * folder fRoot. The tests put files in place with MakeFile or MakeFolder, act through the kit
 * classes, and compare both the returned status and what is then on disk. ReadFile and Exists take
 * a path, so the result is judged apart from the object under test.
 */
#include <Directory.h>
#include <Entry.h>
#include <File.h>
#include <Path.h>

#include "StorageTestSupport.h"

#include <string.h>

class FileTest : public TempFolderTest {};

// One open attempt and its expected outcome. After a failed open both readable and writable are
// expected to be false, whatever the mode asked for.
struct OpenCase {
	const char* name;
	uint32 mode;
	bool existing;
	status_t status;
	bool readable;
	bool writable;
	const char* contentAfter; // NULL: no file afterwards
};

TEST_F(FileTest, OpenModes)
{
	// Existing files start with the text "old", so a contentAfter of "old" means the open left the
	// data alone, while "" means the file was emptied or newly made.
	const OpenCase cases[] = {
	    {"read only", B_READ_ONLY, true, B_OK, true, false, "old"},
	    {"read only, missing", B_READ_ONLY, false, B_ENTRY_NOT_FOUND, false, false, NULL},
	    {"write only", B_WRITE_ONLY, true, B_OK, false, true, "old"},
	    {"read write", B_READ_WRITE, true, B_OK, true, true, "old"},
	    {"create", B_READ_WRITE | B_CREATE_FILE, false, B_OK, true, true, ""},
	    {"create keeps", B_READ_WRITE | B_CREATE_FILE, true, B_OK, true, true, "old"},
	    {"erase", B_WRITE_ONLY | B_ERASE_FILE, true, B_OK, false, true, ""},
	    {"fail if exists", B_READ_WRITE | B_CREATE_FILE | B_FAIL_IF_EXISTS, true, B_FILE_EXISTS,
	     false, false, "old"},
	    {"fail if exists, new", B_READ_WRITE | B_CREATE_FILE | B_FAIL_IF_EXISTS, false, B_OK, true,
	     true, ""},
	};
	int i = 0;
	for (const OpenCase& c : cases) {
		// Each row has its own file, f0, f1 and so on; otherwise a file made by one row would
		// exist for a later row that needs it missing.
		std::string name = "f" + std::to_string(i++);
		if (c.existing)
			MakeFile(name, "old");
		BFile file(Path(name).c_str(), c.mode);
		EXPECT_EQ(file.InitCheck(), c.status) << c.name;
		EXPECT_EQ(file.IsReadable(), c.readable) << c.name;
		EXPECT_EQ(file.IsWritable(), c.writable) << c.name;
		// NULL and "" must be told apart: after a refused open without B_CREATE_FILE no file may
		// appear, while an empty file has to exist.
		if (c.contentAfter == NULL)
			EXPECT_FALSE(Exists(Path(name))) << c.name;
		else
			EXPECT_EQ(ReadFile(Path(name)), c.contentAfter) << c.name;
	}
}

TEST_F(FileTest, ReadingAWriteOnlyFileAndWritingAReadOnlyFileFail)
{
	MakeFile("f", "abc");
	char buffer[4];
	BFile writeOnly(Path("f").c_str(), B_WRITE_ONLY);
	EXPECT_LT(writeOnly.Read(buffer, sizeof(buffer)), 0);
	EXPECT_LT(writeOnly.ReadAt(0, buffer, sizeof(buffer)), 0);
	BFile readOnly(Path("f").c_str(), B_READ_ONLY);
	EXPECT_LT(readOnly.Write("x", 1), 0);
	EXPECT_NE(readOnly.SetSize(0), B_OK);
	// Both the refused write and the refused SetSize(0) must leave the three bytes in place.
	EXPECT_EQ(ReadFile(Path("f")), "abc");
}

TEST_F(FileTest, ReadWriteSeekAndSize)
{
	BFile file(Path("f").c_str(), B_READ_WRITE | B_CREATE_FILE);
	ASSERT_EQ(file.InitCheck(), B_OK);
	EXPECT_EQ(file.Write("hello world", 11), 11);
	EXPECT_EQ(file.Position(), 11);
	// The write left the position at 11; offset 6 is the "w" of "world".
	EXPECT_EQ(file.Seek(6, SEEK_SET), 6);
	char buffer[16] = {};
	EXPECT_EQ(file.Read(buffer, 5), 5);
	EXPECT_STREQ(buffer, "world");
	// WriteAt and ReadAt bring their own offset. The text is now "Jello world", still 11 bytes
	// long.
	EXPECT_EQ(file.WriteAt(0, "J", 1), 1);
	EXPECT_EQ(file.ReadAt(0, buffer, 5), 5);
	EXPECT_EQ(std::string(buffer, 5), "Jello");
	// 11 - 5 = 6, so this also shows that WriteAt did not lengthen the file.
	EXPECT_EQ(file.Seek(-5, SEEK_END), 6);
	EXPECT_EQ(file.SetSize(5), B_OK);
	off_t size = 0;
	EXPECT_EQ(file.GetSize(&size), B_OK);
	EXPECT_EQ(size, 5);
	EXPECT_EQ(ReadFile(Path("f")), "Jello");
	// The last seek went to 6, beyond the new end at 5. That is end of file, 0 bytes, not an
	// error.
	EXPECT_EQ(file.Read(buffer, 5), 0);
}

TEST_F(FileTest, OpenAtEndAppends)
{
	MakeFile("log", "one\n");
	BFile file(Path("log").c_str(), B_WRITE_ONLY | B_OPEN_AT_END);
	ASSERT_EQ(file.InitCheck(), B_OK);
	// There is no Seek before the write: the open mode alone must put the text behind the first
	// line.
	EXPECT_EQ(file.Write("two\n", 4), 4);
	EXPECT_EQ(ReadFile(Path("log")), "one\ntwo\n");
}

TEST_F(FileTest, FolderIsNotAFile)
{
	MakeFolder("d");
	BFile file(Path("d").c_str(), B_READ_ONLY);
	// A plain POSIX open accepts a folder for reading, so BFile has to refuse it by itself.
	EXPECT_EQ(file.InitCheck(), B_IS_A_DIRECTORY);
	BDirectory dir;
	EXPECT_EQ(dir.SetTo(Path("missing").c_str()), B_ENTRY_NOT_FOUND);
	MakeFile("plain");
	EXPECT_EQ(dir.SetTo(Path("plain").c_str()), B_NOT_A_DIRECTORY);
}

TEST_F(FileTest, CreateFileAndFolderInAFolder)
{
	BDirectory dir(fRoot.c_str());
	BFile file;
	ASSERT_EQ(dir.CreateFile("new.cpp", &file, true), B_OK);
	EXPECT_TRUE(file.IsWritable());
	EXPECT_EQ(file.Write("x", 1), 1);
	// The last argument makes an existing file an error. With true the "x" must survive; with
	// false, below, the same call empties the file.
	EXPECT_EQ(dir.CreateFile("new.cpp", &file, true), B_FILE_EXISTS);
	EXPECT_EQ(ReadFile(Path("new.cpp")), "x");
	EXPECT_EQ(dir.CreateFile("new.cpp", NULL, false), B_OK);
	EXPECT_EQ(ReadFile(Path("new.cpp")), "");

	BDirectory sub;
	ASSERT_EQ(dir.CreateDirectory("sub", &sub), B_OK);
	EXPECT_EQ(dir.CreateDirectory("sub", NULL), B_FILE_EXISTS);
	// The file is created through sub, which CreateDirectory has set, so it must land in sub/ and
	// not in dir.
	ASSERT_EQ(sub.CreateFile("inner", NULL), B_OK);
	EXPECT_TRUE(Exists(Path("sub/inner")));

	EXPECT_TRUE(dir.Contains("new.cpp", B_FILE_NODE));
	EXPECT_FALSE(dir.Contains("new.cpp", B_DIRECTORY_NODE));
	EXPECT_TRUE(dir.Contains("sub", B_DIRECTORY_NODE));
	EXPECT_TRUE(dir.Contains("sub/inner"));
	EXPECT_FALSE(dir.Contains("none"));
	// The root folder lies above dir, so it is not contained in it.
	BEntry outside("/");
	EXPECT_FALSE(dir.Contains(&outside));
	BEntry inside(Path("sub/inner").c_str());
	EXPECT_TRUE(dir.Contains(&inside));

	BEntry found;
	EXPECT_EQ(dir.FindEntry("sub/inner", &found), B_OK);
	EXPECT_EQ(dir.FindEntry("none", &found), B_ENTRY_NOT_FOUND);
}

TEST_F(FileTest, CreateDirectoryMakesParents)
{
	ASSERT_EQ(create_directory(Path("a/b/c").c_str(), 0755), B_OK);
	BEntry entry(Path("a/b/c").c_str());
	EXPECT_TRUE(entry.IsDirectory());
	// An existing folder counts as success here, unlike BDirectory::CreateDirectory, which reports
	// B_FILE_EXISTS.
	EXPECT_EQ(create_directory(Path("a/b/c").c_str(), 0755), B_OK);
	MakeFile("a/file");
	// The parent a/file is a plain file, so no folder can be made below it.
	EXPECT_EQ(create_directory(Path("a/file/x").c_str(), 0755), B_NOT_A_DIRECTORY);
}

TEST_F(FileTest, StatQueries)
{
	MakeFile("f", "12345");
	BEntry entry(Path("f").c_str());
	off_t size;
	ASSERT_EQ(entry.GetSize(&size), B_OK);
	EXPECT_EQ(size, 5);
	time_t mtime;
	ASSERT_EQ(entry.GetModificationTime(&mtime), B_OK);
	struct stat st;
	stat(Path("f").c_str(), &st);
	EXPECT_EQ(mtime, st.st_mtime);
	node_ref a, b;
	BNode node(&entry);
	ASSERT_EQ(entry.GetNodeRef(&a), B_OK);
	ASSERT_EQ(node.GetNodeRef(&b), B_OK);
	// One reference comes from the path entry, the other from the opened node; both must name the
	// same inode that stat reports.
	EXPECT_EQ(a, b);
	EXPECT_EQ(b.node, st.st_ino);
}
