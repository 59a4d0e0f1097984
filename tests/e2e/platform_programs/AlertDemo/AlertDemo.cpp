/* AlertDemo: the kinds of BAlert, asynchronous and synchronous. */

#include <Alert.h>
#include <Application.h>
#include <Button.h>
#include <StringView.h>
#include <Window.h>

#include <stdio.h>

// Raises an alert from each of three buttons and reports which alert button was pressed. Every
// alert is opened with the form of Go() that returns at once, so the window thread does not wait
// for an answer. The answer arrives later as a MSG_ANSWER message sent by the alert's invoker, and
// MessageReceived() turns it into text. The stop alert has no invoker, so its answer goes nowhere.
enum {
	MSG_INFO = 'info',
	MSG_WARNING = 'warn',
	MSG_STOP = 'stop',
	MSG_ANSWER = 'answ'
};

class AlertWindow : public BWindow {
public:
	AlertWindow()
		: BWindow(BRect(100, 100, 399, 199), "Alert Demo", B_TITLED_WINDOW, B_NOT_RESIZABLE)
	{
		BView *back = new BView(Bounds(), "back", B_FOLLOW_ALL, 0);
		back->SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
		AddChild(back);

		back->AddChild(new BButton(BRect(10, 10, 90, 35), "info", "Info",
			new BMessage(MSG_INFO)));
		back->AddChild(new BButton(BRect(105, 10, 195, 35), "warning", "Warning",
			new BMessage(MSG_WARNING)));
		back->AddChild(new BButton(BRect(210, 10, 290, 35), "stop", "Stop",
			new BMessage(MSG_STOP)));
		fAnswer = new BStringView(BRect(10, 60, 290, 80), "answer", "No answer yet");
		back->AddChild(fAnswer);
	}

	void MessageReceived(BMessage *message)
	{
		switch (message->what) {
			case MSG_INFO:
			{
				BAlert *alert = new BAlert("Info", "Everything is fine.", "OK", NULL, NULL,
					B_WIDTH_AS_USUAL, B_INFO_ALERT);
				alert->Go(new BInvoker(new BMessage(MSG_ANSWER), this));
				break;
			}
			case MSG_WARNING:
			{
				BAlert *alert = new BAlert("Warning", "Discard the changes?", "Cancel",
					"Discard", NULL, B_WIDTH_FROM_WIDEST, B_WARNING_ALERT);
				// Escape now presses button 0, Cancel, and is reported as "Button 0 was pressed";
				// Discard is button 1.
				alert->SetShortcut(0, B_ESCAPE);
				alert->Go(new BInvoker(new BMessage(MSG_ANSWER), this));
				break;
			}
			case MSG_STOP:
				(new BAlert("Stop", "Something went wrong.", "Too bad", NULL, NULL,
					B_WIDTH_AS_USUAL, B_STOP_ALERT))->Go(NULL);
				break;
			case MSG_ANSWER:
			{
				int32 which;
				// The alert adds the index of the pressed button as "which". Without that field
				// the old text stays.
				if (message->FindInt32("which", &which) == B_OK) {
					char text[64];
					sprintf(text, "Button %ld was pressed", which);
					fAnswer->SetText(text);
				}
				break;
			}
			default:
				BWindow::MessageReceived(message);
		}
	}

	bool QuitRequested()
	{
		be_app->PostMessage(B_QUIT_REQUESTED);
		return true;
	}

private:
	BStringView *fAnswer;
};

class AlertApp : public BApplication {
public:
	AlertApp() : BApplication("application/x-vnd.Sample-AlertDemo") {}

	void ReadyToRun()
	{
		// Created before the welcome alert, whose invoker needs it as target. That alert's only
		// button has index 0.
		AlertWindow *window = new AlertWindow();
		window->Show();
		BAlert *welcome = new BAlert("Welcome", "Welcome to the alert demo.", "Start");
		welcome->Go(new BInvoker(new BMessage(MSG_ANSWER), window));
	}
};

int
main()
{
	AlertApp app;
	app.Run();
	return 0;
}
