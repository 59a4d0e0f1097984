// A shown off-screen designer window and the helpers its tests share.
#ifndef TESTS_DESIGNER_FIXTURE_H
#define TESTS_DESIGNER_FIXTURE_H

#include <Application.h>
#include <ListView.h>
#include <Message.h>
#include <Messenger.h>
#include <OS.h>
#include <StringItem.h>
#include <TextControl.h>

#include "designer/designview.h"
#include "designer/placeholder.h"
#include "designer/vdesignview.h"
#include "designer/visualwindow.h"
#include "designer/vitemsview.h"
#include "designer/vpropsview.h"
#include "platform/display/headless/TestSupport.h"
#include "platform/interface/AlertTesting.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

class DesignerFixture : public ::testing::Test {
protected:
	static void SetUpTestSuite() { kit::test::UseHeadless(); }

	void SetUp() override
	{
		kit::ClearRecordedAlerts();
		app = new BApplication("application/x-vnd.Vorn4-designer-test");
		window = new visualwindow(BPoint(50, 50));
		window->Show();
		ASSERT_TRUE(Settle());
	}

	void TearDown() override
	{
		window->Lock();
		window->Quit();
		delete app;
		kit::SetAlertResponder(nullptr);
		kit::ClearRecordedAlerts();
	}

	// Waits for the window to handle what is queued and what that posts in
	// turn (a placed element rebuilds the list, which selects a row).
	bool Settle()
	{
		for (int i = 0; i < 4; i++) {
			if (!kit::test::Sync(window))
				return false;
		}
		return true;
	}

	static bool WaitFor(const std::function<bool()>& condition)
	{
		for (int i = 0; i < 500 && !condition(); i++)
			snooze(10000);
		return condition();
	}

	void Locked(const std::function<void()>& code)
	{
		ASSERT_TRUE(window->Lock());
		code();
		window->Unlock();
	}

	void Post(uint32 what)
	{
		window->PostMessage(what);
		ASSERT_TRUE(Settle());
	}

	designview* Canvas() { return window->vwDesign->vwDes; }

	// A canvas point in window coordinates.
	BPoint OnCanvas(BPoint where)
	{
		BPoint point;
		Locked([&] { point = window->ConvertFromScreen(Canvas()->ConvertToScreen(where)); });
		return point;
	}

	// Clicks the bare canvas, as the user places an element.
	void ClickCanvas(BPoint where)
	{
		BPoint at = OnCanvas(where);
		kit::test::SendMouseDown(window, at);
		kit::test::SendMouseUp(window, at);
		ASSERT_TRUE(Settle());
	}

	// Places an element of a kind at a canvas point through the canvas.
	void Place(const char* kind, BPoint where)
	{
		Locked([&] { Canvas()->AddElement(where, kind); });
		ASSERT_TRUE(Settle());
	}

	std::vector<std::string> ListNames()
	{
		std::vector<std::string> names;
		Locked([&] {
			BListView* list = window->vwItems->lstItems;
			for (int32 i = 0; i < list->CountItems(); i++)
				names.push_back(((BStringItem*)list->ItemAt(i))->Text());
		});
		return names;
	}

	placeholder* Holder(const char* name)
	{
		placeholder* holder = nullptr;
		Locked([&] { holder = Canvas()->FindNamed(name); });
		return holder;
	}

	BRect BoundsOf(const char* name)
	{
		BRect bounds;
		Locked([&] {
			placeholder* holder = Canvas()->FindNamed(name);
			if (holder != nullptr)
				bounds = holder->ElementBounds();
		});
		return bounds;
	}

	// Selects the list row with the given name, as a click on it would.
	void SelectRow(const char* name)
	{
		Locked([&] {
			BListView* list = window->vwItems->lstItems;
			for (int32 i = 0; i < list->CountItems(); i++) {
				if (std::string(((BStringItem*)list->ItemAt(i))->Text()) == name)
					list->Select(i);
			}
		});
		ASSERT_TRUE(Settle());
	}

	// Types text into a field and confirms it with Enter, through the
	// field's own invoke.
	void Confirm(BTextControl* field, const char* text)
	{
		Locked([&] {
			field->SetText(text);
			field->Invoke();
		});
		ASSERT_TRUE(Settle());
	}

	// Gives a field the focus and types text over its content, unconfirmed.
	void Type(BTextControl* field, const char* text)
	{
		Locked([&] { field->MakeFocus(true); });
		for (const char* c = text; *c != '\0'; c++)
			kit::test::SendKeyDown(window, std::string(1, *c).c_str());
		ASSERT_TRUE(Settle());
	}

	std::string Code()
	{
		std::string code;
		Locked([&] {
			BString text = window->GetHeaders();
			text << window->GetConstructors();
			code = text.String();
		});
		return code;
	}

	BApplication* app = nullptr;
	visualwindow* window = nullptr;
};

#endif
