// Pictures made for the tests, and a fresh folder for one test with the
// application's resources back to the program's own afterwards.
#ifndef TESTS_TRANSLATION_FIXTURE_H
#define TESTS_TRANSLATION_FIXTURE_H

#include "platform/translation/TranslationTesting.h"

#include <Bitmap.h>

#include <gtest/gtest.h>
#include <png.h>

#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

namespace translation_test {

typedef std::vector<uint8> Bytes;

struct Rgba {
	uint8 r, g, b, a;
	bool operator==(const Rgba& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

inline std::ostream& operator<<(std::ostream& out, const Rgba& c)
{
	return out << "(" << int(c.r) << "," << int(c.g) << "," << int(c.b) << "," << int(c.a) << ")";
}

// The test picture: distinct colours at every pixel, alpha varying when asked.
inline Rgba PatternAt(int x, int y, bool alpha)
{
	// The casts wrap the colours at 256. Pixel (1, 2) gives red 48, green 113 and blue 157, and
	// with alpha 255 - 45 = 210. Alpha stays between 56 and 255, so no pixel is fully transparent.
	return Rgba{(uint8)(x * 37 + 11), (uint8)(y * 53 + 7), (uint8)((x + y) * 19 + 100),
	            (uint8)(alpha ? 255 - (x * 23 + y * 11) % 200 : 255)};
}

inline Rgba PixelOf(const BBitmap* bitmap, int x, int y)
{
	// Pixels lie in memory as blue, green, red, alpha. Rows are stepped by BytesPerRow(), as they
	// may be padded. Without an alpha channel the fourth byte means nothing and is reported as
	// 255.
	const uint8* p = (const uint8*)bitmap->Bits() + y * bitmap->BytesPerRow() + x * 4;
	return Rgba{p[2], p[1], p[0], bitmap->ColorSpace() == B_RGBA32 ? p[3] : (uint8)255};
}

inline Bytes MakePNG(int width, int height, bool alpha)
{
	png_image image;
	memset(&image, 0, sizeof(image));
	image.version = PNG_IMAGE_VERSION;
	image.width = width;
	image.height = height;
	image.format = alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
	int channels = alpha ? 4 : 3;
	Bytes pixels(width * height * channels);
	for (int y = 0; y < height; y++) {
		for (int x = 0; x < width; x++) {
			Rgba c = PatternAt(x, y, alpha);
			uint8 all[4] = {c.r, c.g, c.b, c.a};
			memcpy(&pixels[(y * width + x) * channels], all, channels);
		}
	}
	png_alloc_size_t size = 0;
	// The first call has no buffer and only finds the size; the second writes the file. The row
	// stride 0 tells libpng that the rows are packed without gaps.
	EXPECT_TRUE(png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr));
	Bytes out(size);
	EXPECT_TRUE(png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 0, nullptr));
	out.resize(size);
	return out;
}

inline void ExpectPattern(const BBitmap* bitmap, int width, int height, bool alpha)
{
	ASSERT_NE(bitmap, nullptr);
	// BRect includes its right and bottom edges, so a width of 4 ends at 3.
	EXPECT_EQ(bitmap->Bounds(), BRect(0, 0, width - 1, height - 1));
	EXPECT_EQ(bitmap->ColorSpace(), alpha ? B_RGBA32 : B_RGB32);
	for (int y = 0; y < height; y++) {
		for (int x = 0; x < width; x++)
			ASSERT_EQ(PixelOf(bitmap, x, y), PatternAt(x, y, alpha)) << x << "," << y;
	}
}

} // namespace translation_test

class TranslationFolderTest : public ::testing::Test {
protected:
	void SetUp() override
	{
		std::string base = std::filesystem::temp_directory_path() / "vorn-translation-XXXXXX";
		std::vector<char> name(base.begin(), base.end());
		name.push_back('\0');
		ASSERT_NE(mkdtemp(name.data()), nullptr);
		fDir = name.data();
	}

	void TearDown() override
	{
		// Puts the program's own resources back, so that a replacement set by one test does not
		// reach the next.
		kit::SetAppResourcesForTesting(nullptr);
		std::filesystem::remove_all(fDir);
	}

	std::string Write(const char* name, const translation_test::Bytes& bytes)
	{
		std::string path = fDir + "/" + name;
		// Binary mode keeps the bytes unchanged, and the temporary stream closes before the path
		// is returned.
		std::ofstream(path, std::ios::binary).write((const char*)bytes.data(), bytes.size());
		return path;
	}

	std::string fDir;
};

#endif
