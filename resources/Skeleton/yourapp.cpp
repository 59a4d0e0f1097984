/*
 * Starts the skeleton application; its window is opened from ReadyToRun, after Run begins.
 */
#include "yourapp.h"

#include "yourappwindow.h"

yourapp::yourapp() : BApplication("application/x-vnd.yourapp") {}

void yourapp::ReadyToRun()
{
	yourappwindow* window = new yourappwindow();
	window->Show();
}

int main()
{
	yourapp app;
	app.Run();
	return 0;
}
