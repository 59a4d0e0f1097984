/*
 * Keeps the lists of open documents and windows and turns the application's messages into changes
 * to them. Named adds documents, GetBuff finds or loads them and Discard drops them, while OpenWin
 * adds windows and ShowIn switches what they show. After such changes MakePerfect brings the alone
 * flags, the name order and the file watching up to date. Documents and windows are loopers with
 * threads of their own, so they are locked for changes, and pointers that come in messages are
 * looked up in the lists before they are followed.
 */
#include "app/VornApplication.h"

#include "app/AppCodes.h"
#include "app/FFont.h"
#include "app/FileWatcher.h"
#include "app/InterfaceFonts.h"
#include "app/Recoverer.h"
#include "app/VornWindow.h"
#include "core/Buff.h"
#include "core/CList.h"
#include "core/DocAlerts.h"
#include "docs/aboutwindow.h"
#include "project/listview.h"
#include "search/grepwindow.h"
#include "snippets/snippetwindow.h"

#include <Alert.h>
#include <Entry.h>
#include <File.h>
#include <FilePanel.h>
#include <Message.h>
#include <MessageQueue.h>
#include <Messenger.h>
#include <String.h>

#include <stdio.h>
#include <string.h>
#include <vector>

BFont* be_plain_font2 = NULL;
BFont* be_bold_font2 = NULL;
BFont* be_fixed_font2 = NULL;

VornApplication::VornApplication()
    : BApplication("application/x-vnd.Vorn4"), aboutWindow(NULL), defaultFrame(100, 100, 900, 700),
      projectPanel(NULL), addFilesPanel(NULL), windows(new CList), documents(new CList),
      nextUntitled(1), nextShell(1), fWatcher(new FileWatcher(this)),
      fRecoverer(new Recoverer(this))
{
	if (be_plain_font2 == NULL) {
		be_plain_font2 = new BFont(be_plain_font);
		be_bold_font2 = new BFont(be_bold_font);
		be_fixed_font2 = new BFont(be_fixed_font);
	}
}

VornApplication::~VornApplication()
{
	// The handlers are detached before they are deleted, so the looper keeps no pointer to them.
	// Either may never have been attached: the watcher joins in WatchFiles and the recoverer in
	// ReadyToRun.
	if (Lock()) {
		for (BHandler* handler : {(BHandler*)fWatcher, (BHandler*)fRecoverer}) {
			if (handler->Looper() == this)
				RemoveHandler(handler);
		}
		Unlock();
	}
	delete fWatcher;
	delete fRecoverer;
	delete projectPanel;
	delete addFilesPanel;
	delete windows;
	delete documents;
}

// #pragma mark - start-up

void VornApplication::ReadyToRun()
{
	// Files named at launch have been opened by now, so a shell window is made only when there
	// were none.
	if (CountItems() == 0) {
		CheckPrefs();
		OpenWin(defaultFrame, FirstShell());
	}
	// The order matters: the recoverer's timer needs a handler that already has a looper, and a
	// restored document needs a window to appear in.
	AddHandler(fRecoverer);
	fRecoverer->Start();
	fRecoverer->OfferOrphans();
	// A folder from the command line waited until now because it is loaded into a window.
	if (fArgvFolder.name != NULL && FirstWindow() != NULL) {
		VornWindow* window = FirstWindow();
		if (window->Lock()) {
			window->LoadDir(fArgvFolder);
			window->Unlock();
		}
	}
}

void VornApplication::ArgvReceived(int32 argc, char** argv)
{
	// Every file is opened as a document, but only the first gets the window. With "a.c src b.c"
	// the window shows a.c, b.c joins the list, and the folder src is kept for ReadyToRun. Of
	// several folders the last one counts.
	Buff* first = NULL;
	int32 failures = 0;
	for (int32 i = 1; i < argc; i++) {
		BEntry entry(argv[i], true);
		if (entry.IsDirectory()) {
			entry.GetRef(&fArgvFolder);
			continue;
		}
		Buff* doc = GetBuff(argv[i]);
		if (doc == NULL)
			failures++;
		else if (first == NULL)
			first = doc;
	}
	if (failures > 0)
		printf("Try using a more explicit pathname\n");
	if (first != NULL)
		OpenWin(defaultFrame, first);
}

void VornApplication::RefsReceived(BMessage* message)
{
	RefsReceived2(message, NULL);
}

