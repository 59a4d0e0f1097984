// Queries and indices through the C calls of <fs_query.h> and <fs_index.h>.
#include <fs_index.h>
#include <fs_query.h>

#include <TypeConstants.h>

#include "tests/support/TempMimeDatabase.h"

#include <gtest/gtest.h>

#include <errno.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>

namespace {

// Gives -1 when the path cannot be examined. The tests also pass that value as a device that does
// not exist.
dev_t DeviceOf(const std::string& path)
{
	struct stat st;
	return stat(path.c_str(), &st) == 0 ? st.st_dev : (dev_t)-1;
}

// A folder of files on a small volume of its own, as a query walks the whole
// volume: /dev/shm where it is a separate tmpfs.
class FsQueryTest : public ::testing::Test {
protected:
	void SetUp() override
	{
		// Skips if /dev/shm is missing, is part of the root volume or cannot be written to.
		if (DeviceOf("/dev/shm") == (dev_t)-1 || DeviceOf("/dev/shm") == DeviceOf("/") ||
		    access("/dev/shm", W_OK) != 0)
			GTEST_SKIP() << "no writable volume of its own at /dev/shm";
		char pattern[] = "/dev/shm/vorn-query-XXXXXX";
		ASSERT_NE(mkdtemp(pattern), nullptr);
		fFolder = pattern;
		// The random folder name becomes part of the file names. A query sees the whole volume,
		// and this prefix keeps other files there out of the results.
		fPrefix = std::filesystem::path(fFolder).filename().string();
		std::filesystem::create_directory(fFolder + "/sub");
		// The beta file lies in sub, so finding it proves that a query goes into subfolders. Each
		// stream is a temporary and closes its file at the end of the statement.
		for (const std::string& relative : {fPrefix + "-alpha.cpp", fPrefix + "-gamma.h",
		                                    fPrefix + "-delta.txt", "sub/" + fPrefix + "-beta.cpp"})
			std::ofstream(fFolder + "/" + relative) << "x";
		fDevice = DeviceOf(fFolder);
	}

	void TearDown() override
	{
		// GoogleTest runs TearDown after a skipped SetUp too; fFolder is still empty then and
		// there is nothing to remove.
		if (!fFolder.empty())
			std::filesystem::remove_all(fFolder);
	}

	// The names and nodes a query gives, or {"<errno>"} when it does not open.
	std::map<std::string, ino_t> Run(const std::string& predicate)
	{
		// Keyed by name, so two files of the same name in different folders would become one
		// entry. The names made by SetUp are distinct.
		std::map<std::string, ino_t> found;
		DIR* query = fs_open_query(fDevice, predicate.c_str(), 0);
		if (query == NULL) {
			// A query that fails to open thus differs from one that finds nothing, and the error
			// number shows up in the failed comparison.
			found["<" + std::to_string(errno) + ">"] = 0;
			return found;
		}
		while (struct dirent* entry = fs_read_query(query))
			found[entry->d_name] = entry->d_ino;
		EXPECT_EQ(fs_close_query(query), 0);
		return found;
	}

	// Drops the nodes and gives a set, as the tests compare which names are found and not their
	// order.
	std::set<std::string> Names(const std::string& predicate)
	{
		std::set<std::string> names;
		for (const auto& [name, node] : Run(predicate))
			names.insert(name);
		return names;
	}

	std::string fFolder, fPrefix;
	dev_t fDevice = -1;
};

} // namespace

TEST_F(FsQueryTest, QueriesByNameFindTheEntriesOfTheVolume)
{
	const std::string& p = fPrefix;
	struct Case {
		std::string predicate;
		std::set<std::string> names;
	};
	// The first row needs files from two folders, the third combines a match with an exclusion,
	// and the last has to open normally and give an empty set, not an error entry.
	const Case cases[] = {
	    {"name == \"" + p + "-*.cpp\"", {p + "-alpha.cpp", p + "-beta.cpp"}},
	    {"name == \"" + p + "-gamma.h\"", {p + "-gamma.h"}},
	    {"name == \"" + p + "-*\" && name != \"*.cpp\"", {p + "-gamma.h", p + "-delta.txt"}},
	    {"(name == \"" + p + "-a*\") || (name == \"" + p + "-d*\")",
	     {p + "-alpha.cpp", p + "-delta.txt"}},
	    {"name == \"" + p + "-none\"", {}},
	};
	for (const Case& test : cases) {
		SCOPED_TRACE(test.predicate);
		EXPECT_EQ(Names(test.predicate), test.names);
	}
	std::map<std::string, ino_t> found = Run("name == \"" + p + "-beta.cpp\"");
	ASSERT_EQ(found.size(), 1u);
	struct stat st;
	ASSERT_EQ(stat((fFolder + "/sub/" + p + "-beta.cpp").c_str(), &st), 0);
	// The node number must be that of the file in sub, not of the folder that holds it.
	EXPECT_EQ(found.begin()->second, st.st_ino);
}

