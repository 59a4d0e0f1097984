/*
 * Shows a form for a project's build settings and writes them as a makefile that includes the
 * platform's makefile engine. Opening the window scans the folder for sources and resources and
 * restores the saved libraries and advanced text. The two menus report their choice by message,
 * and it is kept in members, whereas the text fields are read only on saving. Saving stores the
 * settings, backs up the existing makefile, writes the new one and closes the window; if the
 * backup or the write fails, the window stays open.
 */
#include "project/makefilewindow.h"

#include "project/SafeFile.h"
#include "project/SettingsFile.h"

#include <Alert.h>
#include <Button.h>
#include <Directory.h>
#include <FindDirectory.h>
#include <MenuField.h>
#include <MenuItem.h>
#include <Path.h>
#include <PopUpMenu.h>
#include <Screen.h>
#include <ScrollView.h>
#include <StringView.h>
#include <TextControl.h>
#include <TextView.h>

#include <string.h>
#include <sys/stat.h>

// Read by FillFields and written by SaveSettings.
static const char* kSettingsName = "vorn_prefs.make";
// Begins with '#', so make treats the untouched default as a comment.
static const char* kAdvancedDefault = "#Additional makerules go here, use '#' to comment out lines";

static const char* kHelpText =
    "Sources:\n\n"
    "Name each source file by its full path or by its path relative to the makefile. "
    "All object files go into one common object folder, so two sources of the same name "
    "in different folders do not work. Spaces in folder names do not work well. "
    "Leave the field empty to build all *.c, *.cpp, *.S, *.s and *.asm files of the "
    "project folder.\n\n"
    "Libraries:\n\n"
    "Name a library called libXXX.so or libXXX.a as XXX (be for libbe.so). Name any "
    "other library by its file name or its path (my_lib.a or path/my_lib.a).";

// Ties a menu message to its word. The same text serves as the menu label and as the value in the
// makefile, so changing it changes both.
struct Choice {
	uint32 code;
	const char* text;
};

// The application types, then the optimisation levels.
static const Choice kChoices[] = {
    {TYPE_APP_MSG, "APP"},       {TYPE_SHARED_MSG, "SHARED"}, {TYPE_ADDON_MSG, "ADDON"},
    {TYPE_STATIC_MSG, "STATIC"}, {TYPE_DRIVER_MSG, "DRIVER"}, {TYPE_MODULE_MSG, "MODULE"},
    {OPT_FULL_MSG, "FULL"},      {OPT_SOME_MSG, "SOME"},      {OPT_NONE_MSG, "NONE"}};

// Answers an empty string for a code that is not in the table.
static const char* ChoiceText(uint32 code)
{
	for (const Choice& choice : kChoices) {
		if (choice.code == code)
			return choice.text;
	}
	return "";
}

// Builds a menu from count entries starting at choices. The first item is marked, so it has to
// agree with the value the constructor gives the matching member. separatorAfter is the index of
// the item followed by a line; -1 matches no index and gives none.
static BPopUpMenu* ChoiceMenu(const char* title, const Choice* choices, int32 count,
                              int32 separatorAfter)
{
	BPopUpMenu* menu = new BPopUpMenu(title);
	menu->SetRadioMode(true);
	menu->SetLabelFromMarked(true);
	for (int32 i = 0; i < count; i++) {
		BMenuItem* item = new BMenuItem(choices[i].text, new BMessage(choices[i].code));
		menu->AddItem(item);
		if (i == 0)
			item->SetMarked(true);
		if (i == separatorAfter)
			menu->AddSeparatorItem();
	}
	return menu;
}

static void Label(BView* parent, BRect frame, const char* name, const char* text)
{
	parent->AddChild(new BStringView(frame, name, text));
}

static BTextControl* Field(BView* parent, BRect frame, const char* name)
{
	BTextControl* field = new BTextControl(frame, name, NULL, "", NULL);
	// The controls have no label of their own, so no width is set aside for one.
	field->SetDivider(0);
	parent->AddChild(field);
	return field;
}

makefilewindow::makefilewindow(BEntry folder)
    : BWindow(BRect(0, 0, 400, 400), "Vorn - Build Rules", B_TITLED_WINDOW,
              B_NOT_RESIZABLE | B_NOT_ZOOMABLE | B_ASYNCHRONOUS_CONTROLS),
      projectFolder(folder), appType("APP"), optimization("FULL")
{
	// If the name cannot be read, projectName stays empty, and so does the name field.
	char name[B_FILE_NAME_LENGTH];
	if (folder.GetName(name) == B_OK)
		projectName = name;
	// The fields must exist before FillFields sets them and before the focus is given.
	BuildViews();
	CenterWindow();
	FillFields(folder);
	nameField->MakeFocus(true);
}

