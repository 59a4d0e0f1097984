// Alerts, headless: answers by button, Enter, Escape and shortcuts, what the
// responder records, the invoker form, button layout and the icon stripe.
#include <Alert.h>
#include <Button.h>
#include <Invoker.h>
#include <OS.h>
#include <TextView.h>
#include <View.h>
#include <Window.h>

#include "platform/display/headless/TestSupport.h"
#include "platform/interface/AlertTesting.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <vector>

namespace {

// The responder and the recorded alerts belong to the kit, not to the fixture, so they outlast a
// test. Both are reset here: the responders set below often capture a test's locals by reference
// and must not be called once that test has returned.
class AlertTest : public ::testing::Test {
protected:
	static void SetUpTestSuite() { kit::test::UseHeadless(); }

	void SetUp() override { kit::ClearRecordedAlerts(); }

	void TearDown() override
	{
		kit::SetAlertResponder(nullptr);
		kit::ClearRecordedAlerts();
	}
};

TEST_F(AlertTest, AnswersByButtonAndKey)
{
	// Unused button slots are nullptr, and expected is the index of the answering button, counted
	// from 0.
	struct Case {
		const char* name;
		const char* buttons[3];
		kit::AlertAnswer answer;
		int32 expected;
	};
	// Enter picks the last button given and Escape the one at index 0: with Cancel, Don't save,
	// Save that is 2 and 0. With a single button both keys give 0.
	const Case cases[] = {
	    {"one button, Enter", {"Ok", nullptr, nullptr}, kit::AlertAnswer::Key(B_ENTER), 0},
	    {"one button, Escape", {"Ok", nullptr, nullptr}, kit::AlertAnswer::Key(B_ESCAPE), 0},
	    {"two buttons, Enter", {"Cancel", "Quit", nullptr}, kit::AlertAnswer::Key(B_ENTER), 1},
	    {"two buttons, Escape", {"Cancel", "Quit", nullptr}, kit::AlertAnswer::Key(B_ESCAPE), 0},
	    {"three buttons, Enter",
	     {"Cancel", "Don't save", "Save"},
	     kit::AlertAnswer::Key(B_ENTER),
	     2},
	    {"three buttons, Escape",
	     {"Cancel", "Don't save", "Save"},
	     kit::AlertAnswer::Key(B_ESCAPE),
	     0},
	    {"press the middle", {"Cancel", "Don't save", "Save"}, kit::AlertAnswer::Button(1), 1},
	    {"press the first", {"Cancel", "Don't save", "Save"}, kit::AlertAnswer::Button(0), 0},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		// Set anew on each pass, because the lambda refers to the current row.
		kit::SetAlertResponder([&](const kit::AlertRecord&) { return c.answer; });
		BAlert* alert = new BAlert("Vorn", "Text", c.buttons[0], c.buttons[1], c.buttons[2],
		                           B_WIDTH_AS_USUAL, B_WARNING_ALERT);
		// Go destroys the alert, so it is neither deleted nor used after this call.
		EXPECT_EQ(alert->Go(), c.expected);
	}
}

TEST_F(AlertTest, ShortcutsAnswerTheirButton)
{
	// The key is a capital D while the shortcut set below is a small d, so the match has to ignore
	// case.
	kit::SetAlertResponder([](const kit::AlertRecord&) { return kit::AlertAnswer::Key('D'); });
	BAlert* alert = new BAlert("Vorn", "Save changes?", "Cancel", "Don't save", "Save");
	alert->SetShortcut(1, 'd');
	EXPECT_EQ(alert->Shortcut(1), 'd');
	// Nobody set this one: the button labelled Cancel gets Escape by itself. Index 5 lies past the
	// three buttons and gives 0.
	EXPECT_EQ(alert->Shortcut(0), B_ESCAPE);
	EXPECT_EQ(alert->Shortcut(5), 0);
	EXPECT_EQ(alert->Go(), 1);
}

TEST_F(AlertTest, RecordsTitleTextButtonsAndType)
{
	BAlert* alert = new BAlert("!Untitled 1", "Untitled 1: Couldn't open file for writing", "OK",
	                           nullptr, nullptr, B_WIDTH_AS_USUAL, B_INFO_ALERT);
	// Off screen without a responder the alert is answered as Enter would.
	EXPECT_EQ(alert->Go(), 0);
	std::vector<kit::AlertRecord> records = kit::RecordedAlerts();
	// Stops the test here if the count is wrong, since the lines below index into the vector.
	ASSERT_EQ(records.size(), 1u);
	EXPECT_EQ(records[0].title, "!Untitled 1");
	EXPECT_EQ(records[0].text, "Untitled 1: Couldn't open file for writing");
	ASSERT_EQ(records[0].buttons.size(), 1u);
	EXPECT_EQ(records[0].buttons[0], "OK");
	EXPECT_EQ(records[0].type, B_INFO_ALERT);
}

// A window that records the messages it gets, for the invoker form.
class TargetWindow : public BWindow {
public:
	TargetWindow() : BWindow(BRect(10, 10, 209, 109), "target", B_TITLED_WINDOW, 0) {}

