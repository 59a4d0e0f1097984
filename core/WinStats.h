#ifndef VORN_CORE_WIN_STATS_H
#define VORN_CORE_WIN_STATS_H

#include <OS.h>
#include <SupportDefs.h>

class BLooper;

// One window's registration with a document.
struct WinStats {
	BLooper* window;
	int32 insertMode;   // where the caret goes after inserted text; 0: after it
	int32 pageLines;    // lines moved by a page up or down
	int32 layoutMode;   // 2: text layout
	int32 cursorSlot;   // the window's caret
	port_id port;       // the window's render port
	int32 trackingPair; // first of the two slots holding the visible range
	int32 cachedLines;  // line markers inside the visible range at the last Capture
};

#endif
