#include "app/VornApplication.h"

#include <stdio.h>

int main()
{
	// Diagnostics reach a log or a pipe line by line.
	setvbuf(stdout, NULL, _IOLBF, 0);
	VornApplication* application = new VornApplication;
	application->Run();
	delete application;
	return 0;
}
