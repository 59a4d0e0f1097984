#include "platform/display/Backend.h"

namespace kit {

// Stands in until the X11 backend is built into the kit.
std::unique_ptr<DisplayBackend> OpenX11Backend(std::string* error)
{
	*error = "no X11 backend in this build";
	return nullptr;
}

} // namespace kit
