/*
 * Lays out the snippet manager and looks after the memory of its rows. The constructor creates the
 * controls, attaches them and then loads the stored snippets through BuildList. The buttons keep
 * their default target, the window, which handles their messages. A BListView does not delete its
 * items, so EmptyList frees the rows still present before a reload and when the view is destroyed.
 */
#include "snippets/ssnippetview.h"

#include "snippets/SnippetCodes.h"
#include "snippets/SnippetStore.h"
#include "snippets/slistitem.h"
#include "snippets/snippetlist.h"

#include <Button.h>
#include <InterfaceDefs.h>
#include <ScrollView.h>
#include <StringView.h>

ssnippetview::ssnippetview(BRect frame, const char* name)
    : BView(frame, name, B_FOLLOW_ALL, B_WILL_DRAW)
{
	SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
	float w = frame.Width();
	uint32 follow = B_FOLLOW_RIGHT | B_FOLLOW_BOTTOM;
	uint32 flags = B_WILL_DRAW | B_NAVIGABLE;
	nameLabel = new BStringView(BRect(8, 5, 90, 15), "strName",
	                            "Name:", B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW);
	codeLabel = new BStringView(BRect(103, 5, w - 5, 15), "strCode",
	                            "Snippet Code:", B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW);
	uint32 listFlags = B_WILL_DRAW | B_FRAME_EVENTS | B_FULL_UPDATE_ON_RESIZE;
	list = new snippetlist(BRect(5, 20, 581, 246), "lstSnippets", B_SINGLE_SELECTION_LIST,
	                       B_FOLLOW_ALL, listFlags);
	remove = new BButton(BRect(5, 270, 180, 290), "btnRemove", "Remove Selected Snippet",
	                     new BMessage(REMOVE_SNIPPET_MSG), B_FOLLOW_LEFT | B_FOLLOW_BOTTOM, flags);
	create = new BButton(BRect(275, 270, 375, 290), "btnNew", "New Snippet",
	                     new BMessage(NEW_SNIPPET_MSG), follow, flags);
	save = new BButton(BRect(385, 270, 485, 290), "btnSave", "Save Snippets",
	                   new BMessage(SAVE_SNIPPETS_MSG), follow, flags);
	close = new BButton(BRect(495, 270, 595, 290), "btnClose", "Close",
	                    new BMessage(CLOSE_SNIPPETS_MSG), follow, flags);

	AddChild(nameLabel);
	AddChild(codeLabel);
	// The scroll view becomes the parent of the list, so the list is not added to this view
	// directly; it is deleted along with the view tree.
	AddChild(new BScrollView("scrScrollView", list, B_FOLLOW_ALL, listFlags, true, true,
	                         B_PLAIN_BORDER));
	AddChild(remove);
	AddChild(create);
	AddChild(save);
	AddChild(close);
	// Needs the list to exist already. Called from a constructor, it runs this class's version
	// even when a derived class overrides it.
	BuildList();
}

ssnippetview::~ssnippetview()
{
	// The base destructor deletes the child views afterwards, so this is the last point at which
	// list can still be used.
	EmptyList();
}

void ssnippetview::EmptyList()
{
	// Going backwards keeps the indexes still to be visited unchanged as rows are removed.
	for (int32 i = list->CountItems() - 1; i >= 0; i--)
		delete list->RemoveItem(i);
}

void ssnippetview::BuildList()
{
	EmptyList();
	SnippetStore::List snippets;
	SnippetStore::Read(&snippets);
	for (const auto& snippet : snippets)
		list->AddItem(new slistitem(snippet.first.String(), snippet.second.String()));
	if (list->CountItems() > 0)
		list->Select(0);
}

void ssnippetview::NewSnippet()
{
	// The next number that no row is named after, so that no two rows share
	// a name (the file keeps only one snippet per name).
	for (int32 number = list->CountItems() + 1;; number++) {
		// With rows Snippet1, Snippet3 and Snippet4, number starts at 4, which is taken, so the
		// new row becomes Snippet5. The search ends because a finite list cannot use up all the
		// numbers tried.
		BString name("Snippet");
		name << number;
		bool taken = false;
		for (int32 i = 0; i < list->CountItems() && !taken; i++)
			taken = static_cast<slistitem*>(list->ItemAt(i))->name == name;
		if (!taken) {
			list->AddItem(new slistitem(name.String(), "code"));
			list->Select(list->CountItems() - 1);
			return;
		}
	}
}
