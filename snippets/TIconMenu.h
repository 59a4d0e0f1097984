#ifndef VORN_SNIPPETS_TICON_MENU_H
#define VORN_SNIPPETS_TICON_MENU_H

#include <MenuItem.h>
#include <Rect.h>

class BBitmap;
struct entry_ref;

// A menu bar item that shows the application's small icon instead of its
// label; without an icon it is a plain item.
class TIconMenu : public BMenuItem {
public:
	TIconMenu(BMenu* menu);
	virtual ~TIconMenu();

	// The 16 x 16 B_CMAP8 icon of an application file, or null.
	static BBitmap* SmallIcon(const entry_ref* file);

	BRect iconBounds;
	BBitmap* icon;

protected:
	virtual void GetContentSize(float* width, float* height);
	virtual void DrawContent();
};

#endif
