/*
 * A list that paints its own white background, handles its mouse clicks itself and offers a
 * context menu of file commands. The menu is built on the first attachment and kept until the
 * destructor; its items target this view, which receives their messages first. MouseDown replaces
 * the base class's handling, so selecting and invoking follow the rules written here.
 */
#include "project/RocketView.h"

#include "project/TListItem.h"
#include "project/listview.h"

#include <GraphicsDefs.h>
#include <MenuItem.h>
#include <Message.h>
#include <PopUpMenu.h>
#include <Window.h>

RocketView::RocketView(BRect frame, const char* name, uint32 resizingMode, uint32 flags)
    : BListView(frame, name, B_SINGLE_SELECTION_LIST, resizingMode, flags), contextMenu(NULL),
      markMenu(NULL)
{
}

RocketView::~RocketView()
{
	DeleteRows();
	// This frees markMenu as well, because a menu owns its submenus.
	delete contextMenu;
}

void RocketView::AttachedToWindow()
{
	BListView::AttachedToWindow();
	// The app server then leaves the background unpainted, and Draw has to fill it before the rows
	// are drawn.
	SetViewColor(B_TRANSPARENT_32_BIT);
	// The view may be attached again; the menu is made only once.
	if (contextMenu == NULL)
		BuildContextMenu();
}

static void AddCommand(BMenu* menu, const char* label, uint32 what)
{
	menu->AddItem(new BMenuItem(label, new BMessage(what)));
}

// The file commands; the list passes them on to the pane.
void RocketView::BuildContextMenu()
{
	markMenu = new BMenu("Mark as...");
	AddCommand(markMenu, "Sourcecode", MARK_SOURCE_MSG);
	AddCommand(markMenu, "Makefile", MARK_MAKEFILE_MSG);
	AddCommand(markMenu, "Resource", MARK_RESOURCE_MSG);
	markMenu->AddSeparatorItem();
	AddCommand(markMenu, "Text", MARK_TEXT_MSG);
	AddCommand(markMenu, "Image", MARK_IMAGE_MSG);
	AddCommand(markMenu, "Audio", MARK_AUDIO_MSG);
	AddCommand(markMenu, "Video", MARK_VIDEO_MSG);
	AddCommand(markMenu, "Application", MARK_APPLICATION_MSG);
	AddCommand(markMenu, "Archive", MARK_ARCHIVE_MSG);
	// SetTargetForItems reaches only a menu's own items, so the submenu needs its own call.
	markMenu->SetTargetForItems(this);

	// The two false values turn off radio mode and the label that follows the marked item.
	contextMenu = new BPopUpMenu("context menu", false, false, B_ITEMS_IN_COLUMN);
	contextMenu->AddItem(markMenu);
	contextMenu->AddSeparatorItem();
	AddCommand(contextMenu, "Open with Tracker", OPEN_WITH_MSG);
	AddCommand(contextMenu, "Get info", GET_INFO_MSG);
	AddCommand(contextMenu, "Edit name", EDIT_NAME_MSG);
	AddCommand(contextMenu, "Duplicate", DUPLICATE_MSG);
	AddCommand(contextMenu, "Remove from project", REMOVE_FILE_MSG);
	contextMenu->AddSeparatorItem();
	AddCommand(contextMenu, "Copy to...", COPY_TO_MSG);
	AddCommand(contextMenu, "Move to...", MOVE_TO_MSG);
	contextMenu->AddSeparatorItem();
	AddCommand(contextMenu, "View in tracker", SHOW_FOLDER_MSG);
	contextMenu->SetTargetForItems(this);
}

void RocketView::DeleteRows()
{
	for (int32 i = CountItems() - 1; i >= 0; i--)
		delete RemoveItem(i);
}

void RocketView::Draw(BRect updateRect)
{
	SetHighColor(255, 255, 255);
	FillRect(updateRect & Bounds());
	BListView::Draw(updateRect);
}

void RocketView::MouseDown(BPoint where)
{
	MakeFocus(true);
	// The hook passes only the position; the buttons come from the window's current message.
	BMessage* current = Window() != NULL ? Window()->CurrentMessage() : NULL;
	int32 buttons = 0;
	if (current == NULL || current->FindInt32("buttons", &buttons) != B_OK)
		return;
	int32 index = IndexOf(where);
	// A click below the last row leaves the selection as it is.
	if (index < 0)
		return;
	if (buttons & B_SECONDARY_MOUSE_BUTTON) {
		Select(index);
		if (contextMenu != NULL) {
			BPoint screen = ConvertToScreen(where);
			// The last argument makes Go() return at once instead of holding up the window's
			// thread. Releasing the button inside the small rectangle keeps the menu open.
			contextMenu->Go(screen, true, true,
			                BRect(screen.x, screen.y, screen.x + 1, screen.y + 1), true);
		}
	} else if (buttons & B_PRIMARY_MOUSE_BUTTON) {
		// No double click is needed: the first click selects a row, and another on the selected
		// row invokes it.
		if (CurrentSelection() == index)
			Invoke();
		else
			Select(index);
	}
}
