#ifndef VORN_DESIGNER_VELEMENTSVIEW_H
#define VORN_DESIGNER_VELEMENTSVIEW_H

#include <Rect.h>
#include <View.h>

class BBox;
class BButton;
class BCheckBox;
class BRadioButton;
class BScrollView;
class BTextControl;
class Mover;

// The right-hand panel: one palette row per element kind, and below it the
// canvas tools (grid and handle switches, canvas size, alignment, removal).
class velementsview : public BView {
public:
	velementsview(BRect frame, const char* name, uint32 resizingMode, uint32 flags);

	virtual void FrameResized(float width, float height);

	enum { kPaletteRows = 8 };

	BScrollView* scrAvEls;
	BView* vwAvEls;
	// In row order: Button, Picture Button, Radio Button, Check Box, String
	// View, Text Control, Text View, List View.
	BRadioButton* radios[kPaletteRows];
	BCheckBox* chkGrid;
	BCheckBox* chkHandles;
	BBox* boxCanvas;
	BTextControl* txtCanvasWidth;
	BTextControl* txtCanvasheight;
	BButton* btnAlignHorz;
	BButton* btnAlignVert;
	BButton* btnAlignGrid;
	BButton* btnKillSel;
	BButton* btnKillAll;
	Mover* splitter;
	float y;
};

#endif
