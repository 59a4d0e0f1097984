/*
 * Holds a document's text in a tree and carries out cursor moves, edits, undo and window notices
 * on it. Carets and marks are numbered slots whose cursors are attached to the tree, so positions
 * are asked for again after an edit. An insertion records its undo entry and goes into the tree in
 * chunks; a removal saves the old bytes first. Undo replays those entries backwards through the
 * same two paths. Capture has to run before an edit and TX after it, so that TX can tell whether a
 * window's line count changed.
 */
#include "core/Buff.h"

#include "core/CList.h"
#include "core/DocAlerts.h"
#include "core/UTFWidth.h"
#include "core/UndoOp.h"
#include "core/ntree.h"

#include <Application.h>
#include <Message.h>

#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <string>

namespace {

const long kScratchSize = 0x80000;
const long kMaxChunk = 64;
const long kColumnBytes = 2040;
// How far back a step of one column far into a long line is measured from.
const long kNearBytes = 64;

std::atomic<int32> sDocuments(1);

std::string NextDocumentName()
{
	char name[32];
	snprintf(name, sizeof(name), "Document %d", int(sDocuments.fetch_add(1)));
	return name;
}

// Slots whose moves do not count as changes: the shell output mark, the
// carets and the tracking pairs.
inline bool QuietSlot(long slot)
{
	return slot == SHELL_OUTPUT_MARK || (slot >= DEFAULT_CURSOR && slot <= 156 && slot % 4 == 0) ||
	       (slot >= FIRST_TRACKING_SLOT && slot <= 255);
}

} // namespace

Buff::Buff()
    : BLooper(NextDocumentName().c_str(), B_NORMAL_PRIORITY, 100), modified(0), shell(0), alone(1),
      root(NULL), scratch(NULL), panel(NULL), command(NULL), scratchSize(0), changes(0),
      pipeRead(0), pipeWrite(0), reader(0), child(0), undo(new CList(100)), undoIndex(0),
      markersOn(1), recording(1), undoFloor(0), windows(new CList(16)), curSlot(DEFAULT_CURSOR),
      curStats(NULL), fClosing(false), fLastReader(0), fSavedSinceLoad(false), fDisk()
{
	tagged[0] = '\0';
	name[0] = '\0';
	memset(cursors, 0, sizeof(cursors));
	root = new ntree(NULL);
	root->left = new ndata(root, 1);
	root->Resize();
	// The slots must be zeroed and the tree built by now, since MoveTo tests the slot and attaches
	// the cursor to root.
	MoveTo(DEFAULT_CURSOR, 1);
}

Buff::~Buff()
{
	fClosing = true;
	// A negative pid signals the child's whole process group. Without the test a child of 0 would
	// signal this program's own group.
	if (child > 0)
		kill(-child, SIGKILL);
	// The reader has to end before the pipes and the tree it may be using go away.
	if (fLastReader > 0) {
		status_t result;
		wait_for_thread(fLastReader, &result);
	}
	if (pipeRead > 0)
		close(pipeRead);
	if (pipeWrite > 0)
		close(pipeWrite);
	DocAlerts::DeletePanel(panel);
	FreeBuff();
	delete[] command;
	for (int i = 0; i < undo->CountItems(); i++)
		delete static_cast<UndoOp*>(undo->ItemV(i));
	delete undo;
	for (int i = 0; i < windows->CountItems(); i++)
		delete StatsAt(i);
	delete windows;
	for (nplace*& cursor : cursors) {
		if (cursor != NULL) {
			cursor->Detach();
			delete cursor;
			cursor = NULL;
		}
	}
	FreeNodes(root);
	for (char* buffer : fLoadBuffers)
		free(buffer);
}

// Negative values are ignored, so Pos of an unset slot can be passed straight in. Callers may
// start from an inverted range: with from 100 and to 0, the value 40 gives [40, 40], and 25 then
// gives [25, 40].
void Buff::Widen(long& from, long& to, long v)
{
	if (v < 0)
		return;
	if (v < from)
		from = v;
	if (v > to)
		to = v;
}

