// Conversions between UTF-8 and the platform's other encodings.
#include <UTF8.h>

#include <Errors.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// srcLen goes in as the bytes available and comes back as the bytes consumed; dstLen goes in as
// the capacity and comes back as the bytes written. The output is built from dstLen, not from a
// terminator, and must fit 64 bytes.
std::string ToUTF8(uint32 encoding, const std::string& text, int32* read = nullptr)
{
	char buffer[64];
	int32 srcLen = (int32)text.size(), dstLen = sizeof(buffer), state = 0;
	EXPECT_EQ(convert_to_utf8(encoding, text.data(), &srcLen, buffer, &dstLen, &state), B_OK);
	if (read != nullptr)
		*read = srcLen;
	return std::string(buffer, dstLen);
}

// Unlike ToUTF8(), this also requires the whole input to be consumed, so it suits complete
// sequences only.
std::string FromUTF8(uint32 encoding, const std::string& text)
{
	char buffer[64];
	int32 srcLen = (int32)text.size(), dstLen = sizeof(buffer), state = 0;
	EXPECT_EQ(convert_from_utf8(encoding, text.data(), &srcLen, buffer, &dstLen, &state), B_OK);
	EXPECT_EQ(srcLen, (int32)text.size());
	return std::string(buffer, dstLen);
}

TEST(UTF8Test, ConvertsBothWays)
{
	EXPECT_EQ(ToUTF8(B_ISO1_CONVERSION, "caf\xe9"), "caf\xc3\xa9");
	EXPECT_EQ(ToUTF8(B_MS_WINDOWS_CONVERSION, "\x80 5"), "\xe2\x82\xac 5");
	EXPECT_EQ(ToUTF8(B_KOI8R_CONVERSION, "\xc1"), "\xd0\xb0");
	EXPECT_EQ(FromUTF8(B_ISO1_CONVERSION, "caf\xc3\xa9"), "caf\xe9");
	EXPECT_EQ(FromUTF8(B_ISO15_CONVERSION, "\xe2\x82\xac"), "\xa4");
}

// One substitute stands for a whole character, not for each byte: the three bytes of the euro sign
// become a single 0x1a, or the character passed as the last argument.
TEST(UTF8Test, WhatTheTargetLacksBecomesTheSubstitute)
{
	// The euro sign and a Cyrillic letter have no place in Latin-1.
	EXPECT_EQ(FromUTF8(B_ISO1_CONVERSION, "a\xe2\x82\xac"
	                                      "b\xd0\xb0"),
	          "a\x1a"
	          "b\x1a");
	char buffer[8];
	int32 srcLen = 3, dstLen = sizeof(buffer), state = 0;
	ASSERT_EQ(
	    convert_from_utf8(B_ISO1_CONVERSION, "\xe2\x82\xac", &srcLen, buffer, &dstLen, &state, '?'),
	    B_OK);
	EXPECT_EQ(std::string(buffer, dstLen), "?");
}

TEST(UTF8Test, ACutOffSequenceWaitsAndABadEncodingIsRefused)
{
	int32 read = 0;
	// Shift-JIS: the last byte starts a two-byte character.
	EXPECT_EQ(ToUTF8(B_SJIS_CONVERSION, "A\x82", &read), "A");
	// Only "A" counts as consumed, which tells the caller to offer the second byte again with its
	// successor.
	EXPECT_EQ(read, 1);

	char buffer[8];
	int32 srcLen = 1, dstLen = sizeof(buffer), state = 0;
	EXPECT_EQ(convert_to_utf8(9999, "a", &srcLen, buffer, &dstLen, &state), B_BAD_VALUE);
}

} // namespace
