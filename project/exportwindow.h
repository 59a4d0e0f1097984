#ifndef EXPORT_WINDOW_H
#define EXPORT_WINDOW_H

#include "project/TDirFilter.h"

#include <Entry.h>
#include <String.h>
#include <Window.h>

#include <memory>
#include <string>
#include <vector>

class BButton;
class BCheckBox;
class BFilePanel;
class BTextControl;
class FileView;

// Turns a built project into a zip archive: the program under the chosen
// name, optionally with an SVG icon in its resources and attributes, and
// additional files beside it.
class exportwindow : public BWindow {
public:
	// The window's codes (the file list's "Remove" shares its name with the
	// project file list's command).
	enum {
		CLOSE_EXPORT_MSG = 'CLHB',
		EXPORT_MSG = 'GEMS',
		EXPORT_TARGET_MSG = 'RFEM',
		SVG_CHECK_MSG = 'SEMS',
		BROWSE_SVG_MSG = 'BSEM',
		SVG_CHOSEN_MSG = 'SFEM',
		NEW_ICON_MSG = 'NSEM',
		FILES_CHECK_MSG = 'AEMS',
		BROWSE_FILES_MSG = 'BAEM',
		FILES_CHOSEN_MSG = 'AFEM',
		REMOVE_FILE_MSG = 'RAEM'
	};

	exportwindow(BEntry project);
	virtual ~exportwindow();

	virtual void CenterWindow();
	virtual void MessageReceived(BMessage* message);
	virtual bool QuitRequested();

	// The signature of the icon editor; an SVG editor found on the PATH
	// is registered for it when none is.
	static const char* IconEditorSignature();
	static bool FindIconEditor();

	// Writes the icon resources and attributes into the program at path;
	// answers the alert texts of whatever failed.
	static std::vector<std::string> AttachIcon(const char* path, const std::string& svg);

private:
	void BuildViews();
	void ShowSavePanel();
	void ShowOpenPanel(uint32 what, bool multiple, BRefFilter* filter);
	void Export(BMessage* message);
	bool FindExecutable(BPath* executable);
	bool CopyExtraFiles(const BPath& folder, std::vector<std::string>* copied);
	void SetIconControls(bool on);
	void SetFileControls(bool on);

	BEntry projectFolder;
	BTextControl* nameField;
	BCheckBox* iconCheck;
	BButton* newIconButton;
	BButton* iconBrowseButton;
	BTextControl* iconPath;
	BCheckBox* filesCheck;
	BButton* filesBrowseButton;
	FileView* fileList;
	TDirFilter svgFilter;
	std::unique_ptr<BFilePanel> savePanel;
	std::unique_ptr<BFilePanel> openPanel;
};

#endif
