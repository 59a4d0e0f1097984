/*
 * Tests here write a small project into the test's own folder, run bemake on it and judge the
 * outcome by the exit status, the printed text and the files left behind. MakeProject and Makefile
 * supply the usual project, with a test's own variables slipped in ahead of the engine's include
 * line, while tests with other needs write their files by hand. Programs that were really built
 * are mostly run as well, since a link that succeeds says nothing about whether the libraries are
 * found at run time. Within a test the steps build on one another: sources and resource files come
 * first, then the build, then targets such as install and clean.
 */
#include "SdkTestSupport.h"

#include <sys/utsname.h>

// Builds small programs written the platform's way with the SDK's make
// command and engine, then runs what they built.
class MakefileEngineTest : public SdkTest {
protected:
	Result Bemake(const std::string& folder, std::vector<std::string> args = {})
	{
		// The folder is where the tool runs, named relative to the test's folder. An empty one
		// runs it from the test's folder itself, as the tests of -C do.
		return Tool("bemake", args, folder);
	}

	// A project folder with a program that uses the kits and prints a line.
	void MakeProject(const std::string& folder, const std::string& makefile,
	                 const std::string& greeting = "hello")
	{
		MakeFolder(folder);
		// The greeting is pasted straight into a C string literal, so it must not hold an
		// unescaped quote, backslash or line break. The output is the greeting, a space and the
		// develop directory, so the default greeting gives "hello " followed by the SDK's path.
		MakeFile(folder + "/Hello.cpp", "#include <be/support/String.h>\n"
		                                "#include <storage/FindDirectory.h>\n"
		                                "#include <Path.h>\n"
		                                "#include <stdio.h>\n"
		                                "int main()\n"
		                                "{\n"
		                                "\tBString text(\"" +
		                                    greeting +
		                                    "\");\n"
		                                    "\tBPath sdk;\n"
		                                    "\tfind_directory(B_SYSTEM_DEVELOP_DIRECTORY, &sdk);\n"
		                                    "\tprintf(\"%s %s\\n\", text.String(), sdk.Path());\n"
		                                    "\treturn 0;\n"
		                                    "}\n");
		// The text is written as it stands. Some tests pass an empty one and either replace the
		// file later or point bemake at another makefile.
		MakeFile(folder + "/Makefile", makefile);
	}

	// The caller's variables stand after the defaults and before the include. In make the last
	// plain assignment wins, so "TYPE = DRIVER" overrides the TYPE = APP above it, and the engine
	// still sees the result. Several settings go in one string, parted by line breaks; the last
	// needs none, because one is added here.
	static std::string Makefile(const std::string& variables,
	                            const std::string& include = "/boot/develop/etc/makefile-engine")
	{
		return "NAME = Hello\nTYPE = APP\nSRCS = Hello.cpp\nLIBS = be root $(STDCPPLIBS)\n" +
		       variables + "\ninclude " + include + "\n";
	}

	// Works out the folder name the engine should choose when OBJ_DIR is not set. On an x86_64
	// machine with compiler version 13, the kind "release" gives objects.x86_64-cc13-release.
	static std::string ObjectsFolder(const char* kind)
	{
		struct utsname name;
		uname(&name);
		// The number is the major version reported by the compiler that built this test, so the
		// names agree only if the engine's compiler reports the same one.
		return std::string("objects.") + name.machine + "-cc" + std::to_string(__GNUC__) + "-" +
		       kind;
	}
};

