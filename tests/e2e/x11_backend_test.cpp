// The X11 display under a private Xvfb: what xdotool does to a native window
// arrives as platform messages, blitted pixels reach the screen, and the
// clipboard and file drops work with other X clients.
#include <AppDefs.h>
#include <Entry.h>
#include <InterfaceDefs.h>
#include <Message.h>
#include <Path.h>
#include <Point.h>
#include <Window.h>

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
// Xlib names a QueryBestSize class this way; the display has a type of that name.
#undef CursorShape

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <mutex>
#include <thread>

#include "platform/display/Backend.h"
#include "tests/e2e/OtherClient.h"
#include "tests/e2e/XvfbSession.h"

namespace {

e2e::XvfbSession& Session()
{
	return e2e::SharedSession();
}

// Bridges the display, which pushes messages in, and the test, which pulls them out in order.
// Every message is kept until the sink dies; taking one only moves the fTaken index on, under the
// same lock that Deliver holds.
class RecordingSink : public kit::EventSink {
public:
	void Deliver(BMessage* message) override
	{
		std::lock_guard<std::mutex> lock(fLock);
		// The vector's unique_ptr takes ownership of the raw pointer here, so whoever delivers a
		// message must not delete it afterwards.
		fMessages.emplace_back(message);
		fChanged.notify_all();
	}

	// Waits for a message after the ones already taken that matches; the
	// messages before it are taken too.
	bool Next(const std::function<bool(const BMessage&)>& matches, BMessage* found,
	          int milliseconds = 5000)
	{
		// A unique_lock, since the condition variable has to release it while waiting; otherwise
		// Deliver could not add the message being waited for.
		std::unique_lock<std::mutex> lock(fLock);
		// Fixed once, before the loop, so a stream of messages that don't match cannot stretch the
		// wait.
		auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
		while (true) {
			// The scan goes on from where the last one ended. With down, up and moved delivered, a
			// search for up returns index 1 and leaves fTaken at 2, so the next search begins at
			// moved.
			for (; fTaken < fMessages.size(); fTaken++) {
				// The matcher runs with fLock held, so it must not call back into this sink: the
				// mutex is not recursive.
				if (matches(*fMessages[fTaken])) {
					*found = *fMessages[fTaken++];
					return true;
				}
			}
			// On a timeout fTaken stands past each message looked at, so a failed wait uses up
			// what it skipped as well.
			if (fChanged.wait_until(lock, deadline) == std::cv_status::timeout)
				return false;
		}
	}

	// Tests must ask in the order the messages come: asking for B_MOUSE_UP first would use up the
	// B_MOUSE_DOWN before it.
	bool NextWhat(uint32 what, BMessage* found, int milliseconds = 5000)
	{
		return Next([what](const BMessage& m) { return m.what == what; }, found, milliseconds);
	}

private:
	std::mutex fLock;
	std::condition_variable fChanged;
	std::vector<std::unique_ptr<BMessage>> fMessages;
	// Index of the first message not yet looked at. It is guarded by fLock and never goes back.
	size_t fTaken = 0;
};

// The window covers screen columns 50 to 249 and rows 60 to 209. Tests add kLeft and kTop to turn
// a place in the window into one on the screen.
const int kLeft = 50, kTop = 60, kWidth = 200, kHeight = 150;

// Gives each test a shown and activated window titled "e2e window" with known pixels. The title
// matters, as tests acting as another client find the window by it.
class X11BackendTest : public testing::Test {
protected:
	void SetUp() override
	{
		// A fatal failure here keeps the test body from running, so the bodies can use fWindow
		// unchecked. TearDown still runs then, and resetting an empty pointer does nothing.
		ASSERT_TRUE(Session().Ok()) << Session().Problem();
		fSink = std::make_shared<RecordingSink>();
		kit::WindowSpec request;
		request.left = kLeft;
		request.top = kTop;
		request.width = kWidth;
		request.height = kHeight;
		request.title = "e2e window";
		fWindow = kit::Display().CreateWindow(request, fSink);
		fStore = std::make_shared<kit::Surface>(kWidth, kHeight);
		// Painted before the window gets the store, so the first exposure cannot show a half-drawn
		// picture.
		PaintStore();
		fWindow->SetBackingStore(fStore);
		fWindow->Show();
		BMessage activated;
		// Besides waiting until the window is active, this takes the first activation message. A
		// later wait for B_WINDOW_ACTIVATED on fSink therefore finds a new change, not this one.
		ASSERT_TRUE(fSink->NextWhat(B_WINDOW_ACTIVATED, &activated));
	}