	// Runs on the window's thread while the test polls Answers from its own, hence the lock around
	// the vector. If the message has no "which" field, -1 is stored, which the test can tell from
	// the expected 1.
	void MessageReceived(BMessage* message) override
	{
		if (message->what != 'ansr') {
			BWindow::MessageReceived(message);
			return;
		}
		int32 which = -1;
		message->FindInt32("which", &which);
		std::lock_guard<std::mutex> lock(fLock);
		fAnswers.push_back(which);
	}

	// Hands out a copy made under the lock, so the caller can look at it while further messages
	// arrive.
	std::vector<int32> Answers()
	{
		std::lock_guard<std::mutex> lock(fLock);
		return fAnswers;
	}

private:
	std::mutex fLock;
	std::vector<int32> fAnswers;
};

TEST_F(AlertTest, InvokerFormSendsWhichToTheTarget)
{
	TargetWindow* target = new TargetWindow();
	target->Show();
	kit::SetAlertResponder([](const kit::AlertRecord&) { return kit::AlertAnswer::Button(1); });
	BAlert* alert = new BAlert("Vorn", "Really?", "No", "Yes");
	// B_OK tells only that the alert was started. The chosen index comes later as an 'ansr'
	// message to the target, so the loop below polls for it, at most 500 times 10 ms, about 5
	// seconds.
	EXPECT_EQ(alert->Go(new BInvoker(new BMessage('ansr'), target)), B_OK);
	for (int i = 0; i < 500 && target->Answers().empty(); i++)
		snooze(10000);
	std::vector<int32> answers = target->Answers();
	ASSERT_EQ(answers.size(), 1u);
	EXPECT_EQ(answers[0], 1);
	// Quit must be called with the window locked and destroys it, so no Unlock or delete follows.
	target->Lock();
	target->Quit();
}

// A view that counts its drawing.
class CountingView : public BView {
public:
	CountingView() : BView(BRect(0, 0, 99, 99), "count", B_FOLLOW_ALL, B_WILL_DRAW) {}
	void Draw(BRect) override { draws++; }
	// Atomic because the window's thread counts up while the test's thread reads.
	std::atomic<int32> draws{0};
};

// A window that shows an alert from its own thread when asked.
class CallingWindow : public BWindow {
public:
	CallingWindow() : BWindow(BRect(10, 10, 209, 109), "caller", B_TITLED_WINDOW, 0)
	{
		view = new CountingView();
		AddChild(view);
	}

	void MessageReceived(BMessage* message) override
	{
		// Go holds up this handler until the alert is answered. The answer is stored before
		// finished is set, so a thread that sees finished as true also sees the final answer.
		if (message->what == 'show') {
			answer = (new BAlert("Vorn", "Waiting", "Ok"))->Go();
			finished = true;
			return;
		}
		BWindow::MessageReceived(message);
	}

	CountingView* view;
	// Starts at -2, which is no button index, so an answer that was not stored can't pass for
	// button 0.
	std::atomic<int32> answer{-2};
	std::atomic<bool> finished{false};
};

TEST_F(AlertTest, TheCallingWindowKeepsDrawingWhileTheAlertWaits)
{
	CallingWindow* window = new CallingWindow();
	window->Show();
	ASSERT_TRUE(kit::test::Sync(window));
	// Written by the responder on the window's thread and read here, so it is atomic. It also
	// gives the test the alert it must answer by hand.
	std::atomic<BAlert*> shown{nullptr};
	kit::SetAlertResponder([&](const kit::AlertRecord& record) {
		// Runs on the caller's thread: ask for a redraw, answer later.
		window->view->Invalidate();
		shown = record.alert;
		// No button has this key as its shortcut, so the alert stays open and Go keeps waiting
		// until the message posted further down.
		return kit::AlertAnswer::Key('z');
	});
	// Read before 'show' is posted, so that a higher count afterwards means a draw since then.
	int32 before = window->view->draws;
	window->PostMessage('show');
	// Waits for both the alert and a new draw, giving up after about 5 seconds. The checks below
	// then report which of them is missing.
	for (int i = 0; i < 500 && (shown == nullptr || window->view->draws == before); i++)
		snooze(10000);
	EXPECT_GT(window->view->draws, before);
	// Go has not returned yet, so the draw counted above took place while the window's own handler
	// was blocked in it.
	EXPECT_FALSE(window->finished);
	ASSERT_NE(shown.load(), nullptr);
	// Answers as a press of button 0 would. It is posted rather than called because the alert runs
	// on a thread of its own.
	BMessage press('_ALB');
	press.AddInt32("which", 0);
	shown.load()->PostMessage(&press);
	for (int i = 0; i < 500 && !window->finished; i++)
		snooze(10000);
	EXPECT_TRUE(window->finished);
	EXPECT_EQ(window->answer, 0);
	window->Lock();
	window->Quit();
}

// A view that takes its time going away and notes the thread it goes on, so
// that an alert still being destroyed when Go returns shows.
class SlowToGoView : public BView {
public:
	SlowToGoView(std::atomic<thread_id>* thread, std::atomic<bool>* gone)
	    : BView(BRect(0, 0, 1, 1), "slow", B_FOLLOW_NONE, 0), fThread(thread), fGone(gone)
	{
	}

