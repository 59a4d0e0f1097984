// What the built vorn carries: its icons, signature and about picture, the
// skeleton project and the documentation pages.
#include "project/Process.h"

#include <AppFileInfo.h>
#include <Bitmap.h>
#include <DataIO.h>
#include <File.h>
#include <GraphicsDefs.h>
#include <Resources.h>
#include <TranslationUtils.h>

#include "platform/display/headless/TestSupport.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Opens the built program read-only and checks the resources inside it. Icons and signature are
// read through BAppFileInfo and the picture through the translators, while the two archives are
// first written to a scratch folder by Extract, listed by ZipEntries and then unpacked with the
// unzip command, which must be installed. The unpacked files are read back like any others, and
// the folder goes away after each test.
class VornResources : public ::testing::Test {
protected:
	void SetUp() override
	{
		kit::test::UseHeadless();
		// VORN_BINARY_DIR comes from the build as a string, so the program has to be built before
		// this test can run.
		file.SetTo((std::string(VORN_BINARY_DIR) + "/vorn").c_str(), B_READ_ONLY);
		ASSERT_EQ(file.InitCheck(), B_OK);
		ASSERT_EQ(resources.SetTo(&file), B_OK);
		char pattern[] = "/tmp/vorn-resources-XXXXXX";
		// Replaces the X characters in pattern itself, so folder is set only after the call.
		ASSERT_NE(mkdtemp(pattern), nullptr);
		folder = pattern;
	}

	void TearDown() override { std::filesystem::remove_all(folder); }

	// Writes a resource to a file of the scratch folder; "" when it is missing.
	std::string Extract(type_code type, int32 id, const char* name)
	{
		size_t size = 0;
		// The data stays the property of resources and is not freed here.
		const void* data = resources.LoadResource(type, id, &size);
		if (data == nullptr)
			return "";
		const char* found = nullptr;
		size_t length = 0;
		EXPECT_TRUE(resources.GetResourceInfo(type, id, &found, &length));
		// The resource must carry the name asked for, which also becomes the name of the file.
		EXPECT_STREQ(found, name);
		std::string path = folder + "/" + name;
		// The stream is a temporary that closes at the end of the statement, so the file is
		// complete when unzip opens it.
		std::ofstream(path, std::ios::binary).write(static_cast<const char*>(data), size);
		return path;
	}

	std::vector<std::string> ZipEntries(const std::string& zip)
	{
		std::string output;
		// -Z1 prints just the entry names, one to a line, which is what the loop below splits.
		EXPECT_EQ(RunProcess({"unzip", "-Z1", zip}, ProcessOptions{nullptr, false, false}, &output),
		          0);
		std::vector<std::string> entries;
		std::istringstream lines(output);
		for (std::string line; std::getline(lines, line);)
			entries.push_back(line);
		return entries;
	}

	BFile file;
	BResources resources;
	std::string folder;
};

TEST_F(VornResources, IconsAreReadableAsTheApplicationsIcons)
{
	BAppFileInfo info(&file);
	ASSERT_EQ(info.InitCheck(), B_OK);
	const struct {
		icon_size which;
		int size;
	} icons[] = {{B_MINI_ICON, 16}, {B_LARGE_ICON, 32}};
	for (const auto& icon : icons) {
		// A BRect includes its last row and column, so 16 pixels run from 0 to 15. B_CMAP8 uses
		// one byte for a pixel.
		BBitmap bitmap(BRect(0, 0, icon.size - 1, icon.size - 1), B_CMAP8);
		ASSERT_EQ(info.GetIcon(&bitmap, icon.which), B_OK) << icon.size;
		const uint8* bits = static_cast<const uint8*>(bitmap.Bits());
		std::set<uint8> colours;
		int opaque = 0;
		for (int y = 0; y < icon.size; y++) {
			for (int x = 0; x < icon.size; x++) {
				// Rows may be padded, so the step from one to the next is BytesPerRow() and not
				// the icon's width.
				uint8 index = bits[y * bitmap.BytesPerRow() + x];
				colours.insert(index);
				if (index != B_TRANSPARENT_MAGIC_CMAP8)
					opaque++;
			}
		}
		// More than a third must be drawn: over 85 of 256 pixels for the small icon and over 341
		// of 1024 for the large one. An empty or single-coloured bitmap fails here or on the next
		// line.
		EXPECT_GT(opaque, icon.size * icon.size / 3) << icon.size;
		EXPECT_GT(colours.size(), 4u) << icon.size;
		EXPECT_TRUE(colours.count(B_TRANSPARENT_MAGIC_CMAP8)) << "the corners show through";
	}
	char signature[B_MIME_TYPE_LENGTH];
	ASSERT_EQ(info.GetSignature(signature), B_OK);
	EXPECT_STREQ(signature, "application/x-vnd.Vorn4");
}

TEST_F(VornResources, AboutPictureIsAPng)
{
	size_t size = 0;
	const void* data = resources.LoadResource('PNG ', "about_bmap", &size);
	ASSERT_NE(data, nullptr);
	// Reads straight from the resource's memory without a copy, so resources has to stay open
	// while the picture is decoded.
	BMemoryIO stream(data, size);
	// The caller owns the bitmap. The result is null when no translator knows the data, which is
	// why it is checked before use.
	std::unique_ptr<BBitmap> picture(BTranslationUtils::GetBitmap(&stream));
	ASSERT_NE(picture, nullptr);
	EXPECT_EQ(picture->Bounds(), BRect(0, 0, 299, 299));
}

