// The editor view on the X11 display under Xvfb: a 5000-line file in the
// stand-in editor window, driven with xdotool and read back from screenshots.
#include "core/Buff.h"
#include "core/BuffCodes.h"
#include "editor/BMapView.h"
#include "editor/STextView.h"
#include "editor/ViewBase.h"
#include "syntax/Hash.h"
#include "syntax/Schemes.h"
#include "tests/editor/support/EditorTestWindow.h"

#include "Artifacts.h"
#include "XvfbSession.h"

#include <Application.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>

namespace {

// The window's left-top corner on the screen; the editor view is at its
// left-top too.
const int kLeft = 40, kTop = 40;

class EditorViewE2E : public testing::Test {
protected:
	static void SetUpTestSuite()
	{
		if (!e2e::SharedSession().Ok())
			return;
		if (be_app == nullptr)
			new BApplication("application/x-vnd.Vorn4-editor-e2e");
		LoadKeywordLists();
		std::string text;
		for (int i = 1; i <= 5000; i++)
			text += "int value" + std::to_string(i) + " = " + std::to_string(i) + "; // line\n";
		sDoc = new Buff;
		sDoc->MoveTo(LOAD_CURSOR, 1);
		sDoc->AddCharReal(LOAD_CURSOR, text.data(), (long)text.size());
		sDoc->MoveTo(DEFAULT_CURSOR, 1);
		sDoc->Run();
		sWindow = new EditorTestWindow(sDoc, BRect(kLeft, kTop, kLeft + 800, kTop + 520));
		sWindow->Show();
	}

	// This test program carries no resources: the tables come from the
	// keyword lists of the source tree.
	static void LoadKeywordLists()
	{
		static std::string texts[3];
		const char* names[3] = {"tokens_cpp.txt", "tokens_be.txt", "tokens_const.txt"};
		char* data[3];
		size_t sizes[3];
		for (int i = 0; i < 3; i++) {
			std::ifstream file(std::string(VORN_SOURCE_DIR) + "/resources/" + names[i]);
			texts[i].assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
			data[i] = &texts[i][0];
			sizes[i] = texts[i].size();
		}
		InitHashTableFrom(data, sizes);
	}

	void SetUp() override
	{
		ASSERT_TRUE(e2e::SharedSession().Ok()) << e2e::SharedSession().Problem();
		ASSERT_NE(nullptr, sWindow);
		ASSERT_TRUE(sWindow->Settle());
	}

	static bool Eventually(const std::function<bool()>& condition)
	{
		for (int attempt = 0; attempt < 100; attempt++) {
			if (condition())
				return true;
			std::this_thread::sleep_for(std::chrono::milliseconds(50));
		}
		return false;
	}

	bool XDo(const std::vector<std::string>& arguments)
	{
		return e2e::SharedSession().XDoTool(arguments);
	}

	bool Screenshot(e2e::Screenshot* shot, const std::string& keepAs = "")
	{
		sWindow->Settle();
		if (!e2e::SharedSession().TakeScreenshot(shot, keepAs))
			return false;
		if (!keepAs.empty())
			std::filesystem::copy_file(e2e::SharedSession().Folder() + "/" + keepAs,
			                           e2e::ArtifactDir() + "/" + keepAs,
			                           std::filesystem::copy_options::overwrite_existing);
		return true;
	}

	long Pos(long slot)
	{
		sDoc->Lock();
		long pos = sDoc->Pos(slot);
		sDoc->Unlock();
		return pos;
	}

	// The located point of a position on the screen.
	BPoint ScreenPoint(long position)
	{
		float x = 0, y = 0;
		sWindow->Lock();
		BMapView* view = sWindow->mapView;
		sDoc->Lock();
		view->layout->Target(view, view->lh, view->fh, sDoc);
		view->layout->Locate(position, x, y);
		sDoc->Unlock();
		BPoint at = BPoint(x, y) - view->scroll;
		sWindow->Unlock();
		return at + BPoint(kLeft, kTop);
	}

	std::string Status()
	{
		sWindow->Lock();
		std::string text = std::string(sWindow->statusBar->column->Text()) + ":" +
		                   sWindow->statusBar->line->Text();
		sWindow->Unlock();
		return text;
	}

	static unsigned int Rgb(rgb_color c) { return (c.red << 16) | (c.green << 8) | c.blue; }

	// Whether the run's box on screen holds a pixel close to colour.
	static bool HasInk(const e2e::Screenshot& shot, BPoint from, BPoint to, float lh,
	                   rgb_color colour)
	{
		for (int y = (int)(from.y + lh / 2); y <= (int)(from.y + lh); y++)
			for (int x = (int)from.x; x < (int)to.x; x++) {
				unsigned int p = shot.At(x, y);
				int r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
				if (abs(r - colour.red) < 16 && abs(g - colour.green) < 16 &&
				    abs(b - colour.blue) < 16)
					return true;
			}
		return false;
	}

