// A fresh file type database for one test: $XDG_DATA_HOME is root/data and
// $XDG_DATA_DIRS is root/system (a shared MIME database the test may fill in
// root/system/mime). The previous values come back afterwards.
#ifndef TESTS_TEMP_MIME_DATABASE_H
#define TESTS_TEMP_MIME_DATABASE_H

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

class TempMimeDatabase {
public:
	TempMimeDatabase()
	{
		char pattern[] = "/tmp/vorn-mimeXXXXXX";
		root = std::filesystem::canonical(mkdtemp(pattern)).string();
		for (Saved& saved : fSaved) {
			const char* old = getenv(saved.name);
			saved.had = old != nullptr;
			if (saved.had)
				saved.value = old;
		}
		std::filesystem::create_directories(root + "/data");
		std::filesystem::create_directories(root + "/system/mime");
		setenv("XDG_DATA_HOME", (root + "/data").c_str(), 1);
		setenv("XDG_DATA_DIRS", (root + "/system").c_str(), 1);
	}

	~TempMimeDatabase()
	{
		for (const Saved& saved : fSaved) {
			if (saved.had)
				setenv(saved.name, saved.value.c_str(), 1);
			else
				unsetenv(saved.name);
		}
		std::filesystem::remove_all(root);
	}

	std::string Path(const std::string& relative) const { return root + "/" + relative; }

	// Writes a file below root, making its folders.
	void Write(const std::string& relative, const std::string& content) const
	{
		std::filesystem::path path(Path(relative));
		std::filesystem::create_directories(path.parent_path());
		std::ofstream(path, std::ios::binary) << content;
	}

	std::string root;

private:
	struct Saved {
		const char* name;
		bool had = false;
		std::string value;
	};
	Saved fSaved[2] = {{"XDG_DATA_HOME"}, {"XDG_DATA_DIRS"}};
};

#endif
