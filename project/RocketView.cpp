#include "project/RocketView.h"

#include "project/TListItem.h"

#include <GraphicsDefs.h>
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
	delete contextMenu;
}

void RocketView::AttachedToWindow()
{
	BListView::AttachedToWindow();
	SetViewColor(B_TRANSPARENT_32_BIT);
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
	BMessage* current = Window() != NULL ? Window()->CurrentMessage() : NULL;
	int32 buttons = 0;
	if (current == NULL || current->FindInt32("buttons", &buttons) != B_OK)
		return;
	int32 index = IndexOf(where);
	if (index < 0)
		return;
	if (buttons & B_SECONDARY_MOUSE_BUTTON) {
		Select(index);
		if (contextMenu != NULL) {
			BPoint screen = ConvertToScreen(where);
			contextMenu->Go(screen, true, true,
			                BRect(screen.x, screen.y, screen.x + 1, screen.y + 1), true);
		}
	} else if (buttons & B_PRIMARY_MOUSE_BUTTON) {
		if (CurrentSelection() == index)
			Invoke();
		else
			Select(index);
	}
}
