/*
 * Shows the files of the "Docs" settings folder as a list of pages with the chosen page's text
 * beside it. FillList reads the folder, sorts the pages and selects the first. A selection reaches
 * the window as DOC_SELECTED_MSG, and ShowPage then loads the file of the current row. The file is
 * read afresh at each selection, so nothing but the refs is kept.
 */
#include "docs/docwindow.h"

#include "app/SettingsFolder.h"
#include "docs/CenteredFrame.h"
#include "docs/DocCodes.h"
#include "docs/HListItem.h"
#include "docs/hRocketView.h"

#include <Directory.h>
#include <Entry.h>
#include <File.h>
#include <Path.h>
#include <ScrollView.h>
#include <TextView.h>

#include <algorithm>
#include <cstring>
#include <vector>

docwindow::docwindow()
    : BWindow(CenteredFrame(BRect(0, 0, 800, 400)), "Vorn Documentation", B_DOCUMENT_WINDOW, 0)
{
	// The smallest size equals the opening size, so the window can only grow.
	SetSizeLimits(800, 30000, 400, 30000);
	BRect bounds = Bounds();
	BView* main = new BView(bounds, "vwMain", B_FOLLOW_ALL, B_WILL_DRAW);
	main->SetViewColor(75, 150, 225);
	AddChild(main);

	// Leaves 14 units at the right and bottom for the scroll bars, which BScrollView adds outside
	// the text view.
	fText = new BTextView(BRect(150, 0, bounds.Width() - 14, bounds.Height() - 14), "txtText",
	                      BRect(10, 10, 10000, 10000), B_FOLLOW_ALL, B_WILL_DRAW);
	fText->MakeEditable(false);
	main->AddChild(
	    new BScrollView("TextScroll", fText, B_FOLLOW_ALL, 0, true, true, B_PLAIN_BORDER));

	fList = new hRocketView(BRect(10, 10, 135, bounds.Height() - 10), "list_view");
	main->AddChild(new BScrollView("WorkScroll", fList,
	                               B_FOLLOW_LEFT | B_FOLLOW_TOP | B_FOLLOW_BOTTOM, 0, false, false,
	                               B_PLAIN_BORDER));
	// Must come after the list has joined the window: its AttachedToWindow sets the message and
	// target that let Select(0) bring up the first page.
	FillList();
}

// BListView does not own its items, so they are deleted here, from the last so that the remaining
// indexes stay valid.
docwindow::~docwindow()
{
	for (int32 i = fList->CountItems() - 1; i >= 0; i--)
		delete fList->RemoveItem(i);
}

void docwindow::MessageReceived(BMessage* message)
{
	if (message->what == DOC_SELECTED_MSG)
		ShowPage();
	else
		BWindow::MessageReceived(message);
}

void docwindow::FillList()
{
	// Empties the list first, so that filling it again would not double the pages.
	for (int32 i = fList->CountItems() - 1; i >= 0; i--)
		delete fList->RemoveItem(i);

	BPath path;
	SettingsPath("Docs", &path);
	BDirectory folder(path.Path());
	std::vector<entry_ref> pages;
	entry_ref ref;
	while (folder.GetNextRef(&ref) == B_OK) {
		// A link to a page is listed under its own name.
		if (BEntry(&ref, true).IsFile())
			pages.push_back(ref);
	}
	// The pages' names begin with their number, so name order is reading order.
	std::sort(pages.begin(), pages.end(),
	          [](const entry_ref& a, const entry_ref& b) { return strcmp(a.name, b.name) < 0; });
	for (const entry_ref& ref : pages)
		fList->AddItem(new HListItem(ref));
	if (fList->CountItems() > 0)
		fList->Select(0);
}

void docwindow::ShowPage()
{
	// With nothing selected the index is -1 and ItemAt gives NULL; the text shown before then
	// stays.
	HListItem* item = dynamic_cast<HListItem*>(fList->ItemAt(fList->CurrentSelection()));
	if (item == NULL)
		return;
	BFile file(&item->Ref(), B_READ_ONLY);
	off_t size = 0;
	// Files above 64 MB are refused before any memory is taken for them, and end at the message
	// below like unreadable ones.
	if (file.InitCheck() == B_OK && file.GetSize(&size) == B_OK && size <= 64 * 1024 * 1024) {
		std::vector<char> text((size_t)size);
		// A short read counts as a failure, so part of a page is not passed off as the whole.
		if (file.ReadAt(0, text.data(), (size_t)size) == (ssize_t)size) {
			fText->SetText(text.data(), (int32)size);
			return;
		}
	}
	fText->SetText("Couldn't read the contents of the documentation file!");
}
