#include "app/VornWindow.h"

#include "app/AppCodes.h"
#include "app/FFont.h"
#include "app/InterfaceFonts.h"
#include "app/Mover.h"
#include "app/SettingsFolder.h"
#include "core/Buff.h"
#include "core/DocAlerts.h"
#include "designer/visualwindow.h"
#include "docs/docwindow.h"
#include "editor/BMapView.h"
#include "editor/BSBar.h"
#include "editor/EditorCodes.h"
#include "editor/HintView.h"
#include "editor/STextView.h"
#include "editor/StatusView.h"
#include "project/BuildOutputText.h"
#include "project/RocketView.h"
#include "project/controlview.h"
#include "project/exportwindow.h"
#include "project/listview.h"
#include "project/makefilewindow.h"
#include "project/openwindow.h"
#include "project/outputview.h"
#include "search/grepwindow.h"
#include "snippets/snippetwindow.h"
#include "syntax/Hash.h"

#include <Application.h>
#include <Clipboard.h>
#include <Directory.h>
#include <Entry.h>
#include <FindDirectory.h>
#include <ListView.h>
#include <Menu.h>
#include <MenuItem.h>
#include <Message.h>
#include <NodeMonitor.h>
#include <Path.h>
#include <Roster.h>
#include <StringItem.h>

#include <stdlib.h>
#include <unistd.h>

namespace {

// The hint pane's colour shows whether code completion is on (blue) or off (white).
const rgb_color kWhite = {255, 255, 255, 255};
const rgb_color kBlueish = {20, 155, 230, 255};

// The external reference browser, and the online copy it falls back to.
const char kReferenceBrowser[] = "application/x-vnd.Be-BeBook";
const char kReferenceLocation[] = "https://www.haiku-os.org/docs/api/";

} // namespace

