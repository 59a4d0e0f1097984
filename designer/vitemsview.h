#ifndef VORN_DESIGNER_VITEMSVIEW_H
#define VORN_DESIGNER_VITEMSVIEW_H

#include <Rect.h>
#include <View.h>

class BListView;
class BScrollView;

// The element list panel: the names of the elements on the canvas.
class vitemsview : public BView {
public:
	vitemsview(BRect frame, const char* name, uint32 resizingMode, uint32 flags);

	BScrollView* scrItems;
	BListView* lstItems;
};

#endif
