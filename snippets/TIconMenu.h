#ifndef VORN_SNIPPETS_TICON_MENU_H
#define VORN_SNIPPETS_TICON_MENU_H

#include <MenuItem.h>
#include <Rect.h>

class BBitmap;

// A menu bar item that shows the application's small icon instead of its
// label; without an icon it is a plain item.
class TIconMenu : public BMenuItem {
public:
	TIconMenu(BMenu* menu);
	virtual ~TIconMenu();

	BRect iconBounds;
	BBitmap* icon;

protected:
	virtual void GetContentSize(float* width, float* height);
	virtual void DrawContent();
};

#endif
