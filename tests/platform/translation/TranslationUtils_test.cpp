// Reading PNG pictures from files, streams and resources into bitmaps.
#include <Bitmap.h>
#include <DataIO.h>
#include <Entry.h>
#include <File.h>
#include <Resources.h>
#include <TranslationUtils.h>

#include "platform/translation/TranslationTesting.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Pixel {
	uint8 red, green, blue, alpha;
};

// A width x height PNG (RGBA when alpha, else RGB) with a pixel pattern.
std::vector<uint8> MakePNG(int width, int height, bool alpha)
{
	png_image image;
	memset(&image, 0, sizeof(image));
	image.version = PNG_IMAGE_VERSION;
	image.width = width;
	image.height = height;
	image.format = alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
	int channels = alpha ? 4 : 3;
	std::vector<uint8> pixels(width * height * channels);
	for (int y = 0; y < height; y++) {
		for (int x = 0; x < width; x++) {
			uint8* p = &pixels[(y * width + x) * channels];
			p[0] = (uint8)(x * 40 + 10);
			p[1] = (uint8)(y * 60 + 20);
			p[2] = 200;
			if (alpha)
				p[3] = (uint8)(255 - x * 50);
		}
	}
	png_alloc_size_t size = 0;
	EXPECT_TRUE(png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr));
	std::vector<uint8> out(size);
	EXPECT_TRUE(png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 0, nullptr));
	out.resize(size);
	return out;
}

Pixel PixelOf(const BBitmap* bitmap, int x, int y)
{
	const uint8* p = (const uint8*)bitmap->Bits() + y * bitmap->BytesPerRow() + x * 4;
	return Pixel{p[2], p[1], p[0], p[3]};
}

class TranslationTest : public ::testing::Test {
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
		kit::SetAppResourcesForTesting(nullptr);
		std::filesystem::remove_all(fDir);
	}

	std::string Write(const char* name, const std::vector<uint8>& bytes)
	{
		std::string path = fDir + "/" + name;
		std::ofstream(path, std::ios::binary).write((const char*)bytes.data(), bytes.size());
		return path;
	}

	void ExpectPattern(const BBitmap* bitmap, int width, int height, bool alpha)
	{
		ASSERT_NE(bitmap, nullptr);
		EXPECT_EQ(bitmap->Bounds(), BRect(0, 0, width - 1, height - 1));
		EXPECT_EQ(bitmap->ColorSpace(), alpha ? B_RGBA32 : B_RGB32);
		for (int y = 0; y < height; y++) {
			for (int x = 0; x < width; x++) {
				Pixel p = PixelOf(bitmap, x, y);
				EXPECT_EQ(p.red, x * 40 + 10);
				EXPECT_EQ(p.green, y * 60 + 20);
				EXPECT_EQ(p.blue, 200);
				if (alpha)
					EXPECT_EQ(p.alpha, 255 - x * 50);
			}
		}
	}

	std::string fDir;
};

TEST_F(TranslationTest, ReadsPNGFilesWithAndWithoutAlpha)
{
	struct Case {
		int width, height;
		bool alpha;
	};
	const Case cases[] = {{3, 2, true}, {2, 2, false}, {1, 1, true}, {4, 3, false}};
	for (const Case& c : cases) {
		SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " alpha " << c.alpha);
		std::string path = Write("picture.png", MakePNG(c.width, c.height, c.alpha));
		std::unique_ptr<BBitmap> byPath(BTranslationUtils::GetBitmapFile(path.c_str()));
		ExpectPattern(byPath.get(), c.width, c.height, c.alpha);

		entry_ref ref;
		ASSERT_EQ(get_ref_for_path(path.c_str(), &ref), B_OK);
		std::unique_ptr<BBitmap> byRef(BTranslationUtils::GetBitmap(&ref));
		ExpectPattern(byRef.get(), c.width, c.height, c.alpha);

		// A name that is no resource is read as a path.
		std::unique_ptr<BBitmap> byName(BTranslationUtils::GetBitmap(path.c_str()));
		ExpectPattern(byName.get(), c.width, c.height, c.alpha);
	}
}

TEST_F(TranslationTest, RefusesWhatIsNotAWholePNG)
{
	std::vector<uint8> good = MakePNG(3, 3, true);
	std::vector<uint8> truncated(good.begin(), good.begin() + good.size() / 2);
	std::vector<uint8> garbage = {'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c', 't', 'u', 'r', 'e'};
	std::vector<uint8> badBody = good;
	for (size_t i = 40; i < badBody.size() - 12; i++)
		badBody[i] ^= 0x5a;
	for (const auto& bytes : {truncated, garbage, std::vector<uint8>(), badBody}) {
		std::string path = Write("bad.png", bytes);
		EXPECT_EQ(BTranslationUtils::GetBitmapFile(path.c_str()), nullptr);
	}
	EXPECT_EQ(BTranslationUtils::GetBitmapFile((fDir + "/missing.png").c_str()), nullptr);
	EXPECT_EQ(BTranslationUtils::GetBitmapFile(NULL), nullptr);
}

TEST_F(TranslationTest, ReadsPNGResourcesByIdAndByName)
{
	std::vector<uint8> png = MakePNG(3, 2, true);
	std::string path = fDir + "/app.rsrc";
	BFile file(path.c_str(), B_READ_WRITE | B_CREATE_FILE | B_ERASE_FILE);
	ASSERT_EQ(file.InitCheck(), B_OK);
	BResources resources(&file, true);
	ASSERT_EQ(resources.InitCheck(), B_OK);
	ASSERT_EQ(resources.AddResource('PNG ', 7, png.data(), png.size(), "about_bmap"), B_OK);
	const char text[] = "no picture";
	ASSERT_EQ(resources.AddResource('TEXT', 1, text, sizeof(text), "notes"), B_OK);
	kit::SetAppResourcesForTesting(&resources);

	std::unique_ptr<BBitmap> byId(BTranslationUtils::GetBitmap('PNG ', 7));
	ExpectPattern(byId.get(), 3, 2, true);
	std::unique_ptr<BBitmap> byTypeAndName(BTranslationUtils::GetBitmap('PNG ', "about_bmap"));
	ExpectPattern(byTypeAndName.get(), 3, 2, true);
	std::unique_ptr<BBitmap> byName(BTranslationUtils::GetBitmap("about_bmap"));
	ExpectPattern(byName.get(), 3, 2, true);

	EXPECT_EQ(BTranslationUtils::GetBitmap('PNG ', 8), nullptr);
	EXPECT_EQ(BTranslationUtils::GetBitmap('TEXT', 1), nullptr);
	EXPECT_EQ(BTranslationUtils::GetBitmap("notes"), nullptr);
	EXPECT_EQ(BTranslationUtils::GetBitmap("nothing"), nullptr);
}

} // namespace
