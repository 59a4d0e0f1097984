// Small helpers the SDK's command-line tools share.
#ifndef VORN_DEVELOP_TOOL_SUPPORT_H
#define VORN_DEVELOP_TOOL_SUPPORT_H

#include <stdio.h>
#include <string>

// The whole contents of a file ("-" is standard input); false when it
// cannot be read (missing, a folder, an input error).
inline bool read_whole_file(const std::string& path, std::string& out)
{
	FILE* file = path == "-" ? stdin : fopen(path.c_str(), "rb");
	if (file == NULL)
		return false;
	char buffer[65536];
	size_t got;
	out.clear();
	while ((got = fread(buffer, 1, sizeof(buffer), file)) > 0)
		out.append(buffer, got);
	bool ok = !ferror(file);
	if (file != stdin)
		fclose(file);
	return ok;
}

#endif