	// The window goes while the fixture still holds the sink and the store it was given.
	void TearDown() override { fWindow.reset(); }

	// White with a red block at (10, 10)-(59, 39) and a blue pixel at (100, 100).
	void PaintStore()
	{
		// The display may read these pixels from its own thread, so direct writes to the store are
		// made under its mutex.
		std::lock_guard<std::mutex> lock(fStore->Mutex());
		uint8* data = fStore->Data();
		for (int y = 0; y < kHeight; y++) {
			// The stride counts bytes and may be larger than four times the width, so the row is
			// found in bytes before the cast to pixels.
			uint32* row = (uint32*)(data + (size_t)y * fStore->Stride());
			for (int x = 0; x < kWidth; x++) {
				bool red = x >= 10 && x <= 59 && y >= 10 && y <= 39;
				row[x] = red ? 0xff0000 : 0xffffff;
			}
			if (y == 100)
				row[100] = 0x0000ff;
		}
		// Cairo doesn't notice pixels written behind its back; it has to be told before it uses
		// the surface again.
		cairo_surface_mark_dirty(fStore->Cairo());
	}

	// Drawing reaches the screen some time after the call that asked for it, so this polls: up to
	// 50 shots with 100 ms between them, about five seconds or more. A failed screenshot counts as
	// a miss and is tried again.
	bool WaitForScreenPixel(int x, int y, unsigned int rgb)
	{
		for (int attempt = 0; attempt < 50; attempt++) {
			e2e::Screenshot shot;
			if (Session().TakeScreenshot(&shot) && shot.At(x, y) == rgb)
				return true;
			std::this_thread::sleep_for(std::chrono::milliseconds(100));
		}
		return false;
	}

