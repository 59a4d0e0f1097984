// The roster and its built-in translators: identifying by content, reading
// and writing PNG, JPEG and BMP, the bitmap stream, and damaged input.
#include <Bitmap.h>
#include <BitmapStream.h>
#include <DataIO.h>
#include <File.h>
#include <Menu.h>
#include <MenuItem.h>
#include <Message.h>
#include <Resources.h>
#include <TextView.h>
#include <TranslationKit.h>

#include "platform/translation/TranslationTesting.h"
#include "tests/platform/translation/TranslationFixture.h"

#include <gtest/gtest.h>
#include <jpeglib.h>
#include <png.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace translation_test;

// A smooth picture that JPEG keeps within a few levels.
Rgba SmoothAt(int x, int y)
{
	// Neighbours differ by four levels, without sharp edges. The casts wrap beyond x = 53 or y =
	// 48, so larger pictures would gain a jump. At (2, 1) the colour is 48, 64, 150.
	return Rgba{(uint8)(40 + x * 4), (uint8)(60 + y * 4), 150, 255};
}

BBitmap* MakeBitmap(int width, int height, bool alpha)
{
	// BRect edges are inclusive, hence the minus one: a width of 3 has its right edge at 2. The
	// caller owns the result.
	BBitmap* bitmap = new BBitmap(BRect(0, 0, width - 1, height - 1), alpha ? B_RGBA32 : B_RGB32);
	for (int y = 0; y < height; y++) {
		// Rows are found through BytesPerRow, which may exceed width * 4.
		uint8* row = (uint8*)bitmap->Bits() + y * bitmap->BytesPerRow();
		for (int x = 0; x < width; x++) {
			Rgba c = PatternAt(x, y, alpha);
			// Both 32-bit colour spaces keep blue first in memory, so the channels are reordered
			// before the copy.
			uint8 pixel[4] = {c.b, c.g, c.r, c.a};
			memcpy(row + x * 4, pixel, 4);
		}
	}
	return bitmap;
}

Bytes MakeJPEG(int width, int height)
{
	jpeg_compress_struct info;
	jpeg_error_mgr errors;
	// The error manager must be in place before jpeg_create_compress, which may already report
	// through it. The standard one exits the process on a fatal error.
	info.err = jpeg_std_error(&errors);
	jpeg_create_compress(&info);
	unsigned char* buffer = nullptr;
	unsigned long size = 0;
	// Given a null buffer and size zero, libjpeg allocates the output itself with malloc; that is
	// why free releases it after the copy.
	jpeg_mem_dest(&info, &buffer, &size);
	info.image_width = width;
	info.image_height = height;
	info.input_components = 3;
	info.in_color_space = JCS_RGB;
	// The defaults depend on in_color_space, so that is set first. They also reset the
	// quantisation tables, so the quality has to follow them.
	jpeg_set_defaults(&info);
	jpeg_set_quality(&info, 100, TRUE);
	jpeg_start_compress(&info, TRUE);
	Bytes row(width * 3);
	// jpeg_write_scanlines advances next_scanline, which therefore serves as both the loop counter
	// and the y of the row to fill.
	while (info.next_scanline < info.image_height) {
		for (int x = 0; x < width; x++) {
			Rgba c = SmoothAt(x, info.next_scanline);
			row[x * 3] = c.r, row[x * 3 + 1] = c.g, row[x * 3 + 2] = c.b;
		}
		JSAMPROW rows[1] = {row.data()};
		jpeg_write_scanlines(&info, rows, 1);
	}
	// Finishing flushes the last bytes and settles buffer and size, so the copy into out must wait
	// until after it.
	jpeg_finish_compress(&info);
	jpeg_destroy_compress(&info);
	Bytes out(buffer, buffer + size);
	free(buffer);
	return out;
}

// BMP files written here byte by byte, independently of the translator.
struct BmpVariant {
	const char* name;
	int bits;           // 1, 4, 8, 16, 24, 32
	uint32 compression; // 0 BI_RGB, 1 RLE8, 2 RLE4, 3 BI_BITFIELDS
	// The file's first row is y = 0 and the height is written negative. The run-length branch
	// ignores this flag and the 12-byte header has no negative height here, so combine it with
	// uncompressed pixels and a longer header.
	bool topDown;
	uint32 headerSize; // 12, 40, 108
	bool alphaMask;    // 32 bits with an alpha mask
};

void Put16(Bytes* out, uint32 v)
{
	// Low byte first, as BMP stores its numbers: 0x1234 becomes 34 12. Bits above the sixteenth
	// are dropped.
	out->push_back(v & 0xff);
	out->push_back((v >> 8) & 0xff);
}

void Put32(Bytes* out, uint32 v)
{
	// Also low byte first. A negative height passed in arrives as two's complement, so -3 becomes
	// fd ff ff ff.
	for (int i = 0; i < 4; i++)
		out->push_back((v >> (8 * i)) & 0xff);
}

// Palette pictures use index (x + 2y) mod the palette size; the palette's
// entry i is PaletteColour(i).
Rgba PaletteColour(int i)
{
	// Indexes run from 0 to 15, which keeps the channels within a byte: entry 15 is 225, 30, 108.
	return Rgba{(uint8)(i * 15), (uint8)(255 - i * 15), (uint8)(i * 7 + 3), 255};
}

int IndexAt(int x, int y, int bits)
{
	// The cap of four bits means that 8-bit pictures use just 16 colours. At (3, 1) the index is 5
	// for 4 or 8 bits, and 5 mod 2 = 1 for 1 bit.
	return (x + 2 * y) % (1 << std::min(bits, 4));
}

// The colour a BMP fixture should decode to at (x, y).
Rgba BmpExpected(const BmpVariant& variant, int x, int y)
{
	if (variant.bits <= 8)
		return PaletteColour(IndexAt(x, y, variant.bits));
	Rgba c = PatternAt(x, y, variant.alphaMask);
	// The low three bits are lost and the division truncates: 200 becomes 25, then 25 * 255 / 31 =
	// 205. Tests compare exactly, so the rounding matters.
	if (variant.bits == 16) // 5 bits a channel, widened back
		c = Rgba{(uint8)((c.r >> 3) * 255 / 31), (uint8)((c.g >> 3) * 255 / 31),
		         (uint8)((c.b >> 3) * 255 / 31), 255};
	return c;
}

