/*
 * Lays out, draws and manages menus, and finds menu items by their shortcut. Items and the links
 * to the parent menu form a tree, which the enabled checks and the shortcut search walk. Sizes are
 * cached: a change to the items calls InvalidateLayout(), and Layout() works out the frames again
 * when they are needed. An open menu is the child of a MenuWindow, which scrolls it by moving the
 * view; closing takes the menu out again, so that it outlives the window. A menu owns its items
 * and deletes them with itself.
 */
#include <Menu.h>

#include <MenuBar.h>
#include <MenuItem.h>
#include <Screen.h>
#include <Window.h>

#include "platform/interface/MenuPrivate.h"
#include "platform/interface/ViewData.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>

namespace kit {

namespace {

// Guards sMenuInfo, which is copied whole under the lock, so a reader cannot get half of an
// update.
std::mutex sMenuInfoLock;
menu_info sMenuInfo = {12.0f, "DejaVu Sans", "Book", {216, 216, 216, 255}, 0, true, false};

} // namespace

MenuData::MenuData(BMenu* menu, menu_layout layout, bool resizeToFit)
    : menu(menu), layout(layout), resizeToFit(resizeToFit)
{
}

MenuMetrics MenuData::Metrics() const
{
	font_height height;
	menu->GetFontHeight(&height);
	MenuMetrics metrics;
	// Rounded up so that rows fall on whole pixels. An ascent of 11.1, descent of 2.8 and leading
	// of 0.3 give a height of 15, and with the padding on both sides a row of 21.
	metrics.fontAscent = ceilf(height.ascent);
	metrics.fontHeight = ceilf(height.ascent + height.descent + height.leading);
	metrics.itemPadding = 3;
	metrics.barPadding = 8;
	metrics.markWidth = 20;
	metrics.arrowWidth = 16;
	metrics.separatorHeight = 9;
	return metrics;
}

bool MenuData::Selectable(BMenuItem* item) const
{
	return item != nullptr && dynamic_cast<BSeparatorItem*>(item) == nullptr && item->IsEnabled();
}

// A shortcut 's' with Shift reads Shift+Alt+S. Alt is added to every shortcut, as FindShortcut()
// takes the command key for granted too. Without a shortcut the text is empty, so out needs room
// for at least one byte.
void MenuData::ShortcutText(char shortcut, uint32 modifiers, char* out, size_t size)
{
	if (shortcut == 0) {
		out[0] = '\0';
		return;
	}
	char key[8];
	unsigned char c = (unsigned char)shortcut;
	if (c >= 'a' && c <= 'z')
		c = c - 'a' + 'A';
	snprintf(key, sizeof(key), "%c", c);
	snprintf(out, size, "%s%s%sAlt+%s", (modifiers & B_CONTROL_KEY) ? "Ctrl+" : "",
	         (modifiers & B_SHIFT_KEY) ? "Shift+" : "", (modifiers & B_OPTION_KEY) ? "Super+" : "",
	         key);
}

float MenuData::ShortcutWidth(BMenuItem* item)
{
	uint32 modifiers = 0;
	char shortcut = item->Shortcut(&modifiers);
	if (shortcut == 0)
		return 0;
	char text[64];
	ShortcutText(shortcut, modifiers, text, sizeof(text));
	return ceilf(menu->StringWidth(text));
}

void MenuData::Layout()
{
	// The frames and preferred size hold only while layoutValid is set; each path below sets it
	// last, once they are filled in.
	if (layoutValid)
		return;
	MenuMetrics metrics = Metrics();
	hasSubmenus = false;
	shortcutColumn = 0;

	if (layout == B_ITEMS_IN_MATRIX) {
		float right = 0, bottom = 0;
		for (BMenuItem* item : items) {
			right = std::max(right, item->fFrame.right);
			bottom = std::max(bottom, item->fFrame.bottom);
		}
		preferredWidth = right;
		preferredHeight = bottom;
		layoutValid = true;
		return;
	}

	// A negative margin stands for the default, which for top and bottom differs between row and
	// column.
	float left = marginLeft >= 0 ? marginLeft : 1;
	float top = marginTop >= 0 ? marginTop : (layout == B_ITEMS_IN_ROW ? 1 : 2);
	float right = marginRight >= 0 ? marginRight : 1;
	float bottom = marginBottom >= 0 ? marginBottom : (layout == B_ITEMS_IN_ROW ? 1 : 2);

	if (layout == B_ITEMS_IN_ROW) {
		float x = left;
		float itemHeight = metrics.fontHeight + 2 * metrics.itemPadding;
		// The tallest item sets the height of the whole row, so it must be known before the first
		// frame is placed.
		for (BMenuItem* item : items) {
			float width = 0, height = 0;
			item->GetContentSize(&width, &height);
			itemHeight = std::max(itemHeight, ceilf(height) + 2 * metrics.itemPadding);
		}
		for (BMenuItem* item : items) {
			float width = 0, height = 0;
			item->GetContentSize(&width, &height);
			width = ceilf(width) + 2 * metrics.barPadding;
			// Contents 30 and 40 wide with a left margin of 1 get frames 1 to 46 and 47 to 102,
			// and x ends at 103. With a right margin of 1 the preferred width, an inclusive edge,
			// is also 103.
			item->fFrame.Set(x, top, x + width - 1, top + itemHeight - 1);
			x += width;
		}
		preferredWidth = x + right - 1;
		preferredHeight = top + itemHeight + bottom - 1;
		layoutValid = true;
		return;
	}

	// A column: the widest content decides the width of every item.
	float contentWidth = 0;
	for (BMenuItem* item : items) {
		float width = 0, height = 0;
		item->GetContentSize(&width, &height);
		contentWidth = std::max(contentWidth, ceilf(width));
		shortcutColumn = std::max(shortcutColumn, ShortcutWidth(item));
		if (item->Submenu() != nullptr)
			hasSubmenus = true;
	}
	// Caps the content only; the mark, shortcut and arrow columns come on top of it. Zero or less
	// means no cap.
	if (maxContentWidth > 0)
		contentWidth = std::min(contentWidth, maxContentWidth);
	// Content 80 wide, a shortcut 50 wide and a submenu give 20 + 80 + 12 + 50 + 16 + 16 = 194.
	// The shortcut and arrow columns take room only when some item needs them.
	float width = metrics.markWidth + contentWidth + 12;
	if (shortcutColumn > 0)
		width += shortcutColumn + 16;
	if (hasSubmenus)
		width += metrics.arrowWidth;
	width = std::max(width, 60.0f);

	float y = top;
	for (BMenuItem* item : items) {
		float itemWidth = 0, height = 0;
		item->GetContentSize(&itemWidth, &height);
		float itemHeight;
		if (dynamic_cast<BSeparatorItem*>(item) != nullptr)
			itemHeight = metrics.separatorHeight;
		else
			itemHeight = std::max(ceilf(height), metrics.fontHeight) + 2 * metrics.itemPadding;
		item->fFrame.Set(left, y, left + width - 1, y + itemHeight - 1);
		y += itemHeight;
	}
	// An empty menu still gets the height of one row, so it does not open as a sliver.
	if (items.empty())
		y += metrics.fontHeight + 2 * metrics.itemPadding;
	preferredWidth = left + width + right - 1;
	preferredHeight = y + bottom - 1;
	layoutValid = true;
}

bool MenuData::AddSubmenu(BMenu* submenu, const std::function<bool(BMenuItem*)>& add)
{
	if (submenu == nullptr || MenuData::Of(submenu)->superitem != nullptr)
		return false;
	BMenuItem* item = new BMenuItem(submenu);
	if (add(item))
		return true;
	// The submenu stays with the caller.
	MenuData::Of(submenu)->superitem = nullptr;
	// Both links are cut before the item is deleted, so that the item cannot take the submenu with
	// it and the submenu keeps no pointer to the item.
	item->fSubmenu = nullptr;
	delete item;
	return false;
}

void MenuData::DrawItems(BRect updateRect)
{
	for (BMenuItem* item : items) {
		if (item->fFrame.Intersects(updateRect)) {
			menu->PushState();
			item->Draw();
			menu->PopState();
		}
	}
}

BMenuItem* MenuData::ItemAt(BPoint where)
{
	// Frames may be stale after a change, so the layout is brought up to date before the hit test.
	// A separator counts as a miss, but a disabled item is returned; Selectable() tells those
	// apart.
	Layout();
	for (BMenuItem* item : items) {
		if (item->fFrame.Contains(where))
			return dynamic_cast<BSeparatorItem*>(item) != nullptr ? nullptr : item;
	}
	return nullptr;
}

void MenuData::InvalidateItem(BMenuItem* item)
{
	if (item == nullptr || menu->Window() == nullptr)
		return;
	if (isFieldBar)
		menu->Invalidate();
	else
		menu->Invalidate(item->fFrame);
}

void MenuData::Select(BMenuItem* item)
{
	if (item == selected)
		return;
	BMenuItem* old = selected;
	// Set before the highlights run, so that code called from them already sees the new item. The
	// old item is cleared first, which keeps fSelected from being set on both.
	selected = item;
	if (old != nullptr) {
		old->fSelected = false;
		old->Highlight(false);
	}
	if (item != nullptr) {
		item->fSelected = true;
		item->Highlight(true);
	}
}

void MenuData::ItemMarked(BMenuItem* item)
{
	// The given item is left alone; the other marked ones are cleared and redrawn, so that one
	// mark remains.
	if (radioMode) {
		for (BMenuItem* other : items) {
			if (other != item && other->fMarked) {
				other->fMarked = false;
				InvalidateItem(other);
			}
		}
	}
	if (labelFromMarked && superitem != nullptr)
		superitem->SetLabel(item->Label());
}

BMenu* MenuData::Root()
{
	BMenu* root = menu;
	while (MenuData::Of(root)->supermenu != nullptr)
		root = MenuData::Of(root)->supermenu;
	return root;
}

// #pragma mark - MenuWindow

MenuWindow::MenuWindow(BMenu* menu, MenuTracker* tracker)
    : BWindow(BRect(0, 0, 10, 10), "menu", B_NO_BORDER_WINDOW_LOOK, B_FLOATING_ALL_WINDOW_FEEL,
              B_NOT_MOVABLE | B_NOT_CLOSABLE | B_NOT_ZOOMABLE | B_NOT_MINIMIZABLE |
                  B_NOT_RESIZABLE | B_AVOID_FOCUS),
      fMenu(menu), fTracker(tracker)
{
	MenuData* data = MenuData::Of(menu);
	// The menu is tied to this window and attached before it is measured, since AttachedToWindow()
	// drops the cached layout again.
	data->layoutValid = false;
	data->window = this;
	AddChild(menu);
	data->Layout();
	menu->MoveTo(0, 0);
	menu->ResizeTo(data->preferredWidth, data->preferredHeight);
	// A menu taller than the screen shows a part of itself and scrolls.
	float screenHeight = BScreen(this).Frame().Height();
	// Only the window is cut to the screen; the menu view keeps its full height. A menu 1500 high
	// on a screen 1079 high leaves a ScrollLimit() of 421.
	ResizeTo(data->preferredWidth, std::min(data->preferredHeight, screenHeight));
}

float MenuWindow::ScrollLimit() const
{
	return std::max(0.0f, fMenu->Frame().Height() - Bounds().Height());
}

float MenuWindow::ScrollOffset() const
{
	return -fMenu->Frame().top;
}

bool MenuWindow::ScrollBy(float dy)
{
	// The offset is held between 0 and ScrollLimit(). The result is false when the menu is already
	// at that end, which tells a caller that nothing moved.
	float offset = std::min(std::max(ScrollOffset() + dy, 0.0f), ScrollLimit());
	if (offset == ScrollOffset())
		return false;
	fMenu->MoveTo(0, -offset);
	fMenu->Invalidate();
	return true;
}

void MenuWindow::ScrollToItem(BMenuItem* item)
{
	if (item == nullptr || ScrollLimit() <= 0)
		return;
	BRect frame = item->Frame();
	// The arrow bands can cover items at both edges, so the item has to clear them too. With
	// offset 0, a window 300 high and an item ending at 320, the menu scrolls by 20 plus
	// kScrollBand, as far as the limit allows.
	float top = ScrollOffset() + kScrollBand;
	float bottom = ScrollOffset() + Bounds().Height() - kScrollBand;
	if (frame.top < top)
		ScrollBy(frame.top - top);
	else if (frame.bottom > bottom)
		ScrollBy(frame.bottom - bottom);
}

void MenuWindow::DispatchMessage(BMessage* message, BHandler* handler)
{
	MenuEvent event;
	if (fTracker != nullptr && MenuTracker::EventFromMessage(this, message, &event)) {
		fTracker->PushEvent(event);
		return;
	}
	BWindow::DispatchMessage(message, handler);
}

void MenuWindow::Place(BPoint where, BRect avoid, bool beside)
{
	BRect screen = BScreen(this).Frame();
	BRect frame = Frame();
	float width = frame.Width();
	float height = frame.Height();
	float x = where.x;
	float y = where.y;
	// With the right edge at 1023, a submenu 200 wide at 900 does not fit; if its item starts at
	// 700, it goes to 499.
	if (x + width > screen.right) {
		// A submenu goes to the left of its item; anything else is pushed in.
		x = beside && avoid.IsValid() ? avoid.left - width - 1 : screen.right - width;
	}
	if (!beside && avoid.IsValid() && y + height > screen.bottom) {
		// Below its title if it fits, else above; a menu that fits on neither
		// side takes the larger one and scrolls.
		float below = screen.bottom - y;
		float above = avoid.top - 1 - screen.top;
		// Take a title that starts at 500, a menu at 520 and a screen from 0 to 767: below is 247
		// and above is 499. A menu 400 high goes to 99, above the title; one 600 high is cut to
		// 499 and placed at 0.
		if (height > below && height <= above) {
			y = avoid.top - 1 - height;
		} else if (height > below) {
			height = std::max(below, above);
			y = below >= above ? y : avoid.top - 1 - height;
			// Shrinks the window but not the menu view, which is what makes the menu scroll.
			ResizeTo(width, height);
		}
	} else if (y + height > screen.bottom) {
		y = screen.bottom - height;
	}
	// Comes last, so the left and top edges win when the menu is larger than the screen.
	x = std::max(x, screen.left);
	y = std::max(y, screen.top);
	MoveTo(floorf(x), floorf(y));
}

void MenuWindow::Close()
{
	MenuData* data = MenuData::Of(fMenu);
	// The item is unselected while the menu is still attached. The menu must be out before Quit(),
	// which destroys the window with the children it still has, and nothing may touch the window
	// after that. The caller must hold the window's lock.
	data->Select(nullptr);
	RemoveChild(fMenu);
	data->window = nullptr;
	Quit();
}

// #pragma mark - shortcuts

namespace {

// Keys that Shift changes on the common layouts, back to the unshifted key.
uint32 Unshifted(uint32 key)
{
	// Both strings must keep the same length and order, as a position in one is looked up in the
	// other: '?' gives '/'. Key 0 is kept out because strchr() would match it with the end of the
	// string.
	static const char kShifted[] = "~!@#$%^&*()_+{}|:\"<>?";
	static const char kPlain[] = "`1234567890-=[]\\;',./";
	const char* at = key != 0 ? strchr(kShifted, (int)key) : nullptr;
	return at != nullptr ? (uint32)(unsigned char)kPlain[at - kShifted] : key;
}

uint32 Lower(uint32 key)
{
	return key >= 'A' && key <= 'Z' ? key - 'A' + 'a' : key;
}

BMenuItem* FindShortcut(BMenu* menu, uint32 key, uint32 modifiers)
{
	// Searches depth first and returns the first match in item order. An item with a submenu is
	// searched through, but its own shortcut is not considered. The key must come in lower case
	// and the modifiers already masked.
	MenuData* data = MenuData::Of(menu);
	for (BMenuItem* item : data->items) {
		if (item->Submenu() != nullptr) {
			BMenuItem* found = FindShortcut(item->Submenu(), key, modifiers);
			if (found != nullptr)
				return found;
			continue;
		}
		uint32 itemModifiers = 0;
		char shortcut = item->Shortcut(&itemModifiers);
		if (shortcut == 0)
			continue;
		// The command key is implied and the modifiers must match exactly, so Shift+Alt+S does not
		// reach an item for Alt+S.
		uint32 wanted = (itemModifiers | B_COMMAND_KEY) &
		                (B_SHIFT_KEY | B_COMMAND_KEY | B_CONTROL_KEY | B_OPTION_KEY);
		uint32 itemKey = Lower((uint8)shortcut);
		// The unshifted key is tried as well: an item for '=' with Shift is found when the key
		// arrives as '+'.
		if (wanted == modifiers && (itemKey == key || itemKey == Unshifted(key)))
			return item;
	}
	return nullptr;
}

bool EnabledChain(BMenuItem* item)
{
	// An item counts as enabled only if the menus above it and the items leading to them are
	// enabled too.
	if (!item->IsEnabled())
		return false;
	for (BMenu* menu = item->Menu(); menu != nullptr; menu = MenuData::Of(menu)->supermenu) {
		if (!menu->IsEnabled())
			return false;
		BMenuItem* super = MenuData::Of(menu)->superitem;
		if (super != nullptr && !super->IsEnabled())
			return false;
	}
	return true;
}

} // namespace

bool MenuBarShortcut(BMenuBar* bar, uint32 key, uint32 modifiers)
{
	// Drops lock keys and other bits that would spoil the exact comparison in FindShortcut().
	modifiers &= B_SHIFT_KEY | B_COMMAND_KEY | B_CONTROL_KEY | B_OPTION_KEY;
	if (key == B_ESCAPE && modifiers == B_COMMAND_KEY) {
		TrackBar(bar, BPoint(0, 0), true);
		return true;
	}
	BMenuItem* item = FindShortcut(bar, Lower(key), modifiers);
	if (item == nullptr)
		return false;
	// A disabled item swallows its shortcut, as the menu shows it is there.
	if (EnabledChain(item))
		item->Invoke();
	return true;
}

void InstallMenuHooks()
{
	static std::once_flag once;
	std::call_once(once, [] { Hooks().menuShortcut = MenuBarShortcut; });
}

} // namespace kit

