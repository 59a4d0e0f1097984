#ifndef VORN_APP_VORN_APPLICATION_H
#define VORN_APP_VORN_APPLICATION_H

#include <Application.h>
#include <Entry.h>
#include <Rect.h>

class BFilePanel;
class BWindow;
class Buff;
class CList;
class VornWindow;

// The application object: the lists of documents and editor windows, the
// files named on the command line or dropped, the relays between windows and
// the decision to quit.
class FileWatcher;
class Recoverer;

class VornApplication : public BApplication {
public:
	VornApplication();
	virtual ~VornApplication();

	virtual void ReadyToRun();
	virtual void ArgvReceived(int32 argc, char** argv);
	virtual void RefsReceived(BMessage* message);
	virtual void MessageReceived(BMessage* message);
	virtual bool QuitRequested();
	virtual void AboutRequested();
	bool QuitToolWindows();

	Buff* NewBuff();
	Buff* NewShell();
	Buff* GetBuff(entry_ref* ref);
	Buff* GetBuff(const char* path);
	Buff* FirstShell();
	Buff* BuffAt(long i);
	long CountItems();
	Buff* Shift(Buff* doc, long step);
	void Discard(Buff* doc);
	void CheckAlone(Buff* doc);
	void MakePerfect();
	void Sort();
	void MySave(int32 action);
	bool HasBuff(Buff* doc);

	VornWindow* OpenWin(BRect frame, Buff* doc);
	VornWindow* WinAt(long i);
	long CountWins();
	void Transmit(BMessage* request);
	void NewFontReq(BMessage* message);
	void RefsReceived2(BMessage* message, VornWindow* window);

	void CheckPrefs();
	void WatchFiles();

	BWindow* aboutWindow;
	BRect defaultFrame;
	BFilePanel* projectPanel;
	BFilePanel* addFilesPanel;
	CList* windows;
	CList* documents;
	int32 nextUntitled;
	int32 nextShell;

private:
	Buff* Named(Buff* doc, bool shell);
	void ShowIn(VornWindow* window, Buff* doc);
	void ShowShifted(BMessage* message, long step);
	void DocModified(BMessage* message);
	void MarkUnsaved();
	void ShowFile(BMessage* message);
	void KeepFirst();
	void RelayKey(BMessage* message);
	void ShowPanel(BFilePanel** panel, bool folders, const char* title);
	Buff* FirstUnsaved();
	VornWindow* FirstWindow();

	// Folders named on the command line, opened as the project once the
	// window exists.
	entry_ref fArgvFolder;
	// Files of open documents changed or removed by other programs.
	FileWatcher* fWatcher;
	// Recovery copies of documents with unsaved changes.
	Recoverer* fRecoverer;
};

#endif