// Builds the pixel data first, because the headers record its size, then writes the headers, masks
// and palette and appends the pixels.
Bytes MakeBMP(const BmpVariant& variant, int width, int height)
{
	Bytes pixels;
	// Rows are padded to whole 32-bit units: five pixels of 24 bits are 120 bits, giving 16 bytes
	// instead of 15.
	size_t stride = ((size_t)width * variant.bits + 31) / 32 * 4;
	if (variant.compression == 1 || variant.compression == 2) {
		// Each row: a run of the first pixel, then the others as literal
		// pixels (a literal needs three or more) or as runs of one.
		for (int fileRow = 0; fileRow < height; fileRow++) {
			// Run-length rows go bottom-up: with height 3, the first row in the file is y = 2.
			int y = height - 1 - fileRow;
			bool four = variant.compression == 2;
			auto index = [&](int x) { return IndexAt(x, y, four ? 4 : 8); };
			pixels.push_back(1);
			// A four-bit run takes its first pixel from the high half of the byte, so a run of one
			// needs its index there.
			pixels.push_back(four ? index(0) << 4 : index(0));
			int rest = width - 1;
			// After a zero byte, the values 0, 1 and 2 mean end of row, end of picture and a jump,
			// so a literal count starts at 3.
			if (rest >= 3) {
				pixels.push_back(0);
				// The count is a single byte, which limits this branch to widths of at most 256.
				pixels.push_back(rest);
				size_t bytes = four ? (rest + 1) / 2 : rest;
				for (size_t i = 0; i < bytes; i++) {
					if (!four) {
						pixels.push_back(index(1 + i));
						continue;
					}
					// With an odd number of four-bit literals the last low half has no pixel and
					// is filled with 0. For width 6 that is the third byte, where 2 + 2 * 2
					// reaches the width.
					int second = 2 + i * 2 < (size_t)width ? index(2 + i * 2) : 0;
					pixels.push_back((index(1 + i * 2) << 4) | second);
				}
				// Literal data must end on a two-byte boundary, so three bytes of indexes are
				// followed by one of padding.
				if (bytes & 1)
					pixels.push_back(0);
			} else {
				for (int x = 1; x < width; x++) {
					pixels.push_back(1);
					pixels.push_back(four ? index(x) << 4 : index(x));
				}
			}
			pixels.push_back(0);
			// The pair 0 0 ends a row and 0 1 ends the picture, so the last row gets the latter
			// instead of both.
			pixels.push_back(fileRow == height - 1 ? 1 : 0);
		}
	} else {
		for (int fileRow = 0; fileRow < height; fileRow++) {
			int y = variant.topDown ? fileRow : height - 1 - fileRow;
			size_t start = pixels.size();
			// Zero filling supplies the row padding and gives the |= of the 1-bit and 4-bit cases
			// a clean start. The row pointer is taken afterwards because resizing may move the
			// storage.
			pixels.resize(start + stride, 0);
			uint8* row = &pixels[start];
			for (int x = 0; x < width; x++) {
				Rgba c = PatternAt(x, y, variant.alphaMask);
				switch (variant.bits) {
					case 1:
						// The leftmost pixel sits in the highest bit: x = 0 is shifted by 7, and x
						// = 9 goes to byte 1, shifted by 6.
						row[x / 8] |= IndexAt(x, y, 1) << (7 - x % 8);
						break;
					case 4:
						// Even columns take the high half of the byte, odd ones the low half.
						row[x / 2] |= IndexAt(x, y, 4) << (x % 2 ? 0 : 4);
						break;
					case 8:
						row[x] = IndexAt(x, y, 8);
						break;
					case 16: {
						// BI_RGB is 5-5-5; the bitfields variant here puts five
						// bits of each at 11, 6 and 0 (bit 5 unused).
						uint32 v = variant.compression == 3
						               ? ((c.r >> 3) << 11) | ((c.g >> 3) << 6) | (c.b >> 3)
						               : ((c.r >> 3) << 10) | ((c.g >> 3) << 5) | (c.b >> 3);
						// Stored low byte first. In the bitfields layout a red of 200 alone gives
						// 25 << 11 = 0xc800, written as 00 c8.
						row[x * 2] = v & 0xff;
						row[x * 2 + 1] = v >> 8;
						break;
					}
					case 24:
						row[x * 3] = c.b, row[x * 3 + 1] = c.g, row[x * 3 + 2] = c.r;
						break;
					case 32: // bitfields here: red in the low byte, alpha on top
						if (variant.compression == 3) {
							row[x * 4] = c.r, row[x * 4 + 1] = c.g, row[x * 4 + 2] = c.b;
							row[x * 4 + 3] = c.a;
						} else {
							row[x * 4] = c.b, row[x * 4 + 1] = c.g, row[x * 4 + 2] = c.r;
							// Without an alpha mask this byte carries no meaning. Zero shows up a
							// reader that takes it for alpha, since the picture would turn
							// transparent.
							row[x * 4 + 3] = 0;
						}
						break;
				}
			}
		}
	}
	int paletteCount = variant.bits <= 8 ? 1 << std::min(variant.bits, 4) : 0;
	// The 12-byte header goes with three-byte palette entries, the longer ones with four-byte
	// entries.
	size_t entry = variant.headerSize == 12 ? 3 : 4;
	// A 40-byte header has no room for the channel masks, so they follow it as 12 extra bytes; the
	// 108-byte header holds them itself.
	bool masksAfter = variant.compression == 3 && variant.headerSize == 40;
	// Examples: 24 bits with a 40-byte header start at 54, 8 bits at 54 + 16 * 4 = 118, and 16-bit
	// bitfields at 54 + 12 = 66.
	size_t offset = 14 + variant.headerSize + (masksAfter ? 12 : 0) + paletteCount * entry;
	Bytes out = {'B', 'M'};
	Put32(&out, offset + pixels.size());
	Put32(&out, 0);
	Put32(&out, offset);
	Put32(&out, variant.headerSize);
	if (variant.headerSize == 12) {
		Put16(&out, width);
		Put16(&out, height);
		Put16(&out, 1);
		Put16(&out, variant.bits);
	} else {
		Put32(&out, width);
		// The negative sign is what tells a reader that the first row in the file is the top one.
		Put32(&out, variant.topDown ? -height : height);
		Put16(&out, 1);
		Put16(&out, variant.bits);
		Put32(&out, variant.compression);
		Put32(&out, pixels.size());
		Put32(&out, 2835);
		Put32(&out, 2835);
		// An 8-bit picture would otherwise be taken to have 256 entries, and the palette here has
		// 16.
		Put32(&out, paletteCount);
		Put32(&out, 0);
		// These masks must agree with how the pixel loop packs the channels: for 16 bits, red at
		// 11, green at 6 and blue at 0; for 32 bits, red in the lowest byte.
		uint32 masks[4] = {0, 0, 0, 0};
		if (variant.compression == 3 && variant.bits == 16)
			masks[0] = 0xf800, masks[1] = 0x07c0, masks[2] = 0x001f;
		if (variant.compression == 3 && variant.bits == 32)
			masks[0] = 0xff, masks[1] = 0xff00, masks[2] = 0xff0000,
			masks[3] = variant.alphaMask ? 0xff000000 : 0;
		if (masksAfter) {
			for (int i = 0; i < 3; i++)
				Put32(&out, masks[i]);
		} else if (variant.headerSize == 108) {
			for (int i = 0; i < 4; i++)
				Put32(&out, masks[i]);
			Put32(&out, 'sRGB');
			// The fields so far end at byte 74. The remaining 48 bytes of the long header, its
			// colour endpoints and gammas, are left zero.
			out.resize(14 + 108, 0);
		}
	}
	for (int i = 0; i < paletteCount; i++) {
		Rgba c = PaletteColour(i);
		out.push_back(c.b);
		out.push_back(c.g);
		out.push_back(c.r);
		if (entry == 4)
			out.push_back(0);
	}
	// The offset was computed before anything was written, so this catches a header or palette
	// whose length disagrees with it.
	EXPECT_EQ(out.size(), offset);
	out.insert(out.end(), pixels.begin(), pixels.end());
	return out;
}

