// PicButton: picture buttons whose pictures are drawn from bitmaps made by
// hand, one pixel at a time.

#include <Application.h>
#include <Bitmap.h>
#include <Picture.h>
#include <PictureButton.h>
#include <StringView.h>
#include <Window.h>

#include <stdio.h>

// Turns plain bitmaps into pictures and pictures into two buttons, then reports their use in a
// status line. The constructor runs the chain in order: make_square() fills the pixels, Record()
// captures a bitmap in a BPicture by way of a view, and the buttons are made from the pictures.
// From then on the buttons reach the window through MSG_TOGGLED and MSG_PRESSED.
#define BUTTON_SIZE 48
#define MSG_TOGGLED 'togl'
#define MSG_PRESSED 'pres'

// A square of one colour with a darker frame, in the 32-bit layout
// (blue, green, red, alpha).
static BBitmap *
make_square(uint8 red, uint8 green, uint8 blue)
{
	BBitmap *bitmap = new BBitmap(BRect(0, 0, BUTTON_SIZE - 1, BUTTON_SIZE - 1), B_RGB_32_BIT);
	uint8 *bits = (uint8 *)bitmap->Bits();
	// Rows may be padded, so the step from row to row comes from the bitmap and not from
	// BUTTON_SIZE * 4.
	int32 bpr = bitmap->BytesPerRow();
	for (int32 y = 0; y < BUTTON_SIZE; y++) {
		uint8 *row = bits + y * bpr;
		for (int32 x = 0; x < BUTTON_SIZE; x++) {
			// The frame is 3 pixels wide, at 0 to 2 and 45 to 47. Colours are halved there: red
			// 220 gives the bytes 0, 0, 110, 255.
			bool edge = x < 3 || y < 3 || x >= BUTTON_SIZE - 3 || y >= BUTTON_SIZE - 3;
			row[x * 4 + 0] = edge ? blue / 2 : blue;
			row[x * 4 + 1] = edge ? green / 2 : green;
			row[x * 4 + 2] = edge ? red / 2 : red;
			row[x * 4 + 3] = 255;
		}
	}
	return bitmap;
}

class ButtonWindow : public BWindow {
public:
	ButtonWindow();
	virtual void MessageReceived(BMessage *message);
	virtual bool QuitRequested();

private:
	BPicture *Record(BView *view, BBitmap *bitmap);

	BStringView *fStatus;
};

ButtonWindow::ButtonWindow()
	: BWindow(BRect(100, 100, 339, 219), "Picture Buttons", B_TITLED_WINDOW,
		B_NOT_RESIZABLE | B_NOT_ZOOMABLE)
{
	BView *back = new BView(Bounds(), "back", B_FOLLOW_ALL, B_WILL_DRAW);
	back->SetViewColor(216, 216, 216);
	// The view has to be in the window before Record() uses it, because recording needs an
	// attached view.
	AddChild(back);

	BBitmap *green = make_square(0, 200, 0);
	BBitmap *red = make_square(220, 0, 0);
	BBitmap *blue = make_square(0, 0, 220);

	BPicture *off = Record(back, green);
	BPicture *on = Record(back, red);
	BPicture *other = Record(back, blue);

	BRect frame(10, 10, 10 + BUTTON_SIZE - 1, 10 + BUTTON_SIZE - 1);
	BPictureButton *toggle = new BPictureButton(frame, "toggle", off, on,
		new BMessage(MSG_TOGGLED), B_TWO_STATE_BUTTON);
	back->AddChild(toggle);

	// Moves right by 68: the first button covers x from 10 to 57, the second from 78 to 125.
	frame.OffsetBy(BUTTON_SIZE + 20, 0);
	BPictureButton *press = new BPictureButton(frame, "press", other, on,
		new BMessage(MSG_PRESSED));
	back->AddChild(press);

	// The starting text matches the toggle, whose value is 0 until it is pressed.
	fStatus = new BStringView(BRect(10, 80, 230, 100), "status", "Toggle is off");
	back->AddChild(fStatus);

	// Everything made above belongs to this constructor. The pictures go after both buttons are
	// built, since "on" is the pressed look of each.
	delete off;
	delete on;
	delete other;
	delete green;
	delete red;
	delete blue;
}

BPicture *
ButtonWindow::Record(BView *view, BBitmap *bitmap)
{
	// Until EndPicture() the drawing goes into the picture and not to the screen. EndPicture()
	// returns the picture passed in here, which the caller must delete.
	view->BeginPicture(new BPicture);
	view->DrawBitmap(bitmap, BPoint(0, 0));
	return view->EndPicture();
}

void
ButtonWindow::MessageReceived(BMessage *message)
{
	switch (message->what) {
		case MSG_TOGGLED:
		{
			BPictureButton *source;
			// The control adds its own pointer as "source" when it sends the message, and its
			// value has already changed by then.
			if (message->FindPointer("source", (void **)&source) == B_OK)
				fStatus->SetText(source->Value() ? "Toggle is on" : "Toggle is off");
			break;
		}
		case MSG_PRESSED:
			fStatus->SetText("Pressed");
			break;
		default:
			BWindow::MessageReceived(message);
	}
}

bool
ButtonWindow::QuitRequested()
{
	be_app->PostMessage(B_QUIT_REQUESTED);
	return true;
}

int
main()
{
	BApplication app("application/x-vnd.Sample-PicButton");
	(new ButtonWindow())->Show();
	app.Run();
	return 0;
}
