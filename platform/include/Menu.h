#ifndef _MENU_H
#define _MENU_H
#include <KitHeaderBegin.h>

#include <InterfaceDefs.h>
#include <List.h>
#include <Messenger.h>
#include <View.h>

class BMenuItem;
class BMenuBar;
class BPopUpMenu;

namespace kit {
class MenuData;
class MenuTracker;
} // namespace kit

enum menu_layout { B_ITEMS_IN_ROW = 0, B_ITEMS_IN_COLUMN, B_ITEMS_IN_MATRIX };

struct menu_info {
	float font_size;
	font_family f_family;
	font_style f_style;
	rgb_color background_color;
	int32 separator;
	bool click_to_open;
	bool triggers_always_shown;
};

status_t set_menu_info(menu_info* info);
status_t get_menu_info(menu_info* info);

// A list of items shown in a row or a column. A menu opens in a window of its
// own; a menu that is the submenu of an item belongs to that item.
class BMenu : public BView {
public:
	BMenu(const char* title, menu_layout layout = B_ITEMS_IN_COLUMN);
	BMenu(const char* title, float width, float height);
	virtual ~BMenu();

	virtual void AttachedToWindow();
	virtual void DetachedFromWindow();
	virtual void Draw(BRect updateRect);
	virtual void MessageReceived(BMessage* message);
	virtual void KeyDown(const char* bytes, int32 numBytes);
	virtual void FrameResized(float newWidth, float newHeight);
	virtual void GetPreferredSize(float* width, float* height);
	virtual void ResizeToPreferred();

	bool AddItem(BMenuItem* item);
	bool AddItem(BMenuItem* item, int32 index);
	bool AddItem(BMenuItem* item, BRect frame);
	bool AddItem(BMenu* submenu);
	bool AddItem(BMenu* submenu, int32 index);
	bool AddItem(BMenu* submenu, BRect frame);
	bool AddList(BList* list, int32 index);
	bool AddSeparatorItem();

	bool RemoveItem(BMenuItem* item);
	BMenuItem* RemoveItem(int32 index);
	bool RemoveItems(int32 index, int32 count, bool deleteItems = false);
	bool RemoveItem(BMenu* submenu);

	BMenuItem* ItemAt(int32 index) const;
	BMenu* SubmenuAt(int32 index) const;
	int32 CountItems() const;
	int32 IndexOf(BMenuItem* item) const;
	int32 IndexOf(BMenu* submenu) const;
	// Searches this menu and its submenus.
	BMenuItem* FindItem(const char* label) const;
	BMenuItem* FindItem(uint32 command) const;

	virtual status_t SetTargetForItems(BHandler* target);
	virtual status_t SetTargetForItems(BMessenger messenger);
	virtual void SetEnabled(bool enabled);
	virtual void SetRadioMode(bool on);
	virtual void SetTriggersEnabled(bool enabled);
	virtual void SetMaxContentWidth(float maxWidth);
	void SetLabelFromMarked(bool on);
	bool IsLabelFromMarked();
	bool IsEnabled() const;
	bool IsRadioMode() const;
	bool AreTriggersEnabled() const;
	float MaxContentWidth() const;

	BMenuItem* FindMarked();
	int32 FindMarkedIndex();

	BMenu* Supermenu() const;
	BMenuItem* Superitem() const;
	menu_layout Layout() const;

	// Recomputes the item frames at the next drawing or size query.
	void InvalidateLayout();

protected:
	BMenu(BRect frame, const char* name, uint32 resizingMode, uint32 flags, menu_layout layout,
	      bool resizeToFit);

	virtual BPoint ScreenLocation();
	void SetItemMargins(float left, float top, float right, float bottom);
	void GetItemMargins(float* left, float* top, float* right, float* bottom) const;

	// Opens the menu and tracks the pointer and keys until it closes; answers
	// the chosen item (not yet invoked) or NULL.
	BMenuItem* Track(bool startOpened = false, BRect* specialRect = NULL);

private:
	friend class BMenuItem;
	friend class BMenuBar;
	friend class BPopUpMenu;
	friend class kit::MenuData;
	friend class kit::MenuTracker;

	BMenu(const BMenu&);
	BMenu& operator=(const BMenu&);

	kit::MenuData* fMenuData;
};

#include <KitHeaderEnd.h>
#endif
