// Checks that the debug macros print to standard error and that a failed ASSERT ends the program.
// DEBUG has to be defined before Debug.h is included, because the preprocessor settles the form of
// the macros there.
#define DEBUG 1
#include <Debug.h>

#include <gtest/gtest.h>

// With DEBUG set the macros act; debugoff_test.cpp checks them without.
TEST(Debug, PrintsGoToStandardError)
{
	testing::internal::CaptureStderr();
	PRINT(("value %d\n", 42));
	SERIAL_PRINT(("serial %s\n", "line"));
	struct Printable {
		void PrintToStream() const { fprintf(stderr, "printed\n"); }
	} object;
	PRINT_OBJECT(object);
	std::string printed = testing::internal::GetCapturedStderr();
	EXPECT_NE(printed.find("value 42\n"), std::string::npos);
	EXPECT_NE(printed.find("serial line\n"), std::string::npos);
	EXPECT_NE(printed.find("object\tprinted\n"), std::string::npos);
	EXPECT_TRUE(IS_DEBUG_ENABLED());
}

TEST(DebugDeathTest, AFailedAssertionStopsTheProgramNamingIt)
{
	int answer = 41;
	// The failing statement runs in a child process, whose error output must match the pattern.
	EXPECT_DEATH(ASSERT(answer == 42),
	             "Assert failed: File: .*debug_test.cpp, Line: [0-9]+. answer == 42");
	ASSERT(answer == 41);
}
