// Loads the keyword tables from the list files of the source tree, once per
// test program, so that tests of the tables and the scanner see the real words.
#ifndef TESTS_SYNTAX_TOKEN_LISTS_H
#define TESTS_SYNTAX_TOKEN_LISTS_H

#include "syntax/Hash.h"

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace token_lists {

// A file of the source tree, by its path from the tree's root.
inline std::string ReadSourceFile(const std::string& path)
{
	std::ifstream in(std::string(VORN_SOURCE_DIR) + "/" + path, std::ios::binary);
	return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::string ReadListFile(const char* name)
{
	return ReadSourceFile(std::string("resources/") + name);
}

// The words of a list text: every non-empty line ended by a line feed.
inline std::vector<std::string> Words(const std::string& text)
{
	std::vector<std::string> words;
	size_t start = 0;
	for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
		if (end > start)
			words.push_back(text.substr(start, end - start));
	}
	return words;
}

// True when the tables hold the list files' words.
inline bool Load()
{
	static const bool loaded = [] {
		static std::string texts[3] = {ReadListFile("tokens_cpp.txt"),
		                               ReadListFile("tokens_be.txt"),
		                               ReadListFile("tokens_const.txt")};
		char* buffers[3];
		size_t sizes[3];
		for (int i = 0; i < 3; i++) {
			buffers[i] = texts[i].data();
			sizes[i] = texts[i].size();
		}
		return !texts[0].empty() && InitHashTableFrom(buffers, sizes);
	}();
	return loaded;
}

} // namespace token_lists

#endif
