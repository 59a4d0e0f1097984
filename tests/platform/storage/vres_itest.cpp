/*
 * Runs the vres command line tool as a user would and checks its exit status, its output and the
 * files it leaves. Each test prepares input files in the temporary folder, calls Vres() with the
 * arguments, and reads the outcome back through BResources, so the tool's writing is not judged by
 * its own reading alone. The target is usually "prog", a copy of /bin/true, which is run
 * afterwards to show that it still works as a program.
 */
#include <File.h>
#include <Resources.h>

#include "StorageTestSupport.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <vector>

// Runs the resource tool (built next to the tests) with its output in files.
class VresTest : public TempFolderTest {
protected:
	// Outcome of one run: the exit code, or -1 after a signal, and the text of both output
	// streams.
	struct Result {
		int status;
		std::string out;
		std::string err;
	};

	// Starts the tool in a child process and waits for it. Names in args are relative to the
	// temporary folder, which is the child's working directory.
	Result Vres(std::vector<std::string> args)
	{
		std::string tool = std::string(VORN_BINARY_DIR) + "/sdk/bin/vres";
		EXPECT_TRUE(Exists(tool)) << "the resource tool is not built: " << tool;
		args.insert(args.begin(), tool);
		std::string outPath = Path(".out"), errPath = Path(".err");
		pid_t child = fork();
		if (child == 0) {
			// Done in the child, so the working directory of the test process does not change. The
			// codes 126 and 127 tell a failed chdir() from a failed execv().
			if (chdir(fRoot.c_str()) != 0)
				_exit(126);
			int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
			int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
			dup2(out, 1);
			dup2(err, 2);
			// The pointers refer to the strings in args, which stay unchanged until execv() takes
			// over. The list has to end with a null pointer.
			std::vector<char*> argv;
			for (std::string& arg : args)
				argv.push_back(arg.data());
			argv.push_back(nullptr);
			execv(argv[0], argv.data());
			_exit(127);
		}
		int status = 0;
		waitpid(child, &status, 0);
		// The files are read only after the child has ended, so the output is complete.
		return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(outPath), ReadFile(errPath)};
	}

	std::string Resource(const std::string& file, type_code type, int32 id)
	{
		BFile f(Path(file).c_str(), B_READ_ONLY);
		BResources resources(&f);
		size_t size = 0;
		const void* data = resources.LoadResource(type, id, &size);
		return data != NULL ? std::string(static_cast<const char*>(data), size) : "<none>";
	}

	int RunProgram(const std::string& file)
	{
		int status = system(Path(file).c_str());
		return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
	}

	void SetUp() override
	{
		TempFolderTest::SetUp();
		MakeFile("prog", ReadFile("/bin/true"));
		// The copy has to be made executable before RunProgram() can start it.
		chmod(Path("prog").c_str(), 0755);
	}
};

TEST_F(VresTest, AddListExtractRemove)
{
	MakeFile("words.txt", "alpha\nbeta\n");
	Result r = Vres({"add", "prog", "TOKE", "1", "keywords", "words.txt"});
	ASSERT_EQ(r.status, 0) << r.err;
	// A type can also be given as a number: 53 4b 45 4c are the ASCII codes of SKEL, which is how
	// the listing shows it.
	r = Vres({"add", "prog", "0x534b454c", "9", "skel", "words.txt"});
	ASSERT_EQ(r.status, 0) << r.err;
	EXPECT_EQ(RunProgram("prog"), 0);

	r = Vres({"list", "prog"});
	ASSERT_EQ(r.status, 0) << r.err;
	// Type, id, size and name, separated by tabs. "alpha\nbeta\n" is 11 bytes.
	EXPECT_EQ(r.out, "TOKE\t1\t11\tkeywords\nSKEL\t9\t11\tskel\n");

	r = Vres({"extract", "prog", "TOKE", "1", "out.txt"});
	ASSERT_EQ(r.status, 0) << r.err;
	EXPECT_EQ(ReadFile(Path("out.txt")), "alpha\nbeta\n");

	r = Vres({"remove", "prog", "TOKE", "1"});
	ASSERT_EQ(r.status, 0) << r.err;
	EXPECT_EQ(Resource("prog", 'TOKE', 1), "<none>");
	EXPECT_EQ(Resource("prog", 'SKEL', 9), "alpha\nbeta\n");
	EXPECT_EQ(RunProgram("prog"), 0);
}

