#ifndef VORN_SNIPPETS_SNIPPETWINDOW_H
#define VORN_SNIPPETS_SNIPPETWINDOW_H

#include <Window.h>

class ssnippetview;

// The snippet manager: the user's snippets, added, renamed, edited, removed
// and saved to the snippet file. Every way of closing it (its close box, the
// "Close" button, the application quitting) asks first when there are
// unsaved changes.
class snippetwindow : public BWindow {
public:
	snippetwindow();

	virtual void MessageReceived(BMessage* message);
	virtual bool QuitRequested();

	ssnippetview* View() const { return view; }
	bool IsSaved() const { return saved; }

	ssnippetview* view;
	bool saved;

private:
	void RemoveSelected();
	void ApplyEdit(BMessage* message);
	bool Save();
};

#endif
