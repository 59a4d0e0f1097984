#ifndef VORN_SNIPPETS_SEDITWINDOW_H
#define VORN_SNIPPETS_SEDITWINDOW_H

#include <Messenger.h>
#include <Window.h>

class BTextControl;

// A one-line field laid over a row of the snippet manager; Enter sends the
// text to the manager that opened it and closes the field.
class seditwindow : public BWindow {
public:
	seditwindow(BRect frame, const char* text, bool name, const BMessenger& manager);

	virtual void MessageReceived(BMessage* message);

	BView* view;
	BTextControl* text;

private:
	BMessenger fManager;
};

#endif