bool Buff::EndsWord(char c)
{
	return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '.' || c == '>' || c == '(' ||
	       c == ')';
}

// #pragma mark - scratch buffer and reading

void Buff::CheckBuff(long size)
{
	if (size < kScratchSize)
		size = kScratchSize;
	if (scratch != NULL && scratchSize >= size)
		return;
	FreeBuff();
	scratch = static_cast<char*>(malloc(size));
	scratchSize = scratch != NULL ? size : 0;
}

void Buff::FreeBuff()
{
	free(scratch);
	scratch = NULL;
	scratchSize = 0;
}

long Buff::Size()
{
	return root->length;
}

long Buff::Fetch(char* buf, long n, long pos)
{
	return root->Fetch(buf, n, pos);
}

long Buff::Count(long kind, long from, long to)
{
	return root->Count(kind, from, to);
}

// #pragma mark - cursors

nplace* Buff::Cursor(long slot)
{
	if (slot < 0 || slot >= CURSOR_SLOTS)
		return NULL;
	return cursors[slot];
}

// The highest position is the closing newline, where a caret stands after the last character. With
// a Size() of 10, 12 becomes 9 and 0 becomes 1.
long Buff::Clamp(long pos)
{
	if (pos > Size() - 1)
		pos = Size() - 1;
	return pos < 1 ? 1 : pos;
}

long Buff::Pos(long slot)
{
	if (slot < 0 || slot >= CURSOR_SLOTS) {
		printf("strange, asking for cursor %ld\n", slot);
		return -1;
	}
	return cursors[slot] != NULL ? cursors[slot]->CalcPlace() : -1;
}

// A pos of -1 deletes the cursor; other values are clamped, so 0 lands on 1. Slots that are not
// quiet count as a change even when the position stays the same.
void Buff::MoveTo(long slot, long pos)
{
	if (slot < 0 || slot >= CURSOR_SLOTS)
		return;
	if (!QuietSlot(slot))
		changes++;
	if (pos == -1) {
		if (cursors[slot] != NULL) {
			cursors[slot]->Detach();
			delete cursors[slot];
			cursors[slot] = NULL;
		}
		return;
	}
	if (cursors[slot] == NULL)
		cursors[slot] = new nplace(slot);
	root->Attach(cursors[slot], Clamp(pos));
}

void Buff::MoveFlat(long slot, long delta)
{
	nplace* cursor = Cursor(slot);
	if (cursor == NULL) {
		printf("strange, no cursor\n");
		return;
	}
	root->Attach(cursor, Clamp(cursor->CalcPlace() + delta));
}

// Vertical steps keep the column, and columns of -65536 and 65536 stand for the line's start and
// end. The variable line is the position of the newline before the line, so the text starts at
// line + 1.
void Buff::MoveBy(long slot, long columns, long lines)
{
	nplace* cursor = Cursor(slot);
	if (cursor == NULL) {
		printf("strange, no cursor\n");
		return;
	}
	long p = Clamp(cursor->CalcPlace());
	nplace* marker = root->FindPrev(LINE_MARKER, p - 1);
	long line = marker != NULL ? marker->found : 0;
	// Widths add up, so a step of one column far into a long line is measured
	// from a character start close by instead of the line start.
	if (lines == 0 && (columns == 1 || columns == -1) && p - (line + 1) > kColumnBytes / 2)
		line = CharacterStart(p - kNearBytes) - 1;

	char bytes[kColumnBytes + 2];
	long before = p - (line + 1);
	if (before > kColumnBytes)
		before = kColumnBytes;
	before = Fetch(bytes, before, line + 1);
	long column = 1 + UTFWidth(bytes, before);

	for (long i = 0; i < labs(lines); i++) {
		marker = lines < 0 ? root->FindPrev(LINE_MARKER, line - 1)
		                   : root->FindNext(LINE_MARKER, line + 1, 1);
		if (marker == NULL)
			break;
		line = marker->found;
	}
	marker = root->FindNext(LINE_MARKER, line + 1, 1);
	long end = marker != NULL ? marker->found : line;
	// The buffer cannot hold such a line to measure it, so the caret goes straight to the closing
	// newline.
	if (columns == 65536 && end - line > kColumnBytes) {
		root->Attach(cursor, Clamp(end));
		return;
	}

	long n = end - line;
	if (n > kColumnBytes)
		n = kColumnBytes;
	n = n > 0 ? Fetch(bytes, n, line) : 0;
	// A space replaces the newline at line and two more follow the text. The line abc is read with
	// n 4 as a space and abc, width becomes 5, and the end of the line is column 4.
	bytes[0] = ' ';
	bytes[n] = bytes[n + 1] = ' ';
	long width = UTFWidth(bytes, n + 1);

	long target;
	if (columns == -65536)
		target = column == 1 ? 1 + CountWhite(bytes + 1, n > 0 ? n - 1 : 0) : 1;
	else if (columns == 65536)
		target = width - 1;
	else if (columns == 0) {
		// A shorter line caps the column: coming from column 30, a line of 10 characters gives 11.
		// Beyond the last newline width - 1 is 0, hence the lower bound.
		target = column > width - 1 ? width - 1 : column;
		if (target < 1)
			target = 1;
	} else
		target = column + columns;

	long remaining = target + 1;
	long walked = WidthUTF(bytes, remaining, n + 1);
	long pos = line - 1 + walked;
	if (columns == 1 && (remaining == -1 || remaining == -2))
		pos++;
	root->Attach(cursor, Clamp(pos));
}

