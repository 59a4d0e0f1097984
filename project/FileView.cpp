/*
 * Shows a single-selection list that owns its rows, with a right-click menu for removing one. A
 * click selects the row under the pointer before the menu opens, so the selection tells which row
 * the menu is for. The remove message is aimed at this view, which has no handler of its own for
 * it, so it passes on up the handler chain.
 */
#include "project/FileView.h"

#include "project/exportwindow.h"

#include <Font.h>
#include <MenuItem.h>
#include <PopUpMenu.h>
#include <Window.h>

FileView::FileView(BRect frame)
    : BListView(frame, "list_view", B_SINGLE_SELECTION_LIST, B_FOLLOW_ALL,
                B_WILL_DRAW | B_FRAME_EVENTS | B_NAVIGABLE),
      popUp(NULL)
{
}

FileView::~FileView()
{
	delete popUp;
	// RemoveItem hands the row back without deleting it; going backwards keeps the remaining
	// indexes valid.
	for (int32 i = CountItems() - 1; i >= 0; i--)
		delete RemoveItem(i);
}

void FileView::AttachedToWindow()
{
	BListView::AttachedToWindow();
	BFont font(be_plain_font);
	font.SetSize(12);
	SetFont(&font);
	// A view attached a second time keeps its first menu.
	if (popUp != NULL)
		return;
	popUp = new BPopUpMenu("right-click menu", false, false);
	BMenuItem* remove = new BMenuItem("Remove", new BMessage(exportwindow::REMOVE_FILE_MSG));
	remove->SetTarget(this);
	popUp->AddItem(remove);
}

void FileView::MouseDown(BPoint where)
{
	int32 buttons;
	BMessage* message = Window()->CurrentMessage();
	// BListView::MouseDown is not called, so its double click and drag handling do not run. A
	// click on empty space leaves the selection as it was.
	if (message == NULL || message->FindInt32("buttons", &buttons) != B_OK)
		return;
	int32 index = IndexOf(where);
	if (index < 0)
		return;
	Select(index);
	if (buttons & B_SECONDARY_MOUSE_BUTTON) {
		BRect clickToOpen(where.x, where.y, where.x + 1, where.y + 1);
		ConvertToScreen(&clickToOpen);
		// The last argument makes Go return at once, so the window's thread does not wait for the
		// menu.
		popUp->Go(ConvertToScreen(where), true, false, clickToOpen, true);
	}
}

void FileView::SetEnabled(bool enabled)
{
	SetViewColor(enabled ? make_color(235, 235, 235) : ui_color(B_PANEL_BACKGROUND_COLOR));
	Invalidate();
}