void VornWindow::MessageReceived(BMessage* message)
{
	switch (message->what) {
		case INDENT_MSG:
		case UNDENT_MSG:
		case QUOTE_MSG:
		case UNQUOTE_MSG:
		case UNDO_MSG:
		case REMOVE_SELECTION_MSG:
		case FIND_SELECTION_MSG:
		case DESELECT_ALL_MSG:
		case REVERT_MSG:
		case SAVE_MSG:
		case SAVE_AS_MSG:
		case B_SELECT_ALL:
			ToDocument(message);
			break;
		case FIND_BACKWARD_MSG:
		case FIND_FORWARD_MSG:
			Find(message);
			break;
		case REPLACE_SELECTION_MSG:
			// The replacement text is read from the status bar now and travels with the message.
			message->AddString("Text", statusBar->replace->Text());
			ToDocument(message);
			break;
		case B_CUT:
		case B_COPY:
		case B_PASTE:
			ClipboardCommand(message);
			break;
		case FOCUS_FIND_MSG:
			FocusField(statusBar->search);
			break;
		case FOCUS_LINE_MSG:
			FocusField(statusBar->line);
			break;
		case GO_TO_LINE_MSG:
			GotoLine(message);
			break;
		case SHOW_LINE_MSG: {
			Buff* doc = NULL;
			// The switch has to come first, because GotoLine sends the move to currentDoc. Without
			// a "Buff" the line applies to the document already shown.
			if (message->FindPointer("Buff", (void**)&doc) == B_OK)
				ChangeBuff(doc);
			GotoLine(message);
			break;
		}
		case SET_SEARCH_TEXT_MSG: {
			const char* text = NULL;
			if (message->FindString("Text", &text) == B_OK)
				statusBar->SetSearch(text);
			break;
		}
		case SCROLL_TO_MSG: {
			mapView->MakeFocus(true);
			// -1 stands for a missing position; the editor then takes the focus without scrolling.
			int32 position = -1;
			if (message->FindInt32("Pos", &position) == B_OK && position >= 0) {
				mapView->CleanScrollers();
				mapView->MyScrollTo(long(position));
			}
			break;
		}
		case OPEN_PROJECT_MSG:
			message->AddPointer("JWin", this);
			message->AddPointer("Buff", currentDoc);
			be_app->PostMessage(message);
			break;
		case CLOSE_DOC_MSG:
		case PREV_DOC_MSG:
		case SAVE_ALL_MSG:
		case NEXT_DOC_MSG:
		case SHOW_DOC_MSG:
			// These commands start from the document shown here, so it goes along with the window.
			message->AddPointer("Buff", currentDoc);
			message->AddPointer("JWin", this);
			be_app->PostMessage(message);
			break;
		case ADD_FILES_MSG:
		case B_ABOUT_REQUESTED:
			be_app->PostMessage(message);
			break;
		case NEW_WINDOW_MSG:
			be_roster->Launch("application/x-vnd.Vorn4");
			break;
		case B_SIMPLE_DATA:
			// Dropped files open in this window, not in another instance.
			if (message->HasRef("refs")) {
				message->AddPointer("JWin", this);
				be_app->PostMessage(message);
			}
			break;
		case NEW_PROJECT_MSG:
			NewProjectPanel();
			break;
		case NEW_PROJECT_REPLY_MSG:
			NewProjectReply(message);
			break;
		case VISUAL_DESIGNER_MSG:
			(new visualwindow(BPoint(50, 50)))->Show();
			break;
		case BROWSE_PROJECTS_MSG:
			(new openwindow())->Show();
			break;
		case BUILD_RULES_MSG:
			// An entry that was never set fails InitCheck, so nothing opens without a project.
			if (projectEntry.InitCheck() == B_OK)
				(new makefilewindow(projectEntry))->Show();
			break;
		case EXPORT_APP_MSG:
			if (projectEntry.InitCheck() == B_OK)
				(new exportwindow(projectEntry))->Show();
			break;
		case DOCUMENTATION_MSG:
			(new docwindow())->Show();
			break;
		case SNIPPET_MANAGER_MSG:
			(new snippetwindow())->Show();
			break;
		case SEARCH_FILES_MSG:
			OpenSearch();
			break;
		case MAKE_MSG:
			Make();
			break;
		case MAKE_CLEAN_MSG:
			MakeClean();
			break;
		case RUN_MSG:
			RunProject();
			break;
		case CLEAN_DONE_MSG:
		case RUN_BUILT_MSG:
			BuildDone(message);
			break;
		case CREATE_BACKUP_MSG:
			BackupPanel();
			break;
		case BACKUP_REPLY_MSG:
			BackupReply(message);
			break;
		case API_REFERENCE_MSG:
			OpenApiReference();
			break;
		case FACTORY_RESET_MSG:
			FactoryReset();
			break;
		case CODE_COMPLETION_MSG:
			ToggleCodeCompletion();
			break;
		case HINT_LOOKUP_MSG:
			LookUpHints(message);
			break;
		case HINT_CHOSEN_MSG:
			ChooseHint(message);
			break;
		case SWITCH_FILE_UP_MSG:
			SwitchFile(-1);
			break;
		case SWITCH_FILE_DOWN_MSG:
			SwitchFile(1);
			break;
		case FONT_MENU_MSG:
			HandleFontDrop(message);
			break;
		case UI_FONT_CHANGED_MSG:
			ResetInterfaceFont();
			break;
		case SPLITTER_MOVED_MSG:
			SplitterMoved(message);
			break;
		case B_MOUSE_WHEEL_CHANGED:
			Wheel(message);
			break;
		case B_NODE_MONITOR:
			FolderChanged(message);
			break;
		case KEY_COMMAND_MSG:
			KeyDown(message);
			break;
		case OPEN_PLACE_MSG:
			OpenPlace(message);
			break;
		case NEXT_PLACE_MSG:
		case PREV_PLACE_MSG:
			StepPlace(message->what == NEXT_PLACE_MSG ? 1 : -1);
			break;
		// Dropped here instead of being passed on to BWindow.
		case B_MODIFIERS_CHANGED:
			break;
		default:
			BWindow::MessageReceived(message);
			break;
	}
}

void VornWindow::OpenSearch()
{
	BString folder;
	if (projectOpen) {
		folder = ProjectPath();
	} else {
		BPath home;
		find_directory(B_USER_DIRECTORY, &home);
		folder = home.Path();
	}
	(new grepwindow(folder.String()))->Show();
}

