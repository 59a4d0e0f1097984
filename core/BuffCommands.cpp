/*
 * Turns the messages a document receives into moves, edits, searches, clipboard transfers and file
 * actions. The sending window's record is looked up and its caret chosen, then the matching case
 * does its work or leaves a step or a text to be carried out after the switch. The cases widen one
 * shared range and set a notice, so that the windows get a single report at the end. An undo
 * marker goes in before an edit, which makes that edit one undo step.
 */
#include "core/Buff.h"

#include "core/CList.h"
#include "core/DocAlerts.h"
#include "core/FoldedSearch.h"
#include "core/ntree.h"

#include <AppDefs.h>
#include <Clipboard.h>
#include <Entry.h>
#include <Message.h>
#include <MessageQueue.h>
#include <TypeConstants.h>
#include <algorithm>

#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

namespace {

const long kFindSelectionLimit = 250;
const long kReplaceLimit = 800;

} // namespace

// Handles the delivered message and then every message already waiting, so
// a burst of keys is one pass. A quit request or any other message of the
// kit's own (codes beginning with '_', such as a quit from another thread)
// ends the pass and is left for the looper.
void Buff::MessageReceived(BMessage* message)
{
	Lock();
	MessageReceived2(message);
	BMessageQueue* queue = MessageQueue();
	for (;;) {
		// The queue stays locked from the look to the removal, so the message found is still the
		// one taken.
		queue->Lock();
		BMessage* next = queue->FindMessage(int32(0));
		// The top byte of a four-character code is its first character, so '_QRQ' gives '_'. Such
		// a message stays queued.
		if (next == NULL || (next->what >> 24) == '_') {
			queue->Unlock();
			break;
		}
		queue->RemoveMessage(next);
		queue->Unlock();
		MessageReceived2(next);
		// Removing a message from the queue passes its ownership on, while the first one is still
		// the looper's to delete.
		delete next;
	}
	Unlock();
}

// The selection [a, b); false when there is none or it is empty.
static bool GetSelection(Buff* buff, long& a, long& b)
{
	long start = buff->Pos(SELECTION_START), end = buff->Pos(SELECTION_END);
	a = start < end ? start : end;
	b = start < end ? end : start;
	// A missing mark is -1 and ends up in a, so one absent mark is enough for false. Both a and b
	// are set in either case.
	return a >= 0 && a != b;
}

