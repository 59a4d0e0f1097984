/*
 * Implements menu items and separators: their label, state, shortcut and submenu, how they paint
 * themselves and how they send their message. An item has no view of its own, so it measures and
 * draws through the menu that holds it, in the frame which that menu's layout assigned. State
 * changes are passed to the menu's MenuData, which redraws the item or handles the mark. Links
 * between an item, its submenu and the parent menu are kept in step by the constructor, _SetMenu
 * and the destructor.
 */
#include <MenuItem.h>

#include <Application.h>
#include <Looper.h>
#include <Message.h>
#include <Window.h>

#include "platform/interface/MenuPrivate.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

using kit::MenuData;

namespace {

// The copy comes from strdup, so it is released with free. NULL turns into an empty string, which
// lets the rest of the class use fLabel unchecked.
char* CopyLabel(const char* label)
{
	return strdup(label != NULL ? label : "");
}

} // namespace

// The frame starts out empty, with right and bottom below left and top, until a layout fills it. A
// shortcut gains the Command key in addition to the given modifiers; without a shortcut the
// modifiers are dropped.
BMenuItem::BMenuItem(const char* label, BMessage* message, char shortcut, uint32 modifiers)
    : BInvoker(message, NULL), fLabel(CopyLabel(label)), fSubmenu(NULL), fMenu(NULL),
      fFrame(0, 0, -1, -1), fModifiers(shortcut != 0 ? modifiers | B_COMMAND_KEY : 0),
      fShortcut(shortcut), fTrigger(0), fEnabled(true), fMarked(false), fSelected(false)
{
}

BMenuItem::BMenuItem(BMenu* menu, BMessage* message)
    : BInvoker(message, NULL), fLabel(CopyLabel(menu != NULL ? menu->Name() : NULL)),
      fSubmenu(menu), fMenu(NULL), fFrame(0, 0, -1, -1), fModifiers(0), fShortcut(0), fTrigger(0),
      fEnabled(true), fMarked(false), fSelected(false)
{
	if (menu != NULL) {
		// The submenu points back to its item through superitem, and the destructor must undo that
		// link.
		MenuData::Of(menu)->superitem = this;
		// A pop-up that shows its choice starts with the marked item's label.
		BMenuItem* marked = MenuData::Of(menu)->labelFromMarked ? menu->FindMarked() : NULL;
		if (marked != NULL) {
			free(fLabel);
			fLabel = CopyLabel(marked->Label());
		}
	}
}

BMenuItem::~BMenuItem()
{
	// The item leaves its menu while it is still intact. The submenu's back links are then cleared
	// before it is deleted, so its destructor finds no pointer to this half-destroyed item. The
	// item owns its submenu.
	if (fMenu != NULL)
		fMenu->RemoveItem(this);
	if (fSubmenu != NULL) {
		MenuData::Of(fSubmenu)->superitem = nullptr;
		MenuData::Of(fSubmenu)->supermenu = nullptr;
		delete fSubmenu;
	}
	free(fLabel);
}

// Keeps the submenu's supermenu in step with the item's own menu. An item taken out of its menu
// also loses its selection.
void BMenuItem::_SetMenu(BMenu* menu)
{
	fMenu = menu;
	if (fSubmenu != NULL)
		MenuData::Of(fSubmenu)->supermenu = menu;
	if (menu == NULL)
		fSelected = false;
}

void BMenuItem::SetLabel(const char* label)
{
	if (label != NULL && strcmp(label, fLabel) == 0)
		return;
	free(fLabel);
	fLabel = CopyLabel(label);
	if (fMenu != NULL) {
		fMenu->InvalidateLayout();
		// A bar resized to fit its items keeps following them.
		MenuData* data = MenuData::Of(fMenu);
		if (data->isBar && data->resizeToFit && fMenu->Window() != NULL)
			fMenu->ResizeToPreferred();
	}
}

void BMenuItem::SetEnabled(bool enabled)
{
	if (fEnabled == enabled)
		return;
	fEnabled = enabled;
	// The state is copied to the submenu because IsEnabled checks both flags: a submenu disabled
	// on its own disables its item too.
	if (fSubmenu != NULL && MenuData::Of(fSubmenu)->enabled != enabled) {
		MenuData::Of(fSubmenu)->enabled = enabled;
	}
	if (fMenu != NULL)
		MenuData::Of(fMenu)->InvalidateItem(this);
}