// Saves the settings while the views still exist, then leaves quitting to the application.
// Returning false keeps this window open in the meantime.
bool VornWindow::QuitRequested()
{
	SavePrefs();
	be_app->PostMessage(B_QUIT_REQUESTED);
	return false;
}

// #pragma mark - forwarding

void VornWindow::ToDocument(BMessage* message)
{
	if (currentDoc == NULL)
		return;
	// AddPointer appends, and a plain lookup finds the first value. Removing an earlier "JWin"
	// makes sure that the document gets this window.
	message->RemoveName("JWin");
	message->AddPointer("JWin", this);
	currentDoc->PostMessage(message);
}

void VornWindow::Find(BMessage* message)
{
	const char* text = statusBar->search->Text();
	// With nothing to search for, the command just returns the focus to the editor.
	if (text == NULL || text[0] == '\0') {
		mapView->MakeFocus(true);
		return;
	}
	message->AddString("Text", text);
	ToDocument(message);
}

void VornWindow::ClipboardCommand(BMessage* message)
{
	// The focus decides the target: the editor's document, or a text field such as the search
	// field, which works on the clipboard directly. With the focus elsewhere the command is
	// ignored.
	BView* focus = CurrentFocus();
	if (focus == NULL)
		return;
	if (focus == mapView) {
		ToDocument(message);
		return;
	}
	BTextView* field = dynamic_cast<BTextView*>(focus);
	if (field == NULL)
		return;
	if (message->what == B_CUT)
		field->Cut(be_clipboard);
	else if (message->what == B_COPY)
		field->Copy(be_clipboard);
	else
		field->Paste(be_clipboard);
}

void VornWindow::FocusField(BView* field)
{
	field->MakeFocus(true);
	// Selecting the old text lets the next typing replace it.
	if (BTextView* text = dynamic_cast<BTextView*>(field))
		text->SelectAll();
}

// Translates key codes into commands and posts them to this window, so they take the same path as
// menu items. For example, 283 becomes NEXT_DOC_MSG, which MessageReceived then completes with the
// document and window for the application, and 260 becomes B_CUT, which still depends on the
// focus. Other codes leave 0 and are ignored.
void VornWindow::KeyDown(BMessage* message)
{
	int32 raw = message->GetInt32("raw_char", 0);
	uint32 code = 0;
	switch (raw) {
		case 260:
			code = B_CUT;
			break;
		case 261:
			code = B_COPY;
			break;
		case 262:
			code = B_PASTE;
			break;
		case 263:
			code = REMOVE_SELECTION_MSG;
			break;
		case 271:
			code = FIND_FORWARD_MSG;
			break;
		case 272:
			code = FIND_SELECTION_MSG;
			break;
		case 280:
			code = SAVE_MSG;
			break;
		case 282:
			code = PREV_DOC_MSG;
			break;
		case 283:
			code = NEXT_DOC_MSG;
			break;
	}
	if (code != 0)
		PostMessage(code);
}

void VornWindow::GotoLine(BMessage* message)
{
	const char* data = NULL;
	if (message->FindString("Data", &data) != B_OK)
		return;
	// strtol stops at the first character that is not a digit: "42x" gives 42 and moves there, "x"
	// gives 0 and only focuses the editor, and "-3" does nothing at all.
	long line = strtol(data, NULL, 10);
	if (line < 0)
		return;
	if (line > 0 && currentDoc != NULL) {
		BMessage move(MOVE_TO_LINE_MSG);
		move.AddInt32("Pos", int32(line));
		move.AddPointer("JWin", this);
		currentDoc->PostMessage(&move);
	}
	mapView->MakeFocus(true);
}

void VornWindow::HandleFontDrop(BMessage* message)
{
	// Starts from the current font, so attributes that the lookup leaves alone keep their value.
	// An unchanged font returns early and spares the redraw.
	BFont font(mapView->font);
	if (FindMessageFont(message, "font", 0, &font) != B_OK || font == mapView->font)
		return;
	float x = scrollH->Value();
	float top = floorf(scrollV->Value() / mapView->lh);
	mapView->SetTextFont(&font);
	mapView->FlickTo(x, top * mapView->lh);
	if (drawPort > 0)
		write_port(drawPort, REDRAW_MSG, NULL, 0);
	// Moves the marks and the derived sizes to the new font.
	DoMenuFontName();
	DoMenuFontSize();
}

