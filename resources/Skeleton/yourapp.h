#ifndef YOURAPP_H
#define YOURAPP_H

#include <Application.h>

// The application: it opens the main window once it runs.
class yourapp : public BApplication {
public:
	yourapp();

	virtual void ReadyToRun();
};

#endif
