#ifndef VORN_SNIPPETS_SSNIPPETVIEW_H
#define VORN_SNIPPETS_SSNIPPETVIEW_H

#include <View.h>

class BButton;
class BStringView;
class snippetlist;

// The snippet manager's contents: the list of the user's snippets and its
// buttons.
class ssnippetview : public BView {
public:
	ssnippetview(BRect frame, const char* name);
	virtual ~ssnippetview();

	// Fills the list from the snippet file.
	virtual void BuildList();
	// Appends a snippet under the first free default name and selects it.
	virtual void NewSnippet();

	snippetlist* list;
	BStringView* nameLabel;
	BStringView* codeLabel;
	BButton* remove;
	BButton* create;
	BButton* save;
	BButton* close;

private:
	void EmptyList();
};

#endif
