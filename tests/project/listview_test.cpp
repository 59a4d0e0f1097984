// The project file list: how it sorts a folder into "Source files:" and
// "Resources:", how it marks unsaved sources, what a selection asks of the
// application, and how its rows draw.
#include "project/RocketView.h"
#include "project/TListItem.h"
#include "project/listview.h"
#include "tests/core/DocHarness.h"

#include <Application.h>
#include <Bitmap.h>
#include <Directory.h>
#include <Entry.h>
#include <MessageQueue.h>
#include <Node.h>
#include <NodeInfo.h>
#include <Window.h>

#include "platform/display/headless/TestSupport.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

void WriteFile(const std::string& path, const std::string& text, const char* type = NULL)
{
	// The temporary stream closes at the end of this statement, so the text is on disk before the
	// node is opened. Without a type the file is left untyped.
	std::ofstream(path) << text;
	if (type != NULL) {
		BNode node(path.c_str());
		BNodeInfo info(&node);
		ASSERT_EQ(info.SetType(type), B_OK) << path;
	}
}

// Every test has its own application, window and empty folder. The application is never run, so
// messages sent to it stay in its queue, where the tests look for them.
class ListViewTest : public ::testing::Test {
protected:
	void SetUp() override
	{
		kit::test::UseHeadless();
		app = new BApplication("application/x-vnd.Vorn4-listview-test");
		// mkdtemp writes the final name over the X characters, so this must be a writable array,
		// and the folder name is taken from it only after the call.
		char pattern[] = "/tmp/vorn-listview-XXXXXX";
		ASSERT_NE(mkdtemp(pattern), nullptr);
		folder = pattern;
		window = new BWindow(BRect(0, 0, 400, 600), "list", B_TITLED_WINDOW, 0);
		pane = new listview(BRect(0, 20, 193, 515), "vwList");
		window->AddChild(pane);
		window->Show();
	}

	void TearDown() override
	{
		// Quit requires the window to be locked, and it destroys the window together with the
		// attached pane, so neither pointer may be used afterwards.
		window->Lock();
		window->Quit();
		std::filesystem::remove_all(folder);
		// Messages no one has read are still queued at this point, so they are dropped before the
		// application goes.
		harness::DropWaiting(app);
		delete app;
	}

	// The project used by most cases: one source, two resources, a folder.
	void MakeProject()
	{
		WriteFile(folder + "/main.cpp", "int main() {}\n", "text/x-source-code");
		WriteFile(folder + "/app.rsrc", "RS", "application/x-be-resource");
		WriteFile(folder + "/makefile", "NAME= x\n", "text/x-makefile");
		std::filesystem::create_directory(folder + "/sub");
		// Typed as a source, so it would appear in the list if sub-folders were searched.
		WriteFile(folder + "/sub/inner.cpp", "", "text/x-source-code");
	}

	void List()
	{
		entry_ref ref;
		ASSERT_EQ(get_ref_for_path(folder.c_str(), &ref), B_OK);
		window->Lock();
		pane->BuildList(ref);
		window->Unlock();
	}

	// Headers are TListItem rows too, so the cast holds for every row. An index out of range, such
	// as the -1 from IndexOf, gives null.
	TListItem* Row(int32 index) { return static_cast<TListItem*>(pane->fileRows->ItemAt(index)); }

	std::vector<std::string> Names()
	{
		std::vector<std::string> names;
		for (int32 i = 0; i < pane->fileRows->CountItems(); i++)
			names.push_back(Row(i)->name);
		return names;
	}

	int32 IndexOf(const char* name)
	{
		for (int32 i = 0; i < pane->fileRows->CountItems(); i++) {
			if (strcmp(Row(i)->name, name) == 0)
				return i;
		}
		return -1;
	}

	// The middle of a row, in window coordinates.
	BPoint RowPoint(int32 index)
	{
		window->Lock();
		BRect frame = pane->fileRows->ItemFrame(index);
		// 30 pixels in from the left and halfway down: a row from 20 to 35 gives 27.5. The list
		// sits inside the pane, so the point goes through screen coordinates to reach those of the
		// window.
		BPoint point(frame.left + 30, (frame.top + frame.bottom) / 2);
		point = window->ConvertFromScreen(pane->fileRows->ConvertToScreen(point));
		window->Unlock();
		return point;
	}

	// Reading does not take the messages out of the queue, so the count grows over a test and the
	// newest message is last.
	std::vector<BMessage*> Shown() { return harness::Waiting(app, SHOW_FILE_MSG); }

	// Clicks a row and waits until the window has handled the click and the
	// list's message that the click posted behind it.
	void Click(int32 index)
	{
		kit::test::SendMouseDown(window, RowPoint(index));
		kit::test::SendMouseUp(window, RowPoint(index));
		ASSERT_TRUE(kit::test::Sync(window));
		ASSERT_TRUE(kit::test::Sync(window));
	}

