/*
 * Stores the editor's settings as one flattened BMessage and unpacks the bundled documentation
 * into the same settings folder. CheckPrefs compares the stored version with PREFS_VERSION to
 * decide whether the documentation has to be unpacked. LoadPrefs applies the font, code completion
 * and window frame, and SavePrefs writes them together with the current version. CheckPrefs does
 * not write the version itself, so a stale one stays until a window runs SavePrefs.
 */
#include "app/FFont.h"
#include "app/SettingsFolder.h"
#include "app/VornApplication.h"
#include "app/VornWindow.h"
#include "core/DocAlerts.h"
#include "editor/BMapView.h"
#include "project/ProjectFolder.h"

#include <Directory.h>
#include <Entry.h>
#include <File.h>
#include <FindDirectory.h>
#include <Message.h>
#include <Resources.h>

#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace {

// Raising PREFS_VERSION makes CheckPrefs unpack the documentation again: a stored 3 does not equal
// 4. The value has to fit the int8 field it is saved in.
enum { PREFS_CODE = 'PREF', PREFS_VERSION = 4, DOCS_TYPE = 'DOCS', DOCS_ID = 8 };

void Warn(const char* text)
{
	DocAlerts::Go("Vorn", text, "Ok", B_WARNING_ALERT);
}

// A missing, unreadable or damaged file gives false, so callers treat all three as having no
// settings.
bool ReadPrefs(BMessage* prefs)
{
	BPath path;
	if (SettingsPath("vorn_prefs", &path) != B_OK)
		return false;
	BFile file(path.Path(), B_READ_ONLY);
	return file.IsReadable() && prefs->Unflatten(&file) == B_OK;
}

} // namespace

void VornApplication::CheckPrefs()
{
	BPath folder;
	if (SettingsPath(NULL, &folder) != B_OK)
		return;
	create_directory(folder.Path(), 0755);
	BMessage prefs;
	int8 version = 0;
	bool current = ReadPrefs(&prefs) && prefs.FindInt8("version", &version) == B_OK &&
	               version == PREFS_VERSION;
	BPath docs(folder);
	docs.Append("Docs");
	if (BEntry(docs.Path()).Exists() && current)
		return;
	create_directory(docs.Path(), 0755);
	BResources* resources = AppResources();
	size_t size = 0;
	const void* data =
	    resources != NULL ? resources->LoadResource(DOCS_TYPE, DOCS_ID, &size) : NULL;
	if (data == NULL) {
		Warn("Can't find the documentation resources");
		return;
	}
	switch (UnfoldArchive(docs.Path(), "vorn_docs_temp.zip", data, size)) {
		case PROJECT_OK:
			break;
		case PROJECT_FETCH_FAILED:
			Warn("There were errors while trying to fetch the documentation.");
			break;
		default:
			Warn("There were errors while trying to unfold the documentation");
			break;
	}
}

void VornWindow::LoadPrefs()
{
	BMessage prefs;
	if (!ReadPrefs(&prefs)) {
		SetCodeCompletion(true);
		return;
	}
	BFont font;
	if (FindMessageFont(&prefs, "font", 0, &font) == B_OK)
		HandleFontDrop(&prefs);
	bool code = true;
	if (prefs.FindBool("code", &code) != B_OK)
		code = true;
	SetCodeCompletion(code);
	BRect bounds;
	// SavePrefs stored the frame in screen coordinates. A missing or inverted rectangle leaves the
	// window where the constructor put it.
	if (prefs.FindRect("bounds", &bounds) == B_OK && bounds.IsValid()) {
		MoveTo(bounds.left, bounds.top);
		ResizeTo(bounds.Width(), bounds.Height());
	}
}

void VornWindow::SavePrefs()
{
	BPath folder, path;
	if (SettingsPath(NULL, &folder) != B_OK || SettingsPath("vorn_prefs", &path) != B_OK)
		return;
	// Started with files, the first run did not make the folder.
	create_directory(folder.Path(), 0755);
	BMessage prefs(PREFS_CODE);
	FFont font(mapView->font);
	font.SetMask(FFont::ALL_ATTRIBUTES);
	AddMessageFont(&prefs, "font", &font);
	prefs.AddBool("code", codeCompletion);
	prefs.AddRect("bounds", Frame());
	prefs.AddInt8("version", PREFS_VERSION);
	// A new file renamed over the old, so that a failed write leaves the old.
	std::string temporary = std::string(path.Path()) + ".new";
	BFile file(temporary.c_str(), B_WRITE_ONLY | B_CREATE_FILE | B_ERASE_FILE);
	bool written = file.IsWritable() && prefs.Flatten(&file) == B_OK;
	// Closed before the rename, so that the file is finished when it takes the old name.
	file.Unset();
	if (!written || rename(temporary.c_str(), path.Path()) != 0)
		unlink(temporary.c_str());
}
