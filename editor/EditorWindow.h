#ifndef VORN_EDITOR_EDITOR_WINDOW_H
#define VORN_EDITOR_EDITOR_WINDOW_H

#include <Window.h>

class BListView;
class BView;

// What the editor view and the status bar ask of the window that holds them.
class EditorWindow : public BWindow {
public:
	EditorWindow(BRect frame, const char* title, window_type type, uint32 flags,
	             uint32 workspace = B_CURRENT_WORKSPACE)
	    : BWindow(frame, title, type, flags, workspace)
	{
	}

	// The cursor's display column and 0-based line, for the status bar.
	virtual void MoveCurs(long column, long line) = 0;
	// The list of the hint pane, or null.
	virtual BListView* HintList() = 0;
	// The editor view, which takes the focus back from the status bar.
	virtual BView* EditorView() = 0;
};

#endif
