#ifndef VORN_SEARCH_GQUERYVIEW_H
#define VORN_SEARCH_GQUERYVIEW_H

#include <View.h>

class BButton;
class BCheckBox;
class BTextControl;

// The top pane of the search window: what to search for, where, and how.
class gqueryview : public BView {
public:
	gqueryview(BRect frame, const char* folder);

	virtual void Draw(BRect updateRect);

	BTextControl* query;
	BTextControl* folder;
	BCheckBox* ignoreCase;
	BCheckBox* entireWord;
	BCheckBox* subfolders;
	BButton* go;
};

#endif