using kit::MenuData;

status_t set_menu_info(menu_info* info)
{
	if (info == NULL)
		return B_BAD_VALUE;
	std::lock_guard<std::mutex> lock(kit::sMenuInfoLock);
	kit::sMenuInfo = *info;
	return B_OK;
}

status_t get_menu_info(menu_info* info)
{
	if (info == NULL)
		return B_BAD_VALUE;
	std::lock_guard<std::mutex> lock(kit::sMenuInfoLock);
	*info = kit::sMenuInfo;
	return B_OK;
}

// #pragma mark - BMenu

BMenu::BMenu(const char* title, menu_layout layout)
    : BView(BRect(0, 0, 10, 10), title, B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW),
      fMenuData(new MenuData(this, layout, true))
{
	SetViewColor(ui_color(B_MENU_BACKGROUND_COLOR));
	SetLowColor(ui_color(B_MENU_BACKGROUND_COLOR));
}

BMenu::BMenu(const char* title, float width, float height)
    : BView(BRect(0, 0, width, height), title, B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW),
      fMenuData(new MenuData(this, B_ITEMS_IN_MATRIX, false))
{
	SetViewColor(ui_color(B_MENU_BACKGROUND_COLOR));
	SetLowColor(ui_color(B_MENU_BACKGROUND_COLOR));
}

