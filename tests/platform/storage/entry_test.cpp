/*
 * These tests cover entries, refs, directories and paths on real files in the test's temporary
 * folder. A ref names an entry by its folder and leaf name, so different paths to one file should
 * give equal refs, and an entry can be valid although nothing exists there yet. Directory walks
 * hand out entries or refs, which are turned back into paths and compared with what the system
 * calls report. Renames and moves change the disk and the entry object together, so the tests
 * check both after a step.
 */
#include <Directory.h>
#include <Entry.h>
#include <File.h>
#include <Path.h>

#include "StorageTestSupport.h"

#include <dirent.h>
#include <iterator>
#include <set>
#include <string.h>
#include <vector>

class EntryTest : public TempFolderTest {};

// The reference for the directory walk: the names in the order the system returns them, with the
// two dot entries left out as the kit is expected to do.
static std::vector<std::string> readdir_order(const std::string& path)
{
	std::vector<std::string> names;
	DIR* dir = opendir(path.c_str());
	while (struct dirent* entry = readdir(dir)) {
		if (strcmp(entry->d_name, ".") != 0 && strcmp(entry->d_name, "..") != 0)
			names.push_back(entry->d_name);
	}
	closedir(dir);
	return names;
}

TEST_F(EntryTest, WalksEntriesInFileSystemOrderWithoutDots)
{
	for (const char* name : {"b.cpp", "a.h", "zz", ".hidden", "makefile"})
		MakeFile(name);
	MakeFolder("sub");

	BDirectory dir(fRoot.c_str());
	ASSERT_EQ(dir.InitCheck(), B_OK);
	std::vector<std::string> byEntry;
	BEntry entry;
	while (dir.GetNextEntry(&entry) == B_OK) {
		char name[B_FILE_NAME_LENGTH];
		ASSERT_EQ(entry.GetName(name), B_OK);
		byEntry.push_back(name);
	}
	// Compared as vectors, not sets, so the order has to match the system's as well.
	EXPECT_EQ(byEntry, readdir_order(fRoot));
	// The call that ended the walk also unset the entry, so it doesn't keep pointing at the last
	// file.
	EXPECT_EQ(entry.InitCheck(), B_NO_INIT);

	ASSERT_EQ(dir.Rewind(), B_OK);
	std::vector<std::string> byRef;
	entry_ref ref;
	while (dir.GetNextRef(&ref) == B_OK)
		byRef.push_back(ref.name);
	EXPECT_EQ(byRef, byEntry);
	// Five files, the hidden one included, and one folder.
	EXPECT_EQ(dir.CountEntries(), 6);
	// Counting leaves the walk where it was.
	EXPECT_EQ(dir.GetNextRef(&ref), B_ENTRY_NOT_FOUND);
}

TEST_F(EntryTest, DirentsCarryTheSameNames)
{
	MakeFile("one");
	MakeFile("two");
	BDirectory dir(fRoot.c_str());
	char buffer[4096];
	// A set, because the order doesn't matter here and the names may arrive over several calls.
	std::set<std::string> names;
	int32 count;
	while ((count = dir.GetNextDirents(reinterpret_cast<dirent*>(buffer), sizeof(buffer))) > 0) {
		char* p = buffer;
		for (int32 i = 0; i < count; i++) {
			dirent* entry = reinterpret_cast<dirent*>(p);
			names.insert(entry->d_name);
			// Records vary in length with their names, so the next one is found by d_reclen and
			// not by the size of dirent.
			p += entry->d_reclen;
		}
	}
	EXPECT_EQ(names, (std::set<std::string>{"one", "two"}));
}

TEST_F(EntryTest, RefsOfTheSameEntryAreEqualWhateverThePath)
{
	MakeFolder("dir");
	MakeFile("dir/file.cpp");
	ASSERT_EQ(symlink(Path("dir").c_str(), Path("link").c_str()), 0);

	entry_ref direct, viaDots, viaLink, other;
	ASSERT_EQ(get_ref_for_path(Path("dir/file.cpp").c_str(), &direct), B_OK);
	// Dots are resolved on the way to the ref, and so is a link in the folder part, as viaLink
	// shows next.
	ASSERT_EQ(get_ref_for_path(Path("dir/../dir/./file.cpp").c_str(), &viaDots), B_OK);
	ASSERT_EQ(get_ref_for_path(Path("link/file.cpp").c_str(), &viaLink), B_OK);
	ASSERT_EQ(get_ref_for_path(Path("dir").c_str(), &other), B_OK);
	EXPECT_EQ(direct, viaDots);
	EXPECT_EQ(direct, viaLink);
	EXPECT_NE(direct, other);
	EXPECT_STREQ(direct.name, "file.cpp");

	entry_ref fromEntry;
	BEntry entry(Path("link/file.cpp").c_str());
	ASSERT_EQ(entry.GetRef(&fromEntry), B_OK);
	EXPECT_EQ(fromEntry, direct);

	entry_ref copy(direct);
	EXPECT_EQ(copy, direct);
	entry_ref assigned;
	assigned = direct;
	EXPECT_EQ(assigned, direct);
	// The name belongs to this copy alone, and direct keeps its own. The path follows the new name
	// although no such file exists.
	assigned.set_name("other.cpp");
	EXPECT_NE(assigned, direct);
	EXPECT_STREQ(assigned.path(), Path("dir/other.cpp").c_str());
}

