#ifndef YOURAPPWINDOW_H
#define YOURAPPWINDOW_H

#include <Window.h>

class yourappview;

// The main window; closing it quits the application.
class yourappwindow : public BWindow {
public:
	yourappwindow();

	virtual void MessageReceived(BMessage* message);
	virtual bool QuitRequested();

private:
	yourappview* vwMain;
};

#endif
