/*
 * Exercises BResources on copies of a real executable and on bare resource files in a temporary
 * folder. A typical test hands a BFile to a BResources, changes records, lets Sync() or the
 * destructor write them, then reopens the file with fresh objects, so that what is checked comes
 * from disk and not from memory. Program copies are also run after a rewrite, to show that they
 * still load. The corruption test instead edits the raw bytes of a valid container through small
 * little-endian helpers and expects the reader to refuse the result.
 */
#include <Entry.h>
#include <File.h>
#include <Resources.h>
#include <TypeConstants.h>

#include "StorageTestSupport.h"
#include "platform/storage/ResourceContainer.h"

#include <algorithm>
#include <dirent.h>
#include <signal.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <vector>

static const type_code kToke = 'TOKE';
static const type_code kSkel = 'SKEL';

// Gives the tests a program to modify, a way to run it, repeatable filler data and a listing of
// the folder.
class ResourcesTest : public TempFolderTest {
protected:
	// A copy of a small real program.
	std::string CopyProgram(const std::string& name)
	{
		std::string content = ReadFile("/bin/true");
		EXPECT_NE(content, "<missing>");
		MakeFile(name, content);
		// 0751 is neither 0755 nor 0644, so a rewrite that made a new file with common default
		// permissions would be caught by the mode check.
		chmod(Path(name).c_str(), 0751);
		return Path(name);
	}

	// Runs the program without arguments and returns its exit code, or -1 if a signal ended it. A
	// file that can no longer be executed gives 127, so it is not mistaken for success.
	static int Run(const std::string& path)
	{
		pid_t child = fork();
		if (child == 0) {
			execl(path.c_str(), path.c_str(), (char*)NULL);
			// _exit() skips the exit handlers and the buffered output that the child inherited
			// from the test process.
			_exit(127);
		}
		int status = 0;
		waitpid(child, &status, 0);
		return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
	}

	// Fills a string from a linear congruential generator: the same size and seed give the same
	// bytes, so large data can be compared later. The state wraps as unsigned arithmetic does, and
	// each byte comes from bits 16 to 23 of it.
	static std::string Bytes(size_t size, unsigned seed)
	{
		std::string data(size, '\0');
		for (size_t i = 0; i < size; i++) {
			seed = seed * 1103515245u + 12345u;
			data[i] = (char)(seed >> 16);
		}
		return data;
	}

	// Names of the entries of the test folder (to see temporary leftovers).
	std::vector<std::string> Entries()
	{
		std::vector<std::string> names;
		DIR* dir = opendir(fRoot.c_str());
		while (dirent* entry = readdir(dir)) {
			// Leaves out "." and ".." by their length. A hidden name of three or more characters
			// is kept, so a leftover such as ".tmp" would be seen.
			if (entry->d_name[0] != '.' || strlen(entry->d_name) > 2)
				names.push_back(entry->d_name);
		}
		closedir(dir);
		// readdir() promises no order; sorting makes two listings comparable.
		std::sort(names.begin(), names.end());
		return names;
	}
};

