/*
 * Splits a URI list into lines, drops those that do not name a file on this host, and decodes the
 * rest into absolute paths in list order. The one-argument form looks up the host name and calls
 * the other.
 */
#include "platform/display/x11/UriList.h"

#include <unistd.h>

namespace kit {
namespace x11 {

namespace {

int HexValue(char c)
{
	if (c >= '0' && c <= '9')
		return c - '0';
	if (c >= 'a' && c <= 'f')
		return c - 'a' + 10;
	if (c >= 'A' && c <= 'F')
		return c - 'A' + 10;
	return -1;
}

} // namespace

std::vector<std::string> PathsFromUriList(const std::string& list, const std::string& host)
{
	std::vector<std::string> paths;
	size_t start = 0;
	while (start < list.size()) {
		size_t end = list.find('\n', start);
		if (end == std::string::npos)
			end = list.size();
		std::string line = list.substr(start, end - start);
		start = end + 1;
		// Lines may end in CR LF, and a CR left on would become part of the path.
		if (!line.empty() && line.back() == '\r')
			line.pop_back();
		if (line.empty() || line[0] == '#' || line.compare(0, 5, "file:") != 0)
			continue;
		std::string rest = line.substr(5);
		if (rest.compare(0, 2, "//") == 0) {
			size_t slash = rest.find('/', 2);
			// With no slash after the host there is no path to take.
			if (slash == std::string::npos)
				continue;
			std::string authority = rest.substr(2, slash - 2);
			if (!authority.empty() && authority != "localhost" && authority != host)
				continue;
			rest = rest.substr(slash);
		}
		std::string path;
		for (size_t i = 0; i < rest.size(); i++) {
			// A % without two hex digits after it stays as it is; "%20" gives 2 * 16 + 0 = 32, a
			// space.
			if (rest[i] == '%' && i + 2 < rest.size() && HexValue(rest[i + 1]) >= 0 &&
			    HexValue(rest[i + 2]) >= 0) {
				path += (char)(HexValue(rest[i + 1]) * 16 + HexValue(rest[i + 2]));
				i += 2;
			} else {
				path += rest[i];
			}
		}
		// An escape such as %00 could put a zero byte in the path, which would cut it short as a C
		// string.
		if (!path.empty() && path[0] == '/' && path.find('\0') == std::string::npos)
			paths.push_back(path);
	}
	return paths;
}

std::vector<std::string> PathsFromUriList(const std::string& list)
{
	char host[256] = "";
	// One byte less than the buffer, so the zero at its end stays.
	gethostname(host, sizeof(host) - 1);
	return PathsFromUriList(list, host);
}

} // namespace x11
} // namespace kit