void Buff::MessageReceived2(BMessage* message)
{
	// A text still set after the switch is typed at the caret, so cases that use it for something
	// else clear it.
	const char* text = NULL;
	if (message->FindString("Text", &text) != B_OK)
		text = NULL;
	BLooper* window = NULL;
	if (message->FindPointer("JWin", reinterpret_cast<void**>(&window)) != B_OK)
		window = NULL;

	curStats = NULL;
	for (int i = 0; window != NULL && i < windows->CountItems(); i++) {
		if (WinAt(i) == window) {
			curStats = static_cast<WinStats*>(windows->ItemV(i));
			break;
		}
	}
	// A message from no registered window goes to the newest one, at index 0; without windows the
	// default caret serves.
	if (curStats == NULL)
		curStats = static_cast<WinStats*>(windows->ItemV(0));
	curSlot = curStats != NULL ? curStats->cursorSlot : DEFAULT_CURSOR;
	long caret = curSlot;
	long mode = curStats != NULL ? curStats->insertMode : 0;
	long pageLines = curStats != NULL ? curStats->pageLines : 0;
	// An inverted range stands for nothing changed, so the first Widen sets both ends.
	long from = Size(), to = 0;
	long notice = 0;
	long columns = 0, lines = 0;
	bool move = false;
	// Line counts must be taken before the switch edits the text, for TX to compare with.
	Capture();

	switch (message->what) {
		case MOVE_TOP_MSG:
			// MoveBy stops when it runs out of lines, so a count larger than the document is
			// enough.
			lines = -500000;
			break;
		case MOVE_BOTTOM_MSG:
			lines = 500000;
			break;
		case MOVE_UP_MSG:
			lines = -1;
			break;
		case MOVE_DOWN_MSG:
			lines = 1;
			break;
		case MOVE_LEFT_MSG:
			columns = -1;
			move = true;
			break;
		case MOVE_RIGHT_MSG:
			columns = 1;
			move = true;
			break;
		case PAGE_UP_MSG:
			lines = -pageLines;
			break;
		case PAGE_DOWN_MSG:
			lines = pageLines;
			break;
		case LINE_START_MSG:
			columns = -65536;
			move = true;
			break;
		case LINE_END_MSG:
			columns = 65536;
			move = true;
			break;

		case SET_PLACE_MSG: {
			// Bit 1 sets the selection's start, 2 its end and 4 the caret; without a Code the
			// default of 7 sets the three.
			int32 place = 0, code = 7;
			message->FindInt32("Place", &place);
			message->FindInt32("Code", &code);
			notice = CURSOR_MOVED_NOTICE;
			for (long slot : {long(SELECTION_START), long(SELECTION_END)}) {
				if ((code & (slot == SELECTION_START ? 1 : 2)) == 0)
					continue;
				// Both the old and the new position go into the range, so the former highlight is
				// covered too.
				Widen(from, to, Pos(slot));
				MoveTo(slot, place);
				Widen(from, to, Pos(slot));
				notice = TEXT_CHANGED_NOTICE;
			}
			if (code & 4)
				MoveTo(caret, place);
			break;
		}

		case BACKSPACE_MSG:
		case DELETE_FORWARD_MSG: {
			bool forward = message->what == DELETE_FORWARD_MSG;
			PushMarker(1);
			Widen(from, to, Pos(caret));
			MyDelChar(caret, forward ? 1 : -1, mode);
			Widen(from, to, Pos(caret) + (forward ? 1 : 0));
			notice = TEXT_CHANGED_NOTICE;
			break;
		}

		case FIND_BACKWARD_MSG:
		case FIND_FORWARD_MSG:
			if (text != NULL &&
			    Search(text, message->what == FIND_FORWARD_MSG ? 1 : -1, from, to)) {
				notice = TEXT_CHANGED_NOTICE;
				DoFoc(window);
			}
			// Otherwise the search text would be typed into the document.
			text = NULL;
			break;

		case FIND_SELECTION_MSG: {
			long a, b;
			if (!GetSelection(this, a, b)) {
				DocAlerts::Beep();
				break;
			}
			long n = b - a < kFindSelectionLimit ? b - a : kFindSelectionLimit;
			std::string selected(n, '\0');
			n = Fetch(&selected[0], n, a);
			if (n <= 0) {
				DocAlerts::Beep();
				break;
			}
			selected.resize(n);
			if (window != NULL) {
				BMessage reply(SET_SEARCH_TEXT_MSG);
				reply.AddString("Text", selected.c_str());
				window->PostMessage(&reply);
			}
			break;
		}

		case REPLACE_SELECTION_MSG:
			if (text != NULL) {
				ReplaceSelection(text, from, to, notice);
				if (notice != 0)
					DoFoc(window);
			}
			text = NULL;
			break;

		case TYPE_TEXT_MSG:
			break;

		case MARK_START_MSG:
		case MARK_END_MSG: {
			long slot = message->what == MARK_START_MSG ? SELECTION_START : SELECTION_END;
			Widen(from, to, Pos(slot));
			MoveTo(slot, Pos(caret));
			Widen(from, to, Pos(slot));
			notice = TEXT_CHANGED_NOTICE;
			break;
		}

		case DESELECT_ALL_MSG:
			Widen(from, to, Pos(SELECTION_START));
			Widen(from, to, Pos(SELECTION_END));
			MoveTo(SELECTION_START, -1);
			MoveTo(SELECTION_END, -1);
			notice = TEXT_CHANGED_NOTICE;
			break;

		case INDENT_MSG:
		case UNDENT_MSG:
		case QUOTE_MSG:
		case UNQUOTE_MSG:
			PushMarker(10);
			IndentiQuote(caret, message->what, from, to);
			notice = TEXT_CHANGED_NOTICE;
			break;

		case UNDO_MSG:
			Undo(window, caret, from, to, -1);
			notice = TEXT_CHANGED_NOTICE;
			break;

		case REMOVE_SELECTION_MSG:
			if (Pos(SELECTION_START) >= 0 && Pos(SELECTION_END) >= 0) {
				long a, b;
				GetSelection(this, a, b);
				PushMarker(10);
				Widen(from, to, a);
				Widen(from, to, b);
				Remove(a, b);
				Change(1);
				MoveTo(SELECTION_START, -1);
				MoveTo(SELECTION_END, -1);
			}
			notice = TEXT_CHANGED_NOTICE;
			break;

		case CUT_LINE_MSG:
		case COPY_LINE_MSG: {
			nplace* before = root->FindPrev(LINE_MARKER, Pos(caret) - 1);
			if (before == NULL)
				break;
			long start = before->found + 1;
			nplace* after = root->FindNext(LINE_MARKER, start, 1);
			if (after == NULL)
				break;
			// The line's own newline is included: with newlines at 10 and 25 the range is [11,
			// 26). On the last line that newline is the sentinel, which CopyQuote clamps away.
			long end = after->found + 1;
			if (message->what == CUT_LINE_MSG) {
				Widen(from, to, start);
				Widen(from, to, end);
				notice = TEXT_CHANGED_NOTICE;
			}
			CopyQuote(start, end, message->what);
			break;
		}

		case INTERRUPT_MSG:
		case TERMINATE_MSG:
			CtrlChar(message->what);
			break;

		case MOVE_TO_LINE_MSG: {
			int32 line = 0;
			message->FindInt32("Pos", &line);
			nplace* marker = line >= 1 ? root->FindNext(LINE_MARKER, -1, line) : NULL;
			if (marker != NULL) {
				long start = marker->found + 1;
				// "Column" counts as compilers count, from 1: a tab reaches the
				// next multiple of 8, a UTF-8 character is one column. The caret
				// goes no further than the line's end.
				int32 column = 0;
				if (message->FindInt32("Column", &column) == B_OK && column > 1) {
					nplace* end = root->FindNext(LINE_MARKER, -1, line + 1);
					long stop = end != NULL ? end->found : Size() - 1;
					std::string text(std::max(stop - start, 0L), '\0');
					text.resize(Fetch(&text[0], (long)text.size(), start));
					long at = 0;
					for (int32 shown = 1; at < (long)text.size() && shown < column; at++) {
						if (text[at] == '\t')
							shown = (shown - 1) / 8 * 8 + 9;
						else if (((unsigned char)text[at] & 0xC0) != 0x80)
							shown++;
						// The rest of a UTF-8 character stays with its first byte.
						while (at + 1 < (long)text.size() &&
						       ((unsigned char)text[at + 1] & 0xC0) == 0x80)
							at++;
					}
					start += at;
				}
				MoveTo(caret, start);
				DoFoc(window);
			} else
				DocAlerts::Beep();
			notice = CURSOR_MOVED_NOTICE;
			break;
		}

		case MOVE_TO_POS_MSG: {
			int32 pos = 0;
			message->FindInt32("Pos", &pos);
			if (pos != 0) {
				// Clamped: a position of -1 must not take the caret away.
				MoveTo(caret, Clamp(pos));
				DoFoc(window);
			}
			notice = CURSOR_MOVED_NOTICE;
			break;
		}

		case REVERT_MSG: {
			PushMarker(20);
			printf("Reverting\xE2\x80\xA6");
			long place = Pos(caret);
			long before = Size();
			// Each window's visible range stays on its line numbers, so that
			// the view does not take the new text for lines added above it.
			// With "KeepLine" (another program changed the file) the carets
			// stay on their lines too.
			bool keepLines = message->GetBool("KeepLine", false);
			std::vector<std::pair<long, long>> lines;
			for (long i = 0; i < windows->CountItems(); i++) {
				WinStats* stats = StatsAt(i);
				std::vector<long> slots = {stats->trackingPair, stats->trackingPair + 1};
				if (keepLines)
					slots.push_back(stats->cursorSlot);
				// The newlines up to a position give its line number, which can be found again in
				// the new text where a byte position could not.
				for (long slot : slots)
					lines.push_back({slot, Count(LINE_MARKER, -1, Pos(slot))});
			}
			Remove(1, Size() - 1);
			// Not read again: the emptied text is one undo away and counts
			// as a change.
			if (!GetFromEnt(&entry))
				Change(1);
			from = 0;
			to = before;
			// Keeps the byte position, clamped to the new text; with KeepLine the loop below then
			// moves registered carets to their lines.
			MoveTo(caret, place);
			long lastLine = Count(LINE_MARKER, -1, Size() - 1);
			for (const auto& [slot, number] : lines) {
				long kept = std::min(number, lastLine);
				nplace* line = kept >= 1 ? root->FindNext(LINE_MARKER, -1, kept) : NULL;
				MoveTo(slot, line != NULL ? line->found + 1 : 1);
			}
			printf("Reverted");
			notice = TEXT_CHANGED_NOTICE;
			break;
		}

		case NEWLINE_MSG:
			text = "\n";
			// The text is passed by reference, so what RunShellLine leaves in it is what the code
			// after the switch inserts.
			if (shell)
				RunShellLine(from, to, text);
			break;

		case INSERT_SNIPPET_MSG: {
			const char* snip;
			if (message->FindString("snip", &snip) != B_OK)
				break;
			PushMarker(10);
			long p = Pos(caret);
			Widen(from, to, p);
			long n = AddChar(caret, snip, strlen(snip), mode);
			Widen(from, to, p + n);
			notice = TEXT_CHANGED_NOTICE;
			break;
		}

		case HINT_CHOSEN_MSG: {
			const char* hint;
			if (message->FindString("hint", &hint) != B_OK)
				break;
			PushMarker(10);
			long p = Pos(caret);
			long k = 0;
			char c;
			// Counts back over the unfinished word, stopping before the opening sentinel. With abc
			// at 7 to 9 and the caret at 10, k is 3, [7, 10) is removed and the hint goes in at 7.
			while (p - k - 1 >= 1 && Fetch(&c, 1, p - k - 1) == 1 && !EndsWord(c))
				k++;
			Remove(p - k, p);
			long start = Pos(caret);
			long n = AddChar(caret, hint, strlen(hint), mode);
			Widen(from, to, start);
			Widen(from, to, p);
			Widen(from, to, start + n);
			notice = TEXT_CHANGED_NOTICE;
			break;
		}

		case SAVE_MSG:
			if (BEntry(&entry).InitCheck() == B_OK) {
				printf("Saving..");
				PutToEnt();
				printf("Saved");
				break;
			}
			printf("Couldn't Open File");
			// fall through
		case SAVE_AS_MSG:
			if (panel == NULL) {
				entry_ref folder;
				BEntry file(&entry), parent;
				bool inFolder = file.InitCheck() == B_OK && file.GetParent(&parent) == B_OK &&
				                parent.GetRef(&folder) == B_OK;
				panel =
				    DocAlerts::ShowSavePanel(this, inFolder ? &folder : NULL, SAVE_AS_TARGET_MSG);
			}
			break;

		case SAVE_AS_TARGET_MSG: {
			entry_ref folder;
			const char* fileName;
			if (message->FindRef("directory", &folder) != B_OK ||
			    message->FindString("name", &fileName) != B_OK)
				break;
			PushMarker(20);
			PutToDir(&folder, fileName);
			break;
		}

		case B_PASTE: {
			PushMarker(10);
			long p = Pos(caret);
			Widen(from, to, p);
			long n = Paste(message);
			// Taken from p and n, since the insert mode may have moved the caret away from the end
			// of the text.
			Widen(from, to, p + n);
			notice = TEXT_CHANGED_NOTICE;
			break;
		}

		case B_CUT:
		case B_COPY: {
			long a, b;
			if (!GetSelection(this, a, b))
				break;
			// A copy changes nothing, so notice stays 0 and no window is told.
			if (message->what == B_CUT) {
				Widen(from, to, a);
				Widen(from, to, b);
				notice = TEXT_CHANGED_NOTICE;
			}
			CopyQuote(a, b, message->what);
			break;
		}

		case B_SELECT_ALL:
			MoveTo(SELECTION_START, 1);
			MoveTo(SELECTION_END, Size() - 1);
			from = 0;
			to = Size();
			notice = TEXT_CHANGED_NOTICE;
			break;

		case B_CANCEL:
			DocAlerts::DeletePanel(panel);
			panel = NULL;
			break;

		default:
			if (window != NULL)
				window->PostMessage(message);
			else {
				printf("unknown Buff message..\n");
				message->PrintToStream();
			}
			text = NULL;
			break;
	}

	// Vertical steps need no flag because lines is not 0; a page of 0 lines does nothing.
	if (lines != 0 || move)
		MoveCursorStep(message, columns, lines, from, to, notice);

	if (text != NULL) {
		PushMarker(1);
		long p = Pos(caret);
		Widen(from, to, p);
		long n = AddChar(caret, text, strlen(text), mode);
		Widen(from, to, p + n);
		notice = TEXT_CHANGED_NOTICE;
	}
	if (notice != 0)
		TX(notice, from, to);
	curStats = NULL;
}

