#ifndef VORN_SEARCH_SEARCH_CODES_H
#define VORN_SEARCH_SEARCH_CODES_H

// Messages of the search window.
enum {
	GREP_SEARCH_MSG = 'gads',  // the "Search" button and Enter in the query field
	GREP_FOLDER_MSG = 'gacp',  // Enter in the folder field
	GREP_CASE_MSG = 'gadc',    // "Ignore case"
	GREP_WORD_MSG = 'gadw',    // "Entire word"
	GREP_SUBDIR_MSG = 'gadu',  // "Look in subdirectories"
	GREP_STOP_MSG = 'gast',    // the button while a search runs
	GREP_RESULTS_MSG = 'gare', // "search" int32, "text" string, "matches" int32
	GREP_DONE_MSG = 'gaen'     // "search" int32
};

// What code of the search window's settings file.
enum { GREP_PREFS_CODE = 'PREF' };

#endif
