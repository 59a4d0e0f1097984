#include "app/VornApplication.h"

int main()
{
	VornApplication* application = new VornApplication;
	application->Run();
	delete application;
	return 0;
}
