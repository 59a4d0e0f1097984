// Places named by the build output: opening them in this window and stepping
// from one to the next.
#include "app/AppCodes.h"
#include "app/VornWindow.h"
#include "project/BuildOutputText.h"
#include "project/outputview.h"

#include <Application.h>
#include <Entry.h>

void VornWindow::AddPlaceShortcuts()
{
	AddShortcut('.', 0, new BMessage(NEXT_PLACE_MSG));
	// Shift turns the key's byte into '>'.
	AddShortcut('>', B_SHIFT_KEY, new BMessage(PREV_PLACE_MSG));
	AddShortcut('.', B_SHIFT_KEY, new BMessage(PREV_PLACE_MSG));
}

void VornWindow::OpenPlace(BMessage* message)
{
	const char* path = NULL;
	entry_ref ref;
	if (message->FindString("path", &path) != B_OK || get_ref_for_path(path, &ref) != B_OK ||
	    !BEntry(&ref).IsFile())
		return;
	BMessage show(SHOW_FILE_MSG);
	show.AddRef("refs", &ref);
	show.AddPointer("JWin", this);
	show.AddInt32("line", message->GetInt32("line", 1));
	show.AddInt32("column", message->GetInt32("column", 0));
	be_app->PostMessage(&show);
}

void VornWindow::StepPlace(int32 direction)
{
	outputPane->outputText->StepPlace(direction);
}
