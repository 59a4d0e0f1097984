/*
 * Builds a centred window holding a read-only text view inside a scroll view; the constructor does
 * all the work, and the code string is copied into the view once.
 */
#include "designer/codewindow.h"

#include <Font.h>
#include <Screen.h>
#include <ScrollView.h>
#include <TextView.h>

codewindow::codewindow(BString code)
    : BWindow(BRect(0, 0, 800, 600), "Vorn Visual Designer - Generated source",
              B_FLOATING_WINDOW_LOOK, B_NORMAL_WINDOW_FEEL, 0)
{
	BRect screen = BScreen().Frame();
	MoveBy((screen.right - Frame().right) / 2, (screen.bottom - Frame().bottom) / 2);
	BRect bounds = Bounds();
	// The 14 units leave room for the scroll bars, which BScrollView adds outside its target. The
	// very wide text rectangle keeps long source lines from wrapping.
	txtView = new BTextView(BRect(0, 0, bounds.right - 14, bounds.bottom - 14), "txtView",
	                        BRect(2, 2, 30000, 30000), B_FOLLOW_ALL, B_WILL_DRAW);
	scrView = new BScrollView("scrView", txtView, B_FOLLOW_ALL, 0, true, true, B_NO_BORDER);
	txtView->MakeEditable(false);
	txtView->SetViewColor(235, 235, 235);
	const rgb_color blue = {0, 0, 120, 255};
	txtView->SetStylable(true);
	txtView->SetFontAndColor(be_plain_font, B_FONT_ALL, &blue);
	txtView->SetText(code.String());
	txtView->SetFontAndColor(0, code.Length(), be_plain_font, B_FONT_ALL, &blue);
	AddChild(scrView);
}

codewindow::~codewindow() {}
