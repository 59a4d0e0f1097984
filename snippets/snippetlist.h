#ifndef VORN_SNIPPETS_SNIPPETLIST_H
#define VORN_SNIPPETS_SNIPPETLIST_H

#include <ListView.h>

// The manager's list: a click selects a row, a second primary click on the
// selected row edits its name (left of x 100) or its code in place.
class snippetlist : public BListView {
public:
	snippetlist(BRect frame, const char* name, list_view_type type, uint32 resizingMode,
	            uint32 flags);

	virtual void MouseDown(BPoint point);
};

#endif
