// Following the pointer and the keys while menus are open. The tracker runs on
// the thread that opened the menus (the window of a bar, or the caller of a
// pop-up's Go); the menus draw in their own windows meanwhile.
#include "platform/interface/MenuPrivate.h"

#include <Looper.h>
#include <MenuBar.h>
#include <MessageQueue.h>
#include <OS.h>

#include "platform/display/Backend.h"
#include "platform/display/headless/HeadlessBackend.h"
#include "platform/interface/WindowData.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <mutex>

namespace kit {

namespace {

// Held just long enough to replace, test or copy sScript, not while the script runs.
std::mutex sScriptLock;
MenuScript sScript;

// In microseconds, so 10 ms between polls; the three polls NextEvent waits before it believes an
// unreported button change come to about 30 ms.
const bigtime_t kPollInterval = 10000;

// Key releases and unmapped keys count too: EventFromMessage makes no event of them, but
// TakeQueued must still take them out of the window's queue.
bool IsKeyMessage(uint32 what)
{
	return what == B_KEY_DOWN || what == B_KEY_UP || what == B_UNMAPPED_KEY_DOWN ||
	       what == B_UNMAPPED_KEY_UP;
}

// Moves and wheel turns are removed from the queue without becoming events, because NextEvent
// polls the position itself.
bool IsMouseMessage(uint32 what)
{
	return what == B_MOUSE_DOWN || what == B_MOUSE_UP || what == B_MOUSE_MOVED ||
	       what == B_MOUSE_WHEEL_CHANGED;
}

} // namespace

void SetMenuScript(MenuScript script)
{
	std::lock_guard<std::mutex> lock(sScriptLock);
	sScript = std::move(script);
}

bool HasMenuScript()
{
	std::lock_guard<std::mutex> lock(sScriptLock);
	return (bool)sScript;
}

// The result says whether a script is set; ended is written only in that case. The script runs
// from a copy with the lock released, so it may call SetMenuScript itself without a deadlock, and
// a script replaced meanwhile lives until its call returns.
bool RunMenuScript(MenuTracker& tracker, MenuEvent* event, bool* ended)
{
	MenuScript script;
	{
		std::lock_guard<std::mutex> lock(sScriptLock);
		script = sScript;
	}
	if (!script)
		return false;
	*ended = !script(tracker, event);
	return true;
}

// With the labels "File" and "Open" the calls give: button down over File, button down over Open,
// button up over Open, which HandlePointer takes as the choice. A fourth call finds index 3 past
// the size 2 and returns false.
MenuScript ChooseByLabels(std::vector<std::string> labels)
{
	// The counter is shared because RunMenuScript copies the script for each event; a counter held
	// by value would start at 0 in each copy and press the first label forever.
	auto step = std::make_shared<size_t>(0);
	return [labels, step](MenuTracker& tracker, MenuEvent* event) {
		// One move per label with the button held, then the release.
		size_t index = *step;
		// An index equal to the size is still valid: it is the release step. An empty list ends on
		// the first call, which makes Run cancel.
		if (labels.empty() || index > labels.size())
			return false;
		// The release step has no label of its own, so the index is clamped to the last one and
		// the button goes up over the same item.
		const std::string& label = labels[std::min(index, labels.size() - 1)];
		BMenuItem* item = tracker.FindOpenItem(label.c_str());
		BPoint where;
		if (item == nullptr || !tracker.ItemCenter(item, &where))
			return false;
		event->kind = MenuEvent::kPointer;
		event->where = where;
		event->buttons = index < labels.size() ? B_PRIMARY_MOUSE_BUTTON : 0;
		*step = index + 1;
		return true;
	};
}

// #pragma mark - MenuTracker

MenuTracker::MenuTracker(BMenu* root, BWindow* owner)
    : fRoot(root), fOwner(owner), fKeySource(nullptr)
{
}

// Level -1 takes the root too. After a completed Run nothing is left to close, but Run returns
// early when no item of a bar is hit, and the level it pushed is then removed here.
MenuTracker::~MenuTracker()
{
	CloseAbove(-1);
}

BMenu* MenuTracker::OpenMenu(int32 level) const
{
	if (level < 0 || level >= (int32)fLevels.size())
		return nullptr;
	return fLevels[level].menu;
}

// A bar has no menu window here, so its level succeeds without taking a lock. After a true result
// the caller must call UnlockLevel with the same level, before the list of levels changes.
bool MenuTracker::LockLevel(int32 level)
{
	MenuWindow* window = fLevels[level].window;
	return window == nullptr || window->Lock();
}

void MenuTracker::UnlockLevel(int32 level)
{
	MenuWindow* window = fLevels[level].window;
	if (window != nullptr)
		window->Unlock();
}

// The frame is in screen coordinates. A bar that is in no window gives the default BRect, which is
// invalid and contains no point, so LevelAt passes over it.
BRect MenuTracker::LevelFrame(int32 level) const
{
	const Level& entry = fLevels[level];
	if (entry.window != nullptr)
		return entry.window->Frame();
	if (entry.menu->Window() == nullptr)
		return BRect();
	return entry.menu->ConvertToScreen(entry.menu->Bounds());
}

// Searches from the deepest level down, since a submenu may overlap the menu it came from and must
// then receive the pointer.
int32 MenuTracker::LevelAt(BPoint screen) const
{
	for (int32 level = (int32)fLevels.size() - 1; level >= 0; level--) {
		if (LevelFrame(level).Contains(screen))
			return level;
	}
	return -1;
}

// Rounds the centre down to a whole pixel: an item from 0 to 19 has its middle at 9.5 and gives 9.
// Fails when the item's menu is not among the open levels or its window cannot be locked.
bool MenuTracker::ItemCenter(BMenuItem* item, BPoint* where)
{
	for (int32 level = 0; level < (int32)fLevels.size(); level++) {
		if (fLevels[level].menu != item->Menu())
			continue;
		if (!LockLevel(level))
			return false;
		BRect frame = item->Frame();
		BPoint center((frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2);
		*where = item->Menu()->ConvertToScreen(BPoint(floorf(center.x), floorf(center.y)));
		UnlockLevel(level);
		return true;
	}
	return false;
}

BMenuItem* MenuTracker::FindOpenItem(const char* label)
{
	for (int32 level = (int32)fLevels.size() - 1; level >= 0; level--) {
		BMenu* menu = fLevels[level].menu;
		for (int32 i = 0; i < menu->CountItems(); i++) {
			BMenuItem* item = menu->ItemAt(i);
			if (strcmp(item->Label(), label) == 0)
				return item;
		}
	}
	return nullptr;
}

void MenuTracker::SelectIn(int32 level, BMenuItem* item)
{
	if (!LockLevel(level))
		return;
	MenuData::Of(fLevels[level].menu)->Select(item);
	UnlockLevel(level);
}

// Closes from the deepest level upwards and keeps levels 0 to level; 0 leaves the root alone and
// -1 leaves nothing. Each entry is popped before its window closes, so fLevels does not hold a
// window that has quit.
void MenuTracker::CloseAbove(int32 level)
{
	while ((int32)fLevels.size() > level + 1) {
		Level entry = fLevels.back();
		fLevels.pop_back();
		if (entry.window != nullptr) {
			// Close quits the window and the lock goes with it, so no Unlock follows.
			if (entry.window->Lock())
				entry.window->Close();
		} else {
			// A bar stays on display in its owner's window; leaving its level just drops the
			// highlight.
			MenuData::Of(entry.menu)->Select(nullptr);
		}
	}
}

void MenuTracker::OpenSubmenu(int32 level, BMenuItem* item, bool selectFirst)
{
	BMenu* submenu = item->Submenu();
	if (submenu == nullptr || !item->IsEnabled())
		return;
	// HandlePointer calls this again on each move over the same item. Without this test the
	// submenu would close and reopen under the pointer.
	if ((int32)fLevels.size() > level + 1 && fLevels[level + 1].menu == submenu)
		return;
	// A level has at most one open submenu, so a sibling's menu and whatever hangs from it go
	// first; the new window then becomes level + 1.
	CloseAbove(level);

	BRect itemFrame;
	bool row = fLevels[level].menu->Layout() == B_ITEMS_IN_ROW;
	if (!LockLevel(level))
		return;
	itemFrame = fLevels[level].menu->ConvertToScreen(item->Frame());
	UnlockLevel(level);

	MenuWindow* window = new MenuWindow(submenu, this);
	// Below the item for a row, to its right for a column. A title at (10, 0, 60, 20) puts the
	// menu at (10, 21); a column item at (100, 50, 200, 66) puts it at (201, 48).
	BPoint where = row ? BPoint(itemFrame.left, itemFrame.bottom + 1)
	                   : BPoint(itemFrame.right + 1, itemFrame.top - 2);
	window->Place(where, itemFrame, !row);
	// For menus opened by a key: the first usable item is highlighted before Show, so that the
	// next arrow or Enter has something to act on.
	if (selectFirst) {
		MenuData* data = MenuData::Of(submenu);
		for (BMenuItem* candidate : data->items) {
			if (data->Selectable(candidate) || (candidate->Submenu() != nullptr)) {
				data->Select(candidate);
				break;
			}
		}
	}
	window->Show();
	fLevels.push_back(Level{submenu, window});
}

// Moves the highlight to the next usable item in the given direction (1 or -1) and wraps at both
// ends. When no item qualifies the highlight stays as it was.
void MenuTracker::SelectNext(int32 level, int32 direction)
{
	if (!LockLevel(level))
		return;
	MenuData* data = MenuData::Of(fLevels[level].menu);
	int32 count = (int32)data->items.size();
	int32 index = -1;
	for (int32 i = 0; i < count; i++) {
		if (data->items[i] == data->selected)
			index = i;
	}
	// The second modulo keeps the index positive: with 4 items, from 0 upwards is (0 - 1) % 4 =
	// -1, plus 4 is 3. Without a highlight, going down starts at 0 and going up at 3. Running to
	// count inclusive lets the search come back to the item it started from.
	for (int32 step = 1; step <= count; step++) {
		int32 candidate = index < 0 ? (direction > 0 ? step - 1 : count - step)
		                            : ((index + direction * step) % count + count) % count;
		BMenuItem* item = data->items[candidate];
		if (data->Selectable(item) ||
		    (item->Submenu() != nullptr && dynamic_cast<BSeparatorItem*>(item) == nullptr)) {
			data->Select(item);
			if (fLevels[level].window != nullptr)
				fLevels[level].window->ScrollToItem(item);
			break;
		}
	}
	UnlockLevel(level);
}

// The deepest menu window under the pointer decides, even if it cannot scroll, so a menu covered
// by it stays still. NextEvent counts a scroll as a move, because another item now lies under a
// pointer that has not moved.
bool MenuTracker::AutoScroll(BPoint where)
{
	for (int32 level = (int32)fLevels.size() - 1; level >= 0; level--) {
		MenuWindow* window = fLevels[level].window;
		if (window == nullptr || !window->Lock())
			continue;
		BRect frame = window->Frame();
		bool inside = frame.Contains(where);
		bool scrolled = false;
		if (inside && window->ScrollLimit() > 0) {
			// With the top at 100 the upper band covers y below 112. Each poll spent in a band
			// moves the menu by 8.
			if (where.y < frame.top + kScrollBand)
				scrolled = window->ScrollBy(-8);
			else if (where.y > frame.bottom - kScrollBand)
				scrolled = window->ScrollBy(8);
		}
		window->Unlock();
		if (inside)
			return scrolled;
	}
	return false;
}

// Moves along the bar and opens the new title's menu with its first usable item highlighted. A
// title without a submenu is merely highlighted, with the old menu closed.
void MenuTracker::SwitchBarItem(int32 direction)
{
	SelectNext(0, direction);
	BMenuItem* item = MenuData::Of(fLevels[0].menu)->selected;
	CloseAbove(0);
	if (item != nullptr && item->Submenu() != nullptr)
		OpenSubmenu(0, item, true);
}

// Records the result and lets the loop in Run end after the current event; nothing is invoked or
// closed here.
void MenuTracker::Choose(BMenuItem* item)
{
	fChosen = item;
	fDone = true;
}

void MenuTracker::Cancel()
{
	fChosen = nullptr;
	fDone = true;
}

// The backend reports the position relative to a window, so it is converted to the screen. Without
// a window or its native side the result is false, which NextEvent passes on and Run turns into a
// cancel.
bool MenuTracker::ReadPointer(BPoint* where, uint32* buttons)
{
	// The owner window stays where it is; a menu window that has just been
	// made may not be at its place on the display yet.
	BWindow* window = fOwner;
	if (window == nullptr && !fLevels.empty())
		window = fLevels.front().window;
	if (window == nullptr)
		return false;
	WindowData* data = WindowData::Of(window);
	if (data->native == nullptr)
		return false;
	float x = 0, y = 0;
	data->native->GetPointer(&x, &y, buttons);
	*where = window->ConvertToScreen(BPoint(x, y));
	return true;
}

// Menu windows have threads of their own and deliver their input here while the tracker polls,
// hence the lock. TakeQueued hands the events out in the order they came.
void MenuTracker::PushEvent(const MenuEvent& event)
{
	std::lock_guard<std::mutex> lock(fQueuedLock);
	fQueued.push_back(event);
}

// Turns a key or button message into an event; false for anything else.
bool MenuTracker::EventFromMessage(BWindow* window, BMessage* message, MenuEvent* event)
{
	// Just the first byte is kept. For a character of several UTF-8 bytes that is a value of 0x80
	// or more, which HandleKey does not match against items.
	if (message->what == B_KEY_DOWN) {
		const char* bytes = nullptr;
		int32 modifiers = 0;
		if (message->FindString("bytes", &bytes) != B_OK || bytes == nullptr || bytes[0] == '\0')
			return false;
		message->FindInt32("modifiers", &modifiers);
		event->kind = MenuEvent::kKey;
		event->key = (uint8)bytes[0];
		event->modifiers = (uint32)modifiers;
		return true;
	}
	if (message->what != B_MOUSE_DOWN && message->what != B_MOUSE_UP)
		return false;
	BPoint where;
	// Screen coordinates are preferred; otherwise the point is taken as relative to the window,
	// which must then be known.
	if (message->FindPoint("screen_where", &where) != B_OK) {
		if (message->FindPoint("where", &where) != B_OK || window == nullptr)
			return false;
		where = window->ConvertToScreen(where);
	}
	int32 buttons = 0;
	message->FindInt32("buttons", &buttons);
	event->kind = MenuEvent::kPointer;
	event->where = where;
	// A release counts as no button at all, and a press that names no buttons as the primary one,
	// because HandlePointer recognises both by a change between zero and nonzero.
	event->buttons = message->what == B_MOUSE_UP ? 0 : (uint32)buttons;
	if (message->what == B_MOUSE_DOWN && event->buttons == 0)
		event->buttons = B_PRIMARY_MOUSE_BUTTON;
	return true;
}

bool MenuTracker::TakeQueued(MenuEvent* event)
{
	{
		std::lock_guard<std::mutex> lock(fQueuedLock);
		if (!fQueued.empty()) {
			*event = fQueued.front();
			fQueued.erase(fQueued.begin());
			return true;
		}
	}
	// Events pushed by the menu windows come first, then those still waiting in the queue of the
	// window whose thread runs this loop and so cannot dispatch them.
	if (fKeySource == nullptr)
		return false;
	BMessageQueue* queue = fKeySource->MessageQueue();
	if (queue == nullptr)
		return false;
	bool found = false;
	queue->Lock();
	// After a removal the next message slides into place i, so i advances only past messages that
	// stay. The scan stops at the first message that yields an event; later input waits for the
	// next call, and other messages keep their order.
	for (int32 i = 0; !found;) {
		BMessage* message = queue->FindMessage(i);
		if (message == nullptr)
			break;
		if (IsMouseMessage(message->what) || IsKeyMessage(message->what)) {
			// Input meant for the menus does not reach the window afterwards.
			queue->RemoveMessage(message);
			found = EventFromMessage(dynamic_cast<BWindow*>(fKeySource), message, event);
			delete message;
			continue;
		}
		i++;
	}
	queue->Unlock();
	return found;
}

// Waits for the next step of input; false means there will be none and Run cancels.
bool MenuTracker::NextEvent(MenuEvent* event)
{
	bool ended = false;
	if (RunMenuScript(*this, event, &ended))
		return !ended;
	// Off screen nobody can answer a menu.
	if (dynamic_cast<HeadlessBackend*>(&Display()) != nullptr)
		return false;
	// Buttons and keys come as messages, so that no quick click is missed;
	// the pointer's position is polled. A button change that no message
	// reports (a click in another program) is believed after a few polls.
	int32 unexplained = 0;
	for (;;) {
		if (TakeQueued(event))
			return true;
		// While the tracker occupies the owner's thread, the parts of the window that need drawing
		// would stay blank without this call.
		if (fOwner != nullptr)
			fOwner->UpdateIfNeeded();
		snooze(kPollInterval);
		if (TakeQueued(event))
			return true;
		BPoint where;
		uint32 buttons = 0;
		if (!ReadPointer(&where, &buttons))
			return false;
		bool changed = (buttons != 0) != (fButtons != 0);
		// Counts polls in a row that disagree with fButtons. If a held button reads as up, the
		// first two polls are put down to a message still on its way and the third is reported as
		// a release.
		unexplained = changed ? unexplained + 1 : 0;
		bool moved = fabsf(where.x - fLast.x) >= 1 || fabsf(where.y - fLast.y) >= 1;
		if (AutoScroll(where))
			moved = true;
		if (moved || unexplained >= 3) {
			event->kind = MenuEvent::kPointer;
			event->where = where;
			// A move reported before that keeps the old buttons, so that it is not taken for a
			// press or release.
			event->buttons = unexplained >= 3 ? buttons : fButtons;
			return true;
		}
	}
}

// Works in two steps: the highlight and the open submenus follow the pointer, then a change
// between fButtons and the event's buttons decides about choosing, staying open or cancelling.
void MenuTracker::HandlePointer(const MenuEvent& event)
{
	bool rootIsBar = MenuData::Of(fRoot)->isBar;
	int32 level = LevelAt(event.where);
	BMenuItem* item = nullptr;
	if (level >= 0 && LockLevel(level)) {
		BMenu* menu = fLevels[level].menu;
		MenuData* data = MenuData::Of(menu);
		item = data->ItemAt(menu->ConvertFromScreen(event.where));
		// The bands of a scrolling menu scroll; they choose nothing.
		MenuWindow* window = fLevels[level].window;
		if (window != nullptr && window->ScrollLimit() > 0) {
			BRect frame = window->Frame();
			if ((event.where.y < frame.top + kScrollBand && window->ScrollOffset() > 0) ||
			    (event.where.y > frame.bottom - kScrollBand &&
			     window->ScrollOffset() < window->ScrollLimit()))
				item = nullptr;
		}
		// Any point on a menu field's bar stands for its first item, as in Run.
		if (item == nullptr && data->isFieldBar && !data->items.empty())
			item = data->items[0];
		UnlockLevel(level);
	}
	// Once the pointer has been more than 3 pixels from the start the press counts as a drag, even
	// if it comes back. The release below uses this to tell a click from a drag.
	if (fabsf(event.where.x - fStart.x) > 3 || fabsf(event.where.y - fStart.y) > 3)
		fMoved = true;
	fLast = event.where;

	if (level >= 0) {
		fKeyboardSelection = false;
		BMenuItem* current = MenuData::Of(fLevels[level].menu)->selected;
		bool barLevel = rootIsBar && level == 0;
		// A gap in the bar leaves the current title and its menu alone; a gap in any other menu
		// clears the highlight and closes the submenus.
		if (item != current && (item != nullptr || !barLevel)) {
			CloseAbove(level);
			SelectIn(level, item);
			if (item != nullptr && item->Submenu() != nullptr)
				OpenSubmenu(level, item, false);
		} else if (item != nullptr && item->Submenu() != nullptr) {
			// The item may be highlighted without its menu being open, as after an arrow key; if
			// it is open, OpenSubmenu returns at once.
			OpenSubmenu(level, item, false);
		}
	} else if (!fKeyboardSelection) {
		// Outside every menu the deepest one drops a highlight that opens
		// nothing, unless the keyboard made it.
		int32 deepest = (int32)fLevels.size() - 1;
		if (deepest >= 0 && !(rootIsBar && deepest == 0)) {
			BMenuItem* selected = MenuData::Of(fLevels[deepest].menu)->selected;
			if (selected != nullptr && selected->Submenu() == nullptr)
				SelectIn(deepest, nullptr);
		}
	}

	uint32 old = fButtons;
	fButtons = event.buttons;
	if (old != 0 && event.buttons == 0) {
		// Releasing over an item without a submenu ends the matter: an enabled one is chosen, a
		// disabled one leaves the menus open without a button held.
		if (item != nullptr && item->Submenu() == nullptr) {
			if (item->IsEnabled())
				Choose(item);
			else
				fSticky = true;
			return;
		}
		// A press at (50, 10) released at (52, 12) has not moved, so the menus stay for a second
		// click. A drag released over no item closes them, unless one of the tests below keeps
		// them.
		bool keep = level >= 0 && (fSticky || item != nullptr || !fMoved);
		if (rootIsBar && level == 0)
			keep = true;
		if (fHasClickToOpen && fClickToOpen.Contains(event.where))
			keep = true;
		// Holds for the first release only, since keeping the menus sets fSticky.
		if (fOpenAnyway && !fSticky)
			keep = true;
		if (level >= 0 && fSticky)
			keep = true;
		if (keep)
			fSticky = true;
		else
			Cancel();
	} else if (old == 0 && event.buttons != 0) {
		if (level < 0) {
			Cancel();
		} else if (rootIsBar && level == 0 && fSticky && item != nullptr &&
		           item == MenuData::Of(fRoot)->selected && fLevels.size() > 1 &&
		           fLevels[1].menu == item->Submenu() && item == fPressedTitle) {
			Cancel();
		}
		fPressedTitle = rootIsBar && level == 0 ? item : nullptr;
	}
}

// Keys act on the deepest open menu. They make the menus stay open without a button, and mark the
// highlight as the keyboard's so that a pointer resting outside does not clear it.
void MenuTracker::HandleKey(const MenuEvent& event)
{
	bool rootIsBar = MenuData::Of(fRoot)->isBar;
	fSticky = true;
	fKeyboardSelection = true;
	int32 deepest = (int32)fLevels.size() - 1;
	if (deepest < 0) {
		Cancel();
		return;
	}
	BMenu* menu = fLevels[deepest].menu;
	MenuData* data = MenuData::Of(menu);
	bool row = menu->Layout() == B_ITEMS_IN_ROW;

	switch (event.key) {
		case B_ESCAPE:
			// A menu directly under a bar closes together with the tracking; from a deeper one
			// Escape goes back a single level.
			if (deepest == 0 || (rootIsBar && deepest == 1))
				Cancel();
			else
				CloseAbove(deepest - 1);
			return;
		case B_UP_ARROW:
		case B_DOWN_ARROW:
			if (row) {
				BMenuItem* selected = data->selected;
				if (selected != nullptr && event.key == B_DOWN_ARROW)
					OpenSubmenu(deepest, selected, true);
			} else {
				SelectNext(deepest, event.key == B_DOWN_ARROW ? 1 : -1);
			}
			return;
		case B_LEFT_ARROW:
		case B_RIGHT_ARROW: {
			bool right = event.key == B_RIGHT_ARROW;
			if (row) {
				if (rootIsBar)
					SwitchBarItem(right ? 1 : -1);
				else
					SelectNext(deepest, right ? 1 : -1);
				return;
			}
			BMenuItem* selected = data->selected;
			// In a column, right opens the highlighted submenu and left returns to a parent that
			// is a column too. Otherwise, under a bar, the key moves to the neighbouring title.
			if (right && selected != nullptr && selected->Submenu() != nullptr) {
				OpenSubmenu(deepest, selected, true);
			} else if (!right && deepest > 0 &&
			           fLevels[deepest - 1].menu->Layout() != B_ITEMS_IN_ROW) {
				CloseAbove(deepest - 1);
			} else if (rootIsBar) {
				SwitchBarItem(right ? 1 : -1);
			}
			return;
		}
		case B_ENTER:
		case B_SPACE: {
			BMenuItem* selected = data->selected;
			if (selected == nullptr)
				return;
			if (selected->Submenu() != nullptr)
				OpenSubmenu(deepest, selected, true);
			else if (selected->IsEnabled())
				Choose(selected);
			return;
		}
		default:
			break;
	}

	// A letter picks the item whose trigger (or first letter) it is.
	if (event.key < 0x20 || event.key >= 0x80 || !menu->AreTriggersEnabled())
		return;
	// Compared in lower case, so Shift makes no difference.
	uint32 key = tolower((int)event.key);
	BMenuItem* match = nullptr;
	int32 matches = 0;
	for (BMenuItem* item : data->items) {
		if (!item->IsEnabled() || dynamic_cast<BSeparatorItem*>(item) != nullptr)
			continue;
		char trigger = item->Trigger();
		if (trigger == 0)
			trigger = item->Label()[0];
		if ((uint32)tolower((unsigned char)trigger) == key) {
			if (match == nullptr)
				match = item;
			matches++;
		}
	}
	if (match == nullptr)
		return;
	SelectIn(deepest, match);
	// A single match opens or is chosen at once. Several, such as "Save" and "Select all" for s
	// without triggers, just highlight the first, and Enter must confirm.
	if (matches == 1) {
		if (match->Submenu() != nullptr)
			OpenSubmenu(deepest, match, true);
		else
			Choose(match);
	}
}

// A tracker serves for one Run: fDone and fChosen are not reset. The caller invokes the returned
// item; null means a cancel or a bar without an item to open.
BMenuItem* MenuTracker::Run(BPoint where, bool openAnyway, const BRect* clickToOpen, bool keyboard)
{
	InstallMenuHooks();
	fOpenAnyway = openAnyway;
	if (clickToOpen != nullptr && clickToOpen->IsValid()) {
		fClickToOpen = *clickToOpen;
		fHasClickToOpen = true;
	}
	BLooper* looper = BLooper::LooperForThread(find_thread(NULL));
	// Null when the calling thread belongs to no window; TakeQueued then relies on what the menu
	// windows push.
	fKeySource = dynamic_cast<BWindow*>(looper);

	MenuData* rootData = MenuData::Of(fRoot);
	bool scripted = HasMenuScript();
	if (rootData->isBar) {
		fLevels.push_back(Level{fRoot, nullptr});
		BMenuItem* item = rootData->ItemAt(where);
		// For a bar, where is in the bar's coordinates and must become a screen point; for a
		// pop-up it is one already.
		fStart = fLast = fRoot->ConvertToScreen(where);
		// A menu field's button opens from anywhere on it.
		if (item == nullptr && rootData->isFieldBar && !rootData->items.empty())
			item = rootData->items[0];
		if (item == nullptr && keyboard)
			item = rootData->items.empty() ? nullptr : rootData->items[0];
		if (item == nullptr)
			return nullptr;
		SelectIn(0, item);
		if (item->Submenu() != nullptr)
			OpenSubmenu(0, item, keyboard);
	} else {
		MenuWindow* window = new MenuWindow(fRoot, this);
		window->Place(where, BRect(), false);
		if (keyboard)
			SelectNext(0, 1);
		window->Show();
		fLevels.push_back(Level{fRoot, window});
		fStart = fLast = where;
	}

	// The buttons of the press that opened the menus, when a press did.
	fButtons = keyboard ? 0 : B_PRIMARY_MOUSE_BUTTON;
	BMessage* current = looper != nullptr ? looper->CurrentMessage() : nullptr;
	// A script keeps the primary button set above, so its first event with no buttons counts as a
	// release. Otherwise the press message is preferred to a poll, which may already see a quick
	// click's button up.
	if (!scripted && !keyboard) {
		int32 buttons = 0;
		BPoint now;
		uint32 polled = 0;
		if (current != nullptr && current->what == B_MOUSE_DOWN &&
		    current->FindInt32("buttons", &buttons) == B_OK && buttons != 0)
			fButtons = (uint32)buttons;
		else if (ReadPointer(&now, &polled))
			fButtons = polled;
	}
	// Menus opened by a key have no held button whose release could end them.
	fSticky = keyboard;

	while (!fDone) {
		MenuEvent event;
		if (!NextEvent(&event)) {
			Cancel();
			break;
		}
		if (event.kind == MenuEvent::kKey)
			HandleKey(event);
		else
			HandlePointer(event);
	}

	// The menus close before the owner redraws what they covered, and before the caller invokes
	// the choice.
	CloseAbove(-1);
	if (fOwner != nullptr && fOwner->Thread() == find_thread(NULL))
		fOwner->UpdateIfNeeded();
	return fChosen;
}

} // namespace kit
