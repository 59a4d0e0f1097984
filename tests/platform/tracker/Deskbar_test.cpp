/*
 * Without a running Deskbar, BDeskbar's queries give empty answers and its changes return B_ERROR.
 */
#include <Deskbar.h>
#include <View.h>

#include <gtest/gtest.h>

TEST(Deskbar, ThereIsNoneAndChangesFailCleanly)
{
	BDeskbar deskbar;
	EXPECT_FALSE(deskbar.IsRunning());
	EXPECT_FALSE(deskbar.Frame().IsValid());
	bool expanded = true;
	deskbar.Location(&expanded);
	EXPECT_FALSE(expanded);
	EXPECT_EQ(deskbar.CountItems(), 0u);
	BView replicant(BRect(0, 0, 15, 15), "replicant", B_FOLLOW_NONE, 0);
	// Starts with a value the failing call must overwrite; expanded and name are set up the same
	// way.
	int32 id = 5;
	EXPECT_EQ(deskbar.AddItem(&replicant, &id), B_ERROR);
	EXPECT_EQ(id, -1);
	EXPECT_FALSE(deskbar.HasItem("replicant"));
	EXPECT_EQ(deskbar.RemoveItem("replicant"), B_ERROR);
	EXPECT_EQ(deskbar.SetLocation(B_DESKBAR_BOTTOM), B_ERROR);
	const char* name = "x";
	EXPECT_EQ(deskbar.GetItemInfo(1, &name), B_ERROR);
	EXPECT_EQ(name, nullptr);
}
