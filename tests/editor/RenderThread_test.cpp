// The editor view's render thread: folded notices, what a pass repaints, the
// shift compensation, the off-screen surface, the scroll range and cursor
// margins, and the scroll bars that remember each document's place.
#include "editor/BMapView.h"

#include "core/Buff.h"
#include "core/BuffCodes.h"
#include "core/CList.h"
#include "editor/BSBar.h"
#include "editor/EditorCodes.h"
#include "editor/ViewBase.h"
#include "support/EditorDocs.h"
#include "support/EditorTestWindow.h"
#include "syntax/SMap.h"
#include "syntax/Schemes.h"

#include <Application.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using editortest::NewDoc;

std::string Lines(int count, const std::string& line)
{
	std::string text;
	for (int i = 0; i < count; i++)
		text += line + "\n";
	return text;
}

class RenderTest : public ::testing::Test {
protected:
	void SetUp() override
	{
		kit::test::UseHeadless();
		app = new BApplication("application/x-vnd.Vorn4-render-test");
	}

	void TearDown() override
	{
		if (window != nullptr)
			window->Close();
		for (Buff* d : docs) {
			d->Lock();
			d->Quit();
		}
		delete app;
	}

	Buff* Doc(const std::string& text)
	{
		Buff* d = NewDoc(text);
		d->Unlock();
		docs.push_back(d);
		return d;
	}

	void Open(const std::string& text)
	{
		doc = Doc(text);
		window = new EditorTestWindow(doc);
		window->Show();
		ASSERT_TRUE(window->Settle());
	}

	BMapView* View() { return window->mapView; }

	void Locked(const std::function<void()>& code)
	{
		ASSERT_TRUE(window->Lock());
		code();
		window->Unlock();
	}

	// Replaces the byte at pos without telling the view.
	void Silently(long pos, char c)
	{
		doc->Lock();
		doc->Remove(pos, pos + 1);
		doc->MoveTo(LOAD_CURSOR, pos);
		doc->AddCharReal(LOAD_CURSOR, &c, 1);
		doc->Unlock();
	}

	// Whether line k (from 1) shows ink on screen in its first characters.
	bool Inked(int k)
	{
		float lh = View()->lh;
		float top = (k - 1) * lh - View()->scroll.y;
		for (float y = top + lh / 2; y <= top + lh; y++)
			for (float x = 4; x < 40; x++)
				if (kit::test::PixelAt(window, (int32)x, (int32)y).red < 160)
					return true;
		return false;
	}

	// Holds the window while the render thread takes a first message, so
	// that what is written next waits for one pass.
	void WhileHeld(const std::function<void()>& code)
	{
		ASSERT_TRUE(window->Lock());
		write_port(window->port, REDRAW_MSG, NULL, 0);
		AwaitTaken();
		code();
		window->Unlock();
	}

	// Waits until the render thread has taken what waits on its port.
	void AwaitTaken()
	{
		bigtime_t end = system_time() + 5000000;
		while ((port_count(window->port) > 0 || View()->waiting) && system_time() < end)
			snooze(1000);
	}

	// Opens 300 lines with the scroll bars leading, scrolled to line 101.
	void OpenLedByTheBars()
	{
		Open(Lines(300, "row"));
		float lh = View()->lh;
		Locked([&] { window->scrollV->SetValue(100 * lh); });
		ASSERT_TRUE(window->Settle());
		ASSERT_EQ(View()->scroll.y, 100 * lh);
	}

	BApplication* app = nullptr;
	EditorTestWindow* window = nullptr;
	Buff* doc = nullptr;
	std::vector<Buff*> docs;
};

// Lines of four spaces: line k holds positions 5k - 4 to 5k - 1.
TEST_F(RenderTest, NoticesWaitingTogetherMakeOnePassOverTheirUnion)
{
	Open(Lines(12, "    "));
	int32 before = 0;
	WhileHeld([&] {
		before = View()->passes;
		// Lines 1, 3 and 6 change; the view hears of [10, 20] and [5, 8].
		Silently(1, 'X');
		Silently(11, 'X');
		Silently(26, 'X');
		window->Notice(TEXT_CHANGED_NOTICE, 10, 20, 144);
		window->Notice(TEXT_CHANGED_NOTICE, 5, 8, 144);
	});
	ASSERT_TRUE(window->Settle());
	EXPECT_EQ(View()->passes - before, 2); // the held pass, then one for both
	EXPECT_TRUE(Inked(1));
	EXPECT_TRUE(Inked(3));
	EXPECT_FALSE(Inked(6));
}

