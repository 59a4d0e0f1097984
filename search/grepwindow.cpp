/*
 * Joins the search form, the results pane and the runner into one window. Starting a search stops
 * the one before it, clears the results and creates a runner with a new number; the runner then
 * answers with messages that carry that number. The runner pointer doubles as the searching state:
 * SearchEnded clears it and restores the button, whether the search finished or was stopped. The
 * three options are loaded on opening and saved on quitting.
 */
#include "search/grepwindow.h"

#include "app/SettingsFolder.h"
#include "search/ResultsText.h"
#include "search/SearchCodes.h"
#include "search/goutputview.h"
#include "search/gqueryview.h"
#include "search/greprunner.h"

#include <Alert.h>
#include <Button.h>
#include <CheckBox.h>
#include <File.h>
#include <Path.h>
#include <Screen.h>
#include <StringView.h>
#include <TextControl.h>
#include <TextView.h>

namespace {

BPath PrefsPath()
{
	BPath path;
	SettingsPath("vorn_prefs.tresk", &path);
	return path;
}

} // namespace

grepwindow::grepwindow(const char* folder)
    : BWindow(BRect(100, 100, 700, 700), "Vorn Tresk", B_TITLED_WINDOW, 0, B_CURRENT_WORKSPACE),
      fMatches(0), fRunner(nullptr), fSearch(0)
{
	SetSizeLimits(200, 30000, 100, 30000);
	CenterWindow();
	BRect bounds = Bounds();
	fQuery = new gqueryview(BRect(0, 0, bounds.right, 70), folder);
	fOutput = new goutputview(BRect(0, 71, bounds.right, bounds.bottom));
	AddChild(fQuery);
	AddChild(fOutput);
	// Needs the views, since it sets their check boxes directly.
	LoadPrefs();
}

grepwindow::~grepwindow()
{
	// The runner's destructor stops its threads and waits for them; null is fine here.
	delete fRunner;
}

void grepwindow::CenterWindow()
{
	BRect screen = BScreen(B_MAIN_SCREEN_ID).Frame();
	BRect bounds = Bounds();
	MoveBy(screen.right * 0.5 - bounds.right * 0.5, screen.bottom * 0.5 - bounds.bottom * 0.5);
}

void grepwindow::LoadPrefs()
{
	BFile file(PrefsPath().Path(), B_READ_ONLY);
	// With no readable settings the check boxes keep their initial state.
	if (file.InitCheck() != B_OK)
		return;
	BMessage prefs;
	if (prefs.Unflatten(&file) != B_OK)
		return;
	fQuery->ignoreCase->SetValue(prefs.GetBool("i_case", false) ? B_CONTROL_ON : B_CONTROL_OFF);
	fQuery->entireWord->SetValue(prefs.GetBool("e_word", false) ? B_CONTROL_ON : B_CONTROL_OFF);
	fQuery->subfolders->SetValue(prefs.GetBool("l_subdir", false) ? B_CONTROL_ON : B_CONTROL_OFF);
}

void grepwindow::SavePrefs()
{
	BFile file(PrefsPath().Path(), B_WRITE_ONLY | B_CREATE_FILE | B_ERASE_FILE);
	if (file.InitCheck() != B_OK)
		return;
	BMessage prefs(GREP_PREFS_CODE);
	prefs.AddBool("i_case", fQuery->ignoreCase->Value() == B_CONTROL_ON);
	prefs.AddBool("e_word", fQuery->entireWord->Value() == B_CONTROL_ON);
	prefs.AddBool("l_subdir", fQuery->subfolders->Value() == B_CONTROL_ON);
	prefs.Flatten(&file);
}

void grepwindow::MessageReceived(BMessage* message)
{
	int32 search = -1;
	switch (message->what) {
		case GREP_SEARCH_MSG:
			StartSearch();
			break;
		case GREP_STOP_MSG:
			StopSearch();
			break;
		case GREP_RESULTS_MSG:
			// Pieces of an earlier search may still be queued when a new one starts: once search 4
			// runs, those marked 3 are dropped.
			if (message->FindInt32("search", &search) == B_OK && search == fSearch)
				AddResults(message);
			break;
		case GREP_DONE_MSG:
			// After a stop the number stays current, so a queued done message can call SearchEnded
			// a second time; deleting the null runner then does nothing.
			if (message->FindInt32("search", &search) == B_OK && search == fSearch)
				SearchEnded();
			break;
		default:
			break;
	}
}

bool grepwindow::QuitRequested()
{
	StopSearch();
	SavePrefs();
	return true;
}

void grepwindow::StartSearch()
{
	const char* text = fQuery->query->Text();
	// Counted in bytes: "a" is refused and a running search goes on, "ab" is accepted.
	if (strlen(text) < 2) {
		(new BAlert("Vorn", "Sorry, this query is to short.", "Ok", NULL, NULL, B_WIDTH_AS_USUAL,
		            B_WARNING_ALERT))
		    ->Go();
		return;
	}
	// Stopped before the results are cleared, so the old runner is gone when its pointer is
	// replaced below.
	StopSearch();
	fOutput->text->ClearResults();
	fMatches = 0;
	ShowCount();

	// The runner keeps its own copy of these values, so its threads never touch the controls,
	// which belong to this window's thread.
	greprunner::Query query;
	query.text = text;
	query.folder = fQuery->folder->Text();
	query.ignoreCase = fQuery->ignoreCase->Value() == B_CONTROL_ON;
	query.entireWord = fQuery->entireWord->Value() == B_CONTROL_ON;
	query.subfolders = fQuery->subfolders->Value() == B_CONTROL_ON;
	fRunner = new greprunner(query, BMessenger(this), ++fSearch);
	// On failure the button has not been changed yet, so it still offers a new search.
	if (fRunner->Start() != B_OK) {
		delete fRunner;
		fRunner = nullptr;
		return;
	}
	fQuery->go->SetLabel("Stop");
	// The control owns its message and frees the old one; the same button now stops the search.
	fQuery->go->SetMessage(new BMessage(GREP_STOP_MSG));
}

void grepwindow::StopSearch()
{
	if (fRunner == nullptr)
		return;
	// Waits for the threads, so the delete in SearchEnded finds nothing left to stop.
	fRunner->Stop();
	SearchEnded();
}

void grepwindow::SearchEnded()
{
	delete fRunner;
	fRunner = nullptr;
	fQuery->go->SetLabel("Search");
	fQuery->go->SetMessage(new BMessage(GREP_SEARCH_MSG));
	ShowCount();
}

void grepwindow::ShowCount()
{
	BString count;
	count << fMatches << " matches";
	fOutput->status->SetText(count.String());
}

void grepwindow::AddResults(BMessage* message)
{
	const char* text;
	if (message->FindString("text", &text) != B_OK)
		return;
	ResultsText* output = fOutput->text;
	std::vector<std::string> paths;
	const char* path;
	// Reads the paths in the order they were added, which is the order of the name lines in the
	// text.
	for (int32 i = 0; message->FindString("path", i, &path) == B_OK; i++)
		paths.push_back(path);
	output->AddResults(text, paths);
	// Keeps the newest results in view.
	output->ScrollToOffset(output->TextLength());
	fMatches += message->GetInt32("matches", 0);
	ShowCount();
}
