#include "app/InstanceLink.h"
#include "app/SettingsFolder.h"
#include "app/VornApplication.h"

#include <Directory.h>
#include <FindDirectory.h>
#include <Path.h>

#include <stdio.h>

#include <string>
#include <vector>

namespace {

// The socket of the running Vorn; without a runtime folder it lives in the
// settings folder, made here if this is the first start.
std::string LinkPath()
{
	BPath settings;
	SettingsPath(NULL, &settings);
	if (settings.InitCheck() == B_OK)
		create_directory(settings.Path(), 0700);
	return InstanceLink::SocketPath(settings.InitCheck() == B_OK ? settings.Path() : "/tmp");
}

} // namespace

int main(int argc, char** argv)
{
	// Diagnostics reach a log or a pipe line by line.
	setvbuf(stdout, NULL, _IOLBF, 0);
	std::string linkPath = LinkPath();
	// Files and folders go to the Vorn already running on this display. A
	// start without any (New Window) is a program of its own.
	if (argc > 1) {
		std::vector<std::string> paths(argv + 1, argv + argc);
		if (InstanceLink(linkPath).HandOff(paths) == B_OK)
			return 0;
	}
	VornApplication* application = new VornApplication;
	{
		InstanceLink link(linkPath);
		link.Listen(application);
		application->Run();
	}
	delete application;
	return 0;
}