// A Shift of 1 drops the old selection and starts one at the caret, whose end then follows the
// caret's step. Another odd value, such as 3, keeps the existing start and so extends the
// selection. With an even value the marks stay where they are.
void Buff::MoveCursorStep(BMessage* message, long columns, long lines, long& from, long& to,
                          long& notice)
{
	int32 shift = 0;
	message->FindInt32("Shift", &shift);
	long caret = curSlot;
	if (shift == 1) {
		Widen(from, to, Pos(SELECTION_START));
		Widen(from, to, Pos(SELECTION_END));
		MoveTo(SELECTION_START, Pos(caret));
		MoveTo(SELECTION_END, Pos(caret));
		Widen(from, to, Pos(caret));
		notice = TEXT_CHANGED_NOTICE;
	}
	MoveBy(caret, columns, lines);
	if (shift & 1) {
		Widen(from, to, Pos(SELECTION_END));
		MoveTo(SELECTION_END, Pos(caret));
		Widen(from, to, Pos(SELECTION_END));
		notice = TEXT_CHANGED_NOTICE;
	}
	if (notice == 0)
		notice = CURSOR_MOVED_NOTICE;
}

// #pragma mark - search and replace

long Buff::Find(const char* text, long& from, long& to, long direction)
{
	// On entry from and to are the range to search, on success the match; they stay as they were
	// when 0 is returned.
	if (text == NULL || to < from)
		return 0;
	long length = strlen(text);
	if (length == 0)
		return 0;
	// Candidates lie in [from, to), backwards from to - 2, and must end
	// within the text.
	long end = Size() - 1;
	long first = from < 1 ? 1 : from;
	long lastCandidate = (direction == 1 ? to - 1 : to - 2);
	// The match has to fit before the sentinel: with end 20 and length 5 the last start is 15,
	// covering 15 to 19.
	if (lastCandidate > end - length)
		lastCandidate = end - length;
	if (lastCandidate < first)
		return 0;

	std::string pattern(text);
	for (char& c : pattern)
		c = FoldCase(c);
	long found = direction == 1
	                 ? FindFolded(root, pattern.data(), length, first, lastCandidate)
	                 : FindFoldedBack(root, pattern.data(), length, first, lastCandidate);
	if (found < 0)
		return 0;
	from = found;
	to = found + length;
	return length;
}

