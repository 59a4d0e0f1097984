// Icons of the storage kit drawn into bitmaps: the file manager's icons of
// BNodeInfo and the icons BAppFileInfo keeps in a program.
#include <AppFileInfo.h>
#include <Bitmap.h>
#include <Entry.h>
#include <File.h>
#include <NodeInfo.h>

#include <gtest/gtest.h>

#include <ftw.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <string>
#include <vector>
#include <sys/stat.h>

namespace {

// Gives each test a temporary directory of its own, whose path is in fRoot, and removes it with
// all its content afterwards.
class StorageIconsTest : public ::testing::Test {
protected:
	void SetUp() override
	{
		// TMPDIR counts only as an absolute path; when it is unset, empty or relative, /tmp is
		// used.
		const char* tmp = getenv("TMPDIR");
		std::string pattern =
		    std::string(tmp != NULL && tmp[0] == '/' ? tmp : "/tmp") + "/vorn-icons-XXXXXX";
		// mkdtemp replaces the X's in place, so it needs a writable, null-terminated buffer, from
		// which the final name is then read.
		std::vector<char> buffer(pattern.begin(), pattern.end());
		buffer.push_back('\0');
		ASSERT_NE(mkdtemp(buffer.data()), nullptr);
		fRoot = buffer.data();
	}

	void TearDown() override
	{
		// FTW_DEPTH visits a directory's content before the directory itself, which remove could
		// not delete while it is full. FTW_PHYS keeps the walk from following symbolic links out
		// of the tree.
		nftw(
		    fRoot.c_str(),
		    [](const char* path, const struct stat*, int, struct FTW*) { return remove(path); }, 8,
		    FTW_DEPTH | FTW_PHYS);
	}

	std::string MakeFile(const char* name, const std::string& content)
	{
		std::string path = fRoot + "/" + name;
		FILE* file = fopen(path.c_str(), "wb");
		fwrite(content.data(), 1, content.size(), file);
		fclose(file);
		return path;
	}

	std::string fRoot;
};

// The colour of a pixel of a bitmap of any colour space, through a copy in B_RGBA32.
rgb_color PixelAt(const BBitmap& bitmap, int x, int y)
{
	BBitmap copy(bitmap.Bounds(), B_RGBA32);
	copy.ImportBits(&bitmap);
	// B_RGBA32 stores blue, green, red and alpha in that order, hence the swapped indices below.
	const uint8* p = (const uint8*)copy.Bits() + y * copy.BytesPerRow() + x * 4;
	rgb_color color = {p[2], p[1], p[0], p[3]};
	return color;
}

TEST_F(StorageIconsTest, TrackerIconsDependOnTheKindOfFile)
{
	std::string source = MakeFile("main.cpp", "int main() {}\n");
	mkdir((fRoot + "/folder").c_str(), 0755);
	for (color_space space : {B_CMAP8, B_RGBA32}) {
		BBitmap folderIcon(BRect(0, 0, 15, 15), space);
		BBitmap sourceIcon(BRect(0, 0, 15, 15), space);
		entry_ref folder, file;
		ASSERT_EQ(get_ref_for_path((fRoot + "/folder").c_str(), &folder), B_OK);
		ASSERT_EQ(get_ref_for_path(source.c_str(), &file), B_OK);
		ASSERT_EQ(BNodeInfo::GetTrackerIcon(&folder, &folderIcon, B_MINI_ICON), B_OK);
		ASSERT_EQ(BNodeInfo::GetTrackerIcon(&file, &sourceIcon, B_MINI_ICON), B_OK);

		// The corner is outside the folder's shape. An 8-bit bitmap has no alpha, so there the raw
		// byte is compared with the transparent index.
		if (space == B_CMAP8)
			EXPECT_EQ(((const uint8*)folderIcon.Bits())[0], B_TRANSPARENT_MAGIC_CMAP8);
		else
			EXPECT_EQ(PixelAt(folderIcon, 0, 0).alpha, 0);
		// High red and green with low blue: the folder's body is yellowish. The source file's
		// paper below is light in both red and blue.
		rgb_color body = PixelAt(folderIcon, 5, 8);
		EXPECT_GT(body.red, 200);
		EXPECT_GT(body.green, 150);
		EXPECT_LT(body.blue, 80);
		rgb_color paper = PixelAt(sourceIcon, 3, 14);
		EXPECT_GT(paper.red, 200);
		EXPECT_GT(paper.blue, 200);
		// Both bitmaps have the same bounds and colour space, so one length serves for both.
		EXPECT_NE(memcmp(folderIcon.Bits(), sourceIcon.Bits(), folderIcon.BitsLength()), 0);
	}
	BBitmap large(BRect(0, 0, 31, 31), B_CMAP8);
	BNode node(source.c_str());
	BNodeInfo info(&node);
	EXPECT_EQ(info.GetTrackerIcon(&large, B_LARGE_ICON), B_OK);
	// The bitmap's size must match the icon size asked for: 32 by 32 pixels is no mini icon.
	EXPECT_EQ(info.GetTrackerIcon(&large, B_MINI_ICON), B_BAD_VALUE);
	EXPECT_EQ(info.GetTrackerIcon(NULL, B_MINI_ICON), B_BAD_VALUE);
}

TEST_F(StorageIconsTest, ProgramIconsRoundTrip)
{
	std::string program = MakeFile("app", "");
	// Fills the file with a real executable, so that the icon is stored in a program and not in an
	// empty file.
	FILE* in = fopen("/bin/true", "rb");
	FILE* out = fopen(program.c_str(), "wb");
	char buffer[65536];
	size_t got;
	while ((got = fread(buffer, 1, sizeof(buffer), in)) > 0)
		fwrite(buffer, 1, got, out);
	fclose(in);
	fclose(out);

	BBitmap mini(BRect(0, 0, 15, 15), B_CMAP8);
	uint8* bits = (uint8*)mini.Bits();
	for (int y = 0; y < 16; y++) {
		// A different value for neighbouring pixels shows shifted rows or columns. The last pixel,
		// 15 + 15 * 16 = 255, wraps to 0, so 255 itself never occurs.
		for (int x = 0; x < 16; x++)
			bits[y * mini.BytesPerRow() + x] = (uint8)((x + y * 16) % 255);
	}
	{
		// The inner scope closes the file and its info before the file is opened again, so the
		// icon read below comes from what was stored.
		BFile file(program.c_str(), B_READ_WRITE);
		BAppFileInfo info(&file);
		ASSERT_EQ(info.SetIcon(&mini, B_MINI_ICON), B_OK);
	}
	BFile file(program.c_str(), B_READ_ONLY);
	BAppFileInfo info(&file);
	BBitmap back(BRect(0, 0, 15, 15), B_CMAP8);
	ASSERT_EQ(info.GetIcon(&back, B_MINI_ICON), B_OK);
	for (int y = 0; y < 16; y++) {
		// Rows are compared 16 bytes at a time, since BytesPerRow may include padding beyond the
		// pixels.
		EXPECT_EQ(
		    memcmp((uint8*)back.Bits() + y * back.BytesPerRow(), bits + y * mini.BytesPerRow(), 16),
		    0);
	}
	BBitmap large(BRect(0, 0, 31, 31), B_CMAP8);
	// Only a mini icon was stored, so the large one is missing; a bitmap of the wrong size is an
	// error of another kind.
	EXPECT_EQ(info.GetIcon(&large, B_LARGE_ICON), B_ENTRY_NOT_FOUND);
	EXPECT_EQ(info.GetIcon(&large, B_MINI_ICON), B_BAD_VALUE);
}

} // namespace
