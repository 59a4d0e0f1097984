// The colour scheme.
#include "syntax/Scanner.h"
#include "syntax/Schemes.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

// Tests how col() builds a colour and how MakeSchemes() fills schemetab, the table indexed by the
// scanner's colour classes and the scheme's own entries. The table tests call MakeSchemes()
// themselves, so each can run alone or in any order.
void ExpectColour(rgb_color colour, int red, int green, int blue)
{
	EXPECT_EQ(colour.red, red);
	EXPECT_EQ(colour.green, green);
	EXPECT_EQ(colour.blue, blue);
}

TEST(ColTest, TakesEachComponentModulo256)
{
	// 300 - 256 = 44; below, 511 gives 255 and -1 wraps to 255.
	ExpectColour(col(300, 0, 0), 44, 0, 0);
	ExpectColour(col(1, 256, 511), 1, 0, 255);
	ExpectColour(col(-1, 0, 0), 255, 0, 0);
	EXPECT_EQ(col(0, 0, 0).alpha, 255);
}

TEST(SchemeTest, ColoursOfTheClasses)
{
	MakeSchemes();
	ASSERT_NE(schemetab, nullptr);
	ExpectColour(schemetab[PLAIN_COLOUR], 10, 10, 10);
	ExpectColour(schemetab[STRING_COLOUR], 63, 72, 132);
	ExpectColour(schemetab[COMMENT_COLOUR], 161, 90, 14);
	ExpectColour(schemetab[CPP_COLOUR], 57, 116, 121);
	ExpectColour(schemetab[BE_COLOUR], 68, 138, 0);
	ExpectColour(schemetab[CONST_COLOUR], 170, 0, 0);
	ExpectColour(schemetab[SCHEME_BACKGROUND], 255, 255, 255);
	ExpectColour(schemetab[SCHEME_SELECTION], 255, 236, 124);
	// Numbers, preprocessor and quoted lines, tags and the unused entries
	// are drawn like plain text.
	for (int32 i = 6; i < SCHEME_BACKGROUND; i++)
		ExpectColour(schemetab[i], 10, 10, 10);
}

TEST(SchemeTest, IsBuiltOnce)
{
	// Each thread writes its own element, and both are read only after the joins, so the test
	// itself has no data race.
	rgb_color* seen[2] = {NULL, NULL};
	std::thread first([&] {
		MakeSchemes();
		seen[0] = schemetab;
	});
	std::thread second([&] {
		MakeSchemes();
		seen[1] = schemetab;
	});
	first.join();
	second.join();
	ASSERT_NE(seen[0], nullptr);
	EXPECT_EQ(seen[0], seen[1]);
	// A later call must keep the table too, since pointers to it may be held.
	MakeSchemes();
	EXPECT_EQ(schemetab, seen[0]);
}

} // namespace
