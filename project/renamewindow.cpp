/*
 * Lets the user type a new name for an entry in a one-field modal window. Committing the field
 * sends RENAME_MSG, on which MessageReceived runs Rename and then closes the window, whether or
 * not the renaming worked.
 */
#include "project/renamewindow.h"

#include "project/FileNames.h"

#include <Alert.h>
#include <StorageDefs.h>
#include <String.h>
#include <TextControl.h>
#include <string.h>

renamewindow::renamewindow(BRect frame, BEntry* entry)
    : BWindow(frame, "About Vorn", B_NO_BORDER_WINDOW_LOOK, B_MODAL_APP_WINDOW_FEEL,
              B_NOT_RESIZABLE)
{
	// Copied before Unset empties the caller's object, which is not deleted here.
	targetEntry = *entry;
	entry->Unset();
	BRect bounds = Bounds();
	renameBackground = new BView(bounds, "vwAbout", B_FOLLOW_ALL, B_WILL_DRAW | B_PULSE_NEEDED);
	renameBackground->SetViewColor(ui_color(B_MENU_SELECTION_BACKGROUND_COLOR));
	AddChild(renameBackground);
	// Starts empty so that a failing GetName leaves an empty field.
	char name[B_FILE_NAME_LENGTH] = "";
	targetEntry.GetName(name);
	nameField =
	    new BTextControl(BRect(0, 1, bounds.Width(), bounds.Height()), "txtName", NULL, name,
	                     new BMessage(RENAME_MSG), B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW);
	nameField->SetDivider(0);
	renameBackground->AddChild(nameField);
	nameField->MakeFocus(true);
}

static void Tell(const BString& text)
{
	(new BAlert("Vorn", text.String(), "Ok", NULL, NULL, B_WIDTH_AS_USUAL, B_WARNING_ALERT))->Go();
}

// A name that would lead out of the folder is refused; an existing entry of
// that name is never replaced.
void renamewindow::Rename()
{
	const char* name = nameField->Text();
	char old[B_FILE_NAME_LENGTH] = "";
	targetEntry.GetName(old);
	// An unchanged name is no error and ends without an alert.
	if (strcmp(name, old) == 0)
		return;
	BString text;
	if (!IsPlainFileName(name)) {
		text << "\"" << name << "\" cannot be the name of a file: a name must not be empty, "
		     << "\".\" or \"..\", and must not hold a \"/\".";
		Tell(text);
	} else if (targetEntry.Rename(name, false) != B_OK) {
		text << "The file could not be renamed to \"" << name
		     << "\". An entry of that name may exist already.";
		Tell(text);
	}
}

void renamewindow::MessageReceived(BMessage* message)
{
	if (message->what == RENAME_MSG) {
		Rename();
		// Quit deletes the window, so no member may be used after it.
		Quit();
	}
}

bool renamewindow::QuitRequested()
{
	return true;
}