void VornApplication::RefsReceived2(BMessage* message, VornWindow* /*window*/)
{
	// Refs can arrive before any window exists: they need one to land in.
	if (FirstWindow() == NULL)
		OpenWin(defaultFrame, FirstShell());
	// The first window takes the refs, whichever window they came from.
	VornWindow* window = FirstWindow();
	if (window == NULL || !window->Lock())
		return;
	entry_ref ref;
	for (int32 i = 0; message->FindRef("refs", i, &ref) == B_OK; i++) {
		// Links are followed, so that the tests and the entry passed on concern the target.
		BEntry entry(&ref, true);
		entry_ref resolved;
		entry.GetRef(&resolved);
		if (entry.IsDirectory()) {
			// The documents of the previous folder are closed before the new one is loaded. This
			// runs with the window locked, which works because a looper's lock can be taken again
			// by the thread that holds it.
			KeepFirst();
			window->LoadDir(resolved);
		} else if (entry.IsFile() && window->projectOpen) {
			window->AddFile(resolved);
		} else if (entry.IsFile()) {
			// Posted rather than called, so the file is shown after this method has unlocked the
			// window.
			BMessage show(SHOW_FILE_MSG);
			show.AddRef("refs", &resolved);
			PostMessage(&show);
		} else {
			DocAlerts::Go("Vorn", "This entry is not valid", "Ok", B_WARNING_ALERT);
		}
	}
	window->Unlock();
}

// #pragma mark - documents

Buff* VornApplication::Named(Buff* doc, bool shell)
{
	// Shells and untitled documents are counted apart: after one of each, the next are "(Shell 2)"
	// and "Untitled 2". Numbers are not given out again when a document closes. The tagged name is
	// the same text behind a one-character mark.
	doc->shell = shell ? 1 : 0;
	if (shell) {
		snprintf(doc->name, sizeof(doc->name), "(Shell %d)", int(nextShell));
		snprintf(doc->tagged, sizeof(doc->tagged), ">(Shell %d)", int(nextShell));
		nextShell++;
	} else {
		snprintf(doc->name, sizeof(doc->name), "Untitled %d", int(nextUntitled));
		snprintf(doc->tagged, sizeof(doc->tagged), "!Untitled %d", int(nextUntitled));
		nextUntitled++;
	}
	// The document's thread is started before the document enters the list, where the other
	// methods can find it.
	doc->Run();
	documents->Add(doc, documents->CountItems());
	return doc;
}

Buff* VornApplication::NewBuff()
{
	return Named(new Buff, false);
}

Buff* VornApplication::NewShell()
{
	return Named(new Buff, true);
}

Buff* VornApplication::GetBuff(entry_ref* ref)
{
	// A file that is already open gives its existing document, so opening it twice makes no second
	// copy.
	for (long i = 0; i < CountItems(); i++) {
		Buff* doc = BuffAt(i);
		doc->Lock();
		bool same = doc->entry.name != NULL && doc->entry == *ref;
		doc->Unlock();
		if (same)
			return doc;
	}
	// Tested before a document is made, so a file that can't be read leaves no empty document in
	// the list.
	BFile file(ref, B_READ_ONLY);
	if (!file.IsReadable())
		return NULL;
	Buff* doc = NewBuff();
	doc->Lock();
	doc->GetFromEnt(ref);
	doc->Unlock();
	return doc;
}

Buff* VornApplication::GetBuff(const char* path)
{
	BEntry entry(path);
	entry_ref ref;
	if (!entry.Exists() || entry.GetRef(&ref) != B_OK) {
		printf("Vorn:<sniff> Couldn't open '%s'\n", path);
		return NULL;
	}
	return GetBuff(&ref);
}

Buff* VornApplication::FirstShell()
{
	for (long i = 0; i < CountItems(); i++) {
		if (BuffAt(i)->shell)
			return BuffAt(i);
	}
	return NewShell();
}

Buff* VornApplication::BuffAt(long i)
{
	// An index outside the list gives NULL, which Discard uses to see that the list has become
	// empty.
	if (i < 0 || i >= documents->CountItems())
		return NULL;
	return static_cast<Buff*>(documents->ItemV(i));
}

long VornApplication::CountItems()
{
	return documents->CountItems();
}

