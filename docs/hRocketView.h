#ifndef VORN_DOCS_HROCKETVIEW_H
#define VORN_DOCS_HROCKETVIEW_H

#include <ListView.h>

// The documentation window's page list: white behind its pages, and only the
// primary button selects.
class hRocketView : public BListView {
public:
	hRocketView(BRect frame, const char* name);

	virtual void AttachedToWindow();
	virtual void Draw(BRect updateRect);
	virtual void MouseDown(BPoint where);
};

#endif
