/*
 * Turns one X key event into a key code, modifier bits, bytes and a raw character, from constant
 * tables and without shared state. MapKey first works out the modifiers from the X state and the
 * sides held, then looks up the key code by keysym, then picks the bytes in a fixed order: none
 * for modifier keys, the function-key byte, a table byte, a control character, and last the text.
 * The raw character comes after the bytes because it can fall back on them. The display thread
 * also calls the smaller functions directly to track sides and lock state.
 */
#include "platform/display/x11/KeyMap.h"

#include <InterfaceDefs.h>

#include <X11/keysym.h>

#include <cctype>

namespace kit {
namespace x11 {

namespace {

// The keysyms are unshifted ones with letters in lower case, so a lookup must fold case first.
// Several keysyms may share a code: XK_KP_7 and XK_KP_Home are the same key with and without Num
// Lock.
struct CodeEntry {
	uint32 keysym;
	int32 code;
};

// Key codes of the platform's keyboard, by the keysym of the key's first level.
const CodeEntry kKeyCodes[] = {
    {XK_Escape, 0x01},
    {XK_F1, 0x02},
    {XK_F2, 0x03},
    {XK_F3, 0x04},
    {XK_F4, 0x05},
    {XK_F5, 0x06},
    {XK_F6, 0x07},
    {XK_F7, 0x08},
    {XK_F8, 0x09},
    {XK_F9, 0x0a},
    {XK_F10, 0x0b},
    {XK_F11, 0x0c},
    {XK_F12, 0x0d},
    {XK_Print, 0x0e},
    {XK_Sys_Req, 0x7e},
    {XK_Scroll_Lock, 0x0f},
    {XK_Pause, 0x10},
    {XK_Break, 0x7f},
    {XK_grave, 0x11},
    {XK_1, 0x12},
    {XK_2, 0x13},
    {XK_3, 0x14},
    {XK_4, 0x15},
    {XK_5, 0x16},
    {XK_6, 0x17},
    {XK_7, 0x18},
    {XK_8, 0x19},
    {XK_9, 0x1a},
    {XK_0, 0x1b},
    {XK_minus, 0x1c},
    {XK_equal, 0x1d},
    {XK_BackSpace, 0x1e},
    {XK_Insert, 0x1f},
    {XK_Home, 0x20},
    {XK_Prior, 0x21},
    {XK_Num_Lock, 0x22},
    {XK_KP_Divide, 0x23},
    {XK_KP_Multiply, 0x24},
    {XK_KP_Subtract, 0x25},
    {XK_Tab, 0x26},
    {XK_ISO_Left_Tab, 0x26},
    {XK_q, 0x27},
    {XK_w, 0x28},
    {XK_e, 0x29},
    {XK_r, 0x2a},
    {XK_t, 0x2b},
    {XK_y, 0x2c},
    {XK_u, 0x2d},
    {XK_i, 0x2e},
    {XK_o, 0x2f},
    {XK_p, 0x30},
    {XK_bracketleft, 0x31},
    {XK_bracketright, 0x32},
    {XK_backslash, 0x33},
    {XK_Delete, 0x34},
    {XK_End, 0x35},
    {XK_Next, 0x36},
    {XK_KP_7, 0x37},
    {XK_KP_Home, 0x37},
    {XK_KP_8, 0x38},
    {XK_KP_Up, 0x38},
    {XK_KP_9, 0x39},
    {XK_KP_Prior, 0x39},
    {XK_KP_Add, 0x3a},
    {XK_Caps_Lock, 0x3b},
    {XK_a, 0x3c},
    {XK_s, 0x3d},
    {XK_d, 0x3e},
    {XK_f, 0x3f},
    {XK_g, 0x40},
    {XK_h, 0x41},
    {XK_j, 0x42},
    {XK_k, 0x43},
    {XK_l, 0x44},
    {XK_semicolon, 0x45},
    {XK_apostrophe, 0x46},
    {XK_Return, 0x47},
    {XK_KP_4, 0x48},
    {XK_KP_Left, 0x48},
    {XK_KP_5, 0x49},
    {XK_KP_Begin, 0x49},
    {XK_KP_6, 0x4a},
    {XK_KP_Right, 0x4a},
    {XK_Shift_L, 0x4b},
    {XK_z, 0x4c},
    {XK_x, 0x4d},
    {XK_c, 0x4e},
    {XK_v, 0x4f},
    {XK_b, 0x50},
    {XK_n, 0x51},
    {XK_m, 0x52},
    {XK_comma, 0x53},
    {XK_period, 0x54},
    {XK_slash, 0x55},
    {XK_Shift_R, 0x56},
    {XK_Up, 0x57},
    {XK_KP_1, 0x58},
    {XK_KP_End, 0x58},
    {XK_KP_2, 0x59},
    {XK_KP_Down, 0x59},
    {XK_KP_3, 0x5a},
    {XK_KP_Next, 0x5a},
    {XK_KP_Enter, 0x5b},
    {XK_Control_L, 0x5c},
    {XK_Alt_L, 0x5d},
    {XK_Meta_L, 0x5d},
    {XK_space, 0x5e},
    {XK_Alt_R, 0x5f},
    {XK_ISO_Level3_Shift, 0x5f},
    {XK_Mode_switch, 0x5f},
    {XK_Meta_R, 0x5f},
    {XK_Control_R, 0x60},
    {XK_Left, 0x61},
    {XK_Down, 0x62},
    {XK_Right, 0x63},
    {XK_KP_0, 0x64},
    {XK_KP_Insert, 0x64},
    {XK_KP_Decimal, 0x65},
    {XK_KP_Delete, 0x65},
    {XK_KP_Separator, 0x65},
    {XK_Super_L, 0x66},
    {XK_Super_R, 0x67},
    {XK_Menu, 0x68},
    {XK_less, 0x69},
};

// A byte listed here wins over the event's own text, so XK_KP_Enter gives B_ENTER whatever the
// input method returned.
struct ByteEntry {
	uint32 keysym;
	uint8 byte;
};

// Keys whose bytes do not depend on the text they type.
const ByteEntry kKeyBytes[] = {
    {XK_BackSpace, B_BACKSPACE},
    {XK_Tab, B_TAB},
    {XK_ISO_Left_Tab, B_TAB},
    {XK_KP_Tab, B_TAB},
    {XK_Return, B_ENTER},
    {XK_KP_Enter, B_ENTER},
    {XK_Escape, B_ESCAPE},
    {XK_Delete, B_DELETE},
    {XK_KP_Delete, B_DELETE},
    {XK_Insert, B_INSERT},
    {XK_KP_Insert, B_INSERT},
    {XK_Home, B_HOME},
    {XK_KP_Home, B_HOME},
    {XK_End, B_END},
    {XK_KP_End, B_END},
    {XK_Prior, B_PAGE_UP},
    {XK_KP_Prior, B_PAGE_UP},
    {XK_Next, B_PAGE_DOWN},
    {XK_KP_Next, B_PAGE_DOWN},
    {XK_Left, B_LEFT_ARROW},
    {XK_KP_Left, B_LEFT_ARROW},
    {XK_Right, B_RIGHT_ARROW},
    {XK_KP_Right, B_RIGHT_ARROW},
    {XK_Up, B_UP_ARROW},
    {XK_KP_Up, B_UP_ARROW},
    {XK_Down, B_DOWN_ARROW},
    {XK_KP_Down, B_DOWN_ARROW},
    {XK_KP_Multiply, '*'},
    {XK_KP_Add, '+'},
    {XK_KP_Subtract, '-'},
    {XK_KP_Divide, '/'},
    {XK_space, ' '},
    {XK_KP_Space, ' '},
};

// MapKey gives these keys the single byte B_FUNCTION_KEY, so a receiver needs the key code to tell
// F1 (0x02) from F2 (0x03).
bool IsFunctionKeysym(uint32 keysym)
{
	return (keysym >= XK_F1 && keysym <= XK_F35) || keysym == XK_Print || keysym == XK_Sys_Req ||
	       keysym == XK_Scroll_Lock || keysym == XK_Pause || keysym == XK_Break;
}

// Folds A to Z only: XK_Q (0x51) becomes XK_q (0x71). Other keysyms, accented capitals included,
// come back unchanged.
uint32 Lowered(uint32 keysym)
{
	if (keysym >= XK_A && keysym <= XK_Z)
		return keysym - XK_A + XK_a;
	return keysym;
}

// Picks the sequence length from the size of the code point: U+00E9 takes the two-byte branch and
// gives 0xc3 0xa9. Values from 0x110000 up append nothing.
void AppendUTF8(std::string& out, uint32 c)
{
	if (c < 0x80) {
		out += (char)c;
	} else if (c < 0x800) {
		out += (char)(0xc0 | (c >> 6));
		out += (char)(0x80 | (c & 0x3f));
	} else if (c < 0x10000) {
		out += (char)(0xe0 | (c >> 12));
		out += (char)(0x80 | ((c >> 6) & 0x3f));
		out += (char)(0x80 | (c & 0x3f));
	} else if (c < 0x110000) {
		out += (char)(0xf0 | (c >> 18));
		out += (char)(0x80 | ((c >> 12) & 0x3f));
		out += (char)(0x80 | ((c >> 6) & 0x3f));
		out += (char)(0x80 | (c & 0x3f));
	}
}

// Control with a letter or one of @ [ \ ] ^ _ gives the control character.
int ControlByte(uint32 keysym)
{
	uint32 k = Lowered(keysym);
	// Letters count from 1 in either case, so c and C both give 3.
	if (k >= XK_a && k <= XK_z)
		return (int)(k - XK_a + 1);
	switch (k) {
		case XK_at:
			return 0;
		case XK_bracketleft:
			return 27;
		case XK_backslash:
			return 28;
		case XK_bracketright:
			return 29;
		case XK_asciicircum:
			return 30;
		case XK_underscore:
			return 31;
		default:
			// The "none" answer is -1 because 0 is the real control character of @.
			return -1;
	}
}

} // namespace

int32 KeyCodeForKeysym(uint32 keysym)
{
	uint32 k = Lowered(keysym);
	for (const CodeEntry& entry : kKeyCodes) {
		if (entry.keysym == k)
			return entry.code;
	}
	return 0;
}

// Menu counts as a modifier here although it has a key code (0x68), so MapKey returns that code
// with no bytes.
bool IsModifierKeysym(uint32 keysym)
{
	switch (keysym) {
		case XK_Shift_L:
		case XK_Shift_R:
		case XK_Control_L:
		case XK_Control_R:
		case XK_Alt_L:
		case XK_Alt_R:
		case XK_Meta_L:
		case XK_Meta_R:
		case XK_Super_L:
		case XK_Super_R:
		case XK_Hyper_L:
		case XK_Hyper_R:
		case XK_Caps_Lock:
		case XK_Shift_Lock:
		case XK_Num_Lock:
		case XK_ISO_Level3_Shift:
		case XK_ISO_Level5_Shift:
		case XK_Mode_switch:
		case XK_Menu:
			return true;
		default:
			return false;
	}
}

uint32 SideBitsForKeysym(uint32 keysym)
{
	switch (keysym) {
		case XK_Shift_L:
			return B_LEFT_SHIFT_KEY;
		case XK_Shift_R:
			return B_RIGHT_SHIFT_KEY;
		case XK_Control_L:
			return B_LEFT_CONTROL_KEY;
		case XK_Control_R:
			return B_RIGHT_CONTROL_KEY;
		case XK_Alt_L:
		case XK_Meta_L:
			return B_LEFT_COMMAND_KEY;
		case XK_Super_L:
			return B_LEFT_OPTION_KEY;
		// These keys share one bit, which ModifiersFromState reads to tell a right Alt from
		// Command when the X state shows only the Alt mask.
		case XK_Alt_R:
		case XK_Meta_R:
		case XK_Super_R:
		case XK_ISO_Level3_Shift:
		case XK_Mode_switch:
			return B_RIGHT_OPTION_KEY;
		default:
			return 0;
	}
}

uint32 ModifiersFromState(uint32 state, uint32 sidesHeld, const ModifierLayout& layout)
{
	const uint32 kShiftMask = 0x01, kLockMask = 0x02, kControlMask = 0x04;
	uint32 result = 0;
	if (state & kShiftMask) {
		result |= B_SHIFT_KEY;
		// The X state says that Shift is down but not which one. When no side was tracked, for
		// example because the key went down while another program had the focus, the left one is
		// assumed, so B_SHIFT_KEY comes with a side bit. Control and Super below do the same.
		uint32 sides = sidesHeld & (B_LEFT_SHIFT_KEY | B_RIGHT_SHIFT_KEY);
		result |= sides != 0 ? sides : (uint32)B_LEFT_SHIFT_KEY;
	}
	if (state & kLockMask)
		result |= B_CAPS_LOCK;
	if (state & kControlMask) {
		result |= B_CONTROL_KEY;
		uint32 sides = sidesHeld & (B_LEFT_CONTROL_KEY | B_RIGHT_CONTROL_KEY);
		result |= sides != 0 ? sides : (uint32)B_LEFT_CONTROL_KEY;
	}
	// A mask of 0 means the server's mapping has no such modifier. If both sides are held, the
	// left Alt wins and the result is Command.
	if (layout.altMask != 0 && (state & layout.altMask) != 0) {
		// Only the left Alt key is Command; a right Alt is Option.
		if ((sidesHeld & B_RIGHT_OPTION_KEY) != 0 && (sidesHeld & B_LEFT_COMMAND_KEY) == 0)
			result |= B_OPTION_KEY | B_RIGHT_OPTION_KEY;
		else
			result |= B_COMMAND_KEY | B_LEFT_COMMAND_KEY;
	}
	if (layout.numLockMask != 0 && (state & layout.numLockMask) != 0)
		result |= B_NUM_LOCK;
	if (layout.superMask != 0 && (state & layout.superMask) != 0) {
		result |= B_OPTION_KEY;
		uint32 sides = sidesHeld & (B_LEFT_OPTION_KEY | B_RIGHT_OPTION_KEY);
		result |= sides != 0 ? sides : (uint32)B_LEFT_OPTION_KEY;
	}
	if (layout.level3Mask != 0 && (state & layout.level3Mask) != 0)
		result |= B_OPTION_KEY | B_RIGHT_OPTION_KEY;
	return result;
}

// Latin-1 keysyms equal their code points, and keysyms with 0x01 in the top byte carry Unicode in
// the low 24 bits: 0x010020ac is U+20AC and gives e2 82 ac. Apart from a few keypad keys, other
// keysyms give an empty string.
std::string TextForKeysym(uint32 keysym)
{
	std::string text;
	if ((keysym >= 0x20 && keysym <= 0x7e) || (keysym >= 0xa0 && keysym <= 0xff))
		AppendUTF8(text, keysym);
	else if ((keysym & 0xff000000) == 0x01000000)
		AppendUTF8(text, keysym & 0x00ffffff);
	else if (keysym >= XK_KP_0 && keysym <= XK_KP_9)
		text += (char)('0' + (keysym - XK_KP_0));
	else if (keysym == XK_KP_Decimal)
		text += '.';
	else if (keysym == XK_KP_Separator)
		text += ',';
	else if (keysym == XK_KP_Equal)
		text += '=';
	return text;
}

KeyOutput MapKey(const KeyInput& input, const ModifierLayout& layout)
{
	KeyOutput out;
	out.modifiers = ModifiersFromState(input.state, input.sidesHeld, layout);
	// The base keysym goes first because it names the physical key: Shift with 1 types XK_exclam,
	// which has no code, while its base XK_1 gives 0x12.
	out.key = KeyCodeForKeysym(input.baseKeysym);
	if (out.key == 0)
		out.key = KeyCodeForKeysym(input.keysym);

	uint32 keysym = input.keysym != 0 ? input.keysym : input.baseKeysym;
	if (IsModifierKeysym(keysym))
		return out;

	if (IsFunctionKeysym(keysym)) {
		out.bytes = std::string(1, (char)B_FUNCTION_KEY);
		out.rawChar = B_FUNCTION_KEY;
		return out;
	}
	// Once set, this keeps the text step below from replacing bytes that came from the table or
	// from Control.
	bool fixed = false;
	for (const ByteEntry& entry : kKeyBytes) {
		if (entry.keysym == keysym) {
			out.bytes = std::string(1, (char)entry.byte);
			fixed = true;
			break;
		}
	}
	// Control with C gives byte 3. With Command held as well this step is skipped and the key
	// keeps its text.
	if (!fixed && (out.modifiers & B_CONTROL_KEY) != 0 && (out.modifiers & B_COMMAND_KEY) == 0) {
		int control = ControlByte(keysym);
		if (control >= 0)
			out.bytes = std::string(1, (char)control);
		fixed = control >= 0;
	}
	if (!fixed) {
		out.bytes = !input.text.empty() ? input.text : TextForKeysym(keysym);
		// Input methods give control characters for Control keys we do not map.
		if (out.bytes.size() == 1 && (uint8)out.bytes[0] < 0x20 &&
		    (out.modifiers & B_CONTROL_KEY) == 0)
			out.bytes = TextForKeysym(keysym);
	}

	// The raw character is what the key types without modifiers.
	std::string raw = TextForKeysym(Lowered(input.baseKeysym != 0 ? input.baseKeysym : keysym));
	// Control with C has byte 3, but Control is held, so the raw character comes from the base key
	// and is 'c'. Backspace without Control keeps its own byte. A character outside ASCII gives
	// the first byte of its UTF-8 form.
	if (fixed && out.bytes.size() == 1 && (uint8)out.bytes[0] < 0x20 &&
	    (out.modifiers & B_CONTROL_KEY) == 0)
		out.rawChar = (uint8)out.bytes[0];
	else if (!raw.empty())
		out.rawChar = (uint8)raw[0];
	else if (!out.bytes.empty())
		out.rawChar = (uint8)out.bytes[0];
	// B_DELETE is 0x7f, which the test for bytes below 0x20 does not catch.
	if (out.bytes.size() == 1 && out.bytes[0] == B_DELETE)
		out.rawChar = B_DELETE;
	return out;
}

} // namespace x11
} // namespace kit
