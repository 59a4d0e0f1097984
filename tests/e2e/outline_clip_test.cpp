// An outline list, drawing clipped to a picture of text and glyph outlines
// on a real X display: xdotool clicks a triangle and presses the arrow keys;
// screenshots are kept in the build folder under e2e-artifacts/ as outline_*.png.
#include <Font.h>
#include <OutlineListView.h>
#include <Picture.h>
#include <ScrollView.h>
#include <Shape.h>
#include <StringItem.h>
#include <Window.h>

#include "tests/e2e/Artifacts.h"

#include <gtest/gtest.h>

#include <math.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using e2e::Pause;
using e2e::Session;
using e2e::Shot;
using e2e::WaitUntil;

bool Click(BPoint where)
{
	return Session().XDoTool(
	           {"mousemove", std::to_string((int)where.x), std::to_string((int)where.y)}) &&
	       Session().XDoTool({"click", "1"});
}

const rgb_color kStripeA = {40, 110, 200, 255};
const rgb_color kStripeB = {230, 120, 30, 255};

// Stripes seen through the word "Vorn", and the outlines of its glyphs.
class Lettering : public BView {
public:
	Lettering(BRect frame) : BView(frame, "lettering", B_FOLLOW_NONE, B_WILL_DRAW)
	{
		SetViewColor(255, 255, 255);
	}

	void Draw(BRect) override
	{
		BFont font(be_bold_font);
		font.SetSize(72);
		BPicture word;
		BeginPicture(&word);
		SetFont(&font);
		DrawString("Vorn", BPoint(10, 80));
		EndPicture();

		PushState();
		ClipToPicture(&word);
		for (float x = -100; x < Bounds().right; x += 12) {
			SetHighColor(((int)(x / 12) & 1) ? kStripeA : kStripeB);
			BPoint band[4] = {BPoint(x, 0), BPoint(x + 12, 0), BPoint(x + 112, 100),
			                  BPoint(x + 100, 100)};
			FillPolygon(band, 4);
		}
		PopState();

		BShape shapes[4];
		BShape* pointers[4] = {&shapes[0], &shapes[1], &shapes[2], &shapes[3]};
		font.GetGlyphShapes("Vorn", 4, pointers);
		float escapements[4];
		font.GetEscapements("Vorn", 4, escapements);
		SetHighColor(30, 30, 30);
		// Each outline is drawn from the pen, at its place on the baseline.
		float x = 10;
		for (int32 i = 0; i < 4; i++) {
			MovePenTo(x, 180);
			StrokeShape(&shapes[i]);
			x += escapements[i] * font.Size();
		}
	}
};

class OutlineWindow : public BWindow {
public:
	OutlineWindow() : BWindow(BRect(80, 80, 579, 339), "Outline", B_TITLED_WINDOW, B_NOT_RESIZABLE)
	{
		BView* panel = new BView(Bounds(), "panel", B_FOLLOW_ALL, B_WILL_DRAW);
		panel->SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
		AddChild(panel);
		list = new BOutlineListView(BRect(10, 10, 190 - B_V_SCROLL_BAR_WIDTH, 249), "lstTree");
		BStringItem* sources = new BStringItem("Sources");
		list->AddItem(sources);
		// Each one goes in front of those added before.
		for (const char* name : {"App.h", "App.cpp", "main.cpp"})
			list->AddUnder(new BStringItem(name), sources);
		BStringItem* resources = new BStringItem("Resources");
		list->AddItem(resources);
		list->AddUnder(new BStringItem("Vorn.rdef"), resources);
		BStringItem* icons = new BStringItem("Icons", 0, false);
		list->AddUnder(icons, resources);
		list->AddUnder(new BStringItem("doc.png"), icons);
		list->AddUnder(new BStringItem("app.png"), icons);
		list->AddItem(new BStringItem("makefile"));
		panel->AddChild(new BScrollView("scroll", list, B_FOLLOW_NONE, 0, false, true));
		lettering = new Lettering(BRect(200, 10, 489, 249));
		panel->AddChild(lettering);
	}

	~OutlineWindow() override
	{
		while (list->FullListCountItems() > 0)
			delete list->RemoveItem(list->FullListCountItems() - 1);
	}

	// The screen point of a shown item's row, x from its left.
	BPoint Row(int32 index, float x)
	{
		Lock();
		BRect frame = list->ItemFrame(index);
		BPoint point =
		    list->ConvertToScreen(BPoint(frame.left + x, (frame.top + frame.bottom) / 2));
		Unlock();
		return BPoint(floorf(point.x), floorf(point.y));
	}