BBitmap* Decode(const Bytes& bytes)
{
	// The stream reads straight from the caller's bytes, which need to live just for this call.
	// The returned bitmap belongs to the caller and is null when decoding fails.
	BMemoryIO stream(bytes.data(), bytes.size());
	return BTranslationUtils::GetBitmap(&stream);
}

// Translates a bitmap through the default roster into a format.
Bytes Encode(const BBitmap& bitmap, uint32 format)
{
	// The stream takes ownership of its bitmap, so it is given a copy and the caller's original
	// survives.
	BBitmapStream source(new BBitmap(bitmap));
	BMallocIO out;
	// With no translator_info passed, the roster has to identify the source itself before choosing
	// who writes the format.
	EXPECT_EQ(BTranslatorRoster::Default()->Translate(&source, NULL, NULL, &out, format), B_OK);
	const uint8* data = (const uint8*)out.Buffer();
	// The buffer belongs to out and goes away with it, so its bytes are copied before returning.
	return Bytes(data, data + out.BufferLength());
}

// JPEG is lossy: each channel within a few levels of the smooth picture.
void ExpectSmooth(const BBitmap* bitmap, int width, int height)
{
	// A failed ASSERT leaves this helper but not the calling test, which carries on with its next
	// check.
	ASSERT_NE(bitmap, nullptr);
	EXPECT_EQ(bitmap->Bounds(), BRect(0, 0, width - 1, height - 1));
	EXPECT_EQ(bitmap->ColorSpace(), B_RGB32);
	for (int y = 0; y < height; y++) {
		for (int x = 0; x < width; x++) {
			Rgba got = PixelOf(bitmap, x, y), want = SmoothAt(x, y);
			ASSERT_NEAR(got.r, want.r, 6) << x << "," << y;
			ASSERT_NEAR(got.g, want.g, 6) << x << "," << y;
			ASSERT_NEAR(got.b, want.b, 6) << x << "," << y;
		}
	}
}

