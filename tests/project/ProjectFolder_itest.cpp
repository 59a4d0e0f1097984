// Project folders made from the skeleton archive, backups, files copied in,
// and where the built program is found: with the real unzip, zip and cp, and
// names that a shell would read as code.
#include "project/ProjectFolder.h"

#include "project/Process.h"

#include <Entry.h>
#include <Path.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Each name would do something else if a shell or a tool read it as code: end a quoted string and
// start a command, pass for an option, run a substitution, or split into two words or two lines.
const char* const kHostileNames[] = {"a'b;rm -rf x", "-n", "$(touch pwned)", "with space",
                                     "new\nline"};

// Tests work in a fresh folder under /tmp. The usual pattern is to take Entries(root) before a
// call and compare it afterwards, which shows both what was made and what was left behind.
class ProjectFolderTest : public ::testing::Test {
protected:
	void SetUp() override
	{
		char pattern[] = "/tmp/vorn-project-folderXXXXXX";
		ASSERT_NE(mkdtemp(pattern), nullptr);
		root = pattern;
		// ExpectOnlyNewEntries reads this file again, so a stray command that removed or changed
		// it would be noticed.
		Write(root + "/sentinel", "keep me\n");
	}

	void TearDown() override { fs::remove_all(root); }

	static void Write(const std::string& path, const std::string& text)
	{
		fs::create_directories(fs::path(path).parent_path());
		std::ofstream(path) << text;
	}

	static std::string Read(const std::string& path)
	{
		std::ifstream in(path);
		return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
	}

	// A zip archive of the folder "Skeleton" holding the given files.
	std::string SkeletonArchive(const std::vector<std::string>& files)
	{
		// The archive is put together below root and the work folder is removed before returning,
		// so a listing taken afterwards doesn't contain it.
		std::string work = root + "/.archive";
		for (const std::string& file : files)
			Write(work + "/Skeleton/" + file, "contents of " + file + "\n");
		ProcessOptions options;
		options.directory = work.c_str();
		EXPECT_EQ(RunProcess({"zip", "-r", "-q", "skeleton.zip", "Skeleton"}, options), 0);
		std::string bytes = Read(work + "/skeleton.zip");
		fs::remove_all(work);
		return bytes;
	}

	// Answers the paths of all files and folders below folder, relative to it, so comparing two
	// sets also finds leftovers deep inside.
	std::set<std::string> Entries(const std::string& folder)
	{
		std::set<std::string> names;
		for (const auto& entry : fs::recursive_directory_iterator(folder))
			names.insert(fs::relative(entry.path(), folder).string());
		return names;
	}

	void ExpectOnlyNewEntries(const std::set<std::string>& before, const std::string& made)
	{
		for (const std::string& name : Entries(root)) {
			// Only the beginning of a new path is compared, so that with made "MyApp" both "MyApp"
			// and "MyApp/makefile" pass. Entries that were there before are skipped.
			if (before.count(name) == 0)
				EXPECT_EQ(name.compare(0, made.size(), made), 0) << name;
		}
		EXPECT_EQ(Read(root + "/sentinel"), "keep me\n");
		EXPECT_FALSE(fs::exists(root + "/pwned"));
	}

	std::string root;
};

TEST_F(ProjectFolderTest, NewProjectHoldsTheSkeletonAndNothingIsLeftBehind)
{
	std::string zip = SkeletonArchive({"makefile", "yourapp.cpp", "yourapp.h"});
	entry_ref made;
	ASSERT_EQ(CreateProjectFolder(root.c_str(), "MyApp", zip.data(), zip.size(), &made),
	          PROJECT_OK);
	EXPECT_STREQ(made.name, "MyApp");
	EXPECT_EQ(Read(root + "/MyApp/yourapp.cpp"), "contents of yourapp.cpp\n");
	// The archive's own top folder, Skeleton, must show up under the project's name. Comparing the
	// full set also proves that neither the archive nor an unpacking folder stays in root.
	EXPECT_EQ(Entries(root), (std::set<std::string>{"sentinel", "MyApp", "MyApp/makefile",
	                                                "MyApp/yourapp.cpp", "MyApp/yourapp.h"}));
}

