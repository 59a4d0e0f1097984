// Pointer tracking shared by the controls that act when the mouse button is
// released over them.
#ifndef KIT_CONTROL_ACCESS_H
#define KIT_CONTROL_ACCESS_H

#include <Control.h>

namespace kit {

struct ControlAccess {
	// Starts tracking a press; false when the control is disabled.
	static bool BeginPress(BControl* control);
	// Follows the pointer; true when it crossed the control's edge.
	static bool MovePress(BControl* control, BPoint where);
	// Ends tracking; true when the button was released inside an enabled control.
	static bool EndPress(BControl* control, BPoint where);
	// True while a press is tracked and the pointer is inside.
	static bool Pressed(const BControl* control);
};

} // namespace kit

#endif
