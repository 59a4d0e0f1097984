/*
 * Answers the interface kit's global questions: system colours, modifier and key state, and
 * keyboard, mouse and scroll bar settings. Colours live in one table whose values are read and
 * changed under a lock. Keyboard state is written through the kit functions SetCurrentModifiers()
 * and SetKeyState() and read back by modifiers() and get_key_info() from atomics, without a lock.
 * Most of the settings are fixed answers, and beep() and set_mouse_position() are passed on to the
 * display.
 */
#include <InterfaceDefs.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/display/Backend.h"
#include "platform/interface/KeyboardState.h"

namespace {

struct NamedColor {
	color_which which;
	const char* name;
	rgb_color color;
};

// The light grey look of the platform.
NamedColor sColors[] = {
    {B_PANEL_BACKGROUND_COLOR, "B_PANEL_BACKGROUND_COLOR", {216, 216, 216, 255}},
    {B_MENU_BACKGROUND_COLOR, "B_MENU_BACKGROUND_COLOR", {216, 216, 216, 255}},
    {B_WINDOW_TAB_COLOR, "B_WINDOW_TAB_COLOR", {255, 203, 0, 255}},
    {B_KEYBOARD_NAVIGATION_COLOR, "B_KEYBOARD_NAVIGATION_COLOR", {0, 0, 229, 255}},
    {B_DESKTOP_COLOR, "B_DESKTOP_COLOR", {51, 102, 152, 255}},
    {B_MENU_SELECTED_BACKGROUND_COLOR, "B_MENU_SELECTED_BACKGROUND_COLOR", {152, 152, 152, 255}},
    {B_MENU_ITEM_TEXT_COLOR, "B_MENU_ITEM_TEXT_COLOR", {0, 0, 0, 255}},
    {B_MENU_SELECTED_ITEM_TEXT_COLOR, "B_MENU_SELECTED_ITEM_TEXT_COLOR", {0, 0, 0, 255}},
    {B_MENU_SELECTED_BORDER_COLOR, "B_MENU_SELECTED_BORDER_COLOR", {0, 0, 0, 255}},
    {B_PANEL_TEXT_COLOR, "B_PANEL_TEXT_COLOR", {0, 0, 0, 255}},
    {B_DOCUMENT_BACKGROUND_COLOR, "B_DOCUMENT_BACKGROUND_COLOR", {255, 255, 255, 255}},
    {B_DOCUMENT_TEXT_COLOR, "B_DOCUMENT_TEXT_COLOR", {0, 0, 0, 255}},
    {B_CONTROL_BACKGROUND_COLOR, "B_CONTROL_BACKGROUND_COLOR", {245, 245, 245, 255}},
    {B_CONTROL_TEXT_COLOR, "B_CONTROL_TEXT_COLOR", {0, 0, 0, 255}},
    {B_CONTROL_BORDER_COLOR, "B_CONTROL_BORDER_COLOR", {172, 172, 172, 255}},
    {B_CONTROL_HIGHLIGHT_COLOR, "B_CONTROL_HIGHLIGHT_COLOR", {102, 152, 203, 255}},
    {B_NAVIGATION_PULSE_COLOR, "B_NAVIGATION_PULSE_COLOR", {0, 0, 0, 255}},
    {B_SHINE_COLOR, "B_SHINE_COLOR", {255, 255, 255, 255}},
    {B_SHADOW_COLOR, "B_SHADOW_COLOR", {0, 0, 0, 255}},
    {B_TOOLTIP_BACKGROUND_COLOR, "B_TOOLTIP_BACKGROUND_COLOR", {255, 255, 220, 255}},
    {B_TOOLTIP_TEXT_COLOR, "B_TOOLTIP_TEXT_COLOR", {0, 0, 0, 255}},
    {B_WINDOW_TEXT_COLOR, "B_WINDOW_TEXT_COLOR", {0, 0, 0, 255}},
    {B_WINDOW_INACTIVE_TAB_COLOR, "B_WINDOW_INACTIVE_TAB_COLOR", {232, 232, 232, 255}},
    {B_WINDOW_INACTIVE_TEXT_COLOR, "B_WINDOW_INACTIVE_TEXT_COLOR", {80, 80, 80, 255}},
    {B_WINDOW_BORDER_COLOR, "B_WINDOW_BORDER_COLOR", {255, 203, 0, 255}},
    {B_WINDOW_INACTIVE_BORDER_COLOR, "B_WINDOW_INACTIVE_BORDER_COLOR", {232, 232, 232, 255}},
    {B_CONTROL_MARK_COLOR, "B_CONTROL_MARK_COLOR", {99, 151, 210, 255}},
    {B_LIST_BACKGROUND_COLOR, "B_LIST_BACKGROUND_COLOR", {255, 255, 255, 255}},
    {B_LIST_SELECTED_BACKGROUND_COLOR, "B_LIST_SELECTED_BACKGROUND_COLOR", {190, 190, 190, 255}},
    {B_LIST_ITEM_TEXT_COLOR, "B_LIST_ITEM_TEXT_COLOR", {0, 0, 0, 255}},
    {B_LIST_SELECTED_ITEM_TEXT_COLOR, "B_LIST_SELECTED_ITEM_TEXT_COLOR", {0, 0, 0, 255}},
    {B_SCROLL_BAR_THUMB_COLOR, "B_SCROLL_BAR_THUMB_COLOR", {216, 216, 216, 255}},
    {B_LINK_TEXT_COLOR, "B_LINK_TEXT_COLOR", {0, 0, 255, 255}},
    {B_LINK_HOVER_COLOR, "B_LINK_HOVER_COLOR", {0, 0, 255, 255}},
    {B_LINK_VISITED_COLOR, "B_LINK_VISITED_COLOR", {128, 0, 128, 255}},
    {B_LINK_ACTIVE_COLOR, "B_LINK_ACTIVE_COLOR", {255, 0, 0, 255}},
    {B_STATUS_BAR_COLOR, "B_STATUS_BAR_COLOR", {50, 150, 255, 255}},
    {B_SUCCESS_COLOR, "B_SUCCESS_COLOR", {0, 200, 0, 255}},
    {B_FAILURE_COLOR, "B_FAILURE_COLOR", {255, 0, 0, 255}},
};

// Guards the color fields of sColors. The constants and names never change after start-up, so they
// are read without it.
std::mutex sColorLock;

// The entry points into the shared table, so callers that read or write its color must hold
// sColorLock until they are done. Null when the table has no such colour.
NamedColor* Find(color_which which)
{
	for (NamedColor& entry : sColors) {
		if (entry.which == which)
			return &entry;
	}
	return nullptr;
}

// Limits before converting, since casting an out-of-range float to uint8 is undefined. Values
// between are rounded, not cut: 172.8 gives 173.
uint8 Clamp(float value)
{
	if (value <= 0.0f)
		return 0;
	if (value >= 255.0f)
		return 255;
	return (uint8)std::lround(value);
}

// Each value stands alone and orders no other data, so relaxed access is enough.
std::atomic<uint32> sModifiers{0};
// One bit per key: 16 bytes for key codes 0 to 127.
std::atomic<uint8> sKeyStates[16];

} // namespace

