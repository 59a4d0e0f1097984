/*
 * Opens project folders in the window, creates and backs up projects through save panels, and
 * builds and runs them. LoadDir sets projectRef, and the build, run and backup methods find their
 * folder through it by way of ProjectPath. Panels and builds finish later and answer with
 * messages, so these jobs are split into a method that starts them and one that takes the reply.
 * For builds, the code of the message given to Build tells BuildDone whether to make after a clean
 * or to start the programs.
 */
#include "app/VornWindow.h"

#include "app/AppCodes.h"
#include "core/DocAlerts.h"
#include "project/BuildOutputText.h"
#include "project/Process.h"
#include "project/ProjectFolder.h"
#include "project/ShellQuote.h"
#include "project/controlview.h"
#include "project/listview.h"
#include "project/outputview.h"

#include <Application.h>
#include <Button.h>
#include <FilePanel.h>
#include <FindDirectory.h>
#include <Menu.h>
#include <Message.h>
#include <Messenger.h>
#include <NodeMonitor.h>
#include <Path.h>
#include <Resources.h>

#include <unistd.h>

#include <thread>

namespace {

void Warn(const char* text)
{
	DocAlerts::Go("Vorn", text, "Ok", B_WARNING_ALERT);
}

const char kCreateError[] = "There were errors while trying to create your project.";

BFilePanel* SavePanel(BLooper* target, const entry_ref* start, uint32 reply, const char* text,
                      const char* title)
{
	BMessenger messenger(target);
	BMessage message(reply);
	// The last two arguments leave the panel non-modal and hide it once it has answered. Hiding
	// does not destroy it, so the caller keeps the pointer and deletes it later.
	BFilePanel* panel =
	    new BFilePanel(B_SAVE_PANEL, &messenger, start, 0, false, &message, NULL, false, true);
	panel->SetSaveText(text);
	if (panel->Window() != NULL)
		panel->Window()->SetTitle(title);
	panel->Show();
	return panel;
}

// The folder and name a save panel replied with.
bool PanelReply(BMessage* message, BPath* folder, const char** name)
{
	entry_ref directory;
	// FindString hands out a pointer into the message, so the name is valid only as long as the
	// message lives.
	if (message->FindRef("directory", &directory) != B_OK ||
	    message->FindString("name", name) != B_OK)
		return false;
	BEntry entry(&directory, true);
	return entry.GetPath(folder) == B_OK;
}

} // namespace

// #pragma mark - the project folder

void VornWindow::LoadDir(entry_ref folder)
{
	// The old folder's node has to be read and its watch stopped before projectEntry moves on, or
	// the window would go on hearing about changes in a folder it no longer shows.
	node_ref watched;
	if (projectOpen && projectEntry.GetNodeRef(&watched) == B_OK)
		watch_node(&watched, B_STOP_WATCHING, this);
	projectEntry.SetTo(&folder, false);
	// BuildList and ProjectPath both work from projectRef, so it is set before the list and the
	// title are made.
	projectEntry.GetRef(&projectRef);
	fileList->BuildList(projectRef);
	if (projectEntry.GetNodeRef(&watched) == B_OK)
		watch_node(&watched, B_WATCH_DIRECTORY, this);
	BString title("Vorn -  ");
	title << ProjectPath();
	SetTitle(title.String());
	EnableProjectItems(true);
	buildPane->SetEnabled(true);
	outputPane->ClearText();
	projectOpen = true;
	be_app->PostMessage(MARK_UNSAVED_MSG);
}

// A symbolic link is followed, so its target is copied. A folder, a path that does not resolve and
// a failed copy all end in the same warning.
void VornWindow::AddFile(entry_ref file)
{
	BEntry entry(&file, true);
	BPath path;
	if (entry.GetPath(&path) != B_OK || !entry.IsFile() ||
	    !CopyIntoProject(path.Path(), ProjectPath().String()))
		Warn("Vorn\n\nThere was en error while adding the file(s) to your project.");
}

// Returns the ref of the new project, or an empty entry_ref after a warning when a step failed.
entry_ref VornWindow::SaveProject(const char* folder, const char* name, bool open)
{
	entry_ref made;
	BResources* resources = BApplication::AppResources();
	size_t size = 0;
	// The bytes stay the property of the BResources object, so they are not freed here.
	const void* data = resources != NULL ? resources->LoadResource('SKEL', 9, &size) : NULL;
	if (data == NULL) {
		Warn("Can't find the resource");
		return entry_ref();
	}
	switch (CreateProjectFolder(folder, name, data, size, &made)) {
		case PROJECT_OK:
			break;
		case PROJECT_FETCH_FAILED:
			Warn("There were errors while trying to fetch the skeleton project.");
			return entry_ref();
		case PROJECT_OPEN_FAILED:
			Warn("There were errors while trying to open your project.");
			return entry_ref();
		default:
			Warn(kCreateError);
			return entry_ref();
	}
	// Opening is only posted to the application, so a caller cannot count on the project being
	// open when this returns.
	if (open) {
		BMessage refs(B_REFS_RECEIVED);
		refs.AddRef("refs", &made);
		be_app->PostMessage(&refs);
	}
	return made;
}

