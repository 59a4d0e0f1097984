// A program's window and custom view on the X11 display under Xvfb: xdotool
// moves, clicks and types, the view's hooks see it, a screenshot shows what
// the view drew, and the system clipboard works with another X client.
#include <Application.h>
#include <Clipboard.h>
#include <Font.h>
#include <Message.h>
#include <Messenger.h>
#include <View.h>
#include <Window.h>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/OtherClient.h"
#include "tests/e2e/XvfbSession.h"

namespace {

// What the hooks saw, as lines of text.
class HookLog {
public:
	// Hooks call this on the window's thread while a test waits in Next on its own thread, so the
	// lock guards the list and the waiter is woken after each new line.
	void Add(const std::string& line)
	{
		std::lock_guard<std::mutex> lock(fLock);
		fLines.push_back(line);
		fChanged.notify_all();
	}

	// Waits for a line starting with the prefix after the lines taken so far.
	bool Next(const std::string& prefix, std::string* line = nullptr, int milliseconds = 5000)
	{
		std::unique_lock<std::mutex> lock(fLock);
		// The deadline is set once, so a steady stream of lines that do not match cannot stretch
		// the wait.
		auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
		while (true) {
			// Lines passed over are gone for later calls. With "moved", "down" and "up" logged,
			// Next("down") uses up the first two, and a following Next("moved") waits for a new
			// move.
			for (; fTaken < fLines.size(); fTaken++) {
				if (fLines[fTaken].compare(0, prefix.size(), prefix) == 0) {
					if (line != nullptr)
						*line = fLines[fTaken];
					fTaken++;
					return true;
				}
			}
			// Waiting releases the lock so that Add can get in; after a wake-up the scan resumes
			// at fTaken.
			if (fChanged.wait_until(lock, deadline) == std::cv_status::timeout)
				return false;
		}
	}

	std::string All()
	{
		std::lock_guard<std::mutex> lock(fLock);
		std::string all;
		for (const std::string& line : fLines)
			all += line + "\n";
		return all;
	}

private:
	std::mutex fLock;
	std::condition_variable fChanged;
	std::vector<std::string> fLines;
	// Index of the first line Next has not passed yet; it never exceeds fLines.size().
	size_t fTaken = 0;
};

HookLog& Log()
{
	// One log serves the whole process, so lines that a test leaves unread are still there for the
	// next one.
	static HookLog log;
	return log;
}

std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* format, ...)
{
	// Longer text is cut to 255 characters plus the terminator.
	char buffer[256];
	va_list args;
	va_start(args, format);
	vsnprintf(buffer, sizeof(buffer), format, args);
	va_end(args);
	return buffer;
}

class TestView : public BView {
public:
	TestView(BRect frame) : BView(frame, "vwTest", B_FOLLOW_ALL_SIDES, B_WILL_DRAW) {}

	void AttachedToWindow() override
	{
		SetViewColor(255, 255, 255);
		// Keys go to the focus view, and a view can take the focus only once it belongs to a
		// window.
		MakeFocus(true);
	}

	void Draw(BRect update) override
	{
		SetHighColor(255, 0, 0);
		// Both edges are included: x 10 to 59 and y 10 to 39 make 50 by 30 pixels.
		FillRect(BRect(10, 10, 59, 39));
		SetHighColor(0, 0, 0);
		SetFont(be_bold_font);
		SetFontSize(20);
		DrawString("Vorn", BPoint(10, 80));
		// Tells that the drawing calls were made, not that their pixels are on the screen yet; the
		// screenshot test polls for those.
		Log().Add("draw");
	}

	void MouseDown(BPoint where) override
	{
		// The hook gets just the point, so the buttons and the click count come from the message
		// being dispatched.
		BMessage* message = Window()->CurrentMessage();
		Log().Add(Format("down %.0f %.0f buttons %d clicks %d", where.x, where.y,
		                 (int)message->GetInt32("buttons", 0),
		                 (int)message->GetInt32("clicks", 0)));
	}

	void MouseUp(BPoint where) override { Log().Add(Format("up %.0f %.0f", where.x, where.y)); }

	void MouseMoved(BPoint where, uint32 transit, const BMessage* drag) override
	{
		Log().Add(Format("moved %.0f %.0f transit %u", where.x, where.y, (unsigned)transit));
	}

