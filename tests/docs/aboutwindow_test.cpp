/*
 * Opens the about window without a real display and checks its text, its credits link and its
 * background picture. The link is driven by simulated mouse clicks: the primary button swaps the
 * text for the credits, the secondary one opens the story window. After each step the tests wait
 * for the window to catch up and read its views under its lock. Application resources can be
 * replaced by a test and are reset when it ends, as are any windows still open.
 */
#include "docs/aboutwindow.h"
#include "docs/storywindow.h"

#include "docs/DocCodes.h"

#include "platform/display/headless/TestSupport.h"
#include "platform/translation/TranslationTesting.h"
#include "tests/support/WindowWaits.h"

#include <Bitmap.h>
#include <File.h>
#include <Message.h>
#include <Resources.h>
#include <ScrollView.h>
#include <TextView.h>

#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

// A one-colour PNG.
std::vector<uint8> SolidPNG(int size, uint8 red, uint8 green, uint8 blue)
{
	// libpng expects the structure to be zeroed and its version set before use.
	png_image image;
	memset(&image, 0, sizeof(image));
	image.version = PNG_IMAGE_VERSION;
	image.width = size;
	image.height = size;
	image.format = PNG_FORMAT_RGB;
	std::vector<uint8> pixels;
	for (int i = 0; i < size * size; i++)
		pixels.insert(pixels.end(), {red, green, blue});
	png_alloc_size_t length = 0;
	// With no buffer given, the first call only works out the length. The second call writes the
	// bytes into a buffer of that size. A row stride of 0 means the rows are packed.
	png_image_write_to_memory(&image, nullptr, &length, 0, pixels.data(), 0, nullptr);
	std::vector<uint8> bytes(length);
	png_image_write_to_memory(&image, bytes.data(), &length, 0, pixels.data(), 0, nullptr);
	return bytes;
}

class AboutWindow : public ::testing::Test {
protected:
	void SetUp() override { kit::test::UseHeadless(); }

	void TearDown() override
	{
		for (const char* title :
		     {"About Vorn", "Vorn - The amazing story of the hike to the sea"}) {
			// A window must be locked when it is told to quit. The loop goes on until no window
			// with the title is left, so one test's windows cannot be found by the next.
			while (BWindow* window = FindWindow(title)) {
				window->Lock();
				window->Quit();
			}
		}
		kit::SetAppResourcesForTesting(nullptr);
	}

	void Open()
	{
		window = new aboutwindow();
		window->Show();
		ASSERT_TRUE(kit::test::Sync(window));
	}

	// The member hides the free function of the same name, which is why the call is qualified.
	void Locked(const std::function<void()>& code) { ::Locked(window, code); }

	// Presses a mouse button on the credits link.
	void PressLink(uint32 buttons)
	{
		BPoint where;
		Locked([&] {
			BView* link = window->FindView("credits");
			ASSERT_NE(link, nullptr);
			where = link->ConvertToScreen(BPoint(5, 5)) - window->Frame().LeftTop();
		});
		kit::test::SendMouseDown(window, where, buttons);
		kit::test::SendMouseUp(window, where);
		ASSERT_TRUE(kit::test::Sync(window));
		// The first round lets the window handle the click, the second whatever message the click
		// sent to it.
		ASSERT_TRUE(kit::test::Sync(window));
	}

	aboutwindow* window = nullptr;
};

TEST_F(AboutWindow, TextFitsItsView)
{
	Open();
	Locked([&] {
		BTextView* text = window->AuthorText();
		BRect bounds = text->Bounds();
		BRect rect = text->TextRect();
		EXPECT_LE(rect.right, bounds.right);
		EXPECT_LE(rect.Width(), bounds.Width());
		EXPECT_GT(strlen(text->Text()), 0u);
		EXPECT_FALSE(text->IsEditable());
	});
}

