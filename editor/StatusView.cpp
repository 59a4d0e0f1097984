/*
 * Lays out four fields in a row, shows the cursor position in the first two and routes keyboard
 * focus among them. The constructor gives each field the message code it posts on Enter, and the
 * fields call back into MyNav for Tab and Escape. SetPos remembers the numbers last shown so that
 * a cursor move rewrites only what changed.
 */
#include "editor/StatusView.h"

#include "core/BuffCodes.h"
#include "editor/EditorCodes.h"
#include "editor/EditorWindow.h"
#include "editor/STextView.h"

#include <Window.h>

#include <stdio.h>

namespace {

const rgb_color kGrey = {152, 152, 152, 255};

// The name the window gives its editor view.
const char* const kEditorViewName = "VORN:BMView";

void ShowNumber(STextView* field, long value)
{
	char text[32];
	snprintf(text, sizeof(text), "%ld", value);
	field->SetText(text);
}

} // namespace

StatusView::StatusView(BRect frame, const char* name, port_id port)
    : BView(frame, name, B_FOLLOW_LEFT_RIGHT | B_FOLLOW_BOTTOM,
            B_FULL_UPDATE_ON_RESIZE | B_WILL_DRAW | B_NAVIGABLE),
      shownColumn(-1), shownLine(-1)
{
	float w = frame.Width();
	float h = frame.Height();
	// Search and replace share what is right of x = 64, with a gap at the middle: for w = 464, m
	// is 264, so search spans 64 to 263 and replace 265 to 464.
	float m = (w + 64) * 0.5f;
	columnRect.Set(0, 0, 30, h);
	lineRect.Set(32, 0, 62, h);
	searchRect.Set(64, 0, m - 1, h);
	replaceRect.Set(m + 1, 0, w, h);
	SetViewColor(kGrey);

	column = new STextView(columnRect, "XPos", B_FOLLOW_LEFT | B_FOLLOW_TOP, 0);
	column->MakeEditable(false);
	column->MakeSelectable(false);
	line = new STextView(lineRect, "YPos", B_FOLLOW_LEFT | B_FOLLOW_TOP, GO_TO_LINE_MSG);
	search = new STextView(searchRect, "Search", B_FOLLOW_LEFT | B_FOLLOW_TOP, FIND_FORWARD_MSG);
	replace = new STextView(replaceRect, "Replace", B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP,
	                        REPLACE_SELECTION_MSG);
	AddChild(column);
	AddChild(line);
	AddChild(search);
	AddChild(replace);
	// The shown values start at -1, so this first call fills both fields, with "0" and "1".
	SetPos(0, 0);
}

void StatusView::Draw(BRect updateRect)
{
	SetHighColor(kGrey);
	FillRect(Bounds());
}

void StatusView::SetPos(long col, long ln)
{
	if (col != shownColumn)
		ShowNumber(column, col);
	if (ln != shownLine)
		ShowNumber(line, ln + 1);
	shownColumn = col;
	shownLine = ln;
}

void StatusView::SetSearch(const char* text)
{
	if (text != NULL)
		search->SetText(text);
}

void StatusView::SetReplace(const char* text)
{
	if (text != NULL)
		replace->SetText(text);
}

void StatusView::MyNav(STextView* field, int32 direction)
{
	STextView* fields[] = {column, line, search, replace};
	if (field == NULL) {
		BWindow* window = Window();
		if (window == NULL)
			return;
		EditorWindow* editor = dynamic_cast<EditorWindow*>(window);
		BView* view = editor != NULL ? editor->EditorView() : window->FindView(kEditorViewName);
		if (view != NULL)
			view->MakeFocus(true);
		return;
	}
	int32 number = 0;
	while (number < 4 && fields[number] != field)
		number++;
	if (number == 4)
		return;
	// Adding 3 modulo 4 steps back without going negative: from column (0) backwards is replace
	// (3), and from replace forwards is column.
	STextView* next = fields[(number + (direction < 0 ? 3 : 1)) % 4];
	next->MakeFocus(true);
	next->SelectAll();
}
