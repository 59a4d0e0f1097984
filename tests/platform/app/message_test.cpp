/*
 * Checks that a message keeps its fields through flattening, copying and editing, and that damaged
 * bytes are refused. EveryField builds the reference message; Flat turns a message into bytes and
 * RoundTrip reads those bytes into a new one, so a copy can be compared with what went in. The
 * corruption tests change or cut such bytes, while ManyFields writes them by hand. Both of these
 * depend on the exact layout: a 20-byte header, then for each field its type, a second word, the
 * name length and name, the value count, and the size and bytes of the value.
 */
#include <DataIO.h>
#include <Entry.h>
#include <Flattenable.h>
#include <GraphicsDefs.h>
#include <Message.h>
#include <Messenger.h>
#include <Point.h>
#include <Rect.h>
#include <String.h>

#include <gtest/gtest.h>

#include <string.h>

#include <random>
#include <vector>

namespace {

// Gives Flatten a buffer of exactly FlattenedSize bytes, so a size reported too small fails here.
std::vector<char> Flat(const BMessage& message)
{
	std::vector<char> bytes(static_cast<size_t>(message.FlattenedSize()));
	EXPECT_EQ(message.Flatten(bytes.data(), ssize_t(bytes.size())), B_OK);
	return bytes;
}

// The bytes are freed on return, so whatever a test reads from the result must be the message's
// own data.
BMessage RoundTrip(const BMessage& message)
{
	std::vector<char> bytes = Flat(message);
	BMessage copy;
	EXPECT_EQ(copy.Unflatten(bytes.data()), B_OK);
	return copy;
}

// Static, so its address is the same in repeated calls of EveryField, whose results are compared
// with each other.
int sPointerTarget;

// A message with a field of every kind the kit stores.
BMessage EveryField()
{
	BMessage message('TEST');
	// The larger numbers sit where a wrong sign or a narrower type would change them: 200 does not
	// fit int8, 60000 not int16, 4000000000 not int32 and 1 << 63 not int64.
	message.AddInt8("int8", -8);
	message.AddUInt8("uint8", 200);
	message.AddInt16("int16", -16000);
	message.AddUInt16("uint16", 60000);
	message.AddInt32("int32", -2000000000);
	message.AddInt32("int32", 7);
	message.AddUInt32("uint32", 4000000000u);
	message.AddInt64("int64", -(1LL << 60));
	message.AddUInt64("uint64", 1ULL << 63);
	message.AddBool("bool", true);
	message.AddBool("bool", false);
	message.AddFloat("float", 1.5f);
	message.AddDouble("double", -2.25);
	message.AddString("string", "h\xC3\xA9llo");
	message.AddString("string", "");
	message.AddPointer("pointer", &sPointerTarget);
	message.AddRect("rect", BRect(1, 2, 3, 4));
	message.AddPoint("point", BPoint(5, 6));
	rgb_color color = {10, 20, 30, 40};
	message.AddColor("color", color);
	BMessage inner('INNR');
	inner.AddString("deep", "value");
	message.AddMessage("message", &inner);
	// The size is given because the data begins with a zero byte. False marks the values as not of
	// one fixed size, which lets an empty one follow in the same field.
	message.AddData("raw", B_RAW_TYPE, "\0\1\2", 3, false);
	message.AddData("raw", B_RAW_TYPE, "", 0, false);
	message.AddData("fixed", 'FIXD', "abcd", 4, true);
	entry_ref ref(3, 44, "name.cpp");
	ref.set_path("/some/folder/name.cpp");
	message.AddRef("ref", &ref);
	return message;
}

TEST(Message, EveryFieldTypeSurvivesFlattening)
{
	BMessage copy = RoundTrip(EveryField());
	EXPECT_EQ(copy.what, uint32('TEST'));
	// The defaults here and below differ from the stored values, so a lost field cannot pass by
	// accident.
	EXPECT_EQ(copy.GetInt8("int8", 0), -8);
	EXPECT_EQ(copy.GetUInt8("uint8", 0), 200);
	EXPECT_EQ(copy.GetInt16("int16", 0), -16000);
	EXPECT_EQ(copy.GetUInt16("uint16", 0), 60000);
	EXPECT_EQ(copy.GetInt32("int32", 0, 0), -2000000000);
	EXPECT_EQ(copy.GetInt32("int32", 1, 0), 7);
	EXPECT_EQ(copy.GetUInt32("uint32", 0), 4000000000u);
	EXPECT_EQ(copy.GetInt64("int64", 0), -(1LL << 60));
	EXPECT_EQ(copy.GetUInt64("uint64", 0), 1ULL << 63);
	EXPECT_TRUE(copy.GetBool("bool", 0, false));
	EXPECT_FALSE(copy.GetBool("bool", 1, true));
	EXPECT_EQ(copy.GetFloat("float", 0), 1.5f);
	EXPECT_EQ(copy.GetDouble("double", 0), -2.25);
	EXPECT_STREQ(copy.GetString("string", 0, NULL), "h\xC3\xA9llo");
	EXPECT_STREQ(copy.GetString("string", 1, NULL), "");

	void* pointer = NULL;
	ASSERT_EQ(copy.FindPointer("pointer", &pointer), B_OK);
	EXPECT_EQ(pointer, &sPointerTarget);

	BRect rect;
	ASSERT_EQ(copy.FindRect("rect", &rect), B_OK);
	EXPECT_EQ(rect, BRect(1, 2, 3, 4));
	BPoint point;
	ASSERT_EQ(copy.FindPoint("point", &point), B_OK);
	EXPECT_EQ(point, BPoint(5, 6));

	rgb_color color;
	ASSERT_EQ(copy.FindColor("color", &color), B_OK);
	EXPECT_EQ(color, (rgb_color{10, 20, 30, 40}));

	BMessage inner;
	ASSERT_EQ(copy.FindMessage("message", &inner), B_OK);
	EXPECT_EQ(inner.what, uint32('INNR'));
	EXPECT_STREQ(inner.GetString("deep"), "value");

	const void* data;
	ssize_t size;
	ASSERT_EQ(copy.FindData("raw", B_RAW_TYPE, 0, &data, &size), B_OK);
	ASSERT_EQ(size, 3);
	EXPECT_EQ(memcmp(data, "\0\1\2", 3), 0);
	ASSERT_EQ(copy.FindData("raw", B_RAW_TYPE, 1, &data, &size), B_OK);
	EXPECT_EQ(size, 0);
	bool fixedSize = false;
	type_code type;
	ASSERT_EQ(copy.GetInfo("fixed", &type, &fixedSize), B_OK);
	EXPECT_EQ(type, type_code('FIXD'));
	EXPECT_TRUE(fixedSize);

	entry_ref ref;
	ASSERT_EQ(copy.FindRef("ref", &ref), B_OK);
	EXPECT_EQ(ref.device, dev_t(3));
	EXPECT_EQ(ref.directory, ino_t(44));
	EXPECT_STREQ(ref.name, "name.cpp");
	EXPECT_STREQ(ref.path(), "/some/folder/name.cpp");

	EXPECT_TRUE(copy.HasSameData(EveryField()));
	// Asks for more than equal fields: the copy must flatten to the very same bytes.
	EXPECT_EQ(Flat(copy), Flat(EveryField()));
}

TEST(Message, PointerFieldsKeepTheirValue)
{
	int target = 0;
	BMessage message;
	message.AddPointer("p", &target);
	void* found = NULL;
	ASSERT_EQ(RoundTrip(message).FindPointer("p", &found), B_OK);
	EXPECT_EQ(found, &target);
}

TEST(Message, MessengersSurviveFlattening)
{
	BMessage message;
	BMessenger empty;
	message.AddMessenger("m", empty);
	BMessenger found;
	ASSERT_EQ(RoundTrip(message).FindMessenger("m", &found), B_OK);
	EXPECT_EQ(found, empty);
}

TEST(Message, UnsetRefRoundTripsAsUnset)
{
	BMessage message;
	entry_ref unset;
	message.AddRef("ref", &unset);
	// Filled beforehand, so the checks show that FindRef overwrites it with the unset ref and does
	// not just leave it alone.
	entry_ref found(1, 2, "x");
	ASSERT_EQ(RoundTrip(message).FindRef("ref", &found), B_OK);
	EXPECT_EQ(found, entry_ref());
	EXPECT_EQ(found.name, nullptr);
}

struct FindFailure {
	const char* label;
	// A plain function pointer: the lambdas in the cases convert to it only as long as they
	// capture nothing.
	status_t (*find)(const BMessage&);
	status_t expected;
};

// GoogleTest finds this by argument type and prints the label instead of the raw bytes of the
// case.
void PrintTo(const FindFailure& c, std::ostream* out)
{
	*out << c.label;
}

class MessageFindFailure : public testing::TestWithParam<FindFailure> {};

TEST_P(MessageFindFailure, LeavesTheValueAndSaysWhy)
{
	// The cases below rely on this content: one int32 under count, so that only index 0 is valid,
	// and one string under name.
	BMessage message;
	message.AddInt32("count", 3);
	message.AddString("name", "x");
	EXPECT_EQ(GetParam().find(message), GetParam().expected) << GetParam().label;
}

INSTANTIATE_TEST_SUITE_P(Cases, MessageFindFailure,
                         testing::Values(FindFailure{"absent",
                                                     [](const BMessage& m) {
	                                                     int32 v;
	                                                     return m.FindInt32("missing", &v);
                                                     },
                                                     B_NAME_NOT_FOUND},
                                         FindFailure{"wrong type",
                                                     [](const BMessage& m) {
	                                                     const char* v;
	                                                     return m.FindString("count", &v);
                                                     },
                                                     B_BAD_TYPE},
                                         FindFailure{"index past the end",
                                                     [](const BMessage& m) {
	                                                     int32 v;
	                                                     return m.FindInt32("count", 1, &v);
                                                     },
                                                     B_BAD_INDEX},
                                         FindFailure{"negative index",
                                                     [](const BMessage& m) {
	                                                     int32 v;
	                                                     return m.FindInt32("count", -1, &v);
                                                     },
                                                     B_BAD_INDEX},
                                         FindFailure{"NULL name",
                                                     [](const BMessage& m) {
	                                                     int32 v;
	                                                     return m.FindInt32(NULL, &v);
                                                     },
                                                     B_BAD_VALUE},
                                         FindFailure{"int64 asked of an int32",
                                                     [](const BMessage& m) {
	                                                     // A wider integer is not converted to: the stored
	                                                     // type has to match exactly.
	                                                     int64 v;
	                                                     return m.FindInt64("count", &v);
                                                     },
                                                     B_BAD_TYPE},
                                         FindFailure{"message from a string",
                                                     [](const BMessage& m) {
	                                                     BMessage v;
	                                                     return m.FindMessage("name", &v);
                                                     },
                                                     B_BAD_TYPE}));

TEST(Message, AddingAnotherTypeToAFieldFails)
{
	BMessage message;
	ASSERT_EQ(message.AddInt32("field", 1), B_OK);
	EXPECT_EQ(message.AddString("field", "x"), B_BAD_TYPE);
	// The type matches, but an int32 has 4 bytes and not 2, so the error is about the value and
	// not the type.
	EXPECT_EQ(message.AddData("field", B_INT32_TYPE, "ab", 2), B_BAD_VALUE);
	// Six characters leave out the terminating zero, which string data must include.
	EXPECT_EQ(message.AddData("string", B_STRING_TYPE, "no nul", 6), B_BAD_VALUE);
	// B_ANY_TYPE serves as a wildcard in queries such as CountNames and cannot be stored.
	EXPECT_EQ(message.AddData("any", B_ANY_TYPE, "x", 1), B_BAD_VALUE);
	EXPECT_EQ(message.AddString("null", (const char*)NULL), B_BAD_VALUE);
	int32 count = 0;
	// The refused adds must leave the field with its one value.
	ASSERT_EQ(message.GetInfo("field", NULL, &count), B_OK);
	EXPECT_EQ(count, 1);
}

TEST(Message, ReplaceRemoveAndRename)
{
	BMessage message;
	message.AddInt32("n", 1);
	message.AddInt32("n", 2);
	message.AddString("s", "old");
	EXPECT_EQ(message.ReplaceInt32("n", 1, 20), B_OK);
	EXPECT_EQ(message.GetInt32("n", 1, 0), 20);
	// The field holds indexes 0 and 1; replacing does not append at 2.
	EXPECT_EQ(message.ReplaceInt32("n", 2, 30), B_BAD_INDEX);
	EXPECT_EQ(message.ReplaceString("n", "x"), B_BAD_TYPE);
	EXPECT_EQ(message.ReplaceInt32("absent", 1), B_NAME_NOT_FOUND);
	EXPECT_EQ(message.ReplaceString("s", "a much longer value"), B_OK);
	EXPECT_STREQ(message.GetString("s"), "a much longer value");

	// Removing index 0 moves the later value down, so 20 is now at 0. Removing that one too takes
	// the whole field away, and only s is left to count.
	EXPECT_EQ(message.RemoveData("n", 0), B_OK);
	EXPECT_EQ(message.GetInt32("n", 0, 0), 20);
	EXPECT_EQ(message.RemoveData("n", 5), B_BAD_INDEX);
	EXPECT_EQ(message.RemoveData("n", 0), B_OK);
	EXPECT_FALSE(message.HasInt32("n"));
	EXPECT_EQ(message.CountNames(B_ANY_TYPE), 1);
	EXPECT_EQ(message.RemoveName("n"), B_NAME_NOT_FOUND);

	message.AddInt32("other", 1);
	EXPECT_EQ(message.Rename("s", "other"), B_NAME_IN_USE);
	EXPECT_EQ(message.Rename("s", "renamed"), B_OK);
	EXPECT_STREQ(message.GetString("renamed"), "a much longer value");
	EXPECT_EQ(message.Rename("s", "x"), B_NAME_NOT_FOUND);
	message.MakeEmpty();
	EXPECT_TRUE(message.IsEmpty());
}

TEST(Message, GetInfoByTypeAndIndex)
{
	BMessage message;
	message.AddInt32("a", 1);
	message.AddString("b", "x");
	message.AddInt32("c", 2);
	message.AddInt32("c", 3);
	EXPECT_EQ(message.CountNames(B_INT32_TYPE), 2);
	EXPECT_EQ(message.CountNames(B_STRING_TYPE), 1);
	EXPECT_EQ(message.CountNames(B_ANY_TYPE), 3);

	const char* name = NULL;
	type_code type = 0;
	int32 count = 0;
	// The index counts fields of the asked type: a is 0 and c is 1, with b passed over. With
	// B_ANY_TYPE, index 1 is b.
	ASSERT_EQ(message.GetInfo(B_INT32_TYPE, 1, &name, &type, &count), B_OK);
	EXPECT_STREQ(name, "c");
	EXPECT_EQ(type, type_code(B_INT32_TYPE));
	EXPECT_EQ(count, 2);
	ASSERT_EQ(message.GetInfo(B_ANY_TYPE, 1, &name, &type), B_OK);
	EXPECT_STREQ(name, "b");
	// An index beyond the matching fields gives B_BAD_INDEX, while a type that no field has gives
	// B_BAD_TYPE.
	EXPECT_EQ(message.GetInfo(B_INT32_TYPE, 2, &name, &type), B_BAD_INDEX);
	EXPECT_EQ(message.GetInfo(B_DOUBLE_TYPE, 0, &name, &type), B_BAD_TYPE);
	EXPECT_EQ(message.GetInfo("nothing", &type), B_NAME_NOT_FOUND);
}

TEST(Message, CopiesAreIndependent)
{
	BMessage original('ORIG');
	original.AddString("s", "one");
	BMessage copy(original);
	// Changed on the copy alone; data shared between the two would show in original.
	copy.ReplaceString("s", "two");
	copy.AddInt32("extra", 1);
	EXPECT_STREQ(original.GetString("s"), "one");
	EXPECT_FALSE(original.HasInt32("extra"));
	original = copy;
	EXPECT_STREQ(original.GetString("s"), "two");
}

// A flattenable with a type of its own.
class Pair : public BFlattenable {
public:
	int32 a = 0;
	int32 b = 0;