TEST(TranslatorRosterTest, ListsTheBuiltInTranslatorsWithTheirFormats)
{
	BTranslatorRoster* roster = BTranslatorRoster::Default();
	ASSERT_NE(roster, nullptr);
	// Default hands out one shared roster, so repeated calls must give the same object.
	EXPECT_EQ(roster, BTranslatorRoster::Default());
	translator_id* ids = nullptr;
	int32 count = 0;
	ASSERT_EQ(roster->GetAllTranslators(&ids, &count), B_OK);
	ASSERT_EQ(count, 3);
	std::vector<uint32> formats;
	for (int32 i = 0; i < count; i++) {
		const char* name = nullptr;
		const char* info = nullptr;
		int32 version = 0;
		ASSERT_EQ(roster->GetTranslatorInfo(ids[i], &name, &info, &version), B_OK);
		EXPECT_GT(strlen(name), 0u);
		EXPECT_GT(strlen(info), 0u);
		EXPECT_GT(version, 0);
		// The first pass looks at input formats, the second at output formats. Types other than
		// the bitmap format are collected from the input pass alone, so a format that is both read
		// and written is counted once.
		for (bool input : {true, false}) {
			const translation_format* list = nullptr;
			int32 listCount = 0;
			ASSERT_EQ(input ? roster->GetInputFormats(ids[i], &list, &listCount)
			                : roster->GetOutputFormats(ids[i], &list, &listCount),
			          B_OK);
			bool bits = false;
			for (int32 j = 0; j < listCount; j++) {
				EXPECT_EQ(list[j].group, (uint32)B_TRANSLATOR_BITMAP);
				EXPECT_GT(strlen(list[j].MIME), 0u);
				if (list[j].type == B_TRANSLATOR_BITMAP)
					bits = true;
				else if (input)
					formats.push_back(list[j].type);
			}
			EXPECT_TRUE(bits) << name;
		}
		BView* view = nullptr;
		BRect extent;
		// The built-in translators offer no settings view, which is reported as an error.
		EXPECT_EQ(roster->MakeConfigurationView(ids[i], NULL, &view, &extent), B_ERROR);
	}
	// Sorting makes the check independent of the roster's order; the expected list is therefore in
	// ascending order of the format codes.
	std::sort(formats.begin(), formats.end());
	EXPECT_EQ(formats, (std::vector<uint32>{B_BMP_FORMAT, B_JPEG_FORMAT, B_PNG_FORMAT}));
	// One more than the largest id in use cannot belong to a listed translator.
	translator_id unknown = 0;
	for (int32 i = 0; i < count; i++)
		unknown = std::max(unknown, ids[i] + 1);
	delete[] ids;
	const char* name = nullptr;
	EXPECT_EQ(roster->GetTranslatorInfo(unknown, &name, NULL, NULL), B_NO_TRANSLATOR);
	const translation_format* list = nullptr;
	EXPECT_EQ(roster->GetInputFormats(unknown, &list, &count), B_NO_TRANSLATOR);
}

TEST(TranslatorRosterTest, AnOwnRosterStartsEmptyAndTakesTheBuiltInsOnce)
{
	BTranslatorRoster roster;
	translator_id* ids = nullptr;
	// Starting from -1 shows that the call really writes the zero.
	int32 count = -1;
	ASSERT_EQ(roster.GetAllTranslators(&ids, &count), B_OK);
	EXPECT_EQ(count, 0);
	delete[] ids;
	Bytes png = MakePNG(2, 2, false);
	BMemoryIO stream(png.data(), png.size());
	translator_info info;
	EXPECT_EQ(roster.Identify(&stream, NULL, &info), B_NO_TRANSLATOR);
	EXPECT_EQ(roster.AddTranslators(NULL), B_OK);
	// The second call succeeds too but must not register the translators again: the count below is
	// still 3.
	EXPECT_EQ(roster.AddTranslators(NULL), B_OK);
	EXPECT_EQ(roster.AddTranslators("/no/such/add-ons"), B_NOT_SUPPORTED);
	ASSERT_EQ(roster.GetAllTranslators(&ids, &count), B_OK);
	EXPECT_EQ(count, 3);
	delete[] ids;
	// The same stream is used as in the failed attempt, so that attempt must have left it at a
	// position where the picture can still be read.
	EXPECT_EQ(roster.Identify(&stream, NULL, &info), B_OK);
	EXPECT_EQ(info.type, (uint32)B_PNG_FORMAT);
}

TEST(TranslatorRosterTest, IdentifiesByContentAndKeepsThePosition)
{
	std::unique_ptr<BBitmap> bitmap(MakeBitmap(3, 2, true));
	struct Case {
		const char* name;
		Bytes bytes;
		uint32 type;
		const char* mime;
	};
	// In order: name, bits, compression, top-down, header size, alpha mask.
	BmpVariant bmp = {"24", 24, 0, false, 40, false};
	const Case cases[] = {
	    {"png", MakePNG(4, 3, true), B_PNG_FORMAT, "image/png"},
	    {"jpeg", MakeJPEG(5, 4), B_JPEG_FORMAT, "image/jpeg"},
	    {"bmp", MakeBMP(bmp, 3, 3), B_BMP_FORMAT, "image/bmp"},
	    {"bits", Encode(*bitmap, B_TRANSLATOR_BITMAP), B_TRANSLATOR_BITMAP, "image/x-be-bitmap"},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		// Behind a few bytes of something else, with the position on the picture.
		Bytes framed = {'x', 'y', 'z'};
		framed.insert(framed.end(), c.bytes.begin(), c.bytes.end());
		BMemoryIO stream(framed.data(), framed.size());
		// Identification has to start at the current position, since the three framing bytes at 0
		// match no format, and must return there afterwards.
		stream.Seek(3, SEEK_SET);
		translator_info info;
		// A misleading hint changes nothing.
		ASSERT_EQ(
		    BTranslatorRoster::Default()->Identify(&stream, NULL, &info, B_GIF_FORMAT, "image/gif"),
		    B_OK);
		EXPECT_EQ(info.type, c.type);
		EXPECT_EQ(info.group, (uint32)B_TRANSLATOR_BITMAP);
		EXPECT_STREQ(info.MIME, c.mime);
		EXPECT_GT(info.quality, 0);
		EXPECT_GT(info.capability, 0);
		EXPECT_EQ(stream.Position(), 3);

		translator_info* all = nullptr;
		int32 count = 0;
		ASSERT_EQ(BTranslatorRoster::Default()->GetTranslators(&stream, NULL, &all, &count), B_OK);
		// A format is read by its one translator; the bitmap format by all.
		EXPECT_EQ(count, c.type == B_TRANSLATOR_BITMAP ? 3 : 1);
		// Identify must agree with the first entry of the full list. This matters most for the
		// bitmap format, where three translators qualify. The array is the caller's to delete.
		EXPECT_EQ(all[0].translator, info.translator);
		delete[] all;
		EXPECT_EQ(stream.Position(), 3);
	}
}