// Colours missing from the table come back as black.
rgb_color ui_color(color_which which)
{
	std::lock_guard<std::mutex> lock(sColorLock);
	NamedColor* entry = Find(which);
	if (entry == nullptr)
		return make_color(0, 0, 0);
	return entry->color;
}

// Changes the table in memory only; a colour that is not in it is ignored.
void set_ui_color(const color_which& which, const rgb_color& color)
{
	std::lock_guard<std::mutex> lock(sColorLock);
	NamedColor* entry = Find(which);
	if (entry != nullptr)
		entry->color = color;
}

const char* ui_color_name(color_which which)
{
	NamedColor* entry = Find(which);
	return entry != nullptr ? entry->name : nullptr;
}

// The match is exact and case-sensitive. Null and unknown names both give B_NO_COLOR.
color_which which_ui_color(const char* name)
{
	if (name == nullptr)
		return B_NO_COLOR;
	for (const NamedColor& entry : sColors) {
		if (strcmp(entry.name, name) == 0)
			return entry.which;
	}
	return B_NO_COLOR;
}

// Moves each channel in proportion towards white or black and keeps alpha. A tint of exactly 1
// returns the colour unchanged.
rgb_color tint_color(rgb_color color, float tint)
{
	rgb_color result = color;
	if (tint < 1.0f) {
		// Towards white: 0 gives white.
		float keep = tint < 0.0f ? 0.0f : tint;
		// For 216 and a tint of 0.5: 216 + 39 * 0.5 = 235.5, rounded to 236.
		result.red = Clamp(color.red + (255 - color.red) * (1.0f - keep));
		result.green = Clamp(color.green + (255 - color.green) * (1.0f - keep));
		result.blue = Clamp(color.blue + (255 - color.blue) * (1.0f - keep));
	} else if (tint > 1.0f) {
		// Towards black: 2 gives black.
		float keep = 2.0f - tint;
		// For 216 and a tint of 1.2: 216 * 0.8 = 172.8, rounded to 173. Above 2, keep turns
		// negative and Clamp() holds the result at 0.
		result.red = Clamp(color.red * keep);
		result.green = Clamp(color.green * keep);
		result.blue = Clamp(color.blue * keep);
	}
	return result;
}