TEST_F(ResourcesTest, ExecutableKeepsRunningWithResourcesAddedAndRemoved)
{
	std::string program = CopyProgram("prog");
	std::string original = ReadFile(program);
	ASSERT_EQ(Run(program), 0);
	std::string words = "alpha\nbeta\n";
	std::string skeleton = Bytes(200000, 7);
	{
		BFile file(program.c_str(), B_READ_WRITE);
		BResources resources(&file);
		ASSERT_EQ(resources.InitCheck(), B_OK);
		EXPECT_FALSE(resources.HasResource(kToke, 1));
		ASSERT_EQ(resources.AddResource(kToke, 1, words.data(), words.size(), "keywords"), B_OK);
		ASSERT_EQ(resources.AddResource(kSkel, 9, skeleton.data(), skeleton.size(), "skel"), B_OK);
		ASSERT_EQ(resources.Sync(), B_OK);
	}
	EXPECT_EQ(Run(program), 0);
	std::string withResources = ReadFile(program);
	// The program has to stay as an unchanged prefix of the file, with the resources behind it.
	EXPECT_EQ(withResources.compare(0, original.size(), original), 0);
	struct stat st;
	ASSERT_EQ(stat(program.c_str(), &st), 0);
	EXPECT_EQ(st.st_mode & 07777, 0751u);

	{
		BFile file(program.c_str(), B_READ_ONLY);
		BResources resources(&file);
		ASSERT_EQ(resources.InitCheck(), B_OK);
		size_t size = 0;
		const void* data = resources.LoadResource(kSkel, 9, &size);
		ASSERT_NE(data, nullptr);
		EXPECT_EQ(std::string(static_cast<const char*>(data), size), skeleton);
		EXPECT_TRUE(resources.HasResource(kToke, "keywords"));
		data = resources.LoadResource(kToke, "keywords", &size);
		ASSERT_NE(data, nullptr);
		EXPECT_EQ(std::string(static_cast<const char*>(data), size), words);

		// Unlike the pointers from LoadResource(), which are left alone here, this one belongs to
		// the caller and has to be freed.
		void* copy = resources.FindResource(kToke, 1, &size);
		ASSERT_NE(copy, nullptr);
		EXPECT_EQ(size, words.size());
		free(copy);
		char part[5] = {};
		// Reads 4 bytes from offset 6. "alpha\n" takes offsets 0 to 5, so this is "beta"; the
		// fifth byte of part stays zero and ends the string.
		ASSERT_EQ(resources.ReadResource(kToke, 1, part, 6, 4), B_OK);
		EXPECT_STREQ(part, "beta");

		type_code type;
		int32 id;
		const char* name;
		// This form counts over all types in the order of adding, so index 1 is the skeleton. The
		// form that takes a type counts within that type only.
		ASSERT_TRUE(resources.GetResourceInfo(1, &type, &id, &name, &size));
		EXPECT_EQ(type, kSkel);
		EXPECT_EQ(id, 9);
		EXPECT_STREQ(name, "skel");
		ASSERT_TRUE(resources.GetResourceInfo(kToke, 0, &id, &name, &size));
		EXPECT_EQ(id, 1);
		// There is one record of this type and two in total, so index 1 within the type and index
		// 2 overall are the first ones past the end.
		EXPECT_FALSE(resources.GetResourceInfo(kToke, 1, &id, &name, &size));
		EXPECT_FALSE(resources.GetResourceInfo(2, &type, &id, &name, &size));
		// The BFile was opened read-only, so changes are refused at once and not only at Sync().
		EXPECT_EQ(resources.AddResource(kToke, 2, "x", 1), B_NOT_ALLOWED);
	}

	{
		BFile file(program.c_str(), B_READ_WRITE);
		// Declared after file and so destroyed before it: the write made by the destructor still
		// finds the file open.
		BResources resources(&file);
		ASSERT_EQ(resources.RemoveResource(kSkel, 9), B_OK);
		EXPECT_EQ(resources.RemoveResource(kSkel, 9), B_BAD_VALUE);
		// Written when the object goes.
	}
	EXPECT_EQ(Run(program), 0);
	BFile file(program.c_str(), B_READ_ONLY);
	BResources resources(&file);
	EXPECT_FALSE(resources.HasResource(kSkel, 9));
	EXPECT_TRUE(resources.HasResource(kToke, 1));
	// The limit allows 8 + 1984 + 100 = 2092 bytes of growth, so the check fails if the 200000
	// bytes of the removed record are still in the file.
	off_t size;
	file.GetSize(&size);
	// The program, its alignment and one small resource with the block's fixed sections.
	EXPECT_LT((size_t)size, original.size() + 8 + 1984 + 100);
	EXPECT_EQ(Entries(), (std::vector<std::string>{"prog"}));
}

TEST_F(ResourcesTest, ClobberDropsTheResourcesButKeepsTheProgram)
{
	std::string program = CopyProgram("prog");
	std::string original = ReadFile(program);
	{
		BFile file(program.c_str(), B_READ_WRITE);
		BResources resources(&file);
		resources.AddResource(kToke, 1, "a", 1);
	}
	{
		BFile file(program.c_str(), B_READ_WRITE);
		// The second argument makes the object start empty instead of loading the records already
		// in the file. What is written at the end of the block therefore replaces them.
		BResources resources(&file, true);
		ASSERT_EQ(resources.InitCheck(), B_OK);
		EXPECT_FALSE(resources.HasResource(kToke, 1));
		resources.AddResource(kSkel, 2, "b", 1);
	}
	EXPECT_EQ(Run(program), 0);
	BFile file(program.c_str(), B_READ_ONLY);
	BResources resources(&file);
	EXPECT_FALSE(resources.HasResource(kToke, 1));
	EXPECT_TRUE(resources.HasResource(kSkel, 2));
	EXPECT_EQ(ReadFile(program).compare(0, original.size(), original), 0);
}