	static Buff* sDoc;
	static EditorTestWindow* sWindow;
};

Buff* EditorViewE2E::sDoc = nullptr;
EditorTestWindow* EditorViewE2E::sWindow = nullptr;

TEST_F(EditorViewE2E, TypingArrowsPagingDraggingAndTheWheel)
{
	float lh = sWindow->mapView->lh;
	// Click at the start of line 1 and type a line.
	BPoint first = ScreenPoint(1);
	ASSERT_TRUE(XDo({"mousemove", std::to_string((int)first.x), std::to_string((int)first.y + 3)}));
	ASSERT_TRUE(XDo({"click", "1"}));
	ASSERT_TRUE(Eventually([&] { return Pos(DEFAULT_CURSOR) == 1; }));
	ASSERT_TRUE(XDo({"type", "--delay", "20", "int typed; // new"}));
	ASSERT_TRUE(XDo({"key", "Return"}));
	ASSERT_TRUE(Eventually([&] { return Pos(DEFAULT_CURSOR) == 19; })) << Pos(DEFAULT_CURSOR);
	sDoc->Lock();
	char typed[19] = {};
	sDoc->Fetch(typed, 18, 1);
	sDoc->Unlock();
	EXPECT_STREQ(typed, "int typed; // new\n");

	e2e::Screenshot shot;
	ASSERT_TRUE(Screenshot(&shot, "editor-typed.png"));
	EXPECT_TRUE(HasInk(shot, ScreenPoint(1), ScreenPoint(4), lh, schemetab[3])) << "keyword";
	EXPECT_TRUE(HasInk(shot, ScreenPoint(12), ScreenPoint(18), lh, schemetab[2])) << "comment";
	EXPECT_TRUE(HasInk(shot, ScreenPoint(10), ScreenPoint(11), lh, schemetab[4])) << "';'";
	// The caret at the start of line 2: an inverted column one pixel left of it.
	BPoint caret = ScreenPoint(19);
	EXPECT_EQ(shot.At((int)caret.x - 1, (int)caret.y + 2), 0x000000u);
	EXPECT_EQ(shot.At((int)caret.x - 1, (int)caret.y - 3), 0xffffffu);
	EXPECT_EQ(Status(), "0:2");

	// Down three lines, right twice.
	for (const char* key : {"Down", "Down", "Down", "Right", "Right"})
		ASSERT_TRUE(XDo({"key", key}));
	ASSERT_TRUE(Eventually([&] { return Status() == "2:5"; })) << Status();

	// Page Down moves the caret by a page and the view with it.
	int32 page = sWindow->mapView->stats->pageLines;
	ASSERT_TRUE(XDo({"key", "Next"}));
	ASSERT_TRUE(Eventually([&] { return Status() == "2:" + std::to_string(5 + page); }))
	    << Status();
	ASSERT_TRUE(sWindow->Settle());
	EXPECT_GT(sWindow->mapView->scroll.y, 0);

	// Drag-select from the caret's line to three lines below.
	long lineStart = Pos(DEFAULT_CURSOR) - 2;
	BPoint from = ScreenPoint(lineStart + 4);
	BPoint to = ScreenPoint(lineStart + 4) + BPoint(0, 3 * lh);
	ASSERT_TRUE(
	    XDo({"mousemove", std::to_string((int)from.x + 1), std::to_string((int)from.y + 3)}));
	ASSERT_TRUE(XDo({"mousedown", "1"}));
	ASSERT_TRUE(XDo({"mousemove", std::to_string((int)to.x + 1), std::to_string((int)to.y + 3)}));
	ASSERT_TRUE(Eventually([&] { return Pos(SELECTION_END) > Pos(SELECTION_START) + 20; }));
	ASSERT_TRUE(XDo({"mouseup", "1"}));
	ASSERT_TRUE(sWindow->Settle());
	long start = Pos(SELECTION_START), end = Pos(SELECTION_END);
	EXPECT_EQ(start, lineStart + 4);
	ASSERT_TRUE(Screenshot(&shot, "editor-selection.png"));
	unsigned int selection = Rgb(schemetab[SCHEME_SELECTION]);
	BPoint middle = ScreenPoint(start) + BPoint(0, lh);
	EXPECT_EQ(shot.At(kLeft + 2, (int)middle.y + 3), selection) << "line inside the selection";
	EXPECT_EQ(shot.At(kLeft + 500, (int)middle.y + 3), selection);
	BPoint after = ScreenPoint(end) + BPoint(0, 2 * lh);
	EXPECT_EQ(shot.At(kLeft + 2, (int)after.y + 3), 0xffffffu) << "line below it";

	// Three wheel steps down scroll by 20 pixels each.
	float before = sWindow->mapView->scroll.y;
	BPoint inside = ScreenPoint(start);
	ASSERT_TRUE(
	    XDo({"mousemove", std::to_string((int)inside.x + 200), std::to_string((int)inside.y)}));
	ASSERT_TRUE(XDo({"click", "--repeat", "3", "--delay", "50", "5"}));
	ASSERT_TRUE(Eventually([&] { return sWindow->mapView->scroll.y >= before + 3 * 20; }))
	    << before << " " << sWindow->mapView->scroll.y;
	ASSERT_TRUE(Screenshot(&shot, "editor-wheel.png"));
	// The selection moved up with the text.
	BPoint moved = ScreenPoint(start) + BPoint(0, lh);
	if (moved.y > kTop + 10) {
		EXPECT_EQ(shot.At(kLeft + 500, (int)moved.y + 3), selection);
	}
}

} // namespace
