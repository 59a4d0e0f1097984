/*
	HelloWorld

	The classic first program: a window with a view that draws a greeting.
*/

#include <Application.h>
#include <Window.h>
#include <View.h>

// Opens one fixed-size window whose view draws a line of text. The application's constructor
// creates the window, and the window's constructor adds the view and shows itself, so everything
// is set up before Run() starts the application's message loop. Closing the window asks the
// application to quit.
const char *APP_SIGNATURE = "application/x-vnd.Sample-HelloWorld";

class HelloView : public BView {
public:
					HelloView(BRect frame, const char *name, const char *text);
	virtual	void	AttachedToWindow();
	virtual	void	Draw(BRect updateRect);

private:
	const char		*fText;
};

class HelloWindow : public BWindow {
public:
					HelloWindow(BRect frame);
	virtual	bool	QuitRequested();
};

class HelloApplication : public BApplication {
public:
					HelloApplication();
};


HelloView::HelloView(BRect rect, const char *name, const char *text)
	: BView(rect, name, B_FOLLOW_ALL, B_WILL_DRAW)
{
	// Keeps the pointer and not a copy, so the text must outlive the view; a string literal does.
	fText = text;
}


void
HelloView::AttachedToWindow()
{
	SetFont(be_bold_font);
	SetFontSize(24);
}


void
HelloView::Draw(BRect)
{
	MovePenTo(BPoint(10, 35));
	DrawString(fText);
}


HelloWindow::HelloWindow(BRect frame)
	: BWindow(frame, "Hello", B_TITLED_WINDOW, B_NOT_RESIZABLE | B_NOT_ZOOMABLE)
{
	BRect r = Bounds();
	HelloView *view = new HelloView(r, "HelloView", "Hello, World!");
	AddChild(view);
	Show();
}


bool
HelloWindow::QuitRequested()
{
	be_app->PostMessage(B_QUIT_REQUESTED);
	return TRUE;
}


HelloApplication::HelloApplication()
	: BApplication(APP_SIGNATURE)
{
	BRect windowRect;
	// The edges are inclusive, so the window is 300 by 100 pixels.
	windowRect.Set(100, 80, 399, 179);
	new HelloWindow(windowRect);
}


int
main(int, char**)
{
	HelloApplication myApplication;
	myApplication.Run();
	return(0);
}