TEST(TranslatorRosterTest, RefusesWhatNoTranslatorReads)
{
	// Besides empty input and plain text, there is a GIF header, a real format that no built-in
	// translator reads, and beginnings of BMP, PNG and JPEG too short to be pictures.
	const Bytes cases[] = {
	    {},
	    {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'},
	    {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0},
	    {'B', 'M'},
	    {0x89, 'P', 'N', 'G'},
	    {0xff, 0xd8},
	};
	for (const Bytes& bytes : cases) {
		BMemoryIO stream(bytes.data(), bytes.size());
		translator_info info;
		EXPECT_NE(BTranslatorRoster::Default()->Identify(&stream, NULL, &info), B_OK);
		BMallocIO out;
		EXPECT_NE(
		    BTranslatorRoster::Default()->Translate(&stream, NULL, NULL, &out, B_TRANSLATOR_BITMAP),
		    B_OK);
		EXPECT_EQ(Decode(bytes), nullptr);
	}
}

TEST(TranslatorRosterTest, ReadsEveryKindOfBMP)
{
	const BmpVariant variants[] = {
	    {"1 bit", 1, 0, false, 40, false},
	    {"4 bits", 4, 0, false, 40, false},
	    {"8 bits", 8, 0, false, 40, false},
	    {"8 bits top-down", 8, 0, true, 40, false},
	    {"8 bits OS/2", 8, 0, false, 12, false},
	    {"4 bits RLE", 4, 2, false, 40, false},
	    {"8 bits RLE", 8, 1, false, 40, false},
	    {"16 bits 5-5-5", 16, 0, false, 40, false},
	    {"16 bits bitfields", 16, 3, false, 40, false},
	    {"24 bits", 24, 0, false, 40, false},
	    {"24 bits top-down", 24, 0, true, 40, false},
	    {"32 bits", 32, 0, false, 40, false},
	    {"32 bits bitfields, alpha", 32, 3, true, 108, true},
	    {"32 bits bitfields, no alpha", 32, 3, false, 40, false},
	};
	for (const BmpVariant& variant : variants) {
		// Width 1 writes a lone run in the RLE variants, while 5 and 9 add literals of four and
		// eight pixels. In 24 bits the rows are 3, 15 and 27 bytes, so padding is needed, and 9
		// pixels of 1 bit spill into a second byte.
		for (int width : {1, 5, 9}) {
			SCOPED_TRACE(testing::Message() << variant.name << ", width " << width);
			const int height = 3;
			std::unique_ptr<BBitmap> bitmap(Decode(MakeBMP(variant, width, height)));
			ASSERT_NE(bitmap, nullptr);
			EXPECT_EQ(bitmap->Bounds(), BRect(0, 0, width - 1, height - 1));
			EXPECT_EQ(bitmap->ColorSpace(), variant.alphaMask ? B_RGBA32 : B_RGB32);
			for (int y = 0; y < height; y++) {
				for (int x = 0; x < width; x++) {
					Rgba want = BmpExpected(variant, x, y);
					ASSERT_EQ(PixelOf(bitmap.get(), x, y), want) << x << "," << y;
				}
			}
		}
	}
}

TEST(TranslatorRosterTest, WritesAndReadsBackEachFormat)
{
	struct Case {
		uint32 format;
		const char* magic;
		bool alpha;
	};
	const Case cases[] = {
	    {B_PNG_FORMAT, "\x89PNG", true},    {B_PNG_FORMAT, "\x89PNG", false},
	    {B_BMP_FORMAT, "BM", true},         {B_BMP_FORMAT, "BM", false},
	    {B_JPEG_FORMAT, "\xff\xd8", false},
	};
	for (const Case& c : cases) {
		// The format code is printed from its bytes in memory, so a little-endian host shows the
		// letters reversed.
		SCOPED_TRACE(testing::Message()
		             << std::string((const char*)&c.format, 4) << " alpha " << c.alpha);
		const int width = 7, height = 5;
		std::unique_ptr<BBitmap> original;
		// JPEG gets the smooth picture because its losses on the sharper pattern would be too
		// large to compare; the lossless formats get the pattern.
		if (c.format == B_JPEG_FORMAT) {
			original.reset(new BBitmap(BRect(0, 0, width - 1, height - 1), B_RGB32));
			for (int y = 0; y < height; y++) {
				for (int x = 0; x < width; x++) {
					Rgba s = SmoothAt(x, y);
					uint8* p = (uint8*)original->Bits() + y * original->BytesPerRow() + x * 4;
					p[0] = s.b, p[1] = s.g, p[2] = s.r, p[3] = 255;
				}
			}
		} else {
			original.reset(MakeBitmap(width, height, c.alpha));
		}
		Bytes encoded = Encode(*original, c.format);
		// Ensures enough bytes for the memcmp below. The magic strings contain no NUL, so strlen
		// gives their full length.
		ASSERT_GT(encoded.size(), strlen(c.magic));
		EXPECT_EQ(memcmp(encoded.data(), c.magic, strlen(c.magic)), 0);

		BMemoryIO stream(encoded.data(), encoded.size());
		translator_info info;
		ASSERT_EQ(BTranslatorRoster::Default()->Identify(&stream, NULL, &info), B_OK);
		EXPECT_EQ(info.type, c.format);

		std::unique_ptr<BBitmap> back(Decode(encoded));
		if (c.format == B_JPEG_FORMAT)
			ExpectSmooth(back.get(), width, height);
		else
			ExpectPattern(back.get(), width, height, c.alpha);
	}
}

TEST(TranslatorRosterTest, ConvertsBetweenFormatsThroughTheBitmapFormat)
{
	Bytes png = MakePNG(6, 4, false);
	struct Case {
		uint32 to;
		const char* magic;
	};
	for (const Case& c : {Case{B_BMP_FORMAT, "BM"}, Case{B_JPEG_FORMAT, "\xff\xd8"},
	                      Case{B_PNG_FORMAT, "\x89PNG"}}) {
		SCOPED_TRACE(c.magic);
		BMemoryIO source(png.data(), png.size());
		BMallocIO out;
		ASSERT_EQ(BTranslatorRoster::Default()->Translate(&source, NULL, NULL, &out, c.to), B_OK);
		const uint8* data = (const uint8*)out.Buffer();
		Bytes converted(data, data + out.BufferLength());
		ASSERT_GT(converted.size(), 2u);
		EXPECT_EQ(memcmp(converted.data(), c.magic, strlen(c.magic)), 0);
		std::unique_ptr<BBitmap> back(Decode(converted));
		// The source is the pattern, not the smooth picture, so after JPEG just the size is
		// compared: 6 by 4 gives edges 5 and 3.
		if (c.to == B_JPEG_FORMAT) {
			ASSERT_NE(back, nullptr);
			EXPECT_EQ(back->Bounds(), BRect(0, 0, 5, 3));
		} else {
			ExpectPattern(back.get(), 6, 4, false);
		}
	}
	// A format that no translator writes.
	BMemoryIO source(png.data(), png.size());
	BMallocIO out;
	// The PNG itself is readable, so the error has to come from the missing writer.
	EXPECT_EQ(BTranslatorRoster::Default()->Translate(&source, NULL, NULL, &out, B_GIF_FORMAT),
	          B_NO_TRANSLATOR);
}

TEST(TranslatorRosterTest, DamagedPicturesAreErrorsNotCrashes)
{
	BmpVariant bmp8 = {"8", 8, 0, false, 40, false};
	BmpVariant rle = {"rle", 8, 1, false, 40, false};
	std::unique_ptr<BBitmap> bitmap(MakeBitmap(6, 5, true));
	struct Case {
		const char* name;
		Bytes bytes;
		size_t headerEnd; // cut before this, not even the header is whole
	};
	// The header ends are 8 + 25 bytes of signature and IHDR for PNG, 2 + 18 of start marker and
	// JFIF segment for JPEG, 14 + 40 for BMP, and the 32-byte bitmap header.
	const Case cases[] = {
	    {"png", MakePNG(9, 7, true), 33},
	    {"jpeg", MakeJPEG(16, 16), 20},
	    {"bmp", MakeBMP(bmp8, 9, 7), 54},
	    {"bmp rle", MakeBMP(rle, 9, 7), 54},
	    {"bits", Encode(*bitmap, B_TRANSLATOR_BITMAP), 32},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		ASSERT_GT(c.bytes.size(), c.headerEnd);
		std::unique_ptr<BBitmap> whole(Decode(c.bytes));
		ASSERT_NE(whole, nullptr);
		// The plain BMP has 118 + 7 * 12 = 202 bytes, so it is cut at 1, 27, 53, 101 and 151:
		// three times inside the headers, once in the palette and once in the pixels.
		for (size_t length : {(size_t)1, c.headerEnd / 2, c.headerEnd - 1, c.bytes.size() / 2,
		                      c.bytes.size() * 3 / 4}) {
			SCOPED_TRACE(testing::Message() << "cut at " << length);
			Bytes cut(c.bytes.begin(), c.bytes.begin() + length);
			BMemoryIO stream(cut.data(), cut.size());
			translator_info info;
			// Identification may succeed once the header is whole, so failure is demanded just for
			// shorter cuts. Decoding must fail for both.
			if (length < c.headerEnd)
				EXPECT_NE(BTranslatorRoster::Default()->Identify(&stream, NULL, &info), B_OK);
			EXPECT_EQ(Decode(cut), nullptr);
		}
		// Flipped bytes all through: whatever comes out, nothing breaks, and
		// a picture that comes out has the size the header says.
		for (size_t step : {(size_t)3, (size_t)7, (size_t)13}) {
			Bytes damaged = c.bytes;
			// Starting at 2 spares the BMP and JPEG magic, so the damage can reach their readers
			// instead of being turned away at once. A null result is fine here.
			for (size_t i = 2; i < damaged.size(); i += step)
				damaged[i] ^= 0xa5;
			std::unique_ptr<BBitmap> result(Decode(damaged));
			if (result != nullptr)
				EXPECT_TRUE(result->Bounds().IsValid());
		}
	}
}

TEST(TranslatorRosterTest, RefusesBMPsThatLieAboutTheirSize)
{
	BmpVariant variant = {"24", 24, 0, false, 40, false};
	Bytes good = MakeBMP(variant, 4, 4);
	// Returns a copy of the good file with four bytes replaced, low byte first. The offsets used
	// below are 10 for the pixel offset, 14 the header size, 18 the width, 22 the height and 30
	// the compression.
	auto with = [&](size_t at, uint32 value) {
		Bytes bytes = good;
		for (int i = 0; i < 4; i++)
			bytes[at + i] = (value >> (8 * i)) & 0xff;
		return bytes;
	};
	const Bytes cases[] = {
	    with(18, 100000),     // wider than the data
	    with(22, 0x7fffffff), // taller than anything
	    with(18, 0),          // no width
	    with(10, 1000000),    // pixels past the end
	    with(30, 4),          // embedded JPEG
	    with(14, 77),         // unknown header
	};
	for (const Bytes& bytes : cases)
		EXPECT_EQ(Decode(bytes), nullptr);

	// A literal run that ends the file without its padding byte.
	BmpVariant rle = {"rle", 8, 1, false, 40, false};
	Bytes literal = MakeBMP(rle, 4, 1);
	size_t pixels = literal.size() - 10; // run, literal of three and its pad, end
	// Keeps the two-byte run, then the literal's zero, count and three indexes. The file shrinks
	// from 128 to 125 bytes, losing the padding byte and the end marker.
	literal.resize(pixels + 2 + 5);
	EXPECT_EQ(Decode(literal), nullptr);
}

TEST(BitmapStreamTest, ServesABitmapAsHeaderAndBits)
{
	BBitmap* bitmap = MakeBitmap(3, 2, true);
	// The stream now owns the bitmap. The pointer stays usable for comparison, but must not be
	// deleted before it is detached.
	BBitmapStream stream(bitmap);
	EXPECT_EQ(stream.Size(), (off_t)(sizeof(TranslatorBitmap) + bitmap->BitsLength()));
	uint8 header[sizeof(TranslatorBitmap)];
	ASSERT_EQ(stream.ReadAt(0, header, sizeof(header)), (ssize_t)sizeof(header));
	// Big-endian, whatever the host.
	EXPECT_EQ(memcmp(header, "bits", 4), 0);
	// Joins four bytes with the highest first, so 00 00 00 0c reads as 12.
	auto big = [&](int at) {
		return (uint32)header[at] << 24 | header[at + 1] << 16 | header[at + 2] << 8 |
		       header[at + 3];
	};
	float right;
	// The right edge is a float after the magic, left and top, at offset 12. Its bits are put
	// together as an integer and copied over, which avoids a numeric conversion.
	uint32 rightBits = big(12);
	memcpy(&right, &rightBits, 4);
	EXPECT_EQ(right, 2.0f);
	EXPECT_EQ(big(20), (uint32)bitmap->BytesPerRow());
	EXPECT_EQ(big(24), (uint32)B_RGBA32);
	EXPECT_EQ(big(28), (uint32)bitmap->BitsLength());
	uint8 pixel[4];
	// Skipping the header, one row and one pixel of four bytes lands on (1, 1).
	ASSERT_EQ(stream.ReadAt(sizeof(header) + bitmap->BytesPerRow() + 4, pixel, 4), 4);
	Rgba c = PatternAt(1, 1, true);
	EXPECT_EQ((Rgba{pixel[2], pixel[1], pixel[0], pixel[3]}), c);
	// Reading at the very end gives zero bytes, not an error.
	EXPECT_EQ(stream.ReadAt(stream.Size(), pixel, 4), 0);

	BBitmap* detached = nullptr;
	ASSERT_EQ(stream.DetachBitmap(&detached), B_OK);
	EXPECT_EQ(detached, bitmap);
	// Detaching hands the bitmap to the caller, who deletes it below; the stream then has nothing
	// left to give.
	EXPECT_EQ(stream.DetachBitmap(&detached), B_ERROR);
	delete detached;
}

TEST(BitmapStreamTest, BuildsABitmapFromWhatIsWritten)
{
	std::unique_ptr<BBitmap> original(MakeBitmap(5, 3, false));
	Bytes bits = Encode(*original, B_TRANSLATOR_BITMAP);
	// In pieces that split the header and the rows.
	BBitmapStream stream;
	BBitmap* none = nullptr;
	// Before a header has been written there is no bitmap to hand over.
	EXPECT_EQ(stream.DetachBitmap(&none), B_ERROR);
	size_t at = 0;
	// The data is 32 + 3 * 20 = 92 bytes. The writes end at 5, 25, 36 and 45, so the third crosses
	// from header to pixels and the fourth stops inside the first row; the last is trimmed to the
	// remaining 47.
	for (size_t piece : {5, 20, 11, 9, 1000}) {
		size_t count = std::min(piece, bits.size() - at);
		ASSERT_EQ(stream.Write(bits.data() + at, count), (ssize_t)count);
		at += count;
	}
	BBitmap* built = nullptr;
	ASSERT_EQ(stream.DetachBitmap(&built), B_OK);
	std::unique_ptr<BBitmap> owned(built);
	ExpectPattern(built, 5, 3, false);

	// Rows wider in the stream than in the bitmap, and a header of nonsense.
	BBitmapStream wide;
	TranslatorBitmap header;
	uint8 raw[sizeof(header)];
	memcpy(raw, bits.data(), sizeof(raw));
	// The row length becomes 28 and the data size 84, both big-endian and small enough for their
	// last byte.
	raw[20] = 0, raw[21] = 0, raw[22] = 0, raw[23] = 5 * 4 + 8;
	raw[28] = 0, raw[29] = 0, raw[30] = 0, raw[31] = (5 * 4 + 8) * 3;
	ASSERT_EQ(wide.Write(raw, sizeof(raw)), (ssize_t)sizeof(raw));
	for (int y = 0; y < 3; y++) {
		// The bitmap's own rows are 20 bytes, so the stream must drop the eight bytes of padding
		// after each of them.
		ASSERT_EQ(wide.Write(bits.data() + sizeof(raw) + y * 20, 20), 20);
		ASSERT_EQ(wide.Write("padding!", 8), 8);
	}
	ASSERT_EQ(wide.DetachBitmap(&built), B_OK);
	// The smart pointer still held the first bitmap, so overwriting built lost nothing; reset
	// frees the old one and takes the new.
	owned.reset(built);
	ExpectPattern(built, 5, 3, false);

	BBitmapStream bad;
	memcpy(raw, bits.data(), sizeof(raw));
	// This is the highest byte of the big-endian colour space field at offset 24. The write that
	// completes the header must then fail.
	raw[24] = 0x7f; // no colour space
	EXPECT_LT(bad.Write(raw, sizeof(raw)), 0);
	(void)header;
}

// A second suite name for the same folder fixture.
typedef TranslationFolderTest GetBitmapTest;

TEST_F(GetBitmapTest, ReadsEachFormatFromFilesStreamsAndResources)
{
	BmpVariant bmp = {"32", 32, 3, false, 108, true};
	struct Case {
		const char* name;
		Bytes bytes;
		bool smooth; // JPEG
	};
	const Case cases[] = {
	    {"picture.png", MakePNG(5, 3, true), false},
	    {"picture.jpg", MakeJPEG(5, 3), true},
	    {"picture.bmp", MakeBMP(bmp, 5, 3), false},
	    // Content decides, not the name.
	    {"misnamed.png", MakeBMP(bmp, 5, 3), false},
	};
	std::string rsrc = fDir + "/app.rsrc";
	BFile file(rsrc.c_str(), B_READ_WRITE | B_CREATE_FILE | B_ERASE_FILE);
	ASSERT_EQ(file.InitCheck(), B_OK);
	BResources resources(&file, true);
	ASSERT_EQ(resources.InitCheck(), B_OK);
	// Installed while still empty: the lookups use this same object, so entries added later in the
	// loop are found.
	kit::SetAppResourcesForTesting(&resources);
	int32 id = 1;
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		// Takes ownership of the bitmap it is given. A failed ASSERT in the helpers ends that
		// helper alone, so the other sources are still tried.
		auto check = [&](BBitmap* got) {
			std::unique_ptr<BBitmap> bitmap(got);
			if (c.smooth)
				ExpectSmooth(bitmap.get(), 5, 3);
			else
				ExpectPattern(bitmap.get(), 5, 3, true);
		};
		std::string path = fDir + "/" + c.name;
		// The temporary stream closes at the end of this statement, so the bytes are in the file
		// before it is read.
		std::ofstream(path, std::ios::binary).write((const char*)c.bytes.data(), c.bytes.size());
		check(BTranslationUtils::GetBitmapFile(path.c_str()));
		BFile stream(path.c_str(), B_READ_ONLY);
		check(BTranslationUtils::GetBitmap(&stream));
		// The entry is typed 'bits' although it holds a PNG, JPEG or BMP, so the content must
		// decide here too. Id and name differ per case, keeping the two lookups unambiguous.
		ASSERT_EQ(resources.AddResource('bits', id, c.bytes.data(), c.bytes.size(), c.name), B_OK);
		check(BTranslationUtils::GetBitmap('bits', id));
		check(BTranslationUtils::GetBitmap('bits', c.name));
		id++;
	}
}

