// A scratch home for the project tool windows: a temporary folder that is
// HOME and holds the settings and trash folders, the off-screen display, and
// helpers to read and drive the windows from the test thread.
#ifndef TESTS_PROJECT_PROJECT_FIXTURE_H
#define TESTS_PROJECT_PROJECT_FIXTURE_H

#include "platform/display/headless/TestSupport.h"
#include "platform/interface/AlertTesting.h"

#include <Entry.h>
#include <Messenger.h>
#include <OS.h>
#include <TextControl.h>
#include <TextView.h>
#include <Window.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdlib.h>
#include <string>
#include <vector>

// SetUp points three environment variables at a fresh folder and TearDown puts them back. A
// derived class with a SetUp of its own has to call this one first, since root is empty until
// then.
class ProjectFixture : public ::testing::Test {
protected:
	static void SetUpTestSuite() { kit::test::UseHeadless(); }

	void SetUp() override
	{
		char folder[] = "/tmp/vorn-projectXXXXXX";
		ASSERT_NE(mkdtemp(folder), nullptr);
		root = folder;
		const char* names[] = {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"};
		for (const char* name : names) {
			// An unset variable and an empty one are kept apart by present, so that TearDown can
			// unset the former instead of leaving it empty.
			const char* value = getenv(name);
			saved.push_back({name, value != nullptr ? value : "", value != nullptr});
		}
		setenv("HOME", root.c_str(), 1);
		setenv("XDG_CONFIG_HOME", (root + "/.config").c_str(), 1);
		setenv("XDG_DATA_HOME", (root + "/.local/share").c_str(), 1);
		kit::ClearRecordedAlerts();
	}

	void TearDown() override
	{
		// The responder and the recorded alerts are not part of the fixture object and would
		// otherwise reach the next test.
		kit::SetAlertResponder(nullptr);
		kit::ClearRecordedAlerts();
		for (const Saved& s : saved) {
			if (s.present)
				setenv(s.name, s.value.c_str(), 1);
			else
				unsetenv(s.name);
		}
		std::filesystem::remove_all(root);
	}

	static void WriteFile(const std::string& path, const std::string& text)
	{
		std::filesystem::create_directories(std::filesystem::path(path).parent_path());
		std::ofstream(path, std::ios::binary) << text;
	}

	static std::string ReadFile(const std::string& path)
	{
		std::ifstream in(path, std::ios::binary);
		std::stringstream text;
		text << in.rdbuf();
		return text.str();
	}

	static bool Exists(const std::string& path)
	{
		std::error_code error;
		// The link itself is looked at, so a symbolic link counts as existing even when its target
		// is missing.
		return std::filesystem::exists(std::filesystem::symlink_status(path, error));
	}

	// Shows the window and waits until it has settled.
	static void Show(BWindow* window)
	{
		window->Show();
		ASSERT_TRUE(kit::test::Sync(window));
	}

	// Waits (at most a few seconds) for the window behind messenger to quit.
	static bool Gone(const BMessenger& messenger)
	{
		// 500 rounds of 10000 microseconds make about five seconds.
		for (int i = 0; i < 500 && messenger.IsValid(); i++)
			snooze(10000);
		return !messenger.IsValid();
	}

	static void Post(BWindow* window, BMessage message)
	{
		// The call does not wait until the window has handled the message. Callers follow it with
		// Sync or Gone before they look at the result.
		ASSERT_EQ(BMessenger(window).SendMessage(&message), B_OK);
	}

	static std::string FieldText(BWindow* window, const char* name)
	{
		std::string text;
		// Views may only be read from the test thread while the window is locked. A failed lock,
		// an unknown name or another kind of view gives an empty string.
		if (window->Lock()) {
			BView* view = window->FindView(name);
			if (BTextControl* field = dynamic_cast<BTextControl*>(view))
				text = field->Text();
			else if (BTextView* textView = dynamic_cast<BTextView*>(view))
				text = textView->Text();
			window->Unlock();
		}
		return text;
	}

	static void SetFieldText(BWindow* window, const char* name, const char* text)
	{
		ASSERT_TRUE(window->Lock());
		BView* view = window->FindView(name);
		if (BTextControl* field = dynamic_cast<BTextControl*>(view))
			field->SetText(text);
		else if (BTextView* textView = dynamic_cast<BTextView*>(view))
			textView->SetText(text);
		else
			ADD_FAILURE() << "no text view " << name;
		window->Unlock();
	}

	// Quits the window unless it has quit already.
	static void Quit(BWindow* window, const BMessenger& messenger)
	{
		// The messenger is asked first, because after the window has quit the pointer is no longer
		// valid. Quit deletes the window together with its lock, so no Unlock follows.
		if (messenger.IsValid() && window->Lock())
			window->Quit();
	}

	static std::vector<std::string> AlertTexts()
	{
		std::vector<std::string> texts;
		for (const kit::AlertRecord& alert : kit::RecordedAlerts())
			texts.push_back(alert.text);
		return texts;
	}

	std::string root;

private:
	struct Saved {
		// Points at a string literal in SetUp, so it stays valid after the local array is gone.
		const char* name;
		std::string value;
		bool present;
	};
	std::vector<Saved> saved;
};

#endif
