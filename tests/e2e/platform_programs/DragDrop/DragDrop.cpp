// DragDrop: colour swatches in one window are dragged onto a well in
// another; a drop paints the well in the colour.

#include <Application.h>
#include <Window.h>
#include <View.h>
#include <Message.h>
#include <String.h>

#include <stdio.h>

// A mouse press on a swatch starts a drag that carries the swatch's colour as raw data in a
// message, and the well takes the colour out when that message is dropped on it. The two sides
// share no pointers: the field name "RGBColor" and the type B_RGB_COLOR_TYPE are their whole
// agreement, so both ends must change together. Closing either window quits the application.
class SwatchView : public BView {
public:
	SwatchView(BRect frame, const char *name, rgb_color color)
		: BView(frame, name, B_FOLLOW_NONE, B_WILL_DRAW), fColor(color)
	{
		SetViewColor(color);
	}

	void MouseDown(BPoint where)
	{
		BMessage message(B_PASTE);
		message.AddData("RGBColor", B_RGB_COLOR_TYPE, &fColor, sizeof(fColor));
		// The drag outline is centred on the pointer, in the swatch's own coordinates: a press at
		// (5, 5) gives (-5, -5) to (15, 15).
		BRect rect(where.x - 10, where.y - 10, where.x + 10, where.y + 10);
		DragMessage(&message, rect);
	}

private:
	rgb_color fColor;
};

class WellView : public BView {
public:
	WellView(BRect frame)
		: BView(frame, "well", B_FOLLOW_ALL, B_WILL_DRAW), fDrops(0)
	{
		SetViewColor(255, 255, 255);
	}

	void Draw(BRect)
	{
		SetHighColor(0, 0, 0);
		StrokeRect(Bounds());
		BString text;
		text << "Drops: " << fDrops;
		DrawString(text.String(), BPoint(10, 20));
	}

	void MessageReceived(BMessage *message)
	{
		const rgb_color *color;
		ssize_t size;
		// A message that was not dropped, or has no colour under that name and type, goes on to
		// BView and leaves the count and the colour alone.
		if (message->WasDropped()
			&& message->FindData("RGBColor", B_RGB_COLOR_TYPE, (const void **)&color,
				&size) == B_OK) {
			fDrops++;
			SetViewColor(*color);
			// The new view colour appears when the area is redrawn, and the same redraw brings the
			// count up to date.
			Invalidate();
			return;
		}
		BView::MessageReceived(message);
	}

private:
	int32 fDrops;
};

class SourceWindow : public BWindow {
public:
	SourceWindow()
		: BWindow(BRect(50, 100, 249, 179), "Colors", B_TITLED_WINDOW, B_NOT_RESIZABLE)
	{
		BView *back = new BView(Bounds(), "back", B_FOLLOW_ALL, 0);
		back->SetViewColor(216, 216, 216);
		AddChild(back);
		rgb_color colors[3] = {{220, 0, 0, 255}, {0, 180, 0, 255}, {0, 0, 220, 255}};
		const char *names[3] = {"red", "green", "blue"};
		// Swatches start 65 apart and span 50: i = 1 covers x from 75 to 125.
		for (int32 i = 0; i < 3; i++)
			back->AddChild(new SwatchView(BRect(10 + i * 65, 10, 60 + i * 65, 60), names[i],
				colors[i]));
	}

	bool QuitRequested()
	{
		be_app->PostMessage(B_QUIT_REQUESTED);
		return true;
	}
};

class TargetWindow : public BWindow {
public:
	TargetWindow()
		: BWindow(BRect(300, 100, 499, 249), "Drop Here", B_TITLED_WINDOW, B_NOT_RESIZABLE)
	{
		AddChild(new WellView(Bounds()));
	}

	bool QuitRequested()
	{
		be_app->PostMessage(B_QUIT_REQUESTED);
		return true;
	}
};

class DragApp : public BApplication {
public:
	DragApp() : BApplication("application/x-vnd.Sample-DragDrop") {}

	void ReadyToRun()
	{
		(new SourceWindow())->Show();
		(new TargetWindow())->Show();
	}
};

int
main()
{
	DragApp app;
	app.Run();
	return 0;
}
