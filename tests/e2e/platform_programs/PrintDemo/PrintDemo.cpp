// PrintDemo: a one-page document shown in a window and printed with
// BPrintJob; page settings are kept between jobs.

#include <Application.h>
#include <Button.h>
#include <PrintJob.h>
#include <StringView.h>
#include <View.h>
#include <Window.h>

#include <stdio.h>

// Draws one page to the window and to the printer with the same PageView::Draw(). The two buttons
// send messages to PrintWindow, which runs PageSetup() or Print() in its own thread. fSettings
// links the two: PageSetup() stores the user's choice there, and Print() starts each job from a
// copy of it, asking for page setup first if there is none.
#define MSG_PAGE_SETUP 'pset'
#define MSG_PRINT 'prnt'

class PageView : public BView {
public:
	PageView(BRect frame)
		: BView(frame, "page", B_FOLLOW_ALL, B_WILL_DRAW)
	{
		SetViewColor(255, 255, 255);
	}

	void Draw(BRect)
	{
		SetHighColor(0, 0, 160);
		FillRect(BRect(10, 10, 190, 40));
		SetHighColor(255, 255, 255);
		// The low colour matches the bar behind the title, so that the smoothed edges of the
		// letters blend into it.
		SetLowColor(0, 0, 160);
		SetFontSize(16);
		DrawString("Quarterly Report", BPoint(20, 31));

		SetLowColor(255, 255, 255);
		SetHighColor(0, 0, 0);
		SetFontSize(11);
		const char *lines[] = {"Sales rose in every region.", "Costs stayed flat.",
			"The outlook is good."};
		for (int32 i = 0; i < 3; i++)
			DrawString(lines[i], BPoint(10, 60 + i * 16));

		float bars[] = {30, 55, 80};
		for (int32 i = 0; i < 3; i++) {
			SetHighColor(0, 140 + i * 40, 0);
			// Bars stand on y = 190 and grow upwards: i = 1 fills (70, 135) to (100, 190).
			FillRect(BRect(20 + i * 50, 190 - bars[i], 50 + i * 50, 190));
		}
	}
};

class PrintWindow : public BWindow {
public:
	PrintWindow()
		: BWindow(BRect(100, 100, 319, 379), "Print Demo", B_TITLED_WINDOW, B_NOT_RESIZABLE),
		  fSettings(NULL)
	{
		fPage = new PageView(BRect(0, 0, 219, 209));
		AddChild(fPage);

		BView *bottom = new BView(BRect(0, 210, 219, 279), "bottom", B_FOLLOW_ALL, 0);
		bottom->SetViewColor(216, 216, 216);
		AddChild(bottom);
		bottom->AddChild(new BButton(BRect(10, 5, 100, 30), "setup", "Page Setup",
			new BMessage(MSG_PAGE_SETUP)));
		bottom->AddChild(new BButton(BRect(120, 5, 209, 30), "print", "Print",
			new BMessage(MSG_PRINT)));
		fStatus = new BStringView(BRect(10, 40, 209, 60), "status", "Ready to print");
		bottom->AddChild(fStatus);
	}

	~PrintWindow()
	{
		delete fSettings;
	}

	void MessageReceived(BMessage *message)
	{
		switch (message->what) {
			case MSG_PAGE_SETUP:
				PageSetup();
				break;
			case MSG_PRINT:
				Print();
				break;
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
	status_t PageSetup()
	{
		BPrintJob job("Print Demo");
		// The job takes over the message it is given, so it gets a copy and fSettings stays with
		// the window.
		if (fSettings != NULL)
			job.SetSettings(new BMessage(*fSettings));
		status_t result = job.ConfigPage();
		if (result == B_OK) {
			// Replaced on success alone, so a cancelled dialog keeps the earlier settings.
			// Settings() returns a message the caller owns; it is freed here or in the destructor.
			delete fSettings;
			fSettings = job.Settings();
		}
		return result;
	}

	void Print()
	{
		// If page setup is cancelled there is nothing to copy below, so printing stops here and
		// the status line stays as it was.
		if (fSettings == NULL && PageSetup() != B_OK)
			return;
		BPrintJob job("Print Demo");
		job.SetSettings(new BMessage(*fSettings));
		if (job.ConfigJob() != B_OK)
			return;
		// Read after ConfigJob(), as the choices made there can change the printable area.
		BRect printable = job.PrintableRect();
		job.BeginJob();
		if (!job.CanContinue()) {
			fStatus->SetText("Printing was cancelled");
			return;
		}
		// DrawView() needs the view's window locked. The window's thread already holds the lock
		// while handling a message; locks nest, so the Unlock() below undoes this one alone.
		Lock();
		// The last argument places the page at the top left corner of the printable area, inside
		// the margins.
		job.DrawView(fPage, fPage->Bounds(), printable.LeftTop());
		Unlock();
		// Closes the page just drawn; it has to come before CommitJob(), which hands the finished
		// job to the printing system.
		job.SpoolPage();
		job.CommitJob();
		char text[64];
		sprintf(text, "Printed on %.0f x %.0f", printable.Width(), printable.Height());
		fStatus->SetText(text);
	}

	PageView *fPage;
	BStringView *fStatus;
	BMessage *fSettings;
};

int
main()
{
	BApplication app("application/x-vnd.Sample-PrintDemo");
	(new PrintWindow())->Show();
	app.Run();
	return 0;
}