void BMenuItem::SetMarked(bool marked)
{
	if (fMarked == marked)
		return;
	fMarked = marked;
	if (fMenu != NULL) {
		// The menu is told of a new mark but not of a cleared one. As fMarked is already set by
		// then, a nested SetMarked(true) on this item returns at once.
		if (marked)
			MenuData::Of(fMenu)->ItemMarked(this);
		MenuData::Of(fMenu)->InvalidateItem(this);
	}
}

void BMenuItem::SetTrigger(char trigger)
{
	fTrigger = trigger;
}

void BMenuItem::SetShortcut(char shortcut, uint32 modifiers)
{
	fShortcut = shortcut;
	fModifiers = shortcut != 0 ? modifiers | B_COMMAND_KEY : 0;
	if (fMenu != NULL)
		fMenu->InvalidateLayout();
}

const char* BMenuItem::Label() const
{
	return fLabel;
}

// An item counts as enabled when its own flag, its submenu's flag and its menu all agree; an item
// outside a menu skips the last test.
bool BMenuItem::IsEnabled() const
{
	if (!fEnabled)
		return false;
	if (fSubmenu != NULL && !MenuData::Of(fSubmenu)->enabled)
		return false;
	return fMenu == NULL || fMenu->IsEnabled();
}

bool BMenuItem::IsMarked() const
{
	return fMarked;
}

char BMenuItem::Trigger() const
{
	return fTrigger;
}

char BMenuItem::Shortcut(uint32* modifiers) const
{
	if (modifiers != NULL)
		*modifiers = fModifiers;
	return fShortcut;
}

BMenu* BMenuItem::Submenu() const
{
	return fSubmenu;
}

BMenu* BMenuItem::Menu() const
{
	return fMenu;
}

BRect BMenuItem::Frame() const
{
	// Brings the layout up to date first, so the frame reflects recent changes. Code that reads
	// fFrame directly relies on a layout having run already.
	if (fMenu != NULL)
		MenuData::Of(fMenu)->Layout();
	return fFrame;
}

bool BMenuItem::IsSelected() const
{
	return fSelected;
}

BPoint BMenuItem::ContentLocation() const
{
	if (fMenu == NULL)
		return fFrame.LeftTop();
	kit::MenuMetrics metrics = MenuData::Of(fMenu)->Metrics();
	if (fMenu->Layout() == B_ITEMS_IN_ROW)
		return BPoint(fFrame.left + metrics.barPadding, fFrame.top + metrics.itemPadding);
	if (fMenu->Layout() == B_ITEMS_IN_MATRIX)
		return BPoint(fFrame.left + 2, fFrame.top + metrics.itemPadding);
	return BPoint(fFrame.left + metrics.markWidth, fFrame.top + metrics.itemPadding);
}

// Sends the given message, or the item's own if that is NULL; with neither it fails with
// B_BAD_VALUE. A disabled item sends nothing.
status_t BMenuItem::Invoke(BMessage* message)
{
	if (!IsEnabled())
		return B_ERROR;
	if (message == NULL)
		message = Message();
	if (message == NULL)
		return B_BAD_VALUE;

	// The extra fields go into a copy, so the stored message doesn't collect them with each
	// invocation. The index is -1 for an item outside a menu.
	BMessage copy(*message);
	copy.AddInt64("when", system_time());
	copy.AddPointer("source", this);
	copy.AddInt32("index", fMenu != NULL ? fMenu->IndexOf(this) : -1);

	BMessenger target = Messenger();
	if (target.IsValid())
		return target.SendMessage(&copy);

	// Without a target the message goes to the window of the menu tree.
	BLooper* looper = NULL;
	if (fMenu != NULL) {
		BMenu* root = MenuData::Of(fMenu)->Root();
		MenuData* rootData = MenuData::Of(root);
		// The root menu's window is used only while rootData->window is unset; otherwise the
		// fallback target is tried. If neither gives a looper, the application gets the message.
		if (rootData->window == nullptr && root->Window() != NULL)
			looper = root->Window();
		else if (rootData->fallbackTarget != nullptr)
			looper = rootData->fallbackTarget;
	}
	if (looper == NULL)
		looper = be_app;
	if (looper == NULL)
		return B_BAD_VALUE;
	return looper->PostMessage(&copy);
}

