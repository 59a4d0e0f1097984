// OldStyle: written the way 32-bit era programs were, with one header.
#include <Application.h>

#include <stdio.h>

const uint32 kToggle = 'togl';

int32 counter_thread(void* data)
{
	int32* count = (int32*)data;
	*count = 3;
	return B_OK;
}

class OldWindow : public BWindow {
public:
	OldWindow(BRect frame)
		:
		BWindow(frame, "Old Style", B_TITLED_WINDOW, 0)
	{
		BView* back = new BView(Bounds(), "back", B_FOLLOW_ALL, B_WILL_DRAW);
		back->SetViewColor(0, 0, 255);
		AddChild(back);

		// A bar made with an empty frame spans the window.
		BMenuBar* bar = new BMenuBar(BRect(0, 0, 0, 0), "bar");
		BMenu* file = new BMenu("File");
		// The message goes to the item's window by default, so Quit and Command+Q reach
		// QuitRequested() as the close button does.
		file->AddItem(new BMenuItem("Quit", new BMessage(B_QUIT_REQUESTED), 'Q'));
		bar->AddItem(file);
		AddChild(bar);

		// The thread writes to this stack variable through its data pointer, so wait_for_thread()
		// has to return before count is read or leaves scope.
		int32 count = 0;
		thread_id thread = spawn_thread(counter_thread, "counter", B_NORMAL_PRIORITY, &count);
		int32 result;
		resume_thread(thread);
		wait_for_thread(thread, &result);

		// The text needs at most 8 + 11 + 1 = 20 bytes for an int32.
		char label[32];
		sprintf(label, "Counted %ld", (long)count);
		BRect rect(10, 40, 200, 60);
		back->AddChild(new BCheckBox(rect, "check", label, new BMessage(kToggle)));
		BTextView* text = new BTextView(BRect(10, 70, 200, 110), "text",
			BRect(0, 0, 190, 40), B_FOLLOW_NONE, B_WILL_DRAW);
		text->SetText("Typed long ago");
		back->AddChild(text);
	}

	virtual bool QuitRequested()
	{
		// The window has no B_QUIT_ON_WINDOW_CLOSE flag, so this post is what makes app.Run() in
		// main() return.
		be_app->PostMessage(B_QUIT_REQUESTED);
		return TRUE;
	}
};

int main()
{
	BApplication app("application/x-vnd.Sample-OldStyle");
	(new OldWindow(BRect(120, 120, 419, 259)))->Show();
	app.Run();
	return 0;
}
