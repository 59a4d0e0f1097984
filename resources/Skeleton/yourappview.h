#ifndef YOURAPPVIEW_H
#define YOURAPPVIEW_H

#include <View.h>

class BButton;
class BStringView;

// Sent to the window by the button.
const uint32 BUTTON_ONE_MSG = 'BTN1';

// The main view: a line of text across the top and a button along the bottom.
class yourappview : public BView {
public:
	yourappview(BRect frame, const char* name);

	virtual void AttachedToWindow();

private:
	BStringView* txtInfo;
	BButton* btnOne;
};

#endif
