#ifndef BARBER_WINDOW_H
#define BARBER_WINDOW_H

#include <Window.h>

// The small modal window with a moving barber pole shown during a search.
class barberwindow : public BWindow {
public:
	barberwindow(const char* text);

	virtual void CenterWindow();
};

#endif
