#ifndef VORN_SEARCH_GOUTPUTVIEW_H
#define VORN_SEARCH_GOUTPUTVIEW_H

#include <View.h>

class BScrollView;
class BStringView;
class ResultsText;

// The bottom pane of the search window: the results and the match count.
class goutputview : public BView {
public:
	goutputview(BRect frame);

	ResultsText* text;
	BStringView* status;
	BScrollView* scroll;
};

#endif