TEST_F(ProjectFolderTest, AnExistingEntryOfTheNameIsNeverReplacedNorFilled)
{
	std::string zip = SkeletonArchive({"makefile"});
	for (const char* existing : {"EmptyFolder", "UserFolder", "AFile", "Skeleton"}) {
		std::string path = root + "/" + existing;
		if (std::string(existing) == "AFile")
			Write(path, "mine\n");
		else
			fs::create_directory(path);
		// EmptyFolder stays empty on purpose: even a folder with nothing in it counts as taken and
		// must not be filled.
		if (std::string(existing) == "UserFolder" || std::string(existing) == "Skeleton")
			Write(path + "/notes.txt", "mine\n");
	}
	std::set<std::string> before = Entries(root);
	entry_ref made;
	for (const char* existing : {"EmptyFolder", "UserFolder", "AFile"}) {
		EXPECT_EQ(CreateProjectFolder(root.c_str(), existing, zip.data(), zip.size(), &made),
		          PROJECT_EXISTS)
		    << existing;
	}
	// Unpacking happens elsewhere, so a "Skeleton" of the user's stays as it is.
	EXPECT_EQ(CreateProjectFolder(root.c_str(), "Fresh", zip.data(), zip.size(), &made),
	          PROJECT_OK);
	// Of the four calls only the last may change anything, and it adds exactly these two entries.
	before.insert({"Fresh", "Fresh/makefile"});
	EXPECT_EQ(Entries(root), before);
}

TEST_F(ProjectFolderTest, NamesThatNameNoNewFolderAreRefused)
{
	std::string zip = SkeletonArchive({"makefile"});
	std::set<std::string> before = Entries(root);
	entry_ref made;
	// An empty name, the folder itself, its parent and a path with a slash can't name one new
	// folder directly below root. The listing afterwards shows that the refusal made nothing.
	for (const char* name : {"", ".", "..", "a/b"})
		EXPECT_EQ(CreateProjectFolder(root.c_str(), name, zip.data(), zip.size(), &made),
		          PROJECT_BAD_NAME)
		    << name;
	EXPECT_EQ(Entries(root), before);
}

TEST_F(ProjectFolderTest, BrokenArchivesAndFoldersFailCleanly)
{
	entry_ref made;
	// Data that unzip can't read is reported as a failed unpacking, and no "Junk" folder may
	// remain from the attempt.
	std::string junk = "this is no zip archive";
	std::set<std::string> before = Entries(root);
	EXPECT_EQ(CreateProjectFolder(root.c_str(), "Junk", junk.data(), junk.size(), &made),
	          PROJECT_UNPACK_FAILED);
	EXPECT_EQ(Entries(root), before);
	std::string zip = SkeletonArchive({"makefile"});
	// With a good archive but no parent folder the failure has another code, so a caller can tell
	// the two apart.
	EXPECT_EQ(CreateProjectFolder((root + "/missing").c_str(), "X", zip.data(), zip.size(), &made),
	          PROJECT_FETCH_FAILED);
}

TEST_F(ProjectFolderTest, HostileProjectNamesMakeExactlyThatFolder)
{
	std::string zip = SkeletonArchive({"makefile"});
	for (const char* name : kHostileNames) {
		// Taken anew in each round, because the folders of the earlier names stay in root.
		std::set<std::string> before = Entries(root);
		entry_ref made;
		ASSERT_EQ(CreateProjectFolder(root.c_str(), name, zip.data(), zip.size(), &made),
		          PROJECT_OK)
		    << name;
		EXPECT_EQ(Read(root + "/" + name + "/makefile"), "contents of makefile\n") << name;
		ExpectOnlyNewEntries(before, name);
	}
}