BMenu::BMenu(BRect frame, const char* name, uint32 resizingMode, uint32 flags, menu_layout layout,
             bool resizeToFit)
    : BView(frame, name, resizingMode, flags), fMenuData(new MenuData(this, layout, resizeToFit))
{
	SetViewColor(ui_color(B_MENU_BACKGROUND_COLOR));
	SetLowColor(ui_color(B_MENU_BACKGROUND_COLOR));
}

BMenu::~BMenu()
{
	// An open menu is taken out of its window first. The items go next, through RemoveItems(),
	// which still needs fMenuData.
	if (fMenuData->window != nullptr && fMenuData->window->Lock())
		fMenuData->window->Close();
	RemoveItems(0, CountItems(), true);
	delete fMenuData;
	fMenuData = nullptr;
}

void BMenu::AttachedToWindow()
{
	BView::AttachedToWindow();
	fMenuData->layoutValid = false;
}

void BMenu::DetachedFromWindow()
{
	BView::DetachedFromWindow();
}

void BMenu::MessageReceived(BMessage* message)
{
	BView::MessageReceived(message);
}

void BMenu::KeyDown(const char* bytes, int32 numBytes)
{
	BView::KeyDown(bytes, numBytes);
}

void BMenu::FrameResized(float newWidth, float newHeight)
{
	BView::FrameResized(newWidth, newHeight);
}

