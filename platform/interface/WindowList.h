// The application's on-screen windows, and what the application kit asks of
// the interface kit (the window list and the cursor).
#ifndef KIT_WINDOW_LIST_H
#define KIT_WINDOW_LIST_H

class BWindow;

namespace kit {

void RegisterWindow(BWindow* window);
void UnregisterWindow(BWindow* window);

} // namespace kit

#endif