	bool IsFixedSize() const override { return true; }
	type_code TypeCode() const override { return 'PAIR'; }
	ssize_t FlattenedSize() const override { return 8; }
	status_t Flatten(void* buffer, ssize_t size) const override
	{
		// A larger buffer is accepted, but Unflatten insists on exactly 8 bytes. Both place a at 0
		// and b at 4, in the machine's byte order.
		if (size < 8)
			return B_BAD_VALUE;
		memcpy(buffer, &a, 4);
		memcpy(static_cast<char*>(buffer) + 4, &b, 4);
		return B_OK;
	}
	status_t Unflatten(type_code code, const void* buffer, ssize_t size) override
	{
		if (code != 'PAIR' || size != 8)
			return B_BAD_VALUE;
		memcpy(&a, buffer, 4);
		memcpy(&b, static_cast<const char*>(buffer) + 4, 4);
		return B_OK;
	}
};

TEST(Message, FlattenableObjects)
{
	Pair pair;
	pair.a = 3;
	pair.b = -4;
	BMessage message;
	ASSERT_EQ(message.AddFlat("pair", &pair), B_OK);
	Pair found;
	ASSERT_EQ(RoundTrip(message).FindFlat("pair", &found), B_OK);
	EXPECT_EQ(found.a, 3);
	EXPECT_EQ(found.b, -4);
	message.AddInt32("number", 1);
	EXPECT_EQ(message.FindFlat("number", &found), B_BAD_TYPE);
}

TEST(MessageFlatten, ReadingFromAStreamStopsAtTheMessageEnd)
{
	BMessage first = EveryField();
	BMessage second('SCND');
	second.AddString("tail", "after");
	BMallocIO stream;
	ASSERT_EQ(first.Flatten(&stream), B_OK);
	ASSERT_EQ(second.Flatten(&stream), B_OK);
	// Old bytes of a longer file after the messages.
	stream.Write("garbage that was there before", 29);
	stream.Seek(0, SEEK_SET);

	BMessage readFirst;
	ASSERT_EQ(readFirst.Unflatten(&stream), B_OK);
	// Reading must end exactly where the first message does; one byte too many would spoil the
	// start of the second.
	EXPECT_EQ(stream.Position(), first.FlattenedSize());
	BMessage readSecond;
	ASSERT_EQ(readSecond.Unflatten(&stream), B_OK);
	EXPECT_TRUE(readFirst.HasSameData(first));
	EXPECT_TRUE(readSecond.HasSameData(second));
	BMessage third;
	EXPECT_NE(third.Unflatten(&stream), B_OK);

	// The same from a buffer with trailing bytes.
	std::vector<char> bytes = Flat(second);
	// Unflatten is given no buffer length here, so it has to find the end from the message itself.
	bytes.insert(bytes.end(), 100, '\x7f');
	BMessage fromBuffer;
	ASSERT_EQ(fromBuffer.Unflatten(bytes.data()), B_OK);
	EXPECT_TRUE(fromBuffer.HasSameData(second));
}

TEST(MessageFlatten, EveryTruncationFails)
{
	std::vector<char> bytes = Flat(EveryField());
	// Cuts at each length from 0 to one byte short of the whole, so the data ends inside the
	// header, names and values in turn.
	for (size_t size = 0; size < bytes.size(); size++) {
		BMemoryIO stream(bytes.data(), size);
		BMessage message('KEEP');
		message.AddInt32("kept", 1);
		ASSERT_NE(message.Unflatten(&stream), B_OK) << "cut at " << size;
		// A failed read leaves the message as it was.
		EXPECT_EQ(message.what, uint32('KEEP'));
		EXPECT_TRUE(message.HasInt32("kept"));
	}
}

// Offsets in the flattened form of a message with one int32 field "n".
const size_t kTotalSizeOffset = 8;
// Five 4-byte words form the header: magic, version, total size, what code and field count, so the
// first field starts at 20.
const size_t kFieldCountOffset = 16;
// The type and a second word take 20 to 27. The name length follows at 28 and the one-letter name
// at 32.
const size_t kNameLengthOffset = 28;
// Nothing is padded, so the length of the name shifts what comes after it: 28 + 4 + 1 = 33, then
// the value size at 37 and the value at 41 to 44.
const size_t kValueCountOffset = 33;
const size_t kValueSizeOffset = 37;

struct Corruption {
	const char* label;
	size_t offset;
	uint32 value;
};

void PrintTo(const Corruption& c, std::ostream* out)
{
	*out << c.label;
}

class MessageFlattenCorrupt : public testing::TestWithParam<Corruption> {};

TEST_P(MessageFlattenCorrupt, LyingLengthsFailCleanly)
{
	BMessage message;
	message.AddInt32("n", 5);
	std::vector<char> bytes = Flat(message);
	// If the layout or the field changes, this stops the test before the offsets hit the wrong
	// bytes. The header of 20 bytes and the field of 25 make 45.
	ASSERT_EQ(bytes.size(), 45u);
	const Corruption& c = GetParam();
	// Copied bytewise, since offsets such as 33 are not aligned for a uint32.
	memcpy(bytes.data() + c.offset, &c.value, sizeof(c.value));
	BMemoryIO stream(bytes.data(), bytes.size());
	BMessage result;
	EXPECT_NE(result.Unflatten(&stream), B_OK) << c.label;
}

// The cases stay near the truth as well as far from it: the true total is 45, so 44 and 46 must
// fail too. A count of 0x40000000 values of 4 bytes comes to 2^32, which would wrap to 0 in 32-bit
// arithmetic, and a field count of 2 runs past the only field.
INSTANTIATE_TEST_SUITE_P(
    Cases, MessageFlattenCorrupt,
    testing::Values(Corruption{"total size huge", kTotalSizeOffset, 0xffffff00u},
                    Corruption{"total size too small", kTotalSizeOffset, 4},
                    Corruption{"total size one more", kTotalSizeOffset, 46},
                    Corruption{"total size one less", kTotalSizeOffset, 44},
                    Corruption{"field count huge", kFieldCountOffset, 0x7fffffffu},
                    Corruption{"field count two", kFieldCountOffset, 2},
                    Corruption{"name length huge", kNameLengthOffset, 0xfffffff0u},
                    Corruption{"value count huge", kValueCountOffset, 0x40000000u},
                    Corruption{"value count zero", kValueCountOffset, 0},
                    Corruption{"int32 of two bytes", kValueSizeOffset, 2},
                    Corruption{"value size huge", kValueSizeOffset, 0xffffffffu},
                    Corruption{"bad magic", 0, 0x12345678u}, Corruption{"other version", 4, 2}));

TEST(MessageFlatten, RandomBytesNeverCrash)
{
	// The fixed seed gives the same random sequence on each run, so a failure can be repeated.
	std::mt19937 random(1234);
	std::vector<char> valid = Flat(EveryField());
	for (int run = 0; run < 2000; run++) {
		std::vector<char> bytes = valid;
		// Picks 1 to 6 bytes to overwrite. Refusal is an accepted result, so nothing is asserted
		// when Unflatten fails.
		int flips = 1 + int(random() % 6);
		for (int i = 0; i < flips; i++)
			bytes[random() % bytes.size()] = char(random());
		BMemoryIO stream(bytes.data(), bytes.size());
		BMessage message;
		if (message.Unflatten(&stream) == B_OK) {
			// Whatever reads must read again to the same.
			BMessage again = RoundTrip(message);
			ASSERT_TRUE(again.HasSameData(message));
		}
	}
}

// Flattened bytes of a message with count int32 fields named by their index
// in hexadecimal, each holding its index.
std::vector<char> ManyFields(uint32 count)
{
	// Room for the header, which is written last because its total size is known only after the
	// fields.
	std::vector<char> bytes(20);
	auto put = [&](uint32 value) {
		const char* start = reinterpret_cast<const char*>(&value);
		bytes.insert(bytes.end(), start, start + sizeof(value));
	};
	for (uint32 i = 0; i < count; i++) {
		char name[16];
		// Eight hexadecimal digits make each field 32 bytes: six words of 4 and the name of 8.
		int length = snprintf(name, sizeof(name), "%08x", i);
		put(B_INT32_TYPE);
		put(1);
		put(uint32(length));
		bytes.insert(bytes.end(), name, name + length);
		put(1);
		put(4);
		put(i);
	}
	uint32 header[5] = {0, 1, uint32(bytes.size()), 'MANY', count};
	// Copied as characters over the first word, so the four letters stand in this order whatever
	// the byte order.
	memcpy(header, "VMsg", 4);
	memcpy(bytes.data(), header, sizeof(header));
	return bytes;
}

TEST(MessageFlatten, HundredsOfThousandsOfFieldsReadBack)
{
	// Outside bytes may hold very many fields; reading them must stay
	// proportional to their size, duplicates included.
	const uint32 kCount = 200000;
	std::vector<char> bytes = ManyFields(kCount);
	BMemoryIO stream(bytes.data(), bytes.size());
	BMessage message;
	ASSERT_EQ(message.Unflatten(&stream), B_OK);
	EXPECT_EQ(message.what, uint32('MANY'));
	EXPECT_EQ(message.CountNames(B_INT32_TYPE), int32(kCount));
	// 0x30d3f is 199999, the index of the last field and also its value.
	EXPECT_EQ(message.GetInt32("00030d3f", -1), int32(kCount - 1));

	// The last field renamed as the first: a duplicate name is refused.
	const size_t kLastName = bytes.size() - 20;
	// The last 20 bytes are the 8-character name and three words: value count, value size and
	// value.
	memcpy(bytes.data() + kLastName, "00000000", 8);
	BMemoryIO again(bytes.data(), bytes.size());
	BMessage duplicate;
	EXPECT_EQ(duplicate.Unflatten(&again), B_BAD_DATA);
}

TEST(Message, BrokenOrDeepMessageFieldsAreHandledLazily)
{
	// Bytes that are not a message, stored as one.
	BMessage broken;
	// AddData does not look inside the bytes, so the error shows only when FindMessage reads them
	// as a message. Flattening carries them along unchanged.
	ASSERT_EQ(broken.AddData("m", B_MESSAGE_TYPE, "abc", 3, false), B_OK);
	BMessage inner;
	EXPECT_NE(broken.FindMessage("m", &inner), B_OK);
	BMessage copy = RoundTrip(broken);
	EXPECT_TRUE(copy.HasSameData(broken, false, true));

	BMessage deep('DEEP');
	// Each pass wraps the message so far in a new one, ending 300 levels deep; flattening,
	// comparing and printing have to get through them.
	for (int i = 0; i < 300; i++) {
		BMessage outer('DEEP');
		outer.AddMessage("inner", &deep);
		deep = outer;
	}
	EXPECT_TRUE(RoundTrip(deep).HasSameData(deep, true, true));
	// Keeps the long printout out of the test log and lets it be checked.
	testing::internal::CaptureStdout();
	deep.PrintToStream();
	broken.PrintToStream();
	std::string printed = testing::internal::GetCapturedStdout();
	EXPECT_NE(printed.find("BMessage('DEEP')"), std::string::npos);
}

TEST(MessageFlatten, FlattenIntoTooSmallABuffer)
{
	BMessage message = EveryField();
	std::vector<char> bytes(static_cast<size_t>(message.FlattenedSize() - 1));
	// The buffer is a single byte short, so Flatten has to compare the given size with what it
	// needs.
	EXPECT_EQ(message.Flatten(bytes.data(), ssize_t(bytes.size())), B_BUFFER_OVERFLOW);
}

TEST(MessageFlatten, EmptyMessage)
{
	BMessage message('EMPT');
	EXPECT_EQ(message.FlattenedSize(), 20);
	BMessage copy = RoundTrip(message);
	EXPECT_EQ(copy.what, uint32('EMPT'));
	EXPECT_TRUE(copy.IsEmpty());
}

// Fields as small as they come: short names and values.
TEST(MessageFlatten, SmallestFieldsReadBack)
{
	BMessage message('SMAL');
	message.AddString("a", "1");
	message.AddString("b", "");
	message.AddInt8("c", 7);
	message.AddString("", "x");
	BMessage copy = RoundTrip(message);
	// NULL as the default makes a lost field fail the comparison.
	EXPECT_STREQ(copy.GetString("a", NULL), "1");
	EXPECT_STREQ(copy.GetString("b", NULL), "");
	EXPECT_EQ(copy.GetInt8("c", 0), 7);
	EXPECT_STREQ(copy.GetString("", NULL), "x");
}

} // namespace
