#ifndef VORN_EDITOR_EDITOR_CODES_H
#define VORN_EDITOR_EDITOR_CODES_H

// Codes of the render port, besides the document's notices.
enum { REDRAW_MSG = 100, SCROLLBAR_MOVED_MSG = 160 };

// Capacity of a window's render port and the size of one message read from it.
enum { RENDER_PORT_CAPACITY = 32, RENDER_MESSAGE_SIZE = 128 };

// What the status bar's fields send to their window.
enum { GO_TO_LINE_MSG = 0x22116 };

#endif
