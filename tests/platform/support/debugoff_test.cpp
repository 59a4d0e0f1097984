/*
 * With DEBUG undefined before Debug.h is read, the debug macros neither evaluate their arguments
 * nor print anything.
 */
#undef DEBUG
#include <Debug.h>

#include <gtest/gtest.h>

TEST(DebugOff, MacrosCostNothing)
{
	int evaluated = 0;
	testing::internal::CaptureStderr();
	PRINT(("never %d\n", ++evaluated));
	ASSERT(++evaluated == 0);
	TRACE();
	EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
	EXPECT_EQ(evaluated, 0);
	EXPECT_FALSE(IS_DEBUG_ENABLED());
}