bool VornApplication::HasBuff(Buff* doc)
{
	// A message can arrive after its document was closed, so handlers ask this before they use the
	// pointer.
	return doc != NULL && documents->IndexOf(doc) >= 0;
}

Buff* VornApplication::Shift(Buff* doc, long step)
{
	long count = CountItems();
	long i = documents->IndexOf(doc);
	if (count == 0 || i < 0)
		return NULL;
	// Wraps at both ends. The count is added because % keeps the sign: with three documents, going
	// back from 0 gives -1, then 2, and going forward from 2 gives 3, then 0.
	return BuffAt(((i + step) % count + count) % count);
}

// Closes a document without asking about unsaved changes; that is left to the callers. Windows
// that show it are moved to its neighbour first.
void VornApplication::Discard(Buff* doc)
{
	if (!HasBuff(doc)) {
		printf("discard got bad args\n");
		return;
	}
	// Looked up while the document is still in the list, as Shift needs its index.
	Buff* next = Shift(doc, 1);
	documents->RemIndex(documents->IndexOf(doc));
	// A lone document is its own neighbour. The list is then empty, BuffAt gives NULL, and a new
	// untitled document takes its place, so the windows have something to show.
	if (next == doc)
		next = BuffAt(0);
	if (next == NULL)
		next = NewBuff();
	// Asks for the first window each time instead of counting, since ChangeBuff should take the
	// window off the document's own list.
	for (BLooper* shown = doc->WinAt(0); shown != NULL;) {
		VornWindow* window = dynamic_cast<VornWindow*>(shown);
		if (window == NULL || !window->Lock())
			break;
		window->ChangeBuff(next);
		MakePerfect();
		window->Unlock();
		BLooper* after = doc->WinAt(0);
		// A registration that the switch did not end would loop forever.
		if (after == shown)
			break;
		shown = after;
	}
	// Sent only after the windows have been switched, and handled on the document's own thread.
	doc->PostMessage(B_QUIT_REQUESTED);
}

void VornApplication::KeepFirst()
{
	// Documents with unsaved changes stay open; only the others go.
	for (long i = CountItems() - 1; i >= 1; i--) {
		// Counted down because Discard takes the entry at i out and later ones move up. Index 0 is
		// not visited, and shells go even when modified.
		Buff* doc = BuffAt(i);
		doc->Lock();
		bool keep = !doc->shell && doc->modified != 0;
		doc->Unlock();
		if (!keep)
			Discard(doc);
	}
}

void VornApplication::CheckAlone(Buff* doc)
{
	doc->Lock();
	bool alone = true;
	for (long i = 0; i < CountItems(); i++) {
		Buff* other = BuffAt(i);
		if (other == doc)
			continue;
		other->Lock();
		// A shared entry clears the flag on both documents. The flag is set again only by a pass
		// that finds no other document with the same entry.
		if (other->entry == doc->entry) {
			other->alone = 0;
			alone = false;
		}
		other->Unlock();
	}
	doc->alone = alone ? 1 : 0;
	doc->Unlock();
}

void VornApplication::MakePerfect()
{
	// Every document is checked, not only the changed one, because closing one of two with the
	// same file makes the other alone again.
	for (long i = 0; i < CountItems(); i++)
		CheckAlone(BuffAt(i));
	Sort();
	WatchFiles();
}

void VornApplication::WatchFiles()
{
	// Attached on first use; later calls only bring the watched files in line.
	if (fWatcher->Looper() == NULL)
		AddHandler(fWatcher);
	fWatcher->Sync();
}

void VornApplication::Sort()
{
	// Passes are repeated until one makes no swap. Only a strictly greater name is swapped, or two
	// equal names would change places forever. The order is by bytes, so "(Shell 1)" comes before
	// "Untitled 1", and "Untitled 10" before "Untitled 2".
	for (bool swapped = true; swapped;) {
		swapped = false;
		for (long i = 0; i + 1 < CountItems(); i++) {
			Buff* a = BuffAt(i);
			Buff* b = BuffAt(i + 1);
			if (strcmp(a->name, b->name) > 0) {
				documents->SwapWith(b, i);
				documents->SwapWith(a, i + 1);
				swapped = true;
			}
		}
	}
}