TEST_F(RenderTest, TypingInALineRepaintsOnlyItsBand)
{
	Open(Lines(12, "    "));
	Silently(11, 'X');
	Silently(16, 'X');
	window->Notice(TEXT_CHANGED_NOTICE, 11, 12, 144);
	ASSERT_TRUE(window->Settle());
	EXPECT_TRUE(Inked(3));
	EXPECT_FALSE(Inked(4));
}

TEST_F(RenderTest, ALineCountChangeRepaintsDownToTheBottom)
{
	Open(Lines(40, "    "));
	Silently(6, 'X');
	Silently(11, 'X');
	Silently(5 * 29 + 1, 'X');
	window->Notice(LINES_CHANGED_NOTICE, 11, 12, 144);
	ASSERT_TRUE(window->Settle());
	EXPECT_FALSE(Inked(2));
	EXPECT_TRUE(Inked(3));
	EXPECT_TRUE(Inked(30));
}

// Another window inserts lines above what this one shows: the text on
// screen stays where it is and the scroll position moves with it.
TEST_F(RenderTest, LinesInsertedAboveTheViewLeaveTheTextInPlace)
{
	std::string text;
	for (int i = 1; i <= 200; i++)
		text += "line " + std::to_string(i) + "\n";
	Open(text);
	long line100 = (long)text.find("line 100") + 1;
	doc->Lock();
	doc->MoveTo(DEFAULT_CURSOR, line100);
	doc->Unlock();
	window->Notice(CURSOR_MOVED_NOTICE, line100, line100, DEFAULT_CURSOR);
	ASSERT_TRUE(window->Settle());
	float scrolled = View()->scroll.y;
	ASSERT_GT(scrolled, 0);

	auto snapshot = [&] {
		std::vector<uint32> pixels;
		for (int32 y = 0; y < 480; y += 2)
			for (int32 x = 0; x < 300; x += 2) {
				rgb_color p = kit::test::PixelAt(window, x, y);
				pixels.push_back((p.red << 16) | (p.green << 8) | p.blue);
			}
		return pixels;
	};
	std::vector<uint32> before = snapshot();

	doc->Lock();
	doc->MoveTo(144, 1);
	doc->AddCharReal(144, "new 1\nnew 2\n", 12);
	doc->Unlock();
	window->Notice(LINES_CHANGED_NOTICE, 1, 13, 144);
	ASSERT_TRUE(window->Settle());
	EXPECT_EQ(View()->scroll.y, scrolled + 2 * View()->lh);
	EXPECT_EQ(View()->targetScroll.y, scrolled + 2 * View()->lh);
	EXPECT_EQ(window->scrollV->Value(), scrolled + 2 * View()->lh);
	EXPECT_TRUE(snapshot() == before);
}

TEST_F(RenderTest, SurfaceIsReusedWhileTheDocumentStandsStill)
{
	Open(Lines(30, "text"));
	Locked([&] {
		BRect source;
		BRect wanted(0, 0, 99, 49);
		SMap* first = View()->PrepareBlit(wanted, &source);
		ASSERT_NE(first, nullptr);
		// Mark a pixel: a reuse keeps it, a new rendering paints over it.
		first->Lock();
		first->view->SetHighColor(255, 0, 0);
		first->view->FillRect(BRect(40, 5, 40, 5));
		first->view->Sync();
		first->Unlock();
		EXPECT_EQ(View()->PrepareBlit(BRect(10, 0, 95, 30), &source), first);
		EXPECT_EQ(source, BRect(10, 0, 95, 30).OffsetByCopy(-first->valid.left, -first->valid.top));
		EXPECT_EQ(kit::test::PixelAt(first, 40, 5).green, 0);

		doc->Lock();
		doc->MoveTo(SELECTION_START, 2); // counted as a change
		doc->Unlock();
		View()->PrepareBlit(BRect(10, 0, 95, 30), &source);
		// Rendered again from document x 10: x 40 is surface x 30.
		EXPECT_EQ(View()->surface->valid.left, 10);
		EXPECT_EQ(kit::test::PixelAt(View()->surface, 30, 5).green, 255);
	});
}

