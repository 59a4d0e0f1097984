#ifndef _CURSOR_H
#define _CURSOR_H
#include <KitHeaderBegin.h>

#include <Point.h>
#include <SupportDefs.h>

enum BCursorID {
	B_CURSOR_ID_SYSTEM_DEFAULT = 1,
	B_CURSOR_ID_CONTEXT_MENU = 3,
	B_CURSOR_ID_COPY = 4,
	B_CURSOR_ID_CREATE_LINK = 29,
	B_CURSOR_ID_CROSS_HAIR = 5,
	B_CURSOR_ID_FOLLOW_LINK = 6,
	B_CURSOR_ID_GRAB = 7,
	B_CURSOR_ID_GRABBING = 8,
	B_CURSOR_ID_HELP = 9,
	B_CURSOR_ID_I_BEAM = 2,
	B_CURSOR_ID_I_BEAM_HORIZONTAL = 10,
	B_CURSOR_ID_MOVE = 11,
	B_CURSOR_ID_NO_CURSOR = 12,
	B_CURSOR_ID_NOT_ALLOWED = 13,
	B_CURSOR_ID_PROGRESS = 14,
	B_CURSOR_ID_RESIZE_NORTH = 15,
	B_CURSOR_ID_RESIZE_EAST = 16,
	B_CURSOR_ID_RESIZE_SOUTH = 17,
	B_CURSOR_ID_RESIZE_WEST = 18,
	B_CURSOR_ID_RESIZE_NORTH_EAST = 19,
	B_CURSOR_ID_RESIZE_NORTH_WEST = 20,
	B_CURSOR_ID_RESIZE_SOUTH_EAST = 21,
	B_CURSOR_ID_RESIZE_SOUTH_WEST = 22,
	B_CURSOR_ID_RESIZE_NORTH_SOUTH = 23,
	B_CURSOR_ID_RESIZE_EAST_WEST = 24,
	B_CURSOR_ID_RESIZE_NORTH_EAST_SOUTH_WEST = 25,
	B_CURSOR_ID_RESIZE_NORTH_WEST_SOUTH_EAST = 26,
	B_CURSOR_ID_ZOOM_IN = 27,
	B_CURSOR_ID_ZOOM_OUT = 28
};

// A pointer image. Built from the 68-byte cursor data: byte 0 the size (16),
// byte 1 the bit depth (1), bytes 2 and 3 the hot spot's y and x, then 32
// bytes of image bits (1 = black) and 32 bytes of mask bits (1 = opaque), two
// bytes per row, the leftmost pixel in the high bit.
namespace kit {
struct CursorAccess;
}

class BCursor {
public:
	BCursor(const void* cursorData);
	BCursor(const BCursor& other);
	BCursor(BCursorID id);
	~BCursor();

	// B_OK, or B_BAD_VALUE for data that is not a 16 x 16 one-bit cursor.
	status_t InitCheck() const;

	BCursor& operator=(const BCursor& other);
	bool operator==(const BCursor& other) const;
	bool operator!=(const BCursor& other) const { return !(*this == other); }

private:
	friend struct kit::CursorAccess;

	void _SetTo(const void* cursorData);

	BCursorID fID;
	uint8 fData[68];
	status_t fStatus;
};

extern const BCursor* B_CURSOR_SYSTEM_DEFAULT;
extern const BCursor* B_CURSOR_I_BEAM;

// The platform's standard cursors in the 68-byte format.
extern const unsigned char B_HAND_CURSOR[];
extern const unsigned char B_I_BEAM_CURSOR[];

#include <KitHeaderEnd.h>
#endif