	std::shared_ptr<RecordingSink> fSink;
	std::unique_ptr<kit::DisplayWindow> fWindow;
	std::shared_ptr<kit::Surface> fStore;
};

TEST_F(X11BackendTest, ExposureShowsTheBackingStore)
{
	// Waiting for one red pixel first means the single shot below is taken after the picture has
	// arrived.
	EXPECT_TRUE(WaitForScreenPixel(kLeft + 10, kTop + 10, 0xff0000));
	e2e::Screenshot shot;
	ASSERT_TRUE(Session().TakeScreenshot(&shot, "exposed.png"));
	// The block's edges are inclusive: 59 is red, 60 is not.
	EXPECT_EQ(0xff0000u, shot.At(kLeft + 59, kTop + 39));
	EXPECT_EQ(0xffffffu, shot.At(kLeft + 60, kTop + 39));
	EXPECT_EQ(0xffffffu, shot.At(kLeft + 59, kTop + 40));
	EXPECT_EQ(0x0000ffu, shot.At(kLeft + 100, kTop + 100));
}

TEST_F(X11BackendTest, BlitShowsNewDrawing)
{
	// The first exposure must be over before the store changes. Otherwise a late exposure could
	// bring the green pixels to the screen and the test would pass without Blit.
	ASSERT_TRUE(WaitForScreenPixel(kLeft + 10, kTop + 10, 0xff0000));
	{
		std::lock_guard<std::mutex> lock(fStore->Mutex());
		uint32* row = (uint32*)(fStore->Data() + (size_t)120 * fStore->Stride());
		for (int x = 150; x < 170; x++)
			row[x] = 0x00ff00;
		cairo_surface_mark_dirty(fStore->Cairo());
	}
	// Blit takes inclusive corners: 150 to 169 is exactly the 20 pixels drawn above, on row 120
	// alone.
	fWindow->Blit(150, 120, 169, 120);
	fWindow->Flush();
	EXPECT_TRUE(WaitForScreenPixel(kLeft + 160, kTop + 120, 0x00ff00));
}

TEST_F(X11BackendTest, PointerMovesAndClicks)
{
	ASSERT_TRUE(
	    Session().XDoTool({"mousemove", std::to_string(kLeft + 30), std::to_string(kTop + 40)}));
	BMessage moved;
	// Matches on the place as well as the kind, so that a move reported on the way there is passed
	// over.
	ASSERT_TRUE(fSink->Next(
	    [](const BMessage& m) {
		    BPoint where;
		    return m.what == B_MOUSE_MOVED && m.FindPoint("where", &where) == B_OK &&
		           where == BPoint(30, 40);
	    },
	    &moved));
	// The default of -1 differs from the expected 0, so a message without the field fails instead
	// of passing.
	EXPECT_EQ(0, moved.GetInt32("buttons", -1));

	ASSERT_TRUE(Session().XDoTool({"click", "1"}));
	BMessage down, up;
	ASSERT_TRUE(fSink->NextWhat(B_MOUSE_DOWN, &down));
	EXPECT_EQ(1, down.GetInt32("buttons", 0));
	EXPECT_EQ(1, down.GetInt32("clicks", 0));
	BPoint where;
	ASSERT_EQ(B_OK, down.FindPoint("where", &where));
	EXPECT_EQ(BPoint(30, 40), where);
	ASSERT_EQ(B_OK, down.FindPoint("screen_where", &where));
	// The same point with the window's origin added: (30, 40) becomes (80, 100).
	EXPECT_EQ(BPoint(kLeft + 30, kTop + 40), where);
	ASSERT_TRUE(fSink->NextWhat(B_MOUSE_UP, &up));
	EXPECT_EQ(0, up.GetInt32("buttons", -1));

	// A second click soon after at the same place is a double click.
	ASSERT_TRUE(Session().XDoTool({"click", "1"}));
	ASSERT_TRUE(fSink->NextWhat(B_MOUSE_DOWN, &down));
	EXPECT_EQ(2, down.GetInt32("clicks", 0));

	// X numbers the right button 3, but the message's button mask carries it as 2.
	ASSERT_TRUE(Session().XDoTool({"click", "3"}));
	ASSERT_TRUE(fSink->NextWhat(B_MOUSE_DOWN, &down));
	EXPECT_EQ(2, down.GetInt32("buttons", 0)) << "the right button is the secondary";

	// X has no wheel events of its own here: button 5 is one notch down, which must arrive as a
	// delta of +1.
	ASSERT_TRUE(Session().XDoTool({"click", "5"}));
	BMessage wheel;
	ASSERT_TRUE(fSink->NextWhat(B_MOUSE_WHEEL_CHANGED, &wheel));
	EXPECT_EQ(1.0f, wheel.GetFloat("be:wheel_delta_y", 0));

	// Screen point (5, 5) is outside the window, so the leave must come as a move marked as
	// exited.
	ASSERT_TRUE(Session().XDoTool({"mousemove", "5", "5"}));
	BMessage exited;
	ASSERT_TRUE(fSink->Next(
	    [](const BMessage& m) { return m.what == B_MOUSE_MOVED && m.GetBool("be:exited", false); },
	    &exited));

	float x, y;
	uint32 buttons;
	fWindow->GetPointer(&x, &y, &buttons);
	// The position stays relative to the window even outside it: 5 - 50 gives -45 and 5 - 60 gives
	// -55.
	EXPECT_EQ(5.0f - kLeft, x);
	EXPECT_EQ(5.0f - kTop, y);
	EXPECT_EQ(0u, buttons);
}

TEST_F(X11BackendTest, TypingGivesKeyMessages)
{
	ASSERT_TRUE(
	    Session().XDoTool({"mousemove", std::to_string(kLeft + 30), std::to_string(kTop + 40)}));
	ASSERT_TRUE(Session().XDoTool({"type", "--delay", "20", "aB"}));
	BMessage key;
	ASSERT_TRUE(fSink->NextWhat(B_KEY_DOWN, &key));
	EXPECT_STREQ("a", key.GetString("bytes", ""));
	EXPECT_EQ(0x3c, key.GetInt32("key", 0));
	EXPECT_EQ('a', key.GetInt32("raw_char", 0));
	EXPECT_EQ(0, key.GetInt32("modifiers", -1) & B_SHIFT_KEY);
	ASSERT_TRUE(fSink->NextWhat(B_KEY_UP, &key));
	// The next key-down has to be the B itself, so pressing Shift for it must not come as a
	// B_KEY_DOWN of its own.
	ASSERT_TRUE(fSink->NextWhat(B_KEY_DOWN, &key));
	EXPECT_STREQ("B", key.GetString("bytes", ""));
	EXPECT_EQ(B_SHIFT_KEY, key.GetInt32("modifiers", 0) & B_SHIFT_KEY);

	// The bytes depend on the modifiers, the key code on the key. With Control, b (0x62) becomes
	// the control character 0x02; with Alt, the letter stays plain and B_COMMAND_KEY is set.
	struct {
		const char* name;
		const char* bytes;
		int32 key;
		uint32 modifiers;
	} keys[] = {
	    {"Escape", "\x1b", 1, 0},
	    {"F3", "\x10", 4, 0},
	    {"Left", "\x1c", 0x61, 0},
	    {"Home", "\x01", 0x20, 0},
	    {"ctrl+b", "\x02", 0x50, B_CONTROL_KEY},
	    {"alt+c", "c", 0x4e, B_COMMAND_KEY},
	    {"KP_Multiply", "*", 36, 0},
	};
	for (const auto& k : keys) {
		ASSERT_TRUE(Session().XDoTool({"key", k.name}));
		ASSERT_TRUE(fSink->NextWhat(B_KEY_DOWN, &key)) << k.name;
		EXPECT_STREQ(k.bytes, key.GetString("bytes", "")) << k.name;
		EXPECT_EQ(k.key, key.GetInt32("key", 0)) << k.name;
		// The mask leaves lock keys and the separate left and right modifier bits out of the
		// comparison.
		EXPECT_EQ(k.modifiers, (uint32)key.GetInt32("modifiers", 0) &
		                           (B_CONTROL_KEY | B_COMMAND_KEY | B_SHIFT_KEY))
		    << k.name;
	}
}

using e2e::OtherClient;

TEST_F(X11BackendTest, ClipboardGoesToOtherClients)
{
	// Ends in a two-byte and a three-byte UTF-8 character, so a conversion to Latin-1 on the way
	// would show.
	const std::string text = "copied from Vorn \xc3\xa4\xe2\x82\xac";
	kit::Display().SetClipboard({{"text/plain", text}});
	EXPECT_FALSE(kit::Display().ClipboardOwnedElsewhere());
	OtherClient other;
	ASSERT_NE(nullptr, other.XDisplay());
	std::string read;
	ASSERT_TRUE(other.ReadClipboard(&read));
	EXPECT_EQ(text, read);
}

TEST_F(X11BackendTest, BigCopiesGoOutInChunks)
{
	// More than one request can carry: the server's request limit is 16 MB.
	std::string text;
	// 20 << 20 is 20,971,520 bytes, safely above the limit.
	text.reserve(20 << 20);
	for (int line = 0; text.size() < (20u << 20); line++)
		text += "copied line " + std::to_string(line) + " of a very big file\n";
	kit::Display().SetClipboard({{"text/plain", text}});
	OtherClient other;
	ASSERT_NE(nullptr, other.XDisplay());
	std::string read;
	ASSERT_TRUE(other.ReadClipboard(&read));
	EXPECT_EQ(text.size(), read.size());
	// Compared as a bool, because EXPECT_EQ would print both texts, some 40 MB, on a failure.
	EXPECT_TRUE(text == read);
}

TEST_F(X11BackendTest, ClipboardComesFromOtherClients)
{
	// Owning the clipboard first makes the loss of it part of the test: a stale answer would be
	// "ours".
	kit::Display().SetClipboard({{"text/plain", "ours"}});
	OtherClient other;
	ASSERT_NE(nullptr, other.XDisplay());
	const std::string text = "pasted from elsewhere\nsecond line";
	other.ServeClipboard(text);
	bool elsewhere = false;
	// The display learns from an X event that it lost the selection, so the change takes a moment.
	// This waits up to 100 times 20 ms, two seconds, and the paste is only asked for afterwards.
	for (int i = 0; i < 100 && !elsewhere; i++) {
		elsewhere = kit::Display().ClipboardOwnedElsewhere();
		std::this_thread::sleep_for(std::chrono::milliseconds(20));
	}
	ASSERT_TRUE(elsewhere);
	std::string read;
	ASSERT_TRUE(kit::Display().GetClipboard("text/plain", &read));
	EXPECT_EQ(text, read);
}

TEST_F(X11BackendTest, BigPastesComeInChunks)
{
	OtherClient other;
	ASSERT_NE(nullptr, other.XDisplay());
	std::string text;
	for (int line = 0; text.size() < 300000; line++)
		text += "line " + std::to_string(line) + " of a big paste\n";
	// The text is a little over 300000 bytes, more than four times the 65536 passed here, so a
	// paste that stopped after a first piece of that size would come out short.
	other.ServeClipboard(text, 65536);
	bool elsewhere = false;
	for (int i = 0; i < 100 && !elsewhere; i++) {
		elsewhere = kit::Display().ClipboardOwnedElsewhere();
		std::this_thread::sleep_for(std::chrono::milliseconds(20));
	}
	ASSERT_TRUE(elsewhere);
	std::string read;
	ASSERT_TRUE(kit::Display().GetClipboard("text/plain", &read));
	EXPECT_EQ(text.size(), read.size());
	EXPECT_TRUE(text == read);
}

TEST_F(X11BackendTest, CloseBoxAsksToQuit)
{
	OtherClient other;
	ASSERT_NE(nullptr, other.XDisplay());
	Window target = other.FindWindow("e2e window");
	ASSERT_NE(0u, target);
	other.Close(target);
	BMessage quit;
	EXPECT_TRUE(fSink->NextWhat(B_QUIT_REQUESTED, &quit));
}

TEST_F(X11BackendTest, DroppedFilesArriveAsRefs)
{
	std::string first = Session().Folder() + "/dropped file.cpp";
	std::string second = Session().Folder() + "/other.h";
	for (const std::string& path : {first, second}) {
		FILE* file = fopen(path.c_str(), "w");
		ASSERT_NE(nullptr, file);
		fclose(file);
	}
	// Four lines of a URI list: a comment, a file URI with an escaped space, one in the short
	// "file:/path" form, and a web address. Only the two files may become refs, in this order.
	std::string uris = "# from a file manager\r\nfile://" + Session().Folder() +
	                   "/dropped%20file.cpp\r\nfile:" + second +
	                   "\r\nhttp://example.invalid/not-a-file\r\n";
	OtherClient other;
	ASSERT_NE(nullptr, other.XDisplay());
	Window target = other.FindWindow("e2e window");
	ASSERT_NE(0u, target);
	EXPECT_TRUE(other.DropUris(target, uris, kLeft + 20, kTop + 30));
	BMessage drop;
	ASSERT_TRUE(fSink->NextWhat(B_SIMPLE_DATA, &drop));
	entry_ref ref;
	ASSERT_EQ(B_OK, drop.FindRef("refs", 0, &ref));
	BPath path(&ref);
	EXPECT_STREQ(first.c_str(), path.Path());
	ASSERT_EQ(B_OK, drop.FindRef("refs", 1, &ref));
	path.SetTo(&ref);
	EXPECT_STREQ(second.c_str(), path.Path());
	// A third ref would mean that the comment or the web address had been taken for a file.
	EXPECT_NE(B_OK, drop.FindRef("refs", 2, &ref));
	// The drop point is in screen coordinates, (70, 90), not relative to the window.
	EXPECT_EQ(BPoint(kLeft + 20, kTop + 30), drop.GetPoint("_drop_point_", BPoint()));
}

} // namespace

