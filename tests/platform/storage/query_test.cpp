/*
 * Runs BQuery over a small known folder tree and compares what it finds with a separate walk of
 * the same tree or with fixed name lists. A query gets its volume and search root first, then a
 * predicate, either pushed piece by piece or set as text, then Fetch(), and after that its entries
 * are read. The last test checks the volume classes against what stat() says.
 */
#include <Directory.h>
#include <Entry.h>
#include <Path.h>
#include <Query.h>
#include <String.h>
#include <Volume.h>
#include <VolumeRoster.h>

#include "StorageTestSupport.h"

#include <dirent.h>
#include <string.h>
#include <vector>

class QueryTest : public TempFolderTest {
protected:
	// The tree holds four files named makefile and, beside one of them, a Makefile, so it needs a
	// case-sensitive file system. The link home/link leads to apps: a query that followed it would
	// find apps/b/makefile twice and give five results instead of four.
	void SetUp() override
	{
		TempFolderTest::SetUp();
		for (const char* folder : {"home", "home/a", "home/a/deep", "homework", "apps", "apps/b"})
			MakeFolder(folder);
		for (const char* file :
		     {"home/a/makefile", "home/a/deep/makefile", "home/a/main.cpp", "homework/makefile",
		      "apps/b/makefile", "apps/b/Makefile", "apps/readme"})
			MakeFile(file);
		MakeFolder("home/a/makefile.d");
		ASSERT_EQ(symlink(Path("apps").c_str(), Path("home/link").c_str()), 0);
	}

	// Paths (relative to the test folder) the query gives, in its order.
	std::vector<std::string> Results(BQuery& query)
	{
		std::vector<std::string> paths;
		BEntry entry;
		while (query.GetNextEntry(&entry) == B_OK) {
			BPath path;
			entry.GetPath(&path);
			// Cuts off the root and the slash after it: with root "/tmp/t", "/tmp/t/apps/readme"
			// is cut at 7 and gives "apps/readme".
			paths.push_back(std::string(path.Path()).substr(fRoot.size() + 1));
		}
		return paths;
	}

	// The expected order: a depth-first walk in the file system's order.
	void Walk(const std::string& relative, const char* name, std::vector<std::string>& out)
	{
		DIR* dir = opendir(Path(relative).c_str());
		while (dirent* entry = readdir(dir)) {
			std::string leaf = entry->d_name;
			if (leaf == "." || leaf == "..")
				continue;
			std::string child = relative.empty() ? leaf : relative + "/" + leaf;
			// Recorded before descending, so a matching folder would come ahead of its contents.
			// The lstat() below sees a link as a link, which keeps the walk out of home/link.
			if (leaf == name)
				out.push_back(child);
			struct stat st;
			if (lstat(Path(child).c_str(), &st) == 0 && S_ISDIR(st.st_mode))
				Walk(child, name, out);
		}
		closedir(dir);
	}

	// The volume is looked up from the test folder's own device, so the tests work wherever that
	// folder is. ASSERT macros return from the enclosing function, so this helper has to be void.
	void Start(BQuery& query)
	{
		BVolume volume;
		struct stat st;
		stat(fRoot.c_str(), &st);
		ASSERT_EQ(volume.SetTo(st.st_dev), B_OK);
		ASSERT_EQ(query.SetVolume(&volume), B_OK);
		ASSERT_EQ(query.SetSearchRoot(fRoot.c_str()), B_OK);
	}
};

TEST_F(QueryTest, ExactNameInWalkOrderWithoutFollowingLinks)
{
	BQuery query;
	Start(query);
	// Pushes go in postfix order: attribute, value, then the operator that joins them.
	ASSERT_EQ(query.PushAttr("name"), B_OK);
	ASSERT_EQ(query.PushString("makefile"), B_OK);
	ASSERT_EQ(query.PushOp(B_EQ), B_OK);
	ASSERT_EQ(query.Fetch(), B_OK);
	std::vector<std::string> expected;
	Walk("", "makefile", expected);
	// Guards the comparison below, which would also pass if the walk and the query both found
	// nothing.
	EXPECT_EQ(expected.size(), 4u);
	EXPECT_EQ(Results(query), expected);

	ASSERT_EQ(query.Rewind(), B_OK);
	EXPECT_EQ(query.CountEntries(), 4);
	entry_ref ref;
	ASSERT_EQ(query.GetNextRef(&ref), B_OK);
	EXPECT_STREQ(ref.name, "makefile");
	// Once fetched, the query takes no more predicate parts and no second Fetch().
	EXPECT_EQ(query.PushAttr("name"), B_NOT_ALLOWED);
	EXPECT_EQ(query.Fetch(), B_NOT_ALLOWED);
}

