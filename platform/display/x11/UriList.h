// Files named in a text/uri-list, as file managers drop them.
#ifndef KIT_X11_URI_LIST_H
#define KIT_X11_URI_LIST_H

#include <string>
#include <vector>

namespace kit {
namespace x11 {

// The absolute paths of the file: URIs of the list that name this host (no
// host, "localhost" or the given host name), percent escapes decoded; comment
// lines, other schemes and other hosts are left out.
std::vector<std::string> PathsFromUriList(const std::string& list, const std::string& host);
// The same with this machine's host name.
std::vector<std::string> PathsFromUriList(const std::string& list);

} // namespace x11
} // namespace kit

#endif
