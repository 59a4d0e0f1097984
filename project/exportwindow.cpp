/*
 * Runs a dialog that collects a name, an icon and extra files, and packs them with the project's
 * newest built program into a zip file. The checkboxes switch the controls beside them, and their
 * values are read again when the export runs. The Export button only opens a save panel; the
 * panel's answer returns as a message with folder and name, and that message starts the work. The
 * work fills a new folder, zips it under a temporary name, renames the archive and removes the
 * folder. Early failures leave the window open for another try; later ones warn and still close
 * it.
 */
#include "project/exportwindow.h"

#include "project/FileNames.h"
#include "project/FileView.h"
#include "project/ListItem.h"
#include "project/Process.h"
#include "project/ProjectFolder.h"
#include "project/SafeFile.h"

#include "platform/app/RosterPrivate.h"

#include <Alert.h>
#include <Button.h>
#include <CheckBox.h>
#include <Directory.h>
#include <File.h>
#include <FilePanel.h>
#include <Node.h>
#include <Path.h>
#include <Resources.h>
#include <Roster.h>
#include <Screen.h>
#include <ScrollView.h>
#include <StringView.h>
#include <TextControl.h>

#include <atomic>
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

static const char* kFolderError = "There was an error while creating your project's folder";
// The same bytes go into the program's resource and into its attribute, so a change here reaches
// both places.
static const uint8 kIconDescriptor[7] = {'I', 'D', 'X', 'Z', 5, 'S', 0};

// Go() without an invoker returns only when the alert is dismissed, so several warnings appear one
// after another and the export waits for each.
static void Warn(const char* text)
{
	(new BAlert("Vorn", text, "Ok", NULL, NULL, B_WIDTH_AS_USUAL, B_WARNING_ALERT))->Go();
}

// BuildViews has to come first, because the later calls use the controls it creates. Both option
// groups start disabled to match their unchecked boxes.
exportwindow::exportwindow(BEntry project)
    : BWindow(BRect(0, 0, 400, 400), "Vorn - Export", B_TITLED_WINDOW,
              B_NOT_RESIZABLE | B_NOT_ZOOMABLE | B_ASYNCHRONOUS_CONTROLS),
      projectFolder(project)
{
	BuildViews();
	CenterWindow();
	SetIconControls(false);
	SetFileControls(false);
	nameField->MakeFocus(true);
}

exportwindow::~exportwindow() {}