TEST_F(ResourcesTest, PlainResourceFileAndReplacementOfTheSameTypeAndId)
{
	// The file is new and empty, which InitCheck() has to accept, unlike a file with foreign
	// content.
	BFile file(Path("app.rsrc").c_str(), B_READ_WRITE | B_CREATE_FILE);
	BResources resources(&file);
	ASSERT_EQ(resources.InitCheck(), B_OK);
	ASSERT_EQ(resources.AddResource('MICN', 101, "first", 5, "old"), B_OK);
	ASSERT_EQ(resources.AddResource('ICON', 101, "large", 5, "large"), B_OK);
	// Type and id together are the key: this replaces the first record along with its name, while
	// 'ICON' with the same id is a record of its own.
	ASSERT_EQ(resources.AddResource('MICN', 101, "second!", 7, "new"), B_OK);
	ASSERT_EQ(resources.Sync(), B_OK);

	BFile again(Path("app.rsrc").c_str(), B_READ_ONLY);
	BResources reread(&again);
	ASSERT_EQ(reread.InitCheck(), B_OK);
	type_code type;
	int32 id;
	const char* name;
	size_t size;
	int count = 0;
	// Indexes have no gaps, so counting up until the first false gives the number of records.
	while (reread.GetResourceInfo(count, &type, &id, &name, &size))
		count++;
	EXPECT_EQ(count, 2);
	ASSERT_TRUE(reread.GetResourceInfo('MICN', 101, &name, &size));
	EXPECT_STREQ(name, "new");
	const void* data = reread.LoadResource('MICN', 101, &size);
	EXPECT_EQ(std::string(static_cast<const char*>(data), size), "second!");
	EXPECT_FALSE(reread.HasResource('MICN', "old"));
	// The first record added stays first.
	ASSERT_TRUE(reread.GetResourceInfo(0, &type, &id, &name, &size));
	EXPECT_EQ(type, (type_code)'MICN');
}

TEST_F(ResourcesTest, OpenFilesFollowTheRewrittenFile)
{
	std::string program = CopyProgram("prog");
	BFile file(program.c_str(), B_READ_WRITE);
	BResources resources(&file);
	ASSERT_EQ(resources.AddResource(kToke, 1, "a", 1), B_OK);
	ASSERT_EQ(resources.Sync(), B_OK);

	// The caller's file is the file now at the path, not the replaced one.
	struct stat byPath, byFile;
	ASSERT_EQ(stat(program.c_str(), &byPath), 0);
	ASSERT_EQ(file.GetStat(&byFile), B_OK);
	// Equal inodes show that the BFile was moved to the new file if the write replaced the old
	// one. Otherwise later calls on it would change a file that no longer has a name.
	EXPECT_EQ(byPath.st_ino, byFile.st_ino);
	// Where the file system has no user attributes the write does not return 4 and this check is
	// passed over. Where it works, the attribute has to be visible through the path as well.
	if (file.WriteAttr("kept", B_STRING_TYPE, 0, "yes", 4) == 4) {
		char value[16] = {};
		EXPECT_GT(getxattr(program.c_str(), "user.kept", value, sizeof(value)), 0);
	}
	// A second round through the same objects: it has to build on the file written by the first
	// one, so record 1 must still be there afterwards.
	ASSERT_EQ(resources.AddResource(kToke, 2, "b", 1), B_OK);
	ASSERT_EQ(resources.Sync(), B_OK);
	EXPECT_TRUE(resources.HasResource(kToke, 1));
	size_t size;
	EXPECT_NE(resources.LoadResource(kToke, 1, &size), nullptr);
}

