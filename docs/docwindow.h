#ifndef VORN_DOCS_DOCWINDOW_H
#define VORN_DOCS_DOCWINDOW_H

#include <Window.h>

class BTextView;
class hRocketView;

// The application's own documentation: the pages of "Vorn/Docs" in the
// settings folder on the left, the chosen one on the right.
class docwindow : public BWindow {
public:
	docwindow();
	virtual ~docwindow();

	virtual void MessageReceived(BMessage* message);

	hRocketView* PageList() const { return fList; }
	BTextView* PageText() const { return fText; }

private:
	void FillList();
	void ShowPage();

	hRocketView* fList;
	BTextView* fText;
};

#endif
