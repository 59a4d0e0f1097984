/*
 * A table of key events is run through MapKey, and the bytes, key code, modifiers and raw
 * character that come back are compared with the platform's values. The smaller tests cover the
 * helpers for modifier keys: which bits a key stands for, its key code, and how the server's state
 * bits are read through a ModifierLayout. Everything works on plain numbers, so no X server is
 * needed.
 */
#include <InterfaceDefs.h>

#include <gtest/gtest.h>

#include <X11/keysym.h>

#include "platform/display/x11/KeyMap.h"

namespace {

using kit::x11::KeyInput;
using kit::x11::KeyOutput;
using kit::x11::MapKey;
using kit::x11::ModifierLayout;

// The bits of X's modifier state. What the Mod bits mean depends on the server; the table assumes
// the default ModifierLayout, with Alt on Mod1, Num Lock on Mod2 and Super on Mod4.
const uint32 kShift = 0x01, kLock = 0x02, kControl = 0x04, kMod1 = 0x08, kMod2 = 0x10, kMod4 = 0x40,
             kMod5 = 0x80;

struct KeyCase {
	const char* name;
	uint32 keysym;
	// What the key gives without modifiers: for a shifted A, keysym is XK_A and this is XK_a.
	uint32 baseKeysym;
	uint32 state;
	// The state bits do not tell left from right, so the sides held are passed separately.
	uint32 sidesHeld;
	// The text that came with the event, which may be empty even for a key that has a character.
	const char* text;
	const char* bytes;
	int32 key;
	uint32 modifiers;
	// The character without modifiers, so control B still has 'b' here while its bytes are "\x02".
	// Num Lock is the exception: keypad 4 then gives '4', not the arrow.
	int32 rawChar;
};

// Some rows show how gaps are filled. Control S comes without text, so its byte is worked out from
// the letter: 0x73 & 0x1f = 0x13. It also has no side held and is reported as the left control
// key. Return arrives as "\r" but must give "\n". The same Mod1 bit means command or option
// depending on the side held. Where the text is empty for udiaeresis, the UTF-8 bytes come from
// the keysym.
const KeyCase kCases[] = {
    {"escape", XK_Escape, XK_Escape, 0, 0, "\x1b", "\x1b", 1, 0, 27},
    {"F1", XK_F1, XK_F1, 0, 0, "", "\x10", 2, 0, 16},
    {"F3 with shift", XK_F3, XK_F3, kShift, B_LEFT_SHIFT_KEY, "", "\x10", 4,
     B_SHIFT_KEY | B_LEFT_SHIFT_KEY, 16},
    {"F12", XK_F12, XK_F12, 0, 0, "", "\x10", 13, 0, 16},
    {"print", XK_Print, XK_Print, 0, 0, "", "\x10", 0x0e, 0, 16},
    {"pause", XK_Pause, XK_Pause, 0, 0, "", "\x10", 0x10, 0, 16},
    {"letter", XK_a, XK_a, 0, 0, "a", "a", 0x3c, 0, 'a'},
    {"shifted letter", XK_A, XK_a, kShift, B_LEFT_SHIFT_KEY, "A", "A", 0x3c,
     B_SHIFT_KEY | B_LEFT_SHIFT_KEY, 'a'},
    {"right shift", XK_A, XK_a, kShift, B_RIGHT_SHIFT_KEY, "A", "A", 0x3c,
     B_SHIFT_KEY | B_RIGHT_SHIFT_KEY, 'a'},
    {"caps lock", XK_A, XK_a, kLock, 0, "A", "A", 0x3c, B_CAPS_LOCK, 'a'},
    {"control B", XK_b, XK_b, kControl, B_LEFT_CONTROL_KEY, "\x02", "\x02", 0x50,
     B_CONTROL_KEY | B_LEFT_CONTROL_KEY, 'b'},
    {"control S without input method text", XK_s, XK_s, kControl, 0, "", "\x13", 0x3d,
     B_CONTROL_KEY | B_LEFT_CONTROL_KEY, 's'},
    {"command C is left alt", XK_c, XK_c, kMod1, B_LEFT_COMMAND_KEY, "c", "c", 0x4e,
     B_COMMAND_KEY | B_LEFT_COMMAND_KEY, 'c'},
    {"right alt is option", XK_c, XK_c, kMod1, B_RIGHT_OPTION_KEY, "c", "c", 0x4e,
     B_OPTION_KEY | B_RIGHT_OPTION_KEY, 'c'},
    {"super is option", XK_x, XK_x, kMod4, B_LEFT_OPTION_KEY, "x", "x", 0x4d,
     B_OPTION_KEY | B_LEFT_OPTION_KEY, 'x'},
    {"altgr gives its character", XK_EuroSign, XK_e, kMod5, B_RIGHT_OPTION_KEY, "\xe2\x82\xac",
     "\xe2\x82\xac", 0x29, B_OPTION_KEY | B_RIGHT_OPTION_KEY, 'e'},
    {"backspace", XK_BackSpace, XK_BackSpace, 0, 0, "\x08", "\x08", 0x1e, 0, 8},
    {"tab", XK_Tab, XK_Tab, 0, 0, "\t", "\t", 0x26, 0, 9},
    {"shift tab", XK_ISO_Left_Tab, XK_Tab, kShift, B_LEFT_SHIFT_KEY, "", "\t", 0x26,
     B_SHIFT_KEY | B_LEFT_SHIFT_KEY, 9},
    {"return", XK_Return, XK_Return, 0, 0, "\r", "\n", 0x47, 0, 10},
    {"keypad enter", XK_KP_Enter, XK_KP_Enter, 0, 0, "\r", "\n", 0x5b, 0, 10},
    {"space", XK_space, XK_space, 0, 0, " ", " ", 0x5e, 0, ' '},
    {"delete", XK_Delete, XK_Delete, 0, 0, "\x7f", "\x7f", 0x34, 0, 127},
    {"insert", XK_Insert, XK_Insert, 0, 0, "", "\x05", 0x1f, 0, 5},
    {"home", XK_Home, XK_Home, 0, 0, "", "\x01", 0x20, 0, 1},
    {"end", XK_End, XK_End, 0, 0, "", "\x04", 0x35, 0, 4},
    {"page up", XK_Prior, XK_Prior, 0, 0, "", "\x0b", 0x21, 0, 11},
    {"page down", XK_Next, XK_Next, 0, 0, "", "\x0c", 0x36, 0, 12},
    {"left", XK_Left, XK_Left, 0, 0, "", "\x1c", 0x61, 0, 28},
    {"right", XK_Right, XK_Right, 0, 0, "", "\x1d", 0x63, 0, 29},
    {"up", XK_Up, XK_Up, 0, 0, "", "\x1e", 0x57, 0, 30},
    {"down", XK_Down, XK_Down, 0, 0, "", "\x1f", 0x62, 0, 31},
    {"control up", XK_Up, XK_Up, kControl, B_LEFT_CONTROL_KEY, "", "\x1e", 0x57,
     B_CONTROL_KEY | B_LEFT_CONTROL_KEY, 30},
    {"keypad asterisk", XK_KP_Multiply, XK_KP_Multiply, 0, 0, "*", "*", 36, 0, '*'},
    {"keypad minus", XK_KP_Subtract, XK_KP_Subtract, 0, 0, "-", "-", 37, 0, '-'},
    {"keypad plus", XK_KP_Add, XK_KP_Add, 0, 0, "+", "+", 58, 0, '+'},
    {"keypad plus with num lock", XK_KP_Add, XK_KP_Add, kMod2, 0, "+", "+", 58, B_NUM_LOCK, '+'},
    {"keypad 4 without num lock", XK_KP_Left, XK_KP_Left, 0, 0, "", "\x1c", 0x48, 0, 28},
    {"keypad 4 with num lock", XK_KP_4, XK_KP_Left, kMod2, 0, "4", "4", 0x48, B_NUM_LOCK, '4'},
    {"keypad point without num lock", XK_KP_Delete, XK_KP_Delete, 0, 0, "", "\x7f", 0x65, 0, 127},
    {"dead key composed", XK_eacute, XK_e, 0, 0, "\xc3\xa9", "\xc3\xa9", 0x29, 0, 'e'},
    {"text without input method", XK_udiaeresis, XK_bracketleft, 0, 0, "", "\xc3\xbc", 0x31, 0,
     '['},
    {"digit", XK_1, XK_1, 0, 0, "1", "1", 0x12, 0, '1'},
    {"shifted digit", XK_exclam, XK_1, kShift, B_LEFT_SHIFT_KEY, "!", "!", 0x12,
     B_SHIFT_KEY | B_LEFT_SHIFT_KEY, '1'},
};

TEST(KeyMapTest, KeyEventsGiveThePlatformsBytesKeysAndModifiers)
{
	ModifierLayout layout;
	for (const KeyCase& c : kCases) {
		KeyInput input;
		input.keysym = c.keysym;
		input.baseKeysym = c.baseKeysym;
		input.state = c.state;
		input.sidesHeld = c.sidesHeld;
		input.text = c.text;
		KeyOutput out = MapKey(input, layout);
		// The row's name is added to each check, and a failed one does not stop the loop, so a
		// single run shows all the rows that are wrong.
		EXPECT_EQ(std::string(c.bytes), out.bytes) << c.name;
		EXPECT_EQ(c.key, out.key) << c.name;
		EXPECT_EQ(c.modifiers, out.modifiers) << c.name;
		EXPECT_EQ(c.rawChar, out.rawChar) << c.name;
	}
}

TEST(KeyMapTest, ModifierKeysGiveNoBytes)
{
	const uint32 modifierKeys[] = {XK_Shift_L,  XK_Shift_R,         XK_Control_L, XK_Control_R,
	                               XK_Alt_L,    XK_Alt_R,           XK_Super_L,   XK_Caps_Lock,
	                               XK_Num_Lock, XK_ISO_Level3_Shift};
	for (uint32 keysym : modifierKeys) {
		KeyInput input;
		input.keysym = input.baseKeysym = keysym;
		KeyOutput out = MapKey(input, ModifierLayout());
		EXPECT_TRUE(out.bytes.empty()) << std::hex << keysym;
		// A modifier key gives no bytes but still needs a key code, and 0 would mean there is
		// none.
		EXPECT_NE(0, out.key) << std::hex << keysym;
		EXPECT_TRUE(kit::x11::IsModifierKeysym(keysym));
	}
	EXPECT_EQ(0x4b, kit::x11::KeyCodeForKeysym(XK_Shift_L));
	EXPECT_EQ(0x5d, kit::x11::KeyCodeForKeysym(XK_Alt_L));
	EXPECT_EQ(0x5c, kit::x11::KeyCodeForKeysym(XK_Control_L));
}

TEST(KeyMapTest, ModifierMasksFollowTheServersLayout)
{
	// A server that puts Alt on Mod3 and Num Lock on Mod1.
	ModifierLayout layout;
	// In the default layout 0x08 stands for Alt, so code with fixed masks would take Num Lock for
	// a command key here and miss the real Alt on 0x20.
	layout.altMask = 0x20;
	layout.numLockMask = 0x08;
	uint32 modifiers = kit::x11::ModifiersFromState(0x20 | 0x08, B_LEFT_COMMAND_KEY, layout);
	EXPECT_EQ((uint32)(B_COMMAND_KEY | B_LEFT_COMMAND_KEY | B_NUM_LOCK), modifiers);
	EXPECT_EQ(0u, kit::x11::ModifiersFromState(0, 0, layout));
}

TEST(KeyMapTest, SideBits)
{
	EXPECT_EQ((uint32)B_LEFT_COMMAND_KEY, kit::x11::SideBitsForKeysym(XK_Alt_L));
	// The key for the third level counts as the right option key, which matches the AltGr row of
	// the table.
	EXPECT_EQ((uint32)B_RIGHT_OPTION_KEY, kit::x11::SideBitsForKeysym(XK_ISO_Level3_Shift));
	EXPECT_EQ((uint32)B_RIGHT_CONTROL_KEY, kit::x11::SideBitsForKeysym(XK_Control_R));
	// An ordinary letter has no side bit, so the result can be combined with the held sides
	// without a check.
	EXPECT_EQ(0u, kit::x11::SideBitsForKeysym(XK_a));
}

} // namespace
