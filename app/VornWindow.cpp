/*
 * Builds the editor window, computes its layout, fills its menus and switches the document shown.
 * The constructor creates the draw port first, because the scroll bars, editor and status bar are
 * handed it, then the menu bar, whose height MyMetrics needs to place the panes. A render thread
 * runs on the editor view, and ChangeBuff asks for a redraw through the port. The font menus are
 * brought up to date from the editor's font whenever the menus open. The destructor ends the
 * render thread before the views go.
 */
#include "app/VornWindow.h"

#include "app/AppCodes.h"
#include "app/FFont.h"
#include "app/InterfaceFonts.h"
#include "app/Mover.h"
#include "core/Buff.h"
#include "editor/BMapView.h"
#include "editor/BSBar.h"
#include "editor/EditorCodes.h"
#include "editor/HintView.h"
#include "editor/StatusView.h"
#include "project/controlview.h"
#include "project/listview.h"
#include "project/outputview.h"
#include "snippets/TIconMenu.h"

#include <InterfaceDefs.h>
#include <ListView.h>
#include <Menu.h>
#include <MenuBar.h>
#include <MenuItem.h>
#include <Message.h>
#include <StringItem.h>

#include <math.h>
#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <atomic>

namespace {

// The atomic step gives each window its own number even if two are built at once, which keeps the
// port and thread names distinct.
std::atomic<int32> sWindowCount(1);

// SetCodeCompletion shows the "on" state in a constant of the same value, so the two have to
// change together.
const rgb_color kBlueish = {20, 155, 230, 255};

} // namespace

