#ifndef VORN_PROJECT_CONTROLVIEW_H
#define VORN_PROJECT_CONTROLVIEW_H

#include <View.h>

class BButton;

// The build commands, sent by the buttons and the Project menu to the window.
enum {
	MAKE_MSG = 0x100F,
	MAKE_CLEAN_MSG = 0x1010,
	RUN_MSG = 0x1011,
};

// The pane with the Make, Make Clean and Run buttons. They start disabled;
// opening a project enables them (SetEnabled).
class controlview : public BView {
public:
	controlview(BRect frame, const char* name);

	void SetEnabled(bool enabled);

	BButton* makeButton;
	BButton* makeCleanButton;
	BButton* runButton;
};

#endif
