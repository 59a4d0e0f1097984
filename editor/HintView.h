#ifndef VORN_EDITOR_HINT_VIEW_H
#define VORN_EDITOR_HINT_VIEW_H

#include <View.h>

class BListView;
class BScrollView;
class Mover;

// The code-hint pane: a splitter on its left and the list of candidate words,
// "lstHints", in a scroll view. The window fills and empties the list; the
// list's invocation message is HINT_CHOSEN_MSG.
class HintView : public BView {
public:
	HintView(BRect frame, const char* name);
	virtual ~HintView();

	Mover* splitter;
	BListView* list;
	BScrollView* scroller;
};

#endif