TEST_F(ResourcesTest, AttributesOfTheFileSurviveRewriting)
{
	std::string program = CopyProgram("prog");
	// 34 is the length of the type without its terminating zero, and the same count is expected
	// back after the rewrite.
	if (setxattr(program.c_str(), "user.mime_type", "application/x-vnd.Be-elfexecutable", 34, 0) !=
	    0)
		GTEST_SKIP() << "no user attributes on this file system";
	{
		BFile file(program.c_str(), B_READ_WRITE);
		BResources resources(&file);
		resources.AddResource(kToke, 1, "a", 1);
	}
	char value[64] = {};
	ASSERT_EQ(getxattr(program.c_str(), "user.mime_type", value, sizeof(value)), 34);
}

TEST_F(ResourcesTest, AFailedWriteLeavesTheFileIntact)
{
	std::string program = CopyProgram("prog");
	{
		BFile file(program.c_str(), B_READ_WRITE);
		BResources resources(&file);
		resources.AddResource(kToke, 1, "a", 1);
	}
	std::string before = ReadFile(program);
	std::vector<std::string> entries = Entries();

	// The size limit holds for a whole process and the hard limit cannot normally be raised again,
	// so it is set in a child and the test process keeps its own.
	pid_t child = fork();
	if (child == 0) {
		// Writes beyond this size fail in the child.
		signal(SIGXFSZ, SIG_IGN);
		// The existing file fits with 100 bytes to spare, but the added 100000 bytes do not. With
		// SIGXFSZ ignored, the write that crosses the limit returns an error instead of killing
		// the child.
		struct rlimit limit = {(rlim_t)before.size() + 100, (rlim_t)before.size() + 100};
		setrlimit(RLIMIT_FSIZE, &limit);
		BFile file(program.c_str(), B_READ_WRITE);
		BResources resources(&file);
		std::string big = Bytes(100000, 3);
		resources.AddResource(kSkel, 9, big.data(), big.size());
		// _exit() runs no destructors, so the BResources does not try a second write. Status 1
		// tells the parent that Sync() reported the failure.
		_exit(resources.Sync() == B_OK ? 0 : 1);
	}
	int status = 0;
	waitpid(child, &status, 0);
	ASSERT_TRUE(WIFEXITED(status));
	EXPECT_EQ(WEXITSTATUS(status), 1);
	EXPECT_EQ(ReadFile(program), before);
	// The same listing as before means that the failed attempt left no temporary file behind.
	EXPECT_EQ(Entries(), entries);
	EXPECT_EQ(Run(program), 0);
}

TEST_F(ResourcesTest, MergeAndWriteTo)
{
	{
		BFile file(Path("a.rsrc").c_str(), B_READ_WRITE | B_CREATE_FILE);
		BResources resources(&file);
		resources.AddResource(kToke, 1, "one", 3, "one");
		resources.AddResource(kToke, 2, "two", 3, "two");
	}
	std::string program = CopyProgram("prog");
	{
		BFile file(program.c_str(), B_READ_WRITE);
		BResources resources(&file);
		resources.AddResource(kToke, 2, "old", 3, "old");
		resources.AddResource(kSkel, 9, "skel", 4, "skel");
		BFile from(Path("a.rsrc").c_str(), B_READ_ONLY);
		// Records from the other file win: id 2 changes from "old" to "two", id 1 is added, and
		// the kSkel record, which has no counterpart, stays.
		ASSERT_EQ(resources.MergeFrom(&from), B_OK);
		size_t size;
		const void* two = resources.LoadResource(kToke, 2, &size);
		EXPECT_EQ(std::string(static_cast<const char*>(two), size), "two");

		BFile copy(Path("copy.rsrc").c_str(), B_READ_WRITE | B_CREATE_FILE);
		ASSERT_EQ(resources.WriteTo(&copy), B_OK);
	}
	EXPECT_EQ(Run(program), 0);
	BFile copy(Path("copy.rsrc").c_str(), B_READ_ONLY);
	BResources resources(&copy);
	EXPECT_TRUE(resources.HasResource(kToke, 1));
	EXPECT_TRUE(resources.HasResource(kSkel, 9));
}