TEST_F(RenderTest, SurfaceGrowsWithSlackAndFollowsTheColourSpace)
{
	Open(Lines(30, "text"));
	Locked([&] {
		delete View()->surface;
		View()->surface = nullptr;
		BRect source;
		SMap* small = View()->PrepareBlit(BRect(0, 0, 99, 49), &source);
		// (99 + 63) rounded down to 32 is 160; (49 + 63) gives 96; 256 of slack.
		EXPECT_EQ(View()->surfaceWidth, 416);
		EXPECT_EQ(View()->surfaceHeight, 352);
		EXPECT_EQ(small->Bounds(), BRect(0, 0, 415, 351));
		// Whole lines are rendered.
		EXPECT_EQ(small->valid.top, 0);
		float lh = View()->lh;
		EXPECT_EQ(small->valid.bottom, floorf(49 / lh) * lh + lh - 1);

		View()->PrepareBlit(BRect(0, 0, 300, 200), &source);
		EXPECT_EQ(View()->surfaceWidth, 416);
		View()->PrepareBlit(BRect(0, 0, 999, 49), &source);
		EXPECT_EQ(View()->surfaceWidth, 1056 + 256);
		EXPECT_EQ(View()->surfaceHeight, 352);

		SMap* wide = View()->surface;
		View()->SetColorSpace(B_RGB16);
		// A surface that may be shown as it is stays until it must be rendered.
		View()->PrepareBlit(BRect(0, 0, 99, 49), &source);
		EXPECT_EQ(View()->surface, wide);
		doc->Lock();
		doc->MoveTo(SELECTION_START, 2);
		doc->Unlock();
		View()->PrepareBlit(BRect(0, 0, 99, 49), &source);
		EXPECT_EQ(View()->surface->space, B_RGB16);
		View()->SetColorSpace(B_RGB32);
	});
}

TEST_F(RenderTest, SurfaceAgesAndAHiddenViewFreesItAtOnce)
{
	Open(Lines(30, "text"));
	BRect source;
	Locked([&] {
		View()->PrepareBlit(BRect(0, 0, 99, 49), &source);
		ASSERT_NE(View()->surface, nullptr);
		View()->surfaceAge = 0;
		for (int i = 0; i < 120; i++)
			View()->Pulse();
		EXPECT_NE(View()->surface, nullptr);
		View()->Pulse();
		EXPECT_EQ(View()->surface, nullptr);
	});
	// A pass over a line renders it off-screen.
	Locked([&] { View()->update.Include(BRect(0, 0, 99, View()->lh)); });
	write_port(window->port, REDRAW_MSG, NULL, 0);
	ASSERT_TRUE(window->Settle());
	Locked([&] {
		ASSERT_NE(View()->surface, nullptr);
		EXPECT_EQ(View()->pulseRate, 500000);
		View()->Hide();
		View()->Pulse();
		EXPECT_TRUE(View()->idle);
		EXPECT_EQ(View()->surface, nullptr);
		EXPECT_EQ(View()->pulseRate, 1500000);
		EXPECT_EQ(window->PulseRate(), 1500000);
		EXPECT_EQ(View()->blink, 1);
		View()->Show();
	});
}

TEST_F(RenderTest, MetricsAndPageSizeComeFromTheFont)
{
	Open("x");
	Locked([&] {
		font_height height;
		View()->font.GetHeight(&height);
		EXPECT_EQ(View()->lh, floorf(height.ascent) + 2);
		EXPECT_EQ(View()->fh, ceilf(height.ascent) + ceilf(height.descent));
		// 480 pixels high.
		EXPECT_EQ(View()->stats->pageLines, (int32)(480 / View()->lh) - 3);
		View()->ResizeTo(585, 20);
		View()->FrameResized(585, 20);
		EXPECT_EQ(View()->stats->pageLines, 2);
		View()->ResizeTo(585, 480);
		View()->FrameResized(585, 480);
	});
	// The document sees the new page size.
	doc->Lock();
	WinStats* registered = (WinStats*)doc->windows->ItemV(0);
	EXPECT_EQ(registered->pageLines, (int32)(480 / View()->lh) - 3);
	doc->Unlock();
}

