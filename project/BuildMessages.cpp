/*
 * Turns a line of build output into a place in a source file. A line is first tried as a folder
 * change of make, which only updates a stack of entered folders; otherwise a path and its numbers
 * are parsed and the text around them decides the kind. Relative paths resolve against the top of
 * the stack, or the build folder when it is empty, so lines must be read in the order make printed
 * them.
 */
#include "project/BuildMessages.h"

#include <cstdlib>
#include <cstring>

namespace {

// Reads the decimal number at text[*at], moving *at past it.
bool Number(const std::string& text, size_t* at, int32* value)
{
	// Nine digits at most keep the value within an int32. A tenth digit stays at *at, where
	// FileLine then finds no colon and moves on. No digits, or a value of 0, give false.
	size_t start = *at;
	long long number = 0;
	while (*at < text.size() && text[*at] >= '0' && text[*at] <= '9' && *at - start < 9)
		number = number * 10 + (text[(*at)++] - '0');
	*value = (int32)number;
	return *at > start && number > 0;
}

bool StartsWith(const std::string& text, size_t at, const char* word)
{
	// at may equal the size, but past it compare throws.
	return text.compare(at, strlen(word), word) == 0;
}

// "PATH:LINE[:COLUMN]: " at text[from]; *after is the first byte past it.
bool FileLine(const std::string& text, size_t from, std::string* path, int32* line, int32* column,
              size_t* after)
{
	for (size_t colon = text.find(':', from); colon != std::string::npos;
	     colon = text.find(':', colon + 1)) {
		size_t at = colon + 1;
		if (colon == from || !Number(text, &at, line))
			continue;
		*column = 0;
		// Without a number here, at stays on the colon after the line, so "a.c:12: error: x"
		// passes with column 0.
		if (at < text.size() && text[at] == ':') {
			size_t columnAt = at + 1;
			int32 number;
			if (Number(text, &columnAt, &number)) {
				*column = number;
				at = columnAt;
			}
		}
		if (at < text.size() && text[at] == ':') {
			*path = text.substr(from, colon - from);
			*after = at + 1;
			while (*after < text.size() && text[*after] == ' ')
				(*after)++;
			return true;
		}
	}
	return false;
}

} // namespace

BuildMessages::BuildMessages(std::string buildFolder) : fBuildFolder(std::move(buildFolder)) {}

bool BuildMessages::Read(const std::string& line, BuildPlace* place)
{
	if (ReadFolderChange(line))
		return false;

	std::string path;
	int32 number = 0, column = 0;
	size_t after = 0;
	// make: *** [makefile:12: target] Error 2
	size_t bracket = line.find(": *** [");
	if (bracket != std::string::npos && StartsWith(line, 0, "make")) {
		// The 7 is the length of ": *** [", so the path starts right after the bracket.
		if (!FileLine(line, bracket + 7, &path, &number, &column, &after))
			return false;
		place->kind = BuildPlace::kError;
	} else {
		if (!FileLine(line, 0, &path, &number, &column, &after))
			return false;
		if (StartsWith(line, after, "error:") || StartsWith(line, after, "fatal error:") ||
		    StartsWith(line, after, "undefined reference") ||
		    StartsWith(line, after, "multiple definition"))
			place->kind = BuildPlace::kError;
		else if (StartsWith(line, after, "warning:"))
			place->kind = BuildPlace::kWarning;
		else if (StartsWith(line, after, "note:"))
			place->kind = BuildPlace::kNote;
		else
			return false;
	}
	// *place is written in full only once the line has matched; a false return leaves it
	// untouched.
	place->path = Resolve(path);
	place->line = number;
	place->column = column;
	return true;
}

bool BuildMessages::ReadFolderChange(const std::string& line)
{
	if (!StartsWith(line, 0, "make"))
		return false;
	static const char* const kEntering = ": Entering directory ";
	static const char* const kLeaving = ": Leaving directory ";
	size_t at = line.find(kEntering);
	bool entering = at != std::string::npos;
	if (!entering)
		at = line.find(kLeaving);
	if (at == std::string::npos)
		return false;
	at += strlen(entering ? kEntering : kLeaving);
	// The folder is quoted as '...' or `...'.
	if (at >= line.size() || (line[at] != '\'' && line[at] != '`'))
		return false;
	// The last quote ends the folder, so an apostrophe within its name is kept.
	size_t end = line.rfind('\'');
	if (end == std::string::npos || end <= at)
		return false;
	std::string folder = line.substr(at + 1, end - at - 1);
	// Leaving pops the newest folder without comparing names, and does nothing on an empty stack.
	if (entering)
		fEntered.push_back(folder);
	else if (!fEntered.empty())
		fEntered.pop_back();
	return true;
}

std::string BuildMessages::Resolve(const std::string& path) const
{
	if (!path.empty() && path[0] == '/')
		return path;
	const std::string& folder = fEntered.empty() ? fBuildFolder : fEntered.back();
	if (folder.empty())
		return path;
	return folder + "/" + path;
}