// The start of the character that holds pos: continuation bytes are passed.
long Buff::CharacterStart(long pos)
{
	for (int i = 0; i < 3 && pos > 1; i++) {
		char c;
		if (Fetch(&c, 1, pos) != 1 || (uint8(c) & 0xC0) != 0x80)
			break;
		pos--;
	}
	return pos;
}

// #pragma mark - editing

long Buff::AddChar(long slot, const char* text, long n, long mode)
{
	if (n <= 0)
		return 0;
	long p = Pos(slot);
	p = p < 0 ? 1 : Clamp(p);
	MoveTo(slot, p);
	// Recorded before the insertion as the removal that would undo it: 3 bytes at 10 become REMOVE
	// from 10 to 13.
	PushDelete(p, p + n);
	long inserted = AddCharReal(slot, text, n);
	if (mode >= 1 && mode <= 3) {
		MoveFlat(slot, -inserted);
		if (mode == 1)
			MoveBy(slot, 0, 1);
		else if (mode == 2)
			MoveBy(slot, 0, -1);
		else
			MoveBy(slot, -1, 0);
	}
	return inserted;
}

long Buff::AddCharReal(long slot, const char* text, long n)
{
	if (n < 1 || text == NULL)
		return 0;
	long first = Pos(slot);
	long inserted = 0;
	while (n - inserted > 0) {
		long chunk = n - inserted > kMaxChunk ? kMaxChunk : n - inserted;
		long done = InsertChunk(slot, text + inserted, chunk);
		if (done == 0)
			break;
		inserted += done;
	}
	// Longer insertions ask for no hint. The word looked up ends with the first byte inserted: c
	// typed after ab gives abc.
	if (inserted > 0 && inserted <= 5)
		PostHint(first < 1 ? 1 : first);
	return inserted;
}

// Adds no undo record; AddChar does that before it gets here.
long Buff::InsertChunk(long slot, const char* text, long n)
{
	long p = Pos(slot);
	if (p < 0) {
		MoveTo(slot, 1);
		p = 1;
	}
	changes++;
	long inserted = root->Insert(text, n, p);
	Balance(&root, 0);
	Change(1);
	return inserted;
}

// Asks the application for hints on the word that ends at pos.
void Buff::PostHint(long pos)
{
	char word[8];
	long length = 0;
	for (long p = pos; p >= 0 && length < 6; p--) {
		char c;
		if (Fetch(&c, 1, p) != 1 || EndsWord(c))
			break;
		memmove(word + 1, word, length);
		word[0] = c;
		length++;
	}
	// Up to six characters are gathered so that a longer word can be told from one of exactly five
	// and turned down.
	if (length < 2 || length > 5)
		return;
	word[length] = '\0';
	BMessage message(HINT_LOOKUP_MSG);
	message.AddString("word", word);
	PostToApp(&message);
}

