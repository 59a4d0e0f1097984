#ifndef VORN_APP_VORN_WINDOW_H
#define VORN_APP_VORN_WINDOW_H

#include "app/MenIt.h"
#include "editor/EditorWindow.h"

#include <Entry.h>
#include <List.h>
#include <OS.h>
#include <Rect.h>
#include <String.h>

#include <vector>

class BFilePanel;
class BMapView;
class BMenu;
class BMenuBar;
class BMenuItem;
class BSBar;
class Buff;
class HintView;
class Mover;
class StatusView;
class controlview;
class listview;
class outputview;

// Indexes of the layout rectangles.
enum {
	EDITOR_RECT,
	STATUS_RECT,
	SCROLL_H_RECT,
	SCROLL_V_RECT,
	VERTICAL_MOVER_RECT,
	FILE_LIST_RECT,
	BUILD_PANE_RECT,
	HORIZONTAL_MOVER_RECT,
	OUTPUT_RECT,
	FILL_RECT,
	HINT_RECT,
	PANE_RECTS
};

// The editor window: one document at a time in the editor view, with the
// project file list and the build buttons on the left, the status bar under
// the editor, and the build output and code hints at the bottom.
class VornWindow : public EditorWindow {
public:
	VornWindow(BRect frame, Buff* document);
	virtual ~VornWindow();

	virtual void MessageReceived(BMessage* message);
	virtual bool QuitRequested();
	virtual void ScreenChanged(BRect frame, color_space space);
	virtual void MenusBeginning();

	virtual void LoadPrefs();
	virtual void SavePrefs();
	virtual void AddFile(entry_ref file);
	virtual void LoadDir(entry_ref folder);

	// Creates a project folder from the skeleton and, with open, asks the
	// application to open it; an empty reference when that failed (after an
	// alert).
	static entry_ref SaveProject(const char* folder, const char* name, bool open = true);

	virtual void MoveCurs(long column, long line);
	virtual BListView* HintList();
	virtual BView* EditorView();

	void MyMetrics();
	void Shove(BView* view, BRect rect);
	void FixDisp();
	BMenu* MenuFrom(const MenIt* table);
	void Fumble(BMenu* menu, BMenuItem** item, BMenu** submenu, const MenIt* table);
	void CreateMenus(BMenuBar* bar);
	void ProcTitle(BMenuItem* item, BMenuItem* parent, bool marked);
	void DoMenuFontName();
	void DoMenuFontSize();
	void ChangeBuff(Buff* document);

	void KeyDown(BMessage* message);
	void GotoLine(BMessage* message);
	void HandleFontDrop(BMessage* message);

	// The sizes the font size menu offers around a current size.
	static std::vector<int32> FontSizes(float size);

	StatusView* statusBar;
	HintView* hintView;
	Mover* verticalMover;
	Mover* horizontalMover;
	listview* fileList;
	controlview* buildPane;
	outputview* outputPane;
	BView* fillView;
	bool projectOpen;
	bool codeCompletion;
	Buff* currentDoc;
	BMapView* mapView;
	int32 windowNumber;
	BSBar* scrollH;
	BSBar* scrollV;
	BMenuBar* menuBar;
	BMenu* fontNameMenu;
	BMenu* fontSizeMenu;
	BMenuItem* fontNameItem;
	BMenuItem* fontSizeItem;
	BMenu* fileMenu;
	BMenu* projectMenu;
	BMenu* viewMenu;
	BList fontFamilyItems;
	thread_id renderThread;
	port_id drawPort;
	BRect paneRects[PANE_RECTS];
	int32 splitLeft, splitList, splitOutput, splitHint;
	float menuHeight;
	BEntry projectEntry;
	entry_ref projectRef;

private:
	void ToDocument(BMessage* message);
	void ToApplication(BMessage* message, bool withBuff, bool buffFirst);
	void Find(BMessage* message);
	void ClipboardCommand(BMessage* message);
	void FocusField(BView* field);
	void EnableProjectItems(bool enabled);
	void ToggleCodeCompletion();
	void SetCodeCompletion(bool on);
	void LookUpHints(BMessage* message);
	void ChooseHint(BMessage* message);
	void SwitchFile(int32 direction);
	void SplitterMoved(BMessage* message);
	void Wheel(BMessage* message);
	void FolderChanged(BMessage* message);
	void EmptyHints();
	void NewProjectPanel();
	void NewProjectReply(BMessage* message);
	void BackupPanel();
	void BackupReply(BMessage* message);
	void FactoryReset();
	void OpenApiReference();
	// The search window on the project folder, or on the home folder.
	void OpenSearch();
	BString ProjectPath() const;
	void AddPlaceShortcuts();
	void OpenPlace(BMessage* message);
	void StepPlace(int32 direction);
	BString MakeLine(const char* argument) const;
	// The build steps run in the background; then names the message that
	// carries their status back.
	bool Build(const char* argument, uint32 then);
	void Make();
	void MakeClean();
	void RunProject();
	void BuildDone(BMessage* message);
	void ResetInterfaceFont();

	// The last panels opened, so that each new one replaces the old.
	BFilePanel* fNewProjectPanel;
	BFilePanel* fBackupPanel;
};

#endif
