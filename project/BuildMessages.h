#ifndef BUILD_MESSAGES_H
#define BUILD_MESSAGES_H

#include <SupportDefs.h>

#include <string>
#include <vector>

// A place in a source file that a line of build output names.
struct BuildPlace {
	enum Kind { kError, kWarning, kNote };

	std::string path; // absolute when the build folder is known
	int32 line = 0;
	int32 column = 0; // 0 when the line names none
	Kind kind = kError;
};

// Reads build output line by line, as make prints it: compiler and linker
// messages with a file and line, make's own errors, and the folders that
// recursive makes enter and leave, against which relative paths resolve.
class BuildMessages {
public:
	explicit BuildMessages(std::string buildFolder);

	// True, with *place filled, when the line names a place.
	bool Read(const std::string& line, BuildPlace* place);

private:
	bool ReadFolderChange(const std::string& line);
	std::string Resolve(const std::string& path) const;

	std::string fBuildFolder;
	std::vector<std::string> fEntered;
};

#endif
