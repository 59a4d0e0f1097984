// Reading PNG pictures from files, streams and resources into bitmaps.
#include <Bitmap.h>
#include <DataIO.h>
#include <Entry.h>
#include <File.h>
#include <Resources.h>
#include <TranslationUtils.h>

#include "platform/translation/TranslationTesting.h"
#include "tests/platform/translation/TranslationFixture.h"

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

using namespace translation_test;

// TEST_F takes the suite name from the word in its first argument, so this alias reports the
// shared fixture's tests as TranslationTest.
typedef TranslationFolderTest TranslationTest;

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
		// The caller owns the returned bitmap, so a smart pointer frees it even when a later
		// ASSERT leaves the test early.
		std::unique_ptr<BBitmap> byPath(BTranslationUtils::GetBitmapFile(path.c_str()));
		ExpectPattern(byPath.get(), c.width, c.height, c.alpha);

		entry_ref ref;
		// This has to stop the test on failure, because the lookup below would otherwise use an
		// unset ref.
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
	// Half the file still opens with the eight-byte PNG signature, so recognising the start is not
	// enough to accept it.
	std::vector<uint8> truncated(good.begin(), good.begin() + good.size() / 2);
	std::vector<uint8> garbage = {'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c', 't', 'u', 'r', 'e'};
	std::vector<uint8> badBody = good;
	// The signature and IHDR chunk fill bytes 0 to 32 and IEND the last 12. Flipping from byte 40
	// up to IEND damages the body but leaves a readable header and a proper end.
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
	// GetBitmap is given no resource object, so the test's own resources must be installed before
	// the lookups below.
	kit::SetAppResourcesForTesting(&resources);

	std::unique_ptr<BBitmap> byId(BTranslationUtils::GetBitmap('PNG ', 7));
	ExpectPattern(byId.get(), 3, 2, true);
	std::unique_ptr<BBitmap> byTypeAndName(BTranslationUtils::GetBitmap('PNG ', "about_bmap"));
	ExpectPattern(byTypeAndName.get(), 3, 2, true);
	std::unique_ptr<BBitmap> byName(BTranslationUtils::GetBitmap("about_bmap"));
	ExpectPattern(byName.get(), 3, 2, true);

	// An unused id, a resource of another type and an unknown name give null. "notes" does exist
	// as a resource, but its content is no picture.
	EXPECT_EQ(BTranslationUtils::GetBitmap('PNG ', 8), nullptr);
	EXPECT_EQ(BTranslationUtils::GetBitmap('TEXT', 1), nullptr);
	EXPECT_EQ(BTranslationUtils::GetBitmap("notes"), nullptr);
	EXPECT_EQ(BTranslationUtils::GetBitmap("nothing"), nullptr);
}

} // namespace