void BMenu::Draw(BRect updateRect)
{
	fMenuData->Layout();
	BRect bounds = Bounds();
	rgb_color background = ui_color(B_MENU_BACKGROUND_COLOR);
	SetLowColor(background);
	fMenuData->DrawItems(updateRect);
	if (fMenuData->window != nullptr && fMenuData->window->ScrollLimit() > 0) {
		// Bands with arrows where more items lie beyond the window's edge.
		kit::MenuWindow* window = fMenuData->window;
		// These are the menu's own coordinates: scrolled by 40 in a window 300 high, the visible
		// part runs from 40 to 340. The bands are drawn after the items so as to cover them.
		float top = window->ScrollOffset();
		float bottom = top + window->Bounds().Height();
		float middle = floorf((bounds.left + bounds.right) / 2);
		if (top > 0) {
			BRect band(bounds.left, top, bounds.right, top + kit::kScrollBand - 1);
			SetHighColor(background);
			FillRect(band);
			SetHighColor(ui_color(B_MENU_ITEM_TEXT_COLOR));
			FillTriangle(BPoint(middle - 4, top + 8), BPoint(middle + 4, top + 8),
			             BPoint(middle, top + 4));
		}
		if (top < window->ScrollLimit()) {
			BRect band(bounds.left, bottom - kit::kScrollBand + 1, bounds.right, bottom);
			SetHighColor(background);
			FillRect(band);
			SetHighColor(ui_color(B_MENU_ITEM_TEXT_COLOR));
			FillTriangle(BPoint(middle - 4, bottom - 8), BPoint(middle + 4, bottom - 8),
			             BPoint(middle, bottom - 4));
		}
		// The outline below then surrounds the visible part and not the whole menu.
		bounds.top = top;
		bounds.bottom = bottom;
	}
	if (fMenuData->window != nullptr) {
		// The frame of a menu in its own window: a dark outline with a bevel.
		SetHighColor(tint_color(background, B_DARKEN_4_TINT));
		StrokeRect(bounds);
		SetHighColor(tint_color(background, B_LIGHTEN_2_TINT));
		StrokeLine(BPoint(1, 1), BPoint(bounds.right - 1, 1));
		StrokeLine(BPoint(1, 1), BPoint(1, bounds.bottom - 1));
		SetHighColor(tint_color(background, B_DARKEN_1_TINT));
		StrokeLine(BPoint(bounds.right - 1, 2), BPoint(bounds.right - 1, bounds.bottom - 1));
		StrokeLine(BPoint(2, bounds.bottom - 1), BPoint(bounds.right - 1, bounds.bottom - 1));
	}
}

