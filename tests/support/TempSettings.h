// A fresh user settings folder (and its "Vorn" folder) for one test, removed
// afterwards; the previous settings location comes back.
#ifndef TESTS_TEMP_SETTINGS_H
#define TESTS_TEMP_SETTINGS_H

#include <cstdlib>
#include <filesystem>
#include <string>

class TempSettings {
public:
	TempSettings()
	{
		char pattern[] = "/tmp/vorn-settingsXXXXXX";
		root = mkdtemp(pattern);
		const char* old = getenv("XDG_CONFIG_HOME");
		fHadOld = old != nullptr;
		if (fHadOld)
			fOld = old;
		setenv("XDG_CONFIG_HOME", root.c_str(), 1);
		std::filesystem::create_directory(Vorn());
	}

	~TempSettings()
	{
		if (fHadOld)
			setenv("XDG_CONFIG_HOME", fOld.c_str(), 1);
		else
			unsetenv("XDG_CONFIG_HOME");
		std::filesystem::remove_all(root);
	}

	// The settings folder "Vorn", or a file in it.
	std::string Vorn(const std::string& name = "") const
	{
		return name.empty() ? root + "/Vorn" : root + "/Vorn/" + name;
	}

	std::string root;

private:
	bool fHadOld = false;
	std::string fOld;
};

#endif