namespace {

TEST_F(X11BackendTest, DeadKeysComposeThroughTheInputMethod)
{
	ASSERT_TRUE(
	    Session().XDoTool({"mousemove", std::to_string(kLeft + 30), std::to_string(kTop + 40)}));
	ASSERT_TRUE(Session().XDoTool({"key", "--delay", "30", "dead_acute", "e"}));
	BMessage key;
	// The first key-down must already carry the composed character, so the dead key may not
	// deliver one by itself.
	ASSERT_TRUE(fSink->NextWhat(B_KEY_DOWN, &key));
	EXPECT_STREQ("\xc3\xa9", key.GetString("bytes", ""));
}

} // namespace

namespace {

// Properties of a window as another client (the window manager) reads them.
class PropertyReader : public e2e::OtherClient {
public:
	// Copies the property's raw bytes into data and returns false, leaving data and type alone, if
	// the request fails or the window has no such property.
	bool Read(Window window, const char* name, std::string* data, Atom* type = nullptr)
	{
		Atom actual;
		int format;
		unsigned long count, remaining;
		unsigned char* bytes = nullptr;
		// The length is counted in 32-bit units, so 1 << 16 asks for at most 256 KB. An actual
		// type of None is how Xlib says the property doesn't exist.
		if (XGetWindowProperty(XDisplay(), window, XInternAtom(XDisplay(), name, False), 0, 1 << 16,
		                       False, AnyPropertyType, &actual, &format, &count, &remaining,
		                       &bytes) != Success ||
		    actual == None)
			return false;
		// Xlib hands out format 32 items as C longs, which take 8 bytes each on 64-bit Linux.
		// Counting 4 would cut such a property in half.
		size_t item = format == 32 ? sizeof(long) : (size_t)format / 8;
		data->assign((const char*)bytes, count * item);
		XFree(bytes);
		if (type != nullptr)
			*type = actual;
		return true;
	}

