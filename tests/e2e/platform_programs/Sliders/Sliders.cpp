// Sliders: three sliders with hash marks and limit labels; moving one
// updates the read-out below.

#include <Application.h>
#include <Window.h>
#include <View.h>
#include <Slider.h>
#include <StringView.h>

#include <stdio.h>

enum {
	MSG_VOLUME = 'volu',
	MSG_BALANCE = 'bala',
	MSG_SPEED = 'sped'
};

class SliderWindow : public BWindow {
public:
	SliderWindow(BRect frame);
	virtual void MessageReceived(BMessage *msg);
	virtual bool QuitRequested();

private:
	void SetReadout(const char *what, int32 value);

	BStringView *fReadout;
};

SliderWindow::SliderWindow(BRect frame)
	: BWindow(frame, "Sliders", B_TITLED_WINDOW, B_NOT_ZOOMABLE | B_NOT_RESIZABLE)
{
	BView *back = new BView(Bounds(), "back", B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
	back->SetViewColor(216, 216, 216, 255);
	AddChild(back);

	BRect r(10, 10, 290, 60);
	// The message goes out when the thumb is let go; the window is the target by default.
	BSlider *volume = new BSlider(r, "volume", "Volume", new BMessage(MSG_VOLUME), 0, 100);
	volume->SetHashMarks(B_HASH_MARKS_BOTTOM);
	// 11 marks over 0 to 100 put one at every 10; below, 5 over -50 to 50 put one at every 25, and
	// 10 over 1 to 10 one at each value.
	volume->SetHashMarkCount(11);
	volume->SetLimitLabels("Quiet", "Loud");
	volume->SetValue(70);
	rgb_color fill = {0, 160, 0, 255};
	volume->UseFillColor(true, &fill);
	back->AddChild(volume);

	// Each slider is 50 high, so a shift of 60 leaves a gap of 10: the next one runs from 70 to
	// 120.
	r.OffsetBy(0, 60);
	BSlider *balance = new BSlider(r, "balance", "Balance", new BMessage(MSG_BALANCE), -50,
		50, B_TRIANGLE_THUMB);
	balance->SetHashMarks(B_HASH_MARKS_BOTH);
	balance->SetHashMarkCount(5);
	balance->SetLimitLabels("Left", "Right");
	// Sent while the thumb is being dragged, so the balance read-out follows it; the other two
	// sliders report on release.
	balance->SetModificationMessage(new BMessage(MSG_BALANCE));
	back->AddChild(balance);

	r.OffsetBy(0, 60);
	BSlider *speed = new BSlider(r, "speed", "Speed", new BMessage(MSG_SPEED), 1, 10,
		B_BLOCK_THUMB);
	speed->SetHashMarks(B_HASH_MARKS_TOP);
	speed->SetHashMarkCount(10);
	speed->SetKeyIncrementValue(1);
	rgb_color bar = {255, 200, 0, 255};
	speed->SetBarColor(bar);
	speed->SetValue(3);
	back->AddChild(speed);

	// SetValue sends no message, so the starting text repeats the 70 set above; change both
	// together.
	fReadout = new BStringView(BRect(10, 200, 290, 220), "readout", "Volume: 70");
	back->AddChild(fReadout);
}

void
SliderWindow::SetReadout(const char *what, int32 value)
{
	char text[64];
	sprintf(text, "%s: %ld", what, value);
	fReadout->SetText(text);
}

void
SliderWindow::MessageReceived(BMessage *msg)
{
	int32 value;
	// BControl adds be:value when it sends its message. Messages without it are left to BWindow.
	if (msg->FindInt32("be:value", &value) != B_OK) {
		BWindow::MessageReceived(msg);
		return;
	}
	switch (msg->what) {
		case MSG_VOLUME:
			SetReadout("Volume", value);
			break;
		case MSG_BALANCE:
			SetReadout("Balance", value);
			break;
		case MSG_SPEED:
			SetReadout("Speed", value);
			break;
		default:
			BWindow::MessageReceived(msg);
	}
}

bool
SliderWindow::QuitRequested()
{
	// Closing the window alone would not end app.Run, so the application is asked to quit too.
	be_app->PostMessage(B_QUIT_REQUESTED);
	return true;
}

int
main()
{
	BApplication app("application/x-vnd.Sample-Sliders");
	BWindow *window = new SliderWindow(BRect(100, 100, 399, 329));
	window->Show();
	app.Run();
	return 0;
}