TEST_F(RenderTest, ScrollRangeEndsThreeLinesBelowTheLastLine)
{
	Open(Lines(199, "row") + "last");
	float lh = View()->lh;
	Locked([&] {
		float minimum, maximum;
		window->scrollV->GetRange(&minimum, &maximum);
		EXPECT_EQ(minimum, 0);
		EXPECT_EQ(maximum, 199 * lh - 480 + 3 * lh);
		float small, large;
		window->scrollV->GetSteps(&small, &large);
		EXPECT_EQ(small, lh);
		EXPECT_EQ(large, lh * View()->stats->pageLines);
	});

	Buff* shorter = Doc("short\ntext");
	Locked([&] { window->ChangeBuff(shorter); });
	ASSERT_TRUE(window->Settle());
	Locked([&] {
		float minimum, maximum;
		window->scrollV->GetRange(&minimum, &maximum);
		EXPECT_EQ(maximum, 0);
	});
}

TEST_F(RenderTest, SeekCursorKeepsMarginsAroundTheCursor)
{
	std::string line(300, 'w');
	Open(Lines(100, line));
	float lh = 0;
	struct Case {
		const char* name;
		int lineIndex; // 0-based
		int column;
		BPoint start;
	} cases[] = {
	    {"near the bottom", 60, 0, BPoint(0, 0)}, {"near the top", 10, 0, BPoint(0, 2000)},
	    {"right edge", 0, 240, BPoint(0, 0)},     {"left edge", 0, 10, BPoint(900, 0)},
	    {"already visible", 5, 5, BPoint(0, 0)},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		Locked([&] {
			BMapView* view = View();
			lh = view->lh;
			long pos = 1 + c.lineIndex * 301 + c.column;
			doc->Lock();
			doc->MoveTo(DEFAULT_CURSOR, pos);
			float cx, cy;
			view->layout->Target(view, view->lh, view->fh, doc);
			view->layout->Locate(pos, cx, cy);
			doc->Unlock();
			view->targetScroll = c.start;
			view->SeekCursor();
			float x = c.start.x, y = c.start.y;
			float w = view->width, h = 480;
			if (cx - w + 20 > x)
				x = cx - w + 20;
			if (cy - h + 3.5f * lh > y)
				y = cy - h + 3.5f * lh;
			if (cx - 20 < x)
				x = cx - 20;
			if (cy - 2.5f * lh < y)
				y = cy - 2.5f * lh;
			EXPECT_EQ(view->targetScroll, BPoint(std::max(x, 0.f), std::max(y, 0.f)));
			// The cursor ends up inside the margins.
			EXPECT_GE(cy - view->targetScroll.y, std::min(2.5f * lh, cy));
			EXPECT_LE(cy - view->targetScroll.y, h - 3.5f * lh + 0.01f);
		});
	}
}

TEST_F(RenderTest, ScrollBarsBringEachDocumentBackAtItsLine)
{
	Open(Lines(300, "document a"));
	Buff* a = doc;
	Buff* b = Doc(Lines(300, "document b"));
	Locked([&] { View()->MyScrollTo(0, 40 * View()->lh); });
	ASSERT_TRUE(window->Settle());
	float left = window->scrollV->Value();
	EXPECT_EQ(left, 40 * View()->lh);

	Locked([&] { window->ChangeBuff(b); });
	ASSERT_TRUE(window->Settle());
	EXPECT_EQ(window->scrollV->Value(), 0);
	Locked([&] { View()->MyScrollTo(0, 7 * View()->lh); });
	ASSERT_TRUE(window->Settle());

	Locked([&] { window->ChangeBuff(a); });
	ASSERT_TRUE(window->Settle());
	EXPECT_EQ(window->scrollV->Value(), left);
	EXPECT_EQ(View()->scroll.y, left);
	Locked([&] { window->ChangeBuff(b); });
	ASSERT_TRUE(window->Settle());
	EXPECT_EQ(window->scrollV->Value(), 7 * View()->lh);
}

