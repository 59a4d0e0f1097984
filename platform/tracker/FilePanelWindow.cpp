/*
 * Lets the user browse folders and pick files or name a file to save, then reports the choice to a
 * target. SetDirectory is the way into a folder: it sets fPath, has ReadDirectory fill the list,
 * rebuilds the path menu and starts watching the folder. Buttons, list and name field send
 * messages that MessageReceived turns into OpenEntry, Confirm or HidePanel, and Confirm ends in
 * SendRefs or SendSave. The code touches the list and fPath without locking, so callers on other
 * threads must hold the window lock. Rows are rebuilt on each read, so a PanelItem pointer must
 * not be kept across one.
 */
#include "platform/tracker/FilePanelWindow.h"
#include "platform/interface/WindowData.h"

#include <Alert.h>
#include <Application.h>
#include <Bitmap.h>
#include <Button.h>
#include <Directory.h>
#include <Entry.h>
#include <FindDirectory.h>
#include <ListItem.h>
#include <ListView.h>
#include <MenuField.h>
#include <MenuItem.h>
#include <Node.h>
#include <NodeInfo.h>
#include <NodeMonitor.h>
#include <Path.h>
#include <PopUpMenu.h>
#include <ScrollView.h>
#include <String.h>
#include <TextControl.h>

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>

namespace kit {

namespace {

// Message codes that the panel's own controls send to the window; MessageReceived handles each of
// them.
enum {
	kGoUp = 'fpUp',
	kGoHome = 'fpHm',
	kGoTo = 'fpGo',
	kSelection = 'fpSl',
	kInvoked = 'fpIv',
	kConfirm = 'fpOK',
	kCancelPanel = 'fpCn',
	kNameChanged = 'fpNm'
};

const float kSpacing = 8;
const float kButtonWidth = 84;
const float kSizeColumn = 72;
// For a width of 400, Columns puts the right edge of the size column at 400 - 128 - 8 = 264 and
// that of the name column at 264 - 72 - 8 = 184. Header and rows both call it, which keeps them in
// line.
const float kDateColumn = 128;
const float kHeaderHeight = 18;
// In microseconds, as system_time counts, so one second.
const bigtime_t kTypeAheadPause = 1000000;

// Right edges of the name and size columns for a list of this width.
void Columns(float width, float* nameRight, float* sizeRight)
{
	*sizeRight = width - kDateColumn - 8;
	*nameRight = *sizeRight - kSizeColumn - 8;
}

// Units change at powers of 1024: 1023 gives "1023 bytes" and 1536 gives "1.5 KiB".
std::string SizeText(off_t size)
{
	char text[32];
	if (size < 1024)
		snprintf(text, sizeof(text), "%d bytes", (int)size);
	else if (size < 1024 * 1024)
		snprintf(text, sizeof(text), "%.1f KiB", size / 1024.0);
	else if (size < 1024LL * 1024 * 1024)
		snprintf(text, sizeof(text), "%.1f MiB", size / (1024.0 * 1024));
	else
		snprintf(text, sizeof(text), "%.1f GiB", size / (1024.0 * 1024 * 1024));
	return text;
}

std::string DateText(time_t when)
{
	struct tm local;
	localtime_r(&when, &local);
	char text[64];
	strftime(text, sizeof(text), "%Y-%m-%d %H:%M", &local);
	return text;
}

// Works on the text alone: "/a/b" gives "/a" and "/a" gives "/". The root is its own parent, so
// loops that climb must stop at "/" themselves.
std::string Parent(const std::string& path)
{
	if (path == "/" || path.empty())
		return "/";
	size_t slash = path.find_last_of('/');
	if (slash == 0 || slash == std::string::npos)
		return "/";
	return path.substr(0, slash);
}

std::string Leaf(const std::string& path)
{
	if (path == "/")
		return "/";
	size_t slash = path.find_last_of('/');
	return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The HOME variable is only asked when the system lookup fails, and the root is the last resort,
// so the result is not empty unless HOME is.
std::string HomePath()
{
	BPath home;
	if (find_directory(B_USER_DIRECTORY, &home) == B_OK)
		return home.Path();
	const char* env = getenv("HOME");
	return env != nullptr ? env : "/";
}

// Folder and document pictures for entries the file types have no icon for.
void DrawFolderIcon(BView* view, BPoint at)
{
	view->SetHighColor(150, 110, 30);
	view->FillRect(BRect(at.x, at.y + 3, at.x + 6, at.y + 5));
	view->FillRect(BRect(at.x, at.y + 5, at.x + 15, at.y + 14));
	view->SetHighColor(250, 205, 90);
	// Inset by one pixel, so the darker fill beneath remains as the outline.
	view->FillRect(BRect(at.x + 1, at.y + 6, at.x + 14, at.y + 13));
	view->SetHighColor(255, 230, 150);
	view->StrokeLine(BPoint(at.x + 1, at.y + 6), BPoint(at.x + 14, at.y + 6));
}

void DrawDocumentIcon(BView* view, BPoint at)
{
	view->SetHighColor(110, 110, 110);
	view->StrokeRect(BRect(at.x + 2, at.y, at.x + 13, at.y + 15));
	view->SetHighColor(255, 255, 255);
	view->FillRect(BRect(at.x + 3, at.y + 1, at.x + 12, at.y + 14));
	view->SetHighColor(170, 170, 190);
	for (int line = 0; line < 4; line++)
		view->StrokeLine(BPoint(at.x + 5, at.y + 4 + line * 3),
		                 BPoint(at.x + 10, at.y + 4 + line * 3));
}

// The column titles above the list.
class PanelHeader : public BView {
public:
	// The columns are measured from the right edge, so a change of width moves the titles and
	// lines; a full redraw on resize keeps old ones from staying behind.
	explicit PanelHeader(BRect frame)
	    : BView(frame, "header", B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP,
	            B_WILL_DRAW | B_FULL_UPDATE_ON_RESIZE)
	{
		// Draw fills the whole bounds, so the view needs no background painted first.
		SetViewColor(B_TRANSPARENT_COLOR);
	}

	void Draw(BRect) override
	{
		BRect bounds = Bounds();
		rgb_color base = ui_color(B_PANEL_BACKGROUND_COLOR);
		SetHighColor(tint_color(base, B_LIGHTEN_1_TINT));
		FillRect(bounds);
		SetHighColor(tint_color(base, B_DARKEN_2_TINT));
		StrokeLine(bounds.LeftBottom(), bounds.RightBottom());
		float nameRight, sizeRight;
		Columns(bounds.Width(), &nameRight, &sizeRight);
		// Four pixels past the column edge is the middle of the 8 pixel gap that Columns leaves.
		StrokeLine(BPoint(nameRight + 4, bounds.top + 2), BPoint(nameRight + 4, bounds.bottom - 2));
		StrokeLine(BPoint(sizeRight + 4, bounds.top + 2), BPoint(sizeRight + 4, bounds.bottom - 2));
		font_height height;
		GetFontHeight(&height);
		// Centres the text and rounds to a whole pixel: height 17, ascent 10 and descent 3 give
		// (17 + 7) / 2 + 0.5 = 12.5, so 12.
		float baseline = floorf((bounds.Height() + height.ascent - height.descent) / 2 + 0.5f);
		SetHighColor(ui_color(B_PANEL_TEXT_COLOR));
		SetLowColor(tint_color(base, B_LIGHTEN_1_TINT));
		// The offsets 24 and sizeRight + 12 are the ones DrawItem uses for the names and dates.
		DrawString("Name", BPoint(24, baseline));
		DrawString("Size", BPoint(sizeRight - StringWidth("Size"), baseline));
		DrawString("Modified", BPoint(sizeRight + 12, baseline));
	}
};

} // namespace

// One entry of the folder.
class PanelItem : public BListItem {
public:
	// For a link that resolves, the caller has already put the target's size into st, while the
	// modification time is still the link's own.
	PanelItem(const entry_ref& ref, const struct stat& st, bool directory, bool link,
	          const char* mime)
	    : ref(ref), name(ref.name != nullptr ? ref.name : ""),
	      mimeType(mime != nullptr ? mime : ""), size(st.st_size), modified(st.st_mtime),
	      directory(directory), link(link)
	{
	}