TEST_F(EntryTest, UnsetRefsEqualEachOtherOnly)
{
	entry_ref a, b;
	EXPECT_EQ(a, b);
	entry_ref set;
	MakeFile("f");
	ASSERT_EQ(get_ref_for_path(Path("f").c_str(), &set), B_OK);
	EXPECT_NE(a, set);
	EXPECT_NE(set, a);
	// An unset ref names nothing, so an entry made from it must fail rather than fall back to some
	// folder.
	BEntry entry(&a);
	EXPECT_NE(entry.InitCheck(), B_OK);
}

TEST_F(EntryTest, RefBuiltFromDeviceAndFolderOpensTheFolder)
{
	MakeFolder("proj");
	MakeFile("proj/a.cpp");
	entry_ref file;
	ASSERT_EQ(get_ref_for_path(Path("proj/a.cpp").c_str(), &file), B_OK);

	// The ref of a file holds the device and node of its folder. With "." as the name it leads to
	// that folder, and the path comes out without the dot.
	entry_ref folder(file.device, file.directory, ".");
	BEntry entry(&folder);
	ASSERT_EQ(entry.InitCheck(), B_OK);
	EXPECT_TRUE(entry.IsDirectory());
	BPath path;
	ASSERT_EQ(entry.GetPath(&path), B_OK);
	EXPECT_STREQ(path.Path(), Path("proj").c_str());

	// The same pair with another name refers to a file not yet made: valid to use, but not
	// existing.
	entry_ref sibling(file.device, file.directory, "new.cpp");
	BEntry fresh(&sibling);
	EXPECT_EQ(fresh.InitCheck(), B_OK);
	EXPECT_FALSE(fresh.Exists());
}

TEST_F(EntryTest, EntryForMissingLeafIsValidButMissingParentIsNot)
{
	BEntry missingLeaf(Path("nothing").c_str());
	EXPECT_EQ(missingLeaf.InitCheck(), B_OK);
	EXPECT_FALSE(missingLeaf.Exists());

	BEntry missingParent(Path("none/nothing").c_str());
	// The folder has to exist for an entry to be set, since it is what the leaf name is relative
	// to.
	EXPECT_EQ(missingParent.InitCheck(), B_ENTRY_NOT_FOUND);
	entry_ref ref;
	EXPECT_EQ(get_ref_for_path(Path("none/nothing").c_str(), &ref), B_ENTRY_NOT_FOUND);
}

TEST_F(EntryTest, TraversesLinksOnlyWhenAsked)
{
	MakeFile("target", "x");
	ASSERT_EQ(symlink("target", Path("link").c_str()), 0);
	ASSERT_EQ(symlink("link", Path("link2").c_str()), 0);

	BEntry plain(Path("link2").c_str());
	EXPECT_TRUE(plain.IsSymLink());
	EXPECT_FALSE(plain.IsFile());

	// Two hops are followed, link2 to link to target, and the entry takes the name of the final
	// file.
	BEntry followed(Path("link2").c_str(), true);
	EXPECT_TRUE(followed.IsFile());
	char name[B_FILE_NAME_LENGTH];
	ASSERT_EQ(followed.GetName(name), B_OK);
	EXPECT_STREQ(name, "target");

	ASSERT_EQ(symlink("loop", Path("loop").c_str()), 0);
	// The link points to itself, so following it ends at the system's link limit.
	BEntry looping(Path("loop").c_str(), true);
	EXPECT_EQ(looping.InitCheck(), B_LINK_LIMIT);

	// A walk that follows links goes past the one that cannot be followed.
	BDirectory dir(fRoot.c_str());
	int count = 0;
	BEntry entry;
	while (dir.GetNextEntry(&entry, true) == B_OK) {
		count++;
		char leaf[B_FILE_NAME_LENGTH];
		entry.GetName(leaf);
		// The two good links are resolved, so their entries report the name target; the loop is
		// still handed out, as the link itself.
		if (strcmp(leaf, "loop") == 0)
			EXPECT_TRUE(entry.IsSymLink());
		else
			EXPECT_TRUE(entry.IsFile()) << leaf;
	}
	// The target, two links and the loop: a link that can't be followed neither ends the walk nor
	// is left out.
	EXPECT_EQ(count, 4);
}

