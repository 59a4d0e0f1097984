/*
 * Scripts given as strings are compiled by rc into out.rsrc, and the resources are then fetched by
 * type and id and compared byte for byte. Compile writes the script and runs the tool; U32 and
 * Float build the expected bytes of numbers. Some resources are also read through BAppFileInfo and
 * BMessage, to show that the kits accept the same bytes. Calls within one test share in.rdef and
 * out.rsrc, which the merging test depends on and the test of faults has to allow for.
 */
#include <AppFileInfo.h>
#include <Message.h>

#include "SdkTestSupport.h"

#include <string.h>

// Compiles resource scripts with the SDK's rc and reads the resources back.
class RcTest : public SdkTest {
protected:
	Result Compile(const std::string& script, std::vector<std::string> args = {})
	{
		MakeFile("in.rdef", script);
		// Extra arguments end up between the output option and the script, so {"-m"} gives: -o
		// out.rsrc -m in.rdef.
		args.insert(args.begin(), {"-o", "out.rsrc"});
		args.push_back("in.rdef");
		return Tool("rc", args);
	}

	// Lays the value out with its lowest byte first, whatever the machine's own order: 0x01020304
	// becomes 04 03 02 01.
	static std::string U32(uint32 value)
	{
		std::string out;
		for (int i = 0; i < 4; i++)
			out += (char)(value >> (8 * i));
		return out;
	}

	static std::string Float(float value)
	{
		uint32 bits;
		// Copying the bits avoids reading a float through an integer pointer, which the language
		// does not allow. 1.5 has the bits 0x3FC00000 and so becomes 00 00 C0 3F.
		memcpy(&bits, &value, 4);
		return U32(bits);
	}
};

TEST_F(RcTest, ApplicationShorthandsGetTheirTypesIdsAndNames)
{
	Result r = Compile("resource app_signature \"application/x-vnd.Me-Test\";\n"
	                   "resource app_flags B_EXCLUSIVE_LAUNCH | B_ARGV_ONLY;\n"
	                   "resource app_version {\n"
	                   "\tmajor = 1, middle = 2, minor = 3, variety = B_APPV_BETA, internal = 4,\n"
	                   "\tshort_info = \"Test\", long_info = \"Test \" \"program\"\n"
	                   "};\n"
	                   "resource large_icon array { $\"FFFF\" $\"0001\" };\n"
	                   "resource mini_icon $\"0102\";\n"
	                   "resource vector_icon { $\"6E636966\" $\"04\" };\n"
	                   "resource app_name_catalog_entry \"sig:System name:Test\";\n"
	                   "resource file_types message {\n"
	                   "\t\"types\" = \"text/plain\", \"types\" = \"text/x-source-code\"\n"
	                   "};\n");
	ASSERT_EQ(r.status, 0) << r.output;
	std::string name;
	// Strings are stored with their closing zero: 25 characters and the zero make 26. The length
	// has to be given, because a std::string made from a plain literal would stop before that
	// zero.
	EXPECT_EQ(Resource("out.rsrc", 'MIMS', 1, &name),
	          std::string("application/x-vnd.Me-Test\0", 26));
	EXPECT_EQ(name, "BEOS:APP_SIG");
	// B_EXCLUSIVE_LAUNCH is 2 and B_ARGV_ONLY is 8, which together make 10.
	EXPECT_EQ(Resource("out.rsrc", 'APPF', 1, &name), U32(10));
	EXPECT_EQ(name, "BEOS:APP_FLAGS");
	EXPECT_EQ(Resource("out.rsrc", 'CSTR', 1, &name), std::string("sig:System name:Test\0", 21));
	EXPECT_EQ(name, "SYS:NAME");

	std::string version = Resource("out.rsrc", 'APPV', 1, &name);
	// Five numbers of 4 bytes, a short text of 64 and a long text of 256 add up to 340. The short
	// text therefore starts at 20 and the long one at 84.
	ASSERT_EQ(version.size(), 340u);
	EXPECT_EQ(name, "BEOS:APP_VERSION");
	EXPECT_EQ(version.substr(0, 20), U32(1) + U32(2) + U32(3) + U32(2) + U32(4));
	EXPECT_STREQ(version.c_str() + 20, "Test");
	// The script gives this text as two neighbouring strings, which are joined as in C.
	EXPECT_STREQ(version.c_str() + 84, "Test program");

	std::string large = Resource("out.rsrc", 'ICON', 101, &name);
	// An icon of 32 by 32 pixels at one byte each takes 1024 bytes. The script gives just four, so
	// the fifth byte checked below must be a zero filled in by rc. The mini icon is 16 by 16,
	// hence 256.
	ASSERT_EQ(large.size(), 1024u);
	EXPECT_EQ(name, "BEOS:L:STD_ICON");
	EXPECT_EQ(large.substr(0, 5), std::string("\xff\xff\x00\x01\x00", 5));
	EXPECT_EQ(Resource("out.rsrc", 'MICN', 101, &name).size(), 256u);
	EXPECT_EQ(name, "BEOS:M:STD_ICON");
	EXPECT_EQ(Resource("out.rsrc", 'VICN', 101, &name), "ncif\x04");
	EXPECT_EQ(name, "BEOS:ICON");

	// The program's own view of them.
	MakeFile("prog", ReadFile("/bin/true"));
	ASSERT_EQ(Tool("vres", {"merge", "prog", "out.rsrc"}).status, 0);
	BFile file(Path("prog").c_str(), B_READ_ONLY);
	BAppFileInfo info(&file);
	char signature[B_MIME_TYPE_LENGTH];
	ASSERT_EQ(info.GetSignature(signature), B_OK);
	EXPECT_STREQ(signature, "application/x-vnd.Me-Test");
	uint32 flags = 0;
	ASSERT_EQ(info.GetAppFlags(&flags), B_OK);
	EXPECT_EQ(flags, 10u);
	version_info versionInfo;
	ASSERT_EQ(info.GetVersionInfo(&versionInfo, B_APP_VERSION_KIND), B_OK);
	EXPECT_EQ(versionInfo.middle, 2u);
	EXPECT_STREQ(versionInfo.long_info, "Test program");
	BMessage types;
	ASSERT_EQ(info.GetSupportedTypes(&types), B_OK);
	// Index 1 is the second value: repeating a name in a message adds to the field and does not
	// replace it.
	EXPECT_STREQ(types.FindString("types", 1), "text/x-source-code");
}