bool Buff::Search(const char* text, long direction, long& from, long& to)
{
	long p = Pos(curSlot);
	long end = Size() - 1;
	// Starting one past the caret keeps a repeated search from finding the same match again. From
	// 50 the first pass tries 51 onwards, and the second wraps round to 1 to 50.
	long a = p + 1, b = end;
	long found = 0;
	if (direction == 1) {
		found = Find(text, a, b, 1);
		if (found == 0) {
			a = 1;
			b = p + 1;
			found = Find(text, a, b, 1);
		}
	} else {
		a = 1;
		// As the last candidate is b - 2, a caret at 50 starts the backward search at 49 at most.
		b = p + 1;
		found = Find(text, a, b, -1);
		if (found == 0) {
			// Backwards the last candidate is two before the range's end.
			a = p + 1;
			b = end + 1;
			found = Find(text, a, b, -1);
		}
	}
	if (found == 0) {
		DocAlerts::Beep();
		printf("Not Found");
		return false;
	}
	Widen(from, to, Pos(SELECTION_START));
	Widen(from, to, Pos(SELECTION_END));
	MoveTo(SELECTION_START, a);
	MoveTo(SELECTION_END, b);
	// The caret goes to the start of the match, which the next search in either direction steps
	// away from.
	MoveTo(curSlot, a);
	Widen(from, to, a);
	Widen(from, to, b);
	printf("Found");
	return true;
}