TEST_F(EntryTest, ParentAndName)
{
	MakeFolder("a");
	MakeFile("a/b");
	BEntry entry(Path("a/b").c_str());
	BEntry parent;
	ASSERT_EQ(entry.GetParent(&parent), B_OK);
	BPath path;
	ASSERT_EQ(parent.GetPath(&path), B_OK);
	EXPECT_STREQ(path.Path(), Path("a").c_str());
	BDirectory dir;
	ASSERT_EQ(entry.GetParent(&dir), B_OK);
	EXPECT_TRUE(dir.Contains("b"));

	BEntry root("/");
	// The root has no parent, and that is reported as an error instead of giving the root again.
	EXPECT_EQ(root.GetParent(&parent), B_ENTRY_NOT_FOUND);
}

TEST_F(EntryTest, RenameKeepsOrReplacesAnExistingEntry)
{
	MakeFile("old", "old");
	MakeFile("taken", "taken");
	BEntry entry(Path("old").c_str());

	// Without permission to replace, the rename must fail with both files as they were.
	EXPECT_EQ(entry.Rename("taken", false), B_FILE_EXISTS);
	EXPECT_EQ(ReadFile(Path("taken")), "taken");
	EXPECT_TRUE(Exists(Path("old")));

	ASSERT_EQ(entry.Rename("free", false), B_OK);
	EXPECT_FALSE(Exists(Path("old")));
	EXPECT_EQ(ReadFile(Path("free")), "old");
	char name[B_FILE_NAME_LENGTH];
	// The entry follows its file to the new name, which the next rename relies on: it moves free,
	// not old.
	entry.GetName(name);
	EXPECT_STREQ(name, "free");

	ASSERT_EQ(entry.Rename("taken", true), B_OK);
	EXPECT_EQ(ReadFile(Path("taken")), "old");
	EXPECT_FALSE(Exists(Path("free")));
}

TEST_F(EntryTest, MoveToAnotherFolderAndRemove)
{
	MakeFolder("to");
	MakeFile("file", "data");
	MakeFile("to/file", "other");
	BEntry entry(Path("file").c_str());
	BDirectory to(Path("to").c_str());

	// A NULL name keeps the entry's current leaf, so this aims at to/file, which is already there.
	EXPECT_EQ(entry.MoveTo(&to, NULL, false), B_FILE_EXISTS);
	ASSERT_EQ(entry.MoveTo(&to, "renamed"), B_OK);
	EXPECT_EQ(ReadFile(Path("to/renamed")), "data");
	// By now the entry lies in the folder it is moved to, so this acts as a rename that replaces
	// the other file.
	ASSERT_EQ(entry.MoveTo(&to, "file", true), B_OK);
	EXPECT_EQ(ReadFile(Path("to/file")), "data");

	ASSERT_EQ(entry.Remove(), B_OK);
	EXPECT_FALSE(Exists(Path("to/file")));
	EXPECT_FALSE(entry.Exists());

	MakeFolder("empty");
	BEntry folder(Path("empty").c_str());
	EXPECT_EQ(folder.Remove(), B_OK);
	EXPECT_FALSE(Exists(Path("empty")));
}

struct PathCase {
	const char* input;
	const char* leaf;
	bool normalize;
	const char* expected; // relative to the test folder, or NULL for failure
};

TEST_F(EntryTest, PathsAreAbsoluteAndNormalised)
{
	MakeFolder("d");
	MakeFolder("d/e");
	ASSERT_EQ(symlink("d", Path("ln").c_str()), 0);
	// Without normalizing, dots and doubled slashes still go but links stay: ln/e is kept, and
	// becomes d/e only when asked. A missing last part is allowed if its folder exists, as with
	// ln/new. A leaf containing ".." fails.
	const PathCase cases[] = {
	    {"d/e", NULL, false, "d/e"},     {"d/./e", NULL, false, "d/e"},
	    {"d/e/..", NULL, false, "d"},    {"d//e/", NULL, false, "d/e"},
	    {"d", "e", false, "d/e"},        {"d", "x/../e", false, NULL},
	    {"ln/e", NULL, false, "ln/e"},   {"ln/e", NULL, true, "d/e"},
	    {"ln/new", NULL, true, "d/new"}, {"missing/..", NULL, false, NULL},
	    {"missing/x", NULL, true, NULL},
	};
	for (const PathCase& c : cases) {
		BPath path(Path(c.input).c_str(), c.leaf, c.normalize);
		if (c.expected == NULL) {
			EXPECT_NE(path.InitCheck(), B_OK) << c.input;
			continue;
		}
		ASSERT_EQ(path.InitCheck(), B_OK) << c.input;
		EXPECT_STREQ(path.Path(), Path(c.expected).c_str()) << c.input;
	}
}

