/*
 * Feeds lines of compiler, linker and make output to BuildMessages::Read and checks which of them
 * yield a BuildPlace, and with what path, line, column and kind. The table test makes a fresh
 * reader for each line, so no case depends on another. The recursive make test keeps one reader,
 * because Entering and Leaving lines change the folder that later relative names are joined to,
 * and there the order of the calls matters.
 */
#include "project/BuildMessages.h"

#include <gtest/gtest.h>

namespace {

// Cases that expect no place give only line and place; the other members are then zero and are not
// compared.
struct Case {
	const char* line;
	bool place;
	const char* path;
	int32 lineNumber, column;
	BuildPlace::Kind kind;
};

TEST(BuildMessages, LinesThatNameAPlace)
{
	const Case cases[] = {
	    {"main.cpp:12:5: error: 'x' was not declared in this scope", true, "/p/main.cpp", 12, 5,
	     BuildPlace::kError},
	    {"src/view.cpp:3:1: warning: unused variable 'y' [-Wunused-variable]", true,
	     "/p/src/view.cpp", 3, 1, BuildPlace::kWarning},
	    {"/abs/a.h:40:10: note: declared here", true, "/abs/a.h", 40, 10, BuildPlace::kNote},
	    {"main.cpp:7:10: fatal error: Foo.h: No such file or directory", true, "/p/main.cpp", 7, 10,
	     BuildPlace::kError},
	    {"app.cpp:9: undefined reference to `Thing::Go()'", true, "/p/app.cpp", 9, 0,
	     BuildPlace::kError},
	    {"make: *** [makefile:31: obj/main.o] Error 1", true, "/p/makefile", 31, 0,
	     BuildPlace::kError},
	    {"C:12: error: drive-like names still split at the number", true, "/p/C", 12, 0,
	     BuildPlace::kError},
	    // Not places.
	    {"make: *** [obj/main.o] Error 1", false},
	    {"g++ -c main.cpp -o obj/main.o", false},
	    {"main.cpp: In function 'int main()':", false},
	    {"main.cpp:12:5: plain text", false},
	    {"/usr/bin/ld: obj/main.o: in function `main':", false},
	    {"main.cpp:(.text+0x1e): undefined reference to `f()'", false},
	    {"", false},
	    {":12: error: no file", false},
	    {"a.cpp:0: error: line zero", false},
	    {"a.cpp:99999999999999: error: huge", false},
	};
	for (const Case& c : cases) {
		// Relative names are joined to this folder, so main.cpp becomes /p/main.cpp, while
		// /abs/a.h stays as it is.
		BuildMessages messages("/p");
		BuildPlace place;
		ASSERT_EQ(messages.Read(c.line, &place), c.place) << c.line;
		if (!c.place)
			continue;
		EXPECT_EQ(place.path, c.path) << c.line;
		EXPECT_EQ(place.line, c.lineNumber) << c.line;
		EXPECT_EQ(place.column, c.column) << c.line;
		EXPECT_EQ(place.kind, c.kind) << c.line;
	}
}

TEST(BuildMessages, RecursiveMakesEnterAndLeaveFolders)
{
	BuildMessages messages("/p");
	BuildPlace place;
	EXPECT_FALSE(messages.Read("make[1]: Entering directory '/p/lib'", &place));
	ASSERT_TRUE(messages.Read("x.cpp:1:2: error: e", &place));
	EXPECT_EQ(place.path, "/p/lib/x.cpp");
	// Both quoting styles of make, 'folder' and `folder', must be understood. The folders nest, so
	// it takes two Leaving lines to get from /p/lib/deep back to /p.
	EXPECT_FALSE(messages.Read("make[2]: Entering directory `/p/lib/deep'", &place));
	ASSERT_TRUE(messages.Read("y.cpp:3:4: warning: w", &place));
	EXPECT_EQ(place.path, "/p/lib/deep/y.cpp");
	EXPECT_FALSE(messages.Read("make[2]: Leaving directory `/p/lib/deep'", &place));
	EXPECT_FALSE(messages.Read("make[1]: Leaving directory '/p/lib'", &place));
	ASSERT_TRUE(messages.Read("z.cpp:5:6: note: n", &place));
	EXPECT_EQ(place.path, "/p/z.cpp");
	// More leaving than entering keeps the build folder.
	EXPECT_FALSE(messages.Read("make[1]: Leaving directory '/q'", &place));
	ASSERT_TRUE(messages.Read("z.cpp:5:6: note: n", &place));
	EXPECT_EQ(place.path, "/p/z.cpp");
}

} // namespace