TEST_F(VresTest, MergeResourceFilesIntoAProgram)
{
	MakeFile("a", "A");
	MakeFile("b", "B");
	ASSERT_EQ(Vres({"add", "one.rsrc", "MICN", "101", "mini", "a"}).status, 0);
	ASSERT_EQ(Vres({"add", "two.rsrc", "ICON", "101", "large", "b"}).status, 0);
	ASSERT_EQ(Vres({"add", "two.rsrc", "MICN", "101", "replaced", "b"}).status, 0);
	// Files are merged in the order given and the later one wins: MICN 101 is "A" in one.rsrc and
	// "B" in two.rsrc, so "B" remains.
	Result r = Vres({"merge", "prog", "one.rsrc", "two.rsrc"});
	ASSERT_EQ(r.status, 0) << r.err;
	EXPECT_EQ(Resource("prog", 'MICN', 101), "B");
	EXPECT_EQ(Resource("prog", 'ICON', 101), "B");
	EXPECT_EQ(RunProgram("prog"), 0);
}

TEST_F(VresTest, ApplyAManifest)
{
	MakeFolder("res");
	MakeFile("res/cpp.txt", "int\n");
	MakeFile("res/be.txt", "BView\n");
	// Each entry is type, id, name and data file. The comment line, the empty line and the extra
	// spaces must all be accepted.
	MakeFile("manifest", "# resources\n"
	                     "TOKE 1 tokens_cpp.txt res/cpp.txt\n"
	                     "\n"
	                     "  TOKE   2  tokens_be.txt   res/be.txt   # trailing comment\n");
	Result r = Vres({"apply", "prog", "manifest"});
	ASSERT_EQ(r.status, 0) << r.err;
	EXPECT_EQ(Resource("prog", 'TOKE', 1), "int\n");
	EXPECT_EQ(Resource("prog", 'TOKE', 2), "BView\n");
	// Applying again replaces the same type and id.
	MakeFile("res/cpp.txt", "float\n");
	ASSERT_EQ(Vres({"apply", "prog", "manifest"}).status, 0);
	EXPECT_EQ(Resource("prog", 'TOKE', 1), "float\n");
	r = Vres({"list", "prog"});
	// Still two records in the old order, so the second run replaced and did not append. "float\n"
	// and "BView\n" are 6 bytes each.
	EXPECT_EQ(r.out, "TOKE\t1\t6\ttokens_cpp.txt\nTOKE\t2\t6\ttokens_be.txt\n");
	EXPECT_EQ(RunProgram("prog"), 0);
}

struct FailureCase {
	std::vector<std::string> args;
	const char* message; // part of the error output
};

TEST_F(VresTest, FailuresSayWhatWentWrongAndExitNonZero)
{
	MakeFile("data", "x");
	MakeFile("notes.txt", "plain text");
	MakeFile("bad-manifest", "TOKE 1 name\n");
	MakeFile("missing-manifest", "TOKE 1 name nothing.txt\n");
	MakeFile("type-manifest", "TOOLONG 1 name data\n");
	// The messages matter as much as the status, since a tool that could not be started would also
	// give a non-zero code. "bad-manifest:1" also requires the number of the faulty manifest line.
	const FailureCase cases[] = {
	    {{"add", "prog", "TOK", "1", "n", "data"}, "bad resource type"},
	    {{"add", "prog", "TOKE", "x1", "n", "data"}, "bad resource id"},
	    {{"add", "prog", "TOKE", "1", "n", "nothing"}, "cannot read nothing"},
	    {{"add", "notes.txt", "TOKE", "1", "n", "data"}, "notes.txt"},
	    {{"list", "nothing"}, "nothing"},
	    {{"extract", "prog", "TOKE", "5", "out"}, "no resource TOKE 5"},
	    {{"remove", "prog", "TOKE", "5"}, "no resource TOKE 5"},
	    {{"merge", "prog", "nothing.rsrc"}, "cannot merge nothing.rsrc"},
	    {{"apply", "prog", "bad-manifest"}, "bad-manifest:1"},
	    {{"apply", "prog", "missing-manifest"}, "cannot read nothing.txt"},
	    {{"apply", "prog", "type-manifest"}, "bad resource type"},
	    {{"apply", "prog", "no-manifest"}, "cannot read the manifest"},
	    {{"frobnicate"}, "usage"},
	    {{}, "usage"},
	};
	for (const FailureCase& c : cases) {
		Result r = Vres(c.args);
		std::string command = c.args.empty() ? "(none)" : c.args[0];
		EXPECT_NE(r.status, 0) << command;
		EXPECT_NE(r.err.find(c.message), std::string::npos) << command << ": " << r.err;
	}
	// The refused "add" must not have touched the text file, nor the other failures damaged the
	// program.
	EXPECT_EQ(ReadFile(Path("notes.txt")), "plain text");
	EXPECT_EQ(RunProgram("prog"), 0);
}
