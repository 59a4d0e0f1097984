// The file commands of the project file list's context menu.
#include "project/listview.h"

#include "project/FileNames.h"
#include "project/Process.h"
#include "project/RocketView.h"
#include "project/renamewindow.h"

#include <Alert.h>
#include <Directory.h>
#include <File.h>
#include <FilePanel.h>
#include <FindDirectory.h>
#include <Node.h>
#include <NodeInfo.h>
#include <Path.h>
#include <Roster.h>
#include <String.h>

#include <sys/stat.h>

namespace {

// Pairs a menu command with the MIME type it gives to the selected file.
struct Mark {
	uint32 what;
	const char* type;
};

// FileCommand searches this table, so a further type needs an entry here and a message code, but
// no new case. "image", "audio" and "video" are bare supertypes without a subtype.
const Mark kMarks[] = {{MARK_SOURCE_MSG, "text/x-source-code"},
                       {MARK_MAKEFILE_MSG, "text/x-makefile"},
                       {MARK_RESOURCE_MSG, "application/x-be-resource"},
                       {MARK_TEXT_MSG, "text/plain"},
                       {MARK_IMAGE_MSG, "image"},
                       {MARK_AUDIO_MSG, "audio"},
                       {MARK_VIDEO_MSG, "video"},
                       {MARK_APPLICATION_MSG, "application/x-vnd.Be-elfexecutable"},
                       {MARK_ARCHIVE_MSG, "application/zip"}};

// The path of the selected row's file; false for no row or a header row.
bool SelectedPath(entry_ref* ref, BPath* path)
{
	// The name is tested first because a header row has a ref without one. Links are not followed,
	// so the path is that of the row's own entry.
	return ref != NULL && ref->name != NULL && BEntry(ref).GetPath(path) == B_OK;
}

void Warn(const char* text)
{
	(new BAlert("Vorn", text, "Ok", NULL, NULL, B_WIDTH_AS_USUAL, B_WARNING_ALERT))->Go();
}

} // namespace

// Answers whether the message was a file command; on false the caller hands it to BView. Fixed
// commands are tried first, then the type table.
bool listview::FileCommand(BMessage* message)
{
	switch (message->what) {
		case OPEN_WITH_MSG:
			OpenWith();
			return true;
		case GET_INFO_MSG:
			GetInfo();
			return true;
		case EDIT_NAME_MSG:
			EditName();
			return true;
		case DUPLICATE_MSG:
			Duplicate();
			return true;
		case REMOVE_FILE_MSG:
			MoveToTrash();
			return true;
		case COPY_TO_MSG:
		case MOVE_TO_MSG:
			// Both commands share one panel and differ only in this flag.
			ShowCopyPanel(message->what == COPY_TO_MSG);
			return true;
		case COPY_MOVE_REPLY_MSG:
			CopyOrMove(message);
			return true;
		case SHOW_FOLDER_MSG:
			ShowFolder();
			return true;
	}
	for (const Mark& mark : kMarks) {
		if (mark.what == message->what) {
			MarkAs(mark.type);
			return true;
		}
	}
	return false;
}

// The rebuild is needed because the type decides which part of the list the file belongs to. It
// deletes the rows, so ref must not be used after it. It runs even if no file was selected.
void listview::MarkAs(const char* type)
{
	entry_ref* ref = FindItem();
	if (ref != NULL && ref->name != NULL) {
		BNode node(ref);
		BNodeInfo(&node).SetType(type);
	}
	BuildList(folderRef);
}

