#ifndef VORN_SEARCH_GREPWINDOW_H
#define VORN_SEARCH_GREPWINDOW_H

#include <Window.h>

class goutputview;
class gqueryview;
class greprunner;

// "Tresk": every line of the files of a folder that matches a text, found by
// grep on a thread of its own and listed file by file as it comes.
class grepwindow : public BWindow {
public:
	grepwindow(const char* folder);
	virtual ~grepwindow();

	virtual void CenterWindow();
	virtual void LoadPrefs();
	virtual void SavePrefs();
	virtual void MessageReceived(BMessage* message);
	virtual bool QuitRequested();

	gqueryview* QueryView() const { return fQuery; }
	goutputview* OutputView() const { return fOutput; }
	int32 Matches() const { return fMatches; }
	bool IsSearching() const { return fRunner != nullptr; }

private:
	void StartSearch();
	void StopSearch();
	void SearchEnded();
	void ShowCount();
	void AddResults(BMessage* message);

	gqueryview* fQuery;
	goutputview* fOutput;
	int32 fMatches;
	greprunner* fRunner;
	int32 fSearch;
};

#endif