void BMenu::GetPreferredSize(float* width, float* height)
{
	fMenuData->Layout();
	if (width != NULL)
		*width = fMenuData->preferredWidth;
	if (height != NULL)
		*height = fMenuData->preferredHeight;
}

void BMenu::ResizeToPreferred()
{
	float width, height;
	GetPreferredSize(&width, &height);
	ResizeTo(width, height);
}

void BMenu::InvalidateLayout()
{
	fMenuData->layoutValid = false;
	if (Window() != NULL) {
		// A menu in its own window is laid out and resized at once; others wait for the next
		// Layout(), such as the one in Draw().
		if (fMenuData->window != nullptr) {
			fMenuData->Layout();
			ResizeTo(fMenuData->preferredWidth, fMenuData->preferredHeight);
			fMenuData->window->ResizeTo(fMenuData->preferredWidth, fMenuData->preferredHeight);
		}
		Invalidate();
	}
}

bool BMenu::AddItem(BMenuItem* item)
{
	return AddItem(item, CountItems());
}

bool BMenu::AddItem(BMenuItem* item, int32 index)
{
	// On false the item is not taken and stays with the caller. An item that belongs to a menu has
	// to be removed from it first.
	if (item == NULL || index < 0 || index > CountItems() || item->fMenu != NULL)
		return false;
	if (fMenuData->layout == B_ITEMS_IN_MATRIX)
		return false;
	fMenuData->items.insert(fMenuData->items.begin() + index, item);
	item->_SetMenu(this);
	// A marked item that joins a radio menu takes the mark from the others.
	if (item->IsMarked())
		fMenuData->ItemMarked(item);
	InvalidateLayout();
	return true;
}

