/*
 * Checks the byte swapping macros and swap_data() against values written out by hand, then
 * BStopWatch and the old TRUE and FALSE spellings. The expectations hold on hosts of either byte
 * order, because they look at bytes in memory or pick the action by B_HOST_IS_LENDIAN.
 */
#include <ByteOrder.h>
#include <StopWatch.h>
#include <SupportDefs.h>

#include <gtest/gtest.h>

#include <string.h>

TEST(ByteOrder, MacrosSwapOnlyForTheOtherOrder)
{
	EXPECT_EQ(B_HOST_IS_LENDIAN + B_HOST_IS_BENDIAN, 1);
	EXPECT_EQ(B_SWAP_INT16(0x1234), 0x3412);
	EXPECT_EQ(B_SWAP_INT32(0x12345678u), 0x78563412u);
	EXPECT_EQ(B_SWAP_INT64(0x0102030405060708ull), 0x0807060504030201ull);
	// Swapped twice, because the bits of a float swapped once need not form a number that can be
	// compared.
	EXPECT_EQ(B_SWAP_FLOAT(B_SWAP_FLOAT(1.5f)), 1.5f);
	EXPECT_EQ(B_SWAP_DOUBLE(B_SWAP_DOUBLE(-2.25)), -2.25);

	uint32 value = 0x11223344;
	unsigned char bytes[4];
	uint32 little = B_HOST_TO_LENDIAN_INT32(value);
	// Looks at memory order: little-endian puts the low byte 0x44 first, big-endian the high byte
	// 0x11.
	memcpy(bytes, &little, 4);
	EXPECT_EQ(bytes[0], 0x44);
	uint32 big = B_HOST_TO_BENDIAN_INT32(value);
	memcpy(bytes, &big, 4);
	EXPECT_EQ(bytes[0], 0x11);
	EXPECT_EQ(B_BENDIAN_TO_HOST_INT32(big), value);
	EXPECT_EQ(B_LENDIAN_TO_HOST_INT16(B_HOST_TO_LENDIAN_INT16(0xABCD)), 0xABCD);
}

TEST(ByteOrder, SwapDataSwapsEachValueOfItsType)
{
	uint32 values[2] = {0x01020304, 0x0A0B0C0D};
	// The length is in bytes, so 8 covers both values.
	ASSERT_EQ(swap_data(B_UINT32_TYPE, values, sizeof(values), B_SWAP_ALWAYS), B_OK);
	EXPECT_EQ(values[0], 0x04030201u);
	EXPECT_EQ(values[1], 0x0D0C0B0Au);
	// Converting to this host's own order changes nothing.
	swap_action own = B_HOST_IS_LENDIAN ? B_SWAP_HOST_TO_LENDIAN : B_SWAP_HOST_TO_BENDIAN;
	ASSERT_EQ(swap_data(B_UINT32_TYPE, values, sizeof(values), own), B_OK);
	EXPECT_EQ(values[0], 0x04030201u);
	int16 shorts[1] = {0x0102};
	ASSERT_EQ(swap_data(B_INT16_TYPE, shorts, sizeof(shorts), B_SWAP_ALWAYS), B_OK);
	EXPECT_EQ(shorts[0], 0x0201);
	char text[] = "text";
	// Text has no byte order; the call is refused and the buffer stays as it was.
	EXPECT_EQ(swap_data(B_STRING_TYPE, text, sizeof(text), B_SWAP_ALWAYS), B_BAD_VALUE);
	EXPECT_STREQ(text, "text");
	EXPECT_TRUE(is_type_swapped(B_RECT_TYPE));
	EXPECT_FALSE(is_type_swapped(B_RAW_TYPE));
}

TEST(StopWatch, ASuspendedWatchStandsStill)
{
	BStopWatch watch("watch", true);
	EXPECT_STREQ(watch.Name(), "watch");
	watch.Suspend();
	bigtime_t first = watch.ElapsedTime();
	snooze(2000);
	EXPECT_EQ(watch.ElapsedTime(), first);
	watch.Resume();
	snooze(2000);
	// Time counts again after Resume(), on top of what had passed before.
	EXPECT_GT(watch.Lap(), first);
	watch.Reset();
	watch.Suspend();
	EXPECT_LT(watch.ElapsedTime(), first + 1000000);
}

TEST(SupportDefs, OlderSpellings)
{
	EXPECT_EQ(TRUE, 1);
	EXPECT_EQ(FALSE, 0);
}