void Buff::PostToApp(BMessage* message)
{
	if (be_app != NULL)
		be_app->PostMessage(message);
}

// Returns the bytes removed, 0 for an empty or reversed range. Clamping keeps both sentinel
// newlines. The modified state is left to the caller.
long Buff::Remove(long from, long to)
{
	if (from >= to)
		return 0;
	from = Clamp(from);
	long end = Clamp(to);
	if (from >= end)
		return 0;
	changes++;
	if (recording) {
		long n = end - from;
		char* text = new char[n];
		long fetched = Fetch(text, n, from);
		if (fetched != n)
			printf("ARGH! %ld,%ld\n", fetched, n);
		Push(new UndoOp(UndoOp::INSERT, from, n, text));
	}
	long before = Size();
	root->Remove(from, end);
	if (Size() != before - (end - from))
		printf("weird remove %ld,%ld  %ld,%ld\n", from, end, before, Size());
	Balance(&root, 0);
	return before - Size();
}

void Buff::MyDelChar(long slot, long direction, long mode)
{
	long b = Pos(slot), c = b;
	if (b < 0) {
		printf("strange, no cursor\n");
		return;
	}
	// The caret's own step finds the other end of the range, so a character of several bytes goes
	// as a whole. At the edge of the text b equals c and nothing is removed.
	if (direction == 1) {
		MoveBy(slot, 1, 0);
		c = Pos(slot);
	} else {
		MoveBy(slot, -1, 0);
		b = Pos(slot);
	}
	b = Clamp(b);
	c = Clamp(c);
	printf("deleting from %ld to %ld\n", b, c);
	if (Remove(b, c) == 0)
		return;
	changes++;
	if (mode == 1)
		MoveBy(slot, 0, 1);
	else if (mode == 2)
		MoveBy(slot, 0, -1);
	Change(1);
}

// #pragma mark - undo

void Buff::Push(UndoOp* op)
{
	undo->Add(op, undo->CountItems());
	undoIndex = undo->CountItems();
}

// Neighbouring markers merge and the larger weight stays: 1 followed by 10 leaves a single marker
// of 10.
void Buff::PushMarker(long weight)
{
	if (!recording || !markersOn)
		return;
	UndoOp* last = static_cast<UndoOp*>(undo->ItemV(undo->CountItems() - 1));
	if (last != NULL && last->type == UndoOp::MARKER) {
		if (weight > last->position)
			last->position = weight;
		return;
	}
	Push(new UndoOp(UndoOp::MARKER, weight, 0));
}

void Buff::PushDelete(long from, long to)
{
	if (recording)
		Push(new UndoOp(UndoOp::REMOVE, from, to));
}

void Buff::Undo(BLooper* window, long slot, long& from, long& to, long direction)
{
	if (undo->CountItems() == 0) {
		DocAlerts::Beep();
		return;
	}
	// Read before PushMarker, because Push moves undoIndex to the end.
	long b = undoIndex;
	PushMarker(20);
	// The replayed edits push records of their own; without markers between them they form one
	// group, which a later edit makes undoable in turn.
	markersOn = 0;
	// Markers in a row are one: a group that holds no records (a command
	// that changed nothing) is passed over.
	while (b > 0 && static_cast<UndoOp*>(undo->ItemV(b - 1))->type == UndoOp::MARKER)
		b--;
	bool undone = false;
	for (;;) {
		b--;
		if (b < 0) {
			DocAlerts::Beep();
			b = 0;
			break;
		}
		UndoOp* op = static_cast<UndoOp*>(undo->ItemV(b));
		// The walk stops at a marker; one lighter than undoFloor is passed, joining its group with
		// the one before.
		if (op->type == UndoOp::MARKER && op->position >= undoFloor)
			break;
		undone = true;
		// The extent is an end position in a REMOVE record but a length in an INSERT record.
		if (op->type == UndoOp::REMOVE) {
			Remove(op->position, op->extent);
			MoveTo(slot, op->position);
			Widen(from, to, op->position);
			Widen(from, to, op->extent);
		} else if (op->type == UndoOp::INSERT) {
			MoveTo(slot, op->position);
			AddChar(slot, op->text, op->extent, 0);
			Widen(from, to, op->position);
			Widen(from, to, op->position + op->extent);
		}
	}
	markersOn = 1;
	undoIndex = b;
	// Back at the start of the history the text is the file's again, unless
	// it was saved since; removals do not mark the document themselves.
	if (b == 0 && !fSavedSinceLoad)
		Change(0);
	else if (undone)
		Change(1);
}