TEST_F(RenderTest, ScrollBarTellsTheRenderThreadOnlyOfChanges)
{
	port_id port = create_port(8, "bar test");
	BSBar bar(BRect(0, 0, 14, 100), "ScrV", port, 0, 1000, B_VERTICAL);
	bar.SetValue(0);
	EXPECT_EQ(port_count(port), 0);
	bar.SetValue(50);
	bar.SetValue(50);
	EXPECT_EQ(port_count(port), 1);
	int32 code;
	char buffer[128];
	EXPECT_EQ(read_port(port, &code, buffer, sizeof(buffer)), 0);
	EXPECT_EQ(code, SCROLLBAR_MOVED_MSG);

	testing::internal::CaptureStdout();
	bar.current = reinterpret_cast<Buff*>(&bar);
	bar.Capture(10);
	EXPECT_EQ(testing::internal::GetCapturedStdout(), "error in BSBar->ChangeBuff()\n");
	delete_port(port);
}

// Dragging a scroll bar makes the view follow the bars; the next edit in
// this window makes it follow the cursor again, one in another window not.
TEST_F(RenderTest, ScrollBarsAndTheCursorTakeTurnsToLead)
{
	ASSERT_NO_FATAL_FAILURE(OpenLedByTheBars());
	float lh = View()->lh;

	window->Notice(TEXT_CHANGED_NOTICE, 1, 2, 144);
	ASSERT_TRUE(window->Settle());
	EXPECT_EQ(View()->scroll.y, 100 * lh);

	window->Notice(TEXT_CHANGED_NOTICE, 1, 2, DEFAULT_CURSOR);
	ASSERT_TRUE(window->Settle());
	EXPECT_EQ(View()->scroll.y, 0); // the cursor is on the first line
}

// The render thread compares a notice's slot with the cursor slot under the
// window's lock: a slot changed while the window is held is the one it sees.
TEST_F(RenderTest, TheCursorSlotIsReadUnderTheWindowLock)
{
	ASSERT_NO_FATAL_FAILURE(OpenLedByTheBars());
	const long slot = DEFAULT_CURSOR + 10;
	Locked([&] {
		window->Notice(TEXT_CHANGED_NOTICE, 1, 2, slot);
		AwaitTaken();
		// Leave the thread time to get as far as it can while the window is held.
		snooze(50000);
		View()->ChangeCursor(slot);
	});
	ASSERT_TRUE(window->Settle());
	EXPECT_EQ(View()->scroll.y, 0); // the new cursor slot sits on the first line
}

TEST_F(RenderTest, GrowingTheViewRendersOnlyTheNewStrip)
{
	Open(Lines(100, "row"));
	ASSERT_TRUE(window->Lock());
	View()->ResizeTo(585, 380);
	View()->FrameResized(585, 380);
	window->Unlock();
	ASSERT_TRUE(window->Settle());
	ASSERT_TRUE(window->Lock());
	View()->update.MakeEmpty();
	BPoint scroll = View()->scroll;
	View()->ResizeTo(585, 480);
	View()->FrameResized(585, 480);
	BRegion strip(BRect(scroll.x, 380 + scroll.y, 585 + scroll.x, 480 + scroll.y));
	EXPECT_TRUE(View()->update == strip);
	window->Unlock();
	ASSERT_TRUE(window->Settle());
}

} // namespace