	BApplication* app = nullptr;
	BWindow* window = nullptr;
	listview* pane = nullptr;
	std::string folder;
};

TEST_F(ListViewTest, SortsSourcesAboveTheBlankRowAndResourcesAfterTheirHeader)
{
	MakeProject();
	WriteFile(folder + "/notes", "some words\n");
	List();
	std::vector<std::string> names = Names();
	// Four fixed rows would be wrong: three headings, counting the blank row, plus main.cpp,
	// app.rsrc, makefile and the untyped notes make seven.
	ASSERT_EQ(names.size(), 7u);
	EXPECT_EQ(names[0], "Source files:");
	EXPECT_EQ(names[1], "main.cpp");
	EXPECT_EQ(names[2], " ");
	EXPECT_EQ(names[3], "Resources:");
	// The resources in the order the folder gives them.
	std::vector<std::string> order;
	BDirectory dir(folder.c_str());
	BEntry entry;
	char name[B_FILE_NAME_LENGTH];
	// The folder's own order is not sorted, so the expected names are read the same way instead of
	// being written out. IsFile skips "sub".
	while (dir.GetNextEntry(&entry) == B_OK) {
		entry.GetName(name);
		if (entry.IsFile() && strcmp(name, "main.cpp") != 0)
			order.push_back(name);
	}
	EXPECT_EQ(std::vector<std::string>(names.begin() + 4, names.end()), order);

	// The blank row counts as a header as well: it has no icon and its reference is unset.
	for (int32 i : {0, 2, 3}) {
		EXPECT_TRUE(Row(i)->isHeader) << i;
		EXPECT_FALSE(Row(i)->isSource) << i;
		EXPECT_EQ(Row(i)->icon, nullptr) << i;
		EXPECT_EQ(Row(i)->ref, entry_ref()) << i;
	}
	EXPECT_TRUE(Row(1)->isSource);
	EXPECT_FALSE(Row(1)->isHeader);
	for (int32 i = 4; i < 7; i++) {
		EXPECT_FALSE(Row(i)->isSource) << Row(i)->name;
		EXPECT_FALSE(Row(i)->isHeader) << Row(i)->name;
	}
	EXPECT_EQ(IndexOf("sub"), -1) << "folders are not listed";
	EXPECT_EQ(IndexOf("inner.cpp"), -1) << "sub-folders are not descended into";
}

TEST_F(ListViewTest, FileRowsCarryTheirFileAndIcon)
{
	MakeProject();
	List();
	TListItem* source = Row(IndexOf("main.cpp"));
	entry_ref expected;
	ASSERT_EQ(get_ref_for_path((folder + "/main.cpp").c_str(), &expected), B_OK);
	EXPECT_EQ(source->ref, expected);
	ASSERT_NE(source->icon, nullptr);
	// Bounds include both edges, so 0 to 15 means an icon 16 pixels wide and high.
	EXPECT_EQ(source->icon->Bounds(), BRect(0, 0, 15, 15));
	EXPECT_EQ(source->icon->ColorSpace(), B_CMAP8);
	EXPECT_TRUE(source->saved);
}

TEST_F(ListViewTest, RebuildingReplacesTheRows)
{
	MakeProject();
	List();
	std::filesystem::remove(folder + "/app.rsrc");
	WriteFile(folder + "/view.cpp", "", "text/x-source-code");
	List();
	EXPECT_EQ(IndexOf("app.rsrc"), -1);
	int32 view = IndexOf("view.cpp");
	// The new source may come before or after main.cpp, so it is only required to lie between the
	// first header and the blank row.
	EXPECT_GT(view, 0);
	EXPECT_LT(view, IndexOf(" "));
	// Three headings, two sources and the makefile. Rows kept from the first listing would raise
	// the count.
	EXPECT_EQ(pane->fileRows->CountItems(), 6);
}

TEST_F(ListViewTest, UnsavedMarksOnlyTouchSourceRowsOfThatName)
{
	MakeProject();
	List();
	int32 source = IndexOf("main.cpp");
	int32 makefile = IndexOf("makefile");

	// The flag says "unsaved" while the row stores "saved", so true here clears the row's field.
	pane->UpdateList("main.cpp", true);
	EXPECT_FALSE(Row(source)->saved);
	pane->UpdateList("makefile", true);
	EXPECT_TRUE(Row(makefile)->saved) << "only sources take part in the marking";
	EXPECT_FALSE(Row(source)->saved) << "another name leaves the mark";
	// A null name matches no row and leaves the marks as they are.
	pane->UpdateList(NULL, false);
	EXPECT_FALSE(Row(source)->saved);
	pane->UpdateList("main.cpp", false);
	EXPECT_TRUE(Row(source)->saved);

	pane->UpdateList("main.cpp", true);
	List();
	EXPECT_TRUE(Row(IndexOf("main.cpp"))->saved) << "a rebuild starts every row saved";
}