TEST_F(ProjectFolderTest, BackupKeepsFoldersSoSameNamedFilesBothSurvive)
{
	std::string project = root + "/demo";
	Write(project + "/main.cpp", "top\n");
	Write(project + "/one/util.cpp", "one\n");
	Write(project + "/two/util.cpp", "two\n");
	ASSERT_EQ(BackupProject(project.c_str(), root.c_str(), "demo-backup"), PROJECT_OK);
	std::string archive = root + "/demo-backup/demo-backup.zip";
	ASSERT_TRUE(fs::exists(archive));
	std::string listing;
	ASSERT_EQ(RunProcess({"unzip", "-Z1", archive}, {}, &listing), 0);
	std::set<std::string> names;
	// Cuts the listing at its line feeds: for "main.cpp\none/util.cpp\n" the first name ends at 8
	// and the next starts at 9. The loop needs a line feed after the last name too, which unzip
	// -Z1 writes.
	for (size_t at = 0; at < listing.size();) {
		size_t end = listing.find('\n', at);
		names.insert(listing.substr(at, end - at));
		at = end + 1;
	}
	// Names are relative to the project, without "demo/" in front, and the folders one and two
	// have no entries of their own. Without their folders the two util.cpp would collide.
	EXPECT_EQ(names, (std::set<std::string>{"main.cpp", "one/util.cpp", "two/util.cpp"}));
	// The same name again: the folder exists, nothing is overwritten.
	EXPECT_EQ(BackupProject(project.c_str(), root.c_str(), "demo-backup"), PROJECT_FOLDER_FAILED);
	// A missing project is noticed only when zipping, so it gives another code than a backup
	// folder that exists already.
	EXPECT_EQ(BackupProject((root + "/gone").c_str(), root.c_str(), "other"), PROJECT_ZIP_FAILED);
}

TEST_F(ProjectFolderTest, HostileNamesThroughBackupAndCopy)
{
	for (const char* name : kHostileNames) {
		std::string project = root + "/" + name;
		Write(project + "/" + name, "file named like its project\n");
		std::set<std::string> before = Entries(root);
		std::string backup = std::string(name) + "-backup";
		// The backup is written into the project it saves. The listing below must still hold the
		// single file, so the backup folder and its archive may not end up in the archive.
		ASSERT_EQ(BackupProject(project.c_str(), project.c_str(), backup.c_str()), PROJECT_OK)
		    << name;
		// zipinfo shows a line feed in a name as ^J.
		std::string listing, shown;
		for (const char* c = name; *c != '\0'; c++)
			shown += *c == '\n' ? std::string("^J") : std::string(1, *c);
		EXPECT_EQ(RunProcess({"unzip", "-Z1", project + "/" + backup + "/" + backup + ".zip"}, {},
		                     &listing),
		          0);
		EXPECT_EQ(listing, shown + "\n");
		// Entries accumulate from round to round, so the count gives a new folder name each time.
		std::string outside = root + "/outside-" + std::to_string(before.size());
		Write(outside + "/" + name, "copied\n");
		// Listed again, because the outside folder was made after the first listing and would
		// otherwise count as new.
		before = Entries(root);
		// The project already holds a file of this name, and the check below expects the new text,
		// so copying replaces it.
		EXPECT_TRUE(CopyIntoProject((outside + "/" + name).c_str(), project.c_str())) << name;
		EXPECT_EQ(Read(project + "/" + name), "copied\n");
		ExpectOnlyNewEntries(before, name);
	}
	EXPECT_FALSE(CopyIntoProject((root + "/nothing-here").c_str(), root.c_str()));
}

