/*
 * Stacks three equal buttons in one pane; no target is set for them, so a click sends its command
 * code to the window the pane is attached to.
 */
#include "project/controlview.h"

#include <Button.h>
#include <Message.h>

namespace {

BButton* MakeButton(float width, float top, const char* name, const char* label, uint32 what)
{
	// The height of 20 and the callers' tops of 5, 30 and 55 leave a gap of 5 between buttons; a
	// pane 100 wide gives a button from 5 to 95.
	BButton* button = new BButton(BRect(5, top, width - 5, top + 20), name, label,
	                              new BMessage(what), B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP,
	                              B_WILL_DRAW | B_NAVIGABLE | B_FULL_UPDATE_ON_RESIZE);
	button->SetEnabled(false);
	return button;
}

} // namespace

controlview::controlview(BRect frame, const char* name)
    : BView(frame, name, B_FOLLOW_LEFT | B_FOLLOW_BOTTOM, B_WILL_DRAW)
{
	float width = frame.Width();
	makeButton = MakeButton(width, 5, "btnMake", "Make", MAKE_MSG);
	makeCleanButton = MakeButton(width, 30, "btnMakeClean", "Make Clean", MAKE_CLEAN_MSG);
	runButton = MakeButton(width, 55, "btnRun", "Run", RUN_MSG);
	AddChild(makeButton);
	AddChild(makeCleanButton);
	AddChild(runButton);
}

void controlview::SetEnabled(bool enabled)
{
	makeButton->SetEnabled(enabled);
	makeCleanButton->SetEnabled(enabled);
	runButton->SetEnabled(enabled);
}
