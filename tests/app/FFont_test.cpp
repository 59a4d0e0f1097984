// Flattenable fonts: the 152-byte record, its failures, masked updates and
// fonts carried in messages.
#include "app/FFont.h"

#include <Message.h>

#include <gtest/gtest.h>

#include <string.h>

#include <string>
#include <vector>

namespace {

// The mask is left as the constructor set it, 0xFF, so a test that needs a partial mask calls
// SetMask on the result.
FFont Courier(const char* style, float size)
{
	FFont font;
	font.SetFamilyAndStyle("Courier", style);
	font.SetSize(size);
	return font;
}

// The buffer starts as 0xAA rather than zero, so a byte that Flatten leaves unwritten, such as the
// padding after a short name, shows up when the record is compared.
std::vector<uint8> Flattened(const FFont& font)
{
	std::vector<uint8> record(FFont::FLATTENED_SIZE, 0xAA);
	EXPECT_EQ(font.Flatten(record.data(), (ssize_t)record.size()), B_OK);
	return record;
}

// The font's family name, or its style name.
std::string Name(const BFont& font, bool style)
{
	// Both names are fixed character arrays on this stack frame, so the chosen one is returned as
	// a std::string copy.
	font_family family;
	font_style styleName;
	font.GetFamilyAndStyle(&family, &styleName);
	return style ? styleName : family;
}

std::string Family(const BFont& font)
{
	return Name(font, false);
}

std::string Style(const BFont& font)
{
	return Name(font, true);
}

// Stores the value most significant byte first, whatever the host's byte order: the shifts are 24,
// 16, 8 and 0, so 0x41400000 becomes 41 40 00 00.
void PutBig(std::vector<uint8>& record, size_t at, uint32 value)
{
	for (int i = 0; i < 4; i++)
		record[at + i] = uint8(value >> (24 - 8 * i));
}

// Copying the bytes gives the float's bit pattern without the undefined behaviour of reading it
// through a uint32 pointer. 12.0f gives 0x41400000.
uint32 FloatBits(float value)
{
	uint32 bits;
	memcpy(&bits, &value, sizeof(bits));
	return bits;
}

// Pins the record layout: mask at 0, size at 4, shear at 8, rotation at 12, flags at 16, a
// two-byte face at 20, spacing at 22, encoding at 23, then two 64-byte name fields at 24 and 88,
// ending at 88 + 64 = 152.
TEST(FFontTest, CourierBoldTwelveFlattensByteForByte)
{
	FFont font = Courier("Bold", 12);
	font.SetShear(100);
	font.SetRotation(30);
	font.SetFlags(B_DISABLE_ANTIALIASING);
	font.SetSpacing(B_FIXED_SPACING);
	font.SetEncoding(B_ISO_8859_1);
	// The mask names only size and shear, yet the record below must still hold every attribute:
	// the mask is stored beside the values and does not filter them.
	font.SetMask(B_FONT_SIZE | B_FONT_SHEAR);

	std::vector<uint8> expected(FFont::FLATTENED_SIZE, 0);
	PutBig(expected, 0, B_FONT_SIZE | B_FONT_SHEAR);
	PutBig(expected, 4, 0x41400000);
	PutBig(expected, 8, FloatBits(100));
	PutBig(expected, 12, FloatBits(30));
	PutBig(expected, 16, B_DISABLE_ANTIALIASING);
	// The face is read back from the font because choosing the style "Bold" has already set it.
	expected[20] = uint8(font.Face() >> 8);
	expected[21] = uint8(font.Face());
	expected[22] = B_FIXED_SPACING;
	expected[23] = B_ISO_8859_1;
	// Only the letters are copied. The zero fill of the vector supplies the ending zero and the
	// rest of the 64-byte field.
	memcpy(&expected[24], "Courier", 7);
	memcpy(&expected[88], "Bold", 4);

	std::vector<uint8> record = Flattened(font);
	EXPECT_EQ(record, expected);
	// Literal bytes check the byte order again without relying on PutBig, which built the expected
	// record.
	EXPECT_EQ(record[4], 0x41);
	EXPECT_EQ(record[5], 0x40);
	EXPECT_EQ(record[6], 0x00);
	EXPECT_EQ(record[7], 0x00);
}

TEST(FFontTest, DescribesItselfAsAFixedSizeFONtRecord)
{
	FFont font;
	EXPECT_TRUE(font.IsFixedSize());
	EXPECT_EQ(font.TypeCode(), (type_code)0x464F4E74);
	EXPECT_EQ(font.FlattenedSize(), 152);
	EXPECT_TRUE(font.AllowsTypeCode('FONt'));
	EXPECT_FALSE(font.AllowsTypeCode('FONT'));
	EXPECT_FALSE(font.AllowsTypeCode(B_RAW_TYPE));
	EXPECT_EQ(font.Mask(), 0xFFu);
}

TEST(FFontTest, FlattenNeedsTheWholeRecord)
{
	FFont font = Courier("Bold", 12);
	// One byte short of a record. The 0xAA fill must survive, which shows that the size is checked
	// before the first byte is written.
	std::vector<uint8> small(151, 0xAA);
	EXPECT_EQ(font.Flatten(small.data(), 151), B_BAD_VALUE);
	EXPECT_EQ((uint32)B_BAD_VALUE, 0x80000005u);
	for (uint8 byte : small)
		ASSERT_EQ(byte, 0xAA);
}

TEST(FFontTest, UnflattenRejectsOtherTypesAndShortRecords)
{
	FFont source = Courier("Bold", 20);
	std::vector<uint8> record = Flattened(source);
	// A wrong type is tried with a full-sized record and a short size with the right type, so each
	// case has one reason to fail.
	struct Case {
		const char* name;
		type_code type;
		ssize_t size;
		status_t status;
	} cases[] = {
	    {"upper-case T", 'FONT', 152, B_BAD_TYPE}, {"raw bytes", B_RAW_TYPE, 152, B_BAD_TYPE},
	    {"151 bytes", 'FONt', 151, B_BAD_VALUE},   {"no bytes", 'FONt', 0, B_BAD_VALUE},
	    {"longer record", 'FONt', 152, B_OK},
	};
	EXPECT_EQ((uint32)B_BAD_TYPE, 0x80000004u);
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		// The target differs from the record in style, size and mask. A failed call must leave its
		// size and mask alone, while a good one must replace all three, including mask 0x03 by the
		// record's 0xFF.
		FFont target = Courier("Regular", 9);
		target.SetMask(0x03);
		EXPECT_EQ(target.Unflatten(c.type, record.data(), c.size), c.status);
		if (c.status != B_OK) {
			EXPECT_EQ(target.Size(), 9);
			EXPECT_EQ(target.Mask(), 0x03u);
		} else {
			EXPECT_EQ(target.Size(), 20);
			EXPECT_EQ(Style(target), "Bold");
			EXPECT_EQ(target.Mask(), 0xFFu);
		}
	}
}

