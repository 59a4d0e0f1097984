/*
 * Opens the X11 backend and installs the clipboard bridge only when that succeeded; otherwise the
 * result is null.
 */
#include "platform/display/Backend.h"
#include "platform/display/x11/X11Backend.h"
#include "platform/interface/ClipboardBridge.h"

namespace kit {

std::unique_ptr<DisplayBackend> OpenX11Backend(std::string* error)
{
	std::unique_ptr<DisplayBackend> backend = x11::X11Backend::Open(error);
	if (backend)
		InstallClipboardBridge();
	return backend;
}

} // namespace kit
