// The whole of a file as a string ("" when it cannot be read).
#ifndef TESTS_FILE_TEXT_H
#define TESTS_FILE_TEXT_H

#include <fstream>
#include <iterator>
#include <string>

namespace test_support {

inline std::string ReadFile(const std::string& path)
{
	std::ifstream in(path, std::ios::binary);
	return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace test_support

#endif