void makefilewindow::BuildViews()
{
	BView* background = new BView(Bounds(), "vwMake", B_FOLLOW_ALL, B_WILL_DRAW);
	background->SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
	AddChild(background);

	Label(background, BRect(10, 10, 195, 25), "strName", "Application name:");
	nameField = Field(background, BRect(10, 30, 195, 50), "txtName");
	Label(background, BRect(215, 10, 390, 25), "strType", "Application Type:");
	// Takes the first six entries of kChoices, the types, with a line after "APP". The
	// optimisation menu further down starts at entry 6 and takes three, so adding a type means
	// adjusting both calls.
	BMenuField* typeField = new BMenuField(BRect(215, 30, 390, 50), "cmbType", NULL,
	                                       ChoiceMenu("type", kChoices, 6, 0));
	typeField->SetDivider(0);
	background->AddChild(typeField);
	Label(background, BRect(10, 60, 390, 75), "strSources",
	      "Sourcefiles (*.cpp); space separated:");
	sourcesField = Field(background, BRect(10, 80, 390, 100), "txtSources");
	Label(background, BRect(10, 115, 390, 130), "strLibs",
	      "Additional libraries (f.i: be tracker); space separated:");
	libsField = Field(background, BRect(10, 135, 390, 155), "txtLibs");
	Label(background, BRect(10, 170, 195, 185), "strRes", "Resources (*.rsrc).");
	resourcesField = Field(background, BRect(10, 190, 195, 210), "txtRes");
	Label(background, BRect(215, 170, 390, 185), "strOpt", "Optimization:");
	BMenuField* levelField = new BMenuField(BRect(215, 190, 390, 210), "cmbOpt", NULL,
	                                        ChoiceMenu("optimization", kChoices + 6, 3, -1));
	levelField->SetDivider(0);
	background->AddChild(levelField);
	Label(background, BRect(10, 225, 390, 240), "strAdv", "Advanced settings:");

	BRect frame(10, 245, 376, 336);
	// The text rectangle is in the view's own coordinates, so the frame is first moved to the
	// origin: (10, 245, 376, 336) becomes (0, 0, 366, 91) and, after the inset, (3, 3, 363, 88).
	BRect textRect = frame.OffsetToCopy(0, 0).InsetByCopy(3, 3);
	advancedText = new BTextView(frame, "txtAdv", textRect, B_FOLLOW_LEFT | B_FOLLOW_TOP,
	                             B_WILL_DRAW | B_NAVIGABLE);
	advancedText->SetWordWrap(true);
	advancedText->SetText(kAdvancedDefault);
	background->AddChild(
	    new BScrollView("srcAdv", advancedText, B_FOLLOW_LEFT | B_FOLLOW_TOP, 0, false, true));

	background->AddChild(
	    new BButton(BRect(10, 370, 100, 390), "btnHelp", "Help", new BMessage(RULES_HELP_MSG)));
	background->AddChild(new BButton(BRect(200, 370, 290, 390), "btnClose", "Cancel",
	                                 new BMessage(RULES_CANCEL_MSG)));
	background->AddChild(new BButton(BRect(300, 370, 390, 390), "btnGenerate", "Save",
	                                 new BMessage(RULES_SAVE_MSG)));
}

void makefilewindow::CenterWindow()
{
	BRect screen = BScreen(B_MAIN_SCREEN_ID).Frame();
	BRect bounds = Bounds();
	// A relative move, which centres the window because it was created at the origin.
	MoveBy(screen.right / 2 - bounds.right / 2, screen.bottom / 2 - bounds.bottom / 2);
}

// Works only for a tail of exactly four characters. "main.cpp" has length 8, so the comparison
// starts at index 4 and sees ".cpp". A name that consists of the tail alone is refused by length >
// 4.
static bool EndsWith(const char* name, const char* tail)
{
	size_t length = strlen(name);
	return length > 4 && strcmp(name + length - 4, tail) == 0;
}

void makefilewindow::FillFields(BEntry folder)
{
	nameField->SetText(projectName.String());

	BString sources;
	BString resources;
	BDirectory directory(&folder);
	BEntry entry;
	// Links are followed, so a linked file is listed under the name of its target; folders are
	// skipped.
	while (directory.GetNextEntry(&entry, true) == B_OK) {
		char name[B_FILE_NAME_LENGTH];
		if (!entry.IsFile() || entry.GetName(name) != B_OK)
			continue;
		if (EndsWith(name, ".cpp"))
			sources << name << " ";
		else if (EndsWith(name, "rsrc"))
			resources << name << " ";
	}
	sourcesField->SetText(sources.String());
	resourcesField->SetText(resources.String());

	BMessage settings;
	const char* text;
	if (ReadSettings(kSettingsName, &settings) == B_OK) {
		// Settings are kept per project: for "Demo" the keys are "Demo_libs" and "Demo_adva". The
		// << operator changes key itself, so it is reset to the project name before the second
		// use.
		BString key(projectName);
		libsField->SetText(settings.FindString(key << "_libs", &text) == B_OK ? text : "be ");
		key = projectName;
		// If nothing is stored, the default text set by BuildViews stays.
		if (settings.FindString(key << "_adva", &text) == B_OK)
			advancedText->SetText(text);
	} else {
		libsField->SetText("be ");
	}
}