	void DrawItem(BView* owner, BRect frame, bool complete) override
	{
		rgb_color background = ui_color(B_LIST_BACKGROUND_COLOR);
		rgb_color text = ui_color(B_LIST_ITEM_TEXT_COLOR);
		if (IsSelected()) {
			background = ui_color(B_LIST_SELECTED_BACKGROUND_COLOR);
			text = ui_color(B_LIST_SELECTED_ITEM_TEXT_COLOR);
		}
		// Derived from the row's background, so the faded text also suits a selected row.
		if (!IsEnabled())
			text = tint_color(background, B_DISABLED_LABEL_TINT);
		owner->SetHighColor(background);
		owner->FillRect(frame);

		BPoint iconAt(frame.left + 4, floorf((frame.top + frame.bottom - 15) / 2));
		// Alpha blending lets the transparent parts of an icon show the row colour painted just
		// before.
		owner->SetDrawingMode(B_OP_ALPHA);
		owner->SetBlendingMode(B_PIXEL_ALPHA, B_ALPHA_OVERLAY);
		if (icon != nullptr)
			owner->DrawBitmap(icon, iconAt);
		else if (directory)
			DrawFolderIcon(owner, iconAt);
		else
			DrawDocumentIcon(owner, iconAt);
		owner->SetDrawingMode(B_OP_OVER);

		font_height height;
		owner->GetFontHeight(&height);
		float baseline =
		    floorf((frame.top + frame.bottom + height.ascent - height.descent) / 2 + 0.5f);
		float nameRight, sizeRight;
		Columns(frame.Width(), &nameRight, &sizeRight);
		owner->SetHighColor(text);
		owner->SetLowColor(background);
		BFont font;
		owner->GetFont(&font);
		BString shown(name.c_str());
		if (link)
			shown << " \xE2\x86\x92"; // an arrow marks a link
		// The room left for the name runs from the text start to the column edge: with nameRight
		// 184 and a frame starting at 0, that is 160.
		font.TruncateString(&shown, B_TRUNCATE_END, nameRight - (frame.left + 24));
		owner->DrawString(shown.String(), BPoint(frame.left + 24, baseline));

		rgb_color quiet = IsSelected() ? text : tint_color(text, B_LIGHTEN_1_TINT);
		if (!IsEnabled())
			quiet = text;
		owner->SetHighColor(quiet);
		std::string sizeText = directory ? std::string("-") : SizeText(size);
		// The text width is subtracted so that the sizes end on a common right edge.
		owner->DrawString(
		    sizeText.c_str(),
		    BPoint(frame.left + sizeRight - owner->StringWidth(sizeText.c_str()), baseline));
		owner->DrawString(DateText(modified).c_str(),
		                  BPoint(frame.left + sizeRight + 12, baseline));
		// All rows draw into the same list view, so the mode is put back for whatever draws next.
		owner->SetDrawingMode(B_OP_COPY);
	}