TEST_F(FsQueryTest, QueriesThatCannotRunSayWhy)
{
	struct Case {
		dev_t device;
		const char* predicate;
		uint32 flags;
		status_t error;
	};
	// Apart from the value under test, the last two rows use a valid name predicate, so their
	// errors must come from the device and from the live flag.
	const Case cases[] = {
	    {fDevice, "size > 10", 0, B_BAD_VALUE},
	    {fDevice, "name == ", 0, B_BAD_VALUE},
	    {fDevice, NULL, 0, B_BAD_VALUE},
	    {(dev_t)-1, "name == \"x\"", 0, B_BAD_VALUE},
	    {fDevice, "name == \"x\"", B_LIVE_QUERY, B_UNSUPPORTED},
	};
	for (const Case& test : cases) {
		SCOPED_TRACE(test.predicate != NULL ? test.predicate : "NULL");
		// Cleared for each row, so that an error left by the row before cannot pass for this
		// one's.
		errno = 0;
		EXPECT_EQ(fs_open_query(test.device, test.predicate, test.flags), nullptr);
		EXPECT_EQ(errno, test.error);
	}
	errno = 0;
	// The separate call for live queries has to refuse in the same way as the flag does above.
	EXPECT_EQ(fs_open_live_query(fDevice, "name == \"x\"", B_LIVE_QUERY, 1, 1), nullptr);
	EXPECT_EQ(errno, B_UNSUPPORTED);
	EXPECT_EQ(fs_read_query(NULL), nullptr);
	EXPECT_EQ(fs_close_query(NULL), -1);
}

TEST(FsIndex, IndicesAreKeptPerVolumeAndListed)
{
	// Redirects the data folder, so the index records made below are written there although the
	// device is the real root volume.
	TempMimeDatabase data;
	dev_t device = DeviceOf("/");
	// Lists the index names afresh at each call. ASSERT macros need a function returning void, so
	// the lambda uses EXPECT and returns by hand when the folder does not open.
	auto listed = [&] {
		std::set<std::string> names;
		DIR* dir = fs_open_index_dir(device);
		EXPECT_NE(dir, nullptr);
		if (dir == NULL)
			return names;
		while (struct dirent* entry = fs_read_index_dir(dir))
			names.insert(entry->d_name);
		EXPECT_EQ(fs_close_index_dir(dir), 0);
		return names;
	};
	// The "name" index is there before anything has been created.
	EXPECT_EQ(listed(), std::set<std::string>{"name"});
	index_info info;
	ASSERT_EQ(fs_stat_index(device, "name", &info), 0);
	EXPECT_EQ(info.type, (uint32)B_STRING_TYPE);

	ASSERT_EQ(fs_create_index(device, "MAIL:from", B_STRING_TYPE, 0), 0);
	ASSERT_EQ(fs_create_index(device, "Media:Rating", B_INT32_TYPE, 0), 0);
	EXPECT_EQ(listed(), (std::set<std::string>{"name", "MAIL:from", "Media:Rating"}));
	ASSERT_EQ(fs_stat_index(device, "Media:Rating", &info), 0);
	EXPECT_EQ(info.type, (uint32)B_INT32_TYPE);
	EXPECT_EQ(info.uid, getuid());
	EXPECT_GT(info.creation_time, 0);
	// The record file is named after the volume's path, percent-encoded: "/" becomes %2F.
	EXPECT_TRUE(std::filesystem::exists(data.Path("data/vorn-indices/%2F.msg")));

	struct Failure {
		const char* what;
		std::function<int()> call;
		status_t error;
	};
	// These calls run in the loop below, after the indices above exist; "create twice" depends on
	// that. "name" can be neither created nor removed, as it is built in.
	const Failure failures[] = {
	    {"create twice", [&] { return fs_create_index(device, "MAIL:from", B_STRING_TYPE, 0); },
	     B_FILE_EXISTS},
	    {"create name", [&] { return fs_create_index(device, "name", B_STRING_TYPE, 0); },
	     B_FILE_EXISTS},
	    {"remove name", [&] { return fs_remove_index(device, "name"); }, B_NOT_ALLOWED},
	    {"stat missing", [&] { return fs_stat_index(device, "MAIL:to", &info); },
	     B_ENTRY_NOT_FOUND},
	    {"bad device", [&] { return fs_create_index((dev_t)-1, "x", B_STRING_TYPE, 0); },
	     B_BAD_VALUE},
	    {"empty name", [&] { return fs_create_index(device, "", B_STRING_TYPE, 0); }, B_BAD_VALUE},
	    {"no info", [&] { return fs_stat_index(device, "name", NULL); }, B_BAD_VALUE},
	};
	for (const Failure& failure : failures) {
		SCOPED_TRACE(failure.what);
		errno = 0;
		// The calls report failure the C way, with -1 and the reason in errno.
		EXPECT_EQ(failure.call(), -1);
		EXPECT_EQ(errno, failure.error);
	}
	EXPECT_EQ(fs_open_index_dir((dev_t)-1), nullptr);

	ASSERT_EQ(fs_remove_index(device, "MAIL:from"), 0);
	EXPECT_EQ(fs_remove_index(device, "MAIL:from"), -1);
	EXPECT_EQ(errno, B_ENTRY_NOT_FOUND);
	// Of all the calls since the last listing, just the one successful removal may show; the
	// failed ones must not have added or removed an index.
	EXPECT_EQ(listed(), (std::set<std::string>{"name", "Media:Rating"}));
}
