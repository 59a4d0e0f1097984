/*
 * Builds the results pane: a read-only text view inside a scroll view, with a small status string
 * in the corner. The window reaches the text and the status through the public fields.
 */
#include "search/goutputview.h"

#include "search/ResultsText.h"

#include <InterfaceDefs.h>
#include <ScrollBar.h>
#include <ScrollView.h>
#include <StringView.h>
#include <TextView.h>

goutputview::goutputview(BRect frame) : BView(frame, "vwOutput", B_FOLLOW_ALL, B_WILL_DRAW)
{
	SetViewColor(200, 100, 200);
	float w = frame.Width();
	float h = frame.Height();

	text = new ResultsText(BRect(0, 0, w - 14, h - 14), "txtOutput", BRect(5, 10, 1000, 1000));
	text->MakeEditable(false);
	text->SetViewColor(235, 235, 235);
	scroll =
	    new BScrollView("scrOutput", text, B_FOLLOW_ALL, B_WILL_DRAW, true, true, B_FANCY_BORDER);
	scroll->SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
	// The bar gives up its left 125 pixels to the status string, which spans 4 to 120.
	BScrollBar* horizontal = scroll->ScrollBar(B_HORIZONTAL);
	if (horizontal != nullptr) {
		horizontal->ResizeBy(-125, 0);
		horizontal->MoveBy(125, 0);
	}
	status = new BStringView(BRect(4, h - 13, 120, h), "strStatus", "",
	                         B_FOLLOW_LEFT | B_FOLLOW_BOTTOM, B_WILL_DRAW);
	scroll->AddChild(status);
	AddChild(scroll);
}
