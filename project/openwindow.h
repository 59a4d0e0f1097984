#ifndef OPEN_WINDOW_H
#define OPEN_WINDOW_H

#include <Window.h>

// "Browse Projects": finds the project folders below a path.
class openwindow : public BWindow {
public:
	openwindow();

	virtual bool QuitRequested();
	virtual void CenterWindow();
};

#endif