TEST_F(RcTest, DataFormsBecomeTheirBytes)
{
	// Enumerators count on as in C, so SECOND is 101 and FIFTH is 104. Where no type code is
	// given, the kind of data or its cast decides it.
	Result r = Compile("enum { FIRST = 100, SECOND, FIFTH = FIRST + 4 };\n"
	                   "resource(FIRST, \"number\") 42;\n"
	                   "resource(SECOND) (int8)-1;\n"
	                   "resource(FIFTH) #'TEXT' \"a\\tb\\n\\x41\\101\";\n"
	                   "resource(1) (int16)(0x10 | 3 * 2);\n"
	                   "resource(2) 1.5;\n"
	                   "resource(3) true;\n"
	                   "resource(4) rgb_color { 10, 20, 30 };\n"
	                   "resource(5) rect { 0, 0, 100.5, 50 };\n"
	                   "resource(6) array { \"a\", \"b\" \"c\", (uint16)0x1234 };\n"
	                   "resource(7) point { y = 2, x = 1 };\n"
	                   "resource(8) (#'HEXS') $\"00FF\";\n"
	                   "resource(\"named\") \"by name\";\n"
	                   "resource(9) 'ABCD';\n"
	                   "resource(10) (int64)0x100000000;\n");
	ASSERT_EQ(r.status, 0) << r.output;
	std::string name;
	EXPECT_EQ(Resource("out.rsrc", 'LONG', 100, &name), U32(42));
	EXPECT_EQ(name, "number");
	EXPECT_EQ(Resource("out.rsrc", 'BYTE', 101), "\xff");
	// Both escapes, hexadecimal 41 and octal 101, stand for the letter A. With the closing zero
	// that makes seven bytes.
	EXPECT_EQ(Resource("out.rsrc", 'TEXT', 104), std::string("a\tb\nAA\0", 7));
	// Multiplication binds tighter than |, so the value is 16 | 6 = 22, or 0x16, stored low byte
	// first.
	EXPECT_EQ(Resource("out.rsrc", 'SHRT', 1), std::string("\x16\x00", 2));
	EXPECT_EQ(Resource("out.rsrc", 'FLOT', 2), Float(1.5f));
	EXPECT_EQ(Resource("out.rsrc", 'BOOL', 3), "\x01");
	// The script names three colour parts, and the missing fourth is expected as 0xff.
	EXPECT_EQ(Resource("out.rsrc", 'RGBC', 4), "\x0a\x14\x1e\xff");
	EXPECT_EQ(Resource("out.rsrc", 'RECT', 5), Float(0) + Float(0) + Float(100.5f) + Float(50));
	// The parts follow one another without padding: "a" and its zero, the joined "bc" and its
	// zero, then 0x1234 low byte first, 2 + 3 + 2 = 7 bytes.
	EXPECT_EQ(Resource("out.rsrc", 'RAWT', 6), std::string("a\0bc\0\x34\x12", 7));
	// Fields named out of order still land in the type's own order, x before y.
	EXPECT_EQ(Resource("out.rsrc", 'BPNT', 7), Float(1) + Float(2));
	EXPECT_EQ(Resource("out.rsrc", 'HEXS', 8), std::string("\x00\xff", 2));
	// A resource with a name and no id is expected under id 1. The other resource with that id has
	// a different type, so they do not clash.
	EXPECT_EQ(Resource("out.rsrc", 'CSTR', 1, &name), std::string("by name\0", 8));
	EXPECT_EQ(name, "named");
	EXPECT_EQ(Resource("out.rsrc", 'LONG', 9), U32('ABCD'));
	// The value is 2 to the power of 32, so its single set bit falls in the fifth byte. A number
	// cut to 32 bits would give all zeros.
	EXPECT_EQ(Resource("out.rsrc", 'LLNG', 10), std::string("\0\0\0\0\1\0\0\0", 8));
}

