#include "yourapp.h"

#include "yourappwindow.h"

yourapp::yourapp() : BApplication("application/x-vnd.yourapp") {}

void yourapp::ReadyToRun()
{
	yourappwindow* window = new yourappwindow(BRect(100, 100, 300, 200));
	window->Show();
}

int main()
{
	yourapp app;
	app.Run();
	return 0;
}