void exportwindow::BuildViews()
{
	BView* background = new BView(Bounds(), "vwExport", B_FOLLOW_ALL, B_WILL_DRAW);
	background->SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
	AddChild(background);

	// Starts as an empty string, as the result of GetName is not checked before the text goes into
	// the name field.
	char name[B_FILE_NAME_LENGTH] = "";
	projectFolder.GetName(name);
	uint32 controlFlags = B_WILL_DRAW | B_NAVIGABLE;
	BButton* cancel =
	    new BButton(BRect(200, 370, 290, 390), "btnClose", "Cancel", new BMessage(CLOSE_EXPORT_MSG),
	                B_FOLLOW_RIGHT | B_FOLLOW_BOTTOM, B_WILL_DRAW);
	background->AddChild(cancel);
	background->AddChild(new BButton(BRect(300, 370, 390, 390), "btnExport", "Export",
	                                 new BMessage(EXPORT_MSG), B_FOLLOW_RIGHT | B_FOLLOW_BOTTOM,
	                                 B_WILL_DRAW));
	background->AddChild(new BStringView(BRect(10, 10, 390, 25), "strName", "Application name:",
	                                     B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW));
	nameField = new BTextControl(BRect(10, 30, 390, 50), "txtName", NULL, name, NULL,
	                             B_FOLLOW_LEFT | B_FOLLOW_TOP, controlFlags);
	nameField->SetDivider(0);
	background->AddChild(nameField);
	iconCheck =
	    new BCheckBox(BRect(10, 75, 220, 90), "chkName", "Add SVG icon",
	                  new BMessage(SVG_CHECK_MSG), B_FOLLOW_LEFT | B_FOLLOW_TOP, controlFlags);
	background->AddChild(iconCheck);
	iconPath = new BTextControl(BRect(10, 102, 390, 122), "txtSvg", NULL, "/", NULL,
	                            B_FOLLOW_LEFT | B_FOLLOW_TOP, controlFlags);
	iconPath->SetDivider(0);
	background->AddChild(iconPath);
	newIconButton =
	    new BButton(BRect(225, 73, 315, 93), "btnNewIcon", "New Icon", new BMessage(NEW_ICON_MSG),
	                B_FOLLOW_RIGHT | B_FOLLOW_TOP, B_WILL_DRAW);
	background->AddChild(newIconButton);
	iconBrowseButton =
	    new BButton(BRect(325, 73, 390, 93), "btnSvg", "Browse", new BMessage(BROWSE_SVG_MSG),
	                B_FOLLOW_RIGHT | B_FOLLOW_TOP, B_WILL_DRAW);
	background->AddChild(iconBrowseButton);
	filesCheck =
	    new BCheckBox(BRect(10, 145, 320, 160), "chkAdd",
	                  "Add additional files (for example: readme's or install scripts)",
	                  new BMessage(FILES_CHECK_MSG), B_FOLLOW_LEFT | B_FOLLOW_TOP, controlFlags);
	background->AddChild(filesCheck);
	fileList = new FileView(BRect(10, 172, 374, 350));
	background->AddChild(new BScrollView("WorkScroll", fileList, B_FOLLOW_ALL, B_WILL_DRAW, false,
	                                     true, B_PLAIN_BORDER));
	filesBrowseButton =
	    new BButton(BRect(325, 142, 390, 162), "btnAdd", "Browse", new BMessage(BROWSE_FILES_MSG),
	                B_FOLLOW_RIGHT | B_FOLLOW_TOP, B_WILL_DRAW);
	background->AddChild(filesBrowseButton);
	// Makes Enter act as Cancel rather than as Export.
	SetDefaultButton(cancel);
}

// Moves by half the difference of the two sizes. On a screen whose right edge is 1023, the window
// of width 400 moves by 511.5 - 200 = 311.5. The move is relative, so the result is centred only
// while the window still stands at its initial origin.
void exportwindow::CenterWindow()
{
	BRect screen = BScreen(B_MAIN_SCREEN_ID).Frame();
	BRect bounds = Bounds();
	MoveBy(screen.right / 2 - bounds.right / 2, screen.bottom / 2 - bounds.bottom / 2);
}

bool exportwindow::QuitRequested()
{
	return true;
}

const char* exportwindow::IconEditorSignature()
{
	return "application/x-vnd.haiku-icon_o_matic";
}

// Looks on the PATH for an SVG editor to stand in for the icon editor.
static std::string FindSvgEditor()
{
	static const char* const kEditors[] = {"inkscape"};
	const char* path = getenv("PATH");
	std::string folders = path != NULL ? path : "/usr/bin:/bin";
	for (const char* editor : kEditors) {
		// Walks the list by its colons. For "/usr/bin:/bin" the first part ends at 8, the second
		// runs from 9 to 13, and start = 14 then exceeds the size of 13 and ends the loop. An
		// empty part (end == start) is skipped, so it never turns into a candidate in the root
		// folder.
		size_t start = 0;
		while (start <= folders.size()) {
			size_t end = folders.find(':', start);
			if (end == std::string::npos)
				end = folders.size();
			std::string candidate = folders.substr(start, end - start) + "/" + editor;
			struct stat st;
			if (end > start && stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
			    access(candidate.c_str(), X_OK) == 0)
				return candidate;
			start = end + 1;
		}
	}
	return std::string();
}

// An editor already known to the roster wins. Otherwise the PATH search supplies one, which is
// registered under the same signature so that the New Icon command can launch it by that
// signature. False means neither was found.
bool exportwindow::FindIconEditor()
{
	entry_ref app;
	if (be_roster->FindApp(IconEditorSignature(), &app) == B_OK)
		return true;
	std::string editor = FindSvgEditor();
	if (editor.empty())
		return false;
	kit::RegisterApplication(IconEditorSignature(), editor.c_str(), B_MULTIPLE_LAUNCH);
	return true;
}

