/*
 * Lays out the search form and gives its controls the messages they send; it keeps no search state
 * itself. The window reads the controls' values when a search starts and also relabels the button
 * while one runs. Sizes derive from the frame's width, and the resizing modes keep the layout as
 * the window grows.
 */
#include "search/gqueryview.h"

#include "search/SearchCodes.h"

#include <Button.h>
#include <CheckBox.h>
#include <InterfaceDefs.h>
#include <TextControl.h>

gqueryview::gqueryview(BRect frame, const char* path)
    : BView(frame, "vwQuery", B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP, B_WILL_DRAW)
{
	SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
	float w = frame.Width();
	uint32 flags = B_WILL_DRAW | B_NAVIGABLE;

	// Ends 5 pixels before the button: at a width of 600 the field stops at 525 and the button
	// starts at 530. Both follow the right edge, so the gap stays.
	query =
	    new BTextControl(BRect(10, 10, w - 75, 25), "txtPath", "Search for: ", "",
	                     new BMessage(GREP_SEARCH_MSG), B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP, flags);
	// The divider is measured from the label's text, so the input starts just after it in whatever
	// plain font is set.
	query->SetDivider(be_plain_font->StringWidth("Search for:  "));
	folder =
	    new BTextControl(BRect(400, 40, w - 5, 65), "txtPath", "Iterate through:", path,
	                     new BMessage(GREP_FOLDER_MSG), B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP, flags);
	folder->SetDivider(be_plain_font->StringWidth("Iterate through: "));
	ignoreCase = new BCheckBox(BRect(10, 37, 110, 60), "chkCase", "Ignore case",
	                           new BMessage(GREP_CASE_MSG), B_FOLLOW_LEFT | B_FOLLOW_TOP, flags);
	entireWord = new BCheckBox(BRect(120, 37, 220, 60), "chkWord", "Entire word",
	                           new BMessage(GREP_WORD_MSG), B_FOLLOW_LEFT | B_FOLLOW_TOP, flags);
	subfolders = new BCheckBox(BRect(230, 37, 380, 60), "chkSubdir", "Look in subdirectories",
	                           new BMessage(GREP_SUBDIR_MSG), B_FOLLOW_LEFT | B_FOLLOW_TOP, flags);
	go = new BButton(BRect(w - 70, 8, w - 7, 23), "btnGo", "Search", new BMessage(GREP_SEARCH_MSG),
	                 B_FOLLOW_RIGHT | B_FOLLOW_TOP, flags);

	AddChild(go);
	AddChild(query);
	AddChild(ignoreCase);
	AddChild(entireWord);
	AddChild(folder);
	AddChild(subfolders);
	query->MakeFocus(true);
}

void gqueryview::Draw(BRect updateRect)
{
	BRect bounds = Bounds();
	SetHighColor(0, 0, 0);
	// A line along the bottom edge sets the form apart from the results below.
	StrokeLine(BPoint(bounds.left, bounds.bottom), BPoint(bounds.right, bounds.bottom));
}
