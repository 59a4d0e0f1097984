// A shown window with a view that records the messages controls send it, and
// helpers that click and type as the display would.
#ifndef TESTS_CONTROLS_FIXTURE_H
#define TESTS_CONTROLS_FIXTURE_H

#include <Message.h>
#include <OS.h>
#include <View.h>
#include <Window.h>

#include "WindowFixture.h"

#include "platform/display/headless/HeadlessBackend.h"
#include "platform/display/headless/TestSupport.h"

#include <memory>
#include <vector>

// Keeps a copy of every message it is sent.
class MessageRecorder : public BView {
public:
	MessageRecorder() : BView(BRect(0, 0, 0, 0), "recorder", B_FOLLOW_NONE, 0) {}

	void MessageReceived(BMessage* message) override { messages.push_back(*message); }

	std::vector<BMessage> messages;
};

class ControlsFixture : public WindowFixture {
protected:
	void SetUp() override
	{
		WindowFixture::SetUp();
		window->ResizeTo(399, 299);
		recorder = new MessageRecorder;
		window->AddChild(recorder);
	}

	// Adds a view before the window is shown.
	template <typename View>
	View* Add(View* view)
	{
		window->AddChild(view);
		return view;
	}

	// Waits for the input and then for the messages its handling posted.
	void Settle()
	{
		ASSERT_TRUE(kit::test::Sync(window));
		ASSERT_TRUE(kit::test::Sync(window));
	}

	// A mouse event with modifier keys, as the display sends it.
	void Mouse(uint32 what, BPoint where, uint32 buttons, int32 clicks, int32 modifiers)
	{
		BMessage* message = new BMessage(what);
		message->AddInt64("when", system_time());
		message->AddPoint("where", where);
		message->AddPoint("screen_where", where + window->Frame().LeftTop());
		message->AddInt32("buttons", (int32)buttons);
		message->AddInt32("modifiers", modifiers);
		if (what == B_MOUSE_DOWN)
			message->AddInt32("clicks", clicks);
		kit::test::NativeOf(window)->SetPointer(where.x, where.y, buttons);
		kit::test::NativeOf(window)->Inject(message);
	}

	// A click at a point in window coordinates.
	void Click(BPoint where, int32 clicks = 1, int32 modifiers = 0)
	{
		Mouse(B_MOUSE_DOWN, where, B_PRIMARY_MOUSE_BUTTON, clicks, modifiers);
		Mouse(B_MOUSE_UP, where, 0, 0, modifiers);
		Settle();
	}

	// A click in the middle of a view.
	void ClickOn(BView* view, int32 clicks = 1, int32 modifiers = 0)
	{
		BRect frame;
		Locked([&] { frame = view->ConvertToScreen(view->Bounds()); });
		BPoint where((frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2);
		Click(where - window->Frame().LeftTop(), clicks, modifiers);
	}

	void Key(const char* bytes, int32 modifiers = 0, int32 key = 0)
	{
		kit::test::SendKeyDown(window, bytes, key, modifiers);
		kit::test::SendKeyUp(window, bytes, key, modifiers);
		Settle();
	}

	void Type(const char* text)
	{
		for (const char* p = text; *p != '\0'; p++) {
			char bytes[2] = {*p, '\0'};
			kit::test::SendKeyDown(window, bytes, 0, 0);
		}
		Settle();
	}

	// The messages recorded so far with a given code.
	std::vector<BMessage> Received(uint32 what)
	{
		std::vector<BMessage> found;
		Locked([&] {
			for (const BMessage& message : recorder->messages) {
				if (message.what == what)
					found.push_back(message);
			}
		});
		return found;
	}

	MessageRecorder* recorder = nullptr;
};

#endif