void exportwindow::SetIconControls(bool on)
{
	iconPath->SetEnabled(on);
	iconBrowseButton->SetEnabled(on);
	// The && keeps the editor search from running when the controls are being switched off.
	newIconButton->SetEnabled(on && FindIconEditor());
}

void exportwindow::SetFileControls(bool on)
{
	fileList->SetEnabled(on);
	filesBrowseButton->SetEnabled(on);
}

// The panel is held by a member because it must outlive this call; its answer arrives later as
// EXPORT_TARGET_MSG. A new request replaces the previous panel. The name typed in the window is
// only a suggestion, as Export uses the name from the answer.
void exportwindow::ShowSavePanel()
{
	BMessenger self(this);
	BMessage message(EXPORT_TARGET_MSG);
	savePanel.reset(
	    new BFilePanel(B_SAVE_PANEL, &self, NULL, 0, false, &message, NULL, false, true));
	savePanel->SetSaveText(nameField->Text());
	savePanel->Show();
}

void exportwindow::ShowOpenPanel(uint32 what, bool multiple, BRefFilter* filter)
{
	BMessenger self(this);
	BMessage message(what);
	// The panel does not own the filter. The one passed in is the member svgFilter, declared
	// before the panels and therefore destroyed after them.
	openPanel.reset(new BFilePanel(B_OPEN_PANEL, &self, NULL, B_FILE_NODE, multiple, &message,
	                               filter, false, true));
	openPanel->Show();
}

// The program the last build made: in the folder the makefile has the engine
// put it (where Run starts it), the newest executable there.
bool exportwindow::FindExecutable(BPath* executable)
{
	BPath folder;
	if (projectFolder.GetPath(&folder) != B_OK)
		return false;
	BString target = TargetFolder(folder.Path());
	time_t newest = 0;
	executable->Unset();
	for (const std::string& program : ExecutablesIn(target.String())) {
		struct stat st;
		// Any execute bit is enough. The InitCheck test takes the first match whatever its time;
		// after that only a strictly newer file replaces it. Times of 100, 300 and 200 select the
		// second file, and on a tie the earlier one stays.
		if (stat(program.c_str(), &st) == 0 && (st.st_mode & 0111) != 0 &&
		    (executable->InitCheck() != B_OK || st.st_mtime > newest)) {
			executable->SetTo(program.c_str());
			newest = st.st_mtime;
		}
	}
	return executable->InitCheck() == B_OK;
}

// Stores the icon twice, first as resources inside the file and then as attributes on its node. A
// failed step does not stop the following ones, so the answer can hold several texts; it is empty
// on success.
std::vector<std::string> exportwindow::AttachIcon(const char* path, const std::string& svg)
{
	std::vector<std::string> failures;
	{
		// The inner block closes the file and its resources before the attributes are written
		// through a separate node.
		BFile file(path, B_READ_WRITE);
		BResources resources(&file);
		// Clears earlier icons under these ids so that the new ones take their place. The results
		// are ignored because a program without an icon has nothing to remove.
		resources.RemoveResource('iICO', 101);
		resources.RemoveResource('zICO', 101);
		if (resources.InitCheck() != B_OK ||
		    resources.AddResource('iICO', 101, kIconDescriptor, sizeof(kIconDescriptor),
		                          "BEOS:D:STD_ICON") != B_OK)
			failures.push_back("The provided icon cannot be added to the application's resource.");
		if (resources.InitCheck() != B_OK ||
		    resources.AddResource('zICO', 101, svg.data(), svg.size(), "BEOS:V:STD_ICON") != B_OK)
			failures.push_back("The provided icon cannot be added to the application's resource.");
		// The added resources reach the file only with Sync. Its failure is reported only if no
		// earlier step failed, which avoids repeating the same text for one cause.
		if (resources.Sync() != B_OK && failures.empty())
			failures.push_back("The provided icon cannot be added to the application's resource.");
	}
	BNode node(path);
	// WriteAttr answers the number of bytes written or a negative error, so comparing with the
	// full size also catches a short write.
	if (node.WriteAttr("BEOS:D:STD_ICON", 'iICO', 0, kIconDescriptor, sizeof(kIconDescriptor)) !=
	    ssize_t(sizeof(kIconDescriptor)))
		failures.push_back("The provided icon cannot be added to the application's attribute.");
	if (node.WriteAttr("BEOS:V:STD_ICON", 'zICO', 0, svg.data(), svg.size()) != ssize_t(svg.size()))
		failures.push_back("The provided icon cannot be add to the application's resource.");
	return failures;
}

