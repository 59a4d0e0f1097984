// What a menu keeps besides its view, the window a menu opens in, and the
// tracker that follows the pointer and the keys while menus are open.
#ifndef KIT_MENU_PRIVATE_H
#define KIT_MENU_PRIVATE_H

#include <Menu.h>
#include <MenuItem.h>
#include <Window.h>

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace kit {

// Metrics of the menu look.
struct MenuMetrics {
	float fontAscent;
	float fontHeight;  // ascent + descent + leading, rounded up
	float itemPadding; // above and below the content of a column item
	float barPadding;  // left and right of the content of a row item
	float markWidth;   // room left of the content in a column (the mark)
	float arrowWidth;  // room right of the content for the submenu arrow
	float separatorHeight;
};

class MenuWindow;

class MenuData {
public:
	MenuData(BMenu* menu, menu_layout layout, bool resizeToFit);

	static MenuData* Of(const BMenu* menu) { return menu->fMenuData; }

	MenuMetrics Metrics() const;
	// Item frames and the preferred size, when they are out of date.
	void Layout();
	void DrawItems(BRect updateRect);
	// Wraps a submenu in a new item and adds it with add.
	bool AddSubmenu(BMenu* submenu, const std::function<bool(BMenuItem*)>& add);
	// The item under a point of the menu's view, or null (separators too).
	BMenuItem* ItemAt(BPoint where);
	void Select(BMenuItem* item);
	void InvalidateItem(BMenuItem* item);
	// Marking in radio mode unmarks the others; with label from marked the
	// superitem takes the marked item's label.
	void ItemMarked(BMenuItem* item);
	// The text of a shortcut as the item shows it ("Alt+N", "Shift+Alt+S").
	static void ShortcutText(char shortcut, uint32 modifiers, char* out, size_t size);
	float ShortcutWidth(BMenuItem* item);
	BMenu* Root();
	bool Selectable(BMenuItem* item) const;

	BMenu* menu;
	std::vector<BMenuItem*> items;
	menu_layout layout;
	bool resizeToFit;
	bool layoutValid = false;
	float preferredWidth = 0;
	float preferredHeight = 0;
	float maxContentWidth = 0;
	float marginLeft = -1, marginTop = -1, marginRight = -1, marginBottom = -1;
	float shortcutColumn = 0; // widest shortcut text
	bool hasSubmenus = false;

	BMenuItem* superitem = nullptr;
	BMenu* supermenu = nullptr;
	BMenuItem* selected = nullptr;
	MenuWindow* window = nullptr;      // while open in a window of its own
	BLooper* fallbackTarget = nullptr; // for a pop-up's items without a target

	bool enabled = true;
	bool radioMode = false;
	bool labelFromMarked = false;
	bool triggersEnabled = true;
	bool isBar = false;
	bool isFieldBar = false; // the one-item bar of a menu field
	bool tracking = false;
};

// The window a menu opens in.
class MenuTracker;

// Height of the bands at the edges of a scrolling menu.
const float kScrollBand = 12;

class MenuWindow : public BWindow {
public:
	MenuWindow(BMenu* menu, MenuTracker* tracker);
	// Keys and buttons that reach a menu window go to its tracker.
	void DispatchMessage(BMessage* message, BHandler* handler) override;
	// Puts the menu's top left at a screen point, kept on the screen.
	void Place(BPoint where, BRect avoid, bool beside);
	// Takes the menu out and quits; the caller holds the lock.
	void Close();

	// A menu taller than the screen scrolls in its window.
	float ScrollLimit() const;
	float ScrollOffset() const;
	bool ScrollBy(float dy);
	void ScrollToItem(BMenuItem* item);

	BMenu* fMenu;
	MenuTracker* fTracker;
};

// One step of input for a tracker: the pointer (screen coordinates) and its
// buttons, or a key.
struct MenuEvent {
	enum Kind { kPointer, kKey };
	Kind kind = kPointer;
	BPoint where;
	uint32 buttons = 0;
	uint32 key = 0; // the key's first byte
	uint32 modifiers = 0;
};

class MenuTracker {
public:
	MenuTracker(BMenu* root, BWindow* owner);
	~MenuTracker();

	// Opens the root (a pop-up at where; a bar is shown already), then
	// follows the input until a choice or a cancel. The result is the chosen
	// item, not invoked.
	BMenuItem* Run(BPoint where, bool openAnyway, const BRect* clickToOpen, bool keyboard);

	// What a test script may ask of the tracker.
	int32 CountOpen() const { return (int32)fLevels.size(); }
	BMenu* OpenMenu(int32 level) const;
	// Centre of an item of an open menu in screen coordinates.
	bool ItemCenter(BMenuItem* item, BPoint* where);
	// The item with this label in the deepest open menu (then the others).
	BMenuItem* FindOpenItem(const char* label);
	// A key or button that reached one of the open menus' windows.
	void PushEvent(const MenuEvent& event);
	static bool EventFromMessage(BWindow* window, BMessage* message, MenuEvent* event);

private:
	struct Level {
		BMenu* menu;
		MenuWindow* window; // null for a bar (it lives in the owner window)
	};

	bool NextEvent(MenuEvent* event);
	bool TakeQueued(MenuEvent* event);
	// Scrolls a menu taller than the screen when the pointer rests on one of
	// its edges; true when it scrolled.
	bool AutoScroll(BPoint where);
	bool ReadPointer(BPoint* where, uint32* buttons);
	void HandlePointer(const MenuEvent& event);
	void HandleKey(const MenuEvent& event);

	int32 LevelAt(BPoint screen) const;
	BRect LevelFrame(int32 level) const;
	bool LockLevel(int32 level);
	void UnlockLevel(int32 level);
	void SelectIn(int32 level, BMenuItem* item);
	void OpenSubmenu(int32 level, BMenuItem* item, bool selectFirst);
	void CloseAbove(int32 level);
	void SelectNext(int32 level, int32 direction);
	void SwitchBarItem(int32 direction);
	void Choose(BMenuItem* item);
	void Cancel();

	BMenu* fRoot;
	BWindow* fOwner;     // window of a bar, or the window of the calling thread
	BLooper* fKeySource; // looper whose queue receives the keys
	std::vector<Level> fLevels;
	BMenuItem* fChosen = nullptr;
	bool fDone = false;
	bool fSticky = false;
	bool fOpenAnyway = false;
	BRect fClickToOpen;
	bool fHasClickToOpen = false;
	uint32 fButtons = 0;
	BPoint fLast;
	bool fMoved = false;
	bool fKeyboardSelection = false; // the highlight comes from a key
	BPoint fStart;
	BMenuItem* fPressedTitle = nullptr;
	std::mutex fQueuedLock;
	std::vector<MenuEvent> fQueued;
};

// Test access: a script that feeds the tracker its input instead of the
// pointer and keyboard. It answers false when it has no more input, which
// closes the menus without a choice.
using MenuScript = std::function<bool(MenuTracker& tracker, MenuEvent* event)>;
void SetMenuScript(MenuScript script);
// A script that opens the items with these labels in turn and chooses the
// last (an empty list dismisses the menu).
MenuScript ChooseByLabels(std::vector<std::string> labels);
// Called by the tracker; false when no script is set.
bool RunMenuScript(MenuTracker& tracker, MenuEvent* event, bool* ended);
bool HasMenuScript();

// Opens a bar's menus from a press at where (bar coordinates), or from the
// keyboard, and invokes the choice.
void TrackBar(BMenuBar* bar, BPoint where, bool keyboard);

// Command+key reaching a window with a key menu bar; Command+Escape opens the
// bar from the keyboard.
bool MenuBarShortcut(BMenuBar* bar, uint32 key, uint32 modifiers);
void InstallMenuHooks();

} // namespace kit

#endif