	// The order matters: the thread is noted first, then 100 ms pass, and only then is gone set. A
	// Go that returned while the alert was still deleting its children would find gone false.
	~SlowToGoView() override
	{
		*fThread = find_thread(NULL);
		snooze(100000);
		*fGone = true;
	}

private:
	std::atomic<thread_id>* fThread;
	std::atomic<bool>* fGone;
};

// Collects what Go's caller sees at the moment of return. The fields start at values that fail the
// test, so it passes only if Go really ran and the slow view really went away; a thread still at
// -1 counts as not gone.
struct GoneCheck {
	std::atomic<thread_id> thread{-1};
	std::atomic<bool> gone{false};
	bool goneAtReturn = false;
	bool threadAtReturn = true;
	int32 answer = -2;

	void Go()
	{
		answer = (new BAlert("Vorn", "Going", "Ok"))->Go();
		// Read before wait_for_thread, which would block until a thread still running had ended
		// and so hide that Go came back too early.
		goneAtReturn = gone;
		// Gone means the kit no longer knows it: nothing is left to wait for.
		threadAtReturn = thread < 0 || wait_for_thread(thread, NULL) != B_BAD_THREAD_ID;
	}
};

// Calls Go from its own thread, inside MessageReceived (so locked).
class GoingWindow : public BWindow {
public:
	// The check is borrowed, not owned, and has to stay alive until the window has handled 'go  '.
	explicit GoingWindow(GoneCheck* check)
	    : BWindow(BRect(10, 10, 109, 109), "going", B_TITLED_WINDOW, 0), fCheck(check)
	{
	}

	void MessageReceived(BMessage* message) override
	{
		if (message->what == 'go  ') {
			fCheck->Go();
			// Set last, because the check's answer and its two result flags are plain fields: the
			// test reads them only after seeing this.
			finished = true;
			return;
		}
		BWindow::MessageReceived(message);
	}

	std::atomic<bool> finished{false};

private:
	GoneCheck* fCheck;
};

TEST_F(AlertTest, GoReturnsOnceTheAlertIsGone)
{
	// Three situations in which Go must wait for the alert's end: with no lock held, with a
	// window's lock held by the caller, and on a window's own thread inside its handler.
	enum Caller { kPlainThread, kHoldingAWindowLock, kWindowThread };
	const struct {
		const char* name;
		Caller caller;
	} cases[] = {
	    {"from a plain thread", kPlainThread},
	    {"holding another window's lock", kHoldingAWindowLock},
	    {"from a window's MessageReceived", kWindowThread},
	};
	for (const auto& c : cases) {
		SCOPED_TRACE(c.name);
		GoneCheck check;
		// Refers to this pass's check, so each pass installs its own responder.
		kit::SetAlertResponder([&](const kit::AlertRecord& record) {
			// As a child of the alert the slow view is deleted with it, which stretches the
			// alert's destruction by 100 ms.
			record.alert->AddChild(new SlowToGoView(&check.thread, &check.gone));
			return kit::AlertAnswer::Key(B_ENTER);
		});
		GoingWindow* window = new GoingWindow(&check);
		window->Show();
		ASSERT_TRUE(kit::test::Sync(window));
		if (c.caller == kWindowThread) {
			window->PostMessage('go  ');
			for (int i = 0; i < 1000 && !window->finished; i++)
				snooze(10000);
			// Must hold before the check's plain fields are read below.
			ASSERT_TRUE(window->finished);
		} else if (c.caller == kHoldingAWindowLock) {
			ASSERT_TRUE(window->Lock());
			check.Go();
			window->Unlock();
		} else {
			check.Go();
		}
		EXPECT_EQ(check.answer, 0);
		EXPECT_TRUE(check.goneAtReturn);
		EXPECT_FALSE(check.threadAtReturn);
		window->Lock();
		window->Quit();
	}
}

TEST_F(AlertTest, ButtonWidthModesAndPlacement)
{
	struct Case {
		button_width mode;
		bool equal;     // all buttons as wide as the widest
		bool atLeast75; // none narrower than the usual width
	};
	// "OK" is the short label here. As usual it is widened to 75 pixels, from the widest it grows
	// to match the long one, and from the label it stays below 75.
	const Case cases[] = {
	    {B_WIDTH_AS_USUAL, false, true},
	    {B_WIDTH_FROM_WIDEST, true, true},
	    {B_WIDTH_FROM_LABEL, false, false},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.mode);
		BAlert* alert = new BAlert("Vorn", "Choose", "OK", "A rather long label", nullptr, c.mode);
		// This alert isn't run with Go, so the test locks it to read its layout and ends it with
		// Quit.
		alert->Lock();
		BRect ok = alert->ButtonAt(0)->Frame();
		BRect longer = alert->ButtonAt(1)->Frame();
		BRect bounds = alert->Bounds();
		EXPECT_EQ(ok.Width() == longer.Width(), c.equal);
		// Width is right minus left, one less than the pixels covered: a button 75 pixels wide has
		// a Width of 74.
		EXPECT_EQ(ok.Width() + 1 >= 75, c.atLeast75);
		// With equal widths the bound drops by one so that equality passes; otherwise the long
		// label must be strictly wider.
		EXPECT_GT(longer.Width(), ok.Width() - (c.equal ? 1 : 0));
		// Right-aligned along the bottom, the default one last.
		EXPECT_EQ(longer.right, bounds.right - 10);
		EXPECT_LT(ok.right, longer.left);
		EXPECT_EQ(ok.top, longer.top);
		EXPECT_TRUE(alert->ButtonAt(1)->IsDefault());
		EXPECT_FALSE(alert->ButtonAt(0)->IsDefault());
		EXPECT_EQ(alert->ButtonAt(2), nullptr);
		alert->Quit();
	}