// Copies the listed files into folder by one cp; copied gets the names they
// have there.
bool exportwindow::CopyExtraFiles(const BPath& folder, std::vector<std::string>* copied)
{
	std::vector<std::string> argv = {"cp", "--"};
	for (int32 i = 0; i < fileList->CountItems(); i++) {
		ListItem* item = static_cast<ListItem*>(fileList->ItemAt(i));
		// Links are followed, so the copy has the content and the name of the file the link points
		// to.
		BEntry entry(&item->Ref(), true);
		BPath path;
		if (entry.GetPath(&path) != B_OK)
			return false;
		argv.push_back(path.Path());
		// The name is noted before cp runs, so the cleanup also covers files from a copy that
		// stopped halfway.
		copied->push_back(path.Leaf());
	}
	// Only "cp" and "--" are present, so the list was empty; that counts as success.
	if (argv.size() == 2)
		return true;
	// The trailing slash makes cp insist on a folder. For /a/x and /b/y the command is: cp -- /a/x
	// /b/y folder/.
	argv.push_back(std::string(folder.Path()) + "/");
	return RunProcess(argv) == 0;
}

// Removes what the export put into its folder, then the folder if that
// leaves it empty; anything else found there stays.
static void RemoveExportFolder(const BPath& folder, const std::vector<std::string>& made)
{
	// Failures are ignored, since a listed name may never have been copied.
	for (const std::string& name : made)
		unlink((std::string(folder.Path()) + "/" + name).c_str());
	rmdir(folder.Path());
}

// The archive's name, N.zip, must fit too.
static bool ValidName(const char* name)
{
	// The 4 stands for ".zip", and the strict comparison leaves room for the terminating null.
	// With a limit of 256, a name of 251 bytes passes and one of 252 does not.
	return IsPlainFileName(name) && strlen(name) + 4 < B_FILE_NAME_LENGTH;
}

// Numbers the temporary archives. It is atomic because each export window runs in its own thread,
// and together with the process id it keeps their names apart.
static std::atomic<int> sArchives{0};

