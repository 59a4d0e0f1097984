#ifndef RENAME_WINDOW_H
#define RENAME_WINDOW_H

#include <Entry.h>
#include <Window.h>

class BTextControl;

enum { RENAME_MSG = 'RNAM' };

// A borderless field over a file list row, to give the file a new name.
class renamewindow : public BWindow {
public:
	// Takes over the entry: the caller's is emptied.
	renamewindow(BRect frame, BEntry* entry);

	virtual void MessageReceived(BMessage* message);
	virtual bool QuitRequested();

private:
	void Rename();

	BView* renameBackground;
	BTextControl* nameField;
	BEntry targetEntry;
};

#endif
