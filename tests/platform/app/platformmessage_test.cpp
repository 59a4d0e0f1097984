/*
 * Checks that BMessage reads the flattened form from memory and from a stream, and turns down
 * bytes that contradict themselves. platform_message lays out a message from a list of Field
 * records, with put16 and put32 writing its numbers lowest byte first. The first test reads every
 * field back through the Find calls; the second overwrites four bytes of a good message per case
 * and expects Unflatten to fail. Its positions depend on the exact layout that platform_message
 * writes.
 */
#include <DataIO.h>
#include <Message.h>

#include <gtest/gtest.h>

#include <string.h>
#include <string>
#include <vector>

// Messages in the platform's flattened form ("HMF1"), as resource files and
// attributes written on the platform carry them, built here byte by byte.
namespace {

struct Field {
	std::string name;
	type_code type;
	std::vector<std::string> items;
	bool fixed = false;
};

void put32(std::string& out, uint32 value)
{
	for (int i = 0; i < 4; i++)
		out += (char)(value >> (8 * i));
}

void put16(std::string& out, uint16 value)
{
	out += (char)value;
	out += (char)(value >> 8);
}

std::string platform_message(uint32 what, const std::vector<Field>& fields)
{
	std::string headers, data;
	for (const Field& field : fields) {
		// Taken before the name goes in, so the offset points at the name; the items follow right
		// behind its NUL.
		uint32 offset = (uint32)data.size();
		data += field.name + '\0';
		uint32 size = 0;
		for (const std::string& item : field.items) {
			// Items that vary in size get a four-byte length in front, which the field's size
			// includes: the two strings of "types" below give 4 + 11 + 4 + 16 = 35, the two fixed
			// numbers of "count" just 8.
			if (!field.fixed) {
				put32(data, (uint32)item.size());
				size += 4;
			}
			data += item;
			size += (uint32)item.size();
		}
		put16(headers, field.fixed ? 3 : 1);
		put16(headers, (uint16)(field.name.size() + 1));
		put32(headers, field.type);
		put32(headers, (uint32)field.items.size());
		put32(headers, size);
		put32(headers, offset);
		put32(headers, 0xFFFFFFFF);
	}
	std::string out = "HMF1";
	put32(out, what);
	put32(out, 1);
	for (int i = 0; i < 6; i++)
		put32(out, 0xFFFFFFFF);
	put32(out, (uint32)data.size());
	put32(out, (uint32)fields.size());
	put32(out, 5);
	// Four fields give 0, 1, 2, 3 and 0xFFFFFFFF.
	for (int i = 0; i < 5; i++)
		put32(out, i < (int)fields.size() ? i : 0xFFFFFFFF);
	return out + headers + data;
}

std::string int32_bytes(int32 value)
{
	std::string out;
	put32(out, (uint32)value);
	return out;
}

} // namespace

TEST(PlatformMessage, FieldsOfEveryKindAreRead)
{
	std::string bytes = platform_message(
	    'abcd', {{"types",
	              B_STRING_TYPE,
	              {std::string("text/plain") + '\0', std::string("text/x-makefile") + '\0'}},
	             {"count", B_INT32_TYPE, {int32_bytes(7), int32_bytes(-2)}, true},
	             {"flag", B_BOOL_TYPE, {std::string(1, '\1')}},
	             {"raw", B_RAW_TYPE, {std::string("\0\1\2", 3)}}});
	BMessage message;
	ASSERT_EQ(message.Unflatten(bytes.data()), B_OK);
	EXPECT_EQ(message.what, (uint32)'abcd');
	EXPECT_STREQ(message.FindString("types", 0), "text/plain");
	EXPECT_STREQ(message.FindString("types", 1), "text/x-makefile");
	EXPECT_EQ(message.FindInt32("count", 1), -2);
	EXPECT_TRUE(message.FindBool("flag"));
	const void* raw;
	ssize_t size;
	ASSERT_EQ(message.FindData("raw", B_RAW_TYPE, &raw, &size), B_OK);
	EXPECT_EQ(std::string((const char*)raw, size), std::string("\0\1\2", 3));

	// The same from a stream, which stops at the message's end.
	std::string twice = bytes + "after";
	BMemoryIO input(twice.data(), twice.size());
	BMessage streamed;
	ASSERT_EQ(streamed.Unflatten(&input), B_OK);
	EXPECT_STREQ(streamed.FindString("types", 1), "text/x-makefile");
	char rest[6] = {};
	EXPECT_EQ(input.Read(rest, 5), 5);
	EXPECT_STREQ(rest, "after");
}

TEST(PlatformMessage, DamagedMessagesAreRefused)
{
	const std::string good =
	    platform_message(1, {{"name", B_STRING_TYPE, {std::string("value") + '\0'}},
	                         {"n", B_INT32_TYPE, {int32_bytes(3)}}});
	BMessage check;
	// The unpatched bytes must be accepted, so that a refusal below comes from the patch alone.
	ASSERT_EQ(check.Unflatten(good.data()), B_OK);
	// The message header takes 48 bytes, the table 20 and each field header 24, so the data starts
	// at 116. There "name" fills 5 bytes with its NUL, its item length 4 and "value" 6; "n" starts
	// at 15 and its item length at 17.
	struct Case {
		const char* what;
		size_t at;
		uint32 value;
	} cases[] = {
	    {"not valid", 8, 0},
	    {"data larger than the message", 36, 0x7000000},
	    {"name beyond the data", 48 + 20 + 16, 1000},
	    {"items beyond the data", 48 + 20 + 12, 1000},
	    // Item lengths in the data area (after the two field headers).
	    {"string without its NUL", 48 + 20 + 48 + 5, 5},
	    {"int32 of the wrong size", 48 + 20 + 48 + 15 + 2, 2},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.what);
		std::string bytes = good;
		for (int i = 0; i < 4; i++)
			bytes[c.at + i] = (char)(c.value >> (8 * i));
		BMemoryIO input(bytes.data(), bytes.size());
		BMessage message;
		EXPECT_NE(message.Unflatten(&input), B_OK);
	}
}
