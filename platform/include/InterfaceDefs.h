/*
 * Collects the constants and small structs shared by input, drawing and layout code, followed by
 * free functions that query or change settings of the whole system. Keys appear in two forms, as
 * bytes and as the key codes that tell function keys apart. Modifier bits combine in one word, and
 * color_which values name interface colours that ui_color turns into an rgb_color, which
 * tint_color can then lighten or darken.
 */
#ifndef _INTERFACE_DEFS_H
#define _INTERFACE_DEFS_H
#include <KitHeaderBegin.h>

#include <GraphicsDefs.h>
#include <OS.h>
#include <SupportDefs.h>

// Key bytes.
enum {
	B_BACKSPACE = 0x08,
	B_RETURN = 0x0a,
	// Equal to B_RETURN, so a switch on key bytes can name only one of the two.
	B_ENTER = 0x0a,
	B_SPACE = 0x20,
	B_TAB = 0x09,
	B_ESCAPE = 0x1b,
	B_SUBSTITUTE = 0x1a,

	B_LEFT_ARROW = 0x1c,
	B_RIGHT_ARROW = 0x1d,
	B_UP_ARROW = 0x1e,
	B_DOWN_ARROW = 0x1f,

	B_INSERT = 0x05,
	B_DELETE = 0x7f,
	B_HOME = 0x01,
	B_END = 0x04,
	B_PAGE_UP = 0x0b,
	B_PAGE_DOWN = 0x0c,

	// One byte stands for all function keys; the key codes in the next enum tell which one it was.
	B_FUNCTION_KEY = 0x10,

	// Input method keys.
	B_KATAKANA_HIRAGANA = 0xf2,
	B_HANKAKU_ZENKAKU = 0xf3,
	B_HANGUL = 0xf0,
	B_HANGUL_HANJA = 0xf1
};

// Key codes of the function keys (the "key" field of a B_FUNCTION_KEY message).
enum {
	// These overlap the key bytes: 0x0a is B_F9_KEY here but B_RETURN above. Compare against them
	// only once the byte is known to be B_FUNCTION_KEY.
	B_F1_KEY = 0x02,
	B_F2_KEY = 0x03,
	B_F3_KEY = 0x04,
	B_F4_KEY = 0x05,
	B_F5_KEY = 0x06,
	B_F6_KEY = 0x07,
	B_F7_KEY = 0x08,
	B_F8_KEY = 0x09,
	B_F9_KEY = 0x0a,
	B_F10_KEY = 0x0b,
	B_F11_KEY = 0x0c,
	B_F12_KEY = 0x0d,
	B_PRINT_KEY = 0x0e,
	B_SCROLL_KEY = 0x0f,
	B_PAUSE_KEY = 0x10
};

// Modifier bits.
enum {
	// Test these with & rather than ==, since several can be set at once: shift with caps lock has
	// at least 0x00000009. The left and right keys have bits of their own, apart from the general
	// one.
	B_SHIFT_KEY = 0x00000001,
	B_COMMAND_KEY = 0x00000002,
	B_CONTROL_KEY = 0x00000004,
	B_CAPS_LOCK = 0x00000008,
	B_SCROLL_LOCK = 0x00000010,
	B_NUM_LOCK = 0x00000020,
	B_OPTION_KEY = 0x00000040,
	B_MENU_KEY = 0x00000080,
	B_LEFT_SHIFT_KEY = 0x00000100,
	B_RIGHT_SHIFT_KEY = 0x00000200,
	B_LEFT_COMMAND_KEY = 0x00000400,
	B_RIGHT_COMMAND_KEY = 0x00000800,
	B_LEFT_CONTROL_KEY = 0x00001000,
	B_RIGHT_CONTROL_KEY = 0x00002000,
	B_LEFT_OPTION_KEY = 0x00004000,
	B_RIGHT_OPTION_KEY = 0x00008000
};

// Tables of a key map, by the modifiers that select them.
enum {
	B_CONTROL_TABLE = 0x00000001,
	B_OPTION_CAPS_SHIFT_TABLE = 0x00000002,
	B_OPTION_CAPS_TABLE = 0x00000004,
	B_OPTION_SHIFT_TABLE = 0x00000008,
	B_OPTION_TABLE = 0x00000010,
	B_CAPS_SHIFT_TABLE = 0x00000020,
	B_CAPS_TABLE = 0x00000040,
	B_SHIFT_TABLE = 0x00000080,
	B_NORMAL_TABLE = 0x00000100
};

