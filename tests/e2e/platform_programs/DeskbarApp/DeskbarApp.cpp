// DeskbarApp: puts a small status view into the Deskbar's tray when there is
// a Deskbar, and tells in its window what the Deskbar answered.

#include <Application.h>
#include <Deskbar.h>
#include <Window.h>

#include <stdio.h>
#include <string.h>

// Asks the Deskbar for its position and offers it a tray item, then shows both answers as text.
// The StatusWindow constructor does this once, so the labels do not follow later changes. The id
// of an added item is kept in fAdded until QuitRequested() removes it.
class TrayView : public BView {
public:
	TrayView()
		: BView(BRect(0, 0, 15, 15), "DeskbarApp tray", B_FOLLOW_NONE, B_WILL_DRAW)
	{
		SetViewColor(B_TRANSPARENT_COLOR);
	}

	void Draw(BRect)
	{
		SetHighColor(0, 120, 255);
		FillEllipse(Bounds());
	}
};

static const char *
location_name(deskbar_location location)
{
	switch (location) {
		case B_DESKBAR_TOP: return "top";
		case B_DESKBAR_BOTTOM: return "bottom";
		case B_DESKBAR_LEFT_TOP: return "left top";
		case B_DESKBAR_RIGHT_TOP: return "right top";
		case B_DESKBAR_LEFT_BOTTOM: return "left bottom";
		case B_DESKBAR_RIGHT_BOTTOM: return "right bottom";
	}
	// Covers values outside the six positions, so the caller always gets a string to print.
	return "unknown";
}

class StatusWindow : public BWindow {
public:
	StatusWindow()
		: BWindow(BRect(100, 100, 419, 199), "Deskbar Status", B_TITLED_WINDOW,
			B_NOT_RESIZABLE)
	{
		BView *back = new BView(Bounds(), "back", B_FOLLOW_ALL, 0);
		back->SetViewColor(216, 216, 216);
		AddChild(back);

		BDeskbar deskbar;
		char text[128];
		if (deskbar.IsRunning()) {
			bool expanded;
			deskbar_location where = deskbar.Location(&expanded);
			sprintf(text, "Deskbar at the %s", location_name(where));
		} else
			strcpy(text, "No Deskbar is running");
		back->AddChild(new BStringView(BRect(10, 10, 310, 30), "where", text));

		int32 id;
		TrayView tray;
		// Tried even when no Deskbar is running; the error is then shown in the second label.
		status_t result = deskbar.AddItem(&tray, &id);
		if (result == B_OK)
			sprintf(text, "Tray item %ld added", id);
		else
			sprintf(text, "Tray item not added: %s", strerror(result));
		// The buffer can serve both labels because a string view copies its text.
		back->AddChild(new BStringView(BRect(10, 40, 310, 60), "tray", text));
		// The id counts only on success; -1 tells QuitRequested() that there is nothing to remove.
		fAdded = result == B_OK ? id : -1;
	}

	bool QuitRequested()
	{
		if (fAdded >= 0)
			BDeskbar().RemoveItem(fAdded);
		be_app->PostMessage(B_QUIT_REQUESTED);
		return true;
	}

private:
	int32 fAdded;
};

int
main()
{
	BApplication app("application/x-vnd.Sample-DeskbarApp");
	(new StatusWindow())->Show();
	app.Run();
	return 0;
}
