// How cursors reach the display backend.
#ifndef KIT_CURSOR_ACCESS_H
#define KIT_CURSOR_ACCESS_H

#include <Cursor.h>

#include "platform/display/Backend.h"

namespace kit {

struct CursorAccess {
	static CursorShape ShapeOf(const BCursor& cursor);
};

// Parses 68-byte cursor data; false when it is not a 16 x 16 one-bit cursor.
// The platform's standard cursors map to the display's own shapes.
bool ParseCursorData(const void* data, CursorShape* shape);

// The shape for BApplication::SetCursor(const void*); the default pointer for
// data that does not parse.
CursorShape ShapeForCursorData(const void* data);

} // namespace kit

#endif