void VornApplication::MySave(int32 /*action*/)
{
	// Every document with a file of its own; shell documents have none to
	// write, wherever they sort.
	for (long i = 0; i < CountItems(); i++) {
		Buff* doc = BuffAt(i);
		doc->Lock();
		// Untitled documents are passed over too and stay unsaved. The modified flag is not tested
		// here.
		if (!doc->shell && doc->entry.name != NULL)
			doc->PutToEnt();
		doc->Unlock();
	}
}

// #pragma mark - windows

VornWindow* VornApplication::OpenWin(BRect frame, Buff* doc)
{
	// The window belongs to itself once shown; the list holds only a pointer, which QuitRequested
	// drops after closing it.
	VornWindow* window = new VornWindow(frame, doc);
	windows->Add(window, windows->CountItems());
	window->Show();
	MakePerfect();
	return window;
}

VornWindow* VornApplication::WinAt(long i)
{
	if (i < 0 || i >= windows->CountItems())
		return NULL;
	return static_cast<VornWindow*>(windows->ItemV(i));
}

long VornApplication::CountWins()
{
	return windows->CountItems();
}

VornWindow* VornApplication::FirstWindow()
{
	return WinAt(0);
}

void VornApplication::ShowIn(VornWindow* window, Buff* doc)
{
	// Nulls are ignored, so callers can pass the result of a lookup directly. MakePerfect is left
	// to the caller.
	if (window == NULL || doc == NULL || !window->Lock())
		return;
	window->ChangeBuff(doc);
	window->Unlock();
}

// Sends the code held in "Type" to the windows. With "Buff" only those showing that document get
// it, and the window given as "JWin" is left out as the sender.
void VornApplication::Transmit(BMessage* request)
{
	int32 code = request->GetInt32("Type", 0);
	void* buff = NULL;
	void* sender = NULL;
	bool byBuff = request->FindPointer("Buff", &buff) == B_OK;
	request->FindPointer("JWin", &sender);
	// Carries the code alone, so a receiver has to look up the current state itself.
	BMessage notice(code);
	for (long i = 0; i < CountWins(); i++) {
		VornWindow* window = WinAt(i);
		if (window == sender)
			continue;
		if (byBuff) {
			window->Lock();
			bool shows = window->currentDoc == buff;
			window->Unlock();
			if (!shows)
				continue;
		}
		// One waiting notice is enough: if several font changes reach a busy window, it finds a
		// single message. The queue is locked because the window's thread takes messages from it.
		BMessageQueue* queue = window->MessageQueue();
		queue->Lock();
		bool waiting = queue->FindMessage(uint32(code)) != NULL;
		queue->Unlock();
		if (!waiting)
			window->PostMessage(&notice);
	}
}

void VornApplication::NewFontReq(BMessage* message)
{
	FindMessageFont(message, "be_plain_font", 0, be_plain_font2);
	FindMessageFont(message, "be_bold_font", 0, be_bold_font2);
	FindMessageFont(message, "be_fixed_font", 0, be_fixed_font2);
	BMessage request;
	// With neither "Buff" nor "JWin" in the request, every window is told.
	request.AddInt32("Type", UI_FONT_CHANGED_MSG);
	Transmit(&request);
}

// #pragma mark - messages

void VornApplication::ShowShifted(BMessage* message, long step)
{
	Buff* doc = NULL;
	VornWindow* window = NULL;
	message->FindPointer("Buff", (void**)&doc);
	message->FindPointer("JWin", (void**)&window);
	// Either pointer may be missing from the message or belong to something closed since, so both
	// are looked up before use.
	if (window == NULL || !HasBuff(doc) || windows->IndexOf(window) < 0)
		return;
	ShowIn(window, Shift(doc, step));
}

void VornApplication::DocModified(BMessage* message)
{
	Buff* doc = NULL;
	message->FindPointer("Buff", (void**)&doc);
	VornWindow* window = FirstWindow();
	if (!HasBuff(doc) || window == NULL)
		return;
	// The values are copied and the document is unlocked before the window is locked, so this
	// method never holds both locks at once.
	doc->Lock();
	BString name = doc->entry.name != NULL ? doc->entry.name : "";
	bool modified = doc->modified != 0;
	doc->Unlock();
	// A save may have put another file in place.
	WatchFiles();
	if (name.Length() == 0 || !window->Lock())
		return;
	window->fileList->UpdateList(name.String(), modified);
	window->Unlock();
}