TEST_F(ResourcesTest, FilesThatAreNeitherProgramsNorResourceFilesAreRefused)
{
	MakeFile("notes.txt", "just text, no resources here");
	BFile file(Path("notes.txt").c_str(), B_READ_WRITE);
	BResources resources;
	EXPECT_EQ(resources.SetTo(&file), B_BAD_DATA);
	EXPECT_EQ(ReadFile(Path("notes.txt")), "just text, no resources here");
	// Existing content has to be read before anything can be written, so a file open only for
	// writing is refused too.
	BFile writeOnly(Path("notes.txt").c_str(), B_WRITE_ONLY);
	EXPECT_NE(resources.SetTo(&writeOnly), B_OK);
	EXPECT_NE(resources.SetTo(NULL), B_OK);
}

// Corruptions of a valid resource file. Each one must be refused.
struct Corruption {
	// Printed when a check fails, to tell which case it was.
	const char* what;
	// Changes the bytes; fixChecksum recomputes the index checksum after.
	void (*apply)(std::string& bytes);
	// True for damage inside the index. With the checksum made right again, the refusal has to
	// come from the check of the field itself.
	bool fixChecksum;
};

static uint32 get32(const std::string& b, size_t at)
{
	const unsigned char* p = reinterpret_cast<const unsigned char*>(b.data()) + at;
	// Puts the value together byte by byte, low byte first, so neither alignment nor the host's
	// byte order matters. The cast keeps the top byte from being shifted into the sign bit of an
	// int.
	return p[0] | p[1] << 8 | p[2] << 16 | (uint32)p[3] << 24;
}

// The inverse of get32(): 0x01020304 is stored as 04 03 02 01.
static void put32(std::string& b, size_t at, uint32 value)
{
	for (int i = 0; i < 4; i++)
		b[at + i] = (char)(value >> (8 * i));
}

static size_t trailer(const std::string& b)
{
	// The trailer is the last 32 bytes, so the string must be at least that long.
	return b.size() - 32;
}

static size_t first_record(const std::string& b)
{
	// The trailer's first field is the offset of the index, which opens with the first record.
	return get32(b, trailer(b));
}

// Computes the 32-bit FNV-1a hash of the index, whose offset and size are read from the trailer,
// and stores it at trailer + 12. It has to run after the bytes are changed.
static void fix_checksum(std::string& b)
{
	size_t t = trailer(b);
	uint32 offset = get32(b, t), size = get32(b, t + 4);
	uint32 hash = 2166136261u;
	// The second condition stops at the end of the string when the trailer gives a size that is
	// too large.
	for (uint32 i = 0; i < size && offset + i < b.size(); i++) {
		hash ^= (unsigned char)b[offset + i];
		hash *= 16777619u;
	}
	put32(b, t + 12, hash);
}

TEST_F(ResourcesTest, CorruptedContainersAreRejected)
{
	// Our earlier container, as files written before carry it.
	std::vector<char> container;
	ASSERT_EQ(kit::build_resource_container(
	              {{kToke, 1, "first", "abcdef", 6}, {kToke, 2, "second", "ghij", 4}}, container),
	          B_OK);
	const std::string good(container.begin(), container.end());
	// Trailer fields used here: index offset at 0, index size at 4, record count at 8, checksum at
	// 12, container size at 16, version at 24. In a record the id is at 4, the data offset at 8,
	// the data size at 12 and the name length at 16. Some values probe for overflow: offset
	// 0xfffffffe plus the first record's 6 bytes is 4 in 32 bits, which would look valid if the
	// sum wrapped.
	const Corruption cases[] = {
	    {"version", [](std::string& b) { put32(b, trailer(b) + 24, 2); }, false},
	    {"container larger than file",
	     [](std::string& b) { put32(b, trailer(b) + 16, (uint32)b.size() + 1); }, false},
	    {"container smaller than trailer", [](std::string& b) { put32(b, trailer(b) + 16, 8); },
	     false},
	    {"index offset", [](std::string& b) { put32(b, trailer(b), get32(b, trailer(b)) + 1); },
	     false},
	    {"index size", [](std::string& b) { put32(b, trailer(b) + 4, 0xfffffff0u); }, false},
	    {"record count", [](std::string& b) { put32(b, trailer(b) + 8, 3); }, false},
	    {"huge record count", [](std::string& b) { put32(b, trailer(b) + 8, 0xffffffffu); }, false},
	    {"checksum", [](std::string& b) { b[first_record(b)] ^= 1; }, false},
	    {"data beyond the data area", [](std::string& b) { put32(b, first_record(b) + 12, 1000); },
	     true},
	    {"offset beyond the data area",
	     [](std::string& b) { put32(b, first_record(b) + 8, 0xfffffffeu); }, true},
	    {"name longer than the index",
	     [](std::string& b) {
		     // The name length has two bytes, low byte first: ff 00 is 255, far more than the 5
		     // letters of "first".
		     b[first_record(b) + 16] = (char)0xff;
		     b[first_record(b) + 17] = 0;
	     },
	     true},
	    {"same type and id twice", [](std::string& b) { put32(b, first_record(b) + 4, 2); }, true},
	    {"truncated", [](std::string& b) { b.erase(0, 10); }, false},
	};
	for (const Corruption& c : cases) {
		// Starts from the good bytes each time, so the cases do not add up.
		std::string bytes = good;
		c.apply(bytes);
		if (c.fixChecksum)
			fix_checksum(bytes);
		MakeFile("bad.rsrc", bytes);
		BFile file(Path("bad.rsrc").c_str(), B_READ_ONLY);
		BResources resources;
		EXPECT_EQ(resources.SetTo(&file), B_BAD_DATA) << c.what;
		// A refused file must leave the object empty, not holding the records read before the
		// error.
		EXPECT_FALSE(resources.HasResource(kToke, 1)) << c.what;
	}
	// The untouched bytes have to load; otherwise the refusals above would prove nothing.
	MakeFile("bad.rsrc", good);
	BFile file(Path("bad.rsrc").c_str(), B_READ_ONLY);
	BResources resources;
	EXPECT_EQ(resources.SetTo(&file), B_OK);
}

