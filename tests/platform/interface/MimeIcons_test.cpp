// Icons of the file type database and the icon a node shows: its own, its
// type's, its supertype's, the generic one.
#include <Bitmap.h>
#include <MimeType.h>
#include <Node.h>
#include <NodeInfo.h>

#include "platform/storage/TrackerIcons.h"
#include "tests/support/TempMimeDatabase.h"

#include <gtest/gtest.h>

#include <string.h>

#include <functional>
#include <memory>
#include <string>

namespace {

// A size x size B_CMAP8 icon with a pattern of indices.
std::unique_ptr<BBitmap> MakeIcon(int size, uint8 seed)
{
	// Rows are addressed through BytesPerRow, which may be larger than the width. Icons with
	// different small seeds differ in each pixel, so one cannot pass for another. For x 31, y 31
	// and seed 9 the sum is 217 + 93 + 9 = 319, which gives index 69.
	auto icon = std::make_unique<BBitmap>(BRect(0, 0, size - 1, size - 1), B_CMAP8);
	uint8* bits = static_cast<uint8*>(icon->Bits());
	for (int y = 0; y < size; y++) {
		for (int x = 0; x < size; x++)
			bits[y * icon->BytesPerRow() + x] = uint8((x * 7 + y * 3 + seed) % 250);
	}
	return icon;
}

// Compares row by row and leaves out any padding. bytesPerLine is the width times the bytes per
// pixel: 32 for a large B_CMAP8 icon, 128 in B_RGBA32. The row count comes from a, so b must be at
// least as high.
bool SamePixels(const BBitmap& a, const BBitmap& b, int bytesPerLine)
{
	int rows = a.Bounds().IntegerHeight() + 1;
	for (int y = 0; y < rows; y++) {
		if (memcmp(static_cast<const uint8*>(a.Bits()) + y * a.BytesPerRow(),
		           static_cast<const uint8*>(b.Bits()) + y * b.BytesPerRow(), bytesPerLine) != 0)
			return false;
	}
	return true;
}

} // namespace

TEST(MimeIcons, TypeIconsAndIconsForTypesRoundTrip)
{
	TempMimeDatabase database;
	BMimeType app("application/x-vnd.Test-Icons");
	for (icon_size which : {B_LARGE_ICON, B_MINI_ICON}) {
		// The value of an icon_size is its edge in pixels, 32 or 16.
		int size = (int)which;
		SCOPED_TRACE(size);
		// Different seeds, so an answer that mixes up the application's own icon and its icon for
		// PNG files is noticed.
		std::unique_ptr<BBitmap> own = MakeIcon(size, 1), forPng = MakeIcon(size, 2);
		ASSERT_EQ(app.SetIcon(own.get(), which), B_OK);
		ASSERT_EQ(app.SetIconForType("image/png", forPng.get(), which), B_OK);

		BBitmap back(BRect(0, 0, size - 1, size - 1), B_CMAP8);
		// A new BMimeType object is used, so the icon has to come from the database and not from
		// the object that set it.
		ASSERT_EQ(BMimeType(app.Type()).GetIcon(&back, which), B_OK);
		EXPECT_TRUE(SamePixels(back, *own, size));
		// The type was set in lower case; lookup ignores case.
		ASSERT_EQ(app.GetIconForType("Image/PNG", &back, which), B_OK);
		EXPECT_TRUE(SamePixels(back, *forPng, size));
		// There is no falling back to the application's own icon here.
		EXPECT_EQ(app.GetIconForType("image/gif", &back, which), B_ENTRY_NOT_FOUND);

		// At 48 pixels a side this fits neither icon size, so both reading and writing refuse it.
		BBitmap wrong(BRect(0, 0, 47, 47), B_CMAP8);
		EXPECT_EQ(app.GetIcon(&wrong, which), B_BAD_VALUE);
		EXPECT_EQ(app.SetIcon(&wrong, which), B_BAD_VALUE);

		// The cast picks the bitmap overload, since a plain NULL would fit the raw data overload
		// too. A null bitmap removes the icon.
		ASSERT_EQ(app.SetIcon((const BBitmap*)NULL, which), B_OK);
		EXPECT_EQ(app.GetIcon(&back, which), B_ENTRY_NOT_FOUND);
	}
	BBitmap icon(BRect(0, 0, 31, 31), B_CMAP8);
	EXPECT_EQ(BMimeType("image/x-never").GetIcon(&icon, B_LARGE_ICON), B_ENTRY_NOT_FOUND);
}