VornWindow::VornWindow(BRect frame, Buff* document)
    : EditorWindow(frame, "Vorn", B_DOCUMENT_WINDOW, 0x02000000, B_CURRENT_WORKSPACE),
      statusBar(NULL), hintView(NULL), verticalMover(NULL), horizontalMover(NULL), fileList(NULL),
      buildPane(NULL), outputPane(NULL), fillView(NULL), projectOpen(false), codeCompletion(true),
      currentDoc(NULL), mapView(NULL), scrollH(NULL), scrollV(NULL), menuBar(NULL),
      fontNameMenu(NULL), fontSizeMenu(NULL), fontNameItem(NULL), fontSizeItem(NULL),
      fileMenu(NULL), projectMenu(NULL), viewMenu(NULL), fontFamilyItems(20), renderThread(0),
      drawPort(0), menuHeight(0), fNewProjectPanel(NULL), fBackupPanel(NULL)
{
	// A right and bottom of -1 make the rectangles empty until MyMetrics fills them.
	for (BRect& rect : paneRects)
		rect = BRect(0, 0, -1, -1);
	// No pulses while the views are being built; the half-second rate is set once they are in
	// place.
	SetPulseRate(0);
	windowNumber = sWindowCount.fetch_add(1);
	char name[64];
	snprintf(name, sizeof(name), "#%d DrawPort", int(windowNumber));
	drawPort = create_port(RENDER_PORT_CAPACITY, name);
	splitLeft = 200;
	splitList = 515;
	splitOutput = 400;
	splitHint = 600;

	menuBar = new BMenuBar(BRect(0, 0, frame.Width(), 14), "TopMenu",
	                       B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP, B_ITEMS_IN_ROW, true);
	CreateMenus(menuBar);
	AddChild(menuBar);
	MyMetrics();

	scrollV = new BSBar(paneRects[SCROLL_V_RECT], "ScrV", drawPort, 0, 100, B_VERTICAL);
	scrollH = new BSBar(paneRects[SCROLL_H_RECT], "ScrH", drawPort, 0, 600, B_HORIZONTAL);
	verticalMover =
	    new Mover(paneRects[VERTICAL_MOVER_RECT], B_FOLLOW_LEFT | B_FOLLOW_TOP_BOTTOM, true);
	horizontalMover =
	    new Mover(paneRects[HORIZONTAL_MOVER_RECT], B_FOLLOW_LEFT_RIGHT | B_FOLLOW_BOTTOM, false);
	mapView = new BMapView(this, document, paneRects[EDITOR_RECT], "VORN:BMView", scrollV, scrollH,
	                       drawPort);
	fileList = new listview(paneRects[FILE_LIST_RECT], "vwList");
	buildPane = new controlview(paneRects[BUILD_PANE_RECT], "vwControl");
	outputPane = new outputview(paneRects[OUTPUT_RECT], "vwOuput");
	hintView = new HintView(paneRects[HINT_RECT], "vwHint");
	fillView =
	    new BView(paneRects[FILL_RECT], "vwFill", B_FOLLOW_RIGHT | B_FOLLOW_BOTTOM, B_WILL_DRAW);

	rgb_color panel = ui_color(B_PANEL_BACKGROUND_COLOR);
	fileList->SetViewColor(panel);
	buildPane->SetViewColor(panel);
	fillView->SetViewColor(panel);
	hintView->SetViewColor(kBlueish);

	// Windows cycle through four cursors: numbers 1 to 4 give the offsets 0, 4, 8 and 12, and
	// number 5 starts again at 0.
	mapView->ChangeCursor(DEFAULT_CURSOR + 4 * ((windowNumber - 1) % 4));
	statusBar = new StatusView(paneRects[STATUS_RECT], "StView", drawPort);
	statusBar->SetSearch("Search");
	statusBar->SetReplace("Replace");
	ChangeBuff(document);

	AddChild(horizontalMover);
	AddChild(verticalMover);
	AddChild(mapView);
	AddChild(buildPane);
	AddChild(scrollH);
	AddChild(scrollV);
	AddChild(fileList);
	AddChild(statusBar);
	AddChild(outputPane);
	AddChild(hintView);
	AddChild(fillView);
	// Taking the menu bar out and adding it again moves it to the end of the child list, after the
	// panes.
	RemoveChild(menuBar);
	AddChild(menuBar);

	FixDisp();
	mapView->MakeFocus(true);

	snprintf(name, sizeof(name), "#%d Renderer", int(windowNumber));
	thread_id thread = spawn_thread(BMapView::DrawThread, name, B_DISPLAY_PRIORITY, mapView);
	// A spawned thread starts suspended. If spawning or resuming fails, 0 tells the destructor
	// that there is no thread to wait for.
	renderThread = thread >= 0 && resume_thread(thread) == B_OK ? thread : 0;

	AddPlaceShortcuts();
	SetPulseRate(500000);
	projectOpen = false;
	codeCompletion = true;
	// Comes last because it uses the editor's font, the scroll bars, the hint pane and the view
	// menu.
	LoadPrefs();
}

VornWindow::~VornWindow()
{
	// Deleting the port makes a blocked read on it return with an error, so this has to happen
	// before the wait below.
	if (drawPort > 0)
		delete_port(drawPort);
	if (renderThread > 0) {
		// The render thread may be waiting for this window's lock: let it
		// finish its pass, see the port gone and end.
		int32 locks = 0;
		// The lock can be nested, so it is released as often as this thread holds it and taken
		// again the same number of times. Waiting while holding it could deadlock with the render
		// thread.
		while (IsLocked() && LockingThread() == find_thread(NULL)) {
			Unlock();
			locks++;
		}
		status_t result;
		wait_for_thread(renderThread, &result);
		while (locks-- > 0)
			Lock();
	}
	// BWindow deletes the child views only after this body, so the editor's stats still exist here
	// and the document can let go of them.
	if (currentDoc != NULL)
		currentDoc->DeRegister(mapView->stats);
	delete fNewProjectPanel;
	delete fBackupPanel;
}

// #pragma mark - layout