void BMenuItem::GetContentSize(float* width, float* height)
{
	float labelWidth = 0;
	float labelHeight = 0;
	// Text is measured with the menu's font, so an item without a menu reports a size of zero.
	if (fMenu != NULL) {
		labelWidth = fMenu->StringWidth(fLabel);
		labelHeight = MenuData::Of(fMenu)->Metrics().fontHeight;
	}
	if (width != NULL)
		*width = labelWidth;
	if (height != NULL)
		*height = labelHeight;
}

// The buffer must hold strlen(fLabel) + 4 bytes: the ellipsis takes three and the terminator one,
// and even an empty label can be replaced by an ellipsis.
void BMenuItem::TruncateLabel(float maxWidth, char* newLabel)
{
	size_t length = strlen(fLabel);
	strcpy(newLabel, fLabel);
	if (fMenu == NULL || fMenu->StringWidth(newLabel) <= maxWidth)
		return;
	static const char kEllipsis[] = "\xE2\x80\xA6";
	float ellipsis = fMenu->StringWidth(kEllipsis);
	// Drops one character at a time until the rest fits along with the ellipsis. For "Café", five
	// bytes long, the first cut lands inside the two-byte é and steps back to 3, keeping "Caf". If
	// nothing fits, the ellipsis stands alone.
	while (length > 0) {
		length--;
		// Cut at a UTF-8 character boundary.
		while (length > 0 && ((unsigned char)fLabel[length] & 0xC0) == 0x80)
			length--;
		if (fMenu->StringWidth(fLabel, (int32)length) + ellipsis <= maxWidth)
			break;
	}
	memcpy(newLabel, fLabel, length);
	strcpy(newLabel + length, kEllipsis);
}

void BMenuItem::DrawContent()
{
	if (fMenu == NULL)
		return;
	kit::MenuMetrics metrics = MenuData::Of(fMenu)->Metrics();
	BPoint location = ContentLocation();
	// The room the layout gave the content (see MenuData::Layout).
	float available = fFrame.right + 1 - location.x;
	MenuData* data = MenuData::Of(fMenu);
	if (fMenu->Layout() == B_ITEMS_IN_COLUMN) {
		// A column also reserves space for shortcuts and arrows. With 180 to start with and a
		// shortcut column of 40, 180 - 12 - 56 leaves 112, less the arrow width if the menu has
		// submenus.
		available -= 12;
		if (data->shortcutColumn > 0)
			available -= data->shortcutColumn + 16;
		if (data->hasSubmenus)
			available -= metrics.arrowWidth;
	} else if (fMenu->Layout() == B_ITEMS_IN_ROW) {
		available -= metrics.barPadding;
	}
	float height = 0;
	GetContentSize(NULL, &height);
	float baseline = location.y + metrics.fontAscent;
	fMenu->MovePenTo(location.x, baseline);
	// If no room is left at all, the full label is drawn instead of a lone ellipsis.
	if (fMenu->StringWidth(fLabel) > available && available > 0) {
		char* shortened = (char*)malloc(strlen(fLabel) + 4);
		TruncateLabel(available, shortened);
		fMenu->DrawString(shortened);
		free(shortened);
	} else {
		fMenu->DrawString(fLabel);
	}
}