// How windows take the focus from the pointer.
enum mode_mouse {
	B_NORMAL_MOUSE = 0,
	// As -1 has every bit set, a bit test for B_FOCUS_FOLLOWS_MOUSE would match it too; compare
	// for equality.
	B_CLICK_TO_FOCUS_MOUSE = -1,
	B_FOCUS_FOLLOWS_MOUSE = 1,
	// The values nest: 3 contains the bit of B_FOCUS_FOLLOWS_MOUSE, and 7 contains both bits of 3.
	B_WARP_MOUSE = 3,
	B_INSTANT_WARP_MOUSE = 7
};

struct key_info {
	uint32 modifiers;
	// Sixteen bytes at one bit per key make room for key codes 0 to 127; code 0x26, for example,
	// falls in byte 38 / 8 = 4.
	uint8 key_states[16];
};

// Which keys the keyboard settings map modifiers and locks to.
struct key_map {
	uint32 version;
	uint32 caps_key;
	uint32 scroll_key;
	uint32 num_key;
	uint32 left_shift_key;
	uint32 right_shift_key;
	uint32 left_command_key;
	uint32 right_command_key;
	uint32 left_control_key;
	uint32 right_control_key;
	uint32 left_option_key;
	uint32 right_option_key;
	uint32 menu_key;
	uint32 lock_settings;
};

enum border_style { B_PLAIN_BORDER, B_FANCY_BORDER, B_NO_BORDER };

enum orientation { B_HORIZONTAL, B_VERTICAL };

enum button_width { B_WIDTH_AS_USUAL, B_WIDTH_FROM_WIDEST, B_WIDTH_FROM_LABEL };

enum join_mode { B_ROUND_JOIN = 0, B_MITER_JOIN, B_BEVEL_JOIN, B_BUTT_JOIN, B_SQUARE_JOIN };

enum cap_mode {
	// Caps borrow the join values, so they are 0, 3 and 4 with a gap between; a table indexed by
	// cap_mode needs five slots.
	B_ROUND_CAP = B_ROUND_JOIN,
	B_BUTT_CAP = B_BUTT_JOIN,
	B_SQUARE_CAP = B_SQUARE_JOIN
};

const float B_DEFAULT_MITER_LIMIT = 10.0f;

enum alignment {
	B_ALIGN_LEFT,
	B_ALIGN_RIGHT,
	B_ALIGN_CENTER,
	B_ALIGN_HORIZONTAL_CENTER = B_ALIGN_CENTER,
	B_ALIGN_HORIZONTAL_UNSET = -1L,
	B_ALIGN_USE_FULL_WIDTH = -2L
};

enum vertical_alignment {
	// The real vertical values start at 0x10 and so stay clear of the horizontal ones, 0 to 2. The
	// special values -1 and -2 are the same in both enums and can't be told apart by number.
	B_ALIGN_TOP = 0x10L,
	B_ALIGN_MIDDLE = 0x20,
	B_ALIGN_BOTTOM = 0x30,
	B_ALIGN_VERTICAL_CENTER = B_ALIGN_MIDDLE,
	B_ALIGN_VERTICAL_UNSET = -1L,
	B_ALIGN_NO_VERTICAL = B_ALIGN_VERTICAL_UNSET,
	B_ALIGN_USE_FULL_HEIGHT = -2L
};

// Bits of the last argument of BView::SetMouseEventMask and of the event mask.
enum { B_POINTER_EVENTS = 0x00000001, B_KEYBOARD_EVENTS = 0x00000002 };

enum {
	// Reuses the numbers of B_POINTER_EVENTS and B_KEYBOARD_EVENTS, so options and events must be
	// kept in separate arguments and never joined in one mask.
	B_LOCK_WINDOW_FOCUS = 0x00000001,
	B_SUSPEND_VIEW_FOCUS = 0x00000002,
	B_NO_POINTER_HISTORY = 0x00000004,
	B_FULL_POINTER_HISTORY = 0x00000008
};

enum { B_TRACK_WHOLE_RECT, B_TRACK_RECT_CORNER };

struct scroll_bar_info {
	bool proportional;
	bool double_arrows;
	int32 knob;
	int32 min_knob_size;
};