TEST(FFontTest, UnflattenRestoresEveryAttribute)
{
	FFont source = Courier("Bold", 15);
	source.SetShear(70);
	source.SetRotation(90);
	source.SetFlags(B_FORCE_ANTIALIASING);
	source.SetSpacing(B_BITMAP_SPACING);
	source.SetEncoding(B_ISO_8859_2);
	source.SetFace(B_ITALIC_FACE);
	// Mask 0x41 covers only the family and style bit and the face bit. The other attributes must
	// come back as well, since Unflatten restores the whole record whatever its mask says.
	source.SetMask(0x41);
	// Setting the face picks the family's style for it.
	std::string style = Style(source);
	std::vector<uint8> record = Flattened(source);

	FFont target;
	ASSERT_EQ(target.Unflatten('FONt', record.data(), (ssize_t)record.size()), B_OK);
	EXPECT_EQ(Family(target), "Courier");
	EXPECT_EQ(Style(target), style);
	EXPECT_EQ(target.Size(), 15);
	EXPECT_EQ(target.Shear(), 70);
	EXPECT_EQ(target.Rotation(), 90);
	EXPECT_EQ(target.Flags(), (uint32)B_FORCE_ANTIALIASING);
	EXPECT_EQ(target.Spacing(), B_BITMAP_SPACING);
	EXPECT_EQ(target.Encoding(), B_ISO_8859_2);
	EXPECT_EQ(target.Face(), B_ITALIC_FACE);
	EXPECT_EQ(target.Mask(), 0x41u);
	// Flattening the restored font again compares all 152 bytes, including the padding of the
	// names.
	EXPECT_EQ(Flattened(target), record);
}

TEST(FFontTest, NamesWithoutTheirEndingZeroAreCutInsideTheirField)
{
	std::vector<uint8> record = Flattened(Courier("Bold", 12));
	// With all 64 bytes filled there is no ending zero, so an unbounded read of the family would
	// run on into the S bytes of the style field. The last byte has to give way to a zero, which
	// leaves 63 letters.
	memset(&record[24], 'F', 64);
	memset(&record[88], 'S', 64);
	FFont target;
	ASSERT_EQ(target.Unflatten('FONt', record.data(), (ssize_t)record.size()), B_OK);
	EXPECT_EQ(Family(target), std::string(63, 'F'));
	// A family name that matches no ordinary font does not make Unflatten fail or lose the other
	// attributes.
	EXPECT_EQ(target.Size(), 12);
}