	// For format 32 properties only. A missing property gives an empty vector, which the callers'
	// size checks catch before they index it.
	std::vector<long> Longs(Window window, const char* name)
	{
		std::string data;
		std::vector<long> values;
		if (Read(window, name, &data)) {
			values.resize(data.size() / sizeof(long));
			memcpy(values.data(), data.data(), values.size() * sizeof(long));
		}
		return values;
	}
};

// A round trip on the display's connection: the server has done everything
// asked before it, so another client sees it.
void Sync(kit::DisplayWindow* window)
{
	float x, y;
	uint32 buttons;
	window->GetPointer(&x, &y, &buttons);
}

// Makes a 120 x 80 window that overlaps nothing of the fixture's. It is returned not yet shown,
// but already on the server, so another client can look it up by title at once.
std::unique_ptr<kit::DisplayWindow> MakeWindow(const char* title, uint32 look, uint32 feel,
                                               uint32 flags, std::shared_ptr<kit::EventSink> sink)
{
	kit::WindowSpec request;
	request.left = 400;
	request.top = 300;
	request.width = 120;
	request.height = 80;
	request.title = title;
	request.look = look;
	request.feel = feel;
	request.flags = flags;
	std::unique_ptr<kit::DisplayWindow> window = kit::Display().CreateWindow(request, sink);
	Sync(window.get());
	return window;
}

TEST_F(X11BackendTest, WindowManagerHints)
{
	PropertyReader wm;
	ASSERT_NE(nullptr, wm.XDisplay());
	auto sink = std::make_shared<RecordingSink>();

	const char* title = "Fixed \xc3\xa4 window";
	auto fixed =
	    MakeWindow(title, B_TITLED_WINDOW_LOOK, B_NORMAL_WINDOW_FEEL, B_NOT_RESIZABLE, sink);
	Window fixedWindow = wm.FindWindow(title);
	ASSERT_NE(0u, fixedWindow);
	std::string name;
	Atom type;
	ASSERT_TRUE(wm.Read(fixedWindow, "_NET_WM_NAME", &name, &type));
	EXPECT_EQ(title, name);
	EXPECT_EQ(XInternAtom(wm.XDisplay(), "UTF8_STRING", False), type);
	XSizeHints hints;
	long supplied;
	ASSERT_TRUE(XGetWMNormalHints(wm.XDisplay(), fixedWindow, &hints, &supplied));
	// A window that can't be resized is expressed as equal minimum and maximum sizes, here its own
	// 120 x 80.
	EXPECT_EQ(120, hints.min_width);
	EXPECT_EQ(120, hints.max_width);
	EXPECT_EQ(80, hints.min_height);
	EXPECT_EQ(80, hints.max_height);

	auto limited = MakeWindow("Limited", B_TITLED_WINDOW_LOOK, B_NORMAL_WINDOW_FEEL, 0, sink);
	// The order is minimum and maximum width, then minimum and maximum height.
	limited->SetSizeLimits(100, 500, 60, 400);
	// The hints are read over another connection, which could otherwise still see the old ones.
	Sync(limited.get());
	Window limitedWindow = wm.FindWindow("Limited");
	ASSERT_TRUE(XGetWMNormalHints(wm.XDisplay(), limitedWindow, &hints, &supplied));
	EXPECT_EQ(100, hints.min_width);
	EXPECT_EQ(500, hints.max_width);
	EXPECT_EQ(60, hints.min_height);
	EXPECT_EQ(400, hints.max_height);

	// Menus are placed by the program itself.
	auto menu = MakeWindow("menu", B_NO_BORDER_WINDOW_LOOK, B_FLOATING_ALL_WINDOW_FEEL, 0, sink);
	XWindowAttributes attributes;
	ASSERT_TRUE(XGetWindowAttributes(wm.XDisplay(), wm.FindWindow("menu"), &attributes));
	// With override_redirect set, a window manager neither places nor decorates the window.
	EXPECT_TRUE(attributes.override_redirect);
	ASSERT_TRUE(XGetWindowAttributes(wm.XDisplay(), fixedWindow, &attributes));
	EXPECT_FALSE(attributes.override_redirect);

	// A borderless window asks for no decorations.
	auto about = MakeWindow("About", B_NO_BORDER_WINDOW_LOOK, B_MODAL_APP_WINDOW_FEEL, 0, sink);
	std::vector<long> motif = wm.Longs(wm.FindWindow("About"), "_MOTIF_WM_HINTS");
	ASSERT_EQ(5u, motif.size());
	// The five items are flags, functions, decorations, input mode and status; zero at index 2
	// means no decorations.
	EXPECT_EQ(0, motif[2]);

	// A modal window stays with the active window.
	about->Show();
	Sync(about.get());
	Window aboutWindow = wm.FindWindow("About");
	Window transientFor = 0;
	ASSERT_TRUE(XGetTransientForHint(wm.XDisplay(), aboutWindow, &transientFor));
	// The windows made above were never shown, so the fixture's window is still the active one.
	EXPECT_EQ(wm.FindWindow("e2e window"), transientFor);
	std::vector<long> states = wm.Longs(aboutWindow, "_NET_WM_STATE");
	ASSERT_EQ(1u, states.size());
	EXPECT_EQ((long)XInternAtom(wm.XDisplay(), "_NET_WM_STATE_MODAL", False), states[0]);
	std::vector<long> types = wm.Longs(aboutWindow, "_NET_WM_WINDOW_TYPE");
	ASSERT_EQ(1u, types.size());
	EXPECT_EQ((long)XInternAtom(wm.XDisplay(), "_NET_WM_WINDOW_TYPE_DIALOG", False), types[0]);
}

TEST_F(X11BackendTest, IconifiedByTheWindowManager)
{
	PropertyReader wm;
	ASSERT_NE(nullptr, wm.XDisplay());
	Window window = wm.FindWindow("e2e window");
	ASSERT_NE(0u, window);
	// WM_STATE is normally written by the window manager. The test takes that part and writes it
	// from its own connection.
	Atom wmState = XInternAtom(wm.XDisplay(), "WM_STATE", False);
	// Longs, because Xlib reads format 32 data as such; the second item is the icon window, here
	// none.
	long iconic[2] = {IconicState, 0};
	XChangeProperty(wm.XDisplay(), window, wmState, wmState, 32, PropModeReplace,
	                (const unsigned char*)iconic, 2);
	// Xlib buffers requests, and nothing below would send this one before the wait on the sink.
	XFlush(wm.XDisplay());
	BMessage message;
	ASSERT_TRUE(fSink->NextWhat(B_MINIMIZE, &message));
	EXPECT_TRUE(message.GetBool("minimize", false));
	long normal[2] = {NormalState, 0};
	XChangeProperty(wm.XDisplay(), window, wmState, wmState, 32, PropModeReplace,
	                (const unsigned char*)normal, 2);
	XFlush(wm.XDisplay());
	ASSERT_TRUE(fSink->NextWhat(B_MINIMIZE, &message));
	EXPECT_FALSE(message.GetBool("minimize", true));
}

TEST_F(X11BackendTest, MovesAndResizesAreReported)
{
	fWindow->ResizeTo(260, 180);
	BMessage resized;
	ASSERT_TRUE(fSink->NextWhat(B_WINDOW_RESIZED, &resized));
	// The message follows the Be convention in which a width is right minus left, so 260 pixels
	// are reported as 259.
	EXPECT_EQ(259.0f, resized.GetFloat("width", 0));
	EXPECT_EQ(179.0f, resized.GetFloat("height", 0));
	fWindow->MoveTo(70, 90);
	BMessage moved;
	ASSERT_TRUE(fSink->NextWhat(B_WINDOW_MOVED, &moved));
	EXPECT_EQ(BPoint(70, 90), moved.GetPoint("where", BPoint()));
}

} // namespace

