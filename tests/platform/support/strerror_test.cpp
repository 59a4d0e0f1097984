// strerror() of the kits' status codes and of the C library's numbers.
#include <Errors.h>
#include <SupportDefs.h>

#include <gtest/gtest.h>

#include <errno.h>
#include <string.h>

#include <string>

namespace {

TEST(StrErrorTest, StatusCodesHaveThePlatformsTexts)
{
#if defined(__SANITIZE_ADDRESS__)
	// The sanitizer's own strerror is linked before the kits' archives, so a
	// statically linked test never sees the kits' one (programs linked with
	// libbe do: the bemake-built programs of the e2e tests show it).
	GTEST_SKIP() << "strerror is the sanitizer's in this build";
#endif
	struct Case {
		status_t code;
		const char* text;
	};
	const Case cases[] = {
	    {B_ERROR, "General system error"},
	    {B_NO_MEMORY, "Out of memory"},
	    {B_BAD_VALUE, "Invalid Argument"},
	    {B_ENTRY_NOT_FOUND, "No such file or directory"},
	    {B_FILE_EXISTS, "File or Directory already exists"},
	    {B_NOT_SUPPORTED, "Not supported"},
	    {B_NO_TRANSLATOR, "No translator found"},
	};
	for (const Case& c : cases)
		EXPECT_STREQ(strerror(c.code), c.text) << c.code;
}

TEST(StrErrorTest, OtherNumbersKeepTheCLibrarysTexts)
{
	char expected[128];
	EXPECT_STREQ(strerror(ENOENT), strerror_r(ENOENT, expected, sizeof(expected)));
	EXPECT_STREQ(strerror(EACCES), strerror_r(EACCES, expected, sizeof(expected)));
	EXPECT_EQ(std::string(strerror(-12345)), "Unknown error -12345");
	EXPECT_EQ(std::string(strerror(B_OK)), strerror_r(0, expected, sizeof(expected)));
}

} // namespace