void VornWindow::MyMetrics()
{
	// Only computes rectangles; the constructor and FixDisp give them to the views. With W = 800,
	// a menu 20 high, S = 20 and the initial splits of 200 and 400, the editor gets (200, 22, 786,
	// 365), the horizontal scroll bar runs from 366 to 380 and the status bar from 381 to 400.
	BRect bounds = Bounds();
	float W = bounds.Width();
	float H = bounds.Height();
	float M = menuBar != NULL ? menuBar->Bounds().Height() : 0;
	font_height height;
	be_plain_font2->GetHeight(&height);
	// Rounded up so that the status row falls on whole pixels: an ascent of 10.3 gives 19.3, then
	// 20.
	float S = ceilf(height.ascent + 9);
	float L = splitLeft, T = splitList, G = splitOutput, R = splitHint;
	menuHeight = M;
	paneRects[EDITOR_RECT] = BRect(L, M + 2, W - 14, G - S - 15);
	paneRects[STATUS_RECT] = BRect(L, G - S + 1, W, G);
	paneRects[SCROLL_H_RECT] = BRect(L, G - S - 14, W - 14, G - S);
	paneRects[SCROLL_V_RECT] = BRect(W - 13, M + 1, W + 1, G - S - 15);
	paneRects[VERTICAL_MOVER_RECT] = BRect(L - 6, M + 1, L - 1, H);
	paneRects[FILE_LIST_RECT] = BRect(0, M, L - 7, T);
	paneRects[BUILD_PANE_RECT] = BRect(0, T + 1, L - 7, H);
	paneRects[HORIZONTAL_MOVER_RECT] = BRect(L - 1, G + 1, W, G + 6);
	paneRects[OUTPUT_RECT] = BRect(L, G + 7, R, H);
	paneRects[FILL_RECT] = BRect(W - 14, G - S - 14, W, G - S);
	paneRects[HINT_RECT] = BRect(R, G + 7, W, H);
	// At the minimum width of L + 14 the editor's rectangle has zero width but is not yet
	// inverted.
	SetSizeLimits(L + 14, 30000, M, 30000);
}

void VornWindow::Shove(BView* view, BRect rect)
{
	view->MoveTo(rect.left, rect.top);
	view->ResizeTo(rect.Width(), rect.Height());
}

// Applies what MyMetrics last computed, so that has to run first. Views not named here keep their
// present frames.
void VornWindow::FixDisp()
{
	Shove(mapView, paneRects[EDITOR_RECT]);
	Shove(scrollH, paneRects[SCROLL_H_RECT]);
	Shove(statusBar, paneRects[STATUS_RECT]);
}

// #pragma mark - menus

BMenu* VornWindow::MenuFrom(const MenIt* table)
{
	// Row 0 holds the menu's title; the items follow up to the end row.
	BMenu* menu = new BMenu(table[0].label, B_ITEMS_IN_COLUMN);
	for (int i = 1; !MenuTableEnd(table[i]); i++) {
		const char* label = table[i].label;
		BMenuItem* item = NULL;
		BMenu* submenu = NULL;
		// The first byte is either a kind code or the shortcut key of an ordinary item. The cast
		// matters because a plain char may be negative for bytes above 127.
		switch (uint8(label[0])) {
			case MENU_SEPARATOR:
				menu->AddSeparatorItem();
				break;
			case MENU_PREFERENCES:
				Fumble(menu, &item, &submenu, PrefsMenu);
				break;
			// The item and submenu are kept in members because the font names are filled in when
			// the menus open, not here.
			case MENU_FONT_NAME:
				Fumble(menu, &fontNameItem, &fontNameMenu, NULL);
				break;
			case MENU_THIRD_KIND:
				Fumble(menu, &item, &submenu, NULL);
				break;
			case MENU_FONT_SIZE:
				Fumble(menu, &fontSizeItem, &fontSizeMenu, NULL);
				break;
			default:
				menu->AddItem(new BMenuItem(MenuLabel(label), new BMessage(table[i].what), label[0],
				                            MenuModifiers(label)));
				break;
		}
	}
	return menu;
}

