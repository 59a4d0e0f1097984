// An application object off screen with its own settings folder, the
// messages it would handle pumped by the test, and documents with files.
#ifndef VORN_TESTS_APP_APP_FIXTURE_H
#define VORN_TESTS_APP_APP_FIXTURE_H

#include "app/VornApplication.h"
#include "app/VornWindow.h"
#include "core/Buff.h"
#include "core/BuffCodes.h"
#include "core/DocAlerts.h"
#include "tests/editor/support/EditorDocs.h"
#include "tests/syntax/TokenLists.h"

#include "platform/display/headless/TestSupport.h"
#include "platform/interface/AlertTesting.h"

#include <Entry.h>
#include <Message.h>
#include <MessageQueue.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

class AppTest : public ::testing::Test {
protected:
	void SetUp() override
	{
		kit::test::UseHeadless();
		// This program carries no resources: the hint tables come from the
		// keyword lists of the source tree, before any lookup loads them.
		ASSERT_TRUE(token_lists::Load());
		char pattern[] = "/tmp/vorn-app-testXXXXXX";
		ASSERT_NE(mkdtemp(pattern), nullptr);
		home = pattern;
		setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
		std::filesystem::create_directories(home + "/config");
		DocAlerts::ClearEvents();
		kit::ClearRecordedAlerts();
		kit::SetAlertResponder([this](const kit::AlertRecord& alert) {
			return kit::AlertAnswer::Button(alert.title == "Quitting Alert" ? quitAnswer : 0);
		});
		app = new VornApplication;
	}

	void TearDown() override
	{
		quitAnswer = 0;
		app->QuitRequested();
		delete app;
		kit::SetAlertResponder(nullptr);
		std::filesystem::remove_all(home);
	}

	static void Write(const std::string& path, const std::string& text)
	{
		std::filesystem::create_directories(std::filesystem::path(path).parent_path());
		std::ofstream(path, std::ios::binary) << text;
	}

	static std::string Read(const std::string& path)
	{
		std::ifstream in(path, std::ios::binary);
		return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
	}

	static bool WaitUntil(const std::function<bool()>& condition, int milliseconds = 5000)
	{
		auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
		while (std::chrono::steady_clock::now() < end) {
			if (condition())
				return true;
			std::this_thread::sleep_for(std::chrono::milliseconds(5));
		}
		return condition();
	}

	static entry_ref Ref(const std::string& path)
	{
		entry_ref ref;
		BEntry(path.c_str()).GetRef(&ref);
		return ref;
	}

	// Handles what was posted to the application, as its looper would.
	void Pump()
	{
		BMessageQueue* queue = app->MessageQueue();
		for (;;) {
			queue->Lock();
			BMessage* message = queue->NextMessage();
			queue->Unlock();
			if (message == nullptr)
				return;
			if (message->what == B_REFS_RECEIVED)
				app->RefsReceived(message);
			else if (message->what == B_QUIT_REQUESTED)
				quitRequests++;
			else
				app->MessageReceived(message);
			delete message;
		}
	}

	// Lets a window and then the application handle what is waiting.
	void Settle(VornWindow* window)
	{
		EXPECT_TRUE(kit::test::Sync(window));
		Pump();
	}

	std::string Text(Buff* doc) { return editortest::Text(doc); }

	// How many messages of the code wait in the window's queue.
	static int Waiting(BWindow* window, uint32 code)
	{
		BMessageQueue* queue = window->MessageQueue();
		queue->Lock();
		int waiting = 0;
		while (queue->FindMessage(code, waiting) != nullptr)
			waiting++;
		queue->Unlock();
		return waiting;
	}

	// Types text into the document shown by the window, as its editor view
	// would, and waits until the document took it.
	void Type(VornWindow* window, Buff* doc, const std::string& text)
	{
		std::string before = Text(doc);
		BMessage type(TYPE_TEXT_MSG);
		type.AddString("Text", text.c_str());
		type.AddPointer("JWin", window);
		doc->PostMessage(&type);
		EXPECT_TRUE(WaitUntil([&] { return Text(doc).size() == before.size() + text.size(); }));
	}

	bool Modified(Buff* doc)
	{
		doc->Lock();
		bool modified = doc->modified != 0;
		doc->Unlock();
		return modified;
	}

	Buff* Shown(VornWindow* window)
	{
		window->Lock();
		Buff* doc = window->currentDoc;
		window->Unlock();
		return doc;
	}

	std::vector<std::string> AlertTexts()
	{
		std::vector<std::string> texts;
		for (const DocAlerts::Event& event : DocAlerts::Events()) {
			if (event.kind == DocAlerts::Event::ALERT)
				texts.push_back(event.text);
		}
		return texts;
	}

	VornApplication* app = nullptr;
	std::string home;
	int32 quitAnswer = 0;
	int quitRequests = 0;
};

#endif
