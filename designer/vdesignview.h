#ifndef VORN_DESIGNER_VDESIGNVIEW_H
#define VORN_DESIGNER_VDESIGNVIEW_H

#include <Rect.h>
#include <View.h>

class BScrollView;
class BStringView;
class designview;

// The design area: a scroll view around a grey surround that holds the
// canvas, and the pointer position in the bottom-left corner.
class vdesignview : public BView {
public:
	vdesignview(BRect frame, const char* name, uint32 resizingMode, uint32 flags);

	virtual void CenterTarget();
	virtual void FrameResized(float width, float height);

	BScrollView* scrDes;
	BView* vwMain;
	designview* vwDes;
	BStringView* strStatus;
};

#endif
