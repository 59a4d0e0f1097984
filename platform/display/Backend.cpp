/*
 * Creates the one display object of the process on first request and implements the pixel store
 * windows draw into. Display() picks the headless or X11 backend once, under sDisplayLock, and
 * later calls get the same object. UseHeadlessDisplay() therefore has to run before the first
 * Display() call to have an effect.
 */
#include "platform/display/Backend.h"

#include "platform/display/headless/HeadlessBackend.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

namespace kit {

// Sizes below 1 become 1, so Surface(0, -3) makes a 1x1 image and Width() and Height() match it.
Surface::Surface(int32 width, int32 height)
    : fSurface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width > 0 ? width : 1,
                                          height > 0 ? height : 1)),
      fWidth(width > 0 ? width : 1), fHeight(height > 0 ? height : 1)
{
	// Fresh windows show white until their views draw.
	memset(cairo_image_surface_get_data(fSurface), 0xff,
	       (size_t)cairo_image_surface_get_stride(fSurface) * fHeight);
	// Cairo has to be told that the pixels were written behind its back.
	cairo_surface_mark_dirty(fSurface);
}

Surface::~Surface()
{
	cairo_surface_destroy(fSurface);
}

uint8* Surface::Data() const
{
	return cairo_image_surface_get_data(fSurface);
}

int32 Surface::Stride() const
{
	return cairo_image_surface_get_stride(fSurface);
}

namespace {

std::mutex sDisplayLock;
// Lives as long as the process: window threads may still be closing their
// windows while static objects are destroyed at exit.
DisplayBackend* sDisplay = NULL;
bool sHeadlessWanted = false;

bool HeadlessFromEnvironment()
{
	const char* value = getenv("VORN_HEADLESS");
	return value != NULL && strcmp(value, "1") == 0;
}

} // namespace

DisplayBackend& Display()
{
	std::lock_guard<std::mutex> guard(sDisplayLock);
	if (sDisplay)
		return *sDisplay;
	if (sHeadlessWanted || HeadlessFromEnvironment()) {
		sDisplay = new HeadlessBackend;
		return *sDisplay;
	}
	std::string error;
	sDisplay = OpenX11Backend(&error).release();
	if (sDisplay == NULL) {
		fprintf(stderr, "cannot open the X display%s%s\n", error.empty() ? "" : ": ",
		        error.c_str());
		// _exit() runs no exit handlers and flushes no stdio buffers, so the message is pushed out
		// first.
		fflush(stderr);
		_exit(1);
	}
	return *sDisplay;
}

bool DisplayOpen()
{
	std::lock_guard<std::mutex> guard(sDisplayLock);
	return sDisplay != NULL;
}

void UseHeadlessDisplay()
{
	std::lock_guard<std::mutex> guard(sDisplayLock);
	sHeadlessWanted = true;
}

} // namespace kit