TEST_F(MakefileEngineTest, EveryIncludeSpellingBuildsAProgramThatFindsLibbe)
{
	// These reach the engine by two absolute paths and two make variables. DEVEL_DIRECTORY is set
	// by the makefile below, but BUILDHOME is not, so it has to be known to make from elsewhere.
	const char* includes[] = {
	    "/boot/develop/etc/makefile-engine",
	    "/boot/system/develop/etc/makefile-engine",
	    "$(BUILDHOME)/etc/makefile-engine",
	    "$(DEVEL_DIRECTORY)/etc/makefile-engine",
	};
	int n = 0;
	for (const char* include : includes) {
		SCOPED_TRACE(include);
		// A new folder for every spelling, p0 to p3, so that objects left by an earlier round
		// cannot make a later one look built.
		std::string folder = "p" + std::to_string(n++);
		// The := form runs findpaths as soon as make reads the line, which has to happen before
		// the include line uses the variable.
		std::string variables = "OBJ_DIR = objs\nTARGET_DIR = .\n"
		                        "DEVEL_DIRECTORY := $(shell findpaths -r \"makefile_engine\" "
		                        "B_FIND_PATH_DEVELOP_DIRECTORY)\n";
		MakeProject(folder, Makefile(variables, include));
		Result built = Bemake(folder);
		ASSERT_EQ(built.status, 0) << built.output;
		// No library path in the environment: the program finds libbe by itself.
		Result ran = Run({Path(folder + "/Hello")}, folder);
		EXPECT_EQ(ran.status, 0) << ran.output;
		EXPECT_EQ(ran.output, "hello " + Sdk() + "\n");
	}
}

TEST_F(MakefileEngineTest, ObjectsFolderIsNamedAfterProcessorCompilerAndKind)
{
	// With neither OBJ_DIR nor TARGET_DIR set, the program lands beside its objects in the derived
	// folder.
	MakeProject("release", Makefile(""));
	ASSERT_EQ(Bemake("release").status, 0);
	EXPECT_TRUE(Exists(Path("release/" + ObjectsFolder("release") + "/Hello.o")));
	EXPECT_TRUE(Exists(Path("release/" + ObjectsFolder("release") + "/Hello")));

	// Turning the debugger on changes the last part of the folder's name, so debug and release
	// objects of one project do not mix.
	MakeProject("debug", Makefile("DEBUGGER = TRUE"));
	ASSERT_EQ(Bemake("debug").status, 0);
	EXPECT_TRUE(Exists(Path("debug/" + ObjectsFolder("debug") + "/Hello")));

	// With both variables set, objects and program part ways, and the derived name plays no role.
	MakeProject("own", Makefile("OBJ_DIR = _objects\nTARGET_DIR = out"));
	ASSERT_EQ(Bemake("own").status, 0);
	EXPECT_TRUE(Exists(Path("own/_objects/Hello.o")));
	EXPECT_TRUE(Exists(Path("own/out/Hello")));
}

TEST_F(MakefileEngineTest, VariablesBecomeCompilerAndLinkerOptions)
{
	// An expected option carries its surrounding spaces so that it matches as a whole word: " -g "
	// is not found inside a longer option that merely starts with -g. DEBUGGER together with
	// OPTIMIZE = FULL expects -O0, so the debugger setting has to win. In LIBS a bare name turns
	// into -l and the name, while libx.a is passed on as written.
	struct Case {
		const char* variables;
		std::vector<std::string> expected;
	} cases[] = {
	    {"", {" -O3 "}},
	    {"OPTIMIZE = FULL", {" -O3 "}},
	    {"OPTIMIZE = SOME", {" -O1 "}},
	    {"OPTIMIZE = NONE", {" -O0 "}},
	    {"DEBUGGER = TRUE\nOPTIMIZE = FULL", {" -O0 ", " -g "}},
	    {"SYMBOLS = TRUE", {" -g "}},
	    {"WARNINGS = ALL", {" -Wall "}},
	    {"WARNINGS = NONE", {" -w "}},
	    {"DEFINES = ONE TWO=2", {" -DONE ", " -DTWO=2 "}},
	    {"SYSTEM_INCLUDE_PATHS = sys", {" -isystem sys "}},
	    {"LOCAL_INCLUDE_PATHS = inc", {" -iquote inc "}},
	    {"COMPILER_FLAGS = -fno-rtti", {" -fno-rtti "}},
	    {"LINKER_FLAGS = -Wl,--as-needed", {" -Wl,--as-needed "}},
	    {"LIBPATHS = libs", {" -Llibs "}},
	    {"LIBS = be tracker translation root m libx.a",
	     {" -lbe ", " -ltracker ", " -ltranslation ", " -lm ", " libx.a"}},
	};
	int n = 0;
	for (const Case& c : cases) {
		SCOPED_TRACE(c.variables);
		std::string folder = "v" + std::to_string(n++);
		MakeProject(folder, Makefile(c.variables));
		// With -n make prints the commands without running them, so the folders and libraries
		// named in the cases need not exist.
		Result dry = Bemake(folder, {"-n"});
		ASSERT_EQ(dry.status, 0) << dry.output;
		std::string commands = dry.output;
		// An option at the end of a line is followed by a line break, not a space. Turning breaks
		// into spaces and adding one at the end lets "-lm" as the last word still match " -lm ".
		for (char& ch : commands)
			ch = ch == '\n' ? ' ' : ch;
		commands += " ";
		for (const std::string& option : c.expected)
			EXPECT_NE(commands.find(option), std::string::npos) << option << " in " << dry.output;
	}
}