TEST(MimeIcons, ANodeShowsItsOwnIconElseItsTypesElseItsSupertypesElseTheGenericOne)
{
	TempMimeDatabase database;
	std::unique_ptr<BBitmap> nodeIcon = MakeIcon(32, 5), typeIcon = MakeIcon(32, 6),
	                         superIcon = MakeIcon(32, 7), appIcon = MakeIcon(32, 8),
	                         appTypeIcon = MakeIcon(32, 9);
	ASSERT_EQ(BMimeType("text/x-vorn-icon").SetIcon(typeIcon.get(), B_LARGE_ICON), B_OK);
	BMimeType viewer("application/x-vnd.Test-Viewer"), editor("application/x-vnd.Test-Editor");
	// The viewer has an icon for the same type as typeIcon above, so the second case shows that
	// the node's application wins over the type's own icon.
	ASSERT_EQ(viewer.SetIconForType("text/x-vorn-icon", appIcon.get(), B_LARGE_ICON), B_OK);
	ASSERT_EQ(editor.SetIconForType("text/x-vorn-app", appTypeIcon.get(), B_LARGE_ICON), B_OK);
	ASSERT_EQ(BMimeType("text/x-vorn-app").SetPreferredApp(editor.Type()), B_OK);
	ASSERT_EQ(BMimeType("image").SetIcon(superIcon.get(), B_LARGE_ICON), B_OK);

	struct Case {
		const char* name;
		const char* type;
		const char* preferredApp;
		bool ownIcon;
		const BBitmap* expected; // NULL: the generic icon of the type's kind
	};
	// In "type's icon" the node prefers the editor, which has an icon only for text/x-vorn-app, so
	// the search goes on to the type itself. In the last case neither the type nor its supertype
	// has been given an icon.
	const Case cases[] = {
	    {"own icon", "text/x-vorn-icon", viewer.Type(), true, nodeIcon.get()},
	    {"node's app's icon for the type", "text/x-vorn-icon", viewer.Type(), false, appIcon.get()},
	    {"type's app's icon for the type", "text/x-vorn-app", NULL, false, appTypeIcon.get()},
	    {"type's icon", "text/x-vorn-icon", editor.Type(), false, typeIcon.get()},
	    {"supertype's icon", "image/x-vorn-none", NULL, false, superIcon.get()},
	    {"generic icon", "text/x-source-code", NULL, false, NULL},
	};
	for (const Case& test : cases) {
		SCOPED_TRACE(test.name);
		std::string path = database.Path(std::string("file-") + test.name);
		// A file for each case, so no icon, type or preferred application carries over.
		database.Write(std::string("file-") + test.name, "content");
		BNode node(path.c_str());
		BNodeInfo info(&node);
		ASSERT_EQ(info.InitCheck(), B_OK);
		ASSERT_EQ(info.SetType(test.type), B_OK);
		if (test.preferredApp != NULL)
			ASSERT_EQ(info.SetPreferredApp(test.preferredApp), B_OK);
		if (test.ownIcon)
			ASSERT_EQ(info.SetIcon(nodeIcon.get(), B_LARGE_ICON), B_OK);

		if (test.expected != NULL) {
			BBitmap got(BRect(0, 0, 31, 31), B_CMAP8);
			ASSERT_EQ(info.GetIcon(&got, B_LARGE_ICON), B_OK);
			EXPECT_TRUE(SamePixels(got, *test.expected, 32));
		} else {
			// The generic icon comes as 32 bit pixels, so both bitmaps use B_RGBA32 and a row is
			// 32 * 4 = 128 bytes.
			BBitmap got(BRect(0, 0, 31, 31), B_RGBA32), generic(BRect(0, 0, 31, 31), B_RGBA32);
			ASSERT_EQ(info.GetIcon(&got, B_LARGE_ICON), B_OK);
			std::vector<uint8> pixels = kit::tracker_icon(kit::icon_kind_for_type(test.type), 32);
			ASSERT_EQ(generic.ImportBits(pixels.data(), (int32)pixels.size(), 32 * 4, 0, B_RGBA32),
			          B_OK);
			EXPECT_TRUE(SamePixels(got, generic, 32 * 4));
		}
		// The file manager's icon is the same one.
		BBitmap tracker(BRect(0, 0, 31, 31), B_CMAP8), icon(BRect(0, 0, 31, 31), B_CMAP8);
		ASSERT_EQ(info.GetTrackerIcon(&tracker, B_LARGE_ICON), B_OK);
		ASSERT_EQ(info.GetIcon(&icon, B_LARGE_ICON), B_OK);
		EXPECT_TRUE(SamePixels(tracker, icon, 32));
	}
}

TEST(MimeIcons, ANodesOwnIconsAreKeptAndRemoved)
{
	TempMimeDatabase database;
	database.Write("file", "x");
	BNode node(database.Path("file").c_str());
	BNodeInfo info(&node);
	std::unique_ptr<BBitmap> mini = MakeIcon(16, 3);
	ASSERT_EQ(info.SetIcon(mini.get(), B_MINI_ICON), B_OK);
	BBitmap back(BRect(0, 0, 15, 15), B_CMAP8);
	ASSERT_EQ(info.GetIcon(&back, B_MINI_ICON), B_OK);
	EXPECT_TRUE(SamePixels(back, *mini, 16));
	ASSERT_EQ(info.SetIcon((const BBitmap*)NULL, B_MINI_ICON), B_OK);
	// Still succeeds after the removal, because the lookup falls back to another icon. The pixels
	// show that it is no longer the node's own.
	ASSERT_EQ(info.GetIcon(&back, B_MINI_ICON), B_OK);
	EXPECT_FALSE(SamePixels(back, *mini, 16));

	const uint8 vector[] = {'n', 'c', 'i', 'f', 4, 0, 9};
	ASSERT_EQ(info.SetIcon(vector, sizeof(vector)), B_OK);
	uint8* data = NULL;
	size_t size = 0;
	type_code type = 0;
	ASSERT_EQ(info.GetIcon(&data, &size, &type), B_OK);
	// Strings with explicit lengths, because the data contains a zero byte that would end a C
	// string early.
	EXPECT_EQ(std::string((char*)data, size), std::string((char*)vector, sizeof(vector)));
	EXPECT_EQ(type, (type_code)B_VECTOR_ICON_TYPE);
	// GetIcon allocates the buffer and the caller frees it.
	delete[] data;
	ASSERT_EQ(info.SetIcon((const uint8*)NULL, 0), B_OK);
	// Unlike the bitmap form, the raw data form has no fallback and reports a missing icon.
	EXPECT_EQ(info.GetIcon(&data, &size, &type), B_ENTRY_NOT_FOUND);
	EXPECT_EQ(info.GetIcon(NULL, B_MINI_ICON), B_BAD_VALUE);
}
