/*
 * Sets the list's messages once it is attached, and frees the rows, which BListView does not
 * delete itself.
 */
#include "project/ProjectsView.h"

#include "project/MainView.h"

ProjectsView::ProjectsView(BRect frame)
    : BListView(frame, "list_view", B_SINGLE_SELECTION_LIST, B_FOLLOW_ALL,
                B_WILL_DRAW | B_FRAME_EVENTS | B_NAVIGABLE)
{
}

ProjectsView::~ProjectsView()
{
	DeleteRows();
}

void ProjectsView::AttachedToWindow()
{
	BListView::AttachedToWindow();
	SetInvocationMessage(new BMessage(OPEN_FOLDER_MSG));
	SetSelectionMessage(new BMessage(PROJECT_SELECTED_MSG));
}

void ProjectsView::DeleteRows()
{
	// Going backwards, no removal shifts a row still to come.
	for (int32 i = CountItems() - 1; i >= 0; i--)
		delete RemoveItem(i);
}