	void KeyDown(const char* bytes, int32 numBytes) override
	{
		BMessage* message = Window()->CurrentMessage();
		// Hex keeps control bytes readable. The cast to unsigned char stops a byte such as 0xc3
		// from being sign-extended to ffffffc3.
		std::string hex;
		for (int32 i = 0; i < numBytes; i++)
			hex += Format("%02x", (unsigned char)bytes[i]);
		// The mask keeps the low eight modifier bits, so either Shift key gives 1, without the
		// higher bit that tells left from right.
		Log().Add(Format("key %s code %d modifiers %x", hex.c_str(),
		                 (int)message->GetInt32("key", 0),
		                 (unsigned)message->GetInt32("modifiers", 0) & 0xff));
	}
};

class TestWindow : public BWindow {
public:
	TestWindow() : BWindow(BRect(100, 100, 399, 299), "Vorn e2e", B_TITLED_WINDOW, 0)
	{
		AddChild(new TestView(Bounds()));
	}

	bool QuitRequested() override
	{
		Log().Add("quit requested");
		return true;
	}
};

// Screen position of the content area, equal to the corner of TestWindow's frame: view point (30,
// 40) is screen point (130, 140).
const int kLeft = 100, kTop = 100;

class X11WindowTest : public testing::Test {
protected:
	static void SetUpTestSuite()
	{
		// Without a session sWindow stays null, and SetUp reports the problem for each test.
		if (!e2e::SharedSession().Ok())
			return;
		if (be_app == nullptr)
			new BApplication("application/x-vnd.Vorn-e2e-test");
		// The tests share this one window, so focus, pointer position and log carry over from one
		// to the next.
		sWindow = new TestWindow;
		sWindow->Show();
	}

	void SetUp() override
	{
		ASSERT_TRUE(e2e::SharedSession().Ok()) << e2e::SharedSession().Problem();
		ASSERT_NE(nullptr, sWindow);
	}

	bool WaitForPixel(int x, int y, unsigned int rgb, e2e::Screenshot* shot)
	{
		// Polls for about five seconds. On success the matching picture stays in shot for the
		// caller's further checks.
		for (int attempt = 0; attempt < 50; attempt++) {
			if (e2e::SharedSession().TakeScreenshot(shot) && shot->At(x, y) == rgb)
				return true;
			std::this_thread::sleep_for(std::chrono::milliseconds(100));
		}
		return false;
	}

	static TestWindow* sWindow;
};

TestWindow* X11WindowTest::sWindow = nullptr;

TEST_F(X11WindowTest, ScreenshotShowsWhatTheViewDrew)
{
	ASSERT_TRUE(Log().Next("draw"));
	e2e::Screenshot shot;
	ASSERT_TRUE(WaitForPixel(kLeft + 10, kTop + 10, 0xff0000, &shot));
	e2e::SharedSession().TakeScreenshot(&shot, "window.png");
	// (59, 39) is the last red pixel of the rectangle; one step right or down must already be the
	// white view color.
	EXPECT_EQ(0xff0000u, shot.At(kLeft + 59, kTop + 39));
	EXPECT_EQ(0xffffffu, shot.At(kLeft + 60, kTop + 39)) << "FillRect covers its edges only";
	EXPECT_EQ(0xffffffu, shot.At(kLeft + 59, kTop + 40));
	// The text sits on its baseline at y 80: dark pixels above it, none below
	// the descent.
	int dark = 0, below = 0;
	// The lowest byte is blue: near 0 for black text, 0xff for white. Red also has no blue, but
	// the rectangle ends at row 39, well above these rows.
	for (int y = kTop + 60; y <= kTop + 80; y++) {
		for (int x = kLeft + 10; x < kLeft + 70; x++)
			dark += (shot.At(x, y) & 0xff) < 0x40;
	}
	for (int y = kTop + 90; y <= kTop + 110; y++) {
		for (int x = kLeft + 10; x < kLeft + 70; x++)
			below += (shot.At(x, y) & 0xff) < 0x40;
	}
	EXPECT_GT(dark, 40);
	EXPECT_EQ(0, below);
}

