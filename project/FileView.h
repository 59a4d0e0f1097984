#ifndef FILE_VIEW_H
#define FILE_VIEW_H

#include <ListView.h>

class BPopUpMenu;

// The export window's list of additional files, with a "Remove" pop-up.
class FileView : public BListView {
public:
	FileView(BRect frame);
	virtual ~FileView();

	virtual void AttachedToWindow();
	virtual void MouseDown(BPoint where);
	// Changes the look only: the list stays usable.
	virtual void SetEnabled(bool enabled);

private:
	BPopUpMenu* popUp;
};

#endif
