#ifndef VORN_CORE_BUFF_H
#define VORN_CORE_BUFF_H

#include "core/BuffCodes.h"
#include "core/WinStats.h"

#include <Entry.h>
#include <Looper.h>
#include <OS.h>

#include <sys/types.h>

#include <atomic>
#include <vector>

struct stat;
class BFile;
class BFilePanel;
class BMessage;
class CList;
class UndoOp;
class nplace;
class ntree;

// One document: a looper owning the storage tree, the cursors, the undo
// history, the registrations of the windows showing it and its file.
// The storage starts and ends with a sentinel newline; the text is
// [1, Size() - 1). Messages name their window with the pointer "JWin", which
// holds the window as a BLooper.
class Buff : public BLooper {
public:
	Buff();
	virtual ~Buff();

	virtual void MessageReceived(BMessage* message);

	// Scratch buffer for transfers.
	void CheckBuff(long size = 0);
	void FreeBuff();

	// Reading.
	long Size();
	long Fetch(char* buf, long n, long pos);
	long Count(long kind, long from, long to);
	long Now() { return changes; }

	// Cursors.
	long Pos(long slot);
	void MoveTo(long slot, long pos);
	void MoveFlat(long slot, long delta);
	void MoveBy(long slot, long columns, long lines);

	// Editing.
	long AddChar(long slot, const char* text, long n, long mode);
	long AddCharReal(long slot, const char* text, long n);
	long Remove(long from, long to);
	void MyDelChar(long slot, long direction, long mode);

	// Undo.
	void Push(UndoOp* op);
	void PushMarker(long weight);
	void PushDelete(long from, long to);
	void Undo(BLooper* window, long slot, long& from, long& to, long direction);

	// Modified state.
	void Change(long modified);
	// How the file on disk compares with what this document last read or
	// wrote: the same, changed by another program, or gone.
	enum DiskChange { DISK_SAME, DISK_CHANGED, DISK_MISSING };
	DiskChange CompareWithDisk();
	// Takes the file as it is now for the one last read: the user keeps the
	// document's text over another program's change.
	void AcceptDisk();

	// Windows.
	long Register(WinStats* stats);
	void DeRegister(WinStats* stats);
	BLooper* WinAt(long i);
	void Capture();
	void TX(long code, long from, long to);
	void DoFoc(BLooper* window);

	// Files.
	bool GetFromEnt(entry_ref* ref);
	bool GetFile(BFile* file);
	void PutToEnt();
	bool PutFile(BFile* file);
	void PutToDir(entry_ref* dir, const char* name);
	void FError(const char* message);

	// Commands.
	void MessageReceived2(BMessage* message);
	long Find(const char* text, long& from, long& to, long direction);
	void IndentiQuote(long caret, long action, long& from, long& to);
	long CopyQuote(long a, long b, long code);
	long Paste(BMessage* message);

	// Shell documents.
	void MyExec(BLooper* window, long slot, const char* command);
	static int32 ReaderFunc(void* document);
	void CtrlChar(long code);

	char tagged[20];
	char name[256];
	bigtime_t modified;
	entry_ref entry;
	int32 shell;
	int32 alone;
	ntree* root;
	char* scratch;
	BFilePanel* panel;
	char* command;
	int32 scratchSize;
	int32 changes;
	int32 pipeRead;
	int32 pipeWrite;
	thread_id reader;
	pid_t child;
	CList* undo;
	int32 undoIndex;
	int32 markersOn;
	int32 recording;
	int32 undoFloor;
	nplace* cursors[CURSOR_SLOTS];
	CList* windows;
	int32 curSlot;
	WinStats* curStats;

private:
	// Widens a dirty range [from, to] to cover v (when v is a position).
	static void Widen(long& from, long& to, long v);
	// Characters that end the word before the caret.
	static bool EndsWord(char c);
	nplace* Cursor(long slot);
	long Clamp(long pos);
	long CharacterStart(long pos);
	long InsertChunk(long slot, const char* text, long n);
	void PostHint(long pos);
	void PostToApp(BMessage* message);
	WinStats* StatsAt(long i);
	bool LockUnlessClosing();
	bool ReadIntoEmpty(BFile* file);
	bool PutInPlace(BFile* target, BFile* backup, const char* backupPath);
	void Remember(const entry_ref& ref, const struct stat& st);
	void MoveCursorStep(BMessage* message, long columns, long lines, long& from, long& to,
	                    long& notice);
	bool Search(const char* text, long direction, long& from, long& to);
	void ReplaceSelection(const char* text, long& from, long& to, long& notice);
	void RunShellLine(long& from, long& to, const char*& text);
	void InsertOutput(long slot, const char* bytes, long n);
	void Note(long pos, const char* line);

	// Set while the document is being destroyed; the reader then leaves it
	// alone.
	std::atomic<bool> fClosing;
	// What the last file was read into; leaves point into it.
	std::vector<char*> fLoadBuffers;
	// The last reader thread started; it may still be returning after it
	// cleared the reader field.
	thread_id fLastReader;
	// Set by a save: the start of the undo history no longer matches the file.
	bool fSavedSinceLoad;
	// The file as this document last read or wrote it, to tell a change by
	// another program.
	struct DiskState {
		bool known;
		entry_ref ref;
		dev_t device;
		ino_t inode;
		off_t size;
		time_t seconds;
		long nanoseconds;
	} fDisk;
};

#endif
