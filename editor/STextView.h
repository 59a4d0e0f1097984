#ifndef VORN_EDITOR_STEXT_VIEW_H
#define VORN_EDITOR_STEXT_VIEW_H

#include <TextView.h>

// A one-line field of the status bar. Enter posts its code with the text as
// "Data" to the window; Tab, Shift+Tab and Escape move the focus; F3 searches.
class STextView : public BTextView {
public:
	STextView(BRect frame, const char* name, uint32 resizingMode, int32 code);

	virtual void Draw(BRect updateRect);
	virtual void KeyDown(const char* bytes, int32 numBytes);
	virtual void MakeFocus(bool focus = true);

	int32 code;
};

#endif