// Hands back both the item and its submenu. A table is built through MenuFrom, which may call this
// method again for nested menus. Without a table the submenu is empty and the item shows the
// placeholder name until it gets a label, as DoMenuFontSize does for the size menu.
void VornWindow::Fumble(BMenu* menu, BMenuItem** item, BMenu** submenu, const MenIt* table)
{
	*submenu = table != NULL ? MenuFrom(table) : new BMenu("HAHA :-)");
	*item = new BMenuItem(*submenu);
	menu->AddItem(*item);
}

void VornWindow::CreateMenus(BMenuBar* bar)
{
	bar->AddItem(new TIconMenu(MenuFrom(AppMenu)));
	fileMenu = MenuFrom(DocumentMenu);
	bar->AddItem(fileMenu);
	bar->AddItem(MenuFrom(EditMenu));
	bar->AddItem(MenuFrom(MoreEditMenu));
	projectMenu = MenuFrom(ProjectMenu);
	bar->AddItem(projectMenu);
	bar->AddItem(MenuFrom(ToolsMenu));
	viewMenu = MenuFrom(WinMenu);
	bar->AddItem(viewMenu);
	EnableProjectItems(false);
}

// Items are found by position, with separators counted, so adding or moving a row in the menu
// tables changes what is switched here. A position past the end gives NULL and is skipped.
void VornWindow::EnableProjectItems(bool enabled)
{
	static const int32 kProjectItems[] = {0, 1, 3, 4, 5, 7, 8};
	if (BMenuItem* item = fileMenu->ItemAt(6))
		item->SetEnabled(enabled);
	for (int32 index : kProjectItems) {
		if (BMenuItem* item = projectMenu->ItemAt(index))
			item->SetEnabled(enabled);
	}
	for (int32 index = 0; index < 2; index++) {
		if (BMenuItem* item = viewMenu->ItemAt(index))
			item->SetEnabled(enabled);
	}
}

// The parent's placeholder name is replaced as soon as the current family is found among the
// items.
void VornWindow::ProcTitle(BMenuItem* item, BMenuItem* parent, bool marked)
{
	item->SetMarked(marked);
	if (marked && parent != NULL)
		parent->SetLabel("Font Type");
}

void VornWindow::MenusBeginning()
{
	DoMenuFontSize();
	DoMenuFontName();
}

void VornWindow::DoMenuFontName()
{
	if (fontNameMenu == NULL)
		return;
	font_family currentFamily;
	font_style currentStyle;
	mapView->font.GetFamilyAndStyle(&currentFamily, &currentStyle);
	int32 families = count_font_families();
	for (int32 i = 0; i < families; i++) {
		font_family family;
		if (get_font_family(i, &family) != B_OK)
			continue;
		font_style style;
		int32 styles = count_font_styles(family);
		int32 chosen = 0;
		// Looks for a style named like the current one, so that changing family keeps Bold, for
		// example, where the new family has it. Otherwise style 0 is used.
		for (int32 s = styles - 1; s >= 0; s--) {
			if (get_font_style(family, s, &style) == B_OK && strcmp(style, currentStyle) == 0) {
				chosen = s;
				break;
			}
		}
		if (get_font_style(family, chosen, &style) != B_OK)
			style[0] = '\0';
		// Items are reused from one opening to the next; only label, message and mark are renewed.
		BMenuItem* item = static_cast<BMenuItem*>(fontFamilyItems.ItemAt(i));
		if (item == NULL) {
			item = new BMenuItem("", new BMessage(FONT_MENU_MSG));
			fontFamilyItems.AddItem(item);
			fontNameMenu->AddItem(item);
		}
		item->SetLabel(family);
		BMessage* message = item->Message();
		// MakeEmpty drops the fields but keeps the what code, so the earlier font does not remain
		// beside the new one.
		message->MakeEmpty();
		FFont font;
		font.SetFamilyAndStyle(family, style);
		font.SetMask(B_FONT_FAMILY_AND_STYLE);
		AddMessageFont(message, "font", &font);
		ProcTitle(item, fontNameItem, strcmp(family, currentFamily) == 0);
	}
}

