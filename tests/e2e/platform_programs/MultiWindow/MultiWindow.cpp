// MultiWindow: several document windows of one application; windows ask the
// application for new ones through be_app_messenger, and the application
// tells each window about itself from the roster.

#include <Application.h>
#include <Roster.h>
#include <Window.h>
#include <Button.h>
#include <StringView.h>

#include <stdio.h>

// Keeps the count of windows in the application and lets the windows send it messages. DocWindow
// reports a click on New Window and its own closing; MultiApp creates a window or counts one out,
// and quits when the count reaches zero. Both counters are used in the application's thread alone,
// so they need no lock.
#define APP_SIGNATURE "application/x-vnd.Sample-MultiWindow"
#define MSG_NEW_WINDOW 'nwin'
#define MSG_WINDOW_CLOSED 'wcls'

class DocWindow : public BWindow {
public:
	DocWindow(BRect frame, int32 number)
		: BWindow(frame, "", B_DOCUMENT_WINDOW, B_ASYNCHRONOUS_CONTROLS)
	{
		char title[32];
		sprintf(title, "Document %ld", number);
		SetTitle(title);

		BView *back = new BView(Bounds(), "back", B_FOLLOW_ALL, 0);
		back->SetViewColor(216, 216, 216);
		AddChild(back);

		app_info info;
		char text[128];
		// Finds the running application by the signature that MultiApp registers; if the lookup
		// fails, the window still gets a text.
		if (be_roster->GetAppInfo(APP_SIGNATURE, &info) == B_OK)
			sprintf(text, "Team %ld, window %ld", info.team, number);
		else
			sprintf(text, "Not in the roster, window %ld", number);
		back->AddChild(new BStringView(BRect(10, 10, 240, 30), "info", text));
		back->AddChild(new BButton(BRect(10, 40, 120, 65), "new", "New Window",
			new BMessage(MSG_NEW_WINDOW)));
	}

	void MessageReceived(BMessage *message)
	{
		// The button's message arrives here because a control targets its own window by default.
		if (message->what == MSG_NEW_WINDOW)
			be_app_messenger.SendMessage(MSG_NEW_WINDOW);
		else
			BWindow::MessageReceived(message);
	}

	bool QuitRequested()
	{
		// Sent before returning true, which lets the window be destroyed.
		be_app_messenger.SendMessage(MSG_WINDOW_CLOSED);
		return true;
	}
};

class MultiApp : public BApplication {
public:
	MultiApp() : BApplication(APP_SIGNATURE), fOpen(0), fCreated(0) {}

	void ReadyToRun()
	{
		for (int32 i = 0; i < 3; i++)
			NewWindow();
	}

	void MessageReceived(BMessage *message)
	{
		switch (message->what) {
			case MSG_NEW_WINDOW:
				NewWindow();
				break;
			case MSG_WINDOW_CLOSED:
				if (--fOpen == 0)
					PostMessage(B_QUIT_REQUESTED);
				break;
			default:
				BApplication::MessageReceived(message);
		}
	}

private:
	void NewWindow()
	{
		// This counter does not go down when a window closes, so numbers are not reused: with
		// three created and one closed, the next is still Document 4.
		fCreated++;
		BRect frame(60, 60, 309, 159);
		// Window 1 opens at (90, 190) and window 2 at (120, 320).
		frame.OffsetBy(fCreated * 30, fCreated * 130);
		(new DocWindow(frame, fCreated))->Show();
		fOpen++;
	}

	int32 fOpen;
	int32 fCreated;
};

int
main()
{
	MultiApp app;
	app.Run();
	return 0;
}