TEST_F(RcTest, UserTypesMessagesArchivesAndImports)
{
	MakeFolder("inc");
	MakeFile("inc/ids.rdef", "enum { R_LABEL = 30 };\n");
	MakeFile("inc/blob.bin", std::string("\0\1\2", 3));
	// The type declared here has a default for count, a label of fixed length and a nested point.
	// The ids and the imported data both sit in inc, so they are found through the -I option.
	Result r = Compile("#include \"ids.rdef\"\n"
	                   "type #'MYTY' mytype { int32 count = 3, string label[8], point where };\n"
	                   "resource(R_LABEL) mytype { label = \"abc\", where = { 1, 2 } };\n"
	                   "resource(31) message('abcd') {\n"
	                   "\tint64 \"big\" = 5, \"flag\" = true, \"s\" = \"x\", \"s\" = \"y\",\n"
	                   "\t\"nested\" = message(2) { \"n\" = 7 }\n"
	                   "};\n"
	                   "resource(32) archive(\"libx.so\") BButton { \"_label\" = \"OK\" };\n"
	                   "resource(33) import \"blob.bin\";\n"
	                   "resource(34) array import \"blob.bin\";\n",
	                   {"-I", "inc"});
	ASSERT_EQ(r.status, 0) << r.output;
	// count keeps its default of 3, and "abc" is filled up with zeros to the declared 8 bytes
	// before the two coordinates follow.
	EXPECT_EQ(Resource("out.rsrc", 'MYTY', 30),
	          U32(3) + std::string("abc\0\0\0\0\0", 8) + Float(1) + Float(2));

	std::string flat = Resource("out.rsrc", 'MSGG', 31);
	BMessage message;
	ASSERT_EQ(message.Unflatten(flat.data()), B_OK);
	EXPECT_EQ(message.what, (uint32)'abcd');
	EXPECT_EQ(message.FindInt64("big"), 5);
	EXPECT_TRUE(message.FindBool("flag"));
	EXPECT_STREQ(message.FindString("s", 1), "y");
	BMessage nested;
	ASSERT_EQ(message.FindMessage("nested", &nested), B_OK);
	EXPECT_EQ(nested.what, 2u);
	EXPECT_EQ(nested.FindInt32("n"), 7);

	BMessage archive;
	flat = Resource("out.rsrc", 'MSGG', 32);
	ASSERT_EQ(archive.Unflatten(flat.data()), B_OK);
	// The script sets just _label as a field. The class and add_on fields come from the archive's
	// own heading.
	EXPECT_STREQ(archive.FindString("class"), "BButton");
	EXPECT_STREQ(archive.FindString("add_on"), "libx.so");
	EXPECT_STREQ(archive.FindString("_label"), "OK");

	EXPECT_EQ(Resource("out.rsrc", 'RAWT', 33), std::string("\0\1\2", 3));
	EXPECT_EQ(Resource("out.rsrc", 'RAWT', 34), std::string("\0\1\2", 3));
}