// Works the path out afresh from projectRef at each call. An entry that no longer resolves gives
// an empty string.
BString VornWindow::ProjectPath() const
{
	BPath path;
	BEntry(&projectRef).GetPath(&path);
	return BString(path.Path());
}

// #pragma mark - new project and backup

void VornWindow::NewProjectPanel()
{
	delete fNewProjectPanel;
	fNewProjectPanel = SavePanel(this, NULL, NEW_PROJECT_REPLY_MSG, "project name",
	                             "Vorn: Select a location to save your project folder");
}

void VornWindow::NewProjectReply(BMessage* message)
{
	BPath folder;
	const char* typed = NULL;
	if (!PanelReply(message, &folder, &typed))
		return;
	// Only spaces are dropped: "my first app" becomes "myfirstapp".
	BString name(typed);
	name.RemoveAll(" ");
	SaveProject(folder.Path(), name.String());
}

void VornWindow::BackupPanel()
{
	delete fBackupPanel;
	// A project folder named hello is offered as hello-backup.
	BString name(projectRef.name != NULL ? projectRef.name : "");
	name << "-backup";
	fBackupPanel = SavePanel(this, &projectRef, BACKUP_REPLY_MSG, name.String(),
	                         "Vorn: Select a location to save your backup");
}

void VornWindow::BackupReply(BMessage* message)
{
	BPath folder;
	const char* name = NULL;
	if (!PanelReply(message, &folder, &name))
		return;
	switch (BackupProject(ProjectPath().String(), folder.Path(), name)) {
		case PROJECT_OK:
			break;
		case PROJECT_ZIP_FAILED:
			Warn("There were errors while trying to write the backup archive.");
			break;
		default:
			Warn("There were errors while trying to create the backup folder. Is a file or "
			     "folder of that name in the way?");
			break;
	}
}

// #pragma mark - building and running

BString VornWindow::MakeLine(const char* argument) const
{
	// For a project in /home/me/hello and the argument clean, the line amounts to: cd --
	// /home/me/hello && .../bin/bemake clean 2>&1. The dashes keep a path from being read as an
	// option, and && keeps bemake from running elsewhere if cd fails. The argument goes in
	// unquoted, so it must be a word the shell takes as it stands.
	BPath sdk;
	find_directory(B_SYSTEM_DEVELOP_DIRECTORY, &sdk);
	BString make(sdk.Path());
	make << "/bin/bemake";
	BString line("cd -- ");
	line << ShellQuote(ProjectPath().String()) << " && " << ShellQuote(make.String());
	if (argument != NULL)
		line << " " << argument;
	line << " 2>&1";
	return line;
}

// Starts bemake and returns at once; true means started, not built. A then of 0 asks for no
// message at the end.
bool VornWindow::Build(const char* argument, uint32 then)
{
	if (outputPane->IsRunning())
		return false;
	BMessage* done = then != 0 ? new BMessage(then) : NULL;
	outputPane->outputText->StartOutput(ProjectPath().String());
	return outputPane->StartShellProcess(MakeLine(argument).String(), done) == B_OK;
}

void VornWindow::Make()
{
	// Build makes this check too, but the pane must not be cleared either, or a refused request
	// would wipe the output of the running build.
	if (!outputPane->IsRunning()) {
		outputPane->ClearText();
		Build(NULL, 0);
	}
}

// Cleans and then makes: BuildDone starts the second step when the clean has ended with status 0.
void VornWindow::MakeClean()
{
	if (!outputPane->IsRunning()) {
		outputPane->ClearText();
		Build("clean", CLEAN_DONE_MSG);
	}
}

void VornWindow::RunProject()
{
	if (outputPane->IsRunning())
		return;
	// Old programs go first, so that those BuildDone finds after the build were made by it.
	BString target = TargetFolder(ProjectPath().String());
	for (const std::string& program : ExecutablesIn(target.String()))
		unlink(program.c_str());
	outputPane->ClearText();
	Build(NULL, RUN_BUILT_MSG);
}

void VornWindow::BuildDone(BMessage* message)
{
	// A message without a status counts as a failure.
	int32 status = message->GetInt32("status", -1);
	if (message->what == CLEAN_DONE_MSG) {
		// Build refuses while the pane is still running, so the clean must count as ended by the
		// time this is handled. A failed clean stops here without a warning.
		if (status == 0)
			Build(NULL, 0);
		return;
	}
	if (status != 0) {
		Warn("There were errors while making your project,\nare your build rules up to date?");
		return;
	}
	BString target = TargetFolder(ProjectPath().String());
	ProcessOptions options;
	options.directory = target.String();
	options.ownGroup = true;
	for (const std::string& program : ExecutablesIn(target.String())) {
		// Each executable in the target folder is started, with no arguments. The thread takes the
		// pid by value because it outlives this loop.
		pid_t pid = StartProcess({program}, options, NULL);
		// Not waited for here; only reaped once it ends.
		if (pid > 0)
			std::thread([pid] { WaitProcess(pid); }).detach();
	}
}