void VornWindow::ResetInterfaceFont()
{
	for (STextView* field :
	     {statusBar->column, statusBar->line, statusBar->search, statusBar->replace})
		field->SetFontAndColor(be_plain_font, B_FONT_ALL);
	// The status row's height follows the font, so the rectangles are computed again before
	// FixDisp applies them.
	MyMetrics();
	FixDisp();
}

// #pragma mark - code completion

void VornWindow::SetCodeCompletion(bool on)
{
	// Keeps the flag, the pane's colour and the menu mark in step, so the state should be changed
	// through this method. The menu item is found by its position, 6, as in ToggleCodeCompletion.
	codeCompletion = on;
	hintView->SetViewColor(on ? kBlueish : kWhite);
	hintView->Invalidate();
	if (BMenuItem* item = viewMenu->ItemAt(6))
		item->SetMarked(on);
}

void VornWindow::ToggleCodeCompletion()
{
	// The menu mark serves as the current state. If the item is missing, completion is switched
	// on.
	BMenuItem* item = viewMenu->ItemAt(6);
	SetCodeCompletion(item == NULL || !item->IsMarked());
}

void VornWindow::LookUpHints(BMessage* message)
{
	const char* word = NULL;
	if (!codeCompletion || message->FindString("word", &word) != B_OK)
		return;
	BList* found = ComparePart(word, int32(strlen(word)));
	// The old hints go even when nothing is found, so the list does not show matches for an
	// earlier word.
	EmptyHints();
	if (found == NULL)
		return;
	for (int32 i = 0; i < found->CountItems(); i++)
		HintList()->AddItem(static_cast<BListItem*>(found->ItemAt(i)));
	// BList does not own its items, so this frees the container alone. The items now belong to the
	// hint list, and EmptyHints deletes them later.
	delete found;
}

void VornWindow::ChooseHint(BMessage* message)
{
	BListView* list = HintList();
	// With no selection the index is -1, ItemAt gives NULL and the cast passes it on, so no hint
	// is sent.
	BStringItem* item = dynamic_cast<BStringItem*>(list->ItemAt(list->CurrentSelection()));
	if (item != NULL) {
		// AddString copies the text, which has to happen before EmptyHints deletes the item.
		message->AddString("hint", item->Text());
		ToDocument(message);
	}
	EmptyHints();
	mapView->MakeFocus(true);
}

// #pragma mark - panes

void VornWindow::SwitchFile(int32 direction)
{
	BListView* rows = fileList->fileRows;
	int32 i = rows->CurrentSelection();
	// From row 1 on, the selection moves by one in the given direction: row 3 with -1 goes to row
	// 2. With row 0 or no row selected, both directions go to row 1 if it exists.
	if (i > 0)
		rows->Select(i + direction);
	else if (rows->CountItems() > 1)
		rows->Select(1);
}