	std::vector<std::string> Shown()
	{
		Lock();
		std::vector<std::string> names;
		for (int32 i = 0; i < list->CountItems(); i++)
			names.push_back(((BStringItem*)list->ItemAt(i))->Text());
		Unlock();
		return names;
	}

	BPoint LetteringPoint(BPoint point)
	{
		Lock();
		BPoint screen = lettering->ConvertToScreen(point);
		Unlock();
		return screen;
	}

	BOutlineListView* list;
	Lettering* lettering;
};

class OutlineE2ETest : public testing::Test {
protected:
	void SetUp() override
	{
		ASSERT_TRUE(Session().Ok()) << Session().Problem();
		window = new OutlineWindow();
		window->Show();
		Pause();
	}

	void TearDown() override
	{
		if (window != nullptr && window->Lock())
			window->Quit();
	}

	OutlineWindow* window = nullptr;
};

unsigned int Pixel(rgb_color color)
{
	return ((unsigned int)color.red << 16) | ((unsigned int)color.green << 8) | color.blue;
}

// Whether any pixel of a screen rectangle differs from a colour.
bool AnyInk(const e2e::Screenshot& shot, BRect area, unsigned int background)
{
	for (int y = (int)area.top; y <= (int)area.bottom; y++)
		for (int x = (int)area.left; x <= (int)area.right; x++)
			if (shot.At(x, y) != background)
				return true;
	return false;
}

TEST_F(OutlineE2ETest, TrianglesIndentationClippingAndGlyphOutlines)
{
	typedef std::vector<std::string> Names;
	ASSERT_TRUE(WaitUntil([&] { return window->Shown().size() == 8; }));
	EXPECT_EQ(window->Shown(), (Names{"Sources", "main.cpp", "App.cpp", "App.h", "Resources",
	                                  "Icons", "Vorn.rdef", "makefile"}));
	e2e::Screenshot shot = Shot("outline_start.png");
	unsigned int back = Pixel(ui_color(B_LIST_BACKGROUND_COLOR));
	// Triangles before the items that have subitems, none before the others.
	BPoint sources = window->Row(0, 0), leaf = window->Row(1, 0), icons = window->Row(5, 0);
	EXPECT_TRUE(
	    AnyInk(shot, BRect(sources.x + 2, sources.y - 4, sources.x + 13, sources.y + 4), back));
	EXPECT_FALSE(AnyInk(shot, BRect(leaf.x + 2, leaf.y - 4, leaf.x + 29, leaf.y + 4), back))
	    << "a subitem is indented past its level's triangle";
	EXPECT_TRUE(AnyInk(shot, BRect(icons.x + 18, icons.y - 4, icons.x + 29, icons.y + 4), back));

	// The word shows the stripes inside its letters only.
	BPoint outside = window->LetteringPoint(BPoint(5, 5));
	EXPECT_EQ(shot.At((int)outside.x, (int)outside.y), 0xffffffu);
	int striped = 0;
	for (int y = 30; y < 80; y++) {
		for (int x = 10; x < 280; x++) {
			BPoint p = window->LetteringPoint(BPoint(x, y));
			unsigned int pixel = shot.At((int)p.x, (int)p.y);
			striped += pixel == Pixel(kStripeA) || pixel == Pixel(kStripeB);
		}
	}
	EXPECT_GT(striped, 1000);
	// The outlines of the same letters below it.
	BPoint outlines = window->LetteringPoint(BPoint(10, 120));
	EXPECT_TRUE(
	    AnyInk(shot, BRect(outlines.x, outlines.y, outlines.x + 250, outlines.y + 60), 0xffffffu));

	// A click on the first triangle collapses Sources.
	ASSERT_TRUE(Click(window->Row(0, 8)));
	ASSERT_TRUE(WaitUntil([&] { return window->Shown().size() == 5; }));
	EXPECT_EQ(window->Shown(), (Names{"Sources", "Resources", "Icons", "Vorn.rdef", "makefile"}));
	// Icons: selected by a click, opened by the right arrow key.
	ASSERT_TRUE(Click(window->Row(2, 60)));
	ASSERT_TRUE(WaitUntil([&] {
		window->Lock();
		int32 selected = window->list->CurrentSelection();
		window->Unlock();
		return selected == 2;
	}));
	ASSERT_TRUE(Session().XDoTool({"key", "Right"}));
	ASSERT_TRUE(WaitUntil([&] { return window->Shown().size() == 7; }));
	EXPECT_EQ(window->Shown(), (Names{"Sources", "Resources", "Icons", "app.png", "doc.png",
	                                  "Vorn.rdef", "makefile"}));
	Pause();
	Shot("outline_after_keys.png");
}

} // namespace
