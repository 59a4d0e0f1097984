// Replicants: a note dragged within its window and into another, and a
// colour swatch dragged by its handle onto a shelf in the other window.
// Every drop is written to "events.log" in the current folder.
#include <Application.h>
#include <Dragger.h>
#include <Shelf.h>
#include <Window.h>

#include <stdio.h>
#include <string.h>

const uint32 kNote = 'NOTE';

static void
Log(const char* line)
{
	FILE* log = fopen("events.log", "a");
	if (log == NULL)
		return;
	fprintf(log, "%s\n", line);
	fclose(log);
}

// A coloured square of this program; a replicant by its handle.
class Swatch : public BView {
public:
	Swatch(BRect frame, rgb_color color)
		:
		BView(frame, "Swatch", B_FOLLOW_NONE, B_WILL_DRAW)
	{
		SetViewColor(color);
		BRect handle = Bounds();
		handle.left = handle.right - 7;
		handle.top = handle.bottom - 7;
		AddChild(new BDragger(handle, this, B_FOLLOW_RIGHT | B_FOLLOW_BOTTOM));
	}

	Swatch(BMessage* archive)
		:
		BView(archive)
	{
	}

	static BArchivable* Instantiate(BMessage* archive);
};

BArchivable*
Swatch::Instantiate(BMessage* archive)
{
	if (!validate_instantiation(archive, "Swatch"))
		return NULL;
	Log("instantiated Swatch");
	return new Swatch(archive);
}

// Drags a note with its own outline.
class Note : public BView {
public:
	Note(BRect frame)
		:
		BView(frame, "Note", B_FOLLOW_NONE, B_WILL_DRAW)
	{
		SetViewColor(255, 230, 80);
	}

	virtual void Draw(BRect)
	{
		SetLowColor(ViewColor());
		DrawString("Drag me", BPoint(8, 20));
	}

	virtual void MouseDown(BPoint)
	{
		BMessage note(kNote);
		note.AddString("text", "hello");
		DragMessage(&note, Bounds());
	}
};

// Turns blue while a note is over it and green once one is dropped on it.
class Inbox : public BView {
public:
	Inbox(BRect frame, const char* name)
		:
		BView(frame, name, B_FOLLOW_NONE, B_WILL_DRAW)
	{
		SetViewColor(255, 255, 255);
	}

	virtual void MouseMoved(BPoint, uint32 transit, const BMessage* dragged)
	{
		if (dragged == NULL || dragged->what != kNote)
			return;
		rgb_color color = {255, 255, 255, 255};
		if (transit == B_ENTERED_VIEW || transit == B_INSIDE_VIEW)
			color = make_color(80, 120, 255);
		SetViewColor(color);
		Invalidate();
	}

	virtual void MessageReceived(BMessage* message)
	{
		if (message->what != kNote || !message->WasDropped()) {
			BView::MessageReceived(message);
			return;
		}
		BPoint offset;
		BPoint point = message->DropPoint(&offset);
		char line[200];
		snprintf(line, sizeof(line), "drop %s %s at %.0f %.0f offset %.0f %.0f", Name(),
			message->FindString("text"), point.x, point.y, offset.x, offset.y);
		Log(line);
		SetViewColor(0, 200, 0);
		Invalidate();
	}
};

class TargetWindow : public BWindow {
public:
	TargetWindow()
		:
		BWindow(BRect(420, 60, 719, 259), "Target", B_TITLED_WINDOW, B_NOT_RESIZABLE)
	{
		BView* shelfView = new BView(BRect(0, 0, 299, 129), "Shelf", B_FOLLOW_NONE,
			B_WILL_DRAW);
		shelfView->SetViewColor(200, 200, 200);
		AddChild(shelfView);
		fShelf = new BShelf(shelfView);
		AddChild(new Inbox(BRect(0, 130, 299, 199), "Outbox"));
	}

	virtual ~TargetWindow()
	{
		delete fShelf;
	}

	virtual bool QuitRequested()
	{
		be_app->PostMessage(B_QUIT_REQUESTED);
		return true;
	}

private:
	BShelf* fShelf;
};

int
main()
{
	BApplication app("application/x-vnd.Sample-Replicants");
	BWindow* source = new BWindow(BRect(40, 60, 339, 259), "Source", B_TITLED_WINDOW,
		B_NOT_RESIZABLE | B_QUIT_ON_WINDOW_CLOSE);
	BView* back = new BView(source->Bounds(), "back", B_FOLLOW_ALL, B_WILL_DRAW);
	back->SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
	source->AddChild(back);
	back->AddChild(new Swatch(BRect(20, 20, 99, 79), make_color(220, 0, 0)));
	back->AddChild(new Note(BRect(20, 120, 119, 159)));
	back->AddChild(new Inbox(BRect(160, 110, 279, 179), "Inbox"));
	source->Show();
	(new TargetWindow)->Show();
	app.Run();
	return 0;
}