TEST(RunningProgramResources, TheProgramsOwnFileOpensReadOnly)
{
	char self[4096];
	// readlink() does not terminate its result, hence the byte kept free for the zero.
	ssize_t length = readlink("/proc/self/exe", self, sizeof(self) - 1);
	ASSERT_GT(length, 0);
	self[length] = '\0';
	entry_ref ref;
	ASSERT_EQ(get_ref_for_path(self, &ref), B_OK);
	// Linux refuses to open a running executable for writing, so reading is the only access to
	// test here.
	BFile file(&ref, B_READ_ONLY);
	ASSERT_TRUE(file.IsReadable());
	BResources resources;
	ASSERT_EQ(resources.SetTo(&file), B_OK);
	EXPECT_FALSE(resources.HasResource('TOKE', 1));
	EXPECT_EQ(resources.AddResource('TOKE', 1, "x", 1), B_NOT_ALLOWED);
	// Nothing has changed, so there is nothing to write and a read-only file is no error.
	EXPECT_EQ(resources.Sync(), B_OK);
}

namespace {

// The resource table cannot hold type 0xFFFFFFFF with id -1 (it reads as its
// separator): such a resource is refused, and the others of the file stay
// readable.
TEST_F(ResourcesTest, TheSeparatorsKeyIsRefused)
{
	BFile file(Path("app.rsrc").c_str(), B_READ_WRITE | B_CREATE_FILE);
	BResources resources(&file);
	ASSERT_EQ(resources.InitCheck(), B_OK);
	// Only the pair is reserved: the same type with id 5 is accepted next.
	EXPECT_EQ(resources.AddResource(0xFFFFFFFF, -1, "odd", 3, "odd"), B_BAD_VALUE);
	ASSERT_EQ(resources.AddResource(0xFFFFFFFF, 5, "any", 3, "any"), B_OK);
	ASSERT_EQ(resources.AddResource('MICN', 101, "icon", 4, "icon"), B_OK);
	ASSERT_EQ(resources.Sync(), B_OK);

	BFile again(Path("app.rsrc").c_str(), B_READ_ONLY);
	BResources reread(&again);
	ASSERT_EQ(reread.InitCheck(), B_OK);
	size_t size;
	EXPECT_TRUE(reread.HasResource(0xFFFFFFFF, 5));
	EXPECT_FALSE(reread.HasResource(0xFFFFFFFF, -1));
	const void* data = reread.LoadResource('MICN', 101, &size);
	ASSERT_NE(data, nullptr);
	EXPECT_EQ(std::string(static_cast<const char*>(data), size), "icon");
}

} // namespace