TEST_F(MakefileEngineTest, IncludePathsAndDefinesReachTheSources)
{
	// This is used for the folder alone. The Hello.cpp it writes is not built, since SRCS below
	// names another source, and its empty makefile is replaced.
	MakeProject("p", "");
	MakeFolder("p/inc");
	MakeFolder("p/sys");
	MakeFolder("p/src");
	MakeFile("p/inc/local.h", "#define LOCAL_WORD \"local\"\n");
	MakeFile("p/sys/system.h", "#define SYSTEM_WORD \"system\"\n");
	// The source sits in src while local.h sits in inc, so the quoted include cannot be met from
	// the source's own folder and depends on LOCAL_INCLUDE_PATHS.
	MakeFile("p/src/Main.cpp", "#include \"local.h\"\n"
	                           "#include <system.h>\n"
	                           "#include <Be.h>\n"
	                           "#include <stdio.h>\n"
	                           "int main()\n"
	                           "{\n"
	                           "\tprintf(\"%s %s %d\\n\", LOCAL_WORD, SYSTEM_WORD, ANSWER);\n"
	                           "\treturn 0;\n"
	                           "}\n");
	// TYPE is left out, and a program is still expected. TARGET_DIR is left out too, so the
	// program goes to OBJ_DIR, which is why it is run from p/o.
	MakeFile("p/Makefile", "NAME = Words\nSRCS = src/Main.cpp\nLIBS = be\n"
	                       "LOCAL_INCLUDE_PATHS = inc\nSYSTEM_INCLUDE_PATHS = sys\n"
	                       "DEFINES = ANSWER=42\nOBJ_DIR = o\n"
	                       "include /boot/system/develop/etc/makefile-engine\n");
	Result built = Bemake("p");
	ASSERT_EQ(built.status, 0) << built.output;
	Result ran = Run({Path("p/o/Words")}, "p");
	EXPECT_EQ(ran.output, "local system 42\n");
}

