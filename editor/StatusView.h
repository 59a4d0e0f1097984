#ifndef VORN_EDITOR_STATUS_VIEW_H
#define VORN_EDITOR_STATUS_VIEW_H

#include <OS.h>
#include <View.h>

class STextView;

// The bar under the editor view: the cursor's column and line, the search
// text and the replacement text, in four fields the keyboard can reach.
class StatusView : public BView {
public:
	StatusView(BRect frame, const char* name, port_id port);

	virtual void Draw(BRect updateRect);

	void SetPos(long column, long line);
	void SetSearch(const char* text);
	void SetReplace(const char* text);
	// Moves the focus on from field (direction 1 or -1); with no field, back
	// to the window's editor view.
	void MyNav(STextView* field, int32 direction);

	BRect columnRect, lineRect, searchRect, replaceRect;
	STextView* column;
	STextView* line;
	STextView* search;
	STextView* replace;
	int32 shownColumn, shownLine;
};

#endif
