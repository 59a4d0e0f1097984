/*
 * Keeps the canvas centred in a scrollable surround, or scrollable from its top left corner when
 * it does not fit. The canvas is a child of the scroll target, so centring moves the canvas and
 * scrolling moves the target. CenterTarget must run after each change of the canvas size or of
 * this view's size.
 */
#include "designer/vdesignview.h"

#include <InterfaceDefs.h>
#include <ScrollBar.h>
#include <ScrollView.h>
#include <StringView.h>

#include "designer/designview.h"

vdesignview::vdesignview(BRect frame, const char* name, uint32 resizingMode, uint32 flags)
    : BView(frame, name, resizingMode, flags)
{
	float w = frame.Width(), h = frame.Height();
	vwMain = new BView(BRect(0, 0, w - 14, h - 14), "vwMain", B_FOLLOW_ALL, B_WILL_DRAW);
	scrDes = new BScrollView("scrDes", vwMain, B_FOLLOW_ALL, 0, true, true, B_NO_BORDER);
	vwDes =
	    new designview(BRect(0, 0, 470, 580), "vwDes", B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW);
	strStatus = new BStringView(BRect(4, h - 13, 120, h), "strStatus", "",
	                            B_FOLLOW_LEFT | B_FOLLOW_BOTTOM, B_WILL_DRAW);
	vwMain->SetViewColor(235, 235, 235);
	vwDes->SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
	scrDes->SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
	BScrollBar* bar = scrDes->ScrollBar(B_HORIZONTAL);
	// Frees the left 125 pixels of the bottom strip for strStatus.
	bar->ResizeBy(-125, 0);
	bar->MoveBy(125, 0);
	AddChild(scrDes);
	vwMain->AddChild(vwDes);
	scrDes->AddChild(strStatus);
	FrameResized(Bounds().Width(), Bounds().Height());
}

void vdesignview::FrameResized(float width, float height)
{
	CenterTarget();
}

// The 14 is the room the scroll bars take. An area 492 wide with a canvas of 470 needs 484, so the
// canvas goes to x = 4; an area of 400 gives a scroll range of 0 to 84.
void vdesignview::CenterTarget()
{
	float areaW = Frame().Width(), areaH = Frame().Height();
	float needW = vwDes->Bounds().Width() + 14, needH = vwDes->Bounds().Height() + 14;
	BScrollBar* horizontal = scrDes->ScrollBar(B_HORIZONTAL);
	BScrollBar* vertical = scrDes->ScrollBar(B_VERTICAL);
	if (areaW < needW) {
		horizontal->SetRange(0, needW - areaW);
		vwDes->MoveTo(0, vwDes->Frame().top);
	} else {
		horizontal->SetRange(0, 0);
		vwDes->MoveTo((areaW - needW) * 0.5, vwDes->Frame().top);
	}
	if (areaH < needH) {
		vertical->SetRange(0, needH - areaH);
		vwDes->MoveTo(vwDes->Frame().left, 0);
	} else {
		vertical->SetRange(0, 0);
		vwDes->MoveTo(vwDes->Frame().left, (areaH - needH) * 0.5);
	}
}
