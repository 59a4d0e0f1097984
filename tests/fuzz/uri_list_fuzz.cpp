// Drop data from other X clients: any bytes give paths that are absolute and
// free of NUL characters.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/display/x11/UriList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	std::string list((const char*)data, size);
	for (const std::string& path : kit::x11::PathsFromUriList(list, "host")) {
		if (path.empty() || path[0] != '/' || path.find('\0') != std::string::npos)
			abort();
	}
	return 0;
}
