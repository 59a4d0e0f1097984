// Reads pictures of every built-in format through the translator roster.
// The first byte chooses the input: the bytes themselves, or a valid picture
// (format, size and pixels from the bytes) written by the roster and then
// damaged by the rest of the bytes (cut short, bytes changed). A picture that
// was not damaged reads back with its size, and its pixels where the format
// is lossless; any other input gives a bitmap of a sane size or none.
#include <Bitmap.h>
#include <BitmapStream.h>
#include <DataIO.h>
#include <TranslationUtils.h>
#include <TranslatorRoster.h>

#include "tests/fuzz/FuzzInput.h"

#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <vector>

using fuzz::Check;
using fuzz::Input;

namespace {

const uint32 kFormats[] = {B_PNG_FORMAT, B_JPEG_FORMAT, B_BMP_FORMAT, B_TRANSLATOR_BITMAP};

BBitmap* MakeBitmap(Input& input)
{
	int32 width = 1 + input.Next() % 40, height = 1 + input.Next() % 40;
	bool alpha = (input.Next() & 1) != 0;
	BBitmap* bitmap = new BBitmap(BRect(0, 0, width - 1, height - 1), alpha ? B_RGBA32 : B_RGB32);
	uint8_t* bits = (uint8_t*)bitmap->Bits();
	for (int32 i = 0; i < bitmap->BitsLength(); i++)
		bits[i] = input.size > 0 ? input.data[i % input.size] : uint8_t(i * 13);
	if (!alpha) {
		for (int32 i = 3; i < bitmap->BitsLength(); i += 4)
			bits[i] = 255;
	}
	return bitmap;
}

void CheckSane(const BBitmap* bitmap)
{
	BRect bounds = bitmap->Bounds();
	Check(bounds.IsValid() && bitmap->Bits() != NULL);
	Check(bitmap->ColorSpace() == B_RGB32 || bitmap->ColorSpace() == B_RGBA32);
	Check(bitmap->BitsLength() >= (bounds.IntegerHeight() + 1) * bitmap->BytesPerRow());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	Input input = {data, size};
	uint8_t mode = input.Next();
	BTranslatorRoster* roster = BTranslatorRoster::Default();
	if ((mode & 1) == 0) {
		BMemoryIO stream(input.data, input.size);
		translator_info info;
		roster->Identify(&stream, NULL, &info);
		Check(stream.Position() == 0);
		BBitmap* bitmap = BTranslationUtils::GetBitmap(&stream);
		if (bitmap != NULL)
			CheckSane(bitmap);
		delete bitmap;
		return 0;
	}

	uint32 format = kFormats[(mode >> 1) % 4];
	BBitmap* original = MakeBitmap(input);
	BBitmapStream source(original);
	BMallocIO written;
	Check(roster->Translate(&source, NULL, NULL, &written, format) == B_OK);
	std::vector<uint8_t> file((const uint8_t*)written.Buffer(),
	                          (const uint8_t*)written.Buffer() + written.BufferLength());
	bool damaged = false;
	for (int edits = input.Next() % 4; edits > 0 && !file.empty(); edits--) {
		size_t at = (input.Next() << 8 | input.Next()) % file.size();
		if (input.Next() & 1)
			file.resize(at);
		else
			file[at] ^= 1 + input.Next() % 255;
		damaged = true;
	}
	BMemoryIO stream(file.data(), file.size());
	BBitmap* bitmap = BTranslationUtils::GetBitmap(&stream);
	if (!damaged) {
		Check(bitmap != NULL);
		Check(bitmap->Bounds() == original->Bounds());
		if (format != B_JPEG_FORMAT) {
			int32 row = (original->Bounds().IntegerWidth() + 1) * 4;
			for (int32 y = 0; y <= original->Bounds().IntegerHeight(); y++) {
				const uint8_t* a = (const uint8_t*)original->Bits() + y * original->BytesPerRow();
				const uint8_t* b = (const uint8_t*)bitmap->Bits() + y * bitmap->BytesPerRow();
				for (int32 x = 0; x < row; x += 4) {
					// Opaque results have no alpha byte to compare.
					size_t compared = bitmap->ColorSpace() == B_RGBA32 ? 4 : 3;
					Check(memcmp(a + x, b + x, compared) == 0 ||
					      (a[x + 3] == 0 && bitmap->ColorSpace() == B_RGBA32 && b[x + 3] == 0));
				}
			}
		}
	}
	if (bitmap != NULL)
		CheckSane(bitmap);
	delete bitmap;
	return 0;
}