TEST_F(MakefileEngineTest, SharedAndStaticLibrariesLinkIntoAProgram)
{
	MakeFolder("shared");
	MakeFile("shared/Greet.cpp", "#include <String.h>\n"
	                             "BString Greeting() { return BString(\"shared\"); }\n");
	// TARGET_DIR is relative to the project's folder, so ../lib is the same folder for both
	// libraries. Nothing here creates it; the build has to.
	MakeFile("shared/Makefile", "NAME = libgreet.so\nTYPE = SHARED\nSRCS = Greet.cpp\n"
	                            "LIBS = be\nTARGET_DIR = ../lib\n"
	                            "include /boot/develop/etc/makefile-engine\n");
	MakeFolder("static");
	MakeFile("static/Count.cpp", "int Count() { return 7; }\n");
	// The shared library's NAME is its full file name, while this one has no ending and must come
	// out as libcount.a.
	MakeFile("static/Makefile", "NAME = libcount\nTYPE = STATIC\nSRCS = Count.cpp\n"
	                            "TARGET_DIR = ../lib\n"
	                            "include /boot/develop/etc/makefile-engine\n");
	MakeFolder("app");
	MakeFile("app/Main.cpp",
	         "#include <String.h>\n#include <stdio.h>\n"
	         "BString Greeting();\nint Count();\n"
	         "int main() { printf(\"%s %d\\n\", Greeting().String(), Count()); }\n");
	// The two libraries are named in different ways: greet is looked up through LIBPATHS,
	// libcount.a is given by its path. The rpath is for run time, because LIBPATHS helps the
	// linker but not the started program. CURDIR makes it absolute, so it holds from any working
	// folder.
	MakeFile("app/Makefile", "NAME = App\nSRCS = Main.cpp\nLIBS = be greet ../lib/libcount.a\n"
	                         "LIBPATHS = ../lib\nLINKER_FLAGS = -Wl,-rpath,$(CURDIR)/../lib\n"
	                         "TARGET_DIR = .\n"
	                         "include /boot/develop/etc/makefile-engine\n");
	// The app comes last because it links against what the first two builds leave in lib.
	for (const char* folder : {"shared", "static", "app"}) {
		Result built = Bemake(folder);
		ASSERT_EQ(built.status, 0) << folder << ": " << built.output;
	}
	EXPECT_TRUE(Exists(Path("lib/libgreet.so")));
	EXPECT_TRUE(Exists(Path("lib/libcount.a")));
	EXPECT_EQ(Run({Path("app/App")}, "app").output, "shared 7\n");
}

TEST_F(MakefileEngineTest, ResourceFilesAreAttachedToTheProgram)
{
	// RSRCS names a file that does not exist yet. That is fine as long as vres has made it before
	// bemake runs.
	MakeProject("p", Makefile("RSRCS = Hello.rsrc\nTARGET_DIR = ."));
	MakeFile("p/sig.txt", "application/x-vnd.Me-Hello");
	// The arguments after the file are the resource's type, id and name, then the file holding its
	// data.
	Result added = Run(
	    {Sdk() + "/bin/vres", "add", "Hello.rsrc", "MIMS", "1", "BEOS:APP_SIG", "sig.txt"}, "p");
	ASSERT_EQ(added.status, 0) << added.output;
	Result built = Bemake("p");
	ASSERT_EQ(built.status, 0) << built.output;
	EXPECT_EQ(Resource("p/Hello", 'MIMS', 1), "application/x-vnd.Me-Hello");
	// Running the program again shows that attaching resources has not damaged the executable.
	EXPECT_EQ(Run({Path("p/Hello")}, "p").status, 0);
}

TEST_F(MakefileEngineTest, CleanRmappAndInstall)
{
	MakeProject("p", Makefile("OBJ_DIR = objs\nTARGET_DIR = ."));
	ASSERT_EQ(Bemake("p").status, 0);
	ASSERT_TRUE(Exists(Path("p/objs/Hello.o")));

	// Without a destination the install target has to fail and say why, rather than copy the
	// program somewhere by default.
	Result install = Bemake("p", {"install"});
	EXPECT_NE(install.status, 0);
	EXPECT_NE(install.output.find("INSTALL_DIR is not set"), std::string::npos) << install.output;
	// The path is made in full with Path because make runs inside p, where a plain "bin" would
	// mean p/bin.
	install = Bemake("p", {"install", "INSTALL_DIR=" + Path("bin")});
	ASSERT_EQ(install.status, 0) << install.output;
	EXPECT_EQ(Run({Path("bin/Hello")}, "p").status, 0);

	// The order shows what either target leaves alone: clean takes the objects folder but not the
	// program, then rmapp takes the program but not the source.
	ASSERT_EQ(Bemake("p", {"clean"}).status, 0);
	EXPECT_FALSE(Exists(Path("p/objs")));
	EXPECT_TRUE(Exists(Path("p/Hello")));
	ASSERT_EQ(Bemake("p", {"rmapp"}).status, 0);
	EXPECT_FALSE(Exists(Path("p/Hello")));
	EXPECT_TRUE(Exists(Path("p/Hello.cpp")));
}

