#ifndef VORN_PROJECT_ROCKET_VIEW_H
#define VORN_PROJECT_ROCKET_VIEW_H

#include <ListView.h>

class BMenu;
class BPopUpMenu;

// The list of the project file list pane. It owns its rows: the destructor
// deletes every one. A secondary click selects the row under the pointer and
// opens the file commands' context menu there.
class RocketView : public BListView {
public:
	RocketView(BRect frame, const char* name, uint32 resizingMode, uint32 flags);
	virtual ~RocketView();

	virtual void AttachedToWindow();
	virtual void Draw(BRect updateRect);
	virtual void MouseDown(BPoint where);

	// Deletes every row and empties the list.
	void DeleteRows();

	BPopUpMenu* contextMenu;
	BMenu* markMenu;

private:
	void BuildContextMenu();
};

#endif
