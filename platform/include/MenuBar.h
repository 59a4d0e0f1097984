#ifndef _MENU_BAR_H
#define _MENU_BAR_H
#include <KitHeaderBegin.h>

#include <Menu.h>

enum menu_bar_border { B_BORDER_FRAME, B_BORDER_CONTENTS, B_BORDER_EACH_ITEM };

// The bar of menus at the top of a window. The first bar added to a window
// becomes its key menu bar, whose items take the window's Command shortcuts.
class BMenuBar : public BMenu {
public:
	BMenuBar(BRect frame, const char* name,
	         uint32 resizingMode = B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP,
	         menu_layout layout = B_ITEMS_IN_ROW, bool resizeToFit = true);
	virtual ~BMenuBar();

	virtual void SetBorder(menu_bar_border border);
	menu_bar_border Border() const;

	virtual void AttachedToWindow();
	virtual void DetachedFromWindow();
	virtual void Draw(BRect updateRect);
	virtual void MouseDown(BPoint where);
	virtual void FrameResized(float newWidth, float newHeight);
	virtual void Show();
	virtual void Hide();
	virtual void GetPreferredSize(float* width, float* height);
	virtual void ResizeToPreferred();

private:
	BMenuBar(const BMenuBar&);
	BMenuBar& operator=(const BMenuBar&);

	menu_bar_border fBorder;
};

#include <KitHeaderEnd.h>
#endif