TEST_F(MakefileEngineTest, CleanWithObjectsInTheProjectFolderKeepsTheSources)
{
	// Here the objects folder is the project folder itself, so a clean that removed the whole
	// folder would take the sources with it. It has to pick out the objects.
	MakeProject("p", Makefile("OBJ_DIR = .\nTARGET_DIR = ."));
	ASSERT_EQ(Bemake("p").status, 0);
	ASSERT_TRUE(Exists(Path("p/Hello.o")));
	ASSERT_EQ(Bemake("p", {"clean"}).status, 0);
	EXPECT_FALSE(Exists(Path("p/Hello.o")));
	EXPECT_TRUE(Exists(Path("p/Hello.cpp")));
	EXPECT_TRUE(Exists(Path("p/Makefile")));
}

TEST_F(MakefileEngineTest, RefusedAndIgnoredSettingsSaySo)
{
	// This TYPE follows the default one in the makefile and so replaces it.
	MakeProject("driver", Makefile("TYPE = DRIVER"));
	Result driver = Bemake("driver");
	EXPECT_NE(driver.status, 0);
	EXPECT_NE(driver.output.find("TYPE DRIVER"), std::string::npos) << driver.output;

	// Unlike a refused TYPE, an ignored setting leaves the build successful and repeats its value
	// in a note.
	MakeProject("locales", Makefile("LOCALES = de fr\nAPP_MIME_SIG = x-vnd.Me-Hello"));
	Result locales = Bemake("locales");
	EXPECT_EQ(locales.status, 0) << locales.output;
	EXPECT_NE(locales.output.find("LOCALES (de fr) ignored"), std::string::npos) << locales.output;

	MakeProject("type", Makefile("TYPE = PROGRAM"));
	EXPECT_NE(Bemake("type").status, 0);
}

TEST_F(MakefileEngineTest, ProgramsMarkedForTranslationBuildAndShowTheirOwnTexts)
{
	MakeFolder("l");
	// The mark macro covers a text in a static initializer, where no call can be made;
	// B_TRANSLATE(kLabel) looks it up later. The #undef lets the program choose its context
	// whether or not the header has defined one.
	MakeFile("l/Hello.cpp", "#include <Catalog.h>\n"
	                        "#include <stdio.h>\n"
	                        "#undef B_TRANSLATION_CONTEXT\n"
	                        "#define B_TRANSLATION_CONTEXT \"Main\"\n"
	                        "static const char* kLabel = B_TRANSLATE_MARK(\"Label\");\n"
	                        "int main()\n"
	                        "{\n"
	                        "\tprintf(\"%s %s %s\\n\", B_TRANSLATE(\"Open\"),\n"
	                        "\t\tB_TRANSLATE_COMMENT(\"Save\", \"menu\"), B_TRANSLATE(kLabel));\n"
	                        "\treturn 0;\n"
	                        "}\n");
	// LOCALES asks for German, yet the texts expected below are the ones in the source.
	MakeFile("l/Makefile", "NAME = Hello\nTYPE = APP\nSRCS = Hello.cpp\n"
	                       "LIBS = be locale localestub $(STDCPPLIBS)\nLOCALES = de\n"
	                       "include /boot/develop/etc/makefile-engine\n");
	Result built = Bemake("l");
	ASSERT_EQ(built.status, 0) << built.output;
	Result ran = Run({Path("l/" + ObjectsFolder("release") + "/Hello")}, "");
	EXPECT_EQ(ran.status, 0);
	EXPECT_EQ(ran.output, "Open Save Label\n");
}

