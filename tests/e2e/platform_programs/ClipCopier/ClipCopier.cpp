// ClipCopier: copies a line of text to the system clipboard and reads the
// clipboard back; it follows clipboard changes made by other programs.

#include <Application.h>
#include <Clipboard.h>
#include <Window.h>
#include <Button.h>
#include <TextControl.h>
#include <StringView.h>
#include <String.h>

#include <string.h>

// Puts the text of a field on the clipboard and shows what the clipboard holds. Copy() and Read()
// each lock the clipboard for their own work, and return without a change if the lock fails. The
// window watches the clipboard, so a commit, its own included, comes back as B_CLIPBOARD_CHANGED
// and leads to Read(). The constructor already copies once, replacing what was there.
#define MSG_COPY 'copy'
#define MSG_READ 'read'

class ClipWindow : public BWindow {
public:
	ClipWindow()
		: BWindow(BRect(100, 100, 419, 219), "Clip Copier", B_TITLED_WINDOW, B_NOT_RESIZABLE)
	{
		BView *back = new BView(Bounds(), "back", B_FOLLOW_ALL, 0);
		back->SetViewColor(216, 216, 216);
		AddChild(back);

		fText = new BTextControl(BRect(10, 10, 310, 30), "text", "Text:",
			"Hello from ClipCopier", NULL);
		fText->SetDivider(40);
		back->AddChild(fText);
		back->AddChild(new BButton(BRect(10, 40, 100, 65), "copy", "Copy",
			new BMessage(MSG_COPY)));
		back->AddChild(new BButton(BRect(110, 40, 200, 65), "read", "Read",
			new BMessage(MSG_READ)));
		fShown = new BStringView(BRect(10, 80, 310, 100), "shown", "Clipboard: (empty)");
		back->AddChild(fShown);

		be_clipboard->StartWatching(BMessenger(this));
		Copy();
		Read();
	}

	void MessageReceived(BMessage *message)
	{
		switch (message->what) {
			case MSG_COPY:
				Copy();
				break;
			case MSG_READ:
			case B_CLIPBOARD_CHANGED:
				Read();
				break;
			default:
				BWindow::MessageReceived(message);
		}
	}

	bool QuitRequested()
	{
		be_clipboard->StopWatching(BMessenger(this));
		be_app->PostMessage(B_QUIT_REQUESTED);
		return true;
	}

private:
	void Copy()
	{
		if (!be_clipboard->Lock())
			return;
		// Drops the old data first, so that Read() finds the new text and not an earlier entry.
		be_clipboard->Clear();
		BMessage *clip = be_clipboard->Data();
		const char *text = fText->Text();
		// The length leaves out the terminator, 21 bytes for the initial text, so Read() has to
		// append by length.
		clip->AddData("text/plain", B_MIME_TYPE, text, strlen(text));
		be_clipboard->Commit();
		be_clipboard->Unlock();
	}

	void Read()
	{
		if (!be_clipboard->Lock())
			return;
		const char *text;
		ssize_t length;
		BString shown("Clipboard: ");
		BMessage *clip = be_clipboard->Data();
		if (clip != NULL
			&& clip->FindData("text/plain", B_MIME_TYPE, (const void **)&text, &length) == B_OK)
			shown.Append(text, length);
		else
			shown << "(no text)";
		// The found text points into the clipboard's message, so it is copied into the string
		// before the lock is released.
		be_clipboard->Unlock();
		fShown->SetText(shown.String());
	}

	BTextControl *fText;
	BStringView *fShown;
};

int
main()
{
	BApplication app("application/x-vnd.Sample-ClipCopier");
	(new ClipWindow())->Show();
	app.Run();
	return 0;
}