TEST_F(VornResources, SkeletonHoldsTheEightProjectFiles)
{
	std::string zip = Extract('SKEL', 9, "Skeleton.zip");
	ASSERT_FALSE(zip.empty());
	std::set<std::string> entries;
	for (const std::string& entry : ZipEntries(zip))
		entries.insert(entry);
	// Nine entries, the folder and its eight files. Comparing whole sets catches an extra file as
	// well as a missing one.
	EXPECT_EQ(entries,
	          (std::set<std::string>{"Skeleton/", "Skeleton/makefile", "Skeleton/yourapp.h",
	                                 "Skeleton/yourapp.cpp", "Skeleton/yourappwindow.h",
	                                 "Skeleton/yourappwindow.cpp", "Skeleton/yourappview.h",
	                                 "Skeleton/yourappview.cpp", "Skeleton/yourapp.rsrc"}));

	ProcessOptions here;
	here.directory = folder.c_str();
	// -n never overwrites, so unzip cannot stop to ask a question.
	ASSERT_EQ(RunProcess({"unzip", "-q", "-n", zip}, here), 0);
	std::ifstream makefile(folder + "/Skeleton/makefile");
	std::string first, text, line;
	// The first line is taken off by itself and is not part of text.
	std::getline(makefile, first);
	EXPECT_EQ(first, "##Vorn makefile v1");
	std::string last;
	while (std::getline(makefile, line)) {
		text += line + "\n";
		// Blank lines are skipped, so last ends up as the final line with content even if empty
		// ones follow it.
		if (!line.empty())
			last = line;
	}
	EXPECT_EQ(last, "include /boot/develop/etc/makefile-engine");
	// The closing line feed pins the end of each value: "LIBS= be" with another library after it
	// would not match.
	for (const char* setting :
	     {"NAME= YourApp\n", "TYPE= APP\n", "SRCS= yourapp.cpp yourappview.cpp yourappwindow.cpp\n",
	      "LIBS= be\n", "OPTIMIZE= FULL\n", "RSRCS= yourapp.rsrc\n", "OBJ_DIR= _objects\n",
	      "TARGET_DIR= .\n"})
		EXPECT_NE(text.find(setting), std::string::npos) << setting;
	EXPECT_EQ(text.find("obj.x86"), std::string::npos);

	BFile rsrc((folder + "/Skeleton/yourapp.rsrc").c_str(), B_READ_ONLY);
	// The .rsrc file is read the same way as the program, since it holds the same kinds of
	// resources.
	BAppFileInfo info(&rsrc);
	char signature[B_MIME_TYPE_LENGTH];
	ASSERT_EQ(info.GetSignature(signature), B_OK);
	EXPECT_STREQ(signature, "application/x-vnd.Vorn-skeleton");
	uint32 flags = 99;
	EXPECT_EQ(info.GetAppFlags(&flags), B_OK);
	version_info version;
	EXPECT_EQ(info.GetVersionInfo(&version, B_APP_VERSION_KIND), B_OK);
	EXPECT_EQ(version.major, 1u);
	BBitmap mini(BRect(0, 0, 15, 15), B_CMAP8), large(BRect(0, 0, 31, 31), B_CMAP8);
	EXPECT_EQ(info.GetIcon(&mini, B_MINI_ICON), B_OK);
	EXPECT_EQ(info.GetIcon(&large, B_LARGE_ICON), B_OK);
}

TEST_F(VornResources, DocumentationPagesAreNumberedTextFiles)
{
	std::string zip = Extract('DOCS', 8, "Docs.zip");
	ASSERT_FALSE(zip.empty());
	std::vector<std::string> pages = ZipEntries(zip);
	ASSERT_GE(pages.size(), 7u);
	std::string all;
	for (const std::string& page : pages) {
		EXPECT_EQ(page.find('/'), std::string::npos) << "pages sit at the top: " << page;
		// Names look like "1. " and a title. The size is tested first so that the three characters
		// exist, and the cast keeps isdigit in its valid range for bytes above 127.
		EXPECT_TRUE(page.size() > 3 && isdigit((unsigned char)page[0]) && page[1] == '.' &&
		            page[2] == ' ')
		    << page;
	}
	ProcessOptions here;
	here.directory = folder.c_str();
	// -o overwrites without asking, so this cannot wait for an answer either.
	ASSERT_EQ(RunProcess({"unzip", "-q", "-o", zip}, here), 0);
	for (const std::string& page : pages) {
		std::ifstream in(folder + "/" + page);
		std::stringstream text;
		text << in.rdbuf();
		// More than 500 bytes a page, so an empty or stub page fails.
		EXPECT_GT(text.str().size(), 500u) << page;
		// The pages are joined because a topic may stand on any one of them.
		all += text.str();
	}
	// The pages tell how to use what the program has.
	for (const char* topic :
	     {"New Project", "Source files:", "Make Clean", "Build Rules", "Visual Designer",
	      "Insert Snippet", "Tresk", "Go To Line", "Code Completion", "Create Backup"})
		EXPECT_NE(all.find(topic), std::string::npos) << topic;
}

} // namespace