namespace {

TEST_F(X11BackendTest, ClickingAWindowGivesItTheKeyboard)
{
	auto otherSink = std::make_shared<RecordingSink>();
	auto other =
	    MakeWindow("second window", B_TITLED_WINDOW_LOOK, B_NORMAL_WINDOW_FEEL, 0, otherSink);
	other->Show();
	BMessage message;
	ASSERT_TRUE(otherSink->NextWhat(B_WINDOW_ACTIVATED, &message));
	EXPECT_TRUE(message.GetBool("active", false));
	// SetUp took this window's first activation, so the next one is the loss of it to the second
	// window.
	ASSERT_TRUE(fSink->NextWhat(B_WINDOW_ACTIVATED, &message));
	EXPECT_FALSE(message.GetBool("active", true));

	ASSERT_TRUE(
	    Session().XDoTool({"mousemove", std::to_string(kLeft + 30), std::to_string(kTop + 40)}));
	ASSERT_TRUE(Session().XDoTool({"click", "1"}));
	// Waits for the activation before typing; a key sent sooner could still go to the second
	// window.
	ASSERT_TRUE(fSink->NextWhat(B_WINDOW_ACTIVATED, &message));
	EXPECT_TRUE(message.GetBool("active", false));
	ASSERT_TRUE(Session().XDoTool({"key", "x"}));
	ASSERT_TRUE(fSink->NextWhat(B_KEY_DOWN, &message));
	EXPECT_STREQ("x", message.GetString("bytes", ""));
}

} // namespace

