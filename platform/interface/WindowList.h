// The application's on-screen windows, and what the application kit asks of
// the interface kit (the window list and the cursor).
#ifndef KIT_WINDOW_LIST_H
#define KIT_WINDOW_LIST_H

#include <Messenger.h>
#include <Point.h>

class BWindow;

namespace kit {

void RegisterWindow(BWindow* window);
void UnregisterWindow(BWindow* window);

// The shown window whose frame holds a point of the screen (the active one
// when several do), or an invalid messenger. Windows busy for longer than
// the timeout are passed over.
BMessenger WindowAtScreenPoint(BPoint where, bigtime_t timeout);

} // namespace kit

#endif