namespace {

TEST_F(RenderTest, ScrollingToAPositionCentresItsLine)
{
	Open(Lines(400, "row"));
	Locked([&] {
		BMapView* view = View();
		BPoint before = view->targetScroll;
		view->MyScrollTo(-1L);
		EXPECT_EQ(view->targetScroll, before);
		long pos = 1 + 4 * 200 + 2;
		float x, y;
		doc->Lock();
		view->layout->Target(view, view->lh, view->fh, doc);
		view->layout->Locate(pos, x, y);
		doc->Unlock();
		view->MyScrollTo(pos);
		EXPECT_EQ(view->targetScroll, BPoint(x - 0.75f * view->width, y - 0.5f * (480 - view->lh)));
		EXPECT_EQ(window->scrollH->Value(), 0);
		EXPECT_EQ(window->scrollV->Value(), y - 0.5f * (480 - view->lh));
	});
	ASSERT_TRUE(window->Settle());
	EXPECT_EQ(View()->scroll.y, floorf(window->scrollV->Value()));
}

TEST_F(RenderTest, APulseAfterAnEditRecomputesTheScrollRange)
{
	Open(Lines(10, "row"));
	doc->Lock();
	doc->MoveTo(144, 1);
	std::string more = Lines(300, "more");
	doc->AddCharReal(144, more.data(), (long)more.size());
	doc->Unlock();
	window->Notice(LINES_CHANGED_NOTICE, 1, (int32)more.size(), 144);
	ASSERT_TRUE(window->Settle());
	float lh = View()->lh;
	Locked([&] {
		EXPECT_TRUE(View()->scrollersStale);
		View()->Pulse();
		EXPECT_FALSE(View()->scrollersStale);
		float minimum, maximum;
		window->scrollV->GetRange(&minimum, &maximum);
		EXPECT_EQ(maximum, 310 * lh - 480 + 3 * lh);
	});
}

} // namespace

namespace {

// An update from the platform paints the document directly, and the caret
// inside it stays drawn.
TEST_F(RenderTest, UpdatesPaintDirectlyAndKeepTheCaret)
{
	Open(Lines(12, "    ") + "\n");
	doc->Lock();
	doc->MoveTo(DEFAULT_CURSOR, 61);
	doc->Unlock();
	window->Notice(CURSOR_MOVED_NOTICE, 61, 61, DEFAULT_CURSOR);
	ASSERT_TRUE(window->Settle());
	float lh = View()->lh;
	auto caretPixel = [&] { return kit::test::PixelAt(window, 3, (int32)(12 * lh + 2)).red; };
	ASSERT_EQ(caretPixel(), 0);

	Silently(6, 'X');
	EXPECT_FALSE(Inked(2));
	Locked([&] { View()->Invalidate(); });
	ASSERT_TRUE(kit::test::Sync(window));
	EXPECT_TRUE(Inked(2));
	EXPECT_EQ(caretPixel(), 0);
}

} // namespace

namespace {

// With the cursor on the last line, or far right on a long line, the view
// stands still from one notice to the next and keeps the cursor in sight:
// the bars the render thread sets to show where it scrolled do not pull it
// back as if the user had moved them.
TEST_F(RenderTest, TheViewStaysPutWithTheCursorAtTheEdgeOfTheRange)
{
	std::string wide(250, 'w');
	Open(Lines(100, "row") + wide);
	struct Case {
		const char* name;
		long pos;
	} cases[] = {
	    {"start of the last line", 1 + 100 * 4},
	    {"end of the long last line", 1 + 100 * 4 + 250},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		doc->Lock();
		doc->MoveTo(DEFAULT_CURSOR, c.pos);
		doc->Unlock();
		BPoint first;
		for (int i = 0; i < 3; i++) {
			SCOPED_TRACE("notice " + std::to_string(i + 1));
			window->Notice(CURSOR_MOVED_NOTICE, c.pos, c.pos, DEFAULT_CURSOR);
			ASSERT_TRUE(window->Settle());
			BPoint scroll = View()->scroll;
			if (i == 0)
				first = scroll;
			EXPECT_EQ(scroll, first);
			float x, y;
			Locked([&] {
				doc->Lock();
				View()->layout->Target(View(), View()->lh, View()->fh, doc);
				View()->layout->Locate(c.pos, x, y);
				doc->Unlock();
			});
			EXPECT_GE(x - scroll.x, 0);
			EXPECT_LE(x - scroll.x, View()->width);
			EXPECT_GE(y - scroll.y, 0);
			EXPECT_LE(y - scroll.y + View()->lh, 480);
		}
	}
}

// With no document a click gives the render thread nothing to follow: after
// the pass it was woken for, it goes back to waiting on its port.
TEST_F(RenderTest, AClickWithNoDocumentLeavesTheRenderThreadWaiting)
{
	window = new EditorTestWindow(nullptr);
	window->Show();
	ASSERT_TRUE(window->Settle());
	BPoint click(40, 40);
	kit::test::SendMouseDown(window, click);
	kit::test::SendMouseUp(window, click);
	ASSERT_TRUE(kit::test::Sync(window));
	int32 before = View()->passes;
	write_port(window->port, REDRAW_MSG, NULL, 0);
	EXPECT_TRUE(window->Settle(3000000));
	EXPECT_GT(View()->passes, before);
	Locked([&] { EXPECT_EQ(View()->mouseTracking, 0); });

	// Nor does a scroll target that no pass can reach without a document.
	Locked([&] { View()->targetScroll.Set(0, 100); });
	write_port(window->port, REDRAW_MSG, NULL, 0);
	EXPECT_TRUE(window->Settle(3000000));
}

} // namespace