bool BMenu::AddItem(BMenuItem* item, BRect frame)
{
	if (item == NULL || fMenuData->layout != B_ITEMS_IN_MATRIX || item->fMenu != NULL)
		return false;
	fMenuData->items.push_back(item);
	item->_SetMenu(this);
	item->fFrame = frame;
	InvalidateLayout();
	return true;
}

bool BMenu::AddItem(BMenu* submenu)
{
	return AddItem(submenu, CountItems());
}

bool BMenu::AddItem(BMenu* submenu, int32 index)
{
	return fMenuData->AddSubmenu(submenu, [&](BMenuItem* item) { return AddItem(item, index); });
}

bool BMenu::AddItem(BMenu* submenu, BRect frame)
{
	return fMenuData->AddSubmenu(submenu, [&](BMenuItem* item) { return AddItem(item, frame); });
}

bool BMenu::AddList(BList* list, int32 index)
{
	if (list == NULL || index < 0 || index > CountItems())
		return false;
	// Stops at the first item refused, and those before it stay in the menu. Three items added at
	// index 2 land at 2, 3 and 4.
	for (int32 i = 0; i < list->CountItems(); i++) {
		if (!AddItem((BMenuItem*)list->ItemAt(i), index + i))
			return false;
	}
	return true;
}

bool BMenu::AddSeparatorItem()
{
	return AddItem(new BSeparatorItem());
}

