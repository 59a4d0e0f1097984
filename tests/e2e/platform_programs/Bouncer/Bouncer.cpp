// Bouncer: a ball bouncing in an off-screen bitmap, drawn by a thread of its
// own and copied to the window; the thread is killed when the window closes.

#include <Application.h>
#include <Bitmap.h>
#include <OS.h>
#include <View.h>
#include <Window.h>

// Animates a ball with two threads that share one bitmap. The animator thread moves the ball and
// paints it in Step(), then invalidates the view; the window thread answers by copying the bitmap
// in Draw(). Step() takes the bitmap's lock and releases it before animate() asks for the
// window's, so the animator does not hold both at once.
#define WIDTH 240
#define HEIGHT 160
#define BALL 24

class BounceView : public BView {
public:
	BounceView(BRect frame, BBitmap *bitmap)
		: BView(frame, "bounce", B_FOLLOW_NONE, B_WILL_DRAW), fBitmap(bitmap)
	{
		// Stops the background from being erased before each Draw(), which would flicker.
		SetViewColor(B_TRANSPARENT_32_BIT);
	}

	void Draw(BRect)
	{
		DrawBitmap(fBitmap, B_ORIGIN);
	}

private:
	BBitmap *fBitmap;
};

class BounceWindow : public BWindow {
public:
	BounceWindow();
	~BounceWindow();
	bool QuitRequested();

private:
	static int32 animate(void *data);
	void Step();

	BBitmap *fBitmap;
	BView *fOffscreen;
	BounceView *fView;
	thread_id fThread;
	float fX, fY, fDX, fDY;
};

BounceWindow::BounceWindow()
	: BWindow(BRect(100, 100, 100 + WIDTH - 1, 100 + HEIGHT - 1), "Bouncer",
		B_TITLED_WINDOW, B_NOT_RESIZABLE | B_NOT_ZOOMABLE)
{
	BRect bounds(0, 0, WIDTH - 1, HEIGHT - 1);
	fBitmap = new BBitmap(bounds, B_RGB32, true);
	fOffscreen = new BView(bounds, "offscreen", B_FOLLOW_NONE, 0);
	fBitmap->AddChild(fOffscreen);

	fView = new BounceView(bounds, fBitmap);
	AddChild(fView);

	fX = 20;
	fY = 30;
	fDX = 4;
	fDY = 3;
	// Paints a first frame, so the bitmap has a picture before the thread starts.
	Step();

	fThread = spawn_thread(animate, "animator", B_DISPLAY_PRIORITY, this);
	resume_thread(fThread);
}

BounceWindow::~BounceWindow()
{
	delete fBitmap;
}

void
BounceWindow::Step()
{
	fX += fDX;
	fY += fDY;
	// The ball may overshoot by one step: x reaches 220, past the limit of 216, turns, and is back
	// at 216 on the next step.
	if (fX < 0 || fX + BALL > WIDTH)
		fDX = -fDX;
	if (fY < 0 || fY + BALL > HEIGHT)
		fDY = -fDY;

	if (fBitmap->Lock()) {
		fOffscreen->SetHighColor(0, 0, 0);
		fOffscreen->FillRect(fOffscreen->Bounds());
		fOffscreen->SetHighColor(255, 40, 40);
		fOffscreen->FillEllipse(BRect(fX, fY, fX + BALL, fY + BALL));
		// Waits until the drawing has reached the bitmap, before it is copied.
		fOffscreen->Sync();
		fBitmap->Unlock();
	}
}

int32
BounceWindow::animate(void *data)
{
	BounceWindow *window = (BounceWindow *)data;
	while (true) {
		window->Step();
		if (window->Lock()) {
			window->fView->Invalidate();
			window->Unlock();
		}
		snooze(30000);
	}
	return 0;
}

bool
BounceWindow::QuitRequested()
{
	// Holding the bitmap keeps the thread out of its drawing.
	fBitmap->Lock();
	// The loop in animate() has no exit, so the thread is ended here, before the window it points
	// to goes away.
	kill_thread(fThread);
	fBitmap->Unlock();
	be_app->PostMessage(B_QUIT_REQUESTED);
	return true;
}

int
main()
{
	BApplication app("application/x-vnd.Sample-Bouncer");
	(new BounceWindow())->Show();
	app.Run();
	return 0;
}
