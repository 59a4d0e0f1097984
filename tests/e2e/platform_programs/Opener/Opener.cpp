// Opener: an open panel with a filter, a custom button label and a window
// that shows what was chosen.

#include <be/app/Application.h>
#include <be/interface/Window.h>
#include <be/interface/StringView.h>
#include <be/interface/Button.h>
#include <be/storage/FilePanel.h>
#include <be/storage/Path.h>

#include <string.h>

// Keeps one open panel in the application and shows the path of the chosen file in a window. A
// click on Open goes from the window to the application, which owns the panel and shows it. The
// choice comes back to OpenerApp in RefsReceived(), which passes the path to the window through
// SetChosen().
#define MSG_SHOW_PANEL 'show'

// Hides object files.
class SourceFilter : public BRefFilter {
public:
	bool Filter(const entry_ref *ref, BNode *node, struct stat_beos *st,
		const char *mimeType)
	{
		int32 length = strlen(ref->name);
		// The length test comes first so that the comparison cannot start before the name: "a"
		// passes and "main.o" is hidden. The name alone decides, so a folder ending in ".o" is
		// hidden too.
		return length < 2 || strcmp(ref->name + length - 2, ".o") != 0;
	}
};

class OpenerWindow : public BWindow {
public:
	OpenerWindow()
		: BWindow(BRect(50, 50, 349, 149), "Opener", B_TITLED_WINDOW, B_NOT_RESIZABLE)
	{
		BView *back = new BView(Bounds(), "back", B_FOLLOW_ALL, 0);
		back->SetViewColor(216, 216, 216);
		AddChild(back);
		fChosen = new BStringView(BRect(10, 10, 290, 30), "chosen", "Nothing opened yet");
		back->AddChild(fChosen);
		back->AddChild(new BButton(BRect(190, 60, 290, 85), "open", "Open" B_UTF8_ELLIPSIS,
			new BMessage(MSG_SHOW_PANEL), B_FOLLOW_RIGHT | B_FOLLOW_BOTTOM));
	}

	void SetChosen(const char *text)
	{
		// The call comes from the application's thread, so the window must be locked before its
		// view is touched. If the lock fails, the text stays as it was.
		if (Lock()) {
			fChosen->SetText(text);
			Unlock();
		}
	}

	void MessageReceived(BMessage *message)
	{
		if (message->what == MSG_SHOW_PANEL)
			be_app->PostMessage(MSG_SHOW_PANEL);
		else
			BWindow::MessageReceived(message);
	}

	bool QuitRequested()
	{
		be_app->PostMessage(B_QUIT_REQUESTED);
		return true;
	}

private:
	BStringView *fChosen;
};

class OpenerApp : public BApplication {
public:
	OpenerApp()
		: BApplication("application/x-vnd.Sample-Opener")
	{
		fWindow = new OpenerWindow();
		// With no target and no message given, the panel reports to the application with
		// B_REFS_RECEIVED. It is handed the filter's address, so fFilter must live as long as the
		// panel.
		fPanel = new BFilePanel(B_OPEN_PANEL, NULL, NULL, B_FILE_NODE, false, NULL,
			&fFilter);
		fPanel->SetPanelDirectory(".");
		fPanel->SetButtonLabel(B_DEFAULT_BUTTON, "Choose");
		fPanel->Window()->SetTitle("Opener: Choose a File");
	}

	~OpenerApp()
	{
		// Done here while fFilter still exists, as members are destroyed after this body.
		delete fPanel;
	}

	void ReadyToRun()
	{
		fWindow->Show();
		fPanel->Show();
	}

	void MessageReceived(BMessage *message)
	{
		if (message->what == MSG_SHOW_PANEL)
			fPanel->Show();
		else
			BApplication::MessageReceived(message);
	}

	void RefsReceived(BMessage *message)
	{
		entry_ref ref;
		// The first ref is enough, because the panel was made with multiple selection off.
		if (message->FindRef("refs", &ref) == B_OK) {
			BPath path(&ref);
			fWindow->SetChosen(path.Path());
		}
	}

private:
	OpenerWindow *fWindow;
	BFilePanel *fPanel;
	SourceFilter fFilter;
};

int
main()
{
	OpenerApp app;
	app.Run();
	return 0;
}
