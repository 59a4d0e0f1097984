#ifndef VORN_DOCS_STORYWINDOW_H
#define VORN_DOCS_STORYWINDOW_H

#include <Window.h>

class BTextView;

// The long story behind the program, in a window of its own.
class storywindow : public BWindow {
public:
	storywindow();

	BTextView* StoryText() const { return fText; }

private:
	BTextView* fText;
};

#endif