TEST(FFontTest, CopiesKeepTheMaskAndPlainFontsMeanEverything)
{
	FFont masked = Courier("Bold", 12);
	masked.SetMask(0x02);
	// Copying into a BFont keeps the attributes but drops the mask, which only FFont has.
	BFont plain(masked);

	EXPECT_EQ(FFont(masked).Mask(), 0x02u);
	EXPECT_EQ(FFont(&masked).Mask(), 0x02u);
	EXPECT_EQ(FFont(plain).Mask(), 0xFFu);
	EXPECT_EQ(FFont(&plain).Mask(), 0xFFu);
	// The cast picks the FFont overload, as a bare NULL would fit the BFont pointer too. A null
	// source gives a font with the full mask.
	EXPECT_EQ(FFont(static_cast<const FFont*>(NULL)).Mask(), 0xFFu);

	FFont assigned;
	assigned.SetMask(0x10);
	// Assigning a plain font must reset the old mask 0x10 to 0xFF, not keep it.
	assigned = plain;
	EXPECT_EQ(assigned.Mask(), 0xFFu);
	EXPECT_EQ(assigned.Size(), 12);
	assigned = masked;
	EXPECT_EQ(assigned.Mask(), 0x02u);
}

// Each mask bit copies its attribute and nothing else.
TEST(FFontTest, UpdateToCopiesOnlyTheMaskedAttributes)
{
	// Source and base need different values for each attribute, because an equal one would pass
	// whether it was copied or not.
	FFont source = Courier("Bold", 20);
	source.SetShear(100);
	source.SetRotation(45);
	source.SetSpacing(B_FIXED_SPACING);
	source.SetEncoding(B_ISO_8859_1);
	source.SetFace(B_ITALIC_FACE);
	source.SetFlags(B_DISABLE_ANTIALIASING);

	FFont base;
	base.SetFamilyAndStyle("Times", "Regular");
	base.SetSize(10);

	struct Attributes {
		std::string family;
		std::string style;
		float size, shear, rotation;
		uint8 spacing, encoding;
		uint16 face;
		uint32 flags;
	};
	auto read = [](const BFont& f) {
		return Attributes{Family(f),   Style(f),     f.Size(), f.Shear(), f.Rotation(),
		                  f.Spacing(), f.Encoding(), f.Face(), f.Flags()};
	};
	Attributes from = read(source);
	Attributes to = read(base);

	// Eight passes, 0x01 to 0x80; the next shift gives 0x100 and ends the loop.
	for (uint32 bit = 0x01; bit <= 0x80; bit <<= 1) {
		SCOPED_TRACE("bit " + std::to_string(bit));
		// A fresh copy of the base for each pass keeps attributes applied by earlier bits out of
		// this one. The source still has its full mask, so the bit alone decides what is copied.
		BFont target(base);
		source.UpdateTo(&target, bit);
		Attributes got = read(target);
		EXPECT_EQ(got.family, bit == 0x01 ? from.family : to.family);
		// A face picks the family's style for it.
		if (bit != 0x40) {
			EXPECT_EQ(got.style, bit == 0x01 ? from.style : to.style);
		}
		EXPECT_EQ(got.size, bit == 0x02 ? from.size : to.size);
		EXPECT_EQ(got.shear, bit == 0x04 ? from.shear : to.shear);
		EXPECT_EQ(got.rotation, bit == 0x08 ? from.rotation : to.rotation);
		EXPECT_EQ(got.spacing, bit == 0x10 ? from.spacing : to.spacing);
		EXPECT_EQ(got.encoding, bit == 0x20 ? from.encoding : to.encoding);
		// Choosing a family and style also sets the style's face.
		if (bit != 0x01) {
			EXPECT_EQ(got.face, bit == 0x40 ? from.face : to.face);
		}
		EXPECT_EQ(got.flags, bit == 0x80 ? from.flags : to.flags);
	}

	BFont whole(base);
	// With all bits set, the family and style and the face are both applied, and the result must
	// still equal the source although each of them affects the other.
	source.UpdateTo(&whole, 0xFF);
	EXPECT_TRUE(whole == source);
}