namespace {

// Windows made, drawn, exposed and destroyed from several threads at once,
// while the display thread blits exposures: nothing may deadlock.
TEST_F(X11BackendTest, WindowsComeAndGoFromManyThreads)
{
	std::atomic<int> shown{0};
	// Runs on three threads at once. Each round makes its own sink, window and stores, so what the
	// threads share is the display itself and the counter.
	auto work = [&](int index) {
		for (int round = 0; round < 15; round++) {
			auto sink = std::make_shared<RecordingSink>();
			std::string title = "busy " + std::to_string(index);
			auto window =
			    MakeWindow(title.c_str(), B_TITLED_WINDOW_LOOK,
			               index == 0 ? B_MODAL_APP_WINDOW_FEEL : B_NORMAL_WINDOW_FEEL, 0, sink);
			auto store = std::make_shared<kit::Surface>(120, 80);
			window->SetBackingStore(store);
			window->Show();
			kit::CursorShape cursor;
			cursor.kind = round % 2 ? kit::CursorShape::kIBeam : kit::CursorShape::kDefault;
			window->SetCursor(cursor);
			kit::Display().SetCursor(cursor);
			for (int i = 0; i < 5; i++) {
				window->Blit(0, 0, 119, 79);
				window->MoveTo(400 + i * 3, 300 + index * 10);
			}
			// The widths run from 130 to 144, never the original 120, so each round has a real
			// resize to report.
			window->ResizeTo(130 + round, 90);
			window->SetBackingStore(std::make_shared<kit::Surface>(130 + round, 90));
			// Asks for more than the new store holds, at most 144 x 90, so the blit has to be cut
			// to size.
			window->Blit(0, 0, 200, 200);
			BMessage message;
			if (sink->NextWhat(B_WINDOW_RESIZED, &message, 5000))
				shown++;
			window->Hide();
		}
	};
	std::vector<std::thread> threads;
	for (int i = 0; i < 3; i++)
		threads.emplace_back(work, i);
	for (std::thread& thread : threads)
		thread.join();
	// Three threads with 15 rounds each: a single resize message that never arrives makes the
	// count fall short.
	EXPECT_EQ(45, shown.load());
	// The display still answers.
	ASSERT_TRUE(
	    Session().XDoTool({"mousemove", std::to_string(kLeft + 5), std::to_string(kTop + 5)}));
	BMessage moved;
	EXPECT_TRUE(fSink->NextWhat(B_MOUSE_MOVED, &moved));
}

} // namespace

namespace {

// The server repeats a held key after its repeat delay (well under the two
// seconds held here); repeats come as key-downs marked as such.
TEST_F(X11BackendTest, HeldKeysRepeat)
{
	ASSERT_TRUE(
	    Session().XDoTool({"mousemove", std::to_string(kLeft + 30), std::to_string(kTop + 40)}));
	// One xdotool call does press, pause and release, so the key is held for the whole two
	// seconds.
	ASSERT_TRUE(Session().XDoTool({"keydown", "a", "sleep", "2", "keyup", "a"}));
	BMessage first, repeated, up;
	ASSERT_TRUE(fSink->NextWhat(B_KEY_DOWN, &first));
	EXPECT_EQ(0, first.GetInt32("be:key_repeat", 0));
	// There was only one press, so a second key-down can only be a repeat.
	ASSERT_TRUE(fSink->NextWhat(B_KEY_DOWN, &repeated));
	EXPECT_EQ(1, repeated.GetInt32("be:key_repeat", 0));
	EXPECT_STREQ("a", repeated.GetString("bytes", ""));
	// Skips the remaining repeats up to a release.
	ASSERT_TRUE(fSink->NextWhat(B_KEY_UP, &up));
}

} // namespace
