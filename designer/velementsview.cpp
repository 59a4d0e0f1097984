/*
 * Builds the panel from which the user picks an element kind and works the canvas tools. The upper
 * half is a scroll view with the palette rows, the lower half a stack of controls placed from the
 * panel's middle downwards. The controls carry their message codes and have no target set, so they
 * report to the window they are attached to; visualwindow handles the codes and reads the check
 * boxes and size fields back through the public members.
 */
#include "designer/velementsview.h"

#include <Box.h>
#include <Button.h>
#include <CheckBox.h>
#include <InterfaceDefs.h>
#include <Message.h>
#include <RadioButton.h>
#include <ScrollBar.h>
#include <ScrollView.h>
#include <TextControl.h>

#include "app/Mover.h"
#include "designer/DesignerCodes.h"

namespace {

struct PaletteRow {
	const char* radioName;
	const char* buttonName;
	const char* label;
	uint32 what;
};

// The order matters: visualwindow::SelectKind finds a row's radio button by its position, one less
// than the position of the kind in its own table.
const PaletteRow kRows[velementsview::kPaletteRows] = {
    {"radButton", "btnButton", "Button", SELECT_BUTTON_MSG},
    {"radPictureButton", "btnPicButton", "Picture Button", SELECT_PICTUREBUTTON_MSG},
    {"radRadioButton", "btnRadioButton", "Radio Button", SELECT_RADIOBUTTON_MSG},
    {"radCheckBox", "btnCheckBox", "Check Box", SELECT_CHECKBOX_MSG},
    {"radStringView", "btnStringButton", "String View", SELECT_STRINGVIEW_MSG},
    {"radTextControl", "btnTextContButton", "Text Control", SELECT_TEXTCONTROL_MSG},
    {"radTextView", "btnTextViewButton", "Text View", SELECT_TEXTVIEW_MSG},
    {"radListView", "btnListViewButton", "List View", SELECT_LISTVIEW_MSG},
};

// The tools keep their distance from the bottom edge and stretch with the width.
const uint32 kToolMode = B_FOLLOW_LEFT_RIGHT | B_FOLLOW_BOTTOM;
const uint32 kToolFlags = B_WILL_DRAW | B_NAVIGABLE;

} // namespace

