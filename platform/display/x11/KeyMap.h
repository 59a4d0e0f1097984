// From X key events to the platform's key bytes, key codes and modifiers.
// Pure functions: the display thread feeds them what Xlib reported.
#ifndef KIT_X11_KEY_MAP_H
#define KIT_X11_KEY_MAP_H

#include <SupportDefs.h>

#include <string>

namespace kit {
namespace x11 {

// Which X modifier masks carry Alt, Num Lock, Super and the third level
// (AltGr); read from the server's modifier mapping.
struct ModifierLayout {
	uint32 altMask = 0x08;     // Mod1Mask
	uint32 numLockMask = 0x10; // Mod2Mask
	uint32 superMask = 0x40;   // Mod4Mask
	uint32 level3Mask = 0x80;  // Mod5Mask
};

// Left and right modifier keys held, as the platform's B_LEFT_*/B_RIGHT_* bits.
// X states do not tell the sides apart; the display thread tracks them.
uint32 SideBitsForKeysym(uint32 keysym);

// The platform's modifier bits for an X state plus the sides held. The left
// Alt key is Command, Super and AltGr are Option.
uint32 ModifiersFromState(uint32 state, uint32 sidesHeld, const ModifierLayout& layout);

// The platform's key code of a key, from the keysym of its first level; 0
// when the key has none.
int32 KeyCodeForKeysym(uint32 keysym);

struct KeyInput {
	uint32 keysym = 0;     // keysym the event gives with its state applied
	uint32 baseKeysym = 0; // keysym of the key's first level
	uint32 state = 0;      // X modifier state of the event
	uint32 sidesHeld = 0;  // left/right modifier bits held (see SideBitsForKeysym)
	std::string text;      // UTF-8 from the input method (or XLookupString)
};

struct KeyOutput {
	std::string bytes; // empty for keys that give no bytes (modifiers, unknown keys)
	int32 key = 0;
	uint32 modifiers = 0;
	int32 rawChar = 0; // the key's byte without modifiers
};

KeyOutput MapKey(const KeyInput& input, const ModifierLayout& layout);

// Whether the keysym is a modifier or lock key (which changes modifiers only).
bool IsModifierKeysym(uint32 keysym);

// UTF-8 of a keysym's character, for input without an input method; empty
// when it has none.
std::string TextForKeysym(uint32 keysym);

} // namespace x11
} // namespace kit

#endif