void VornApplication::MarkUnsaved()
{
	VornWindow* window = FirstWindow();
	if (window == NULL || !window->Lock())
		return;
	// Only sets marks; the rows of unmodified documents are left as they are.
	for (long i = 0; i < CountItems(); i++) {
		Buff* doc = BuffAt(i);
		doc->Lock();
		BString name = doc->entry.name != NULL && doc->modified != 0 ? doc->entry.name : "";
		doc->Unlock();
		if (name.Length() > 0)
			window->fileList->UpdateList(name.String(), true);
	}
	window->Unlock();
}

void VornApplication::ShowFile(BMessage* message)
{
	entry_ref ref;
	// A header row of the file list names no file.
	if (message->FindRef("refs", &ref) != B_OK || ref.name == NULL || ref.name[0] == '\0')
		return;
	Buff* doc = GetBuff(&ref);
	if (doc == NULL)
		return;
	VornWindow* window = FirstWindow();
	VornWindow* asking = NULL;
	// The asking window is used only while it is still open; otherwise the first window shows the
	// file.
	if (message->FindPointer("JWin", (void**)&asking) == B_OK && windows->IndexOf(asking) >= 0)
		window = asking;
	ShowIn(window, doc);
	MakePerfect();
	// Opened at a place: the caret goes to that line and column.
	int32 line;
	if (window != NULL && message->FindInt32("line", &line) == B_OK) {
		BMessage move(MOVE_TO_LINE_MSG);
		move.AddInt32("Pos", line);
		move.AddInt32("Column", message->GetInt32("column", 0));
		move.AddPointer("JWin", window);
		// Sent after ShowIn, so the window already shows this document when the caret is moved.
		doc->PostMessage(&move);
	}
}

void VornApplication::RelayKey(BMessage* message)
{
	int32 index = message->GetInt32("jak:window", 0);
	if (index < 0 || index > CountWins())
		index = 0;
	VornWindow* window = WinAt(index);
	if (window != NULL)
		window->PostMessage(message);
}

void VornApplication::ShowPanel(BFilePanel** panel, bool folders, const char* title)
{
	// One panel of each kind is kept, and the new one replaces it through the caller's pointer.
	// The folder panel takes a single choice, the file panel several. The choice comes back as
	// refs, which end in RefsReceived2.
	delete *panel;
	BMessenger self(this);
	*panel = new BFilePanel(B_OPEN_PANEL, &self, NULL, folders ? B_DIRECTORY_NODE : B_FILE_NODE,
	                        !folders, NULL, NULL, false, true);
	if ((*panel)->Window() != NULL)
		(*panel)->Window()->SetTitle(title);
	(*panel)->Show();
}

void VornApplication::MessageReceived(BMessage* message)
{
	switch (message->what) {
		case CLOSE_DOC_MSG: {
			Buff* doc = NULL;
			message->FindPointer("Buff", (void**)&doc);
			// A missing pointer stays NULL and is turned away by Discard.
			Discard(doc);
			MakePerfect();
			break;
		}
		case KEEP_FIRST_DOC_MSG: {
			VornWindow* window = FirstWindow();
			if (window != NULL && window->Lock()) {
				KeepFirst();
				window->Unlock();
			}
			break;
		}
		case OPEN_PROJECT_MSG:
			ShowPanel(&projectPanel, true, "Vorn: Select the project folder to open");
			break;
		case ADD_FILES_MSG:
			ShowPanel(&addFilesPanel, false, "Vorn: Select files to add to your project");
			break;
		case PREV_DOC_MSG:
			ShowShifted(message, -1);
			break;
		case NEXT_DOC_MSG:
			ShowShifted(message, 1);
			break;
		case SAVE_ALL_MSG:
			MySave(SAVE_ALL_MSG);
			break;
		case SNIPPET_MANAGER_MSG:
		case HINT_LOOKUP_MSG:
			// Passed on unchanged, as the first window does the work.
			if (FirstWindow() != NULL)
				FirstWindow()->PostMessage(message);
			break;
		case SNIPPET_EDITED_MSG:
			// No snippet manager window is open to take it.
			break;
		case SHOW_DOC_MSG: {
			Buff* doc = NULL;
			VornWindow* window = NULL;
			message->FindPointer("Buff", (void**)&doc);
			message->FindPointer("JWin", (void**)&window);
			// The recoverer sends this too and may have had no window to name; the request is then
			// dropped.
			if (window != NULL && HasBuff(doc) && windows->IndexOf(window) >= 0) {
				ShowIn(window, doc);
				MakePerfect();
			}
			break;
		}
		case DOC_MODIFIED_MSG:
			DocModified(message);
			break;
		case MARK_UNSAVED_MSG:
			MarkUnsaved();
			break;
		case FONT_MENU_MSG:
			NewFontReq(message);
			break;
		// Refs dropped on a window take the same way as refs sent to the application.
		case B_SIMPLE_DATA:
			if (message->HasRef("refs")) {
				VornWindow* window = NULL;
				message->FindPointer("JWin", (void**)&window);
				RefsReceived2(message, window);
			}
			break;
		case RAW_DATA_MSG:
			break;
		case SHOW_FILE_MSG:
			ShowFile(message);
			break;
		case KEY_COMMAND_MSG:
			RelayKey(message);
			break;
		default:
			printf("unknown Vorn message:\n");
			message->PrintToStream();
			BApplication::MessageReceived(message);
			break;
	}
}