velementsview::velementsview(BRect frame, const char* name, uint32 resizingMode, uint32 flags)
    : BView(frame, name, resizingMode, flags), y(0)
{
	float W = frame.Width(), H = frame.Height();
	vwAvEls = new BView(BRect(0, 0, W - 14, H * 0.5), "vwAvEls", B_FOLLOW_ALL,
	                    B_FULL_UPDATE_ON_RESIZE | B_WILL_DRAW | B_FRAME_EVENTS | B_NAVIGABLE);
	vwAvEls->SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
	scrAvEls =
	    new BScrollView("scrAvEls", vwAvEls, B_FOLLOW_ALL, B_WILL_DRAW, false, true, B_NO_BORDER);
	scrAvEls->ScrollBar(B_VERTICAL)->SetRange(0, 0);
	AddChild(scrAvEls);

	BButton* buttons[kPaletteRows];
	// Rows are 25 high. The radio button and the push button of a row send the same code, so
	// either one picks the kind, and the window then turns the radio button on.
	for (int32 k = 0; k < kPaletteRows; k++, y += 25) {
		radios[k] = new BRadioButton(BRect(5, y + 8, 20, y + 22), kRows[k].radioName, "",
		                             new BMessage(kRows[k].what), B_FOLLOW_LEFT | B_FOLLOW_TOP,
		                             B_WILL_DRAW);
		float width, height;
		radios[k]->GetPreferredSize(&width, &height);
		// The label is empty, so 15 is wide enough, and the radio button ends at x = 20, clear of
		// the push button at 25.
		radios[k]->ResizeTo(15, height);
		buttons[k] = new BButton(BRect(25, y + 5, W - 19, y + 25), kRows[k].buttonName,
		                         kRows[k].label, new BMessage(kRows[k].what),
		                         B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP, B_WILL_DRAW);
	}
	radios[0]->SetValue(B_CONTROL_ON);
	// All radio buttons share one parent, which makes them a single group where turning one on
	// turns the others off.
	for (int32 k = 0; k < kPaletteRows; k++)
		vwAvEls->AddChild(radios[k]);
	for (int32 k = 0; k < kPaletteRows; k++)
		vwAvEls->AddChild(buttons[k]);

	// Halved as a whole number, so the tools sit on full pixels: a height of 600 gives 300.
	float y0 = int32(H) / 2;
	y = y0;
	splitter = new Mover(BRect(-1, y0, W, y0 + 4), kToolMode, false);
	chkGrid = new BCheckBox(BRect(10, y0 + 19, W - 5, y0 + 34), "chkGrid", "Show Grid",
	                        new BMessage(SHOW_GRID_MSG), kToolMode, kToolFlags);
	chkGrid->SetValue(B_CONTROL_ON);
	chkHandles = new BCheckBox(BRect(10, y0 + 39, W - 5, y0 + 54), "chkHandles", "Show Handles",
	                           new BMessage(SHOW_HANDLES_MSG), kToolMode, kToolFlags);
	chkHandles->SetValue(B_CONTROL_ON);
	boxCanvas = new BBox(BRect(5, y0 + 74, W - 5, y0 + 134), "boxCanvas", kToolMode, B_WILL_DRAW,
	                     B_FANCY_BORDER);
	boxCanvas->SetLabel("Canvas size");
	// Positions in the box are relative to the box, not to the panel. The starting texts 470 and
	// 580 match the canvas size set in vdesignview's constructor, so change them together.
	txtCanvasWidth = new BTextControl(BRect(5, 15, W - 15, 30), "txtCanvasWidth", "Width:", "470",
	                                  new BMessage(CANVAS_WIDTH_MSG),
	                                  B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP, kToolFlags);
	txtCanvasheight = new BTextControl(BRect(5, 35, W - 15, 55), "txtCanvasheight",
	                                   "Height:", "580", new BMessage(CANVAS_HEIGHT_MSG),
	                                   B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP, kToolFlags);
	btnAlignHorz =
	    new BButton(BRect(5, y0 + 149, W - 5, y0 + 169), "btnAlignHorz", "Align Horizontally",
	                new BMessage(ALIGN_HORZ_MSG), kToolMode, kToolFlags);
	btnAlignVert =
	    new BButton(BRect(5, y0 + 174, W - 5, y0 + 194), "btnAlignVert", "Align Vertically",
	                new BMessage(ALIGN_VERT_MSG), kToolMode, kToolFlags);
	btnAlignGrid = new BButton(BRect(5, y0 + 199, W - 5, y0 + 219), "btnAlignGrid", "Align To Grid",
	                           new BMessage(ALIGN_GRID_MSG), kToolMode, kToolFlags);
	btnKillSel = new BButton(BRect(5, y0 + 234, W - 5, y0 + 254), "btnKillSel", "Remove Selected",
	                         new BMessage(KILL_SELECTED_MSG), kToolMode, kToolFlags);
	btnKillAll = new BButton(BRect(5, y0 + 259, W - 5, y0 + 279), "btnKillAll", "Remove All",
	                         new BMessage(KILL_ALL_MSG), kToolMode, kToolFlags);
	// The bottom of the last button, which FrameResized uses as the height of the content.
	y = y0 + 279;

	AddChild(splitter);
	AddChild(chkGrid);
	AddChild(chkHandles);
	AddChild(boxCanvas);
	boxCanvas->AddChild(txtCanvasWidth);
	boxCanvas->AddChild(txtCanvasheight);
	AddChild(btnAlignHorz);
	AddChild(btnAlignVert);
	AddChild(btnAlignGrid);
	AddChild(btnKillSel);
	AddChild(btnKillAll);
}

void velementsview::FrameResized(float width, float height)
{
	// With H = 600 at construction y is 579 and the limit 589. A height of 600 then needs no
	// scrolling, while 460 gives a range of 0 to 129.
	float limit = y + 10;
	scrAvEls->ScrollBar(B_VERTICAL)->SetRange(0, height < limit ? limit - height : 0);
}
