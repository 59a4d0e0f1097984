// InitHashTable reads the keyword lists from the running program's own file.
// Each case runs a copy of this program, with the resources it needs attached,
// in a scenario given through the environment, and reads what it printed.
#include "syntax/Hash.h"
#include "syntax/Scanner.h"

#include <Application.h>
#include <File.h>
#include <List.h>
#include <Resources.h>
#include <StringItem.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

// POSIX leaves it to the program to declare this variable.
extern char** environ;

namespace {

// When this variable is set, main plays the child instead of running the tests. Run sets it for
// the child only.
const char* kScenario = "VORN_TOKE_SCENARIO";

// The table must not be null. That holds even when nothing was loaded, as the expected "tables 0 0
// 0" lines show.
int32 Entries(const Hash* table)
{
	int32 count = 0;
	for (int32 i = 0; i < Hash::BUCKETS; i++) {
		for (const hsh* entry = table->buckets[i]; entry != NULL; entry = entry->next)
			count++;
	}
	return count;
}

void PrintTables()
{
	printf("tables %d %d %d\n", (int)Entries(cpphash), (int)Entries(behash),
	       (int)Entries(consthash));
}

// What the child does; its standard output is compared by the parent.
int RunScenario(const std::string& scenario)
{
	// Unbuffered output reaches the pipe in the order it is printed. The call has to come before
	// anything is written to stdout.
	setvbuf(stdout, NULL, _IONBF, 0);
	if (scenario == "no-app") {
		InitHashTable();
		PrintTables();
		return 0;
	}
	BApplication app("application/x-vnd.Vorn4-syntax-test");
	// Any name other than "race" and "no-app" ends up here; the tests use "load".
	if (scenario != "race") {
		InitHashTable();
		PrintTables();
		return 0;
	}
	// Two threads reach the first load together; each must see full tables.
	int32 seen[2][3];
	std::vector<std::thread> threads;
	for (int t = 0; t < 2; t++) {
		// t is captured by value because the loop changes it. Each thread writes only its own row
		// of seen, so no lock is needed.
		threads.emplace_back([&seen, t] {
			InitHashTable();
			// Counted in the thread as soon as its own call returns. If that call came back while
			// the other thread was still filling the tables, the numbers would be too low.
			seen[t][0] = Entries(cpphash);
			seen[t][1] = Entries(behash);
			seen[t][2] = Entries(consthash);
		});
	}
	// Both rows are complete only after the joins. Printing them from here also keeps the output
	// in a fixed order.
	for (std::thread& thread : threads)
		thread.join();
	for (int t = 0; t < 2; t++)
		printf("thread %d %d %d\n", (int)seen[t][0], (int)seen[t][1], (int)seen[t][2]);

	// Kept from before the second call, so a reload that made new tables would show as "new" even
	// with equal counts.
	const Hash* tables[3] = {cpphash, behash, consthash};
	InitHashTable();
	const bool same = tables[0] == cpphash && tables[1] == behash && tables[2] == consthash;
	printf("again %s\n", same ? "same" : "new");
	PrintTables();
	// The parent expects "3 4 5 0": 3 for a C++ word, 4 for a platform name, 5 for a constant and
	// 0 for "Int", which is in no table.
	printf("lookups %d %d %d %d\n", (int)QuickCheck("int", 3), (int)QuickCheck("BView", 5),
	       (int)QuickCheck("B_OK", 4), (int)QuickCheck("Int", 3));
	BList* hints = ComparePart("B_OK", 4);
	for (int32 i = 0; i < hints->CountItems(); i++) {
		BStringItem* item = static_cast<BStringItem*>(hints->ItemAt(i));
		printf("hint %s\n", item->Text());
		delete item;
	}
	delete hints;
	return 0;
}

std::string ReadFile(const std::filesystem::path& path)
{
	std::ifstream in(path, std::ios::binary);
	return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string ListText(const char* name)
{
	return ReadFile(std::filesystem::path(VORN_SOURCE_DIR) / "resources" / name);
}

class InitHashTableTest : public testing::Test {
protected:
	void SetUp() override
	{
		// mkdtemp writes the final name over the X characters, so the pattern must be a writable
		// string and is taken as the folder only afterwards.
		std::string pattern =
		    (std::filesystem::temp_directory_path() / "vorn-toke-XXXXXX").string();
		ASSERT_NE(mkdtemp(pattern.data()), nullptr);
		fFolder = pattern;
	}

	void TearDown() override
	{
		std::error_code error;
		// The overload with an error code does not throw when the removal fails.
		std::filesystem::remove_all(fFolder, error);
	}

	// A copy of this program with the given texts as 'TOKE' 1, 2, 3 (a null
	// text is left out).
	std::string Copy(const char* const texts[3], const size_t sizes[3])
	{
		const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
		const std::filesystem::path copy = fFolder / "program";
		// Throws if "program" already exists, so each folder can hold only one copy.
		std::filesystem::copy_file(self, copy);
		// Both objects are local, so the file is closed again before Run starts it. Linux refuses
		// to execute a file that is still open for writing.
		BFile file(copy.c_str(), B_READ_WRITE);
		EXPECT_EQ(file.InitCheck(), B_OK);
		BResources resources(&file);
		EXPECT_EQ(resources.InitCheck(), B_OK);
		const char* names[3] = {"tokens_cpp.txt", "tokens_be.txt", "tokens_const.txt"};
		for (int32 i = 0; i < 3; i++) {
			if (texts[i] != NULL) {
				EXPECT_EQ(
				    resources.AddResource(TOKEN_RESOURCE_TYPE, i + 1, texts[i], sizes[i], names[i]),
				    B_OK);
			}
		}
		EXPECT_EQ(resources.Sync(), B_OK);
		return copy.string();
	}

	std::string CopyWithLists(bool cpp = true)
	{
		// The strings must live until Copy returns, because texts only points into them.
		const std::string lists[3] = {ListText("tokens_cpp.txt"), ListText("tokens_be.txt"),
		                              ListText("tokens_const.txt")};
		const char* texts[3] = {cpp ? lists[0].data() : NULL, lists[1].data(), lists[2].data()};
		const size_t sizes[3] = {lists[0].size(), lists[1].size(), lists[2].size()};
		return Copy(texts, sizes);
	}

	// Runs program in scenario; its standard output.
	std::string Run(const std::string& program, const char* scenario)
	{
		std::vector<std::string> environment = {std::string(kScenario) + "=" + scenario};
		for (char** variable = environ; *variable != NULL; variable++) {
			// Drops an inherited scenario, so that the child sees just the one set above.
			if (strncmp(*variable, kScenario, strlen(kScenario)) != 0)
				environment.push_back(*variable);
		}
		std::vector<char*> envp;
		// Pointers are taken only once the vector is complete, since a later push_back could move
		// the strings.
		for (std::string& variable : environment)
			envp.push_back(variable.data());
		envp.push_back(NULL);
		std::string path = program;
		char* argv[] = {path.data(), NULL};

		int pipeEnds[2];
		if (pipe(pipeEnds) != 0)
			return "pipe failed";
		posix_spawn_file_actions_t actions;
		posix_spawn_file_actions_init(&actions);
		// The child's standard output becomes the write end of the pipe; it has no use for the
		// read end.
		posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
		posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
		pid_t child;
		const int spawned = posix_spawn(&child, path.c_str(), &actions, NULL, argv, envp.data());
		posix_spawn_file_actions_destroy(&actions);
		// The parent must give up its write end before reading. While it stays open, read never
		// reports the end, even after the child has exited.
		close(pipeEnds[1]);
		std::string output;
		char buffer[4096];
		// Reads to the end before waiting. A child that filled the pipe would otherwise block in
		// its write while the parent blocked in waitpid.
		for (ssize_t count; (count = read(pipeEnds[0], buffer, sizeof(buffer))) > 0;)
			output.append(buffer, count);
		close(pipeEnds[0]);
		// After a failed spawn child holds no process id, so this must return before waitpid.
		if (spawned != 0)
			return "spawn failed";
		int status = 0;
		waitpid(child, &status, 0);
		EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
		return output;
	}

	std::filesystem::path fFolder;
};

TEST_F(InitHashTableTest, LoadsTheListsOnceFromTheProgramsResources)
{
	// Each thread reports full tables, and the second call in RunScenario keeps the same ones.
	EXPECT_EQ(Run(CopyWithLists(), "race"), "thread 109 1526 1123\n"
	                                        "thread 109 1526 1123\n"
	                                        "again same\n"
	                                        "tables 109 1526 1123\n"
	                                        "lookups 3 4 5 0\n"
	                                        "hint B_OK\n");
}

TEST_F(InitHashTableTest, ProgramWithoutListsGetsEmptyTables)
{
	const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
	EXPECT_EQ(Run(self, "load"), "Couldn't locate Resources.. (10)\ntables 0 0 0\n");
}

TEST_F(InitHashTableTest, NoApplicationGivesEmptyTablesSilently)
{
	// The lists are attached here, so the empty tables come from the missing application alone.
	EXPECT_EQ(Run(CopyWithLists(), "no-app"), "tables 0 0 0\n");
}

TEST_F(InitHashTableTest, MissingFirstListIsReported)
{
	// The second and third lists are still loaded when the first is absent.
	EXPECT_EQ(Run(CopyWithLists(false), "load"),
	          "Couldn't locate Resources.. (10)\ntables 0 1526 1123\n");
}

TEST_F(InitHashTableTest, EmptyOrUnendedFirstListIsReported)
{
	struct Case {
		std::string first;
		const char* output;
	};
	// An empty first list gives the same message as a missing one; a list with bytes but no ended
	// word gives the other. "int\nclass" yields one word and no message, although lists 2 and 3
	// are left out.
	const Case cases[] = {
	    {"", "Couldn't locate Resources.. (10)\ntables 0 0 0\n"},
	    {"int", "Couldn't locate Resources.. (2)\ntables 0 0 0\n"},
	    {"\n\n", "Couldn't locate Resources.. (2)\ntables 0 0 0\n"},
	    {"int\nclass", "tables 1 0 0\n"},
	};
	for (const Case& c : cases) {
		// Copy needs a folder without "program" in it, so each case starts with a new one.
		TearDown();
		SetUp();
		const char* texts[3] = {c.first.data(), NULL, NULL};
		const size_t sizes[3] = {c.first.size(), 0, 0};
		EXPECT_EQ(Run(Copy(texts, sizes), "load"), c.output) << "list '" << c.first << "'";
	}
}

// The build attaches the three lists to the program itself.
TEST(ProgramResourcesTest, VornCarriesTheThreeLists)
{
	const std::string program = std::string(VORN_BINARY_DIR) + "/vorn";
	ASSERT_TRUE(std::filesystem::exists(program)) << "build the vorn target first";
	BFile file(program.c_str(), B_READ_ONLY);
	ASSERT_EQ(file.InitCheck(), B_OK);
	BResources resources(&file);
	ASSERT_EQ(resources.InitCheck(), B_OK);
	const char* names[3] = {"tokens_cpp.txt", "tokens_be.txt", "tokens_const.txt"};
	for (int32 id = 1; id <= 3; id++) {
		const std::string list = ListText(names[id - 1]);
		const char* name = NULL;
		size_t size = 0;
		ASSERT_TRUE(resources.GetResourceInfo(TOKEN_RESOURCE_TYPE, id, &name, &size)) << id;
		EXPECT_STREQ(name, names[id - 1]);
		// Must hold before the read below, and stops the test if it does not.
		ASSERT_EQ(size, list.size()) << names[id - 1];
		std::string data(size, '\0');
		ASSERT_EQ(resources.ReadResource(TOKEN_RESOURCE_TYPE, id, data.data(), 0, size), B_OK);
		// Compared as a bool so that a failure names the list instead of printing both texts.
		EXPECT_TRUE(data == list) << names[id - 1] << " differs from its list file";
	}
}

} // namespace

int main(int argc, char** argv)
{
	// Comes before googletest starts; otherwise the child would run the tests itself and start
	// further children.
	if (const char* scenario = getenv(kScenario))
		return RunScenario(scenario);
	testing::InitGoogleTest(&argc, argv);
	return RUN_ALL_TESTS();
}