void VornWindow::SplitterMoved(BMessage* message)
{
	void* view = NULL;
	float coord = 0;
	if (message->FindPointer("view", &view) != B_OK || message->FindFloat("coord", &coord) != B_OK)
		return;
	BRect frame = Frame();
	float W = frame.Width(), H = frame.Height();
	if (view == verticalMover) {
		// The mover reports screen coordinates, while the panes are placed in the window's own.
		float x = ConvertFromScreen(BPoint(coord, 0)).x;
		float w = verticalMover->Frame().Width();
		// The first column to the right of the mover. With x = 200 and a mover 5 wide it is 206,
		// and in a window 800 wide the editor gets 800 - 200 - 5 - 15 = 580, which MyMetrics also
		// computes for a split of 206.
		float right = x + w + 1;
		buildPane->ResizeTo(x, buildPane->Bounds().Height());
		fileList->ResizeTo(x, fileList->Bounds().Height());
		mapView->ResizeTo(W - x - w - 15, mapView->Bounds().Height());
		mapView->MoveTo(right, mapView->Frame().top);
		statusBar->ResizeTo(W - x - w, paneRects[STATUS_RECT].Height());
		statusBar->MoveTo(right, statusBar->Frame().top);
		scrollH->ResizeTo(W - x - w - 15, paneRects[SCROLL_H_RECT].Height());
		scrollH->MoveTo(right, scrollH->Frame().top);
		// The hint pane keeps its width, so the output pane alone takes up the change along the
		// bottom.
		outputPane->ResizeTo(W - x - w - hintView->Frame().Width() - 1,
		                     outputPane->Bounds().Height());
		outputPane->MoveTo(right, outputPane->Frame().top);
		verticalMover->MoveTo(x, verticalMover->Frame().top);
		horizontalMover->ResizeTo(W - x - w, paneRects[HORIZONTAL_MOVER_RECT].Height());
		horizontalMover->MoveTo(right, horizontalMover->Frame().top);
		// The minimum width follows the splitter, so that the window cannot be made narrower than
		// the left panes.
		SetSizeLimits(x + 18, 30000, menuHeight, 30000);
		// Later re-layouts keep the panes where they were dragged.
		splitLeft = int32(right);
	} else if (view == horizontalMover) {
		float y = ConvertFromScreen(BPoint(0, coord)).y;
		float s = statusBar->Frame().Height();
		float h = horizontalMover->Frame().Height();
		scrollV->ResizeTo(scrollV->Bounds().Width(), y - menuHeight - s - 17);
		mapView->ResizeTo(mapView->Bounds().Width(), y - menuHeight - s - 18);
		scrollH->MoveTo(scrollH->Frame().left, y - s - 15);
		statusBar->MoveTo(statusBar->Frame().left, y - s);
		fillView->MoveTo(fillView->Frame().left, y - fillView->Frame().Height() - s - 1);
		// Output and hints share the strip under the mover, so both get the same top and height.
		// For y = 401 and a mover 5 high they start at 407.
		for (BView* pane : {static_cast<BView*>(outputPane), static_cast<BView*>(hintView)}) {
			pane->ResizeTo(pane->Bounds().Width(), H - y - h);
			pane->MoveTo(pane->Frame().left, y + h + 1);
		}
		horizontalMover->MoveTo(horizontalMover->Frame().left, y);
		// MyMetrics puts this mover at splitOutput + 1, so y - 1 makes a later layout return it to
		// y.
		splitOutput = int32(y - 1);
	}
}

void VornWindow::Wheel(BMessage* message)
{
	// The wheel scrolls the text only while the editor has the focus.
	if (!mapView->IsFocus())
		return;
	float delta = 0;
	message->FindFloat("be:wheel_delta_y", &delta);
	// One unit of delta is 20 pixels: from 100, a delta of 3 asks for 160. A message without a
	// delta leaves it at 0 and the position as it is.
	mapView->FlickTo(scrollH->Value(), scrollV->Value() + 20 * delta);
}

void VornWindow::FolderChanged(BMessage* message)
{
	// Only the list follows the folder: what appears there (a build's
	// program, a save's temporary file) is not opened, and no document is
	// closed.
	if (!projectOpen)
		return;
	fileList->BuildList(projectRef);
	// Posted after the rebuild, so that the application deals with the new list and not the old
	// one.
	be_app->PostMessage(MARK_UNSAVED_MSG);
}

// #pragma mark - settings

void VornWindow::FactoryReset()
{
	BPath folder;
	if (SettingsPath(NULL, &folder) != B_OK)
		return;
	BDirectory directory(folder.Path());
	BEntry entry;
	// Entries are not followed through links, and only plain files pass the test, so links and
	// subfolders such as the documentation stay in place.
	while (directory.GetNextEntry(&entry, false) == B_OK) {
		BPath path;
		if (entry.IsFile() && entry.GetPath(&path) == B_OK)
			unlink(path.Path());
	}
}

void VornWindow::OpenApiReference()
{
	status_t status = be_roster->Launch(kReferenceBrowser);
	// A browser that is already running counts as success; other results lead to the fallback.
	if (status == B_OK || status == B_ALREADY_RUNNING)
		return;
	// The online copy is opened by whichever application handles text/html, with the location as
	// its argument.
	const char* arguments[] = {kReferenceLocation};
	if (be_roster->Launch("text/html", 1, arguments) != B_OK)
		DocAlerts::Go("Vorn", "Vorn: Sorry, couldn't open the BeBook", "Ok", B_WARNING_ALERT);
}