	void Update(BView* owner, const BFont* font) override
	{
		// The base class sets its own height here, so it has to run before SetHeight below.
		BListItem::Update(owner, font);
		font_height height;
		font->GetHeight(&height);
		// At least 18, which leaves room for the 16 pixel icon when the font is small.
		SetHeight(std::max(18.0f, ceilf(height.ascent + height.descent + height.leading) + 5));
	}

	entry_ref ref;
	std::string name;
	std::string mimeType;
	off_t size;
	time_t modified;
	bool directory;
	bool link;
	// Whether the entry may be sent to the target. This is not the same as enabled: a folder in a
	// files-only panel is enabled for opening but not choosable.
	bool choosable = true;
	BBitmap* icon = nullptr; // owned by the window's icon cache
};

// Takes over message and deletes it in the destructor, but only borrows filter. A missing target
// means the application itself, and multiple selection is dropped for a save panel.
FilePanelWindow::FilePanelWindow(BFilePanel* panel, file_panel_mode mode, BMessenger* target,
                                 const entry_ref* directory, uint32 nodeFlavors, bool multiple,
                                 BMessage* message, BRefFilter* filter, bool modal,
                                 bool hideWhenDone)
    : BWindow(BRect(0, 0, 559, 399), mode == B_SAVE_PANEL ? "Save" : "Open", B_TITLED_WINDOW_LOOK,
              modal ? B_MODAL_APP_WINDOW_FEEL : B_NORMAL_WINDOW_FEEL, 0),
      fPanel(panel), fMode(mode), fTarget(target != nullptr ? *target : be_app_messenger),
      fMessage(message), fFilter(filter), fFlavors(nodeFlavors),
      fMultiple(multiple && mode == B_OPEN_PANEL), fModal(modal), fHideWhenDone(hideWhenDone)
{
	WindowData::Of(this)->quitByOwner = true;
	SetSizeLimits(420, 30000, 260, 30000);
	// The views must exist before SetDirectory, which fills the list and the path menu and updates
	// the buttons.
	BuildViews();
	std::string start;
	if (directory != nullptr) {
		BEntry entry(directory, true);
		BPath path;
		if (entry.InitCheck() == B_OK && entry.IsDirectory() && entry.GetPath(&path) == B_OK)
			start = path.Path();
		else if (directory->path() != nullptr && directory->path()[0] != '\0') {
			// A ref naming "." in a folder stands for the folder.
			BEntry folder(directory->path());
			if (folder.IsDirectory())
				start = directory->path();
		}
	}
	if (start.empty())
		start = HomePath();
	// SetDirectory changes nothing when the path is not a folder, so the list would then stay
	// empty.
	SetDirectory(start.c_str());
	CenterOnScreen();
}

FilePanelWindow::~FilePanelWindow()
{
	stop_watching(this, this);
	if (fList != nullptr) {
		// The list view does not own its items. Going from the end keeps the remaining indexes
		// valid.
		for (int32 i = fList->CountItems() - 1; i >= 0; i--)
			delete fList->RemoveItem(i);
	}
	// Icons are shared between rows, so they are freed here once and not by the items. A stored
	// null is harmless to delete.
	for (auto& entry : fIcons)
		delete entry.second;
	delete fMessage;
}

void FilePanelWindow::BuildViews()
{
	BRect bounds = Bounds();
	fBack = new BView(bounds, "background", B_FOLLOW_ALL, B_WILL_DRAW);
	fBack->SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
	AddChild(fBack);

	fUp = new BButton(BRect(kSpacing, kSpacing, kSpacing + 33, kSpacing + 23), "parent",
	                  "\xE2\x86\x91", new BMessage(kGoUp));
	fBack->AddChild(fUp);
	fHome = new BButton(BRect(kSpacing + 39, kSpacing, kSpacing + 39 + 59, kSpacing + 23), "home",
	                    "Home", new BMessage(kGoHome));
	fBack->AddChild(fHome);

	// The popup does not mark items or take its label from them, so RebuildPathMenu does both by
	// hand.
	fPathMenu = new BPopUpMenu("path", false, false);
	float left = kSpacing + 39 + 59 + 8;
	fPathField = new BMenuField(BRect(left, kSpacing + 1, bounds.right - kSpacing, kSpacing + 22),
	                            "path", "", fPathMenu, true, B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP);
	fPathField->SetDivider(0);
	fBack->AddChild(fPathField);

	float listTop = kSpacing + 24 + kSpacing;
	// A save panel needs 32 more pixels at the bottom for the row with the name field.
	float bottomArea = fMode == B_SAVE_PANEL ? 76 : 44;
	// The scroll view grows around its target, so room for the border and the scroll bar is left
	// out of the list's frame.
	BRect listFrame(kSpacing + 2, listTop + kHeaderHeight + 2,
	                bounds.right - kSpacing - 2 - B_V_SCROLL_BAR_WIDTH,
	                bounds.bottom - bottomArea - 2);
	fList = new BListView(listFrame, "entries",
	                      fMultiple ? B_MULTIPLE_SELECTION_LIST : B_SINGLE_SELECTION_LIST,
	                      B_FOLLOW_ALL);
	fList->SetSelectionMessage(new BMessage(kSelection));
	fList->SetInvocationMessage(new BMessage(kInvoked));
	fList->SetTarget(this);
	fHeader = new PanelHeader(BRect(0, 0, listFrame.Width(), kHeaderHeight - 1));
	fScroll = new BScrollView("scroller", fList, B_FOLLOW_ALL, 0, false, true, B_FANCY_BORDER);
	fBack->AddChild(fScroll);
	// The header sits over the list's top, inside the scroll view's border.
	fScroll->MoveBy(0, -kHeaderHeight);
	fScroll->ResizeBy(0, kHeaderHeight);
	// The scroll view has grown upwards by the header's height, and the list, following its size,
	// has grown too. Moving the list down and shrinking it by the same amount frees a strip for
	// the header without shifting the rows on screen.
	fList->MoveBy(0, kHeaderHeight);
	fList->ResizeBy(0, -kHeaderHeight);
	fHeader->MoveTo(fList->Frame().left, fList->Frame().top - kHeaderHeight);
	fHeader->ResizeTo(fList->Frame().Width(), kHeaderHeight - 1);
	fScroll->AddChild(fHeader);

	float buttonTop = bounds.bottom - kSpacing - 24;
	// With a right bound of 559 this button spans 467 to 551 and Cancel 375 to 459, which leaves
	// the usual 8 pixels between them.
	fDefault = new BButton(BRect(bounds.right - kSpacing - kButtonWidth, buttonTop,
	                             bounds.right - kSpacing, buttonTop + 23),
	                       "default", fMode == B_SAVE_PANEL ? "Save" : "Open",
	                       new BMessage(kConfirm), B_FOLLOW_RIGHT | B_FOLLOW_BOTTOM);
	fCancel = new BButton(BRect(bounds.right - 2 * kSpacing - 2 * kButtonWidth, buttonTop,
	                            bounds.right - 2 * kSpacing - kButtonWidth, buttonTop + 23),
	                      "cancel", "Cancel", new BMessage(kCancelPanel),
	                      B_FOLLOW_RIGHT | B_FOLLOW_BOTTOM);
	fBack->AddChild(fCancel);
	fBack->AddChild(fDefault);
	fDefault->MakeDefault(true);

	if (fMode == B_SAVE_PANEL) {
		float top = bounds.bottom - bottomArea + 8;
		// Enter in this field sends the same message as the default button. Only save panels have
		// the field, so code shared by both modes must check fName.
		fName = new BTextControl(BRect(kSpacing, top, bounds.right * 0.6f, top + 22), "name",
		                         "Name:", "", new BMessage(kConfirm),
		                         B_FOLLOW_LEFT_RIGHT | B_FOLLOW_BOTTOM);
		fName->SetDivider(fName->StringWidth("Name:") + 8);
		fName->SetModificationMessage(new BMessage(kNameChanged));
		fName->SetTarget(this);
		fBack->AddChild(fName);
		fName->MakeFocus(true);
	} else {
		fList->MakeFocus(true);
	}
}

// An index out of range gives null, which OpenEntry relies on.
PanelItem* FilePanelWindow::ItemAt(int32 index) const
{
	return static_cast<PanelItem*>(fList->ItemAt(index));
}

// Icons are cached by type, so the first entry of a type supplies the picture for the others. A
// failure is cached as null too, which avoids asking again for each row; DrawItem then draws its
// own picture.
BBitmap* FilePanelWindow::IconFor(PanelItem* item)
{
	std::string key =
	    item->directory ? std::string("application/x-vnd.Be-directory") : item->mimeType;
	auto found = fIcons.find(key);
	if (found != fIcons.end())
		return found->second;
	BBitmap* icon = new BBitmap(BRect(0, 0, 15, 15), B_RGBA32);
	if (icon->InitCheck() != B_OK ||
	    BNodeInfo::GetTrackerIcon(&item->ref, icon, B_MINI_ICON) != B_OK) {
		delete icon;
		icon = nullptr;
	}
	fIcons[key] = icon;
	return icon;
}

void FilePanelWindow::SetDirectory(const char* path)
{
	if (path == nullptr)
		return;
	// Links are followed, so fPath names the real folder. The checks come before any change: a
	// path that is missing or no folder leaves the panel where it was.
	BEntry entry(path, true);
	if (entry.InitCheck() != B_OK || !entry.IsDirectory())
		return;
	BPath resolved;
	if (entry.GetPath(&resolved) != B_OK)
		return;
	std::string previous = fPath;
	fPath = resolved.Path();
	// Going up selects the folder we came from.
	std::string select;
	// Going from "/a/b" to "/a" selects "b". The last test covers the root, which is its own
	// parent.
	if (!previous.empty() && Parent(previous) == fPath && previous != fPath)
		select = Leaf(previous);
	// This and the two calls after it read fPath, so it must already hold the new folder.
	ReadDirectory(select);
	RebuildPathMenu();
	Watch();
}

void FilePanelWindow::Watch()
{
	// The list follows files that come and go while the panel is open.
	stop_watching(this, this);
	struct stat st;
	// The old watch is already gone here, so a folder that has vanished leaves the panel with
	// none.
	if (stat(fPath.c_str(), &st) != 0)
		return;
	// Device and inode identify the folder itself, so the watch is tied to the node and not to its
	// path.
	node_ref node(st.st_dev, st.st_ino);
	watch_node(&node, B_WATCH_DIRECTORY, this, this);
}

// Reading the folder replaces the items, so the selection is remembered by name and looked up
// again. Entries that are gone simply drop out of it.
void FilePanelWindow::Refresh()
{
	std::vector<std::string> selected;
	for (int32 i = 0; fList->CurrentSelection(i) >= 0; i++)
		selected.push_back(ItemAt(fList->CurrentSelection(i))->name);
	// ReadDirectory scrolls to the top or to the selection, so the position is saved now and
	// restored at the end.
	float top = fList->Bounds().top;
	// The first name is selected by ReadDirectory, replacing the selection; the others extend it.
	ReadDirectory(selected.empty() ? std::string() : selected[0]);
	for (size_t i = 1; i < selected.size(); i++) {
		std::vector<std::string> names = EntryNames();
		auto found = std::find(names.begin(), names.end(), selected[i]);
		if (found != names.end())
			fList->Select((int32)(found - names.begin()), true);
	}
	fList->ScrollTo(BPoint(0, top));
}

void FilePanelWindow::ReadDirectory(const std::string& selectName)
{
	// Frees the old items, so pointers obtained from ItemAt before this call are no longer valid.
	for (int32 i = fList->CountItems() - 1; i >= 0; i--)
		delete fList->RemoveItem(i);

	std::vector<PanelItem*> items;
	BDirectory directory(fPath.c_str());
	BEntry entry;
	// Flavors of 0 count as files only; UpdateButtons and Confirm apply the same rule.
	uint32 flavors = fFlavors != 0 ? fFlavors : (uint32)B_FILE_NODE;
	// Entries are read without following links, so that a link can be recognised and marked as
	// one.
	while (directory.InitCheck() == B_OK && directory.GetNextEntry(&entry, false) == B_OK) {
		char name[B_FILE_NAME_LENGTH];
		if (entry.GetName(name) != B_OK || name[0] == '.')
			continue;
		entry_ref ref;
		struct stat st;
		if (entry.GetRef(&ref) != B_OK || entry.GetStat(&st) != B_OK)
			continue;
		bool link = S_ISLNK(st.st_mode);
		bool isDirectory = S_ISDIR(st.st_mode);
		// A link to a folder behaves as a folder and shows its target's size. A broken link keeps
		// its own values and counts as a file.
		if (link) {
			BEntry target(&ref, true);
			struct stat targetStat;
			if (target.GetStat(&targetStat) == B_OK) {
				isDirectory = S_ISDIR(targetStat.st_mode);
				st.st_size = targetStat.st_size;
			}
		}
		BNode node(&ref);
		char mime[B_MIME_TYPE_LENGTH] = "";
		BNodeInfo info(&node);
		// Without a stored type, a generic one is used, so the filter and the icon cache have
		// something to go by.
		if (info.InitCheck() != B_OK || info.GetType(mime) != B_OK)
			strcpy(mime,
			       isDirectory ? "application/x-vnd.Be-directory" : "application/octet-stream");
		if (fFilter != nullptr) {
			struct stat_beos filtered;
			static_cast<struct stat&>(filtered) = st;
			filtered.st_crtime = st.st_ctime;
			// The filter is asked about folders too; one that refuses a folder removes it from the
			// list, and the user cannot open it there. For a link it gets the link's mode with the
			// target's size.
			if (!fFilter->Filter(&ref, &node, &filtered, mime))
				continue;
		}
		PanelItem* item = new PanelItem(ref, st, isDirectory, link, mime);
		// In a save panel choosable keeps its default of true.
		if (fMode == B_OPEN_PANEL) {
			if (link)
				item->choosable = (flavors & B_SYMLINK_NODE) != 0 ||
				                  (flavors & (isDirectory ? B_DIRECTORY_NODE : B_FILE_NODE)) != 0;
			else
				item->choosable = (flavors & (isDirectory ? B_DIRECTORY_NODE : B_FILE_NODE)) != 0;
		}
		// Folders can always be opened to look inside.
		item->SetEnabled(item->choosable || isDirectory);
		item->icon = IconFor(item);
		items.push_back(item);
	}
	// Folders come first, then names regardless of case. Names equal but for case are compared
	// exactly, so "Readme" comes before "readme" on each read and the order does not depend on the
	// disk.
	std::sort(items.begin(), items.end(), [](PanelItem* a, PanelItem* b) {
		if (a->directory != b->directory)
			return a->directory;
		int order = strcasecmp(a->name.c_str(), b->name.c_str());
		return order != 0 ? order < 0 : a->name < b->name;
	});
	int32 selectIndex = -1;
	for (PanelItem* item : items) {
		// The count before adding is the row that this item will get.
		if (!selectName.empty() && item->name == selectName)
			selectIndex = fList->CountItems();
		fList->AddItem(item);
	}
	fList->ScrollTo(BPoint(0, 0));
	if (selectIndex >= 0) {
		fList->Select(selectIndex);
		fList->ScrollToSelection();
	}
	// Clearing the list has dropped the selection, on which the default button depends in an open
	// panel.
	UpdateButtons();
}

// Lists the current folder and its ancestors: "/a/b" gives "b", "a" and "/". Each item carries its
// full path, since the label alone would not say where to go.
void FilePanelWindow::RebuildPathMenu()
{
	while (fPathMenu->CountItems() > 0)
		delete fPathMenu->RemoveItem((int32)0);
	std::string path = fPath;
	for (;;) {
		BMessage* message = new BMessage(kGoTo);
		message->AddString("path", path.c_str());
		BMenuItem* item = new BMenuItem(Leaf(path).c_str(), message);
		item->SetTarget(this);
		if (path == fPath)
			item->SetMarked(true);
		fPathMenu->AddItem(item);
		// Parent returns "/" for "/", so without this stop the loop would not end.
		if (path == "/")
			break;
		path = Parent(path);
	}
	// The field's label does not follow the marked item, so it is set here.
	if (fPathField->MenuItem() != nullptr)
		fPathField->MenuItem()->SetLabel(Leaf(fPath).c_str());
	fUp->SetEnabled(fPath != "/");
}

void FilePanelWindow::UpdateButtons()
{
	bool enabled;
	if (fMode == B_SAVE_PANEL) {
		enabled = fName != nullptr && fName->Text()[0] != '\0';
	} else {
		uint32 flavors = fFlavors != 0 ? fFlavors : (uint32)B_FILE_NODE;
		int32 index = fList->CurrentSelection();
		// With nothing selected, Confirm sends the current folder, which is possible only if
		// folders are wanted.
		if (index < 0)
			enabled = (flavors & B_DIRECTORY_NODE) != 0;
		else
			enabled = ItemAt(index)->choosable || ItemAt(index)->directory;
	}
	fDefault->SetEnabled(enabled);
}

void FilePanelWindow::GoUp()
{
	if (fPath != "/")
		SetDirectory(Parent(fPath).c_str());
}

// Enters a folder in either mode. A file is confirmed, which in a save panel means offering to
// replace it.
void FilePanelWindow::OpenEntry(int32 index)
{
	PanelItem* item = ItemAt(index);
	if (item == nullptr)
		return;
	if (item->directory) {
		// The path is built first because SetDirectory deletes the items, this one included; item
		// must not be used after it.
		BPath path(fPath.c_str(), item->name.c_str());
		SetDirectory(path.Path());
		return;
	}
	if (fMode == B_SAVE_PANEL) {
		// Confirm takes the name from the field, so the field has to be filled first.
		fName->SetText(item->name.c_str());
		Confirm();
		return;
	}
	if (item->choosable)
		Confirm();
}

void FilePanelWindow::Confirm()
{
	if (fMode == B_SAVE_PANEL) {
		std::string name = fName->Text();
		// Enter in the name field can arrive here even while the Save button is disabled.
		if (name.empty())
			return;
		BPath path(fPath.c_str(), name.c_str());
		BEntry existing(path.Path(), true);
		if (name.find('/') == std::string::npos && existing.Exists() && existing.IsDirectory()) {
			// Typing a folder's name opens it.
			fName->SetText("");
			// The field is emptied before this call, so the UpdateButtons at the end of the read
			// turns Save off.
			SetDirectory(path.Path());
			return;
		}
		if (name.find('/') != std::string::npos) {
			(new BAlert("Save", "A file name may not contain \"/\".", "OK", nullptr, nullptr,
			            B_WIDTH_AS_USUAL, B_WARNING_ALERT))
			    ->Go();
			return;
		}
		if (existing.Exists()) {
			BString text;
			text << "The file \"" << name.c_str()
			     << "\" already exists. Do you want to replace it?";
			BAlert* alert = new BAlert("Save", text.String(), "Cancel", "Replace", nullptr,
			                           B_WIDTH_AS_USUAL, B_WARNING_ALERT);
			// Go waits for the answer and returns the button's index: 0 is Cancel, 1 is Replace.
			// Any other way out of the alert also counts as no.
			if (alert->Go() != 1)
				return;
		}
		// No file is written or removed here, even after Replace; the target has to do that.
		SendSave(name);
		return;
	}

	uint32 flavors = fFlavors != 0 ? fFlavors : (uint32)B_FILE_NODE;
	std::vector<entry_ref> refs;
	int32 first = fList->CurrentSelection();
	if (first < 0) {
		if ((flavors & B_DIRECTORY_NODE) != 0) {
			entry_ref ref;
			if (get_ref_for_path(fPath.c_str(), &ref) == B_OK)
				refs.push_back(ref);
		}
	} else if (fList->CurrentSelection(1) < 0 && ItemAt(first)->directory &&
	           !ItemAt(first)->choosable) {
		// A single folder that cannot be chosen is opened instead.
		OpenEntry(first);
		return;
	} else {
		// In a mixed selection the entries that may not be chosen are left out. If none remain,
		// nothing is sent and the panel stays open.
		for (int32 i = 0; fList->CurrentSelection(i) >= 0; i++) {
			PanelItem* item = ItemAt(fList->CurrentSelection(i));
			if (item->choosable)
				refs.push_back(item->ref);
		}
	}
	if (!refs.empty())
		SendRefs(refs);
}

void FilePanelWindow::SendRefs(const std::vector<entry_ref>& refs)
{
	// Works on a copy, so that refs from one choice do not pile up in fMessage for the next.
	BMessage message(fMessage != nullptr ? *fMessage : BMessage(B_REFS_RECEIVED));
	for (const entry_ref& ref : refs)
		message.AddRef("refs", &ref);
	fPanel->SendMessage(&fTarget, &message);
	// Hiding sends B_CANCEL as well, so the target receives it after the refs even when the choice
	// succeeded.
	if (fHideWhenDone)
		HidePanel();
}

void FilePanelWindow::SendSave(const std::string& name)
{
	BMessage message(fMessage != nullptr ? *fMessage : BMessage(B_SAVE_REQUESTED));
	entry_ref directory;
	// If the folder cannot be resolved, nothing is sent and the panel stays open.
	if (get_ref_for_path(fPath.c_str(), &directory) != B_OK)
		return;
	message.AddRef("directory", &directory);
	message.AddString("name", name.c_str());
	fPanel->SendMessage(&fTarget, &message);
	if (fHideWhenDone)
		HidePanel();
}

void FilePanelWindow::ShowPanel()
{
	// The list is read again only when the panel was hidden; a panel already showing is just
	// brought to the front.
	if (IsHidden()) {
		Refresh();
		Show();
	}
	Activate();
}

void FilePanelWindow::HidePanel()
{
	// Leaving early keeps a second call from sending another B_CANCEL for the same hiding.
	if (IsHidden())
		return;
	Hide();
	BMessage cancel(B_CANCEL);
	// Tells the target which request was cancelled: the code of the panel's own message, or the
	// mode's default when none was set.
	cancel.AddInt32("old_what", (int32)(fMessage != nullptr
	                                        ? fMessage->what
	                                        : (fMode == B_SAVE_PANEL ? (uint32)B_SAVE_REQUESTED
	                                                                 : (uint32)B_REFS_RECEIVED)));
	cancel.AddPointer("source", fPanel);
	fPanel->SendMessage(&fTarget, &cancel);
	// Called last, when the window is hidden and the cancel notice is already sent.
	fPanel->WasHidden();
}

void FilePanelWindow::SetSaveText(const char* text)
{
	if (fName == nullptr)
		return;
	fName->SetText(text != nullptr ? text : "");
	// With the text selected, the first key typed replaces it.
	fName->TextView()->SelectAll();
	UpdateButtons();
}

void FilePanelWindow::SetButtonLabel(file_panel_button button, const char* label)
{
	// A value other than B_CANCEL_BUTTON means the default button.
	BButton* target = button == B_CANCEL_BUTTON ? fCancel : fDefault;
	target->SetLabel(label);
}

// Takes ownership, so the caller must pass a message of its own or null, and not the one already
// held.
void FilePanelWindow::SetMessage(BMessage* message)
{
	delete fMessage;
	fMessage = message;
}

bool FilePanelWindow::NextSelectedRef(entry_ref* ref)
{
	// fIterator counts within the selection, not the list. With rows 2 and 5 selected, 0 gives row
	// 2, 1 gives row 5, and 2 gives -1, which ends the walk until Rewind.
	int32 index = fList->CurrentSelection(fIterator);
	if (index < 0)
		return false;
	fIterator++;
	*ref = ItemAt(index)->ref;
	return true;
}

// The names are in row order, so a position in the result is also a row index.
std::vector<std::string> FilePanelWindow::EntryNames() const
{
	std::vector<std::string> names;
	for (int32 i = 0; i < fList->CountItems(); i++)
		names.push_back(ItemAt(i)->name);
	return names;
}

void FilePanelWindow::TypeAhead(const char* bytes)
{
	bigtime_t now = system_time();
	// After a longer pause a new word begins. "r" and "e" typed within a second look for "re";
	// typed further apart, the second looks for "e".
	if (now - fTypedAt > kTypeAheadPause)
		fTyped.clear();
	fTypedAt = now;
	fTyped += bytes;
	for (int32 i = 0; i < fList->CountItems(); i++) {
		// The first row that starts with the typed text wins, regardless of case. Without a match
		// the selection stays, and the text is kept for the next key.
		if (strncasecmp(ItemAt(i)->name.c_str(), fTyped.c_str(), fTyped.size()) == 0) {
			fList->Select(i);
			fList->ScrollToSelection();
			return;
		}
	}
}

// Sees keys before the focused view does, so the shortcuts work whichever control has the focus. A
// key handled here returns at once and does not reach that view.
void FilePanelWindow::DispatchMessage(BMessage* message, BHandler* handler)
{
	if (message->what == B_KEY_DOWN) {
		const char* bytes = nullptr;
		int32 modifiers = 0;
		message->FindInt32("modifiers", &modifiers);
		if (message->FindString("bytes", &bytes) == B_OK && bytes != nullptr && bytes[0] != '\0') {
			bool command = (modifiers & B_COMMAND_KEY) != 0;
			bool inList = CurrentFocus() == fList;
			if (bytes[0] == B_ESCAPE) {
				HidePanel();
				return;
			}
			// Backspace goes up only from the list; in the name field it must still delete text.
			if ((command && bytes[0] == B_UP_ARROW) || (inList && bytes[0] == B_BACKSPACE)) {
				GoUp();
				return;
			}
			if (command && bytes[0] == B_DOWN_ARROW && fList->CurrentSelection() >= 0) {
				OpenEntry(fList->CurrentSelection());
				return;
			}
			// Space and control keys pass on to the list. The cast matters for UTF-8: bytes above
			// 0x7F could be negative as plain char and would fail the comparison.
			if (inList && !command && (uint8)bytes[0] > 0x20 && bytes[0] != B_DELETE) {
				TypeAhead(bytes);
				return;
			}
		}
	}
	BWindow::DispatchMessage(message, handler);
}

void FilePanelWindow::MessageReceived(BMessage* message)
{
	switch (message->what) {
		case kGoUp:
			GoUp();
			break;
		case kGoHome:
			SetDirectory(HomePath().c_str());
			break;
		case kGoTo: {
			const char* path = nullptr;
			if (message->FindString("path", &path) == B_OK)
				SetDirectory(path);
			break;
		}
		case kSelection: {
			int32 index = fList->CurrentSelection();
			// Selecting a file offers its name for saving; selecting a folder leaves the typed
			// name alone.
			if (fMode == B_SAVE_PANEL && index >= 0 && !ItemAt(index)->directory)
				fName->SetText(ItemAt(index)->name.c_str());
			UpdateButtons();
			fPanel->SelectionChanged();
			break;
		}
		case kInvoked: {
			int32 index = -1;
			// If there is no selection either, the index is -1 and OpenEntry does nothing.
			if (message->FindInt32("index", &index) != B_OK)
				index = fList->CurrentSelection();
			OpenEntry(index);
			break;
		}
		case kConfirm:
			Confirm();
			break;
		case kCancelPanel:
			HidePanel();
			break;
		case kNameChanged:
			UpdateButtons();
			break;
		case B_NODE_MONITOR:
			// The kind of change is not looked at; the whole folder is read again.
			Refresh();
			break;
		default:
			BWindow::MessageReceived(message);
	}
}

bool FilePanelWindow::QuitRequested()
{
	// The close box hides the panel; its owner deletes it.
	HidePanel();
	// Refusing to quit keeps the window alive, so the panel can be shown again.
	return false;
}

} // namespace kit