TEST_F(ProjectFolderTest, TheBuiltProgramIsLookedForWhereTheMakefilePutsIt)
{
	struct Case {
		const char* makefile;
		std::string folder;
	};
	// TARGET_DIR goes before OBJ_DIR: the first case has both, and "." gives the project folder
	// itself. Relative folders are joined to the project, while /opt/x stays. The assignment may
	// be =, := or ?=, and a comment after the value is cut off. An empty TARGET_DIR and the longer
	// name MY_TARGET_DIR count as not set, which leaves obj.x86.
	const Case cases[] = {
	    {"NAME=YourApp\nOBJ_DIR := _objects\nTARGET_DIR := .\n", root},
	    {"OBJ_DIR=build # objects\n", root + "/build"},
	    {"TARGET_DIR ?= out\nOBJ_DIR = objs\n", root + "/out"},
	    {"TARGET_DIR= /opt/x\n", "/opt/x"},
	    {"NAME = x\nTARGET_DIR =\n", root + "/obj.x86"},
	    {"MY_TARGET_DIR = nope\n", root + "/obj.x86"},
	};
	for (const Case& c : cases) {
		Write(root + "/makefile", c.makefile);
		EXPECT_EQ(std::string(TargetFolder(root.c_str()).String()), c.folder) << c.makefile;
	}
	fs::remove(root + "/makefile");
	EXPECT_EQ(std::string(TargetFolder(root.c_str()).String()), root + "/obj.x86");
	// Without OBJ_DIR the engine's folder is named after processor and compiler.
	fs::create_directory(root + "/objects.x86_64-cc12-release");
	EXPECT_EQ(std::string(TargetFolder(root.c_str()).String()),
	          root + "/objects.x86_64-cc12-release");
	// Once obj.x86 exists it is preferred to the folder named after processor and compiler, which
	// is still there.
	fs::create_directory(root + "/obj.x86");
	EXPECT_EQ(std::string(TargetFolder(root.c_str()).String()), root + "/obj.x86");
}

TEST_F(ProjectFolderTest, ExecutablesAreTheRegularFilesOfAnExecutableType)
{
	// A copy of a real program is needed, as text files such as main.cpp and sentinel must not be
	// found.
	fs::copy_file("/bin/true", root + "/prog");
	Write(root + "/main.cpp", "int main() {}\n");
	fs::create_directory(root + "/folder");
	fs::create_symlink("/bin/true", root + "/link");
	std::vector<std::string> found = ExecutablesIn(root.c_str());
	std::set<std::string> names(found.begin(), found.end());
	EXPECT_EQ(names.count(root + "/prog"), 1u);
	EXPECT_EQ(names.count(root + "/main.cpp"), 0u);
	EXPECT_EQ(names.count(root + "/folder"), 0u);
	EXPECT_EQ(names.count(root + "/sentinel"), 0u);
}

TEST_F(ProjectFolderTest, UnfoldingReplacesFilesOfTheSameNamesAndRemovesTheArchive)
{
	std::string work = root + "/pages";
	Write(work + "/index.html", "new\n");
	ProcessOptions options;
	options.directory = work.c_str();
	// Runs inside the work folder, so the archive holds plain "index.html" and unpacks directly
	// into Docs.
	ASSERT_EQ(RunProcess({"zip", "-q", "docs.zip", "index.html"}, options), 0);
	std::string zip = Read(work + "/docs.zip");
	std::string docs = root + "/Docs";
	Write(docs + "/index.html", "old\n");
	// The second argument names the archive's temporary file in the folder. It must be gone
	// afterwards, whether unpacking worked or, as with the junk below, failed.
	ASSERT_EQ(UnfoldArchive(docs.c_str(), "vorn_docs_temp.zip", zip.data(), zip.size()),
	          PROJECT_OK);
	EXPECT_EQ(Read(docs + "/index.html"), "new\n");
	EXPECT_FALSE(fs::exists(docs + "/vorn_docs_temp.zip"));
	std::string junk = "junk";
	EXPECT_EQ(UnfoldArchive(docs.c_str(), "vorn_docs_temp.zip", junk.data(), junk.size()),
	          PROJECT_UNPACK_FAILED);
	EXPECT_FALSE(fs::exists(docs + "/vorn_docs_temp.zip"));
	EXPECT_EQ(UnfoldArchive((root + "/none").c_str(), "x.zip", zip.data(), zip.size()),
	          PROJECT_FETCH_FAILED);
}

} // namespace