// Name, folder and program are checked before anything is created on disk, so these early returns
// need no cleanup.
void exportwindow::Export(BMessage* message)
{
	entry_ref directory;
	const char* name;
	if (message->FindRef("directory", &directory) != B_OK ||
	    message->FindString("name", &name) != B_OK)
		return;
	BEntry chosen(&directory, true);
	BPath parent;
	if (!ValidName(name) || chosen.GetPath(&parent) != B_OK) {
		Warn(kFolderError);
		return;
	}
	BPath program;
	if (!FindExecutable(&program)) {
		Warn("There is no built program to export. Build the project with Make first.");
		return;
	}
	BPath folder(parent.Path(), name);
	// mkdir both tests and creates in one step, and an existing entry is refused. The folder is
	// therefore new, and the later cleanup touches only names that this export placed there.
	if (mkdir(folder.Path(), 0700) != 0) {
		if (errno == EEXIST) {
			BString text("There is already an entry named \"");
			text << name << "\" in that folder. Please choose a new name for the export.";
			Warn(text.String());
		} else {
			Warn(kFolderError);
		}
		return;
	}
	std::vector<std::string> made;
	BPath target(folder.Path(), name);
	if (RunProcess({"cp", "--", program.Path(), target.Path()}) != 0) {
		// The failed cp may have left part of the program behind, so its name is passed although
		// it is not yet in made.
		RemoveExportFolder(folder, {name});
		Warn(kFolderError);
		return;
	}
	made.push_back(name);

	if (iconCheck->Value() == B_CONTROL_ON) {
		std::string svg;
		// An unreadable file and an empty one get the same warning.
		if (ReadWholeFile(iconPath->Text(), &svg) != B_OK || svg.empty()) {
			svg.clear();
			Warn("The provided icon can not read.");
		}
		for (const std::string& failure : AttachIcon(target.Path(), svg))
			Warn(failure.c_str());
	}
	if (filesCheck->Value() == B_CONTROL_ON && !CopyExtraFiles(folder, &made))
		Warn("Some of the additional files could not be copied into the export.");

	BString temporary;
	// The temporary file lies beside the final archive, so rename stays on one file system. For
	// "Demo" in /home/me the names are /home/me/.vorn-export-123-0.zip and /home/me/Demo.zip, with
	// 123 as the process id.
	temporary << parent.Path() << "/.vorn-export-" << getpid() << "-" << sArchives.fetch_add(1)
	          << ".zip";
	BString archive;
	archive << parent.Path() << "/" << name << ".zip";
	// With -j the archive holds bare file names without the folder. The rename runs only after zip
	// succeeds, so an older archive of that name stays intact until the new one is complete.
	if (RunProcess({"zip", "-q", "-r", "-j", temporary.String(), folder.Path()}) != 0 ||
	    rename(temporary.String(), archive.String()) != 0) {
		// Only the partial archive is deleted; the folder with the gathered files stays for the
		// user.
		unlink(temporary.String());
		Warn("There was an error while zipping-up your application");
	} else {
		RemoveExportFolder(folder, made);
	}
	// Quit destroys the window, so no member may be used after it.
	Quit();
}

void exportwindow::MessageReceived(BMessage* message)
{
	switch (message->what) {
		case CLOSE_EXPORT_MSG:
			Quit();
			break;
		case EXPORT_MSG:
			// Tests only for an empty field; the full check of the name happens in Export, on what
			// the panel returns.
			if (nameField->Text()[0] == '\0')
				Warn("Please fill in a name for your appllication.");
			else
				ShowSavePanel();
			break;
		case EXPORT_TARGET_MSG:
			Export(message);
			break;
		case SVG_CHECK_MSG:
			SetIconControls(iconCheck->Value() == B_CONTROL_ON);
			break;
		case BROWSE_SVG_MSG:
			ShowOpenPanel(SVG_CHOSEN_MSG, false, &svgFilter);
			break;
		case SVG_CHOSEN_MSG: {
			entry_ref ref;
			BPath path;
			if (message->FindRef("refs", &ref) == B_OK && BEntry(&ref).GetPath(&path) == B_OK)
				iconPath->SetText(path.Path());
			break;
		}
		case NEW_ICON_MSG:
			if (!FindIconEditor() || be_roster->Launch(IconEditorSignature()) != B_OK)
				Warn("Vorn: Couldn't open Icon-o-Matic.");
			break;
		case FILES_CHECK_MSG:
			SetFileControls(filesCheck->Value() == B_CONTROL_ON);
			break;
		case BROWSE_FILES_MSG:
			ShowOpenPanel(FILES_CHOSEN_MSG, true, NULL);
			break;
		case FILES_CHOSEN_MSG: {
			entry_ref ref;
			// The panel allows several files, which arrive as numbered "refs"; the first index
			// without one ends the loop.
			for (int32 i = 0; message->FindRef("refs", i, &ref) == B_OK; i++) {
				BEntry entry(&ref);
				fileList->AddItem(new ListItem(&entry));
			}
			break;
		}
		case REMOVE_FILE_MSG:
			// RemoveItem hands the row back to the caller, who must delete it. Without a selection
			// it gives null, which delete accepts.
			delete fileList->RemoveItem(fileList->CurrentSelection());
			break;
		default:
			BWindow::MessageReceived(message);
			break;
	}
}