TEST_F(MakefileEngineTest, BemakeHonoursDirectoryAndMakefileOptions)
{
	// The project's own Makefile is empty, so a program can only come from other.mk, which shows
	// that -f was obeyed.
	MakeProject("p", "");
	MakeFile("p/other.mk",
	         Makefile("OBJ_DIR = objs\nTARGET_DIR = .", "/boot/develop/etc/makefile-engine"));
	// bemake starts outside the project here, and other.mk is found only if it is looked up after
	// the change to p.
	Result built = Bemake("", {"-C", "p", "-f", "other.mk"});
	ASSERT_EQ(built.status, 0) << built.output;
	EXPECT_EQ(Run({Path("p/Hello")}, "p").output, "hello " + Sdk() + "\n");
	// Arguments after the options reach make: a target and a variable.
	Result cleaned = Bemake("", {"--directory=p", "--file=other.mk", "clean", "OBJ_DIR=objs"});
	ASSERT_EQ(cleaned.status, 0) << cleaned.output;
	EXPECT_FALSE(Exists(Path("p/objs")));
	// make's own failure comes back as bemake's.
	EXPECT_NE(Bemake("p", {"-f", "missing.mk"}).status, 0);
}

TEST_F(MakefileEngineTest, ResourceScriptsAreCompiledAndAttachedAfterTheResourceFiles)
{
	MakeFolder("p");
	// The program reads the resources of its own executable through /proc/self/exe, so its output
	// shows what was really attached.
	MakeFile("p/Main.cpp", "#include <AppFileInfo.h>\n#include <File.h>\n#include <stdio.h>\n"
	                       "int main()\n"
	                       "{\n"
	                       "\tBFile self(\"/proc/self/exe\", B_READ_ONLY);\n"
	                       "\tBAppFileInfo info(&self);\n"
	                       "\tchar signature[B_MIME_TYPE_LENGTH] = \"\";\n"
	                       "\tuint32 flags = 0;\n"
	                       "\tinfo.GetSignature(signature);\n"
	                       "\tinfo.GetAppFlags(&flags);\n"
	                       "\tprintf(\"%s %u\\n\", signature, (unsigned)flags);\n"
	                       "\treturn 0;\n"
	                       "}\n");
	// The script goes through the C preprocessor first.
	MakeFile("p/Signature.h", "#define SIGNATURE \"application/x-vnd.Me-Scripted\"\n");
	MakeFile("p/Main.rdef", "#include \"Signature.h\"\n"
	                        "resource app_signature SIGNATURE;\n"
	                        "resource app_flags B_MULTIPLE_LAUNCH;\n");
	// Old.rsrc gets a signature of the same type and id as the script's. Only one can survive, so
	// the signature printed at the end tells which was attached last.
	MakeFile("p/sig.txt", "application/x-vnd.Me-Replaced");
	ASSERT_EQ(Tool("vres", {"add", "Old.rsrc", "MIMS", "1", "BEOS:APP_SIG", "sig.txt"}, "p").status,
	          0);
	MakeFile("p/Makefile", "NAME = Scripted\nSRCS = Main.cpp\nRDEFS = Main.rdef\n"
	                       "RSRCS = Old.rsrc\nLIBS = be\nOBJ_DIR = objs\nTARGET_DIR = .\n"
	                       "include /boot/develop/etc/makefile-engine\n");
	Result built = Bemake("p");
	ASSERT_EQ(built.status, 0) << built.output;
	// The compiled script is an intermediate file and belongs with the objects.
	EXPECT_TRUE(Exists(Path("p/objs/Main.rsrc")));
	// The 1 is the value of B_MULTIPLE_LAUNCH, set by the script alone.
	EXPECT_EQ(Run({Path("p/Scripted")}, "p").output, "application/x-vnd.Me-Scripted 1\n");

	// A fault in the script fails the build and names the script's line.
	MakeFile("p/Main.rdef", "#include \"Signature.h\"\n\nresource app_signature \"unclosed;\n");
	// An earlier objs/Main.rsrc is still there, so this also needs make to notice that the script
	// has changed.
	Result broken = Bemake("p");
	EXPECT_NE(broken.status, 0);
	// The fault is on the script's third line, after the include and a blank line. The text
	// brought in from Signature.h must not shift that count.
	EXPECT_NE(broken.output.find("Main.rdef:3: error: string without its closing quote"),
	          std::string::npos)
	    << broken.output;
}