// #pragma mark - quitting

Buff* VornApplication::FirstUnsaved()
{
	// Untitled documents share an unset entry and are never alone, so the
	// alone flag cannot tell; every modified document but a shell counts.
	for (long i = 0; i < CountItems(); i++) {
		Buff* doc = BuffAt(i);
		doc->Lock();
		bool unsaved = !doc->shell && doc->modified != 0;
		doc->Unlock();
		if (unsaved)
			return doc;
	}
	return NULL;
}

bool VornApplication::QuitRequested()
{
	// Asked before anything is closed, because a tool window can still call the whole quit off.
	if (!QuitToolWindows())
		return false;
	MakePerfect();
	Buff* unsaved = FirstUnsaved();
	if (unsaved != NULL) {
		BAlert* alert = new BAlert("Quitting Alert", "Do you want to save changes before quitting?",
		                           "Don't Save", "Cancel", NULL, B_WIDTH_AS_USUAL, B_INFO_ALERT);
		// The unsaved document is brought up before the question is asked, so the user can see
		// what would be lost. With no window left, one is opened for it.
		if (FirstWindow() != NULL) {
			ShowIn(FirstWindow(), unsaved);
			MakePerfect();
		} else {
			OpenWin(defaultFrame, unsaved);
		}
		// Button 0 is "Don't Save"; any other result keeps the program running.
		if (alert->Go() != 0)
			return false;
	}
	// Windows first: their render threads read the documents.
	for (long i = 0; i < CountWins(); i++) {
		// Quit expects a locked window and destroys it, so no unlock follows. Called from this
		// thread, it waits for the window's thread to end, and only then are the documents closed.
		VornWindow* window = WinAt(i);
		if (window->Lock())
			window->Quit();
	}
	windows->Reset();
	for (long i = 0; i < CountItems(); i++) {
		Buff* doc = BuffAt(i);
		if (doc->Lock())
			doc->Quit();
	}
	// The documents are destroyed by now, so the list must not lead to them any more.
	documents->Reset();
	// A clean end: no recovery copy is needed.
	fRecoverer->Finish();
	return true;
}

// The tool windows that keep something when they close are asked first: a
// snippet manager with unsaved snippets asks its own question, and one that
// is told to stay keeps the program running. Search windows keep their
// options.
bool VornApplication::QuitToolWindows()
{
	// Collected first, because closing a window while counting would shift the numbers WindowAt
	// uses.
	std::vector<BWindow*> tools;
	for (int32 i = 0; BWindow* window = WindowAt(i); i++) {
		if (dynamic_cast<snippetwindow*>(window) != NULL ||
		    dynamic_cast<grepwindow*>(window) != NULL)
			tools.push_back(window);
	}
	for (BWindow* window : tools) {
		if (!window->Lock())
			continue;
		// Called directly under the window's lock, so that its answer is known before going on. If
		// one refuses, tool windows closed earlier in the loop stay closed.
		if (!window->QuitRequested()) {
			window->Unlock();
			return false;
		}
		window->Quit();
	}
	return true;
}

// Each request makes a new window. No pointer is kept, since a BWindow deletes itself when it
// quits.
void VornApplication::AboutRequested()
{
	(new aboutwindow())->Show();
}