void BMenuItem::Draw()
{
	if (fMenu == NULL)
		return;
	MenuData* data = MenuData::Of(fMenu);
	kit::MenuMetrics metrics = data->Metrics();
	bool enabled = IsEnabled();
	// A disabled item that has a submenu still shows its highlight, though its text is greyed
	// below.
	bool highlighted = fSelected && (enabled || fSubmenu != NULL);

	rgb_color background = ui_color(B_MENU_BACKGROUND_COLOR);
	rgb_color fill = highlighted ? ui_color(B_MENU_SELECTED_BACKGROUND_COLOR) : background;
	rgb_color text =
	    highlighted ? ui_color(B_MENU_SELECTED_ITEM_TEXT_COLOR) : ui_color(B_MENU_ITEM_TEXT_COLOR);
	if (!enabled)
		text = tint_color(background, B_DISABLED_LABEL_TINT);

	fMenu->SetDrawingMode(B_OP_COPY);
	fMenu->SetHighColor(fill);
	fMenu->SetLowColor(fill);
	fMenu->FillRect(fFrame);
	if (highlighted && fMenu->Layout() != B_ITEMS_IN_ROW) {
		fMenu->SetHighColor(tint_color(fill, B_DARKEN_1_TINT));
		fMenu->StrokeLine(fFrame.LeftBottom(), fFrame.RightBottom());
	}

	fMenu->SetHighColor(text);
	fMenu->SetDrawingMode(B_OP_OVER);
	DrawContent();

	// Items in a row show no check mark, arrow or shortcut, so drawing ends here with the copy
	// mode restored.
	if (fMenu->Layout() == B_ITEMS_IN_ROW) {
		fMenu->SetDrawingMode(B_OP_COPY);
		return;
	}

	float middle = floorf((fFrame.top + fFrame.bottom) / 2);
	fMenu->SetDrawingMode(B_OP_COPY);
	if (fMarked) {
		// A check mark in the margin, two pixels thick.
		float x = fFrame.left + 6;
		// With the frame's left at 0 and middle at 10, the strokes run from (6, 10) to (9, 13) to
		// (15, 6). The pen size is reset afterwards because the items share the menu's view.
		fMenu->SetPenSize(2);
		fMenu->StrokeLine(BPoint(x, middle), BPoint(x + 3, middle + 3));
		fMenu->StrokeLine(BPoint(x + 3, middle + 3), BPoint(x + 9, middle - 4));
		fMenu->SetPenSize(1);
	}

	float right = fFrame.right - 8;
	// The arrow's space is taken off even for items without a submenu, so shortcuts end at the
	// same right edge throughout the menu.
	if (data->hasSubmenus) {
		if (fSubmenu != NULL) {
			float x = fFrame.right - 8;
			fMenu->FillTriangle(BPoint(x - 4, middle - 4), BPoint(x, middle),
			                    BPoint(x - 4, middle + 4));
		}
		right -= metrics.arrowWidth - 4;
	}
	if (fShortcut != 0) {
		char shortcut[64];
		MenuData::ShortcutText(fShortcut, fModifiers, shortcut, sizeof(shortcut));
		float width = fMenu->StringWidth(shortcut);
		fMenu->SetDrawingMode(B_OP_OVER);
		fMenu->DrawString(shortcut,
		                  BPoint(right - width, ContentLocation().y + metrics.fontAscent));
		fMenu->SetDrawingMode(B_OP_COPY);
	}
}

// Requests a redraw; Draw takes the colours from fSelected, so that must already hold the new
// state.
void BMenuItem::Highlight(bool on)
{
	if (fMenu != NULL)
		MenuData::Of(fMenu)->InvalidateItem(this);
}

// #pragma mark - BSeparatorItem

BSeparatorItem::BSeparatorItem() : BMenuItem("", NULL)
{
	// The base version is named because a plain call would reach the empty override below and
	// leave the separator enabled.
	BMenuItem::SetEnabled(false);
}

BSeparatorItem::~BSeparatorItem() {}

void BSeparatorItem::SetEnabled(bool enabled)
{
	// A separator is never enabled.
}

void BSeparatorItem::GetContentSize(float* width, float* height)
{
	if (width != NULL)
		*width = 2;
	if (height != NULL)
		*height = 9;
}

void BSeparatorItem::Draw()
{
	BMenu* menu = Menu();
	if (menu == NULL)
		return;
	BRect frame = Frame();
	rgb_color background = ui_color(B_MENU_BACKGROUND_COLOR);
	menu->SetHighColor(background);
	menu->FillRect(frame);
	// In a row the separator is a vertical groove, a dark line with a light one to its right.
	if (menu->Layout() == B_ITEMS_IN_ROW) {
		float x = floorf((frame.left + frame.right) / 2);
		menu->SetHighColor(tint_color(background, B_DARKEN_2_TINT));
		menu->StrokeLine(BPoint(x, frame.top + 2), BPoint(x, frame.bottom - 2));
		menu->SetHighColor(tint_color(background, B_LIGHTEN_2_TINT));
		menu->StrokeLine(BPoint(x + 1, frame.top + 2), BPoint(x + 1, frame.bottom - 2));
		return;
	}
	// Elsewhere the groove is horizontal: a frame from 0 to 8 puts the dark line at 4 and the
	// light one at 5.
	float y = floorf((frame.top + frame.bottom) / 2);
	menu->SetHighColor(tint_color(background, B_DARKEN_2_TINT));
	menu->StrokeLine(BPoint(frame.left + 2, y), BPoint(frame.right - 2, y));
	menu->SetHighColor(tint_color(background, B_LIGHTEN_2_TINT));
	menu->StrokeLine(BPoint(frame.left + 2, y + 1), BPoint(frame.right - 2, y + 1));
}
