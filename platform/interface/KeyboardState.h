// Keyboard state as the display last reported it, for modifiers() and get_key_info().
#ifndef KIT_KEYBOARD_STATE_H
#define KIT_KEYBOARD_STATE_H

#include <SupportDefs.h>

namespace kit {

void SetCurrentModifiers(uint32 modifiers);
uint32 CurrentModifiers();
// Marks a platform key code as held or released.
void SetKeyState(int32 key, bool down);
void GetKeyStates(uint8 states[16]);

} // namespace kit

#endif