TEST_F(X11WindowTest, ViewHooksSeePointerAndKeys)
{
	e2e::XvfbSession& session = e2e::SharedSession();
	ASSERT_TRUE(
	    session.XDoTool({"mousemove", std::to_string(kLeft + 30), std::to_string(kTop + 40)}));
	std::string line;
	// This move may be the one that enters the view, so its transit goes unchecked. The next one
	// starts inside and must report B_INSIDE_VIEW.
	ASSERT_TRUE(Log().Next("moved 30 40", &line)) << Log().All();
	ASSERT_TRUE(
	    session.XDoTool({"mousemove", std::to_string(kLeft + 31), std::to_string(kTop + 40)}));
	ASSERT_TRUE(Log().Next("moved 31 40", &line)) << Log().All();
	EXPECT_EQ("moved 31 40 transit " + std::to_string(B_INSIDE_VIEW), line);

	ASSERT_TRUE(session.XDoTool({"click", "1"}));
	ASSERT_TRUE(Log().Next("down", &line)) << Log().All();
	EXPECT_EQ("down 31 40 buttons 1 clicks 1", line);
	ASSERT_TRUE(Log().Next("up", &line));
	EXPECT_EQ("up 31 40", line);

	ASSERT_TRUE(session.XDoTool({"type", "--delay", "30", "hi"}));
	ASSERT_TRUE(Log().Next("key", &line)) << Log().All();
	// 68 is the hex byte for "h"; the key code is decimal, 65 being 0x41.
	EXPECT_EQ("key 68 code 65 modifiers 0", line);
	ASSERT_TRUE(Log().Next("key", &line));
	EXPECT_EQ("key 69 code 46 modifiers 0", line);
	ASSERT_TRUE(session.XDoTool({"key", "shift+Right"}));
	ASSERT_TRUE(Log().Next("key", &line));
	EXPECT_EQ("key 1d code 99 modifiers 1", line);

	ASSERT_TRUE(session.XDoTool({"mousemove", "5", "5"}));
	ASSERT_TRUE(Log().Next("moved", &line));
	EXPECT_NE(std::string::npos, line.find("transit " + std::to_string(B_EXITED_VIEW))) << line;
}

TEST_F(X11WindowTest, CopiedTextReachesAnotherClient)
{
	ASSERT_NE(nullptr, be_clipboard);
	const std::string text = "int main() { return 0; }";
	ASSERT_TRUE(be_clipboard->Lock());
	// Clear, fill and Commit happen under one lock; Commit is what offers the new data to others.
	be_clipboard->Clear();
	be_clipboard->Data()->AddData("text/plain", B_MIME_TYPE, text.data(), (ssize_t)text.size());
	EXPECT_EQ(B_OK, be_clipboard->Commit());
	be_clipboard->Unlock();

	e2e::OtherClient other;
	ASSERT_NE(nullptr, other.XDisplay());
	std::string read;
	ASSERT_TRUE(other.ReadClipboard(&read));
	EXPECT_EQ(text, read);
}

TEST_F(X11WindowTest, TextFromAnotherClientPastes)
{
	ASSERT_NE(nullptr, be_clipboard);
	e2e::OtherClient other;
	ASSERT_NE(nullptr, other.XDisplay());
	const std::string text = "pasted \xc3\xa4 from a terminal";
	other.ServeClipboard(text);
	std::string pasted;
	// The other client's offer arrives in its own time, so the clipboard is read again for up to a
	// second.
	for (int attempt = 0; attempt < 50 && pasted != text; attempt++) {
		std::this_thread::sleep_for(std::chrono::milliseconds(20));
		ASSERT_TRUE(be_clipboard->Lock());
		const void* data;
		ssize_t size;
		// The data pointer refers to memory inside the clipboard's message, so the bytes are
		// copied before Unlock.
		if (be_clipboard->Data()->FindData("text/plain", B_MIME_TYPE, &data, &size) == B_OK)
			pasted.assign((const char*)data, size);
		be_clipboard->Unlock();
	}
	EXPECT_EQ(text, pasted);
}

// Last: the window goes away.
TEST_F(X11WindowTest, ZCloseBoxQuitsTheWindow)
{
	e2e::OtherClient other;
	ASSERT_NE(nullptr, other.XDisplay());
	Window target = other.FindWindow("Vorn e2e");
	ASSERT_NE(0u, target);
	// Made while the window still exists: a quitting window deletes itself, and the messenger can
	// be asked about it afterwards without touching the pointer.
	BMessenger messenger(sWindow);
	other.Close(target);
	ASSERT_TRUE(Log().Next("quit requested")) << Log().All();
	bool gone = false;
	for (int attempt = 0; attempt < 100 && !gone; attempt++) {
		gone = !messenger.IsValid();
		std::this_thread::sleep_for(std::chrono::milliseconds(20));
	}
	EXPECT_TRUE(gone) << "the window quits without hanging";
	// The X window may outlast the BWindow a little, so this polls until the name is no longer
	// found.
	for (int attempt = 0; attempt < 100 && target != 0; attempt++) {
		target = other.FindWindow("Vorn e2e");
		std::this_thread::sleep_for(std::chrono::milliseconds(20));
	}
	EXPECT_EQ(0u, target) << "the X window is destroyed";
	// The object is deleted by now; null makes SetUp stop any later test before it uses the
	// pointer.
	sWindow = nullptr;
}

} // namespace