TEST_F(AboutWindow, CreditsReplaceTheTextOnceAndTheLinkGoes)
{
	Open();
	float height = 0;
	Locked([&] { height = window->AuthorText()->Bounds().Height(); });
	PressLink(B_PRIMARY_MOUSE_BUTTON);
	std::string credits;
	Locked([&] {
		credits = window->AuthorText()->Text();
		EXPECT_EQ(window->FindView("credits"), nullptr);
		EXPECT_EQ(window->AuthorText()->Bounds().Height(), height + 15);
	});
	// Searching backwards from position 0 can match only at the very start, so this asks whether
	// the text begins with the word.
	EXPECT_EQ(credits.rfind("Credits", 0), 0u) << credits;

	// A second request, as two quick clicks would send, changes nothing.
	BMessage again(ABOUT_SET_TEXT_MSG);
	again.AddString("text", "other");
	window->PostMessage(&again);
	ASSERT_TRUE(kit::test::Sync(window));
	Locked([&] {
		EXPECT_EQ(credits, window->AuthorText()->Text());
		// The view grew by 15 for the credits. A request handled twice would grow it by 30.
		EXPECT_EQ(window->AuthorText()->Bounds().Height(), height + 15);
	});
}

TEST_F(AboutWindow, SecondaryButtonOpensTheStoryAndOthersDoNothing)
{
	Open();
	// The third button comes first, while no story window can be open from another click.
	PressLink(B_TERTIARY_MOUSE_BUTTON);
	EXPECT_EQ(FindWindow("Vorn - The amazing story of the hike to the sea"), nullptr);
	Locked([&] { EXPECT_NE(window->FindView("credits"), nullptr); });

	PressLink(B_SECONDARY_MOUSE_BUTTON);
	BWindow* story = FindWindow("Vorn - The amazing story of the hike to the sea");
	ASSERT_NE(story, nullptr);
	ASSERT_TRUE(kit::test::Sync(story));
	// The story window has its own lock, and the helper only locks the about window.
	story->Lock();
	EXPECT_EQ(story->Look(), B_FLOATING_WINDOW_LOOK);
	EXPECT_EQ(story->Bounds().Width(), 400);
	BTextView* text = static_cast<storywindow*>(story)->StoryText();
	EXPECT_GT(strlen(text->Text()), 1000u);
	EXPECT_FALSE(text->IsEditable());
	EXPECT_TRUE(text->DoesWordWrap());
	EXPECT_NE(dynamic_cast<BScrollView*>(story->FindView("scrView")), nullptr);
	story->Unlock();
	Locked([&] { EXPECT_NE(window->FindView("credits"), nullptr); });
}

TEST_F(AboutWindow, PictureIsTheBackgroundAndItsAbsenceLeavesTheWindowUsable)
{
	// mkdtemp writes the folder's final name over the X characters, so this has to be a writable
	// array.
	char folder[] = "/tmp/vorn-aboutXXXXXX";
	ASSERT_NE(mkdtemp(folder), nullptr);
	std::string path = std::string(folder) + "/app.rsrc";
	BFile file(path.c_str(), B_READ_WRITE | B_CREATE_FILE | B_ERASE_FILE);
	BResources resources(&file, true);
	std::vector<uint8> png = SolidPNG(16, 200, 30, 40);
	ASSERT_EQ(resources.AddResource('PNG ', 1, png.data(), png.size(), "about_bmap"), B_OK);
	// Set before the window opens, so that the picture is there when the window is built.
	kit::SetAppResourcesForTesting(&resources);
	Open();
	rgb_color corner = kit::test::PixelAt(window, 2, 2);
	EXPECT_EQ(corner.red, 200);
	EXPECT_EQ(corner.green, 30);
	EXPECT_EQ(corner.blue, 40);
	window->PostMessage(ABOUT_CLOSE_MSG);
	// Waits until the first window is gone, so the second half cannot find it by title in place of
	// the new one.
	EXPECT_TRUE(WaitUntilGone("About Vorn"));
	kit::SetAppResourcesForTesting(nullptr);

	// Without the picture: white behind the text, and the button still closes it.
	window = nullptr;
	Open();
	// The same pixel as before, now without a picture to colour it.
	rgb_color plain = kit::test::PixelAt(window, 2, 2);
	EXPECT_EQ(plain.red, 255);
	EXPECT_EQ(plain.green, 255);
	EXPECT_EQ(plain.blue, 255);
	window->PostMessage(ABOUT_CLOSE_MSG);
	EXPECT_TRUE(WaitUntilGone("About Vorn"));
	std::filesystem::remove_all(folder);
}

} // namespace