void Buff::ReplaceSelection(const char* text, long& from, long& to, long& notice)
{
	long a, b;
	if (!GetSelection(this, a, b)) {
		DocAlerts::Beep();
		printf("No Selection To Replace");
		return;
	}
	PushMarker(10);
	// A selection of 1000 bytes at 100 loses [100, 900), and its last 200 bytes remain.
	long e = b < a + kReplaceLimit ? b : a + kReplaceLimit;
	Widen(from, to, a);
	Widen(from, to, e);
	Remove(a, e);
	// Both marks go to a, also when part of the selection is kept, so that the
	// new text goes in where the replaced text was.
	MoveTo(SELECTION_START, a);
	MoveTo(SELECTION_END, a);
	AddChar(SELECTION_END, text, strlen(text), 0);
	Change(1);
	MoveTo(curSlot, Pos(SELECTION_END));
	Widen(from, to, Pos(curSlot));
	printf("Replaced");
	notice = TEXT_CHANGED_NOTICE;
}

// #pragma mark - indent and quote

void Buff::IndentiQuote(long caret, long action, long& from, long& to)
{
	long a, b;
	// Without a selection, just the caret's line is treated.
	if (!GetSelection(this, a, b))
		a = b = Pos(caret);
	nplace* first = root->FindPrev(LINE_MARKER, b - 1);
	if (first == NULL)
		return;
	long marker = first->found;
	// Indenting changes no line ends: the first line's marker is found again
	// by its number afterwards.
	long firstLine = Count(LINE_MARKER, -1, marker) + 1;
	long last = marker;
	// Lines are treated from the bottom up, so that a byte added or removed does not shift the
	// ones still to come.
	for (;;) {
		last = marker;
		long q = marker + 1;
		char c = 0;
		Fetch(&c, 1, q);
		if (action == INDENT_MSG || action == QUOTE_MSG) {
			const char* mark = action == INDENT_MSG ? "\t" : ">";
			// Goes to the tree directly, so no caret is moved to q for it, and the undo record
			// that AddChar would write is pushed by hand.
			root->Insert(mark, 1, q);
			Balance(&root, 0);
			PushDelete(q, q + 1);
		} else if ((action == UNDENT_MSG && (c == '\t' || c == ' ')) ||
		           (action == UNQUOTE_MSG && c == '>')) {
			if (q < Size() - 1)
				Remove(q, q + 1);
		}
		// A marker before a belongs to the line holding a, the topmost one to treat.
		if (marker < a)
			break;
		nplace* previous = root->FindPrev(LINE_MARKER, marker - 1);
		if (previous == NULL)
			break;
		marker = previous->found;
	}
	Widen(from, to, last);
	first = root->FindNext(LINE_MARKER, -1, firstLine);
	Widen(from, to, first != NULL ? first->found + 1 : marker + 1);
	Change(1);
}

