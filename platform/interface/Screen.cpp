/*
 * Answers questions about one screen, the one whose id matches B_MAIN_SCREEN_ID, by forwarding to
 * the display backend, the shared system colour map and the UI colour settings. An object holds
 * just an id. Frame and ColorSpace check it through IsValid first, while the colour calls work
 * whatever the id is.
 */
#include <Screen.h>

#include <InterfaceDefs.h>
#include <OS.h>

#include "platform/display/Backend.h"
#include "platform/interface/ColorMap.h"

const struct screen_id B_MAIN_SCREEN_ID = {0};

namespace {

const int32 kHeadlessWidth = 1024;
const int32 kHeadlessHeight = 768;

} // namespace

BScreen::BScreen(screen_id id) : fID(id.id) {}

// The window is not consulted, so the object refers to the main screen whatever is passed.
BScreen::BScreen(BWindow* window) : fID(B_MAIN_SCREEN_ID.id) {}

BScreen::~BScreen() {}

bool BScreen::IsValid()
{
	return fID == B_MAIN_SCREEN_ID.id;
}

status_t BScreen::SetToNext()
{
	return B_ERROR;
}

color_space BScreen::ColorSpace()
{
	return IsValid() ? B_RGB32 : B_NO_COLOR_SPACE;
}

BRect BScreen::Frame()
{
	if (!IsValid())
		return BRect();
	// These sizes stand when no display is open.
	int32 width = kHeadlessWidth, height = kHeadlessHeight;
	if (kit::DisplayOpen())
		kit::Display().GetScreenSize(&width, &height);
	// BRect edges are inclusive, so 1024 by 768 pixels gives (0, 0, 1023, 767).
	return BRect(0, 0, width - 1, height - 1);
}

screen_id BScreen::ID()
{
	screen_id id = {fID};
	return id;
}

status_t BScreen::WaitForRetrace()
{
	return WaitForRetrace(B_INFINITE_TIMEOUT);
}

status_t BScreen::WaitForRetrace(bigtime_t timeout)
{
	// Sixty frames a second.
	snooze(16667);
	return B_OK;
}

uint8 BScreen::IndexForColor(rgb_color color)
{
	return IndexForColor(color.red, color.green, color.blue, color.alpha);
}

// Alpha plays no part: only the transparent colour itself is transparent.
uint8 BScreen::IndexForColor(uint8 red, uint8 green, uint8 blue, uint8 alpha)
{
	if (red == B_TRANSPARENT_COLOR.red && green == B_TRANSPARENT_COLOR.green &&
	    blue == B_TRANSPARENT_COLOR.blue)
		return B_TRANSPARENT_MAGIC_CMAP8;
	return kit::IndexForColor(red, green, blue, 255);
}

rgb_color BScreen::ColorForIndex(uint8 index)
{
	return kit::ColorForIndex(index);
}

uint8 BScreen::InvertIndex(uint8 index)
{
	return kit::SystemColorMap().inversion_map[index];
}

const color_map* BScreen::ColorMap()
{
	return &kit::SystemColorMap();
}

rgb_color BScreen::DesktopColor()
{
	return ui_color(B_DESKTOP_COLOR);
}

void BScreen::SetDesktopColor(rgb_color color, bool makeDefault)
{
	set_ui_color(B_DESKTOP_COLOR, color);
}