// Mixes fixed sizes with others derived from the current one, rounds them, holds them between 4
// and 100, then sorts and removes duplicates. For 12, size - 10 gives 2 and is raised to 4, the
// same as size / 3, so 4 appears once. The result is 4, 6, 8 to 16, 20, 22, 24, 30, 36 and 50.
std::vector<int32> VornWindow::FontSizes(float size)
{
	const float candidates[] = {6,        8,        10,       12,       15,        20,
	                            24,       30,       50,       size - 4, size - 3,  size - 2,
	                            size - 1, size,     size + 1, size + 2, size + 3,  size + 4,
	                            2 * size, size / 2, 3 * size, size / 3, size + 10, size - 10};
	std::vector<int32> sizes;
	for (float candidate : candidates) {
		int32 value = int32(floorf(candidate + 0.5f));
		sizes.push_back(std::min<int32>(100, std::max<int32>(4, value)));
	}
	std::sort(sizes.begin(), sizes.end());
	sizes.erase(std::unique(sizes.begin(), sizes.end()), sizes.end());
	return sizes;
}

void VornWindow::DoMenuFontSize()
{
	if (fontSizeMenu == NULL)
		return;
	fontSizeItem->SetLabel("Font Size");
	float current = mapView->font.Size();
	std::vector<int32> sizes = FontSizes(current);
	for (size_t i = 0; i < sizes.size(); i++) {
		BMenuItem* item = fontSizeMenu->ItemAt(int32(i));
		if (item == NULL) {
			item = new BMenuItem("", new BMessage(FONT_MENU_MSG));
			fontSizeMenu->AddItem(item);
		}
		char label[16];
		snprintf(label, sizeof(label), "%d", int(sizes[i]));
		item->SetLabel(label);
		BMessage* message = item->Message();
		message->MakeEmpty();
		FFont font(mapView->font);
		font.SetSize(sizes[i]);
		font.SetMask(B_FONT_SIZE);
		AddMessageFont(message, "font", &font);
		// A fractional size gets no mark: 12.5 is offered as 13, which does not equal it.
		item->SetMarked(float(sizes[i]) == current);
	}
	// The number of distinct sizes varies with the current one, so items left from a longer list
	// are dropped. RemoveItem gives up ownership, hence the delete.
	while (fontSizeMenu->CountItems() > int32(sizes.size()))
		delete fontSizeMenu->RemoveItem(fontSizeMenu->CountItems() - 1);
}

// #pragma mark - the document shown

void VornWindow::ChangeBuff(Buff* document)
{
	if (document == NULL)
		return;
	// The same stats object moves from document to document, so the old one releases it before the
	// new one registers it and returns the slot for the editor.
	if (currentDoc != NULL)
		currentDoc->DeRegister(mapView->stats);
	currentDoc = document;
	mapView->trackingSlot = document->Register(mapView->stats);
	mapView->ChangeBuff(document);
	if (drawPort > 0)
		write_port(drawPort, REDRAW_MSG, NULL, 0);
}

void VornWindow::ScreenChanged(BRect frame, color_space space)
{
	mapView->SetColorSpace(space);
}

void VornWindow::MoveCurs(long column, long line)
{
	statusBar->SetPos(column, line);
}

BListView* VornWindow::HintList()
{
	return hintView != NULL ? hintView->list : NULL;
}

BView* VornWindow::EditorView()
{
	return mapView;
}

void VornWindow::EmptyHints()
{
	BListView* list = HintList();
	if (list == NULL)
		return;
	// BListView does not delete its items, so they are deleted here, from the end to avoid
	// shifting the rest.
	while (list->CountItems() > 0)
		delete list->RemoveItem(list->CountItems() - 1);
}