TEST(StyledTextTest, TextGoesThroughTheStyledTextStream)
{
	BRect frame(0, 0, 200, 100);
	BTextView from(frame, "from", frame, B_FOLLOW_NONE, B_WILL_DRAW);
	const char* text = "h\xc3\xa9llo\nworld";
	from.SetText(text);
	BMallocIO stream;
	ASSERT_EQ(BTranslationUtils::PutStyledText(&from, &stream), B_OK);
	const uint8* bytes = (const uint8*)stream.Buffer();
	size_t length = strlen(text);
	// Two 16-byte headers precede the text. The accented letter takes two bytes in UTF-8, so the
	// text is 12 bytes long and the stream 44.
	ASSERT_EQ(stream.BufferLength(), 32 + length);
	EXPECT_EQ(memcmp(bytes, "STXT", 4), 0);
	EXPECT_EQ(memcmp(bytes + 16, "TEXT", 4), 0);
	// Checking the last byte of the size is enough because the length is below 256.
	EXPECT_EQ(bytes[16 + 11], length); // big-endian size
	EXPECT_EQ(memcmp(bytes + 32, text, length), 0);

	// Into another view, at the end of its selection.
	BTextView into(frame, "into", frame, B_FOLLOW_NONE, B_WILL_DRAW);
	into.SetText("[]");
	// Selects "[" so that its end is offset 1. The text must go in there without replacing the
	// selection.
	into.Select(0, 1);
	// Writing left the position at the end, so the stream is rewound before reading.
	stream.Seek(0, SEEK_SET);
	ASSERT_EQ(BTranslationUtils::GetStyledText(&stream, &into), B_OK);
	EXPECT_STREQ(into.Text(), (std::string("[") + text + "]").c_str());

	// Plain text is text too; bytes with NULs and a lying record are not.
	const char plain[] = "plain words";
	// strlen leaves out the closing NUL, which would stop the bytes from counting as plain text.
	BMemoryIO plainStream(plain, strlen(plain));
	into.SetText("");
	ASSERT_EQ(BTranslationUtils::GetStyledText(&plainStream, &into), B_OK);
	EXPECT_STREQ(into.Text(), plain);
	Bytes lying((const uint8*)stream.Buffer(), (const uint8*)stream.Buffer() + 32 + length);
	// The text record now claims 200 bytes where 12 follow. The view must keep its earlier text
	// when this is refused.
	lying[16 + 11] = 200;
	BMemoryIO lyingStream(lying.data(), lying.size());
	EXPECT_EQ(BTranslationUtils::GetStyledText(&lyingStream, &into), B_NO_TRANSLATOR);
	EXPECT_STREQ(into.Text(), plain);
}