TEST_F(ListViewTest, UnsavedSourceIsDrawnInRed)
{
	MakeProject();
	List();
	int32 source = IndexOf("main.cpp");
	// Counts the red pixels in the source row after forcing a fresh drawing of the list.
	auto redPixels = [&] {
		window->Lock();
		pane->fileRows->Invalidate();
		window->Unlock();
		// Waits with the window unlocked, since the window needs its own lock to draw.
		EXPECT_TRUE(kit::test::Sync(window));
		window->Lock();
		BRect frame = pane->fileRows->ItemFrame(source);
		frame = window->ConvertFromScreen(pane->fileRows->ConvertToScreen(frame));
		window->Unlock();
		int count = 0;
		for (int32 y = (int32)frame.top; y <= (int32)frame.bottom; y++) {
			// Starts 25 pixels in, so the area left of the name, where the icon belongs, is not
			// counted.
			for (int32 x = (int32)frame.left + 25; x <= (int32)frame.right; x++) {
				rgb_color c = kit::test::PixelAt(window, x, y);
				// Pure red (255, 0, 0) passes. White fails on green and blue, and black fails on
				// red.
				if (c.red > 150 && c.green < 90 && c.blue < 90)
					count++;
			}
		}
		return count;
	};
	EXPECT_EQ(redPixels(), 0);
	pane->UpdateList("main.cpp", true);
	// Only a minimum is asked for, because the exact number depends on how the font is drawn.
	EXPECT_GT(redPixels(), 10);
	pane->UpdateList("main.cpp", false);
	EXPECT_EQ(redPixels(), 0);
}

TEST_F(ListViewTest, SelectingARowAsksTheApplicationToShowItsFile)
{
	MakeProject();
	List();
	int32 source = IndexOf("main.cpp");
	Click(source);
	std::vector<BMessage*> shown = Shown();
	ASSERT_EQ(shown.size(), 1u);
	entry_ref ref, expected;
	ASSERT_EQ(shown[0]->FindRef("refs", &ref), B_OK);
	ASSERT_EQ(get_ref_for_path((folder + "/main.cpp").c_str(), &expected), B_OK);
	EXPECT_EQ(ref, expected);
	void* sender = nullptr;
	// The message carries the pane's own address, which tells the application which list is
	// asking.
	ASSERT_EQ(shown[0]->FindPointer("JWin", &sender), B_OK);
	EXPECT_EQ(sender, pane);
	ASSERT_NE(pane->FindItem(), nullptr);
	EXPECT_EQ(*pane->FindItem(), expected);

	// A click on the selected row invokes the list, which asks nothing.
	Click(source);
	EXPECT_EQ(Shown().size(), 1u);

	// A header row sends an unset reference.
	int32 header = IndexOf("Resources:");
	Click(header);
	shown = Shown();
	// The first request is still queued, so the header's message is the second one.
	ASSERT_EQ(shown.size(), 2u);
	ASSERT_EQ(shown[1]->FindRef("refs", &ref), B_OK);
	EXPECT_EQ(ref, entry_ref());
}

TEST_F(ListViewTest, SelectByNameSelectsThatFile)
{
	MakeProject();
	List();
	EXPECT_EQ(pane->FindItem(), nullptr);
	window->Lock();
	pane->SelectByName("makefile");
	window->Unlock();
	EXPECT_EQ(pane->fileRows->CurrentSelection(), IndexOf("makefile"));
	window->Lock();
	// An unknown name keeps the earlier selection instead of clearing it.
	pane->SelectByName("missing");
	window->Unlock();
	EXPECT_EQ(pane->fileRows->CurrentSelection(), IndexOf("makefile"));
}

TEST_F(ListViewTest, DroppedFilesGoToTheApplicationUnchanged)
{
	BMessage drop(B_SIMPLE_DATA);
	drop.AddString("marker", "dropped");
	// Addressed to the pane as handler, so it arrives there as a dropped file's message would.
	window->PostMessage(&drop, pane);
	ASSERT_TRUE(kit::test::Sync(window));
	BMessageQueue* queue = app->MessageQueue();
	queue->Lock();
	// FindMessage only looks and leaves the message in the queue, which still owns it, so it must
	// not be deleted here.
	BMessage* forwarded = queue->FindMessage(B_SIMPLE_DATA, 0);
	queue->Unlock();
	ASSERT_NE(forwarded, nullptr);
	EXPECT_STREQ(forwarded->GetString("marker", ""), "dropped");
}

} // namespace