struct PredicateCase {
	const char* predicate;
	std::vector<std::string> names; // sorted leaf names of the results
};

TEST_F(QueryTest, PredicateTexts)
{
	// Values with wildcards are matched as patterns even with ==, quotes may be left out, and
	// folders count as results (apps, makefile.d).
	const PredicateCase cases[] = {
	    {"name == \"makefile\"", {"makefile", "makefile", "makefile", "makefile"}},
	    {"(name==makefile)", {"makefile", "makefile", "makefile", "makefile"}},
	    {"name == \"Makefile\"", {"Makefile"}},
	    {"name == \"*.cpp\"", {"main.cpp"}},
	    {"name == \"[Mm]akefile\" && name != \"makefile\"", {"Makefile"}},
	    {"name == \"readme\" || name == \"main.cpp\"", {"main.cpp", "readme"}},
	    {"!(name != \"apps\")", {"apps"}},
	    {"name == \"makefile.*\"", {"makefile.d"}},
	};
	for (const PredicateCase& c : cases) {
		BQuery query;
		Start(query);
		ASSERT_EQ(query.SetPredicate(c.predicate), B_OK) << c.predicate;
		ASSERT_EQ(query.Fetch(), B_OK) << c.predicate;
		std::vector<std::string> names;
		// A result at the top, such as "apps", has no slash: rfind() gives npos, adding 1 wraps to
		// 0, and the whole string is kept.
		for (const std::string& path : Results(query))
			names.push_back(path.substr(path.rfind('/') + 1));
		std::sort(names.begin(), names.end());
		EXPECT_EQ(names, c.names) << c.predicate;
	}
}

TEST_F(QueryTest, PushedOperatorsAndTheirText)
{
	BQuery query;
	Start(query);
	query.PushAttr("name");
	query.PushString("make");
	query.PushOp(B_BEGINS_WITH);
	query.PushAttr("name");
	query.PushString("FILE", true);
	query.PushOp(B_ENDS_WITH);
	query.PushOp(B_AND);
	BString text;
	ASSERT_EQ(query.GetPredicate(&text), B_OK);
	EXPECT_STREQ(text.String(), "((name==\"make*\")&&(name==\"*[fF][iI][lL][eE]\"))");
	ASSERT_EQ(query.Fetch(), B_OK);
	// The four makefiles. Makefile fails the case-sensitive "make*", and makefile.d does not end
	// in "file".
	EXPECT_EQ(query.CountEntries(), 4);
}

TEST_F(QueryTest, BadPredicatesAreRefused)
{
	for (const char* predicate :
	     {"name ==", "name \"x\"", "(name == x", "size > 10", "name == x &&", ""}) {
		BQuery query;
		Start(query);
		// The result is ignored because a bad text may be refused here or later; what counts is
		// that Fetch() fails.
		query.SetPredicate(predicate);
		EXPECT_NE(query.Fetch(), B_OK) << predicate;
	}
	BQuery unbalanced;
	Start(unbalanced);
	unbalanced.PushAttr("name");
	// The operator finds an attribute but no value to compare it with.
	EXPECT_EQ(unbalanced.PushOp(B_EQ), B_BAD_VALUE);
	EXPECT_NE(unbalanced.Fetch(), B_OK);
	BQuery noVolume;
	noVolume.SetPredicate("name == x");
	EXPECT_EQ(noVolume.Fetch(), B_NO_INIT);
	BEntry entry;
	EXPECT_NE(noVolume.GetNextEntry(&entry), B_OK);
}

TEST(VolumeTest, BootVolumeHoldsTheHomeFolder)
{
	BVolumeRoster roster;
	BVolume boot;
	ASSERT_EQ(roster.GetBootVolume(&boot), B_OK);
	struct stat st;
	// The boot volume is expected to be the one with the home folder, or with "/" when HOME is not
	// set.
	ASSERT_EQ(stat(getenv("HOME") != NULL ? getenv("HOME") : "/", &st), 0);
	EXPECT_EQ(boot.Device(), st.st_dev);
	char name[B_FILE_NAME_LENGTH];
	EXPECT_EQ(boot.GetName(name), B_OK);
	EXPECT_GT(boot.Capacity(), 0);
	BDirectory root;
	ASSERT_EQ(boot.GetRootDirectory(&root), B_OK);
	node_ref rootNode;
	root.GetNodeRef(&rootNode);
	EXPECT_EQ(rootNode.device, st.st_dev);

	bool seen = false;
	BVolume volume;
	while (roster.GetNextVolume(&volume) == B_OK)
		seen = seen || volume == boot;
	EXPECT_TRUE(seen);
	EXPECT_NE(BVolume(-12345).InitCheck(), B_OK);
}