// Named colours of the user interface.
enum color_which {
	B_NO_COLOR = 0,
	B_PANEL_BACKGROUND_COLOR = 1,
	B_MENU_BACKGROUND_COLOR = 2,
	B_WINDOW_TAB_COLOR = 3,
	B_KEYBOARD_NAVIGATION_COLOR = 4,
	B_DESKTOP_COLOR = 5,
	B_MENU_SELECTED_BACKGROUND_COLOR = 6,
	B_MENU_SELECTION_BACKGROUND_COLOR = B_MENU_SELECTED_BACKGROUND_COLOR,
	B_MENU_ITEM_TEXT_COLOR = 7,
	B_MENU_SELECTED_ITEM_TEXT_COLOR = 8,
	B_MENU_SELECTED_BORDER_COLOR = 9,
	B_PANEL_TEXT_COLOR = 10,
	B_DOCUMENT_BACKGROUND_COLOR = 11,
	B_DOCUMENT_TEXT_COLOR = 12,
	B_CONTROL_BACKGROUND_COLOR = 13,
	B_CONTROL_TEXT_COLOR = 14,
	B_CONTROL_BORDER_COLOR = 15,
	B_CONTROL_HIGHLIGHT_COLOR = 16,
	B_NAVIGATION_BASE_COLOR = B_KEYBOARD_NAVIGATION_COLOR,
	B_NAVIGATION_PULSE_COLOR = 17,
	B_SHINE_COLOR = 18,
	B_SHADOW_COLOR = 19,
	B_TOOLTIP_BACKGROUND_COLOR = 20,
	B_TOOLTIP_TEXT_COLOR = 21,
	B_WINDOW_TEXT_COLOR = 22,
	B_WINDOW_INACTIVE_TAB_COLOR = 23,
	B_WINDOW_INACTIVE_TEXT_COLOR = 24,
	B_WINDOW_BORDER_COLOR = 25,
	B_WINDOW_INACTIVE_BORDER_COLOR = 26,
	B_CONTROL_MARK_COLOR = 27,
	B_LIST_BACKGROUND_COLOR = 28,
	B_LIST_SELECTED_BACKGROUND_COLOR = 29,
	B_LIST_ITEM_TEXT_COLOR = 30,
	B_LIST_SELECTED_ITEM_TEXT_COLOR = 31,
	B_SCROLL_BAR_THUMB_COLOR = 32,
	B_LINK_TEXT_COLOR = 33,
	B_LINK_HOVER_COLOR = 34,
	B_LINK_VISITED_COLOR = 35,
	B_LINK_ACTIVE_COLOR = 36,
	B_STATUS_BAR_COLOR = 37,

	// The numbering jumps from 37 to 100, so color_which can't serve as a dense array index.
	B_SUCCESS_COLOR = 100,
	B_FAILURE_COLOR = 101,

	// The same value as B_WINDOW_TEXT_COLOR, 22, so the two names can't hold different colours.
	B_WINDOW_TAB_TEXT_COLOR = B_WINDOW_TEXT_COLOR
};

// Tints for tint_color(): below 1 lightens towards white, above 1 darkens towards black.
const float B_LIGHTEN_MAX_TINT = 0.0f;
const float B_LIGHTEN_2_TINT = 0.385f;
const float B_LIGHTEN_1_TINT = 0.590f;
// The neutral point of the scale, and the border between the lightening and the darkening tints.
const float B_NO_TINT = 1.0f;
const float B_DARKEN_1_TINT = 1.147f;
const float B_DARKEN_2_TINT = 1.295f;
const float B_DARKEN_3_TINT = 1.407f;
const float B_DARKEN_4_TINT = 1.555f;
const float B_DARKEN_MAX_TINT = 2.0f;
const float B_DISABLED_LABEL_TINT = B_DARKEN_3_TINT;
const float B_HIGHLIGHT_BACKGROUND_TINT = B_DARKEN_2_TINT;
// Disabled marks use a lightening tint, 0.385, whereas disabled labels use a darkening one, 1.407.
const float B_DISABLED_MARK_TINT = B_LIGHTEN_2_TINT;

// Returns a copy, so editing the result leaves the interface colour alone; set_ui_color is the
// call that changes it.
rgb_color ui_color(color_which which);
void set_ui_color(const color_which& which, const rgb_color& color);
const char* ui_color_name(color_which which);
color_which which_ui_color(const char* name);
// Works on a copy and returns the result; the caller's own colour stays as it was.
rgb_color tint_color(rgb_color color, float tint);
rgb_color keyboard_navigation_color();

// The 256-colour map of B_CMAP8.
const color_map* system_colors();

status_t beep();

uint32 modifiers();
// Fills in key states as well as modifiers and reports a status, while modifiers() returns just
// the bits.
status_t get_key_info(key_info* info);
void get_key_map(key_map** map, char** keyBuffer);
status_t get_keyboard_id(uint16* id);
status_t get_key_repeat_rate(int32* rate);
// A bigtime_t counts microseconds, so a quarter of a second is 250000.
status_t get_key_repeat_delay(bigtime_t* delay);
status_t get_mouse_type(int32* type);
// Moves the pointer to a point of the screen.
void set_mouse_position(int32 x, int32 y);
status_t get_click_speed(bigtime_t* speed);
status_t get_scroll_bar_info(scroll_bar_info* info);

// Gives a yes or no answer; use mouse_mode() where the individual modes matter.
bool focus_follows_mouse();
mode_mouse mouse_mode();
void set_mouse_mode(mode_mouse mode);

#include <KitHeaderEnd.h>
#endif