// A program is never started from here: for a file that can be executed the
// file manager shows its folder instead.
void listview::OpenWith()
{
	entry_ref* ref = FindItem();
	BPath path;
	if (!SelectedPath(ref, &path))
		return;
	struct stat st;
	// Any execute bit counts: mode 0755 shows the folder, while 0644 goes on to Launch.
	if (stat(path.Path(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 0111) != 0) {
		ShowFolder();
	} else if (be_roster->Launch(ref) != B_OK) {
		BString text("No program could be found to open \"");
		text << ref->name << "\".";
		Warn(text.String());
	}
}

void listview::ShowFolder()
{
	if (be_roster->Launch(&folderRef) != B_OK)
		Warn("The file manager could not be started to show the project folder.");
}

void listview::GetInfo()
{
	entry_ref* ref = FindItem();
	if (ref == NULL || ref->name == NULL)
		return;
	// Follows a link, so name, size and path describe the file it points to.
	BEntry entry(ref, true);
	BPath path;
	char name[B_FILE_NAME_LENGTH];
	if (entry.GetName(name) != B_OK || entry.GetPath(&path) != B_OK)
		return;
	// Size and type are preset, so a file that cannot be opened shows 0 bytes and an empty kind.
	off_t size = 0;
	BFile file(&entry, B_READ_ONLY);
	file.GetSize(&size);
	char type[B_MIME_TYPE_LENGTH] = "";
	BNodeInfo info(&file);
	info.GetType(type);
	BString text;
	text << "\n"
	     << name << "\n\nSize: " << size << " bytes"
	     << "\n\nKind: " << type << "\n\nPath: " << path.Path() << "\n\n";
	(new BAlert("Vorn file info", text.String(), "Close", NULL, NULL, B_WIDTH_AS_USUAL,
	            B_INFO_ALERT))
	    ->Go();
}

void listview::EditName()
{
	int32 index = fileRows->CurrentSelection();
	entry_ref* ref = FindItem();
	if (ref == NULL || ref->name == NULL)
		return;
	// The rename window is a window of its own and needs screen coordinates. A row at left 100,
	// top 200 and bottom 221 gives left 128, top 206 and bottom 226.
	BRect frame = fileRows->ConvertToScreen(fileRows->ItemFrame(index));
	frame.left += 28;
	frame.top += 6;
	frame.bottom += 5;
	BEntry entry(ref, false);
	(new renamewindow(frame, &entry))->Show();
}

// Puts the copy beside the original: /p/a.cpp becomes /p/a.cpp_copy. The list is not rebuilt here.
void listview::Duplicate()
{
	BPath path;
	if (!SelectedPath(FindItem(), &path))
		return;
	BString copy(path.Path());
	copy << "_copy";
	RunProcess({"cp", "--", path.Path(), copy.String()});
}

// The trash keeps what it already holds: a name taken there gets the next
// free one ("name.2", "name.3", ...).
void listview::MoveToTrash()
{
	entry_ref* ref = FindItem();
	BPath trash;
	// The last argument of find_directory creates the trash folder if it does not exist.
	if (ref == NULL || ref->name == NULL || find_directory(B_TRASH_DIRECTORY, &trash, true) != B_OK)
		return;
	BDirectory folder(trash.Path());
	BEntry file(ref, false);
	status_t status = B_FILE_EXISTS;
	// MoveTo is told not to replace, so a taken name gives B_FILE_EXISTS and the next number is
	// tried. Success or any other error ends the loop, as does the limit after 9999 tries.
	for (int32 i = 1; status == B_FILE_EXISTS && i < 10000; i++) {
		BString name(ref->name);
		if (i > 1)
			name << "." << i;
		status = file.MoveTo(&folder, name.String(), false);
	}
}

void listview::ShowCopyPanel(bool keepFile)
{
	entry_ref* ref = FindItem();
	BMessenger self(this);
	BMessage reply(COPY_MOVE_REPLY_MSG);
	// The flag travels inside the panel's message and comes back with the answer, so CopyOrMove
	// knows which command was chosen.
	reply.AddBool("keepfile", keepFile);
	copyPanel.reset(new BFilePanel(B_SAVE_PANEL, &self, NULL, B_FILE_NODE | B_SYMLINK_NODE, false,
	                               &reply, NULL, false, true));
	if (ref != NULL && ref->name != NULL)
		copyPanel->SetSaveText(ref->name);
	copyPanel->Show();
}

// The row selected when the answer comes is the one copied or moved; with
// none (a rebuilt list has lost the selection) nothing runs.
void listview::CopyOrMove(BMessage* reply)
{
	entry_ref directory;
	const char* name;
	bool keepFile;
	BPath source;
	BPath target;
	// The tests run in order and the first failure ends the command before any process starts. The
	// typed name must be a plain file name, which keeps the target directly inside the chosen
	// folder.
	if (reply->FindRef("directory", &directory) != B_OK ||
	    reply->FindString("name", &name) != B_OK ||
	    reply->FindBool("keepfile", &keepFile) != B_OK || !IsPlainFileName(name) ||
	    !SelectedPath(FindItem(), &source) || BEntry(&directory, true).GetPath(&target) != B_OK ||
	    target.Append(name) != B_OK)
		return;
	// With keepfile true, folder /tmp and name b.cpp, this runs: cp -- /p/a.cpp /tmp/b.cpp. The
	// "--" keeps a path from being read as an option.
	RunProcess({keepFile ? "cp" : "mv", "--", source.Path(), target.Path()});
}
