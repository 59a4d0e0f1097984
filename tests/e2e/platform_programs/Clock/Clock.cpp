// Clock: an analog face with a digital read-out, ticked once a second by a
// BMessageRunner.

#include <be/app/Application.h>
#include <be/app/MessageRunner.h>
#include <be/interface/Window.h>
#include <be/interface/View.h>

#include <math.h>
#include <stdio.h>
#include <time.h>

// Draws a clock from a single stored time. The message runner sends MSG_TICK to the window, which
// passes the current time to SetTime(); that stores it and invalidates the view, and Draw() paints
// the whole face anew. Since each tick reads the system clock instead of counting, a late or lost
// tick does not make the clock run slow.
#define MSG_TICK 'tick'

static const rgb_color kFaceColor = {255, 255, 200, 255};
static const rgb_color kRimColor = {40, 40, 120, 255};

class ClockView : public BView {
public:
	ClockView(BRect frame)
		: BView(frame, "clock", B_FOLLOW_ALL, B_WILL_DRAW)
	{
		SetViewColor(216, 216, 216);
		fNow = time(NULL);
	}

	void SetTime(time_t now)
	{
		fNow = now;
		Invalidate();
	}

	virtual void Draw(BRect /*updateRect*/)
	{
		BRect face(20, 20, 180, 180);
		SetHighColor(kFaceColor);
		FillEllipse(face);
		SetHighColor(kRimColor);
		SetPenSize(3);
		StrokeEllipse(face);
		SetPenSize(1);

		BPoint center(100, 100);
		for (int32 i = 0; i < 12; i++) {
			float angle = i * M_PI / 6;
			// Angles run clockwise from twelve: sine gives x, and cosine is subtracted because y
			// grows downwards. For i = 3 the mark ends at (175, 100), three o'clock.
			BPoint outer(center.x + 75 * sin(angle), center.y - 75 * cos(angle));
			BPoint inner(center.x + 65 * sin(angle), center.y - 65 * cos(angle));
			StrokeLine(inner, outer);
		}

		struct tm *local = localtime(&fNow);
		// The minutes move the hour hand between marks: 15:30 gives 3.5 twelfths of a turn, or 105
		// degrees.
		float hour = (local->tm_hour % 12 + local->tm_min / 60.0) * M_PI / 6;
		float minute = local->tm_min * M_PI / 30;
		float second = local->tm_sec * M_PI / 30;

		SetPenSize(4);
		StrokeLine(center, BPoint(center.x + 40 * sin(hour), center.y - 40 * cos(hour)));
		SetPenSize(2);
		StrokeLine(center, BPoint(center.x + 60 * sin(minute), center.y - 60 * cos(minute)));
		SetPenSize(1);
		SetHighColor(200, 0, 0);
		StrokeLine(center, BPoint(center.x + 65 * sin(second), center.y - 65 * cos(second)));

		char text[32];
		strftime(text, sizeof(text), "%H:%M:%S", local);
		SetHighColor(0, 0, 0);
		SetFontSize(18);
		font_height height;
		GetFontHeight(&height);
		float width = StringWidth(text);
		// DrawString() takes the baseline, so adding the ascent puts the top of the text at 210.
		// Half the width is subtracted to centre it under the face.
		DrawString(text, BPoint(100 - width / 2, 210 + height.ascent));
	}

private:
	time_t fNow;
};

class ClockWindow : public BWindow {
public:
	ClockWindow()
		: BWindow(BRect(150, 100, 349, 339), "Clock", B_TITLED_WINDOW,
			B_NOT_RESIZABLE | B_NOT_ZOOMABLE)
	{
		fView = new ClockView(Bounds());
		AddChild(fView);
		// The interval is in microseconds, so this is one second.
		fRunner = new BMessageRunner(BMessenger(this), new BMessage(MSG_TICK), 1000000);
	}

	virtual ~ClockWindow()
	{
		// Ends the ticks together with the window that receives them.
		delete fRunner;
	}

	virtual void MessageReceived(BMessage *message)
	{
		switch (message->what) {
			case MSG_TICK:
				fView->SetTime(time(NULL));
				break;
			default:
				BWindow::MessageReceived(message);
		}
	}

	virtual bool QuitRequested()
	{
		be_app->PostMessage(B_QUIT_REQUESTED);
		return true;
	}

private:
	ClockView *fView;
	BMessageRunner *fRunner;
};

class ClockApp : public BApplication {
public:
	ClockApp()
		: BApplication("application/x-vnd.Sample-Clock")
	{
	}

	virtual void ReadyToRun()
	{
		(new ClockWindow())->Show();
	}
};

int main()
{
	ClockApp app;
	app.Run();
	return 0;
}