TEST(FFontTest, UpdateToUsesBothMasksAndMarksWhatItApplied)
{
	FFont source = Courier("Bold", 20);
	source.SetMask(B_FONT_SIZE | B_FONT_SHEAR);
	source.SetShear(80);

	FFont target;
	target.SetSize(10);
	target.SetMask(B_FONT_FLAGS);
	// Only attributes in both masks are applied: size and shear from the source, size and family
	// from the call, so just the size. Shear stays at its default of 90 instead of becoming 80.
	source.UpdateTo(&target, B_FONT_SIZE | B_FONT_FAMILY_AND_STYLE);
	EXPECT_EQ(target.Size(), 20);
	EXPECT_EQ(target.Shear(), 90);
	EXPECT_NE(Family(target), "Courier");
	// The applied bits are added to the target's own mask: 0x80 with 0x02 gives 0x82.
	EXPECT_EQ(target.Mask(), (uint32)(B_FONT_FLAGS | B_FONT_SIZE));

	FFont other;
	// Starting from an empty mask makes the final one show exactly what was applied: 0xFF and 0x06
	// leave 0x06.
	other.SetMask(0);
	other.UpdateFrom(&source, 0xFF);
	EXPECT_EQ(other.Size(), 20);
	EXPECT_EQ(other.Shear(), 80);
	EXPECT_EQ(other.Mask(), (uint32)(B_FONT_SIZE | B_FONT_SHEAR));
}

TEST(FFontTest, SizeMessageKeepsTheFamilyOfTheTarget)
{
	FFont size;
	size.SetSize(20);
	// The flattened record still contains this font's own family; the mask is what keeps it from
	// reaching the target below.
	size.SetMask(B_FONT_SIZE);
	BMessage message('!FNT');
	ASSERT_EQ(AddMessageFont(&message, "font", &size), B_OK);

	BFont target = Courier("Regular", 10);
	ASSERT_EQ(FindMessageFont(&message, "font", 0, &target), B_OK);
	EXPECT_EQ(target.Size(), 20);
	EXPECT_EQ(Family(target), "Courier");
}

TEST(FFontTest, PlainFontsTravelWithTheWholeMask)
{
	BFont plain = Courier("Bold", 14);
	BMessage message('!FNT');
	ASSERT_EQ(AddMessageFont(&message, "font", &plain), B_OK);
	// A second font under the same name adds a value to the field, which the lookup at index 1
	// reads below.
	ASSERT_EQ(AddMessageFont(&message, "font", &plain), B_OK);

	type_code type;
	int32 count;
	ASSERT_EQ(message.GetInfo("font", &type, &count), B_OK);
	EXPECT_EQ(type, (type_code)'FONt');
	EXPECT_EQ(count, 2);

	FFont found;
	// Cleared so that the 0xFF checked below can only come from the message.
	found.SetMask(0);
	ASSERT_EQ(FindMessageFont(&message, "font", 1, &found), B_OK);
	EXPECT_EQ(found.Mask(), 0xFFu);
	EXPECT_EQ(found.Size(), 14);
	EXPECT_EQ(Style(found), "Bold");
}

TEST(FFontTest, MessageFunctionsReportBadArgumentsAndMissingFields)
{
	FFont font;
	BFont plain;
	BMessage message('!FNT');
	EXPECT_EQ(AddMessageFont(NULL, "font", &font), B_BAD_VALUE);
	EXPECT_EQ(AddMessageFont(&message, "font", static_cast<const FFont*>(NULL)), B_BAD_VALUE);
	EXPECT_EQ(AddMessageFont(NULL, "font", &plain), B_BAD_VALUE);
	EXPECT_EQ(AddMessageFont(&message, "font", static_cast<const BFont*>(NULL)), B_BAD_VALUE);
	// The refused calls must not have left an empty or partial field behind.
	EXPECT_TRUE(message.IsEmpty());

	EXPECT_EQ(FindMessageFont(NULL, "font", 0, &font), B_BAD_VALUE);
	EXPECT_EQ(FindMessageFont(&message, "font", 0, static_cast<FFont*>(NULL)), B_BAD_VALUE);
	EXPECT_NE(FindMessageFont(&message, "font", 0, &font), B_OK);

	// A field that exists but holds another type is reported as B_BAD_TYPE, and the caller's font
	// keeps its size.
	message.AddInt32("number", 3);
	BFont unchanged = Courier("Regular", 11);
	EXPECT_EQ(FindMessageFont(&message, "number", 0, &unchanged), B_BAD_TYPE);
	EXPECT_EQ(unchanged.Size(), 11);

	ASSERT_EQ(AddMessageFont(&message, "font", &font), B_OK);
	// The field has one value, at index 0, so index 1 is past its end.
	EXPECT_NE(FindMessageFont(&message, "font", 1, &font), B_OK);
}

} // namespace