bool BMenu::RemoveItem(BMenuItem* item)
{
	int32 index = IndexOf(item);
	if (index < 0)
		return false;
	RemoveItems(index, 1, false);
	return true;
}

BMenuItem* BMenu::RemoveItem(int32 index)
{
	BMenuItem* item = ItemAt(index);
	if (item != NULL)
		RemoveItems(index, 1, false);
	return item;
}

bool BMenu::RemoveItems(int32 index, int32 count, bool deleteItems)
{
	if (index < 0 || count < 0 || index + count > CountItems())
		return false;
	for (int32 i = 0; i < count; i++) {
		// Each removal moves the rest down, so the index stays the same: RemoveItems(2, 3) takes
		// the items that were at 2, 3 and 4.
		BMenuItem* item = fMenuData->items[index];
		fMenuData->items.erase(fMenuData->items.begin() + index);
		// The selection must not point to an item that has left, as it may be deleted a few lines
		// on.
		if (fMenuData->selected == item)
			fMenuData->selected = nullptr;
		item->_SetMenu(NULL);
		if (deleteItems)
			delete item;
	}
	if (count > 0)
		InvalidateLayout();
	return true;
}

bool BMenu::RemoveItem(BMenu* submenu)
{
	for (int32 i = 0; i < CountItems(); i++) {
		BMenuItem* item = fMenuData->items[i];
		if (item->Submenu() == submenu) {
			RemoveItems(i, 1, false);
			// The submenu leaves with its item, which is no longer needed.
			item->fSubmenu = NULL;
			// AddSubmenu() refuses a menu that has a superitem, so this is needed before the
			// submenu can be added elsewhere. The submenu itself is left to the caller.
			MenuData::Of(submenu)->superitem = nullptr;
			MenuData::Of(submenu)->supermenu = nullptr;
			delete item;
			return true;
		}
	}
	return false;
}

BMenuItem* BMenu::ItemAt(int32 index) const
{
	if (index < 0 || index >= CountItems())
		return NULL;
	return fMenuData->items[index];
}

BMenu* BMenu::SubmenuAt(int32 index) const
{
	BMenuItem* item = ItemAt(index);
	return item != NULL ? item->Submenu() : NULL;
}

int32 BMenu::CountItems() const
{
	return (int32)fMenuData->items.size();
}

int32 BMenu::IndexOf(BMenuItem* item) const
{
	auto found = std::find(fMenuData->items.begin(), fMenuData->items.end(), item);
	return found == fMenuData->items.end() ? -1 : (int32)(found - fMenuData->items.begin());
}

int32 BMenu::IndexOf(BMenu* submenu) const
{
	for (int32 i = 0; i < CountItems(); i++) {
		if (fMenuData->items[i]->Submenu() == submenu)
			return i;
	}
	return -1;
}

BMenuItem* BMenu::FindItem(const char* label) const
{
	if (label == NULL)
		return NULL;
	for (BMenuItem* item : fMenuData->items) {
		// An item's own label is tried before its submenu, and the first match wins. Items without
		// a label are passed over.
		if (item->Label() != NULL && strcmp(item->Label(), label) == 0)
			return item;
		if (item->Submenu() != NULL) {
			BMenuItem* found = item->Submenu()->FindItem(label);
			if (found != NULL)
				return found;
		}
	}
	return NULL;
}

BMenuItem* BMenu::FindItem(uint32 command) const
{
	for (BMenuItem* item : fMenuData->items) {
		// Without the message check, a search for command 0 would hit items that have no message.
		if (item->Message() != NULL && item->Command() == command)
			return item;
		if (item->Submenu() != NULL) {
			BMenuItem* found = item->Submenu()->FindItem(command);
			if (found != NULL)
				return found;
		}
	}
	return NULL;
}

status_t BMenu::SetTargetForItems(BHandler* target)
{
	status_t result = B_OK;
	// Goes on after a failure and returns the last error. An empty menu gives B_OK.
	for (BMenuItem* item : fMenuData->items) {
		status_t status = item->SetTarget(target);
		if (status != B_OK)
			result = status;
	}
	return result;
}