TEST_F(RcTest, FaultsNameTheLineAndWriteNothing)
{
	// The second text is a piece of the expected output. Cases that include a file name and line
	// also pin down where the fault is reported.
	struct Case {
		const char* script;
		const char* message;
	} cases[] = {
	    {"resource(1) \"open;\n", "in.rdef:1: error: string without its closing quote"},
	    {"\n\nresource(1) $\"ABC\";\n", "in.rdef:3: error: raw data needs an even number"},
	    {"resource(1) NOPE;\n", "unknown name 'NOPE'"},
	    {"resource(1) 1;\nresource(1) 2;\n", "in.rdef:2: error: a resource of this type"},
	    {"resource(1) import \"missing.bin\";\n", "cannot read the imported file"},
	    {"resource(1) (int8)\"text\";\n", "cannot be cast"},
	    {"resource(1) 1 / 0;\n", "division by zero"},
	    {"#include \"nowhere.rdef\"\n", "cannot find the included file"},
	    {"resource(1) message { \"a\" = 1, \"a\" = \"s\" };\n", "another type"},
	    {"/* never closed\n", "comment without its end"},
	    {"resource(1) 1\n", "expected ';'"},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.script);
		Result r = Compile(c.script);
		EXPECT_NE(r.status, 0);
		EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
		// The cases share one output name, so a case that wrongly compiled would make the later
		// ones fail here too.
		EXPECT_FALSE(Exists(Path("out.rsrc")));
	}
}

TEST_F(RcTest, MergingKeepsTheOutputAndReplacesDuplicates)
{
	ASSERT_EQ(Compile("resource(1) \"one\";\nresource(2) \"two\";\n").status, 0);
	// With -m a second definition of the same type and id replaces the first, so "again" wins over
	// both "second" and the old "two". Without -m such a repeat is an error, as the test of faults
	// shows.
	Result r = Compile("resource(2) \"second\";\nresource(2) \"again\";\n", {"-m"});
	ASSERT_EQ(r.status, 0) << r.output;
	EXPECT_EQ(Resource("out.rsrc", 'CSTR', 1), std::string("one\0", 4));
	EXPECT_EQ(Resource("out.rsrc", 'CSTR', 2), std::string("again\0", 6));
	// Without -m the output is made afresh.
	ASSERT_EQ(Compile("resource(3) \"three\";\n").status, 0);
	EXPECT_EQ(Resource("out.rsrc", 'CSTR', 1), "<none>");
}

TEST_F(RcTest, StandardInputAndAutoNames)
{
	MakeFile("script", "enum { R_ABOUT = 5 };\nresource(R_ABOUT) \"about\";\n");
	// The lone dash makes rc read its standard input, and a shell is needed for the redirection.
	// The quotes keep an SDK path with spaces together as one word.
	std::string shell = "'" + Sdk() + "/bin/rc' --auto-names -o out.rsrc - < script";
	Result r = Run({"/bin/sh", "-c", shell}, "");
	ASSERT_EQ(r.status, 0) << r.output;
	std::string name;
	EXPECT_EQ(Resource("out.rsrc", 'CSTR', 5, &name), std::string("about\0", 6));
	// The script gives no name, so it is taken from the enumerator used as the id.
	EXPECT_EQ(name, "R_ABOUT");
}