TEST_F(EntryTest, PathPartsAppendAndRelative)
{
	MakeFolder("d");
	BPath path(Path("d").c_str());
	EXPECT_STREQ(path.Leaf(), "d");
	ASSERT_EQ(path.Append("f.txt"), B_OK);
	EXPECT_STREQ(path.Path(), Path("d/f.txt").c_str());
	BPath parent;
	ASSERT_EQ(path.GetParent(&parent), B_OK);
	EXPECT_STREQ(parent.Path(), Path("d").c_str());
	// The leaf has to be relative; an absolute one is refused instead of replacing the folder.
	EXPECT_EQ(path.SetTo("d", "/abs"), B_BAD_VALUE);

	// The working directory belongs to the whole process, so it is saved and put back before the
	// test folder is removed and other tests run.
	char cwd[4096];
	ASSERT_NE(getcwd(cwd, sizeof(cwd)), nullptr);
	ASSERT_EQ(chdir(fRoot.c_str()), 0);
	BPath relative("d");
	EXPECT_STREQ(relative.Path(), Path("d").c_str());
	ASSERT_EQ(chdir(cwd), 0);

	BPath root("/");
	EXPECT_EQ(root.GetParent(&parent), B_ENTRY_NOT_FOUND);
	// The root has an empty leaf, not NULL, so it can be compared as a string.
	EXPECT_STREQ(root.Leaf(), "");
}

TEST_F(EntryTest, OddNamesKeepEveryByte)
{
	// Names that shells, option parsers or text conversions tend to change: quotes, leading
	// dashes, a newline, invalid UTF-8, and three dots, which are an ordinary name. They must come
	// back unaltered.
	const char* names[] = {"two words.cpp",
	                       "it's \"quoted\"",
	                       "-rf",
	                       "--",
	                       "$(echo x)",
	                       "back\\slash",
	                       "\xff\xfe not UTF-8",
	                       " leading space",
	                       "trailing dot.",
	                       "tab\there",
	                       "new\nline",
	                       "..."};
	BDirectory folder(fRoot.c_str());
	ASSERT_EQ(folder.InitCheck(), B_OK);
	for (const char* name : names) {
		BFile file;
		ASSERT_EQ(folder.CreateFile(name, &file, true), B_OK) << name;
		ASSERT_EQ(file.Write("x", 1), 1) << name;
	}
	std::set<std::string> walked;
	entry_ref ref;
	while (folder.GetNextRef(&ref) == B_OK) {
		walked.insert(ref.name);
		// Takes each name through an entry and a path, so a conversion in either would show as a
		// difference from the ref.
		BEntry entry(&ref);
		ASSERT_EQ(entry.InitCheck(), B_OK) << ref.name;
		EXPECT_TRUE(entry.Exists()) << ref.name;
		char leaf[B_FILE_NAME_LENGTH];
		ASSERT_EQ(entry.GetName(leaf), B_OK);
		EXPECT_STREQ(leaf, ref.name);
		BPath path(&ref);
		ASSERT_EQ(path.InitCheck(), B_OK) << ref.name;
		EXPECT_EQ(std::string(path.Path()), Path(ref.name));
		EXPECT_STREQ(path.Leaf(), ref.name);
	}
	EXPECT_EQ(walked, std::set<std::string>(std::begin(names), std::end(names)));

	// Renamed to another odd name, relative to its folder, and back.
	BEntry entry(Path("-rf").c_str());
	ASSERT_EQ(entry.Rename("it's -x", false), B_OK);
	EXPECT_EQ(ReadFile(Path("it's -x")), "x");
	// A refused rename must leave the entry on its current name, or the rename back in the next
	// step would fail.
	EXPECT_EQ(entry.Rename("two words.cpp", false), B_FILE_EXISTS);
	ASSERT_EQ(entry.Rename("-rf", false), B_OK);
	EXPECT_EQ(ReadFile(Path("-rf")), "x");
}