// Update rectangles that nearly fill their frame are rendered as one, others
// each for itself: the surface ends holding the frame or the last one alone.
TEST_F(RenderTest, RectanglesFillingTheirFrameAreRenderedOnce)
{
	Open(Lines(30, "text"));
	struct Case {
		const char* what;
		BRect first, second;
		BRect held; // what the surface must hold at least
	} cases[] = {
	    {"one frame", BRect(0, 0, 199, 49), BRect(0, 50, 149, 99), BRect(0, 0, 199, 99)},
	    {"far apart", BRect(0, 0, 19, 19), BRect(300, 200, 319, 219), BRect(300, 200, 319, 219)},
	};
	BRect source;
	Locked([&] { View()->PrepareBlit(BRect(0, 0, 99, 49), &source); });
	for (const Case& c : cases) {
		SCOPED_TRACE(c.what);
		Locked([&] {
			ASSERT_NE(View()->surface, nullptr);
			View()->surface->version = -1;
			View()->update.MakeEmpty();
			View()->update.Include(c.first);
			View()->update.Include(c.second);
			View()->MyDraw();
			ASSERT_NE(View()->surface, nullptr);
			BRect valid = View()->surface->valid;
			EXPECT_TRUE(valid.Contains(c.held));
			EXPECT_EQ(valid.Contains(c.first) && valid.Contains(c.second),
			          c.held.Contains(c.first));
			EXPECT_EQ(View()->update.CountRects(), 0);
		});
	}
}

// Most of the view anew is drawn into it directly, pixel for pixel as the
// same text rendered off-screen in bands and copied; the caret shows once.
TEST_F(RenderTest, AViewDrawnDirectlyMatchesOneCopiedFromTheSurface)
{
	std::string text;
	for (int i = 0; i < 40; i++)
		text +=
		    "int value" + std::to_string(i) + " = \"text\"; // note " + std::to_string(i) + "\n";
	Open(text);
	doc->Lock();
	doc->MoveTo(DEFAULT_CURSOR, 40);
	doc->Unlock();
	window->Notice(CURSOR_MOVED_NOTICE, 40, 40, DEFAULT_CURSOR);
	ASSERT_TRUE(window->Settle());
	Locked([&] { ASSERT_GE(View()->caretDrawn.x, 0); });
	auto snapshot = [&] {
		std::vector<uint32> pixels;
		for (int32 y = 0; y < 400; y++)
			for (int32 x = 0; x < 300; x++) {
				rgb_color p = kit::test::PixelAt(window, x, y);
				pixels.push_back((p.red << 16) | (p.green << 8) | p.blue);
			}
		return pixels;
	};
	Locked([&] {
		BRect all = View()->Bounds().OffsetByCopy(View()->scroll);
		View()->update.Include(all);
		View()->MyDraw();
		EXPECT_EQ(View()->update.CountRects(), 0);
		EXPECT_EQ(View()->surface, nullptr);
	});
	std::vector<uint32> direct = snapshot();
	Locked([&] {
		BRect all = View()->Bounds().OffsetByCopy(View()->scroll);
		for (float top = all.top; top <= all.bottom; top += 50) {
			View()->update.Include(BRect(all.left, top, all.right, std::min(top + 49, all.bottom)));
			View()->MyDraw();
			ASSERT_NE(View()->surface, nullptr);
		}
	});
	std::vector<uint32> copied = snapshot();
	ASSERT_EQ(direct.size(), copied.size());
	long differing = 0;
	for (size_t i = 0; i < direct.size(); i++)
		differing += direct[i] != copied[i];
	EXPECT_EQ(differing, 0);
}