rgb_color keyboard_navigation_color()
{
	return ui_color(B_KEYBOARD_NAVIGATION_COLOR);
}

status_t beep()
{
	// Without an open display there is nothing to sound the beep, so the caller gets an error.
	if (!kit::DisplayOpen())
		return B_ERROR;
	kit::Display().Beep();
	return B_OK;
}

namespace kit {

void SetCurrentModifiers(uint32 modifiers)
{
	sModifiers.store(modifiers, std::memory_order_relaxed);
}

uint32 CurrentModifiers()
{
	return sModifiers.load(std::memory_order_relaxed);
}

void SetKeyState(int32 key, bool down)
{
	// Codes outside the bitmap are dropped, as they would index past the array.
	if (key < 0 || key >= 128)
		return;
	// The lowest key code of a byte is its top bit: key 0x4b (75) is byte 9, bit 0x80 >> 3 = 0x10.
	// The atomic or and and leave the other seven keys alone even when threads update the same
	// byte.
	uint8 bit = (uint8)(0x80 >> (key % 8));
	if (down)
		sKeyStates[key / 8].fetch_or(bit, std::memory_order_relaxed);
	else
		sKeyStates[key / 8].fetch_and((uint8)~bit, std::memory_order_relaxed);
}

// Each byte is read atomically but the 16 together are not one snapshot; a key changing meanwhile
// may or may not show.
void GetKeyStates(uint8 states[16])
{
	for (int i = 0; i < 16; i++)
		states[i] = sKeyStates[i].load(std::memory_order_relaxed);
}

} // namespace kit

uint32 modifiers()
{
	return kit::CurrentModifiers();
}

status_t get_key_info(key_info* info)
{
	if (info == nullptr)
		return B_BAD_VALUE;
	info->modifiers = kit::CurrentModifiers();
	kit::GetKeyStates(info->key_states);
	return B_OK;
}

void get_key_map(key_map** map, char** keyBuffer)
{
	// Key codes of the modifier and lock keys, as the display reports them.
	static const key_map sMap = {3,    0x3b, 0x0f, 0x22, 0x4b, 0x56, 0x5d,
	                             0x5f, 0x5c, 0x60, 0x66, 0x67, 0x68, 0};
	// The caller frees the map with free().
	if (map != nullptr) {
		*map = (key_map*)malloc(sizeof(key_map));
		// When the allocation fails the caller finds a null map, as there is no status to return.
		if (*map != nullptr)
			memcpy(*map, &sMap, sizeof(key_map));
	}
	// No key strings are supplied. Null may still be given to free().
	if (keyBuffer != nullptr)
		*keyBuffer = nullptr;
}

status_t get_keyboard_id(uint16* id)
{
	if (id == nullptr)
		return B_BAD_VALUE;
	*id = 0;
	return B_OK;
}

status_t get_key_repeat_rate(int32* rate)
{
	if (rate == nullptr)
		return B_BAD_VALUE;
	*rate = 250000;
	return B_OK;
}

status_t get_key_repeat_delay(bigtime_t* delay)
{
	if (delay == nullptr)
		return B_BAD_VALUE;
	*delay = 500000;
	return B_OK;
}

void set_mouse_position(int32 x, int32 y)
{
	kit::Display().MovePointer(x, y);
}

status_t get_mouse_type(int32* type)
{
	if (type == nullptr)
		return B_BAD_VALUE;
	*type = 3;
	return B_OK;
}

status_t get_click_speed(bigtime_t* speed)
{
	if (speed == nullptr)
		return B_BAD_VALUE;
	*speed = 500000;
	return B_OK;
}

status_t get_scroll_bar_info(scroll_bar_info* info)
{
	if (info == nullptr)
		return B_BAD_VALUE;
	info->proportional = true;
	info->double_arrows = false;
	info->knob = 1;
	info->min_knob_size = 15;
	return B_OK;
}

bool focus_follows_mouse()
{
	return false;
}

mode_mouse mouse_mode()
{
	return B_NORMAL_MOUSE;
}

// Has no effect: mouse_mode() keeps answering B_NORMAL_MOUSE whatever is set here.
void set_mouse_mode(mode_mouse mode)
{
	// The window manager decides how the focus follows the pointer.
}
