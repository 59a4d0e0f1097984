#ifndef VORN_DOCS_ABOUTWINDOW_H
#define VORN_DOCS_ABOUTWINDOW_H

#include <Window.h>

class BTextView;

// The picture, the version and the authors, and a link to the credits.
class aboutwindow : public BWindow {
public:
	aboutwindow();

	virtual void MessageReceived(BMessage* message);

	BTextView* AuthorText() const { return fAuthor; }

private:
	void ShowCredits(BMessage* message);

	BTextView* fAuthor;
};

#endif