BString makefilewindow::MakefileText() const
{
	// Without the SDK at hand, the platform's path, which the SDK's make
	// command resolves.
	BPath develop;
	if (find_directory(B_SYSTEM_DEVELOP_DIRECTORY, &develop) != B_OK ||
	    develop.Append("etc/makefile-engine") != B_OK)
		develop.SetTo("/boot/develop/etc/makefile-engine");

	// For a project "Demo" with the initial choices, the text goes on with "NAME := Demo" and
	// "TYPE := APP".
	BString text("##Vorn makefile v1\n");
	text << "\nNAME := " << nameField->Text();
	text << "\nTYPE := " << appType;
	text << "\nSRCS := " << sourcesField->Text();
	text << "\nLIBS := " << libsField->Text();
	text << "\nOPTIMIZE := " << optimization;
	text << "\nRSRCS := " << resourcesField->Text();
	text << "\n\n" << advancedText->Text();
	// The include comes last so that the engine finds the variables and the user's own lines
	// already defined.
	text << "\n\ninclude " << develop.Path() << "\n";
	return text;
}

// The old makefile's bytes go to "makefile-backup" (replacing an older one)
// before anything happens to the makefile itself.
status_t makefilewindow::KeepBackup(const BPath& makefile)
{
	struct stat st;
	// lstat does not follow links, so a makefile that is a link counts as nothing to back up, just
	// like one that does not exist yet. Both give B_OK and let the save go on.
	if (lstat(makefile.Path(), &st) != 0 || !S_ISREG(st.st_mode))
		return B_OK;
	std::string bytes;
	status_t status = ReadWholeFile(makefile.Path(), &bytes);
	// An existing makefile that cannot be read stops the save, as it would otherwise be replaced
	// without a backup.
	if (status != B_OK)
		return status;
	BPath backup;
	makefile.GetParent(&backup);
	backup.Append("makefile-backup");
	return WriteFileSafely(backup.Path(), bytes, "text/x-makefile");
}

// Each step runs only if the one before succeeded, and the first error is returned. The makefile
// is thus replaced only after KeepBackup has reported success.
status_t makefilewindow::WriteMakefile()
{
	BPath makefile;
	status_t status = projectFolder.GetPath(&makefile);
	if (status == B_OK)
		status = makefile.Append("makefile");
	if (status == B_OK)
		status = KeepBackup(makefile);
	if (status != B_OK)
		return status;
	BString text = MakefileText();
	return WriteFileSafely(makefile.Path(), std::string(text.String(), text.Length()),
	                       "text/x-makefile");
}

void makefilewindow::SaveSettings()
{
	BMessage settings('PREF');
	// The keys must be formed exactly as in FillFields, or the values are not found again. They
	// use the project's folder name, not the application name typed in the form.
	BString key(projectName);
	settings.AddString(key << "_libs", libsField->Text());
	key = projectName;
	settings.AddString(key << "_adva", advancedText->Text());
	WriteSettings(kSettingsName, settings);
}

void makefilewindow::Save()
{
	if (nameField->Text()[0] == '\0') {
		(new BAlert("Vorn", "Please fill in a name for your appllication.", "Ok", NULL, NULL,
		            B_WIDTH_AS_USUAL, B_INFO_ALERT))
		    ->Go();
		return;
	}
	// Stored before the makefile is written, so the attempt to keep the libraries and advanced
	// text does not depend on that write.
	SaveSettings();
	if (WriteMakefile() != B_OK) {
		(new BAlert("Vorn",
		            "The makefile could not be written. The project's makefile is unchanged.", "Ok",
		            NULL, NULL, B_WIDTH_AS_USUAL, B_WARNING_ALERT))
		    ->Go();
		return;
	}
	Quit();
}

void makefilewindow::MessageReceived(BMessage* message)
{
	switch (message->what) {
		case TYPE_APP_MSG:
		case TYPE_SHARED_MSG:
		case TYPE_ADDON_MSG:
		case TYPE_STATIC_MSG:
		case TYPE_DRIVER_MSG:
		case TYPE_MODULE_MSG:
			// Only the member changes here; the makefile gets the value when Save runs.
			appType = ChoiceText(message->what);
			break;
		case OPT_FULL_MSG:
		case OPT_SOME_MSG:
		case OPT_NONE_MSG:
			optimization = ChoiceText(message->what);
			break;
		case RULES_CANCEL_MSG:
			Quit();
			break;
		case RULES_HELP_MSG:
			(new BAlert("Vorn - Build Rules", kHelpText, "Close", NULL, NULL, B_WIDTH_AS_USUAL,
			            B_INFO_ALERT))
			    ->Go();
			break;
		case RULES_SAVE_MSG:
			Save();
			break;
		default:
			BWindow::MessageReceived(message);
			break;
	}
}

// Closing the window is allowed without asking, and unsaved entries are dropped.
bool makefilewindow::QuitRequested()
{
	return true;
}
