// FilterDemo: a message filter that lets only digits into a text field, a
// window-wide filter counting mouse clicks, and a BInvoker that reports to
// the window.

#include <Application.h>
#include <Window.h>
#include <TextControl.h>
#include <TextView.h>
#include <Button.h>
#include <StringView.h>
#include <MessageFilter.h>
#include <Invoker.h>

#include <ctype.h>
#include <stdio.h>

// Steps into message delivery with a key filter on the text field and a click filter on the whole
// window; both run before a handler sees the message and decide whether it goes on. The Report
// button and an invoker send the same MSG_REPORT, which the window answers by writing the field's
// text and the click count to the status line.
#define MSG_REPORT 'rprt'

// The first byte of the key's "bytes" string decides. A message without that string passes; Enter
// and Tab are dropped along with the letters.
static filter_result
digits_only(BMessage *message, BHandler **target, BMessageFilter *filter)
{
	const char *bytes;
	if (message->FindString("bytes", &bytes) != B_OK)
		return B_DISPATCH_MESSAGE;
	if (isdigit(bytes[0]) || bytes[0] == B_BACKSPACE || bytes[0] == B_LEFT_ARROW
		|| bytes[0] == B_RIGHT_ARROW || bytes[0] == B_DELETE)
		return B_DISPATCH_MESSAGE;
	return B_SKIP_MESSAGE;
}

class ClickCounter : public BMessageFilter {
public:
	ClickCounter()
		: BMessageFilter(B_ANY_DELIVERY, B_ANY_SOURCE, B_MOUSE_DOWN), fClicks(0)
	{
	}

	filter_result Filter(BMessage *message, BHandler **target)
	{
		// Counting does not use up the click: it is still dispatched, so the button and the text
		// field keep working.
		fClicks++;
		return B_DISPATCH_MESSAGE;
	}

	int32 Clicks() const { return fClicks; }

private:
	int32 fClicks;
};

class FilterWindow : public BWindow {
public:
	FilterWindow()
		: BWindow(BRect(100, 100, 399, 219), "Filter Demo", B_TITLED_WINDOW, B_NOT_RESIZABLE)
	{
		BView *back = new BView(Bounds(), "back", B_FOLLOW_ALL, 0);
		back->SetViewColor(216, 216, 216);
		AddChild(back);

		fNumber = new BTextControl(BRect(10, 10, 290, 30), "number", "Number:", "42", NULL);
		fNumber->SetDivider(60);
		// The filter goes on the inner text view because that is what receives the key presses.
		// The initial "42" is not typed, so it does not pass through the filter.
		fNumber->TextView()->AddFilter(new BMessageFilter(B_KEY_DOWN, digits_only));
		back->AddChild(fNumber);

		BButton *report = new BButton(BRect(10, 45, 110, 70), "report", "Report", NULL);
		back->AddChild(report);
		report->SetMessage(new BMessage(MSG_REPORT));
		report->SetTarget(this);

		fStatus = new BStringView(BRect(10, 85, 290, 105), "status", "");
		back->AddChild(fStatus);

		fCounter = new ClickCounter;
		// A common filter sees the messages for all handlers in the window. The pointer is kept so
		// that the total can be read later.
		AddCommonFilter(fCounter);

		// An invoker of our own, sent once at start.
		BInvoker invoker(new BMessage(MSG_REPORT), this);
		// The message waits in the window's queue until Show() starts its thread, and by then
		// fStatus and fCounter are set.
		invoker.Invoke();
	}

	void MessageReceived(BMessage *message)
	{
		if (message->what == MSG_REPORT) {
			char text[96];
			// A press on Report has passed the counter before its message arrives, so a first
			// click there already reports 1.
			sprintf(text, "Number %s, %ld clicks so far", fNumber->Text(), fCounter->Clicks());
			fStatus->SetText(text);
		} else
			BWindow::MessageReceived(message);
	}

	bool QuitRequested()
	{
		be_app->PostMessage(B_QUIT_REQUESTED);
		return true;
	}

private:
	BTextControl *fNumber;
	BStringView *fStatus;
	ClickCounter *fCounter;
};

int
main()
{
	BApplication app("application/x-vnd.Sample-FilterDemo");
	(new FilterWindow())->Show();
	app.Run();
	return 0;
}
