#ifndef VORN_DOCS_WEBBUTTON_H
#define VORN_DOCS_WEBBUTTON_H

#include <View.h>

// A link: its name drawn underlined in blue. A primary click shows the
// credits in its window, a secondary one opens the story window.
class webbutton : public BView {
public:
	webbutton(BRect frame, const char* name);

	virtual void Draw(BRect updateRect);
	virtual void MouseDown(BPoint where);
};

#endif