	BAlert* offset = new BAlert("Vorn", "Offset", "Help", "Cancel", "OK", B_WIDTH_AS_USUAL,
	                            B_OFFSET_SPACING, B_INFO_ALERT);
	offset->Lock();
	BRect help = offset->ButtonAt(0)->Frame();
	BRect cancel = offset->ButtonAt(1)->Frame();
	// Offset spacing sets the first button apart from the other two by a wide gap.
	EXPECT_GT(cancel.left - help.right, 20);
	offset->Quit();
}

TEST_F(AlertTest, LongTextMakesTheAlertTaller)
{
	BAlert* shortAlert = new BAlert("Vorn", "Short.", "Ok");
	std::string text;
	for (int i = 0; i < 30; i++)
		text += "A long line of text that has to wrap. ";
	BAlert* longAlert = new BAlert("Vorn", text.c_str(), "Ok");
	shortAlert->Lock();
	longAlert->Lock();
	// The margin of 40 asks for several more lines of text, not just a small difference in layout.
	EXPECT_GT(longAlert->Bounds().Height(), shortAlert->Bounds().Height() + 40);
	EXPECT_STREQ(longAlert->TextView()->Text(), text.c_str());
	EXPECT_FALSE(longAlert->TextView()->IsEditable());
	shortAlert->Quit();
	longAlert->Quit();
}

TEST_F(AlertTest, TypedAlertsDrawAStripeAndAnIcon)
{
	// One flag serves both checks: a typed alert has stripe and icon, an empty one has neither.
	struct Case {
		alert_type type;
		bool icon;
	};
	const Case cases[] = {{B_EMPTY_ALERT, false},
	                      {B_INFO_ALERT, true},
	                      {B_IDEA_ALERT, true},
	                      {B_WARNING_ALERT, true},
	                      {B_STOP_ALERT, true}};
	rgb_color panel = ui_color(B_PANEL_BACKGROUND_COLOR);
	for (const Case& c : cases) {
		SCOPED_TRACE(c.type);
		BAlert* alert =
		    new BAlert("Vorn", "Look", "Ok", nullptr, nullptr, B_WIDTH_AS_USUAL, c.type);
		alert->Show();
		ASSERT_TRUE(kit::test::Sync(alert));
		// Both points are compared with the plain panel colour. The first lies near the left edge,
		// the second, at (34, 26), where the icon is drawn.
		rgb_color stripe = kit::test::PixelAt(alert, 4, 60);
		rgb_color icon = kit::test::PixelAt(alert, 18 + 16, 6 + 20);
		bool stripeDrawn = stripe.red != panel.red || stripe.green != panel.green;
		bool iconDrawn =
		    icon.red != panel.red || icon.green != panel.green || icon.blue != panel.blue;
		EXPECT_EQ(stripeDrawn, c.icon);
		EXPECT_EQ(iconDrawn, c.icon);
		alert->Lock();
		alert->Quit();
	}
}

} // namespace
