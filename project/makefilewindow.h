#ifndef MAKEFILE_WINDOW_H
#define MAKEFILE_WINDOW_H

#include <Entry.h>
#include <String.h>
#include <Window.h>

class BTextControl;
class BTextView;

enum {
	TYPE_APP_MSG = 'MCAP',
	TYPE_SHARED_MSG = 'MCSH',
	TYPE_ADDON_MSG = 'MCAD',
	TYPE_STATIC_MSG = 'MCST',
	TYPE_DRIVER_MSG = 'MCDR',
	TYPE_MODULE_MSG = 'MCMO',
	OPT_FULL_MSG = 'MCFU',
	OPT_SOME_MSG = 'MCSO',
	OPT_NONE_MSG = 'MCNO',
	RULES_HELP_MSG = 'GHMS',
	RULES_CANCEL_MSG = 'CMMS',
	RULES_SAVE_MSG = 'GSMS'
};

// "Build Rules": writes the project's makefile for the makefile engine from a
// form, and remembers the libraries and extra rules in "vorn_prefs.make".
class makefilewindow : public BWindow {
public:
	makefilewindow(BEntry folder);

	virtual void MessageReceived(BMessage* message);
	virtual bool QuitRequested();
	virtual void CenterWindow();
	virtual void FillFields(BEntry folder);
	// Keeps the old makefile as "makefile-backup" and puts the new one in
	// place; on failure the old makefile stays and the status says why.
	virtual status_t WriteMakefile();

	BString MakefileText() const;

private:
	void BuildViews();
	void Save();
	void SaveSettings();
	status_t KeepBackup(const BPath& makefile);

	BEntry projectFolder;
	BString projectName;
	BString appType;
	BString optimization;
	BTextControl* nameField;
	BTextControl* sourcesField;
	BTextControl* libsField;
	BTextControl* resourcesField;
	BTextView* advancedText;
};

#endif
