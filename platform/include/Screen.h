/*
 * Declares access to one screen's geometry, colours and retrace timing. The object's sole data
 * member is a numeric id, chosen at construction from a screen_id or a window.
 */
#ifndef _SCREEN_H
#define _SCREEN_H
#include <KitHeaderBegin.h>

#include <GraphicsDefs.h>
#include <Rect.h>

class BWindow;

struct screen_id {
	int32 id;
};

extern const struct screen_id B_MAIN_SCREEN_ID;

// The screen a window is on. Without an open display this is a fixed
// 1024 x 768 32-bit screen.
class BScreen {
public:
	// Without an argument this selects the main screen. A literal 0 would instead pick the window
	// constructor, as a null pointer.
	BScreen(screen_id id = B_MAIN_SCREEN_ID);
	BScreen(BWindow* window);
	~BScreen();

	bool IsValid();
	status_t SetToNext();

	color_space ColorSpace();
	BRect Frame();
	screen_id ID();

	status_t WaitForRetrace();
	status_t WaitForRetrace(bigtime_t timeout);

	uint8 IndexForColor(rgb_color color);
	uint8 IndexForColor(uint8 red, uint8 green, uint8 blue, uint8 alpha = 255);
	rgb_color ColorForIndex(uint8 index);
	uint8 InvertIndex(uint8 index);
	const color_map* ColorMap();

	rgb_color DesktopColor();
	void SetDesktopColor(rgb_color color, bool makeDefault = true);

private:
	BScreen(const BScreen&);
	BScreen& operator=(const BScreen&);

	int32 fID;
};

#include <KitHeaderEnd.h>
#endif