TEST(TranslationMenuTest, OffersEachFormatTheTranslatorsWrite)
{
	BMenu menu("Save as");
	ASSERT_EQ(BTranslationUtils::AddTranslationItems(&menu, B_TRANSLATOR_BITMAP), B_OK);
	std::vector<std::string> labels;
	std::vector<uint32> types;
	for (int32 i = 0; i < menu.CountItems(); i++) {
		BMenuItem* item = menu.ItemAt(i);
		labels.push_back(item->Label());
		BMessage* message = item->Message();
		ASSERT_NE(message, nullptr);
		EXPECT_EQ(message->what, (uint32)B_TRANSLATION_MENU);
		int32 id = 0, type = 0;
		EXPECT_EQ(message->FindInt32("be:translator", &id), B_OK);
		EXPECT_EQ(message->FindInt32("be:type", &type), B_OK);
		const char* name = nullptr;
		EXPECT_EQ(BTranslatorRoster::Default()->GetTranslatorInfo(id, &name, NULL, NULL), B_OK);
		types.push_back(type);
	}
	// Sorted because the menu order is not part of the check. The bitmap format, which is the
	// source here, must not appear among the labels.
	std::sort(labels.begin(), labels.end());
	EXPECT_EQ(labels, (std::vector<std::string>{"BMP image", "JPEG image", "PNG image"}));

	// From PNG, the one translator that reads it writes the bitmap format.
	BMenu fromPNG("Export");
	BMessage model('expo');
	// The items take their what code from the model, and "id" and "as" replace the default field
	// names "be:translator" and "be:type".
	ASSERT_EQ(BTranslationUtils::AddTranslationItems(&fromPNG, B_PNG_FORMAT, &model, "id", "as"),
	          B_OK);
	ASSERT_EQ(fromPNG.CountItems(), 1);
	BMessage* message = fromPNG.ItemAt(0)->Message();
	EXPECT_EQ(message->what, (uint32)'expo');
	int32 type = 0;
	EXPECT_EQ(message->FindInt32("as", &type), B_OK);
	EXPECT_EQ((uint32)type, (uint32)B_TRANSLATOR_BITMAP);
}

} // namespace