// #pragma mark - clipboard

long Buff::CopyQuote(long a, long b, long code)
{
	if (a > b) {
		long swap = a;
		a = b;
		b = swap;
	}
	if (a == -1)
		return 0;
	long end = Size() - 1;
	a = a < 1 ? 1 : (a > end ? end : a);
	b = b < 1 ? 1 : (b > end ? end : b);
	long n = 0;
	if (b > a) {
		CheckBuff(b - a);
		if (scratch != NULL)
			n = Fetch(scratch, b - a, a);
	}
	// Covers a failed allocation as well as an empty range; returning here means a cut removes
	// nothing when no bytes were read.
	if (n <= 0) {
		FreeBuff();
		DocAlerts::Beep();
		return 0;
	}
	if (be_clipboard != NULL && be_clipboard->Lock()) {
		be_clipboard->Clear();
		be_clipboard->Data()->AddData("text/plain", B_MIME_TYPE, scratch, n);
		be_clipboard->Commit();
		be_clipboard->Unlock();
	}
	// AddData copies the bytes, so the scratch buffer can go.
	FreeBuff();
	if (code == B_CUT || code == CUT_LINE_MSG) {
		PushMarker(10);
		Remove(a, b);
		Change(1);
		if (code == B_CUT) {
			MoveTo(SELECTION_START, -1);
			MoveTo(SELECTION_END, -1);
		}
	}
	return n;
}

long Buff::Paste(BMessage* message)
{
	const void* data = NULL;
	ssize_t size = 0;
	std::string clip;
	// Text carried by the message comes before the clipboard's.
	if (message->FindData("text/plain", B_MIME_TYPE, &data, &size) != B_OK || size <= 0) {
		size = 0;
		if (be_clipboard != NULL && be_clipboard->Lock()) {
			BMessage* contents = be_clipboard->Data();
			// Copied while the lock is held, because data points into the clipboard's message,
			// which may change after Unlock.
			if (contents != NULL &&
			    contents->FindData("text/plain", B_MIME_TYPE, &data, &size) == B_OK && size > 0)
				clip.assign(static_cast<const char*>(data), size);
			be_clipboard->Unlock();
		}
		data = clip.data();
		size = clip.size();
	}
	if (size <= 0) {
		DocAlerts::Beep();
		return 0;
	}
	// Merges with the marker pushed by the B_PASTE case, since nothing was recorded in between.
	PushMarker(10);
	long mode = curStats != NULL ? curStats->insertMode : 0;
	return AddChar(curSlot, static_cast<const char*>(data), size, mode);
}