status_t BMenu::SetTargetForItems(BMessenger messenger)
{
	status_t result = B_OK;
	for (BMenuItem* item : fMenuData->items) {
		status_t status = item->SetTarget(messenger);
		if (status != B_OK)
			result = status;
	}
	return result;
}

void BMenu::SetEnabled(bool enabled)
{
	if (fMenuData->enabled == enabled)
		return;
	// Stored before the superitem is told, so a call back with the same value returns at once.
	fMenuData->enabled = enabled;
	if (fMenuData->superitem != nullptr)
		fMenuData->superitem->SetEnabled(enabled);
	if (Window() != NULL)
		Invalidate();
}

void BMenu::SetRadioMode(bool on)
{
	fMenuData->radioMode = on;
	// Taking the label from the marked item needs radio mode, so the two setters keep the flags in
	// step: switching radio mode off clears both, and SetLabelFromMarked(true) sets both.
	if (!on)
		fMenuData->labelFromMarked = false;
}

void BMenu::SetTriggersEnabled(bool enabled)
{
	fMenuData->triggersEnabled = enabled;
}

void BMenu::SetMaxContentWidth(float maxWidth)
{
	fMenuData->maxContentWidth = maxWidth;
	InvalidateLayout();
}

void BMenu::SetLabelFromMarked(bool on)
{
	fMenuData->labelFromMarked = on;
	if (on)
		fMenuData->radioMode = true;
}

bool BMenu::IsLabelFromMarked()
{
	return fMenuData->labelFromMarked;
}

bool BMenu::IsEnabled() const
{
	if (!fMenuData->enabled)
		return false;
	return fMenuData->supermenu == nullptr || fMenuData->supermenu->IsEnabled();
}

bool BMenu::IsRadioMode() const
{
	return fMenuData->radioMode;
}

bool BMenu::AreTriggersEnabled() const
{
	return fMenuData->triggersEnabled;
}

float BMenu::MaxContentWidth() const
{
	return fMenuData->maxContentWidth;
}

BMenuItem* BMenu::FindMarked()
{
	for (BMenuItem* item : fMenuData->items) {
		if (item->IsMarked())
			return item;
	}
	return NULL;
}

int32 BMenu::FindMarkedIndex()
{
	// With nothing marked, IndexOf() looks for NULL, which AddItem() never lets in, and gives -1.
	return IndexOf(FindMarked());
}

BMenu* BMenu::Supermenu() const
{
	return fMenuData->supermenu;
}

BMenuItem* BMenu::Superitem() const
{
	return fMenuData->superitem;
}

menu_layout BMenu::Layout() const
{
	return fMenuData->layout;
}

BPoint BMenu::ScreenLocation()
{
	BMenuItem* super = fMenuData->superitem;
	BMenu* parent = fMenuData->supermenu;
	if (super == nullptr || parent == nullptr || parent->Window() == NULL)
		return BPoint(0, 0);
	BRect frame = parent->ConvertToScreen(super->Frame());
	if (parent->Layout() == B_ITEMS_IN_ROW)
		return BPoint(frame.left, frame.bottom + 1);
	// Raised by 2, the default top margin of a column, so that the submenu's first item is level
	// with its superitem.
	return BPoint(frame.right + 1, frame.top - 2);
}

void BMenu::SetItemMargins(float left, float top, float right, float bottom)
{
	fMenuData->marginLeft = left;
	fMenuData->marginTop = top;
	fMenuData->marginRight = right;
	fMenuData->marginBottom = bottom;
	InvalidateLayout();
}

void BMenu::GetItemMargins(float* left, float* top, float* right, float* bottom) const
{
	if (left != NULL)
		*left = fMenuData->marginLeft;
	if (top != NULL)
		*top = fMenuData->marginTop;
	if (right != NULL)
		*right = fMenuData->marginRight;
	if (bottom != NULL)
		*bottom = fMenuData->marginBottom;
}

BMenuItem* BMenu::Track(bool startOpened, BRect* specialRect)
{
	BWindow* owner = Window();
	// A second call while the menu is being tracked returns NULL and starts no other tracker. The
	// flag is cleared once Run() returns.
	if (fMenuData->tracking)
		return NULL;
	fMenuData->tracking = true;
	kit::MenuTracker tracker(this, owner);
	BMenuItem* chosen = tracker.Run(ScreenLocation(), startOpened, specialRect, false);
	fMenuData->tracking = false;
	return chosen;
}
