/*
 * Runs the snippet manager, with the list rows as its working copy. Buttons and the cell editor
 * send messages here, the handlers change the rows in memory, and Save alone writes them to the
 * store. The saved flag links these steps: the handlers that change rows clear it, a successful
 * Save sets it, and QuitRequested reads it to decide whether to ask.
 */
#include "snippets/snippetwindow.h"

#include "snippets/SnippetCodes.h"
#include "snippets/SnippetStore.h"
#include "snippets/slistitem.h"
#include "snippets/snippetlist.h"
#include "snippets/ssnippetview.h"

#include <Alert.h>

snippetwindow::snippetwindow()
    : BWindow(BRect(100, 100, 700, 400), "Vorn Snippet Manager", B_TITLED_WINDOW, 0), saved(true)
{
	// At the minimum width of 515 the right-hand buttons sit 85 further left than at 600: "New
	// Snippet" then starts at 190, still clear of "Remove Selected Snippet", which ends at 180.
	SetSizeLimits(515, 30000, 100, 30000);
	view = new ssnippetview(BRect(0, 0, 600, 300), "vwMain");
	AddChild(view);
}

void snippetwindow::MessageReceived(BMessage* message)
{
	switch (message->what) {
		case NEW_SNIPPET_MSG:
			saved = false;
			view->NewSnippet();
			break;
		case REMOVE_SNIPPET_MSG:
			RemoveSelected();
			break;
		case SAVE_SNIPPETS_MSG:
			Save();
			break;
		case CLOSE_SNIPPETS_MSG:
			// Posting the request leads through QuitRequested, so the button gets the same
			// question as the close box.
			PostMessage(B_QUIT_REQUESTED);
			break;
		case SNIPPET_EDITED_MSG:
			ApplyEdit(message);
			break;
		default:
			break;
	}
}

bool snippetwindow::QuitRequested()
{
	if (saved)
		return true;
	BAlert* alert =
	    new BAlert("Quitting Alert", "Do you want to save changes before quitting?", "Cancel",
	               "Don't save", "Save and Close", B_WIDTH_AS_USUAL, B_INFO_ALERT);
	// Go returns the index of the button, counted from 0: 1 is "Don't save", 2 is "Save and
	// Close", and anything else keeps the window open.
	switch (alert->Go()) {
		case 1:
			return true;
		case 2:
			// A failed save answers false, so the window stays and the rows are not lost.
			return Save();
		default:
			return false;
	}
}

void snippetwindow::RemoveSelected()
{
	snippetlist* list = view->list;
	int32 selected = list->CurrentSelection();
	if (selected >= 0) {
		// RemoveItem only detaches the row, so it is deleted here. Removing row 3 then selects row
		// 2; removing row 0 selects the new row 0, if there is one.
		delete list->RemoveItem(selected);
		if (selected > 0)
			list->Select(selected - 1);
		else if (list->CountItems() > 0)
			list->Select(0);
	}
	saved = false;
}

void snippetwindow::ApplyEdit(BMessage* message)
{
	bool name;
	const char* text;
	// A message that lacks either field is dropped before anything changes.
	if (message->FindBool("name", &name) != B_OK || message->FindString("cont", &text) != B_OK)
		return;
	saved = false;
	snippetlist* list = view->list;
	int32 selected = list->CurrentSelection();
	slistitem* item = static_cast<slistitem*>(list->ItemAt(selected));
	if (item == NULL)
		return;
	if (!name) {
		item->code = text;
	} else {
		for (int32 i = 0; i < list->CountItems(); i++) {
			if (static_cast<slistitem*>(list->ItemAt(i))->name == text) {
				(new BAlert("Vorn", "Please choose a unique name for your snippet.", "Ok", NULL,
				            NULL, B_WIDTH_AS_USUAL, B_INFO_ALERT))
				    ->Go();
				return;
			}
		}
		item->name = text;
	}
	// Assigning the strings draws nothing; the row has to be invalidated to show the new text.
	list->InvalidateItem(selected);
}

bool snippetwindow::Save()
{
	SnippetStore::List snippets;
	for (int32 i = 0; i < view->list->CountItems(); i++) {
		slistitem* item = static_cast<slistitem*>(view->list->ItemAt(i));
		snippets.push_back({item->name, item->code});
	}
	BString reason;
	if (SnippetStore::Write(snippets, &reason) != B_OK) {
		BString text("Your snippets could not be saved: ");
		text << reason << ".";
		(new BAlert("Vorn", text.String(), "Ok", NULL, NULL, B_WIDTH_AS_USUAL, B_WARNING_ALERT))
		    ->Go();
		return false;
	}
	// Set only after the write has succeeded, so that closing after a failed save still asks.
	saved = true;
	return true;
}
