/*
 * Fills a two-part list from a folder and reports the selected row to the application. Each file's
 * stored MIME type, not its suffix, decides its part. Row messages come back to the pane itself,
 * which turns a selection into a message and passes other codes to the file commands before the
 * base class. Rebuilding deletes the rows, so pointers into them and the selection do not survive
 * it.
 */
#include "project/listview.h"

#include "project/RocketView.h"
#include "project/TListItem.h"

#include <Application.h>
#include <Autolock.h>
#include <FilePanel.h>
#include <Message.h>
#include <Node.h>
#include <NodeInfo.h>
#include <ScrollBar.h>
#include <ScrollView.h>
#include <StorageDefs.h>
#include <Window.h>

#include <string.h>

namespace {

const char* kSourceType = "text/x-source-code";
// Turns the row count into a scroll range: 30 rows give 30 * 21 - 200 = 430.
const float kRowHeight = 21;

} // namespace

listview::listview(BRect frame, const char* name)
    : BView(frame, name, B_FOLLOW_LEFT | B_FOLLOW_TOP_BOTTOM, B_WILL_DRAW)
{
	BRect list(frame.left + 7, frame.top - 11, frame.right - 22, frame.bottom - frame.top - 5);
	fileRows =
	    new RocketView(list, "list_view", B_FOLLOW_ALL, B_WILL_DRAW | B_FRAME_EVENTS | B_NAVIGABLE);
	fileRows->SetSelectionMessage(new BMessage(FILE_SELECTED_MSG));
	fileRows->SetInvocationMessage(new BMessage(FILE_INVOKED_MSG));
	rowScroller =
	    new BScrollView("WorkScroll", fileRows, B_FOLLOW_ALL, 0, false, true, B_PLAIN_BORDER);
	AddChild(rowScroller);
}

listview::~listview() {}

void listview::AttachedToWindow()
{
	BView::AttachedToWindow();
	// A target handler must already belong to a window, so this cannot happen in the constructor.
	fileRows->SetTarget(this);
	BScrollBar* bar = rowScroller->ScrollBar(B_VERTICAL);
	if (bar != NULL)
		bar->SetRange(0, fileRows->CountItems() * kRowHeight - 200);
}

void listview::MessageReceived(BMessage* message)
{
	switch (message->what) {
		case FILE_SELECTED_MSG:
			ShowSelected();
			break;
		// Handled by doing nothing, which keeps the message from the base class.
		case FILE_INVOKED_MSG:
			break;
		case B_SIMPLE_DATA:
			be_app->PostMessage(message);
			break;
		default:
			if (!FileCommand(message))
				BView::MessageReceived(message);
			break;
	}
}

void listview::ShowSelected()
{
	BMessage show(SHOW_FILE_MSG);
	entry_ref none;
	entry_ref* ref = FindItem();
	show.AddRef("refs", ref != NULL ? ref : &none);
	show.AddPointer("JWin", this);
	be_app->PostMessage(&show);
}

void listview::BuildList(entry_ref ref)
{
	folderRef = ref;
	fileRows->DeleteRows();
	// This row marks where sources end. Sources go in just before it and other files at the end,
	// so a.cpp, b.txt and c.cpp give: heading, a.cpp, c.cpp, blank, heading, b.txt.
	TListItem* blank = new TListItem(" ");
	fileRows->AddItem(new TListItem("Source files:"));
	fileRows->AddItem(blank);
	fileRows->AddItem(new TListItem("Resources:"));

	if (folder.SetTo(&folderRef) == B_OK) {
		while (folder.GetNextEntry(&entry, true) == B_OK) {
			if (!entry.IsFile())
				continue;
			BNode node(&entry);
			BNodeInfo info(&node);
			char type[B_MIME_TYPE_LENGTH] = "";
			// A file without a stored type counts as a resource.
			bool source = info.GetType(type) == B_OK && strcmp(type, kSourceType) == 0;
			TListItem* row = new TListItem(&entry, source);
			if (source)
				fileRows->AddItem(row, fileRows->IndexOf(blank));
			else
				fileRows->AddItem(row);
		}
	}
	UpdateList(NULL, false);
}

void listview::UpdateList(const char* name, bool unsaved)
{
	// Before the pane is attached there is no window and no lock is needed.
	BWindow* window = Window();
	if (window != NULL && !window->Lock())
		return;
	for (int32 i = 0; i < fileRows->CountItems(); i++) {
		TListItem* row = static_cast<TListItem*>(fileRows->ItemAt(i));
		if (!row->isSource) {
			row->saved = true;
		} else if (name != NULL && strcmp(row->name, name) == 0) {
			row->saved = !unsaved;
			fileRows->InvalidateItem(i);
		}
	}
	if (window != NULL)
		window->Unlock();
}

entry_ref* listview::FindItem()
{
	TListItem* row = static_cast<TListItem*>(fileRows->ItemAt(fileRows->CurrentSelection()));
	// Points into the row, so it is valid only until the list is rebuilt.
	return row != NULL ? &row->ref : NULL;
}

void listview::SelectByName(const char* name)
{
	for (int32 i = 0; i < fileRows->CountItems(); i++) {
		TListItem* row = static_cast<TListItem*>(fileRows->ItemAt(i));
		if (!row->isHeader && strcmp(row->name, name) == 0) {
			fileRows->Select(i);
			return;
		}
	}
}
