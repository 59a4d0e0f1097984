/*
 * The constructor builds both views and fills txtView, which sits inside scrView, the window's
 * direct child.
 */
#ifndef VORN_DESIGNER_CODEWINDOW_H
#define VORN_DESIGNER_CODEWINDOW_H

#include <String.h>
#include <Window.h>

class BScrollView;
class BTextView;

// Shows one generated source text, read-only.
class codewindow : public BWindow {
public:
	codewindow(BString code);
	virtual ~codewindow();

	BScrollView* scrView;
	BTextView* txtView;
};

#endif