// #pragma mark - modified state

void Buff::Change(long isModified)
{
	changes++;
	bool was = modified != 0;
	// Holds the time of the latest change, or 0 when unmodified; the application is told just when
	// the state flips.
	modified = isModified ? system_time() : 0;
	if (was != (modified != 0)) {
		BMessage message(DOC_MODIFIED_MSG);
		message.AddPointer("Buff", this);
		PostToApp(&message);
	}
}

// #pragma mark - windows

WinStats* Buff::StatsAt(long i)
{
	return static_cast<WinStats*>(windows->ItemV(i));
}

long Buff::Register(WinStats* stats)
{
	Lock();
	DeRegister(stats);
	long pair = FIRST_TRACKING_SLOT;
	// The list is not sorted by pair, so the search starts over after a collision. With the first
	// two pairs taken the result is FIRST_TRACKING_SLOT + 4.
	for (int i = 0; i < windows->CountItems(); i++) {
		if (StatsAt(i)->trackingPair == pair) {
			pair += 2;
			i = -1;
		}
	}
	WinStats* copy = new WinStats(*stats);
	copy->trackingPair = pair;
	// Placed first, so that messages naming no window use the newest registration.
	windows->Add(copy, 0);
	if (Pos(copy->cursorSlot) < 0)
		MoveTo(copy->cursorSlot, 1);
	Unlock();
	return pair;
}

void Buff::DeRegister(WinStats* stats)
{
	Lock();
	for (int i = windows->CountItems() - 1; i >= 0; i--) {
		WinStats* record = StatsAt(i);
		if (record->window == stats->window) {
			if (curStats == record)
				curStats = NULL;
			windows->RemIndex(i);
			delete record;
		}
	}
	Unlock();
}

BLooper* Buff::WinAt(long i)
{
	WinStats* stats = StatsAt(i);
	return stats != NULL ? stats->window : NULL;
}

void Buff::Capture()
{
	for (int i = 0; i < windows->CountItems(); i++) {
		WinStats* stats = StatsAt(i);
		stats->cachedLines =
		    Count(LINE_MARKER, Pos(stats->trackingPair), Pos(stats->trackingPair + 1));
	}
}

void Buff::TX(long code, long from, long to)
{
	if (to == -1)
		to = Size();
	for (int i = 0; i < windows->CountItems(); i++) {
		WinStats* stats = StatsAt(i);
		long notice = code;
		if (code == TEXT_CHANGED_NOTICE || code == LINES_CHANGED_NOTICE) {
			long lines = Count(LINE_MARKER, Pos(stats->trackingPair), Pos(stats->trackingPair + 1));
			notice = lines != stats->cachedLines ? LINES_CHANGED_NOTICE : TEXT_CHANGED_NOTICE;
		}
		uint8 payload[12];
		int32 values[3] = {int32(from), int32(to), curSlot};
		for (int v = 0; v < 3; v++) {
			// Low byte first whatever the machine's order: 258 is sent as 2, 1, 0, 0.
			for (int b = 0; b < 4; b++)
				payload[v * 4 + b] = uint8(uint32(values[v]) >> (8 * b));
		}
		write_port(stats->port, notice, payload, sizeof(payload));
	}
}

void Buff::DoFoc(BLooper* window)
{
	if (window == NULL)
		return;
	BMessage message(SCROLL_TO_MSG);
	message.AddInt32("Pos", Pos(curSlot));
	window->PostMessage(&message);
}
